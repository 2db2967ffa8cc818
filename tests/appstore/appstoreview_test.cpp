#include "agentscript.h"
#include "appstoretest.h"
#include "casenames.h"
#include "filesizelimit.h"
#include "keyboardaccess.h"
#include "printers.h"
#include "watchedfifo.h"
#include "xcodescripts.h"

#include "agent/quotamodel.h"
#include "agent/workspace.h"
#include "appstore/appicon.h"
#include "appstore/appstoreview.h"
#include "appstore/stepbadge.h"
#include "appstore/textsstep.h"
#include "appstore/uploadstep.h"
#include "platform/delays.h"
#include "platform/desktop.h"
#include "projects/projectstore.h"
#include "projects/scaffold.h"
#include "runner/runner.h"
#include "widgets/disclosuresection.h"
#include "widgets/linelimitedlabel.h"
#include "widgets/spinner.h"
#include "widgets/style.h"
#include "widgets/symbols.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QMoveEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

using namespace XcodeScripts;

// The object names of the controls that take the keyboard focus while it lives, in order.
class FocusTrail
{
public:
    FocusTrail()
    {
        m_connection = QObject::connect(qApp, &QApplication::focusChanged, [this](QWidget *, QWidget *now) {
            if (now) {
                names << now->objectName();
            }
        });
    }
    ~FocusTrail() { QObject::disconnect(m_connection); }
    FocusTrail(const FocusTrail &) = delete;
    FocusTrail &operator=(const FocusTrail &) = delete;

    QStringList names;

private:
    QMetaObject::Connection m_connection;
};

// Types the text key by key, as the person would (also letters beyond ASCII).
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

const QString s_tooSmall = QStringLiteral("Das Bild ist zu klein. Es sollte mindestens 1024 × 1024 Pixel haben.");
const QString s_smallTaken =
    QStringLiteral("Übernommen. Das Bild ist kleiner als 1024 Pixel und wirkt im App Store vielleicht etwas unscharf.");
const QString s_uploaded =
    QStringLiteral("Hochgeladen. In etwa 15–30 Minuten erscheint der Build in App Store Connect.");
const QString s_hint = QStringLiteral("Nur Buchstaben, Ziffern, Bindestriche und mindestens zwei Punkte.");

// What the footer shows.
struct Footer
{
    bool spinner = false;
    QString step; // empty: no progress row
    bool stop = false;
    QString problem; // empty: none shown
    QString done;    // empty: none shown
    bool operator==(const Footer &) const = default;
};

void PrintTo(const Footer &footer, std::ostream *os)
{
    *os << "spinner " << footer.spinner << ", step \"" << footer.step.toStdString() << "\", stop " << footer.stop
        << ", problem \"" << footer.problem.toStdString() << "\", done \"" << footer.done.toStdString() << '"';
}

// The publishing sheet of the project "Packliste", whose Xcode project and on-device AI package
// are in place, on its own workspace; German locale, fixed waits shortened, addresses recorded
// instead of opened.
class AppStoreViewTest : public AppStoreTest
{
protected:
    void SetUp() override
    {
        AppStoreTest::SetUp();
        Delays::setScale(0.01);
        QuotaModel::shared().setQuota(std::nullopt);
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        writeFile(appDir() + QStringLiteral("/Packages/Quillstone/Package.swift"), "// swift-tools-version:5.9\n");
        writeFile(pbxproj(), Scaffold::pbxproj(project->info()).toUtf8());
        // the login shell is asked once per process; its query is no command of the sheet
        Runner::loginPATH();
        clearCalls();
        // Finder shows what it is asked to
        addRule(Rule(QStringLiteral("open")));
        Desktop::setOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
        workspace = Workspace::open(project);
    }
    void TearDown() override
    {
        view.reset();
        // what still runs ends before the next test's world is made
        waitUntil([this] { return !workspace->busy() && workspace->runningTasks() == 0; }, 30000);
        workspace.reset();
        Desktop::setOpener(nullptr);
        QLocale::setDefault(m_locale);
        Delays::setScale(1.0);
        AppStoreTest::TearDown();
    }

    QString appDir() const { return project->appDir(); }
    QString pbxproj() const { return appDir() + QStringLiteral("/Packliste.xcodeproj/project.pbxproj"); }
    QString storeDir() const { return appDir() + QStringLiteral("/appstore"); }
    QString icon() const
    {
        return appDir() + QStringLiteral("/Packliste/Assets.xcassets/AppIcon.appiconset/AppIcon.png");
    }

    // Opens the sheet as the chat screen does.
    AppStoreView &openSheet()
    {
        view = std::make_unique<AppStoreView>(workspace);
        view->open();
        return *view;
    }

    template<typename T>
    T *find(const QString &name) const
    {
        T *widget = view->findChild<T *>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    QWidget *row(int number) const { return find<QWidget>(QStringLiteral("step%1").arg(number)); }

    // The six badges: true where a check mark shows.
    QList<bool> marks() const
    {
        QList<bool> done;
        for (int number = 1; number <= 6; ++number) {
            done << row(number)->findChild<StepBadge *>()->isDone();
        }
        return done;
    }

    // Saves a one-colour PNG and returns its path.
    static QString image(const QString &path, int width, int height, const QColor &color = QColor(0x34, 0x78, 0xf6))
    {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(color);
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(picture.save(path, "PNG"));
        return path;
    }

    // Applies an identifier of the person's own, as step 1 does.
    void ownIdentifier(const QString &bundleID = QStringLiteral("de.anna.packliste"))
    {
        ProjectInfo info = project->info();
        info.bundleID = bundleID;
        project->setInfo(info);
        project->save();
    }

    // The agent's runs (not the quota probes), in order, with their prompts.
    QStringList prompts() const
    {
        QStringList sent;
        for (const Call &call : calls(QStringLiteral("claude"))) {
            if (call.args.contains(QStringLiteral("--permission-mode"))) {
                sent << call.stdinText.value_or(QStringLiteral("<no input>"));
            }
        }
        return sent;
    }
    static Rule agent(const AgentScript &script) { return script.rule().once(); }

    bool settled() const { return !workspace->busy() && workspace->runningTasks() == 0; }

    Footer footer() const
    {
        Footer shown;
        shown.spinner = !find<Spinner>(QStringLiteral("spinner"))->isHidden();
        const auto *step = find<QLabel>(QStringLiteral("stepText"));
        shown.step = step->isHidden() ? QString() : step->text();
        shown.stop = !find<QToolButton>(QStringLiteral("stop"))->isHidden();
        if (!find<QWidget>(QStringLiteral("problemBox"))->isHidden()) {
            shown.problem = find<QLabel>(QStringLiteral("problem"))->text();
        }
        if (!find<QWidget>(QStringLiteral("doneBox"))->isHidden()) {
            shown.done = find<QLabel>(QStringLiteral("done"))->text();
        }
        return shown;
    }
    static Footer busyFooter(const QString &step) { return {true, step, true, {}, {}}; }
    static Footer problemFooter(const QString &problem) { return {false, {}, false, problem, {}}; }
    static Footer doneFooter(const QString &done) { return {false, {}, false, {}, done}; }

    QList<bool> enabledSteps() const
    {
        QList<bool> enabled;
        for (int number = 1; number <= 6; ++number) {
            enabled << row(number)->isEnabled();
        }
        return enabled;
    }
    QLineEdit *appIDField() const { return find<QLineEdit>(QStringLiteral("appID")); }
    QPushButton *button(const QString &name) const { return find<QPushButton>(name); }
    bool shown(const QString &name) const { return !find<QWidget>(name)->isHidden(); }

    // Starts the action of a button and waits until the sheet has built its steps anew after it.
    void runToEnd(const QString &buttonName)
    {
        const int before = view->refresh();
        button(buttonName)->click();
        ASSERT_TRUE(waitUntil([&] { return view->refresh() > before; }, 30000));
    }

    static QList<bool> all(bool value) { return QList<bool>(6, value); }

    // A Mac with Xcode 16 whose simulators, archive and upload all work.
    static QList<Rule> macRules()
    {
        return {simctlList(typicalSimDeviceList()),
                xcodebuildForSimulator(),
                simctlBoot(),
                simctlBootStatus(),
                simctlStatusBar(),
                simctlInstall(),
                simctlTerminate(),
                simctlLaunch(),
                simctlScreenshot(),
                securityFindCertificate(),
                opensslSubject(subjectOpenSSL(QStringLiteral("ABCDE12345"))),
                xcodebuildArchive(),
                xcodebuildExportUpload()};
    }
    int xcrunCalls() const { return int(calls(QStringLiteral("xcrun")).size()); }

    WorkspacePtr workspace;
    std::unique_ptr<AppStoreView> view;
    QList<QUrl> opened;

private:
    QLocale m_locale;
};

TEST_F(AppStoreViewTest, doneMarksComeFromTheRecordAndTheFiles)
{
    struct Stage
    {
        const char *name;
        std::function<void()> make;
        QList<bool> marks;
    };
    const Stage stages[] = {
        {"a new project", [] {}, {false, false, false, false, false, false}},
        {"own identifier", [this] { ownIdentifier(); }, {true, false, false, false, false, false}},
        {"icon", [this] { image(icon(), 1024, 1024); }, {true, true, false, false, false, false}},
        {"screenshot",
         [this] { image(storeDir() + QStringLiteral("/screenshots/de/1.png"), 60, 130); },
         {true, true, true, false, false, false}},
        {"store texts",
         [this] { writeFile(storeDir() + QStringLiteral("/de/name.txt"), "Packliste"); },
         {true, true, true, true, false, false}},
        {"uploaded",
         [this] {
             ProjectInfo info = project->info();
             info.uploaded = QDateTime::currentDateTimeUtc();
             project->setInfo(info);
         },
         {true, true, true, true, true, false}},
    };
    for (const Stage &stage : stages) {
        SCOPED_TRACE(stage.name);
        stage.make();
        openSheet();
        EXPECT_EQ(marks(), stage.marks);
        EXPECT_EQ(find<StepBadge>(QStringLiteral("badge"))->number(), 1);
    }
}

TEST_F(AppStoreViewTest, theIdentifierFieldStartsFromTheRecordOrThePrefix)
{
    struct Case
    {
        const char *name;
        QString bundleID;
        QString prefix;
        QString field;
    };
    const Case cases[] = {
        {"new project, no prefix", QStringLiteral("com.example.packliste123"), QString(), QString()},
        {"new project, a prefix", QStringLiteral("com.example.packliste123"), QStringLiteral("de.anna"),
         QStringLiteral("de.anna.packliste")},
        {"own identifier", QStringLiteral("de.anna.packliste"), QStringLiteral("com.other"),
         QStringLiteral("de.anna.packliste")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QSettings().setValue(QStringLiteral("bundlePrefix"), c.prefix);
        ownIdentifier(c.bundleID);
        openSheet();
        EXPECT_EQ(view->appID(), c.field);
        EXPECT_EQ(appIDField()->text(), c.field);
        EXPECT_EQ(appIDField()->placeholderText(), QStringLiteral("de.deinname.app"));
    }
}

TEST_F(AppStoreViewTest, theIdentifierIsCheckedAsItIsTyped)
{
    openSheet();
    EXPECT_EQ(find<QLabel>(QStringLiteral("bundleIDExplanation"))->text(),
              QStringLiteral("Jede App braucht eine eindeutige Kennung, meist deine Webadresse rückwärts, z. B. "
                             "de.deinname.packliste. Sie lässt sich nach dem ersten Hochladen nicht mehr ändern."));
    struct Case
    {
        QString typed;
        bool hint;
        bool apply;
    };
    const Case cases[] = {
        {QString(), false, false},
        {QStringLiteral("de.anna"), true, false},
        {QStringLiteral("de.anna.packliste"), false, true},
        {QStringLiteral("com.example.app"), true, false},
        {QStringLiteral("de.anna.pack liste"), true, false},
        {QStringLiteral("com.example.packliste123"), true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        appIDField()->clear();
        QTest::keyClicks(appIDField(), c.typed);
        EXPECT_EQ(view->appID(), c.typed);
        EXPECT_EQ(shown(QStringLiteral("bundleIDHint")), c.hint);
        EXPECT_EQ(find<QLabel>(QStringLiteral("bundleIDHint"))->text(), s_hint);
        EXPECT_EQ(button(QStringLiteral("applyBundleID"))->isEnabled(), c.apply);
    }
}

TEST_F(AppStoreViewTest, applyingTheIdentifierWritesItAndRemembersItsPrefix)
{
    openSheet();
    const int before = view->refresh();
    QTest::keyClicks(appIDField(), QStringLiteral("de.anna.packliste"));
    button(QStringLiteral("applyBundleID"))->click();

    EXPECT_EQ(project->info().bundleID, QStringLiteral("de.anna.packliste"));
    EXPECT_EQ(savedInfo()->bundleID, QStringLiteral("de.anna.packliste"));
    EXPECT_TRUE(QString::fromUtf8(readFile(pbxproj()))
                    .contains(QStringLiteral("PRODUCT_BUNDLE_IDENTIFIER = "
                                             "\"de.anna.packliste\";")));
    EXPECT_EQ(QSettings().value(QStringLiteral("bundlePrefix")).toString(), QStringLiteral("de.anna"));
    EXPECT_EQ(view->refresh(), before + 1);
    EXPECT_EQ(marks().at(0), true);
    EXPECT_FALSE(button(QStringLiteral("applyBundleID"))->isEnabled()) << "the field equals the identifier";
    EXPECT_EQ(appIDField()->text(), QStringLiteral("de.anna.packliste"));

    // after the first upload the identifier stays
    ProjectInfo info = project->info();
    info.uploaded = QDateTime::currentDateTimeUtc();
    project->setInfo(info);
    appIDField()->clear();
    QTest::keyClicks(appIDField(), QStringLiteral("de.anna.koffer"));
    EXPECT_FALSE(button(QStringLiteral("applyBundleID"))->isEnabled());
    EXPECT_EQ(button(QStringLiteral("upload"))->text(), QStringLiteral("Neue Version hochladen"));

    // spaces and tabs around it are dropped; a prefix of one component is kept as it is
    info.uploaded.reset();
    project->setInfo(info);
    view->setAppID(QStringLiteral(" \tanna.de.koffer\t "));
    view->applyBundleID();
    EXPECT_EQ(project->info().bundleID, QStringLiteral("anna.de.koffer"));
    EXPECT_EQ(QSettings().value(QStringLiteral("bundlePrefix")).toString(), QStringLiteral("anna.de"));
    // what is no identifier never reaches the project file
    view->setAppID(QStringLiteral("de.anna.x\"; EVIL = \"1"));
    view->applyBundleID();
    EXPECT_EQ(project->info().bundleID, QStringLiteral("anna.de.koffer"));
    EXPECT_FALSE(QString::fromUtf8(readFile(pbxproj())).contains(QStringLiteral("EVIL")));
}

TEST_F(AppStoreViewTest, anIdentifierThatCannotBeWrittenShowsAProblem)
{
    openSheet();
    const QByteArray projectFile = readFile(pbxproj());
    QTest::keyClicks(appIDField(), QStringLiteral("de.anna.packliste"));
    {
        const FileSizeLimit full(64);
        button(QStringLiteral("applyBundleID"))->click();
    }
    EXPECT_EQ(footer(), problemFooter(QStringLiteral("Die App-ID ließ sich nicht speichern, weil das Xcode-Projekt "
                                                     "der App nicht geändert werden kann.")));
    EXPECT_EQ(project->info().bundleID, QStringLiteral("com.example.packliste123"));
    EXPECT_EQ(readFile(pbxproj()), projectFile);
    EXPECT_EQ(marks().at(0), false);
    EXPECT_TRUE(QSettings().value(QStringLiteral("bundlePrefix")).toString().isEmpty());

    // a second try that goes through clears it
    button(QStringLiteral("applyBundleID"))->click();
    EXPECT_EQ(footer(), Footer());
    EXPECT_EQ(project->info().bundleID, QStringLiteral("de.anna.packliste"));
}

TEST_F(AppStoreViewTest, anImageDroppedOrChosenBecomesTheIcon)
{
    openSheet();
    QWidget *well = find<QWidget>(QStringLiteral("iconWell"));
    EXPECT_EQ(well->toolTip(), QStringLiteral("Bild hierher ziehen"));
    EXPECT_EQ(button(QStringLiteral("designIcon"))->text(), QStringLiteral("Gestalten lassen"));
    const QString big = image(TestWorld::temp() + QStringLiteral("/big.png"), 1024, 1024, Qt::red);
    const QString other = image(TestWorld::temp() + QStringLiteral("/other.png"), 1024, 1024, Qt::green);
    const QString wide = image(TestWorld::temp() + QStringLiteral("/wide.png"), 300, 200);
    const QString half = image(TestWorld::temp() + QStringLiteral("/half.png"), 512, 512, Qt::blue);

    // a real drop on the well: the first of three files is taken
    const auto drop = [&](const QList<QUrl> &urls) {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(40, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(find<QWidget>(QStringLiteral("iconWell")), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent event(QPointF(40, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(find<QWidget>(QStringLiteral("iconWell")), &event);
        return event.isAccepted();
    };
    EXPECT_TRUE(drop({QUrl::fromLocalFile(big), QUrl::fromLocalFile(other), QUrl::fromLocalFile(half)}));
    ASSERT_TRUE(waitUntil([&] { return !view->importingIcon(); })) << "the image is decoded in the background";
    EXPECT_EQ(QImage(icon()).pixelColor(500, 500), QColor(Qt::red));
    EXPECT_EQ(marks().at(1), true);
    EXPECT_EQ(button(QStringLiteral("designIcon"))->text(), QStringLiteral("Neu gestalten lassen"));
    EXPECT_EQ(footer(), Footer());

    // too small: refused, the well stays as it was
    const QByteArray before = readFile(icon());
    EXPECT_TRUE(drop({QUrl::fromLocalFile(wide)}));
    ASSERT_TRUE(waitUntil([&] { return !view->importingIcon(); })) << "the image is decoded in the background";
    EXPECT_EQ(footer(), problemFooter(s_tooSmall));
    EXPECT_EQ(readFile(icon()), before);

    // small but taken: the icon changes and the remark shows in orange beside the check mark
    EXPECT_TRUE(view->dropIcon({QUrl::fromLocalFile(half)}));
    ASSERT_TRUE(waitUntil([&] { return !view->importingIcon(); })) << "the image is decoded in the background";
    EXPECT_EQ(QImage(icon()).pixelColor(500, 500), QColor(Qt::blue));
    EXPECT_EQ(footer(), problemFooter(s_smallTaken));
    EXPECT_EQ(marks().at(1), true);
    EXPECT_FALSE(view->dropIcon({}));

    // the open dialog: cancel changes nothing, a chosen file becomes the icon
    button(QStringLiteral("chooseIcon"))->click();
    auto *dialog = view->findChild<QFileDialog *>(QStringLiteral("iconDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Wähle ein Bild für dein App-Icon"));
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    dialog->reject();
    EXPECT_FALSE(view->importingIcon());
    EXPECT_EQ(QImage(icon()).pixelColor(500, 500), QColor(Qt::blue));
    EXPECT_EQ(footer(), problemFooter(s_smallTaken));

    button(QStringLiteral("chooseIcon"))->click();
    dialog = view->findChildren<QFileDialog *>(QStringLiteral("iconDialog")).last();
    ASSERT_TRUE(dialog->isVisible());
    dialog->selectFile(other);
    static_cast<QDialog *>(dialog)->accept();
    ASSERT_TRUE(waitUntil([&] { return !view->importingIcon(); })) << "the image is decoded in the background";
    EXPECT_EQ(QImage(icon()).pixelColor(500, 500), QColor(Qt::green));
    EXPECT_EQ(footer(), Footer());

    // a photo still decoding is replaced by an image chosen after it, whichever is ready first
    QImage photo(4032, 3024, QImage::Format_RGB32);
    photo.fill(Qt::red);
    const QString jpeg = TestWorld::temp() + QStringLiteral("/photo.jpg");
    ASSERT_TRUE(photo.save(jpeg, "JPEG"));
    view->useIcon(QUrl::fromLocalFile(jpeg));
    view->useIcon(QUrl::fromLocalFile(half));
    ASSERT_TRUE(waitUntil([&] { return !view->importingIcon(); })) << "the image is decoded in the background";
    EXPECT_EQ(QImage(icon()).pixelColor(500, 500), QColor(Qt::blue));
    EXPECT_EQ(footer(), problemFooter(s_smallTaken));
}

// What happens to the sheet and the project while a chosen photo is still being decoded.
struct ImportEnd
{
    const char *name;
    bool close;      // "Fertig"
    bool gone;       // then the sheet is deleted, as the chat screen does
    bool trash;      // the project goes to the Trash
    bool newProject; // then a new app of the same name, with an icon of its own, takes its folder
};

class AppStoreViewImportEndTest : public AppStoreViewTest, public ::testing::WithParamInterface<std::string>
{
public:
    static QList<ImportEnd> cases()
    {
        return {
            {"the sheet closes", true, false, false, false},
            {"the sheet closes and is deleted", true, true, false, false},
            {"the project goes to the Trash", false, false, true, false},
            {"the sheet closes, the project goes to the Trash and a new app of its name is made", true, false, true,
             true},
        };
    }
};

TEST_P(AppStoreViewImportEndTest, anIconStillDecodingIsWrittenUnlessItsProjectWentToTheTrash)
{
    const ImportEnd c = caseNamed(cases(), GetParam());
    const QString photo = image(TestWorld::temp() + QStringLiteral("/photo.png"), 5000, 5000, Qt::red);
    openSheet();
    view->useIcon(QUrl::fromLocalFile(photo));
    ASSERT_TRUE(view->importingIcon());
    // the decoded icon can only arrive once the event loop runs again
    if (c.close) {
        button(QStringLiteral("close"))->click();
        EXPECT_FALSE(view->isVisible());
    }
    if (c.gone) {
        view.reset();
        EXPECT_TRUE(waitUntil([&] { return QFileInfo::exists(icon()); }, 30000));
        EXPECT_TRUE(waitUntil([&] { return QImage(icon()).pixelColor(500, 500) == QColor(Qt::red); }))
            << "the chosen photo became the icon";
        return;
    }
    if (c.trash) {
        ProjectStore store;
        store.remove(project);
        ASSERT_FALSE(QFileInfo::exists(project->dir()));
    }
    if (c.newProject) {
        image(icon(), 1024, 1024, Qt::green);
    }
    ASSERT_TRUE(waitUntil([&] { return !view->importingIcon(); })) << "the image is decoded in the background";

    if (c.newProject) {
        EXPECT_EQ(QImage(icon()).pixelColor(500, 500), QColor(Qt::green)) << "the new app keeps its own icon";
    } else if (c.trash) {
        EXPECT_FALSE(QFileInfo::exists(project->dir())) << "the trashed folder is not made again";
    } else {
        EXPECT_EQ(QImage(icon()).pixelColor(500, 500), QColor(Qt::red)) << "the chosen photo became the icon";
    }
}

INSTANTIATE_TEST_SUITE_P(, AppStoreViewImportEndTest,
                         ::testing::ValuesIn(caseNames(AppStoreViewImportEndTest::cases())), CaseTestName());

TEST_F(AppStoreViewTest, anImageChosenInALaterSheetReplacesOneStillDecodingFromAClosedSheet)
{
    const QString photo = image(TestWorld::temp() + QStringLiteral("/photo.png"), 5000, 5000, Qt::red);
    const QString later = image(TestWorld::temp() + QStringLiteral("/later.png"), 1024, 1024, Qt::blue);
    openSheet();
    view->useIcon(QUrl::fromLocalFile(photo));
    button(QStringLiteral("close"))->click();
    const std::unique_ptr<AppStoreView> first = std::move(view);

    openSheet();
    view->useIcon(QUrl::fromLocalFile(later));
    ASSERT_TRUE(waitUntil([&] { return !first->importingIcon() && !view->importingIcon(); }, 30000));
    EXPECT_EQ(QImage(icon()).pixelColor(500, 500), QColor(Qt::blue));
    EXPECT_EQ(view->doneMarks().at(1), true);
}

TEST_F(AppStoreViewTest, imagesThatAreNoRegularFilesAreNeverOpened)
{
    image(storeDir() + QStringLiteral("/screenshots/de/1.png"), 60, 130);
    QDir().mkpath(QFileInfo(icon()).path());
    const WatchedFifo iconFifo(icon());
    const WatchedFifo screenshotFifo(storeDir() + QStringLiteral("/screenshots/de/2.png"));
    const WatchedFifo chosenFifo(TestWorld::temp() + QStringLiteral("/chosen.png"));
    ASSERT_TRUE(iconFifo.made() && screenshotFifo.made() && chosenFifo.made());

    openSheet();
    EXPECT_EQ(view->findChildren<QLabel *>(QStringLiteral("thumbnail")).size(), 1);
    view->useIcon(QUrl::fromLocalFile(TestWorld::temp() + QStringLiteral("/chosen.png")));
    ASSERT_TRUE(waitUntil([&] { return !view->importingIcon(); })) << "the image is decoded in the background";
    EXPECT_EQ(footer(), problemFooter(QStringLiteral("Dieses Bild kann ich nicht öffnen. Probier ein PNG oder JPG.")));

    EXPECT_FALSE(iconFifo.opened()) << "the icon well";
    EXPECT_FALSE(screenshotFifo.opened()) << "the screenshot thumbnails";
    EXPECT_FALSE(chosenFifo.opened()) << "the icon import";
}

TEST_F(AppStoreViewTest, theAgentDrawsTheIconThroughTheWorkspace)
{
    addRule(agent(AgentScript().init().pause(300).write(icon()).result(QStringLiteral("Fertig.")))
                .png(icon(), 1024, 1024, QStringLiteral("#ff8a3d")));
    openSheet();
    QSignalSpy busy(workspace.get(), &Workspace::busyChanged);

    button(QStringLiteral("designIcon"))->click();
    ASSERT_TRUE(workspace->busy());
    EXPECT_EQ(enabledSteps(), all(false));
    EXPECT_EQ(footer(), busyFooter(QStringLiteral("Denke nach …")));
    EXPECT_TRUE(button(QStringLiteral("close"))->isEnabled()) << "the footer is never disabled";
    ASSERT_TRUE(waitUntil([&] { return view->refresh() == 1; }, 30000));

    EXPECT_EQ(prompts(), QStringList{AppStore::iconPrompt(*project, QString())}) << "no wishes";
    EXPECT_EQ(calls(QStringLiteral("sips")).size(), 2) << "flattened";
    EXPECT_TRUE(QFileInfo::exists(icon()));
    EXPECT_EQ(marks().at(1), true);
    EXPECT_EQ(enabledSteps(), all(true));
    EXPECT_EQ(footer(), Footer());
    EXPECT_TRUE(project->messages().isEmpty());

    // the wishes go as typed; an answer without an icon is pointed out
    QFile::remove(icon());
    addRule(agent(AgentScript().init().result(QStringLiteral("Fertig."))));
    typeText(find<QLineEdit>(QStringLiteral("iconWish")), QStringLiteral("wärmer, mit Koffer "));
    runToEnd(QStringLiteral("designIcon"));
    EXPECT_EQ(prompts().value(1), AppStore::iconPrompt(*project, QStringLiteral("wärmer, mit Koffer ")));
    EXPECT_EQ(footer(), problemFooter(QStringLiteral("Das Icon ist nicht entstanden. Versuch es bitte noch einmal.")));
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("iconWish"))->text(), QStringLiteral("wärmer, mit Koffer "))
        << "kept across the rebuilt steps";
}

TEST_F(AppStoreViewTest, stopEndsTheAgentAndFreesTheSheetAtOnce)
{
    addRule(agent(AgentScript().init().pause(20000).result(QStringLiteral("Fertig."))));
    openSheet();
    button(QStringLiteral("designIcon"))->click();
    ASSERT_TRUE(waitUntil([&] { return prompts().size() == 1; }));
    ASSERT_TRUE(workspace->busy());

    find<QToolButton>(QStringLiteral("stop"))->click();
    EXPECT_FALSE(workspace->busy());
    EXPECT_EQ(footer(), Footer());
    EXPECT_EQ(enabledSteps(), all(true));
    ASSERT_TRUE(waitUntil([&] { return view->refresh() == 1; }, 10000));
    EXPECT_EQ(calls(QStringLiteral("sips")).size(), 0) << "a stopped request draws nothing";
    EXPECT_EQ(footer(), Footer());
}

TEST_F(AppStoreViewTest, screenshotsArePlannedByTheAgentThenTakenInEveryLanguage)
{
    addRules(macRules());
    addRule(agent(AgentScript()
                      .init()
                      .write(appDir() + QStringLiteral("/.kestrova/screenshots.json"))
                      .result(QStringLiteral("Ok.")))
                .file(appDir() + QStringLiteral("/.kestrova/screenshots.json"),
                      QStringLiteral(R"({"screens":[{"n":1},{"n":2}],"languages":["en","de"]})")));
    openSheet();
    EXPECT_EQ(button(QStringLiteral("makeScreenshots"))->text(), QStringLiteral("Screenshots erstellen"));
    EXPECT_FALSE(shown(QStringLiteral("showScreenshots")));
    QSignalSpy steps(workspace.get(), &Workspace::stepChanged);

    runToEnd(QStringLiteral("makeScreenshots"));

    QStringList shownSteps;
    for (const QList<QVariant> &arguments : steps) {
        shownSteps << arguments.at(0).toString();
    }
    EXPECT_EQ(shownSteps.first(), QStringLiteral("Denke nach …"));
    EXPECT_TRUE(shownSteps.contains(QStringLiteral("Baue die App …")));
    EXPECT_TRUE(shownSteps.contains(QStringLiteral("Screenshot 2 (de) …")));
    EXPECT_EQ(shownSteps.last(), QString());
    EXPECT_FALSE(workspace->busy());
    EXPECT_EQ(footer(), Footer()) << "no success text";
    EXPECT_EQ(marks().at(2), true);

    // one row per language, in plain order, named in the person's language
    QStringList rows;
    for (QWidget *row : view->findChildren<QWidget *>(QRegularExpression(QStringLiteral("^screenshots-")))) {
        rows << row->findChild<QLabel *>(QStringLiteral("language"))->text() + QLatin1Char(':') +
                    QString::number(row->findChildren<QLabel *>(QStringLiteral("thumbnail")).size());
        for (QLabel *thumbnail : row->findChildren<QLabel *>(QStringLiteral("thumbnail"))) {
            EXPECT_EQ(thumbnail->height(), 150);
            EXPECT_EQ(thumbnail->width(), qRound(1206 * 150.0 / 2622));
        }
    }
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Deutsch:2"), QStringLiteral("Englisch:2")}));
    EXPECT_EQ(button(QStringLiteral("makeScreenshots"))->text(), QStringLiteral("Neu erstellen"));

    button(QStringLiteral("showScreenshots"))->click();
    ASSERT_TRUE(waitUntil([&] { return !calls(QStringLiteral("open")).isEmpty(); }));
    EXPECT_EQ(calls(QStringLiteral("open")).first().args,
              (QStringList{QStringLiteral("-R"), storeDir() + QStringLiteral("/screenshots")}));
}

TEST_F(AppStoreViewTest, aCaptureThatFailsShowsWhyAndKeepsTheEarlierScreenshots)
{
    addRules(macRules());
    image(storeDir() + QStringLiteral("/screenshots/de/1.png"), 60, 130);
    // the agent answers but writes no plan
    addRule(agent(AgentScript().init().result(QStringLiteral("Ok."))));
    openSheet();
    runToEnd(QStringLiteral("makeScreenshots"));
    EXPECT_EQ(footer(), problemFooter(QStringLiteral("Ich finde keine Liste der Screenshot-Bildschirme. Tippe noch "
                                                     "einmal auf „Screenshots erstellen“.")));
    EXPECT_EQ(view->findChildren<QLabel *>(QStringLiteral("thumbnail")).size(), 1);
    EXPECT_EQ(xcrunCalls(), 0);

    // a failed agent request captures nothing and shows nothing here: the chat has its error
    addRule(agent(AgentScript().init().failure(QStringLiteral("API Error: 500"))));
    runToEnd(QStringLiteral("makeScreenshots"));
    EXPECT_EQ(footer(), Footer());
    EXPECT_EQ(xcrunCalls(), 0);
    EXPECT_EQ(project->messages().size(), 1);
}

TEST_F(AppStoreViewTest, theAgentIsNotSentToWriteThroughALinkedFolder)
{
    struct Case
    {
        const char *name;
        QString linkAt;
        const char *button;
    };
    const Case cases[] = {
        {"store texts in a linked publishing folder", storeDir(), "writeTexts"},
        {"the screenshot plan in a linked support folder", appDir() + QStringLiteral("/.kestrova"), "makeScreenshots"},
    };
    const QString mine = TestWorld::temp() + QStringLiteral("/mine");
    writeFile(mine + QStringLiteral("/letter.txt"), "letter");
    openSheet();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir().mkpath(QFileInfo(c.linkAt).path());
        ASSERT_TRUE(QFile::link(mine, c.linkAt));
        runToEnd(QLatin1String(c.button));
        ASSERT_TRUE(view->problem().has_value());
        EXPECT_TRUE(view->problem()->contains(c.linkAt)) << view->problem()->toStdString();
        EXPECT_TRUE(prompts().isEmpty());
        EXPECT_EQ(QDir(mine).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("letter.txt")});
        QFile::remove(c.linkAt);
    }
}

TEST_F(AppStoreViewTest, storeTextsShowPerLanguageWithTheirLengths)
{
    openSheet();
    EXPECT_EQ(button(QStringLiteral("writeTexts"))->text(), QStringLiteral("Texte schreiben"));
    EXPECT_FALSE(shown(QStringLiteral("showTexts")));
    EXPECT_FALSE(shown(QStringLiteral("privacyNote")));
    const auto rowValues = [this] {
        QStringList values;
        for (QLineEdit *value : find<QWidget>(QStringLiteral("connectInfo"))->findChildren<QLineEdit *>()) {
            values << value->text();
        }
        return values;
    };
    EXPECT_EQ(rowValues(), (QStringList{QStringLiteral("Packliste"), QStringLiteral("com.example.packliste123"),
                                        QStringLiteral("packliste")}));

    // the agent writes them
    const QString name = QString(31, QLatin1Char('x'));
    const QString description = QString(2999, QLatin1Char('a')) + QStringLiteral("e\u0301");
    addRule(
        agent(AgentScript().init().result(QStringLiteral("Ok.")))
            .file(storeDir() + QStringLiteral("/en/name.txt"), QStringLiteral("Packing List"))
            // a byte-order mark is neither shown, nor counted, nor copied
            .file(storeDir() + QStringLiteral("/de/name.txt"), QStringLiteral("\uFEFF") + name + QStringLiteral("\n"))
            .file(storeDir() + QStringLiteral("/de/description.txt"), description)
            .file(storeDir() + QStringLiteral("/privacy.html"), QStringLiteral("<html></html>")));
    runToEnd(QStringLiteral("writeTexts"));
    EXPECT_EQ(prompts().size(), 1);
    EXPECT_EQ(marks().at(3), true);
    EXPECT_EQ(button(QStringLiteral("writeTexts"))->text(), QStringLiteral("Neu schreiben"));
    EXPECT_TRUE(shown(QStringLiteral("showTexts")));
    EXPECT_TRUE(shown(QStringLiteral("privacyNote")));
    EXPECT_EQ(rowValues().first(), name) << "the first language's store name";

    auto *de = find<DisclosureSection>(QStringLiteral("texts-de"));
    auto *en = find<DisclosureSection>(QStringLiteral("texts-en"));
    EXPECT_EQ(de->header()->text(), QStringLiteral("Deutsch"));
    EXPECT_EQ(en->header()->text(), QStringLiteral("Englisch"));
    EXPECT_EQ(view->findChild<TextsStep *>()->sections(), (QList<DisclosureSection *>{de, en}));
    EXPECT_FALSE(de->isOpen());
    EXPECT_TRUE(de->content()->isHidden());
    de->header()->click();
    EXPECT_FALSE(de->content()->isHidden());

    const auto counter = [&](const QString &field) {
        return de->findChild<QLabel *>(QStringLiteral("counter-") + field);
    };
    const auto text = [&](const QString &field) {
        return de->findChild<LineLimitedLabel *>(QStringLiteral("text-") + field);
    };
    // orange made readable on the window
    const QPalette shown = counter(QStringLiteral("name"))->palette();
    const QColor orange = Style::readableOn(tintColor(Tint::orange, shown), shown.color(QPalette::Window));
    EXPECT_EQ(counter(QStringLiteral("name"))->text(), QStringLiteral("31/30"));
    EXPECT_EQ(counter(QStringLiteral("name"))->palette().color(QPalette::WindowText), orange);
    EXPECT_EQ(counter(QStringLiteral("description"))->text(), QStringLiteral("3000/4000"));
    EXPECT_NE(counter(QStringLiteral("description"))->palette().color(QPalette::WindowText), orange);
    EXPECT_EQ(counter(QStringLiteral("subtitle"))->text(), QStringLiteral("0/30"));
    EXPECT_EQ(text(QStringLiteral("name"))->text(), name);
    EXPECT_EQ(text(QStringLiteral("name"))->maximumLines(), 2);
    EXPECT_EQ(text(QStringLiteral("description"))->maximumLines(), 6);
    EXPECT_TRUE(text(QStringLiteral("description"))->textInteractionFlags() & Qt::TextSelectableByMouse);

    de->findChild<QToolButton *>(QStringLiteral("copy-name"))->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), name);
    find<QWidget>(QStringLiteral("connectInfo"))->findChildren<QToolButton *>().at(2)->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("packliste"));

    // an open section stays open while the sheet is redrawn, and closes again after any action
    workspace->setStep(QStringLiteral("x"));
    EXPECT_TRUE(find<DisclosureSection>(QStringLiteral("texts-de"))->isOpen());
    const auto section = [&](const QString &language) {
        return view->findChild<TextsStep *>()->findChild<DisclosureSection *>(QStringLiteral("texts-") + language);
    };
    const std::pair<const char *, std::function<void()>> actions[] = {
        {"an action that ends at once", [&] { view->run([]() -> QCoro::Task<> { co_return; }); }},
        {"the agent writes the texts anew",
         [&] {
             addRule(agent(AgentScript().init().result(QStringLiteral("Ok."))));
             button(QStringLiteral("writeTexts"))->click();
         }},
        {"an own icon",
         [&] { view->useIcon(QUrl::fromLocalFile(image(TestWorld::temp() + QStringLiteral("/i.png"), 1024, 1024))); }},
        {"an identifier applied",
         [&] {
             typeText(appIDField(), QStringLiteral("de.anna.packliste"));
             button(QStringLiteral("applyBundleID"))->click();
         }},
    };
    for (const auto &[what, action] : actions) {
        SCOPED_TRACE(what);
        section(QStringLiteral("de"))->setOpen(true);
        section(QStringLiteral("en"))->setOpen(true);
        const int before = view->refresh();
        action();
        ASSERT_TRUE(waitUntil([&] { return view->refresh() == before + 1; }, 30000));
        EXPECT_FALSE(section(QStringLiteral("de"))->isOpen());
        EXPECT_TRUE(section(QStringLiteral("de"))->content()->isHidden());
        EXPECT_FALSE(section(QStringLiteral("en"))->isOpen());
    }

    button(QStringLiteral("showTexts"))->click();
    ASSERT_TRUE(waitUntil([&] { return !calls(QStringLiteral("open")).isEmpty(); }));
    EXPECT_EQ(calls(QStringLiteral("open")).first().args, (QStringList{QStringLiteral("-R"), storeDir()}));
}

TEST_F(AppStoreViewTest, theUploadRunsThroughTheWorkspaceAndTellsHowItWent)
{
    addRules(macRules());
    openSheet();
    EXPECT_FALSE(button(QStringLiteral("upload"))->isEnabled()) << "example identifier, no icon";
    ownIdentifier();
    EXPECT_FALSE(button(QStringLiteral("upload"))->isEnabled()) << "no icon";
    image(icon(), 1024, 1024);
    view->raiseRefresh();
    ASSERT_TRUE(button(QStringLiteral("upload"))->isEnabled());
    EXPECT_EQ(button(QStringLiteral("upload"))->text(), QStringLiteral("Hochladen"));
    EXPECT_FALSE(shown(QStringLiteral("lastUpload")));
    QSignalSpy steps(workspace.get(), &Workspace::stepChanged);

    runToEnd(QStringLiteral("upload"));

    QStringList shownSteps;
    for (const QList<QVariant> &arguments : steps) {
        shownSteps << arguments.at(0).toString();
    }
    EXPECT_EQ(shownSteps, (QStringList{QStringLiteral("Baue die App-Store-Version …"),
                                       QStringLiteral("Lade zu App Store Connect hoch …"), QString()}));
    EXPECT_FALSE(workspace->busy());
    EXPECT_EQ(footer(), doneFooter(s_uploaded));
    EXPECT_EQ(marks(), (QList<bool>{true, true, false, false, true, false}));
    EXPECT_EQ(button(QStringLiteral("upload"))->text(), QStringLiteral("Neue Version hochladen"));
    ASSERT_TRUE(project->info().uploaded.has_value());
    EXPECT_EQ(find<QLabel>(QStringLiteral("lastUpload"))->text(),
              QStringLiteral("Zuletzt hochgeladen: ") + UploadStep::uploadTime(*project->info().uploaded));

    // a refusal of App Store Connect is explained in orange
    clearRules();
    addRule(xcodebuildExportFails(exportFailureLog(QStringLiteral("Packliste"), noAppRecordError())));
    addRules(macRules());
    runToEnd(QStringLiteral("upload"));
    EXPECT_EQ(footer().problem.isEmpty(), false);
    EXPECT_TRUE(footer().problem.startsWith(QStringLiteral("App Store Connect kennt deine App noch nicht.")));
    EXPECT_FALSE(workspace->busy());

    button(QStringLiteral("openConnect"))->click();
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://appstoreconnect.apple.com/apps"))});
}

// One stop of a running action, then the other action started right after it.
struct StopCase
{
    const char *name;
    QString stopped; // the button whose action is stopped, and the one started right after
    QString next;
    Rule lingering;
    std::function<bool(const Call &)> isStoppedCommand;
};

class AppStoreViewStopTest : public AppStoreViewTest, public ::testing::WithParamInterface<std::string>
{
public:
    static QList<StopCase> cases()
    {
        return {
            {"the capture, while it photographs", QStringLiteral("makeScreenshots"), QStringLiteral("upload"),
             simctlScreenshot().delay(60000).onTerm(QStringLiteral("linger"), 300).once(),
             [](const Call &call) { return call.args.value(1) == QLatin1String("io"); }},
            {"the upload, while it archives", QStringLiteral("upload"), QStringLiteral("makeScreenshots"),
             xcodebuildArchive().delay(60000).onTerm(QStringLiteral("linger"), 300).once(),
             [](const Call &call) { return call.args.constLast() == QLatin1String("archive"); }},
        };
    }
};

TEST_P(AppStoreViewStopTest, stoppingACaptureOrAnUploadEndsItsCommandBeforeTheNextActionStarts)
{
    const StopCase c = caseNamed(cases(), GetParam());
    const auto plan = [this] {
        return agent(AgentScript()
                         .init()
                         .write(appDir() + QStringLiteral("/.kestrova/screenshots.json"))
                         .result(QStringLiteral("Ok.")))
            .file(appDir() + QStringLiteral("/.kestrova/screenshots.json"),
                  QStringLiteral(R"({"screens":[{"n":1},{"n":2}],"languages":["de"]})"));
    };
    ownIdentifier();
    image(icon(), 1024, 1024);
    openSheet();
    addRules(QList<Rule>{c.lingering, plan()} + macRules());
    view->raiseRefresh();
    const int before = view->refresh();

    button(c.stopped)->click();
    ASSERT_TRUE(waitUntil([&] {
        const QList<Call> log = calls(QStringLiteral("xcrun"));
        return std::any_of(log.begin(), log.end(), c.isStoppedCommand);
    }));
    find<QToolButton>(QStringLiteral("stop"))->click();
    EXPECT_EQ(footer(), Footer());
    button(c.next)->click();
    EXPECT_TRUE(workspace->busy());
    // both actions have ended: the stopped one and the one after it
    ASSERT_TRUE(waitUntil([&] { return view->refresh() >= before + 2 && settled(); }, 30000));

    const QList<Call> log = calls();
    const auto stopped = std::find_if(log.begin(), log.end(), c.isStoppedCommand);
    ASSERT_NE(stopped, log.end());
    const qsizetype ended = logPosition(stopped->pid, LogRecord::end);
    ASSERT_GE(ended, 0);
    for (auto later = stopped + 1; later != log.end(); ++later) {
        EXPECT_LT(ended, logPosition(later->pid, LogRecord::start)) << later->line().toStdString();
    }
    QStringList commands; // "tool first-argument … last-argument" of each xcrun call
    for (const Call &call : calls(QStringLiteral("xcrun"))) {
        commands << call.args.value(0) + QLatin1Char(' ') + call.args.value(1) + QLatin1Char(' ') +
                        call.args.constLast();
    }
    if (c.stopped == QLatin1String("upload")) {
        // the stopped upload never exported, and recorded no upload
        EXPECT_TRUE(commands.filter(QStringLiteral("xcodebuild -exportArchive")).isEmpty());
        EXPECT_FALSE(project->info().uploaded.has_value());
        EXPECT_EQ(footer(), Footer()) << "the capture after it went through";
    } else {
        // the stopped capture took no further screenshot and left the status bar to the next one
        EXPECT_EQ(commands.filter(QStringLiteral("simctl io ")).size(), 1);
        EXPECT_FALSE(commands.contains(QStringLiteral("simctl status_bar clear")));
        EXPECT_TRUE(project->info().uploaded.has_value()) << "the upload after it went through";
        EXPECT_EQ(footer(), doneFooter(s_uploaded));
    }
    EXPECT_TRUE(project->messages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(, AppStoreViewStopTest, ::testing::ValuesIn(caseNames(AppStoreViewStopTest::cases())),
                         CaseTestName());

TEST_F(AppStoreViewTest, theLastUploadShowsTheLocalDateAndTime)
{
    const QDateTime local(QDate(2025, 3, 1), QTime(9, 30));
    EXPECT_EQ(UploadStep::uploadTime(local.toUTC()), QStringLiteral("1. März 2025, 09:30"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // the space before "AM" differs between versions of the locale data
    EXPECT_TRUE(UploadStep::uploadTime(local.toUTC()).startsWith(QStringLiteral("Mar 1, 2025, 9:30")));
    // Japanese writes date and time without a Western comma
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    EXPECT_EQ(UploadStep::uploadTime(local.toUTC()), QStringLiteral("2025年3月1日 9:30"));
}

TEST_F(AppStoreViewTest, everyActionIsRefusedWhileTheWorkspaceIsBusy)
{
    addRules(macRules());
    addRule(AgentScript().init().result(QStringLiteral("Ok.")).rule());
    ownIdentifier();
    image(icon(), 1024, 1024);
    openSheet();
    const std::optional<Workspace::Operation> chat = workspace->beginOperation();
    ASSERT_TRUE(chat);
    workspace->showStep(*chat, QStringLiteral("Schreibe ContentView.swift …"));
    EXPECT_EQ(enabledSteps(), all(false));
    EXPECT_EQ(footer(), busyFooter(QStringLiteral("Schreibe ContentView.swift …")));
    view->setProblem(QStringLiteral("vorher"));

    const std::function<QCoro::Task<>()> actions[] = {
        [this] { return view->designIcon(); },
        [this] { return view->makeScreenshots(); },
        [this] { return view->writeTexts(); },
        [this] { return view->upload(); },
    };
    int refresh = view->refresh();
    QSignalSpy busy(workspace.get(), &Workspace::busyChanged);
    QSignalSpy steps(workspace.get(), &Workspace::stepChanged);
    for (const auto &action : actions) {
        view->run(action);
        ASSERT_TRUE(waitUntil([&] { return view->refresh() == refresh + 1; }));
        refresh = view->refresh();
        EXPECT_EQ(view->problem(), std::nullopt) << "cleared by the start, nothing else";
        EXPECT_EQ(view->done(), std::nullopt);
    }
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_EQ(xcrunCalls(), 0);
    EXPECT_TRUE(calls(QStringLiteral("security")).isEmpty());
    EXPECT_EQ(busy.size(), 0);
    EXPECT_EQ(steps.size(), 0);
    EXPECT_TRUE(workspace->isCurrent(*chat));
    workspace->endOperation(*chat);
    EXPECT_EQ(enabledSteps(), all(true));
}

TEST_F(AppStoreViewTest, closingTheSheetLetsARunningActionFinish)
{
    QList<Rule> rules = macRules();
    rules.removeLast();
    rules << xcodebuildExportUpload().delay(400);
    addRules(rules);
    ownIdentifier();
    image(icon(), 1024, 1024);
    openSheet();
    button(QStringLiteral("upload"))->click();
    ASSERT_TRUE(workspace->busy());

    // "Fertig" closes at once, also while busy; the chat's controls stay blocked until the end
    button(QStringLiteral("close"))->click();
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(view->result(), QDialog::Accepted);
    view.reset();
    EXPECT_TRUE(workspace->busy());

    ASSERT_TRUE(waitUntil([&] { return !workspace->busy(); }, 30000));
    EXPECT_TRUE(project->info().uploaded.has_value());
    EXPECT_TRUE(savedInfo()->uploaded.has_value());
    EXPECT_EQ(workspace->step(), QString());

    // the next sheet shows what the action wrote
    openSheet();
    EXPECT_EQ(marks().at(4), true);
    EXPECT_EQ(footer(), Footer());
}

TEST_F(AppStoreViewTest, theFooterShowsProgressOverKeptMessages)
{
    openSheet();
    EXPECT_EQ(footer(), Footer());
    const QString fiveLines = QStringLiteral("eins\nzwei\ndrei\nvier\nfünf");
    view->setProblem(fiveLines);
    EXPECT_EQ(footer(), problemFooter(fiveLines));
    auto *problem = find<LineLimitedLabel>(QStringLiteral("problem"));
    EXPECT_EQ(problem->maximumLines(), 3);
    EXPECT_TRUE(waitUntil([&] { return problem->height() == problem->linesHeight(3); }, 2000)) << problem->height();
    EXPECT_EQ(problem->shownLines(),
              (QStringList{QStringLiteral("eins"), QStringLiteral("zwei"), QStringLiteral("drei…")}))
        << "a cut text ends in an ellipsis";
    EXPECT_TRUE(problem->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_EQ(
        problem->palette().color(QPalette::WindowText),
        Style::readableOn(tintColor(Tint::orange, problem->palette()), problem->palette().color(QPalette::Window)));

    // busy: progress in place of the message, which comes back afterwards
    workspace->setBusy(true);
    EXPECT_EQ(footer(), busyFooter(QStringLiteral("Arbeite …")));
    workspace->setStep(QStringLiteral("Baue die App …"));
    EXPECT_EQ(footer(), busyFooter(QStringLiteral("Baue die App …")));
    workspace->setBusy(false);
    workspace->setStep(QString());
    EXPECT_EQ(footer(), problemFooter(fiveLines));

    view->setProblem(std::nullopt);
    view->setDone(s_uploaded);
    EXPECT_EQ(footer(), doneFooter(s_uploaded));
    EXPECT_EQ(find<LineLimitedLabel>(QStringLiteral("done"))->maximumLines(), 2);
    view->run([]() -> QCoro::Task<> { co_return; });
    EXPECT_EQ(footer(), Footer());

    // Escape is "Fertig"
    QTest::keyClick(view.get(), Qt::Key_Escape);
    EXPECT_FALSE(view->isVisible());
}

TEST_F(AppStoreViewTest, theFooterRunsSpinnerStepStoppThenSpaceThenFertig)
{
    openSheet();
    workspace->setBusy(true);
    workspace->setStep(QStringLiteral("Baue die App …"));
    auto *spinner = find<QWidget>(QStringLiteral("spinner"));
    auto *step = find<QWidget>(QStringLiteral("stepText"));
    auto *stop = find<QWidget>(QStringLiteral("stop"));
    auto *close = find<QWidget>(QStringLiteral("close"));
    const auto left = [&](const QWidget *w) { return w->mapTo(view.get(), QPoint(0, 0)).x(); };
    const auto right = [&](const QWidget *w) { return left(w) + w->width(); };
    ASSERT_TRUE(waitUntil([&] { return stop->isVisible() && step->width() > 0 && right(stop) <= left(close); }));

    EXPECT_LE(right(spinner), left(step));
    EXPECT_LE(right(step), left(stop));
    EXPECT_LE(left(stop) - right(step), 12) << "\"Stopp\" follows the step text";
    EXPECT_GT(left(close) - right(stop), 200) << "the flexible space stands before \"Fertig\"";
    workspace->setBusy(false);
    workspace->setStep(QString());
}

TEST_F(AppStoreViewTest, theSheetFitsTheScreenAndScrolls)
{
    openSheet();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    const int available = view->screen()->availableGeometry().height();
    const int frame = view->frameGeometry().height() - view->geometry().height();
    EXPECT_EQ(view->size(), QSize(680, std::min(780, available - frame)));
    EXPECT_EQ(AppStoreView::fittedSize(1200), QSize(680, 780)) << "the sheet's own size where it fits";
    EXPECT_EQ(AppStoreView::fittedSize(600), QSize(680, 600));
    EXPECT_LE(view->frameGeometry().height(), available);
    const QScrollBar *bar = find<QScrollArea>(QStringLiteral("steps"))->verticalScrollBar();
    EXPECT_TRUE(view->height() == 780 || waitUntil([&] { return bar->maximum() > 0; })) << "what is left scrolls";

    // the wishes field shows its whole placeholder
    auto *wish = find<QLineEdit>(QStringLiteral("iconWish"));
    QStyleOptionFrame option;
    option.initFrom(wish);
    option.lineWidth = wish->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, wish);
    const QRect text = wish->style()->subElementRect(QStyle::SE_LineEditContents, &option, wish);
    EXPECT_GE(text.width() - 4, wish->fontMetrics().horizontalAdvance(wish->placeholderText()));
}

TEST(AppStoreViewFitTest, theWholeFrameLiesOnTheScreen)
{
    // a 1280 × 720 screen under a menu bar of 25 points, and a title bar of 28 points
    const QRect small(0, 25, 1280, 695);
    const QMargins titleBar(0, 28, 0, 0);
    struct Case
    {
        const char *what;
        QRect available;
        QMargins frame;
        QRect current;
        QRect fitted;
    };
    const Case cases[] = {
        {"not framed yet", small, {}, QRect(300, 25, 680, 780), QRect(300, 25, 680, 695)},
        {"framed: the title bar counts", small, titleBar, QRect(300, 25, 680, 695), QRect(300, 53, 680, 667)},
        {"framed with borders", small, QMargins(1, 28, 1, 1), QRect(300, 53, 680, 695), QRect(300, 53, 680, 666)},
        {"a big screen keeps the sheet's size and place", QRect(0, 25, 1920, 1055), titleBar, QRect(620, 200, 680, 780),
         QRect(620, 200, 680, 780)},
        {"moved up as far as the bottom needs", QRect(0, 25, 1920, 1055), titleBar, QRect(620, 400, 680, 780),
         QRect(620, 300, 680, 780)},
        {"moved in from the right", QRect(0, 25, 1920, 1055), titleBar, QRect(1500, 200, 680, 780),
         QRect(1240, 200, 680, 780)},
        {"a second screen above the first", QRect(0, -1080, 1920, 1055), titleBar, QRect(100, 300, 680, 780),
         QRect(100, -805, 680, 780)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QRect fitted = AppStoreView::fittedGeometry(c.available, c.frame, c.current);
        EXPECT_EQ(fitted, c.fitted);
        EXPECT_TRUE(c.available.contains(fitted.marginsAdded(c.frame)));
    }
}

// A sheet whose window manager puts a title bar around it only a while after it was shown.
class LateFramedSheet : public AppStoreView
{
public:
    using AppStoreView::AppStoreView;
    QMargins frame;

protected:
    QMargins windowFrame() const override { return frame; }
};

TEST_F(AppStoreViewTest, theSheetFitsItsFrameOnceTheWindowManagerHasFramedIt)
{
    auto sheet = std::make_unique<LateFramedSheet>(workspace);
    sheet->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
    const QRect available = sheet->screen()->availableGeometry();
    EXPECT_EQ(sheet->height(), std::min(780, available.height()));

    // framed: the title bar and borders arrive, and the window is moved into its frame
    sheet->frame = QMargins(1, 28, 1, 1);
    QMoveEvent framed(sheet->pos() + QPoint(1, 28), sheet->pos());
    QCoreApplication::sendEvent(sheet.get(), &framed);
    EXPECT_EQ(sheet->height(), std::min(780, available.height() - 29));
    EXPECT_TRUE(waitUntil([&] { return available.contains(sheet->geometry().marginsAdded(sheet->frame)); }))
        << "the footer with \"Fertig\" stays on the screen";
    EXPECT_TRUE(sheet->findChild<QPushButton *>(QStringLiteral("close"))->isVisible());
    sheet.reset();
}

TEST_F(AppStoreViewTest, theStepThePersonWasOnStaysInPlaceWhenTheStepsAreBuiltAnew)
{
    image(storeDir() + QStringLiteral("/screenshots/de/1.png"), 1290, 2796);
    openSheet();
    view->setFixedSize(680, 400); // a small screen: most of the steps lie below
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    auto *scroll = find<QScrollArea>(QStringLiteral("steps"));
    QScrollBar *bar = scroll->verticalScrollBar();
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 300; }));
    QCoreApplication::processEvents();
    bar->setValue(std::min(bar->maximum() - 20, view->findChild<QWidget *>(QStringLiteral("step4"))->y() + 30));
    // the step that stands at the top of the visible part, and where it stands (in the column
    // shown now: the one built before goes a moment later)
    const auto shownRow = [&](int number) {
        return scroll->widget()->findChild<QWidget *>(QStringLiteral("step%1").arg(number));
    };
    int number = 1;
    while (number < 6 && shownRow(number + 1)->y() <= bar->value()) {
        ++number;
    }
    ASSERT_GE(number, 4) << "below the screenshots";
    const auto place = [&] { return shownRow(number)->mapTo(scroll->viewport(), QPoint(0, 0)).y(); };
    const int before = place();

    view->raiseRefresh();
    EXPECT_TRUE(waitUntil([&] { return place() == before; })) << place() << " instead of " << before;

    // the screenshots above it grow by a language
    image(storeDir() + QStringLiteral("/screenshots/en/1.png"), 1290, 2796);
    view->raiseRefresh();
    EXPECT_TRUE(waitUntil([&] { return place() == before; })) << place() << " instead of " << before;
    QCoreApplication::processEvents();
    EXPECT_EQ(place(), before) << "also once the new column is laid out";
}

TEST_F(AppStoreViewTest, everyControlHasANameAndTabReachesEveryOneThatTakesInput)
{
    // a sheet with something in every step: identifier, icon, screenshots, texts, a problem
    ownIdentifier();
    image(icon(), 1024, 1024);
    image(storeDir() + QStringLiteral("/screenshots/de/1.png"), 1290, 2796);
    writeFile(storeDir() + QStringLiteral("/de/name.txt"), "Packliste");
    writeFile(storeDir() + QStringLiteral("/de/description.txt"), "Alles dabei.");
    writeFile(storeDir() + QStringLiteral("/review_notes.txt"), "Demo data is built in.");
    openSheet();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    find<DisclosureSection>(QStringLiteral("texts-de"))->header()->click();
    view->setProblem(QStringLiteral("Das Hochladen hat nicht geklappt."));

    EXPECT_EQ(KeyboardAccess::unnamed(view.get()), QStringList());
    // the three copy buttons say what they copy
    QStringList copyNames;
    for (QToolButton *copy : find<QWidget>(QStringLiteral("connectInfo"))->findChildren<QToolButton *>()) {
        copyNames << copy->accessibleName();
    }
    EXPECT_EQ(copyNames, (QStringList{QStringLiteral("Name kopieren"), QStringLiteral("Bundle-ID kopieren"),
                                      QStringLiteral("SKU kopieren")}));
    EXPECT_EQ(appIDField()->accessibleName(), QStringLiteral("App-ID"));
    EXPECT_EQ(find<QWidget>(QStringLiteral("iconWell"))->accessibleName(), QStringLiteral("App-Icon"));

    const QList<QWidget *> chain = KeyboardAccess::tabChain(appIDField());
    QStringList missed;
    for (QWidget *control : KeyboardAccess::inputControls(view.get())) {
        if (!chain.contains(control)) {
            missed << KeyboardAccess::describe({control});
        }
    }
    EXPECT_EQ(missed, QStringList()) << "Tab visits " << KeyboardAccess::describe(chain).join(u", ").toStdString();
    // from top to bottom, also through the parts made after the rest
    const QList<QWidget *> inOrder{appIDField(),
                                   find<QWidget>(QStringLiteral("iconWish")),
                                   find<QWidget>(QStringLiteral("screenshots-de"))->findChild<QScrollArea *>(),
                                   find<DisclosureSection>(QStringLiteral("texts-de"))->header(),
                                   find<QWidget>(QStringLiteral("writeTexts")),
                                   find<QWidget>(QStringLiteral("upload")),
                                   find<QWidget>(QStringLiteral("problem")),
                                   find<QWidget>(QStringLiteral("close"))};
    for (qsizetype i = 1; i < inOrder.size(); ++i) {
        EXPECT_LT(chain.indexOf(inOrder[i - 1]), chain.indexOf(inOrder[i]))
            << KeyboardAccess::describe({inOrder[i]}).join(u"").toStdString();
    }

    // a copy row's value is selected by keyboard as well
    auto *value = find<QWidget>(QStringLiteral("connectInfo"))->findChildren<QLineEdit *>().at(1);
    EXPECT_TRUE(chain.contains(value));
    value->setFocus(Qt::TabFocusReason);
    QTest::keyClick(value, Qt::Key_Home);
    QTest::keyClick(value, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(value->selectedText(), QStringLiteral("de.anna.packliste"));
    EXPECT_EQ(value->text(), QStringLiteral("de.anna.packliste")) << "and stays as it is";
}

TEST_F(AppStoreViewTest, theKeyboardStaysOnTheControlThePersonUsed)
{
    openSheet();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));

    // "Übernehmen": the identifier's field keeps the keys, the applied button being off now
    appIDField()->setFocus(Qt::TabFocusReason);
    typeText(appIDField(), QStringLiteral("de.anna.packliste"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), button(QStringLiteral("applyBundleID")));
    std::optional<FocusTrail> trail(std::in_place);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_EQ(project->info().bundleID, QStringLiteral("de.anna.packliste"));
    ASSERT_EQ(view->refresh(), 1);
    EXPECT_EQ(QApplication::focusWidget(), appIDField()) << "in the steps built anew";
    EXPECT_EQ(trail->names, QStringList(2, QStringLiteral("appID"))) << "and on no other control on the way";

    // an agent request: the keys wait on "Stopp" meanwhile and come back once it is answered
    addRule(agent(AgentScript().init().pause(300).result(QStringLiteral("Fertig."))));
    button(QStringLiteral("designIcon"))->setFocus(Qt::TabFocusReason);
    trail.emplace();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(workspace->busy());
    EXPECT_EQ(QApplication::focusWidget(), find<QToolButton>(QStringLiteral("stop")));
    ASSERT_TRUE(waitUntil([&] { return view->refresh() == 2; }, 30000));
    EXPECT_EQ(QApplication::focusWidget(), button(QStringLiteral("designIcon")));
    EXPECT_EQ(trail->names,
              (QStringList{QStringLiteral("stop"), QStringLiteral("designIcon"), QStringLiteral("designIcon")}));

    // "Stopp" pressed: back to the control that started the request
    addRule(agent(AgentScript().init().pause(20000).result(QStringLiteral("Fertig."))));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return prompts().size() == 2; }));
    ASSERT_EQ(QApplication::focusWidget(), find<QToolButton>(QStringLiteral("stop")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_FALSE(workspace->busy());
    EXPECT_EQ(QApplication::focusWidget(), button(QStringLiteral("designIcon")));
    ASSERT_TRUE(waitUntil([&] { return view->refresh() == 3; }, 30000));
    EXPECT_EQ(QApplication::focusWidget(), button(QStringLiteral("designIcon")));
}

TEST_F(AppStoreViewTest, stepsBuiltAnewGiveTheFocusToTheCounterpartOfTheFocusedControl)
{
    writeFile(storeDir() + QStringLiteral("/de/name.txt"), "Packliste");
    writeFile(storeDir() + QStringLiteral("/en/name.txt"), "Packing List");
    openSheet();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    const auto inTexts = [&](const QString &language) {
        return view->findChild<TextsStep *>()->findChild<DisclosureSection *>(QStringLiteral("texts-") + language);
    };
    struct Case
    {
        const char *what;
        std::function<QWidget *()> control;
        std::function<QWidget *()> focused; // afterwards
    };
    const Case cases[] = {
        {"a field", [&] { return find<QWidget>(QStringLiteral("iconWish")); },
         [&] { return find<QWidget>(QStringLiteral("iconWish")); }},
        {"a button", [&] { return find<QWidget>(QStringLiteral("chooseIcon")); },
         [&] { return find<QWidget>(QStringLiteral("chooseIcon")); }},
        {"the second of two alike", [&] { return inTexts(QStringLiteral("en"))->header(); },
         [&] { return inTexts(QStringLiteral("en"))->header(); }},
        {"a control of a section that closes: its section",
         [&] {
             inTexts(QStringLiteral("en"))->setOpen(true);
             return inTexts(QStringLiteral("en"))->findChild<QWidget *>(QStringLiteral("copy-name"));
         },
         [&] { return inTexts(QStringLiteral("en"))->header(); }},
        {"the footer, which stays", [&] { return find<QWidget>(QStringLiteral("close")); },
         [&] { return find<QWidget>(QStringLiteral("close")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QWidget *control = c.control();
        ASSERT_NE(control, nullptr);
        control->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), control);
        view->raiseRefresh();
        EXPECT_EQ(QApplication::focusWidget(), c.focused());
    }
}

TEST_F(AppStoreViewTest, screenReadersHearWhatBadgesAndCopyFieldsAre)
{
    ownIdentifier();
    openSheet();
    const QList<QLineEdit *> values = find<QWidget>(QStringLiteral("connectInfo"))->findChildren<QLineEdit *>();
    ASSERT_EQ(values.size(), 3);
    struct Case
    {
        QWidget *widget;
        QAccessible::Role role;
        QString name;
        bool readOnly;
    };
    const Case cases[] = {
        {row(1)->findChild<StepBadge *>(), QAccessible::StaticText, QStringLiteral("Schritt 1: erledigt"), false},
        {row(2)->findChild<StepBadge *>(), QAccessible::StaticText, QStringLiteral("Schritt 2: offen"), false},
        {row(6)->findChild<StepBadge *>(), QAccessible::StaticText, QStringLiteral("Schritt 6: offen"), false},
        {values[0], QAccessible::EditableText, QStringLiteral("Name"), true},
        {values[1], QAccessible::EditableText, QStringLiteral("Bundle-ID"), true},
        {values[2], QAccessible::EditableText, QStringLiteral("SKU"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(c.widget);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), c.role);
        EXPECT_EQ(accessible->text(QAccessible::Name), c.name);
        EXPECT_EQ(accessible->state().readOnly, c.readOnly);
        EXPECT_FALSE(accessible->state().editable);
    }
    // a read-only field still reads and walks like text
    QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(values[1])->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(0, text->characterCount()), QStringLiteral("de.anna.packliste"));
    int start = 0;
    int end = 0;
    EXPECT_EQ(text->textAtOffset(1, QAccessible::CharBoundary, &start, &end), QStringLiteral("e"));

    // a step that gets done says so
    image(icon(), 1024, 1024);
    openSheet();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(row(2)->findChild<StepBadge *>())->text(QAccessible::Name),
              QStringLiteral("Schritt 2: erledigt"));
}

TEST_F(AppStoreViewTest, reviewNotesAreCopiedOnceTheAgentWroteThem)
{
    openSheet();
    EXPECT_FALSE(shown(QStringLiteral("copyReviewNotes")));
    writeFile(storeDir() + QStringLiteral("/review_notes.txt"), "\xEF\xBB\xBF"
                                                                "Demo data is built in.\n");
    view->raiseRefresh();
    ASSERT_TRUE(shown(QStringLiteral("copyReviewNotes")));
    button(QStringLiteral("copyReviewNotes"))->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Demo data is built in.\n"));

    writeFile(storeDir() + QStringLiteral("/review_notes.txt"), "\xff\xfe broken");
    button(QStringLiteral("copyReviewNotes"))->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
}

} // namespace
