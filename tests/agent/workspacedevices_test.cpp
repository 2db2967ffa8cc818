#include "workspacefixture.h"

#include "agent/phonewatch.h"

#include <QTest>

using namespace XcodeScripts;

namespace {

const QString s_cannotBuild = QStringLiteral("Die App lässt sich gerade nicht bauen. Schreib mir kurz, was du zuletzt "
                                             "geändert haben wolltest, dann repariere ich es.");
const QString s_signing = QStringLiteral(
    "Damit deine App aufs iPhone darf, muss Xcode sie mit deiner Apple-ID signieren. Öffne einmal Xcode › "
    "Einstellungen › Accounts und füge dort deine Apple-ID hinzu. Ein kostenloser Account reicht zum Testen.");

class WorkspaceDevicesTest : public WorkspaceFixture
{
protected:
    static Phone::Info annasIPhone(bool developerMode = true)
    {
        const ConnectedDevice device;
        return {device.udid, device.identifier, *device.name, developerMode};
    }
    // The xcrun subcommands in order ("simctl launch", "xcodebuild", "devicectl device", …).
    QStringList xcrunCommands() const
    {
        QStringList commands;
        for (const Call &call : calls(QStringLiteral("xcrun"))) {
            commands << (call.args.value(0) == QLatin1String("xcodebuild")
                             ? call.args.value(0)
                             : call.args.value(0) + QLatin1Char(' ') + call.args.value(1));
        }
        return commands;
    }
};

TEST_F(WorkspaceDevicesTest, runInSimulatorStartsTheAppAndReportsOnlyFailures)
{
    const QString starting = QStringLiteral("Starte %1 …").arg(typicalIPhoneName());
    struct Case
    {
        const char *name;
        QList<Rule> rules; // ahead of a simulator that builds and runs the app
        QList<Entry> entries;
        QStringList commands;
        QStringList steps;
        bool opened;
    };
    const QStringList run{QStringLiteral("simctl list"),    QStringLiteral("xcodebuild"),
                          QStringLiteral("simctl boot"),    QStringLiteral("simctl bootstatus"),
                          QStringLiteral("simctl install"), QStringLiteral("simctl terminate"),
                          QStringLiteral("simctl launch")};
    const Case cases[] = {
        {"the app runs: no entry, the Simulator comes to the front",
         {},
         {},
         run,
         {QStringLiteral("Baue die App …"), starting, QString()},
         true},
        {"sources that do not compile: the fixed text, no build errors, no agent",
         {buildFails()},
         {error(s_cannotBuild)},
         run.mid(0, 2),
         {QStringLiteral("Baue die App …"), QString()},
         false},
        {"no simulator: its problem",
         {simctlList(simDeviceList({}))},
         {error(QStringLiteral("Kein iPhone-Simulator gefunden. Schau im Bereich „Einrichten“."))},
         run.mid(0, 1),
         {},
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearRules();
        clearCalls();
        addRules(c.rules + simulator());
        const ProjectPtr project = makeProject();
        const WorkspacePtr workspace = Workspace::open(project);
        QSignalSpy steps(workspace.get(), &Workspace::stepChanged);

        workspace->runInSimulator();
        EXPECT_TRUE(workspace->busy());
        ASSERT_TRUE(waitUntil([&] { return settled(*workspace); }, 30000));

        EXPECT_EQ(entries(*project), c.entries);
        EXPECT_EQ(xcrunCommands(), c.commands);
        EXPECT_EQ(texts(steps), c.steps);
        EXPECT_EQ(calls(QStringLiteral("open")).size(), c.opened ? 1 : 0);
        if (c.opened) {
            EXPECT_EQ(calls(QStringLiteral("open")).value(0).args,
                      (QStringList{QStringLiteral("-a"), QStringLiteral("Simulator")}));
        }
        EXPECT_TRUE(calls(QStringLiteral("claude")).isEmpty());
        EXPECT_EQ(project->info().sessionID, std::nullopt);
    }
}

TEST_F(WorkspaceDevicesTest, actionsDoNothingWhileBusyOrWithoutAPhone)
{
    addRules(simulator());
    const ProjectPtr project = makeProject();
    const WorkspacePtr workspace = Workspace::open(project);

    workspace->installOnPhone();
    EXPECT_FALSE(workspace->busy());

    workspace->setBusy(true);
    workspace->setPhone(annasIPhone());
    workspace->runInSimulator();
    workspace->installOnPhone();
    EXPECT_FALSE(QCoro::waitFor(workspace->askSilently(QStringLiteral("Write the store texts."))));
    EXPECT_EQ(workspace->runningTasks(), 0);
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_TRUE(project->messages().isEmpty());
    EXPECT_TRUE(workspace->busy());
}

TEST_F(WorkspaceDevicesTest, aStoppedSimulatorStartEndsThereAndTheNextRunWaitsForIt)
{
    addRules(QList<Rule>{simctlBootStatus().delay(60000).onTerm(QStringLiteral("linger"), 300).once()} + simulator());
    const ProjectPtr project = makeProject();
    const WorkspacePtr workspace = Workspace::open(project);
    QSignalSpy steps(workspace.get(), &Workspace::stepChanged);
    const QString starting = QStringLiteral("Starte %1 …").arg(typicalIPhoneName());

    workspace->runInSimulator();
    ASSERT_TRUE(waitUntil([&] { return xcrunCommands().contains(QStringLiteral("simctl bootstatus")); }));
    workspace->stop();
    EXPECT_FALSE(workspace->busy());
    workspace->runInSimulator();
    EXPECT_TRUE(workspace->busy());
    ASSERT_TRUE(waitUntil([&] { return settled(*workspace); }, 30000));

    // the stopped run installs and launches nothing; the next one starts once its boot wait has ended
    EXPECT_EQ(xcrunCommands(),
              (QStringList{QStringLiteral("simctl list"), QStringLiteral("xcodebuild"), QStringLiteral("simctl boot"),
                           QStringLiteral("simctl bootstatus"), QStringLiteral("simctl list"),
                           QStringLiteral("xcodebuild"), QStringLiteral("simctl boot"),
                           QStringLiteral("simctl bootstatus"), QStringLiteral("simctl install"),
                           QStringLiteral("simctl terminate"), QStringLiteral("simctl launch")}));
    const QList<Call> xcrun = calls(QStringLiteral("xcrun"));
    const qsizetype stoppedEnded = logPosition(xcrun[3].pid, LogRecord::end);
    ASSERT_GE(stoppedEnded, 0);
    EXPECT_LT(stoppedEnded, logPosition(xcrun[4].pid, LogRecord::start));
    EXPECT_EQ(calls(QStringLiteral("open")).size(), 1);
    EXPECT_TRUE(project->messages().isEmpty());
    EXPECT_EQ(texts(steps), (QStringList{QStringLiteral("Baue die App …"), starting, QString(),
                                         QStringLiteral("Baue die App …"), starting, QString()}));
}

TEST_F(WorkspaceDevicesTest, installOnPhoneReportsTheDeviceOrWhatStoodInTheWay)
{
    const QString building = QStringLiteral("Baue die App für Annas iPhone …");
    const QString installing = QStringLiteral("Installiere auf Annas iPhone …");
    const QString starting = QStringLiteral("Starte die App auf Annas iPhone …");
    struct Case
    {
        const char *name;
        QList<Rule> rules; // ahead of a phone that takes the app
        QList<Entry> entries;
        QStringList steps;
    };
    const Case cases[] = {
        {"installed and started",
         {},
         {status(QStringLiteral("Die App läuft jetzt auf Annas iPhone."))},
         {building, installing, starting, QString()}},
        {"no development certificate", {securityNoCertificate()}, {error(s_signing)}, {}},
        {"the phone is locked",
         {devicectlFails(QStringLiteral("process"), lockedLaunchError(QStringLiteral("com.example.Wetter")))},
         {error(QStringLiteral("Entsperre bitte Annas iPhone und versuch es noch einmal."))},
         {building, installing, starting, QString()}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearRules();
        clearCalls();
        addRules(c.rules + QList<Rule>{securityFindCertificate(),
                                       opensslSubject(subjectLibreSSL(QStringLiteral("ABCDE12345"))),
                                       xcodebuildForDevice(), devicectlInstall(), devicectlLaunch()});
        const ProjectPtr project = makeProject();
        const WorkspacePtr workspace = Workspace::open(project);
        workspace->setPhone(annasIPhone());
        QSignalSpy steps(workspace.get(), &Workspace::stepChanged);

        workspace->installOnPhone();
        EXPECT_TRUE(workspace->busy());
        // unplugged meanwhile: the install goes on with the device it was started for
        workspace->setPhone(std::nullopt);
        ASSERT_TRUE(waitUntil([&] { return settled(*workspace); }, 30000));

        EXPECT_EQ(entries(*project), c.entries);
        EXPECT_EQ(texts(steps), c.steps);
        Project::waitForAllSaves();
        const std::optional<QList<ChatMessage>> saved =
            ChatMessage::decodeList(readFile(dir() + QStringLiteral("/chat.json")));
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->size(), 1);
        EXPECT_TRUE(calls(QStringLiteral("claude")).isEmpty());
    }
}

TEST_F(WorkspaceDevicesTest, thePhoneWatchKeepsPhoneCurrentUntilItsScreenDeletesIt)
{
    ConnectedDevice device;
    addRule(deviceList({device}));
    const WorkspacePtr workspace = Workspace::open(makeProject());
    QSignalSpy changes(workspace.get(), &Workspace::phoneChanged);
    std::unique_ptr<PhoneWatch> watch = workspace->watchPhone();

    // the same device on every look is assigned once
    ASSERT_TRUE(waitUntil([&] { return detections() >= 4; }));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(workspace->phone(), annasIPhone());

    // developer mode switched off between two looks: a different device
    device.developerModeStatus = QStringLiteral("disabled");
    clearRules();
    addRule(deviceList({device}));
    ASSERT_TRUE(waitUntil([&] { return workspace->phone() == annasIPhone(false); }));
    const int looks = detections();
    ASSERT_TRUE(waitUntil([&] { return detections() >= looks + 2; }));
    EXPECT_EQ(changes.count(), 2);

    // the device tool fails: no phone until it is found again
    clearRules();
    ASSERT_TRUE(waitUntil([&] { return !workspace->phone().has_value(); }));
    EXPECT_EQ(changes.count(), 3);

    // deleting the watch ends the looking: a look under way runs to its end, and none follows
    watch.reset();
    ASSERT_TRUE(waitUntil([] { return PhoneWatch::looksUnderWay() == 0; }));
    const int last = detections();
    QCoreApplication::processEvents();
    EXPECT_EQ(detections(), last);
    EXPECT_EQ(PhoneWatch::looksUnderWay(), 0);
}

TEST_F(WorkspaceDevicesTest, thePhoneWatchLetsItsWorkspaceGo)
{
    addRule(deviceList({ConnectedDevice()}));
    std::weak_ptr<Workspace> released;
    std::unique_ptr<PhoneWatch> watch;
    {
        const WorkspacePtr workspace = Workspace::open(makeProject());
        released = workspace;
        watch = workspace->watchPhone();
        ASSERT_TRUE(waitUntil([&] { return workspace->phone().has_value(); }));
    }
    EXPECT_TRUE(released.expired());
    // with its workspace gone the watch stops looking: a look under way ends, a due one asks no
    // device list, and nothing is scheduled after them
    const int atRelease = detections();
    const bool lookUnderWay = watch->isWatching() && PhoneWatch::looksUnderWay() > 0;
    ASSERT_TRUE(waitUntil([&] { return !watch->isWatching(); }, 30000));
    EXPECT_LE(detections(), atRelease + (lookUnderWay ? 1 : 0));
}

} // namespace
