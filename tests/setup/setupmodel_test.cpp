/*
 * Tests SetupModel, which runs six setup checks in a fixed order through scripted tools and turns
 * each outcome into a row with a state, a detail text and an optional remedy with its button
 * label. Rules from SetupScripts set what each tool prints and which status it exits with.
 * refreshed() builds a model, waits for one refresh and returns its rows, and expectRow compares
 * one row with a Row. Further tests cover how the installer address is quoted for the terminal,
 * how rows and the running flag change during a refresh, and refreshes that overlap or outlive
 * their model.
 */
#include "kestrovatest.h"
#include "printers.h"
#include "processes.h"
#include "setupscripts.h"

#include "setup/setupmodel.h"

#include <QCoroTask>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QUrl>

namespace {

using State = SetupCheck::State;
using Terminal = SetupCheck::Terminal;
using Open = SetupCheck::Open;
using namespace SetupScripts;

// The expected row; the label defaults to the text every row carries when it offers no other.
struct Row
{
    State state;
    QString detail;
    std::optional<SetupCheck::Fix> fix = std::nullopt;
    QString label = QStringLiteral("Für mich reparieren");
};

class SetupModelTest : public KestrovaTest
{
protected:
    // A new model each call, so no state carries over from one case to the next.
    QList<SetupCheck> refreshed()
    {
        SetupModel model;
        QCoro::waitFor(model.refresh());
        return model.checks();
    }

    static void expectRow(const SetupCheck &check, const Row &row)
    {
        SCOPED_TRACE(check.id.toStdString());
        EXPECT_EQ(check.state, row.state);
        EXPECT_EQ(check.detail, row.detail);
        EXPECT_EQ(check.fix, row.fix);
        EXPECT_EQ(check.fixLabel, row.label);
    }
};

TEST_F(SetupModelTest, initialListHasSixCheckingRowsInOrder)
{
    // initialChecks gives all six rows as checking, with no detail or remedy; a new model starts
    // with the same list and is not running.
    const QList<SetupCheck> checks = SetupModel::initialChecks();
    QStringList ids, titles;
    for (const SetupCheck &c : checks) {
        ids << c.id;
        titles << c.title;
        EXPECT_EQ(c.state, State::checking);
        EXPECT_TRUE(c.detail.isEmpty());
        EXPECT_FALSE(c.fix);
        EXPECT_EQ(c.fixLabel, QStringLiteral("Für mich reparieren"));
    }
    EXPECT_EQ(ids, (QStringList{"xcode", "firstLaunch", "simulator", "claude", "login", "codex"}));
    EXPECT_EQ(titles, (QStringList{"Xcode", "Xcode-Komponenten", "iPhone-Simulator", "Claude Code",
                                   "Bei Claude angemeldet", "Codex (optional)"}));
    SetupModel model;
    EXPECT_EQ(model.checks(), checks);
    EXPECT_FALSE(model.running());
}

TEST_F(SetupModelTest, healthyMacIsReadyAndCodexIsOptional)
{
    addRules(healthyMac());
    // Without the codex tool, that row is optional, not a problem.
    removeTool(QStringLiteral("codex"));
    const QList<SetupCheck> checks = refreshed();
    expectRow(checks[0], {State::ok, QStringLiteral("Xcode 16.2")});
    expectRow(checks[1], {State::ok, QStringLiteral("Bereit")});
    expectRow(checks[2], {State::ok, QStringLiteral("iPhone 16")});
    expectRow(checks[3], {State::ok, QStringLiteral("2.1.348 (Claude Code)")});
    expectRow(checks[4], {State::ok, QStringLiteral("Angemeldet als mara@example.com (Claude Max)")});
    expectRow(checks[5], {State::optional, QStringLiteral("Kommt bald als zweite Wahl neben Claude.")});

    // every command strictly after the previous one, in the fixed order
    QStringList commands = callLines();
    // zsh calls come from computing the login PATH, not from the checks, so they are dropped
    // before the order is compared.
    commands.removeIf([](const QString &line) { return line.startsWith(QLatin1String("zsh ")); }); // the login PATH
    EXPECT_EQ(commands, (QStringList{
                            "xcode-select -p",
                            "xcodebuild -version",
                            "xcodebuild -checkFirstLaunchStatus",
                            "xcrun simctl list runtimes available -j",
                            "xcrun simctl list devices available -j",
                            "claude --version",
                            "claude auth status",
                        }));
}

TEST_F(SetupModelTest, xcodeProblems)
{
    // 320 characters, more than the 300 the detail is cut to.
    const QString longError = QString(320, QLatin1Char('e'));
    struct Case
    {
        const char *name;
        QList<Rule> rules;
        bool xcodeApp;
        Row xcode;
        Row firstLaunch;
        Row simulator;
    };
    // Rows after the xcode row show this when xcode-select fails or points at the command line
    // tools; they are not checked then.
    const Row waiting{State::problem, QStringLiteral("Wartet auf Xcode.")};
    const Row ready{State::ok, QStringLiteral("Bereit")};
    const Row device{State::ok, QStringLiteral("iPhone 16")};
    // A missing app offers the store, while the command line tools offer selecting the app's
    // Developer folder. The license output with its exit code offers the license command while the
    // next rows still run. An unknown version error is cut to its first 300 characters. No runtime
    // offers a download, and no iPhone device offers creating one.
    const Case cases[] = {
        {"no Xcode",
         {xcodeSelect(QStringLiteral("xcode-select: error: unable to get active developer directory\n"), 2)},
         false,
         {State::problem, QStringLiteral("Xcode fehlt. Es ist kostenlos im Mac App Store (ca. 10 GB, dauert etwas)."),
          Open{QUrl(QStringLiteral("macappstore://apps.apple.com/app/id497799835"))},
          QStringLiteral("Im App Store öffnen")},
         waiting,
         waiting},
        {"command line tools selected",
         {xcodeSelect(QStringLiteral("/Library/Developer/CommandLineTools\n"))},
         true,
         {State::problem, QStringLiteral("Xcode ist installiert, aber nicht ausgewählt."),
          Terminal{QStringLiteral("sudo xcode-select -s /Applications/Xcode.app/Contents/Developer"), true}},
         waiting,
         waiting},
        {"license",
         {xcodeSelect(kDeveloper), xcodeVersion(kLicense, 69), firstLaunch(0), runtimes(kRuntimes), devices(kDevices)},
         true,
         {State::problem,
          QStringLiteral("Die Xcode-Lizenz muss einmal bestätigt werden. Dafür fragt der Mac nach deinem Passwort."),
          Terminal{QStringLiteral("sudo xcodebuild -license accept"), true}},
         ready,
         device},
        {"long unknown error",
         {xcodeSelect(kDeveloper), xcodeVersion(longError, 1), firstLaunch(0), runtimes(kRuntimes), devices(kDevices)},
         true,
         {State::problem, longError.left(300)},
         ready,
         device},
        {"first launch missing",
         {xcodeSelect(kDeveloper), xcodeVersion(kVersion), firstLaunch(1), runtimes(kRuntimes), devices(kDevices)},
         true,
         {State::ok, QStringLiteral("Xcode 16.2")},
         {State::problem,
          QStringLiteral("Xcode braucht noch ein paar Zusatzteile. Der Mac fragt nach deinem Passwort."),
          Terminal{QStringLiteral("sudo xcodebuild -runFirstLaunch"), true}},
         device},
        {"no runtime",
         {xcodeSelect(kDeveloper), xcodeVersion(kVersion), firstLaunch(0),
          runtimes(QStringLiteral(R"({"runtimes" : []})"))},
         true,
         {State::ok, QStringLiteral("Xcode 16.2")},
         ready,
         {State::problem, QStringLiteral("Der iOS-Simulator fehlt (ca. 8 GB Download)."),
          Terminal{QStringLiteral("xcodebuild -downloadPlatform iOS"), true}, QStringLiteral("Herunterladen")}},
        {"runtime but no iPhone",
         {xcodeSelect(kDeveloper), xcodeVersion(kVersion), firstLaunch(0), runtimes(kRuntimes), devices(kNoDevices)},
         true,
         {State::ok, QStringLiteral("Xcode 16.2")},
         ready,
         {State::problem, QStringLiteral("Kein iPhone-Simulator angelegt."),
          Terminal{QStringLiteral("xcrun simctl create 'iPhone' 'iPhone 16'"), true},
          QStringLiteral("Simulator anlegen")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearRules();
        clearCalls();
        TestWorld::reset();
        // removeXcodeApp is what separates the first case from the second.
        if (!c.xcodeApp) {
            removeXcodeApp();
        }
        addRules(c.rules);
        // The agent rules are added in every case, so rows 3 and 4 stay ok whatever the xcode rows
        // show.
        addRules({claudeVersion(QStringLiteral("2.1.348 (Claude Code)")), authStatus(kLoggedIn, 0)});
        const QList<SetupCheck> checks = refreshed();
        expectRow(checks[0], c.xcode);
        expectRow(checks[1], c.firstLaunch);
        expectRow(checks[2], c.simulator);
        // the agent checks still run
        EXPECT_EQ(checks[3].state, State::ok);
        EXPECT_EQ(checks[4].state, State::ok);
    }
}

TEST_F(SetupModelTest, agentChecks)
{
    // The detail shown when auth status exits 1 with the logged-out output.
    const QString loginText = QStringLiteral("Melde dich in Claude Code mit deinem Claude-Abo an. Das passiert im "
                                             "Browser bei Anthropic, Kestrova sieht dein "
                                             "Passwort nie. Drück im Terminal Return.");
    struct Case
    {
        const char *name;
        bool claude;
        bool codex;
        QList<Rule> rules;
        Row claudeRow;
        Row login;
        Row codexRow;
    };
    const Row noCodex{State::optional, QStringLiteral("Kommt bald als zweite Wahl neben Claude.")};
    const Row codex{State::ok, tool(QStringLiteral("codex"))};
    // A version command that fails still counts as ok, with its output trimmed into the detail;
    // without the tool, the login row only waits.
    const Case cases[] = {
        {"no claude",
         false,
         false,
         {},
         {State::problem,
          QStringLiteral("Claude Code ist das Programm, das deine App baut. Es wird mit dem offiziellen Installer von "
                         "Anthropic installiert."),
          Terminal{QStringLiteral("curl -fsSL https://claude.ai/install.sh | bash"), true},
          QStringLiteral("Installieren")},
         {State::problem, QStringLiteral("Wartet auf Claude Code.")},
         noCodex},
        {"version fails",
         true,
         true,
         {claudeVersion(QStringLiteral("  something broke\n\n"), 3), authStatus(kLoggedIn, 0)},
         {State::ok, QStringLiteral("something broke")},
         {State::ok, QStringLiteral("Angemeldet als mara@example.com (Claude Max)")},
         codex},
        {"logged out",
         true,
         true,
         {claudeVersion(QStringLiteral("2.1.348 (Claude Code)\n")), authStatus(kLoggedOut, 1)},
         {State::ok, QStringLiteral("2.1.348 (Claude Code)")},
         {State::problem, loginText, Terminal{QStringLiteral("claude auth login"), false}, QStringLiteral("Anmelden")},
         codex},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearRules();
        clearCalls();
        TestWorld::reset();
        addRules(
            {xcodeSelect(kDeveloper), xcodeVersion(kVersion), firstLaunch(0), runtimes(kRuntimes), devices(kDevices)});
        addRules(c.rules);
        if (!c.claude) {
            removeTool(QStringLiteral("claude"));
        }
        if (!c.codex) {
            removeTool(QStringLiteral("codex"));
        }
        const QList<SetupCheck> checks = refreshed();
        expectRow(checks[3], c.claudeRow);
        expectRow(checks[4], c.login);
        expectRow(checks[5], c.codexRow);
        if (!c.claude) {
            EXPECT_TRUE(calls(QStringLiteral("claude")).isEmpty()) << "the login query is not made";
        }
    }
}

TEST_F(SetupModelTest, installerIsOfferedOnlyFromAnHttpsAddress)
{
    removeTool(QStringLiteral("claude"));
    addRules({xcodeSelect(kDeveloper), xcodeVersion(kVersion), firstLaunch(0), runtimes(kRuntimes), devices(kDevices)});
    // A plain http address with a trailing command must not be offered: the row stays a problem
    // with no remedy at all.
    QSettings().setValue(QStringLiteral("claudeInstallerURL"),
                         QStringLiteral("http://example.com/install.sh; rm -rf ~"));
    const QList<SetupCheck> checks = refreshed();
    EXPECT_EQ(checks[3].state, State::problem);
    EXPECT_FALSE(checks[3].fix);
}

TEST_F(SetupModelTest, installerAddressReachesTheShellAsOneWord)
{
    removeTool(QStringLiteral("claude"));
    const QString marker = TestWorld::temp() + QStringLiteral("/ran");
    struct Case
    {
        QString setting;
        bool quoted;
    };
    // The plain address is typed as it is; any address with characters a shell treats specially
    // must come out as one single-quoted word, control characters included.
    const Case cases[] = {
        {QStringLiteral("https://claude.ai/install.sh"), false},
        {QStringLiteral("https://example.com/install.sh?v=$(touch %1)").arg(marker), true},
        {QStringLiteral("https://example.com/install.sh?a=1;touch%20%1&b=`touch %1`").arg(marker), true},
        {QStringLiteral("https://example.com/it's/install.sh?q='$(touch %1)'").arg(marker), true},
        {QStringLiteral("https://example.com/install.sh#*"), true},
        // a line editor acts on control characters even inside quotes
        {QStringLiteral("https://example.com/install.sh?\u0015\r\ntouch %1 \u001b[A").arg(marker), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setting.toStdString());
        clearRules();
        addRules(
            {xcodeSelect(kDeveloper), xcodeVersion(kVersion), firstLaunch(0), runtimes(kRuntimes), devices(kDevices)});
        QSettings().setValue(QStringLiteral("claudeInstallerURL"), c.setting);
        const QList<SetupCheck> checks = refreshed();
        ASSERT_TRUE(checks[3].fix);
        const auto *fix = std::get_if<Terminal>(&*checks[3].fix);
        ASSERT_TRUE(fix);
        EXPECT_TRUE(fix->run);
        // QUrl's fully encoded form is what printf must print back, so percent-encoding already
        // turns the control characters into printable text.
        const QString address = QUrl(c.setting).toString(QUrl::FullyEncoded);
        ASSERT_TRUE(fix->command.startsWith(QStringLiteral("curl -fsSL ")));
        ASSERT_TRUE(fix->command.endsWith(QStringLiteral(" | bash")));
        // 11 is the length of "curl -fsSL " and 7 that of " | bash", so word is only the address
        // part.
        const QString word = fix->command.mid(11, fix->command.size() - 11 - 7);
        EXPECT_EQ(word.startsWith(QLatin1Char('\'')), c.quoted);
        EXPECT_TRUE(std::all_of(fix->command.cbegin(), fix->command.cend(), [](QChar ch) {
            return ch.unicode() >= 0x20 && ch.unicode() < 0x7f;
        })) << "only printable characters are typed";

        // a real shell reads the typed word back as the one address and runs nothing else
        QProcess shell;
        // The word is run through a real /bin/sh; printf must print it once as the address, and
        // the marker file must not appear.
        startLikeKestrova(shell, QStringLiteral("/bin/sh"),
                          {QStringLiteral("-c"), QStringLiteral("printf '%s\\n' ") + word});
        ASSERT_TRUE(shell.waitForFinished(-1));
        EXPECT_EQ(QString::fromUtf8(shell.readAllStandardOutput()), address + QLatin1Char('\n'));
        EXPECT_FALSE(QFileInfo::exists(marker));
    }
}

TEST_F(SetupModelTest, refreshStartsFromCheckingAndPublishesRowsOneByOne)
{
    addRules(healthyMac());
    SetupModel model;
    QCoro::waitFor(model.refresh());
    ASSERT_TRUE(model.allReady());

    // At each checksChanged, records how many rows are still checking and whether running was true
    // then.
    QList<int> checkingCounts;
    QList<bool> runningWhenChanged;
    QObject::connect(&model, &SetupModel::checksChanged, &model, [&] {
        checkingCounts << int(std::count_if(model.checks().cbegin(), model.checks().cend(),
                                            [](const SetupCheck &c) { return c.state == State::checking; }));
        runningWhenChanged << model.running();
    });
    QSignalSpy running(&model, &SetupModel::runningChanged);
    QCoro::waitFor(model.refresh());

    // The first change resets all six rows to checking, and each later one finishes exactly one
    // row, down to 0.
    EXPECT_EQ(checkingCounts.first(), 6) << "a second refresh starts from checking";
    EXPECT_EQ(checkingCounts.last(), 0);
    for (qsizetype i = 1; i < checkingCounts.size(); ++i) {
        EXPECT_EQ(checkingCounts[i], checkingCounts[i - 1] - 1) << "one row at a time";
    }
    EXPECT_FALSE(runningWhenChanged.contains(false));
    // runningChanged fires once at the start and once at the end, not once per row.
    ASSERT_EQ(running.count(), 2);
    EXPECT_EQ(running[0][0].toBool(), true);
    EXPECT_EQ(running[1][0].toBool(), false);
}

TEST_F(SetupModelTest, runningLastsUntilTheLastOfTwoOverlappingRefreshesEnds)
{
    // two windows start their checks at once: one answer comes at once, the other waits for a file
    const QString release = toolsDir() + QStringLiteral("/release");
    // The first xcode-select call answers at once, and the second waits for the release file, so
    // one refresh ends while the other still runs.
    addRule(xcodeSelect(QStringLiteral("nothing selected\n"), 2).once());
    addRule(xcodeSelect(QStringLiteral("nothing selected\n"), 2)
                .script(QStringLiteral("while [ ! -e '%1' ]; do sleep 0.05; done").arg(release)));
    removeTool(QStringLiteral("claude"));
    SetupModel model;
    QObject context;
    int ended = 0;
    // QCoro::connect runs the lambda when each refresh ends, without blocking here.
    QCoro::connect(model.refresh(), &context, [&] { ++ended; });
    QCoro::connect(model.refresh(), &context, [&] { ++ended; });
    ASSERT_TRUE(model.running());

    ASSERT_TRUE(waitUntil([&] { return ended == 1; }));
    EXPECT_TRUE(model.running()) << "the other refresh still runs";
    writeFile(release, "go");
    ASSERT_TRUE(waitUntil([&] { return ended == 2; }));
    EXPECT_FALSE(model.running());
    // Both refreshes end with the xcode row as a problem, since xcode-select exits 2.
    EXPECT_EQ(model.checks()[0].state, State::problem);
}

TEST_F(SetupModelTest, aModelThatGoesWhileItsCheckWaitsForATool)
{
    // the application ends while a check still waits for its tool: the check ends without it
    const QString release = toolsDir() + QStringLiteral("/release");
    addRule(xcodeSelect(QStringLiteral("nothing selected\n"), 2)
                .script(QStringLiteral("while [ ! -e '%1' ]; do sleep 0.05; done").arg(release)));
    removeTool(QStringLiteral("claude"));
    // The model is destroyed while xcode-select still waits for the release file; after the
    // release, the refresh task must still end.
    auto model = std::make_unique<SetupModel>();
    QObject context;
    bool ended = false;
    QCoro::connect(model->refresh(), &context, [&] { ended = true; });
    ASSERT_TRUE(waitUntil([&] { return !calls(QStringLiteral("xcode-select")).isEmpty(); }));
    model.reset();
    writeFile(release, "go");
    ASSERT_TRUE(waitUntil([&] { return ended; }));
}

} // namespace
