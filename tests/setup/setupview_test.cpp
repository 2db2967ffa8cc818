/*
 * Tests that the setup view turns the model's checks into rows and that its repair buttons act
 * without starting any check. The fixture wires a SetupView to a fresh SetupModel and to a
 * TerminalController whose view factory keeps the RecordingView it makes, and replaces the desktop
 * opener so every opened URL lands in the opened list. shown() reads each row's widgets back into
 * a Shown value, so expectRows can compare a whole screen field by field. Rule scripts such as
 * brokenMac and healthyMac decide what the checks find before a refresh is awaited.
 */
#include "kestrovatest.h"
#include "printers.h"
#include "recordingview.h"
#include "setupscripts.h"
#include "translationfiles.h"

#include "platform/desktop.h"
#include "setup/setupmodel.h"
#include "setup/setupview.h"
#include "setup/terminalcontroller.h"
#include "widgets/spinner.h"

#include <QLabel>
#include <QPushButton>
#include <QSettings>

#include <QCoroTask>

namespace {

using namespace SetupScripts;
using State = SetupCheck::State;

// What one row shows.
struct Shown
{
    QString id;
    QString symbol; // empty: the spinner turns
    QString title;
    QString detail; // empty: no detail line
    QString button; // empty: no repair button
    // True when the row's divider widget is visible.
    bool divider;
};

class SetupViewTest : public KestrovaTest
{
protected:
    // The opener is installed after the base setup and cleared before the base teardown, so it
    // never outlives the fixture whose opened list its lambda writes to.
    void SetUp() override
    {
        KestrovaTest::SetUp();
        Desktop::setOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
    }
    void TearDown() override
    {
        Desktop::setOpener(nullptr);
        KestrovaTest::TearDown();
    }

    // A Mac without Xcode whose agent is installed but logged out, and without codex.
    void brokenMac()
    {
        removeXcodeApp();
        removeTool(QStringLiteral("codex"));
        // The select tool exits with 2 and the login status with 1, which the rows show as
        // problems, while the version text appears verbatim as the detail line.
        addRules({xcodeSelect(QStringLiteral("xcode-select: error: unable to get active developer directory\n"), 2),
                  claudeVersion(QStringLiteral("2.1.348 (Claude Code)\n")), authStatus(kLoggedOut, 1)});
    }

    // Each row must hold a spinner and "state", "title", "detail", "fix" and "divider" children;
    // the symbol is read only while the spinner is hidden, so a turning spinner reads as an empty
    // symbol.
    QList<Shown> shown() const
    {
        QList<Shown> rows;
        for (QWidget *row : view.rows()) {
            const auto *button = row->findChild<QPushButton *>(QStringLiteral("fix"));
            const auto *detail = row->findChild<QLabel *>(QStringLiteral("detail"));
            rows << Shown{row->objectName(),
                          row->findChild<Spinner *>()->isHidden()
                              ? row->findChild<QLabel *>(QStringLiteral("state"))->property("symbol").toString()
                              : QString(),
                          row->findChild<QLabel *>(QStringLiteral("title"))->text(),
                          detail->isHidden() ? QString() : detail->text(),
                          button->isHidden() ? QString() : button->text(),
                          !row->findChild<QWidget *>(QStringLiteral("divider"))->isHidden()};
        }
        return rows;
    }

    // Returns nullptr when no row has that id, and callers click the result directly, so the id
    // must exist.
    QPushButton *fixButton(const QString &id) const
    {
        for (QWidget *row : view.rows()) {
            if (row->objectName() == id) {
                return row->findChild<QPushButton *>(QStringLiteral("fix"));
            }
        }
        return nullptr;
    }

    // Declared before terminal on purpose: the factory runs while terminal is constructed, and a
    // later-declared member would reset recording to nullptr afterwards.
    RecordingView *recording = nullptr;
    TerminalController terminal{[this](const QRect &frame) {
        recording = new RecordingView(frame);
        return recording;
    }};
    SetupModel setup;
    SetupView view{&setup, &terminal};
    QList<QUrl> opened;
};

// ASSERT on the size stops the test before the loop could index past the shorter list; the trace
// labels each failure with its row id.
void expectRows(const QList<Shown> &actual, const QList<Shown> &expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(expected[i].id.toStdString());
        EXPECT_EQ(actual[i].id, expected[i].id);
        EXPECT_EQ(actual[i].symbol, expected[i].symbol);
        EXPECT_EQ(actual[i].title, expected[i].title);
        EXPECT_EQ(actual[i].detail, expected[i].detail);
        EXPECT_EQ(actual[i].button, expected[i].button);
        EXPECT_EQ(actual[i].divider, expected[i].divider);
    }
}

// The subtitle expected before any refresh and after a refresh that still leaves problems.
const QString kExplaining = QStringLiteral(
    "Damit Kestrova Apps bauen kann, braucht dein Mac ein paar Dinge. Ich prüfe sie und repariere, was geht.");

TEST_F(SetupViewTest, theSimulatorRowKeepsItsNameInEveryLanguage)
{
    struct Case
    {
        const char *code;
        QString components; // the row before it, translated
    };
    const Case cases[] = {{"de", QStringLiteral("Xcode-Komponenten")},
                          {"en", QStringLiteral("Xcode Components")},
                          {"es", QStringLiteral("Componentes de Xcode")},
                          {"fr", QStringLiteral("Composants Xcode")},
                          {"ja", QStringLiteral("Xcodeコンポーネント")}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        const TranslationFiles::Language language(QString::fromLatin1(c.code));
        SetupModel model;
        const SetupView shownView(&model, &terminal);
        QStringList titles;
        for (QWidget *row : shownView.rows()) {
            titles << row->findChild<QLabel *>(QStringLiteral("title"))->text();
        }
        // Index 1 is translated in every case, which shows the language took effect, so an
        // unchanged index 2 is a real check.
        ASSERT_EQ(titles.size(), 6);
        EXPECT_EQ(titles[1], c.components);
        EXPECT_EQ(titles[2], QStringLiteral("iPhone-Simulator"));
    }
}

TEST_F(SetupViewTest, startsWithSixSpinnersAndLocksTheRecheckWhileARefreshRuns)
{
    const QString titles[] = {"Xcode",       "Xcode-Komponenten",     "iPhone-Simulator",
                              "Claude Code", "Bei Claude angemeldet", "Codex (optional)"};
    QList<Shown> expected;
    for (int i = 0; i < 6; ++i) {
        // Only the first five rows carry a divider; the last row has none.
        expected << Shown{SetupModel::initialChecks()[i].id, QString(), titles[i], QString(), QString(), i < 5};
    }
    expectRows(shown(), expected);
    EXPECT_EQ(view.subtitle()->text(), kExplaining);
    EXPECT_TRUE(view.recheckButton()->isEnabled());
    EXPECT_TRUE(view.runningSpinner()->isHidden());

    addRules(healthyMac());
    view.recheckButton()->click();
    // running() is already true right after the click, so the recheck button and spinner switch
    // state before the refresh finishes.
    EXPECT_TRUE(setup.running());
    EXPECT_FALSE(view.recheckButton()->isEnabled());
    EXPECT_FALSE(view.runningSpinner()->isHidden());

    ASSERT_TRUE(waitUntil([this] { return !setup.running(); }));
    EXPECT_TRUE(view.recheckButton()->isEnabled());
    EXPECT_TRUE(view.runningSpinner()->isHidden());
    EXPECT_EQ(view.subtitle()->text(), QStringLiteral("Alles bereit. Leg links eine neue App an."));
    for (const Shown &row : shown()) {
        EXPECT_TRUE(row.button.isEmpty()) << row.id.toStdString();
    }
}

TEST_F(SetupViewTest, showsEachStateWithItsIconDetailAndRepair)
{
    brokenMac();
    // The refresh is awaited, so every row below shows its final state.
    QCoro::waitFor(setup.refresh());

    const QString ok = QStringLiteral("checkmark.circle.fill");
    const QString problem = QStringLiteral("exclamationmark.circle.fill");
    expectRows(
        shown(),
        {
            {"xcode", problem, "Xcode", "Xcode fehlt. Es ist kostenlos im Mac App Store (ca. 10 GB, dauert etwas).",
             "Im App Store öffnen", true},
            {"firstLaunch", problem, "Xcode-Komponenten", "Wartet auf Xcode.", QString(), true},
            {"simulator", problem, "iPhone-Simulator", "Wartet auf Xcode.", QString(), true},
            {"claude", ok, "Claude Code", "2.1.348 (Claude Code)", QString(), true},
            {"login", problem, "Bei Claude angemeldet",
             "Melde dich in Claude Code mit deinem Claude-Abo an. Das passiert im Browser bei Anthropic, "
             "Kestrova sieht dein Passwort nie. Drück im Terminal Return.",
             "Anmelden", true},
            {"codex", "circle.dashed", "Codex (optional)", "Kommt bald als zweite Wahl neben Claude.", QString(),
             false},
        });
    EXPECT_EQ(view.subtitle()->text(), kExplaining);
    EXPECT_EQ(SetupView::stateSymbol(State::ok), (Symbol{ok, Tint::green}));
    EXPECT_EQ(SetupView::stateSymbol(State::problem), (Symbol{problem, Tint::orange}));
    EXPECT_EQ(SetupView::stateSymbol(State::optional), (Symbol{"circle.dashed", Tint::secondary}));
    // The checking state has no symbol, because a spinner is shown instead.
    EXPECT_FALSE(SetupView::stateSymbol(State::checking));
}

TEST_F(SetupViewTest, storeButtonOpensOnlyAStoreOrHttpsAddressFromItsSetting)
{
    const QUrl standard(QStringLiteral("macappstore://apps.apple.com/app/id497799835"));
    struct Case
    {
        const char *setting;
        QUrl opened;
    };
    // Only https and macappstore addresses with a host are opened as set; plain http, file, a bare
    // path, javascript, another scheme and an https address without a host all fall back to the
    // standard store address.
    const Case cases[] = {
        {"https://apps.apple.com/app/xcode/id497799835",
         QUrl(QStringLiteral("https://apps.apple.com/app/xcode/id497799835"))},
        {"macappstore://itunes.apple.com/app/id497799835",
         QUrl(QStringLiteral("macappstore://itunes.apple.com/app/id497799835"))},
        {"http://apps.apple.com/app/id497799835", standard},
        {"file:///Applications/Calculator.app", standard},
        {"/System/Applications/Utilities/Terminal.app", standard},
        {"javascript:alert(1)", standard},
        {"x-apple.systempreferences:com.apple.Security", standard},
        {"https://", standard},
    };
    brokenMac();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setting);
        QSettings().setValue(QStringLiteral("xcodeStoreURL"), QString::fromLatin1(c.setting));
        // A refresh runs before each click; clearing opened afterwards leaves room for exactly one
        // recorded open per case.
        QCoro::waitFor(setup.refresh());
        opened.clear();
        fixButton(QStringLiteral("xcode"))->click();
        EXPECT_EQ(opened, QList<QUrl>{c.opened});
    }
}

TEST_F(SetupViewTest, repairsTypeIntoTheShownTerminalOrOpenTheStoreAndCheckNothing)
{
    brokenMac();
    QCoro::waitFor(setup.refresh());
    const QList<SetupCheck> before = setup.checks();
    // Calls recorded by the refresh are dropped, so calls() at the end holds only what the repairs
    // caused.
    clearCalls();
    ASSERT_FALSE(terminal.visible());

    fixButton(QStringLiteral("login"))->click();
    EXPECT_TRUE(terminal.visible());
    EXPECT_EQ(recording->starts.size(), 1);
    // The login repair sends its command without a newline.
    EXPECT_EQ(recording->sent, QStringList{QStringLiteral("claude auth login")}) << "typed, Return left to the person";

    fixButton(QStringLiteral("xcode"))->click();
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("macappstore://apps.apple.com/app/id497799835"))});

    // A Terminal action with run set to true gets a trailing newline and reuses the shell the
    // login repair started.
    view.perform(SetupCheck::Terminal{QStringLiteral("sudo xcodebuild -license accept"), true});
    EXPECT_EQ(recording->sent.last(), QStringLiteral("sudo xcodebuild -license accept\n"));
    EXPECT_EQ(recording->starts.size(), 1) << "one shell";

    EXPECT_EQ(setup.checks(), before);
    EXPECT_FALSE(setup.running());
    EXPECT_TRUE(calls().isEmpty()) << "a repair starts no check";
}

} // namespace
