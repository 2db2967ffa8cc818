#include "../agent/workspacefixture.h"
#include "agentscript.h"

#include "application/kestrovaapp.h"
#include "application/rootview.h"
#include "appstore/appstoreview.h"
#include "chat/bubble.h"
#include "chat/inputfield.h"
#include "chat/messagelist.h"
#include "chat/projectview.h"
#include "chat/quotabadge.h"
#include "chat/roundedbox.h"
#include "platform/desktop.h"
#include "projects/projectstore.h"
#include "setup/setupmodel.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

using namespace XcodeScripts;

namespace {

using Role = ChatMessage::Role;

const QString s_firstPrompt = QStringLiteral("This is the app idea. Build a first, beautiful version.\n\n");
const QString s_ready = QStringLiteral("Neue Version ist fertig.");
const QString s_fine = QStringLiteral("Ich habe mir das Ergebnis angesehen. Sieht gut aus.");

class ProjectViewTest : public WorkspaceFixture
{
protected:
    void TearDown() override
    {
        view.reset();
        WorkspaceFixture::TearDown();
    }

    // The chat screen of `project`; shown on the screen when asked, which starts its phone watch.
    ProjectView &open(const ProjectPtr &project, bool shown = false)
    {
        view = std::make_unique<ProjectView>(Workspace::open(project));
        view->resize(900, 640);
        if (shown) {
            view->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        }
        return *view;
    }
    Workspace &workspace() const { return *view->workspace(); }

    // The entries as the screen shows them: role and the text the person reads.
    QList<Entry> shown() const
    {
        QList<Entry> list;
        for (const Bubble *bubble : view->bubbles()) {
            list << Entry{bubble->message().role, bubble->shownText()};
        }
        return list;
    }
    // The app's simulator build now exists.
    static void markBuilt()
    {
        QDir().mkpath(appDir() + QStringLiteral("/.build/Build/Products/Debug-iphonesimulator/Wetter.app"));
    }
    // Where a row ends in the list's content, and where the visible part of the list ends.
    int bottomOf(const QWidget *row) const
    {
        return row->mapTo(view->messageList()->viewport(), QPoint(0, row->height())).y() +
               view->messageList()->verticalScrollBar()->value();
    }
    int visibleBottom() const
    {
        return view->messageList()->verticalScrollBar()->value() + view->messageList()->viewport()->height();
    }

    std::unique_ptr<ProjectView> view;
};

// The formatted pieces of a document: each run of text with the formats that matter here.
QStringList formattedRuns(const QTextDocument *document)
{
    QStringList runs;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            QStringList marks;
            if (format.fontWeight() >= QFont::Bold) {
                marks << QStringLiteral("bold");
            }
            if (format.fontItalic()) {
                marks << QStringLiteral("italic");
            }
            if (format.fontUnderline() && !format.isAnchor()) {
                marks << QStringLiteral("underline");
            }
            if (format.fontStrikeOut()) {
                marks << QStringLiteral("struck");
            }
            if (format.fontFixedPitch()) {
                marks << QStringLiteral("code");
            }
            if (format.isAnchor()) {
                marks << QStringLiteral("link ") + format.anchorHref();
            }
            if (!marks.isEmpty()) {
                runs << it.fragment().text() + QStringLiteral(": ") + marks.join(QLatin1Char(' '));
            }
        }
    }
    return runs;
}

TEST_F(ProjectViewTest, aSentMessageRunsATurnWhoseEntriesAppearInOrder)
{
    addRules(QList<Rule>{deviceList({}),
                         AgentScript()
                             .init()
                             .write(contentView())
                             .result(QStringLiteral("Deine **Wetter**-App ist da."))
                             .rule()
                             .once(),
                         AgentScript().init().result(QStringLiteral("PASST")).rule().once()} +
             simulator());
    const ProjectPtr project = makeProject();
    open(project, true);
    EXPECT_FALSE(view->emptyState()->isHidden());
    EXPECT_TRUE(view->actionBar()->isHidden()) << "nothing built yet";
    EXPECT_FALSE(view->sendButton()->isEnabled());

    view->setInput(QStringLiteral("  Eine Wetter-App\n mit Sonne \n\t"));
    EXPECT_TRUE(view->sendButton()->isEnabled());
    view->sendButton()->click();

    EXPECT_EQ(view->input(), QString());
    EXPECT_TRUE(view->emptyState()->isHidden());
    EXPECT_FALSE(view->busyRow()->isHidden());
    EXPECT_FALSE(view->sendButton()->isEnabled());
    EXPECT_EQ(shown(), QList<Entry>{user(QStringLiteral("Eine Wetter-App\n mit Sonne"))});
    ASSERT_TRUE(waitUntil([&] { return view->busyText()->text() == QStringLiteral("Denke nach …"); }));

    ASSERT_TRUE(waitUntil([&] { return settled(workspace()); }, 30000));
    EXPECT_TRUE(view->busyRow()->isHidden());
    EXPECT_EQ(shown(),
              (QList<Entry>{user(QStringLiteral("Eine Wetter-App\n mit Sonne")),
                            assistant(QStringLiteral("Deine Wetter-App ist da.")), status(s_ready), status(s_fine)}));
    ASSERT_EQ(agentRuns().size(), 2);
    EXPECT_EQ(agentRuns().constFirst().stdinText, s_firstPrompt + QStringLiteral("Eine Wetter-App\n mit Sonne"));
    EXPECT_FALSE(view->actionBar()->isHidden()) << "built by the turn";
    EXPECT_TRUE(view->actionBar()->isEnabled());
    EXPECT_TRUE(view->emptyState()->isHidden());
}

TEST_F(ProjectViewTest, blankTextOrABusyWorkspaceSendsNothing)
{
    QSettings().setValue(QStringLiteral("autoReview"), false);
    addRules(QList<Rule>{deviceList({}), AgentScript().init().result(QStringLiteral("Gemacht.")).rule().once()} +
             simulator());
    const ProjectPtr project = makeProject();
    open(project, true);
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    InputField *field = view->inputField();
    field->setFocus();

    // blank: the button is disabled; Return empties the field
    view->setInput(QStringLiteral(" \n\t "));
    EXPECT_FALSE(view->sendButton()->isEnabled());
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(view->input(), QString());

    // busy: the button and Command-Return do nothing; Return empties the field and drops the text
    workspace().setBusy(true);
    view->setInput(QStringLiteral("Mach es blau"));
    EXPECT_FALSE(view->sendButton()->isEnabled());
    QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
    view->sendButton()->click();
    QTest::qWait(250); // a shortcut clicks its button a moment later
    EXPECT_EQ(view->input(), QStringLiteral("Mach es blau"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(view->input(), QString());
    EXPECT_TRUE(project->messages().isEmpty());

    // idle again: Shift-Return types a line break, Command-Return sends
    workspace().setBusy(false);
    QTest::keyClicks(field, QStringLiteral("Eins"));
    QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(field, QStringLiteral("Zwei"));
    EXPECT_EQ(view->input(), QStringLiteral("Eins\nZwei"));
    EXPECT_TRUE(project->messages().isEmpty());
    QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return view->input().isEmpty(); })) << "the button clicks a moment later";
    ASSERT_TRUE(waitUntil([&] { return settled(workspace()); }, 30000));
    EXPECT_EQ(shown(), (QList<Entry>{user(QStringLiteral("Eins\nZwei")), assistant(QStringLiteral("Gemacht.")),
                                     status(s_ready)}));
    EXPECT_EQ(agentRuns().size(), 1);
}

TEST_F(ProjectViewTest, inputFieldGrowsFromOneToSixLines)
{
    open(makeProject(), true);
    InputField *field = view->inputField();
    const int oneLine = field->height();
    EXPECT_EQ(field->shownLines(), 1);
    view->setInput(QStringLiteral("a\nb\nc"));
    EXPECT_EQ(field->shownLines(), 3);
    EXPECT_GT(field->height(), 2 * oneLine);
    view->setInput(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8"));
    EXPECT_EQ(field->shownLines(), 6);
    EXPECT_LT(field->height(), 7 * oneLine);
    view->setInput(QString());
    EXPECT_EQ(field->height(), oneLine);
    EXPECT_EQ(field->placeholderText(), QStringLiteral("Beschreib deine App oder was sich ändern soll …"));
}

TEST_F(ProjectViewTest, entriesAreDrawnByTheirRole)
{
    const ProjectPtr project = makeProject();
    project->setMessages({
        ChatMessage::make(Role::user, QStringLiteral("Bitte **so** lassen: `x`")),
        ChatMessage::make(Role::assistant, QStringLiteral("Das ist **fett**, _schräg_, ~~weg~~ und `code`.\n"
                                                          "Mehr unter [der Seite](https://example.com/hilfe).")),
        ChatMessage::make(Role::status, QStringLiteral("Neue Version **ist** fertig.")),
        ChatMessage::make(Role::error,
                          QStringLiteral("Kein iPhone-Simulator gefunden. Schau im Bereich „Einrichten“.")),
    });
    open(project, true);

    EXPECT_TRUE(view->emptyState()->isHidden());
    EXPECT_EQ(shown(), (QList<Entry>{user(QStringLiteral("Bitte **so** lassen: `x`")),
                                     assistant(QStringLiteral("Das ist fett, schräg, weg und code.\n"
                                                              "Mehr unter der Seite.")),
                                     status(QStringLiteral("Neue Version **ist** fertig.")),
                                     error(QStringLiteral("Kein iPhone-Simulator gefunden. Schau im Bereich "
                                                          "„Einrichten“."))}));
    const QList<Bubble *> bubbles = view->bubbles();
    EXPECT_EQ(formattedRuns(bubbles[0]->textView()->document()), QStringList());
    EXPECT_EQ(
        formattedRuns(bubbles[1]->textView()->document()),
        (QStringList{QStringLiteral("fett: bold"), QStringLiteral("schräg: italic"), QStringLiteral("weg: struck"),
                     QStringLiteral("code: code"), QStringLiteral("der Seite: link https://example.com/hilfe")}));
    EXPECT_EQ(bubbles[2]->textView(), nullptr) << "a status line is not selectable";
    EXPECT_EQ(formattedRuns(bubbles[3]->textView()->document()), QStringList());

    // the person's bubble stands on the right, the agent's on the left with room on its right
    const QWidget *mine = bubbles[0]->findChild<QWidget *>(QStringLiteral("bubble"));
    const QWidget *answer = bubbles[1]->findChild<QWidget *>(QStringLiteral("bubble"));
    EXPECT_EQ(mine->geometry().right(), bubbles[0]->width() - 1);
    EXPECT_GE(mine->x(), 60);
    EXPECT_EQ(answer->x(), 0);
    EXPECT_LE(answer->geometry().right(), bubbles[1]->width() - 61);
    for (const Bubble *bubble : bubbles) {
        if (bubble->textView()) {
            EXPECT_TRUE(bubble->textView()->textInteractionFlags() & Qt::TextSelectableByMouse);
        }
    }
}

TEST_F(ProjectViewTest, markdownOfAnAnswerIsInlineOnlyAndKeepsItsLines)
{
    struct Case
    {
        QString text;
        QString shown;
    };
    const Case cases[] = {
        {QStringLiteral("Zeile eins\nZeile zwei"), QStringLiteral("Zeile eins\nZeile zwei")},
        {QStringLiteral("Absatz\n\nNach einer Leerzeile\r\nund CRLF"),
         QStringLiteral("Absatz\n\nNach einer Leerzeile\nund CRLF")},
        {QStringLiteral("# Kein Titel\n## Auch nicht"), QStringLiteral("# Kein Titel\n## Auch nicht")},
        {QStringLiteral("- kein Punkt\n* auch keiner\n+ nein\n- [ ] keine Aufgabe"),
         QStringLiteral("- kein Punkt\n* auch keiner\n+ nein\n- [ ] keine Aufgabe")},
        {QStringLiteral("1. Eins\n2) Zwei"), QStringLiteral("1. Eins\n2) Zwei")},
        {QStringLiteral("> kein Zitat"), QStringLiteral("> kein Zitat")},
        {QStringLiteral("Text\n---\n***\n___\n==="), QStringLiteral("Text\n---\n***\n___\n===")},
        {QStringLiteral("    eingerückt\n\tmit Tab"), QStringLiteral("    eingerückt\n    mit Tab")},
        {QStringLiteral("```\ncode\n```"), QStringLiteral("```\ncode\n```")},
        {QStringLiteral("| a | b |\n|---|---|"), QStringLiteral("| a | b |\n|---|---|")},
        {QStringLiteral("[x]: https://example.com"), QStringLiteral("[x]: https://example.com")},
        {QStringLiteral("<b>kein HTML</b> a_b_c"), QStringLiteral("<b>kein HTML</b> a_b_c")},
        {QStringLiteral("C:\\Ordner\\\nweiter"), QStringLiteral("C:\\Ordner\\\nweiter")},
        {QStringLiteral("**fett\nüber zwei Zeilen**"), QStringLiteral("fett\nüber zwei Zeilen")},
        {QStringLiteral("*schräg* am Anfang"), QStringLiteral("schräg am Anfang")},
        {QStringLiteral("Vorher ![Ein Bild](file:///etc/bild.png) nachher"), QStringLiteral("Vorher Ein Bild nachher")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QTextDocument document;
        Bubble::renderMarkdown(&document, c.text);
        EXPECT_EQ(document.toPlainText(), c.shown);
    }
    QTextDocument document;
    Bubble::renderMarkdown(&document, QStringLiteral("**fett\nüber zwei Zeilen**"));
    EXPECT_EQ(formattedRuns(&document),
              (QStringList{QStringLiteral("fett: bold"), QStringLiteral("über zwei Zeilen: bold")}));
}

TEST_F(ProjectViewTest, aLinkInAnAnswerOpensOnlyWebAndMailAddresses)
{
    QList<QUrl> opened;
    Desktop::setOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    const Bubble bubble(ChatMessage::make(Role::assistant, QStringLiteral("Siehe [hier](https://example.com/a).")));
    for (const char *address :
         {"https://example.com/a", "mailto:anna@example.com", "file:///Applications/Calculator.app",
          "x-apple.systempreferences:com.apple.Security", "ContentView.swift"}) {
        Q_EMIT bubble.textView()->anchorClicked(QUrl(QString::fromLatin1(address)));
    }
    Desktop::setOpener(nullptr);
    EXPECT_EQ(opened, (QList<QUrl>{QUrl(QStringLiteral("https://example.com/a")),
                                   QUrl(QStringLiteral("mailto:anna@example.com"))}));
}

TEST_F(ProjectViewTest, busyRowShowsTheStepAndStopEndsTheAgentAtOnce)
{
    addRules(QList<Rule>{deviceList({}), AgentScript().init().rule().keepAlive(60000).once()} + simulator());
    const ProjectPtr project = makeProject(QStringLiteral("5b8e1c2a-3f4d-4e6a-9b7c-1d2e3f4a5b6c"));
    open(project, true);
    EXPECT_TRUE(view->busyRow()->isHidden());

    workspace().setBusy(true);
    EXPECT_FALSE(view->busyRow()->isHidden());
    EXPECT_EQ(view->busyText()->text(), QStringLiteral("Arbeite …"));
    workspace().setStep(QStringLiteral("Baue die App …"));
    EXPECT_EQ(view->busyText()->text(), QStringLiteral("Baue die App …"));
    workspace().setStep(QString());
    EXPECT_EQ(view->busyText()->text(), QStringLiteral("Arbeite …"));
    EXPECT_EQ(view->stopButton()->text(), QStringLiteral("Stopp"));
    view->stopButton()->click();
    EXPECT_FALSE(workspace().busy());
    EXPECT_TRUE(view->busyRow()->isHidden());

    // the agent's run: the row goes at once, and one's own stop is no error to report
    view->setInput(QStringLiteral("Mach es blau"));
    view->send();
    ASSERT_TRUE(waitUntil([&] { return workspace().agent()->isRunning(); }));
    EXPECT_EQ(view->busyText()->text(), QStringLiteral("Denke nach …"));
    view->stopButton()->click();
    EXPECT_TRUE(view->busyRow()->isHidden());
    EXPECT_FALSE(workspace().busy());
    ASSERT_TRUE(waitUntil([&] { return !workspace().agent()->isRunning() && workspace().runningTasks() == 0; }));
    EXPECT_EQ(shown(), QList<Entry>{user(QStringLiteral("Mach es blau"))});
    EXPECT_TRUE(view->busyRow()->isHidden());
}

TEST_F(ProjectViewTest, actionBarFollowsTheBuildTheWorkspaceAndThePhone)
{
    addRules(simulator());
    const ProjectPtr project = makeProject();
    open(project);
    EXPECT_TRUE(view->actionBar()->isHidden());

    markBuilt();
    workspace().setBusy(true); // any change of the chat or the workspace draws the screen anew
    EXPECT_FALSE(view->actionBar()->isHidden());
    EXPECT_FALSE(view->actionBar()->isEnabled());
    workspace().setBusy(false);
    EXPECT_TRUE(view->actionBar()->isEnabled());

    EXPECT_EQ(view->simulatorButton()->text(), QStringLiteral("Im Simulator ausprobieren"));
    EXPECT_EQ(view->simulatorButton()->toolTip(),
              QStringLiteral("Startet die neueste Version im iPhone-Simulator auf deinem Mac"));
    EXPECT_EQ(view->appStoreButton()->text(), QStringLiteral("App Store …"));
    EXPECT_EQ(view->appStoreButton()->toolTip(), QStringLiteral("Icon, Screenshots, Texte und Hochladen"));
    EXPECT_TRUE(view->phoneButton()->isHidden());

    const ConnectedDevice device;
    workspace().setPhone(Phone::Info{device.udid, device.identifier, QStringLiteral("Annas iPhone"), true});
    EXPECT_FALSE(view->phoneButton()->isHidden());
    EXPECT_EQ(view->phoneButton()->text(), QStringLiteral("Auf „Annas iPhone“ testen"));
    EXPECT_EQ(view->phoneButton()->toolTip(),
              QStringLiteral("Installiert die neueste Version auf deinem angeschlossenen iPhone"));
    workspace().setPhone(std::nullopt);
    EXPECT_TRUE(view->phoneButton()->isHidden());

    view->simulatorButton()->click();
    EXPECT_TRUE(workspace().busy());
    EXPECT_FALSE(view->actionBar()->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return settled(workspace()); }, 30000));
    EXPECT_EQ(calls(QStringLiteral("open")).size(), 1) << "the Simulator came to the front";
    EXPECT_TRUE(view->actionBar()->isEnabled());
}

TEST_F(ProjectViewTest, theScreenLooksForAnIPhoneOnlyWhileItIsShown)
{
    addRule(deviceList({ConnectedDevice()}));
    markBuilt();
    open(makeProject());
    QCoreApplication::processEvents();
    EXPECT_FALSE(view->watchingPhone());
    EXPECT_EQ(PhoneWatch::looksUnderWay(), 0);
    EXPECT_EQ(detections(), 0);

    view->show();
    EXPECT_TRUE(view->watchingPhone());
    ASSERT_TRUE(waitUntil([&] { return !view->phoneButton()->isHidden(); }));
    EXPECT_EQ(view->phoneButton()->text(), QStringLiteral("Auf „Annas iPhone“ testen"));
    ASSERT_TRUE(waitUntil([&] { return detections() >= 2; })) << "it keeps looking";

    view->hide();
    EXPECT_FALSE(view->watchingPhone());
    // a look that was running still ends; none starts after it
    ASSERT_TRUE(waitUntil([] { return PhoneWatch::looksUnderWay() == 0; }));
    const int seen = detections();
    QCoreApplication::processEvents();
    EXPECT_EQ(PhoneWatch::looksUnderWay(), 0);
    EXPECT_EQ(detections(), seen);
}

TEST_F(ProjectViewTest, modelPickerShowsAndStoresTheModel)
{
    struct Case
    {
        const char *name;
        std::optional<QString> stored;
        int shownIndex;
    };
    const Case cases[] = {
        {"nothing stored: the default", std::nullopt, 0},
        {"a stored model", QStringLiteral("opus"), 1},
        {"an unknown id: no choice shown", QStringLiteral("claude-sonnet-4-5"), -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QSettings().clear();
        if (c.stored) {
            QSettings().setValue(QStringLiteral("model"), *c.stored);
        }
        open(makeProject());
        QComboBox *picker = view->modelPicker();
        EXPECT_EQ(picker->currentIndex(), c.shownIndex);
        EXPECT_EQ(QSettings().value(QStringLiteral("model")).toString(), c.stored.value_or(QString()))
            << "showing the choice stores nothing";

        picker->setCurrentIndex(2);
        EXPECT_EQ(QSettings().value(QStringLiteral("model")).toString(), QStringLiteral("haiku"));
        EXPECT_EQ(Workspace::model(), QStringLiteral("haiku"));
    }

    QComboBox *picker = view->modelPicker();
    QStringList labels;
    for (int i = 0; i < picker->count(); ++i) {
        labels << picker->itemText(i) + QLatin1Char('=') + picker->itemData(i).toString();
    }
    EXPECT_EQ(labels,
              (QStringList{QStringLiteral("Sonnet · schnell & gut=sonnet"), QStringLiteral("Opus · am stärksten=opus"),
                           QStringLiteral("Haiku · am sparsamsten=haiku")}));
    EXPECT_EQ(picker->toolTip(), QStringLiteral("Welches Claude-Modell deine App baut"));
    EXPECT_EQ(picker->accessibleName(), QStringLiteral("Modell"));

    // the toolbar items, in order: the quota badge, then the picker
    const QList<QAction *> items = view->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(qobject_cast<QWidgetAction *>(items[0])->defaultWidget(), view->quotaBadge());
    EXPECT_EQ(qobject_cast<QWidgetAction *>(items[1])->defaultWidget(), picker);
    EXPECT_FALSE(view->quotaBadge()->popoverShown());
}

TEST_F(ProjectViewTest, publishingActionOpensTheSheetUntilItIsClosed)
{
    addRule(deviceList({}));
    markBuilt();
    open(makeProject(), true);
    EXPECT_FALSE(view->appStoreShown());

    view->appStoreButton()->click();
    ASSERT_TRUE(view->appStoreShown());
    AppStoreView *sheet = view->appStoreView();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->parentWidget(), view.get());
    sheet->reject();
    EXPECT_FALSE(view->appStoreShown());

    view->setAppStoreShown(true);
    ASSERT_TRUE(view->appStoreView());
    EXPECT_TRUE(view->appStoreView()->isVisible());
    view->setAppStoreShown(false);
    EXPECT_FALSE(view->appStoreShown());
}

TEST_F(ProjectViewTest, theListMovesToTheNewestEntryOnlyWhenOneIsAddedOrWorkBegins)
{
    addRule(deviceList({}));
    const ProjectPtr project = makeProject();
    for (int i = 0; i < 20; ++i) {
        project->append(ChatMessage::make(Role::user, QStringLiteral("Frage %1").arg(i)));
        project->append(ChatMessage::make(Role::assistant, QStringLiteral("Antwort %1\nmit zwei Zeilen").arg(i)));
    }
    open(project, true);
    QScrollBar *bar = view->messageList()->verticalScrollBar();
    QTest::qWait(300);
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), 0) << "a long chat opens at its top";

    project->append(ChatMessage::make(Role::status, s_ready));
    EXPECT_TRUE(waitUntil([&] {
        const Bubble *last = view->bubbleAt(project->messages().size() - 1);
        return last && visibleBottom() == bottomOf(last);
    }));

    bar->setValue(0);
    workspace().setBusy(true);
    EXPECT_TRUE(waitUntil([&] { return visibleBottom() == bottomOf(view->busyRow()); }));

    bar->setValue(0);
    workspace().setBusy(false);
    QTest::qWait(300);
    EXPECT_EQ(bar->value(), 0) << "ending work moves nothing";
}

TEST_F(ProjectViewTest, theListFollowsAppendsEditsAndRemovalsInOrder)
{
    const ProjectPtr project = makeProject();
    QList<ChatMessage> messages;
    for (int i = 0; i < 6; ++i) {
        messages << ChatMessage::make(i % 2 ? Role::assistant : Role::user, QStringLiteral("Eintrag %1").arg(i));
    }
    project->setMessages(messages);
    open(project, true);
    const Bubble *kept = view->bubbleAt(3);
    ASSERT_NE(kept, nullptr);

    // the second entry edited, the fifth removed, a new one put in front, another appended
    messages[1].text = QStringLiteral("Geändert");
    messages.removeAt(4);
    messages.prepend(ChatMessage::make(Role::status, QStringLiteral("Vorne")));
    project->setMessages(messages);
    project->append(ChatMessage::make(Role::error, QStringLiteral("Hinten")));

    EXPECT_EQ(shown(), (QList<Entry>{status(QStringLiteral("Vorne")), user(QStringLiteral("Eintrag 0")),
                                     assistant(QStringLiteral("Geändert")), user(QStringLiteral("Eintrag 2")),
                                     assistant(QStringLiteral("Eintrag 3")), assistant(QStringLiteral("Eintrag 5")),
                                     error(QStringLiteral("Hinten"))}));
    EXPECT_EQ(view->bubbleAt(4), kept) << "an unchanged entry keeps its bubble";
    // each row stands below the one before it, and the busy row below the last
    workspace().setBusy(true);
    int bottom = 0;
    for (const Bubble *bubble : view->bubbles()) {
        EXPECT_GE(bubble->y(), bottom + 12);
        bottom = bubble->geometry().bottom() + 1;
    }
    EXPECT_GE(view->busyRow()->y(), bottom + 12);

    project->setMessages({});
    EXPECT_TRUE(view->bubbles().isEmpty());
    EXPECT_FALSE(view->emptyState()->isHidden());
}

TEST_F(ProjectViewTest, aSelectedTextIsCopiedAsShown)
{
    const ProjectPtr project = makeProject();
    project->append(ChatMessage::make(Role::user, QStringLiteral("Mach **das** so")));
    project->append(ChatMessage::make(Role::assistant, QStringLiteral("Ist **fett** und `code`.")));
    project->append(ChatMessage::make(Role::error, QStringLiteral("Das ging nicht.")));
    open(project, true);
    const QStringList copied = {QStringLiteral("Mach **das** so"), QStringLiteral("Ist fett und code."),
                                QStringLiteral("Das ging nicht.")};
    for (qsizetype i = 0; i < copied.size(); ++i) {
        QTextBrowser *text = view->bubbleAt(i)->textView();
        ASSERT_NE(text, nullptr);
        QApplication::clipboard()->clear();
        text->setFocus();
        text->selectAll();
        QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), copied[i]);
    }
}

TEST_F(ProjectViewTest, aNarrowerWindowWrapsALongAnswerOntoMoreLines)
{
    const ProjectPtr project = makeProject();
    QString answer;
    for (int i = 0; i < 40; ++i) {
        answer += QStringLiteral("Die App zeigt jetzt das Wetter. ");
    }
    project->append(ChatMessage::make(Role::assistant, answer));
    project->append(ChatMessage::make(Role::status, s_ready));
    open(project, true);
    const auto wide = view->bubbleAt(0)->height();

    view->resize(520, 640);
    ASSERT_TRUE(waitUntil([&] { return view->bubbleAt(0)->height() > wide; }));
    const Bubble *long_ = view->bubbleAt(0);
    const QTextBrowser *text = long_->textView();
    EXPECT_GE(text->height(), text->heightForWidth(text->width())) << "every line of the answer shows";
    EXPECT_LE(long_->width(), view->messageList()->viewport()->width() - 40);
    EXPECT_GE(view->bubbleAt(1)->y(), long_->geometry().bottom() + 1 + 12) << "the next row moved down";

    view->resize(900, 640);
    ASSERT_TRUE(waitUntil([&] { return view->bubbleAt(0)->height() == wide; }));
}

TEST_F(ProjectViewTest, aLongChatOpensWithOnlyTheRowsNearTheVisiblePartBuilt)
{
    addRule(deviceList({}));
    const ProjectPtr project = makeProject();
    QList<ChatMessage> messages;
    for (int i = 0; i < 10000; ++i) {
        messages << ChatMessage::make(i % 2 ? Role::assistant : Role::user,
                                      QStringLiteral("Nachricht %1: *etwas* wärmer, bitte.").arg(i));
    }
    project->setMessages(messages);
    open(project, true);
    const auto liveRows = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return view->messageList()->viewport()->findChildren<Bubble *>(Qt::FindDirectChildrenOnly).size();
    };
    ASSERT_NE(view->bubbleAt(0), nullptr) << "the top of the chat shows";
    EXPECT_LE(liveRows(), 100);

    // at the end, a new entry is built and shown at the bottom; what scrolled away was let go
    QScrollBar *bar = view->messageList()->verticalScrollBar();
    bar->setValue(bar->maximum());
    project->append(ChatMessage::make(Role::status, s_ready));
    ASSERT_TRUE(waitUntil([&] {
        const Bubble *last = view->bubbleAt(10000);
        return last && visibleBottom() == bottomOf(last);
    }));
    EXPECT_EQ(view->bubbleAt(10000)->shownText(), s_ready);
    EXPECT_EQ(view->bubbleAt(0), nullptr);
    EXPECT_LE(liveRows(), 100);
    // paging up builds the rows above, measured where they were estimated, without a gap or overlap
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE(page);
        const QList<Bubble *> live = view->bubbles();
        for (qsizetype i = 1; i < live.size(); ++i) {
            EXPECT_EQ(live[i]->y(), live[i - 1]->geometry().bottom() + 1 + 12) << "rows in order, 12 points apart";
        }
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    }
    EXPECT_LE(liveRows(), 100);
}

TEST_F(ProjectViewTest, bubblesBuiltBeforeAndAfterAPaletteChangeTakeItsColours)
{
    const ProjectPtr project = makeProject();
    for (int i = 0; i < 300; ++i) {
        project->append(ChatMessage::make(i % 2 ? Role::assistant : Role::user, QStringLiteral("Eintrag %1").arg(i)));
    }
    open(project, true);
    QPalette dark = view->palette();
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(235, 235, 235));
    dark.setColor(QPalette::Highlight, QColor(10, 132, 255));
    view->setPalette(dark);
    const auto fillOf = [](const Bubble *bubble) {
        return bubble->findChild<RoundedBox *>(QStringLiteral("bubble"))->fill();
    };
    ASSERT_NE(view->bubbleAt(1), nullptr);
    EXPECT_EQ(fillOf(view->bubbleAt(0)), QColor(10, 132, 255));
    EXPECT_EQ(fillOf(view->bubbleAt(1)), Bubble::secondaryFill(dark));

    QScrollBar *bar = view->messageList()->verticalScrollBar();
    bar->setValue(bar->maximum());
    ASSERT_TRUE(waitUntil([&] { return view->bubbleAt(299) != nullptr; }));
    EXPECT_EQ(fillOf(view->bubbleAt(298)), QColor(10, 132, 255)) << "built after the change";
    EXPECT_EQ(fillOf(view->bubbleAt(299)), Bubble::secondaryFill(dark));
}

TEST_F(ProjectViewTest, theMainWindowShowsTheChatOfTheChosenProject)
{
    addRule(deviceList({}));
    makeProject();
    KestrovaApp app;
    QMainWindow *window = app.newMainWindow();
    auto *root = qobject_cast<RootView *>(window->centralWidget());
    const ProjectPtr project = app.store()->find(QStringLiteral("Wetter"));
    ASSERT_TRUE(project);
    const WorkspacePtr running = Workspace::open(project);

    root->setSelection(RootView::ProjectRow{project->id()});
    auto *chat = qobject_cast<ProjectView *>(root->detailContent());
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->workspace(), running) << "the workspace that still exists for the project";
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Wetter"));
    const QList<QAction *> tools = root->toolBar()->actions();
    const qsizetype terminal = tools.indexOf(root->terminalAction());
    ASSERT_EQ(chat->actions().size(), 2);
    EXPECT_EQ(tools.indexOf(chat->actions()[0]), terminal - 2);
    EXPECT_EQ(tools.indexOf(chat->actions()[1]), terminal - 1);

    const QList<QAction *> items = chat->actions();
    root->setSelection(RootView::SetupRow{});
    for (QAction *item : items) {
        EXPECT_FALSE(root->toolBar()->actions().contains(item));
    }
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kestrova"));
    delete window;
}

TEST_F(ProjectViewTest, theInputFieldHasTheKeysWhenAChatIsShown)
{
    addRule(deviceList({}));
    makeProject();
    KestrovaApp app;
    const std::unique_ptr<QMainWindow> window(app.newMainWindow());
    auto *root = qobject_cast<RootView *>(window->centralWidget());
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const auto chatInput = [&]() -> QWidget * {
        auto *chat = qobject_cast<ProjectView *>(root->detailContent());
        return chat ? chat->inputField() : nullptr;
    };

    // chosen in the sidebar
    root->sidebar()->setFocus();
    root->sidebar()->setCurrentRow(2);
    ASSERT_NE(chatInput(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), chatInput());

    // made in the new-app dialog
    root->newAppButton()->click();
    QDialog *dialog = root->newAppDialog();
    dialog->findChild<QLineEdit *>()->setText(QStringLiteral("Gießplan"));
    for (QAbstractButton *button : dialog->findChild<QDialogButtonBox *>()->buttons()) {
        if (button->text() == QStringLiteral("Erstellen")) {
            button->click();
        }
    }
    ASSERT_EQ(window->windowTitle(), QStringLiteral("Gießplan"));
    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == chatInput(); }))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");

    ASSERT_TRUE(waitUntil([&] { return !app.setup()->running(); }, 30000));
}

} // namespace
