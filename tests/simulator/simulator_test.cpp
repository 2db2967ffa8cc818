#include "casenames.h"
#include "kestrovatest.h"
#include "printers.h"
#include "steprecorder.h"
#include "xcodescripts.h"

#include "platform/delays.h"
#include "simulator/simulator.h"

#include <QCoroTask>
#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QRegularExpression>

#include <algorithm>
#include <string>
#include <vector>

using namespace XcodeScripts;

namespace Simulator {
void PrintTo(const Device &device, std::ostream *os)
{
    *os << device.name.toStdString() << " (" << device.udid.toStdString() << (device.booted ? ", booted)" : ")");
}
void PrintTo(const Outcome &outcome, std::ostream *os)
{
    if (const auto *shot = std::get_if<Screenshot>(&outcome)) {
        *os << "screenshot " << shot->file.toStdString();
    } else if (const auto *failed = std::get_if<BuildFailed>(&outcome)) {
        *os << "buildFailed \"" << failed->errors.toStdString() << '"';
    } else if (const auto *problem = std::get_if<Problem>(&outcome)) {
        *os << "problem \"" << problem->message.toStdString() << '"';
    } else {
        *os << "launched";
    }
}
} // namespace Simulator

namespace {

using Simulator::Device;

class SimulatorTest : public KestrovaTest
{
protected:
    void SetUp() override
    {
        KestrovaTest::SetUp();
        Delays::setScale(0.01);
        m_project.name = QStringLiteral("Wetter");
        m_project.target = QStringLiteral("Wetter");
        m_project.bundleID = QStringLiteral("com.example.Wetter");
        m_dir = projectRoot() + QStringLiteral("/Wetter");
        QDir().mkpath(appDir());
        QDir().mkpath(shotDir());
    }
    void TearDown() override
    {
        Delays::setScale(1.0);
        KestrovaTest::TearDown();
    }

    QString appDir() const { return m_dir + QStringLiteral("/app"); }
    QString shotDir() const { return m_dir + QStringLiteral("/screens"); }

    // The xcrun command lines, with the time-stamped screenshot name made readable.
    QStringList xcrunLines() const
    {
        static const QRegularExpression stamp(QStringLiteral(R"(/screens/\d+\.png$)"));
        QStringList lines;
        for (const Call &call : calls(QStringLiteral("xcrun"))) {
            lines << call.line().replace(stamp, QStringLiteral("/screens/<seconds>.png"));
        }
        return lines;
    }

    std::optional<Device> best(const QString &listing)
    {
        clearRules();
        addRule(simctlList(listing));
        return QCoro::waitFor(Simulator::bestDevice());
    }

    ProjectInfo m_project;
    QString m_dir;
};

QString repeated(const QString &text, int times)
{
    QString result;
    for (int i = 0; i < times; ++i) {
        result += text;
    }
    return result;
}

TEST_F(SimulatorTest, buildErrorsKeepsEachErrorLineOnceOrFallsBackToTheTail)
{
    const QString file = QStringLiteral("/Users/anna/Documents/Kestrova/Wetter/app/Wetter/ContentView.swift");
    const QString missing =
        compilerMessage(file, 12, 9, QStringLiteral("error"), QStringLiteral("cannot find 'x' in scope"));
    const QString type =
        compilerMessage(file, 20, 5, QStringLiteral("error"),
                        QStringLiteral("cannot convert value of type 'String' to expected argument type 'Int'"));
    const QString unused = compilerMessage(file, 31, 13, QStringLiteral("warning"),
                                           QStringLiteral("initialization of immutable value 'y' was never used"));
    QStringList thirty;
    for (int i = 1; i <= 30; ++i) {
        thirty << compilerMessage(file, i, 1, QStringLiteral("error"), QStringLiteral("problem %1").arg(i));
    }
    const QString warnings = repeated(unused + QLatin1Char('\n'), 40);
    const QString thumbs = repeated(QStringLiteral("👍🏽"), 2600);

    struct Case
    {
        const char *name;
        QString output;
        QString errors;
    };
    const Case cases[] = {
        {"a real failed build: errors once each, in order, warnings and summary dropped",
         buildFailureLog(QStringLiteral("Wetter"), {missing, unused, type}), missing + QLatin1Char('\n') + type},
        {"the same line three times", repeated(missing + QLatin1Char('\n'), 3), missing},
        {"30 different lines give the first 25", thirty.join(QLatin1Char('\n')),
         thirty.mid(0, 25).join(QLatin1Char('\n'))},
        {"lines kept unchanged, empty lines dropped", QStringLiteral("\n\n  ld: error: x \r\nok\n\n"),
         QStringLiteral("  ld: error: x \r")},
        {"warnings only: the last 2500 characters", warnings, warnings.right(2500)},
        {"capital letters do not count", QStringLiteral("Error: one\nERROR: two\n"),
         QStringLiteral("Error: one\nERROR: two\n")},
        {"empty output", QString(), QString()},
        {"characters as a person counts them", thumbs, repeated(QStringLiteral("👍🏽"), 2500)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Simulator::buildErrors(c.output), c.errors);
    }
}

TEST_F(SimulatorTest, runtimesAreOrderedNewestFirstByTheirVersionNumbers)
{
    using V = QList<qint64>;
    EXPECT_EQ(Simulator::runtimeVersion(runtimeKey(QStringLiteral("iOS-18-2"))), (V{18, 2}));
    EXPECT_EQ(Simulator::runtimeVersion(runtimeKey(QStringLiteral("iOS-26-0"))), (V{26, 0}));
    EXPECT_EQ(Simulator::runtimeVersion(QStringLiteral("iOS-9-iOS-17--5-beta")), (V{17, 5}));
    EXPECT_EQ(Simulator::runtimeVersion(QStringLiteral("com.example.iOS")), V{});

    struct Order
    {
        V a, b;
        bool newer;
    };
    const Order orders[] = {
        {{18, 1}, {18}, true},     {{18}, {18, 1}, false}, {{18, 0}, {17, 5}, true}, {{17, 5}, {18, 0}, false},
        {{18, 2}, {18, 2}, false}, {{}, {}, false},        {{26}, {18, 9, 9}, true},
    };
    for (const Order &o : orders) {
        EXPECT_EQ(Simulator::isNewer(o.a, o.b), o.newer) << o.a.size() << " vs " << o.b.size();
    }

    QStringList keys{runtimeKey(QStringLiteral("iOS-17-5")), QStringLiteral("com.example.iOS-18-0"),
                     runtimeKey(QStringLiteral("iOS-18-0")), runtimeKey(QStringLiteral("iOS-18-0-1")),
                     QStringLiteral("xrOS")};
    Simulator::sortRuntimesNewestFirst(keys);
    EXPECT_EQ(keys, (QStringList{runtimeKey(QStringLiteral("iOS-18-0-1")), QStringLiteral("com.example.iOS-18-0"),
                                 runtimeKey(QStringLiteral("iOS-18-0")), runtimeKey(QStringLiteral("iOS-17-5")),
                                 QStringLiteral("xrOS")}));
}

TEST_F(SimulatorTest, bestDeviceChoosesABootedIPhoneThenOneThatIsNotAnSE)
{
    const QString a = QStringLiteral("A0000000-0000-4000-8000-00000000000A");
    const QString b = QStringLiteral("B0000000-0000-4000-8000-00000000000B");
    const QString c = QStringLiteral("C0000000-0000-4000-8000-00000000000C");
    const QString se = QStringLiteral("iPhone SE (3rd generation)");
    const QJsonObject iPad = simDevice(QStringLiteral("iPad Air 11-inch (M2)"), c, QStringLiteral("Booted"));
    QJsonObject noState = simDevice(QStringLiteral("iPhone 15"), a);
    noState.remove(QStringLiteral("state"));
    QJsonObject noUdid = simDevice(QStringLiteral("iPhone 16"), b, QStringLiteral("Booted"));
    noUdid.remove(QStringLiteral("udid"));
    const QJsonObject watch = simDevice(QStringLiteral("Apple Watch Ultra 2 (49mm)"), c, QStringLiteral("Booted"));

    struct Case
    {
        const char *name;
        QList<SimRuntime> runtimes;
        std::optional<Device> expected;
    };
    const Case cases[] = {
        {"a typical Mac", {}, Device{typicalIPhoneUdid(), typicalIPhoneName(), false}},
        {"a booted iPhone of an older runtime wins",
         {{runtimeKey(QStringLiteral("iOS-18-2")), {simDevice(QStringLiteral("iPhone 16"), a)}},
          {runtimeKey(QStringLiteral("iOS-17-5")),
           {simDevice(QStringLiteral("iPhone 15"), b), simDevice(se, c, QStringLiteral("Booted"))}}},
         Device{c, se, true}},
        {"an SE listed first is passed over",
         {{runtimeKey(QStringLiteral("iOS-18-2")), {simDevice(se, a), simDevice(QStringLiteral("iPhone 16"), b)}}},
         Device{b, QStringLiteral("iPhone 16"), false}},
        {"only SEs: the first of the newest runtime, collected 18-0-1, 18-0, 17-5",
         {{runtimeKey(QStringLiteral("iOS-17-5")), {simDevice(se, a)}},
          {runtimeKey(QStringLiteral("iOS-18-0")), {simDevice(se, b)}},
          {runtimeKey(QStringLiteral("iOS-18-0-1")), {simDevice(se, c)}}},
         Device{c, se, false}},
        {"a missing state is not booted; a missing udid skips the device",
         {{runtimeKey(QStringLiteral("iOS-18-2")), {noUdid, noState}}},
         Device{a, QStringLiteral("iPhone 15"), false}},
        {"booted iPads and watches do not count",
         {{runtimeKey(QStringLiteral("watchOS-11-2")), {watch}},
          {runtimeKey(QStringLiteral("iOS-18-2")), {iPad, simDevice(QStringLiteral("iPhone 16"), b)}}},
         Device{b, QStringLiteral("iPhone 16"), false}},
        {"only iPads in every iOS runtime",
         {{runtimeKey(QStringLiteral("iOS-18-2")), {iPad}},
          {runtimeKey(QStringLiteral("iOS-17-5")), {simDevice(QStringLiteral("iPad (10th generation)"), a)}},
          {runtimeKey(QStringLiteral("watchOS-11-2")), {watch}}},
         std::nullopt},
        {"an iPhone only under a runtime without iOS in its key",
         {{runtimeKey(QStringLiteral("xrOS-2-2")), {simDevice(QStringLiteral("iPhone 16"), a)}}},
         std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString listing = c.runtimes.isEmpty() ? typicalSimDeviceList() : simDeviceList(c.runtimes);
        EXPECT_EQ(best(listing), c.expected);
    }
    EXPECT_EQ(calls(QStringLiteral("xcrun")).constLast().args,
              (QStringList{QStringLiteral("simctl"), QStringLiteral("list"), QStringLiteral("devices"),
                           QStringLiteral("available"), QStringLiteral("-j")}));
}

TEST_F(SimulatorTest, bestDeviceIsNoneWhenTheListingCannotBeRead)
{
    const QString iPhone = simDeviceList(
        {{runtimeKey(QStringLiteral("iOS-18-2")), {simDevice(QStringLiteral("iPhone 16"), typicalIPhoneUdid())}}});
    const QString phoneArray = QStringLiteral(R"([{"name": "iPhone 16", "udid": "X"}])");
    struct Case
    {
        const char *name;
        QString listing;
    };
    const Case cases[] = {
        {"a warning before the JSON",
         QStringLiteral("objc[4242]: Class SimServiceContext is implemented in both.\n") + iPhone},
        {"not JSON",
         QStringLiteral("xcrun: error: unable to find utility \"simctl\", not a developer tool or in PATH\n")},
        {"top level is an array", QStringLiteral("[") + iPhone + QStringLiteral("]")},
        {"no devices key", QStringLiteral(R"({"runtimes": {}})")},
        {"devices is an array", QStringLiteral(R"({"devices": %1})").arg(phoneArray)},
        {"a runtime's value is not an array",
         QStringLiteral(R"({"devices": {"%1": %2, "%3": {}}})")
             .arg(runtimeKey(QStringLiteral("iOS-18-2")), phoneArray, runtimeKey(QStringLiteral("tvOS-18-2")))},
        {"an array holds something else than objects",
         QStringLiteral(R"({"devices": {"%1": [{"name": "iPhone 16", "udid": "X"}, "iPhone 15"]}})")
             .arg(runtimeKey(QStringLiteral("iOS-18-2")))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(best(c.listing), std::nullopt);
    }
}

// One scenario of the build-and-run: what the tools answer, and what must come of it.
struct RunCase
{
    const char *name;
    QList<Rule> rules;
    bool screenshot = true;
    QStringList commands; // the xcrun lines, in order, by the keys of SimulatorTest::runLine
    QStringList steps;    // the step texts
    QString outcome;      // "screenshot", "launched", "buildFailed:<errors>", "problem:<message>", "screenshotFailed"
    bool removeShotDir = false;
};

// Each scenario of the table below is a CTest test of its own: every one starts a dozen tools.
class SimulatorRunTest : public SimulatorTest, public ::testing::WithParamInterface<std::string>
{
public:
    static std::vector<std::string> caseNames()
    {
        return {
            "success with a screenshot of a running app",
            "a booted device is not booted again",
            "screenshot off: launched, no wait, no screenshot, no check",
            "boot and terminate failures are ignored",
            "a failing service listing is no crash",
            "no iPhone simulator",
            "the build fails",
            "the install fails: the last 600 characters",
            "the launch fails",
            "the screenshot fails when the folder is missing",
            "the app is gone right after its start",
        };
    }
};

TEST_P(SimulatorRunTest, buildAndRunRunsEveryStepInOrderAndStopsAtTheFirstFailure)
{
    const QString udid = typicalIPhoneUdid();
    const QString app = appDir() + QStringLiteral("/.build/Build/Products/Debug-iphonesimulator/Wetter.app");
    const QMap<QString, QString> line{
        {QStringLiteral("list"), QStringLiteral("xcrun simctl list devices available -j")},
        {QStringLiteral("build"), QStringLiteral("xcrun xcodebuild -project Wetter.xcodeproj -scheme Wetter "
                                                 "-configuration Debug -destination platform=iOS Simulator,id=%1 "
                                                 "-derivedDataPath %2/.build CODE_SIGNING_ALLOWED=NO -quiet build")
                                      .arg(udid, appDir())},
        {QStringLiteral("boot"), QStringLiteral("xcrun simctl boot ") + udid},
        {QStringLiteral("bootstatus"), QStringLiteral("xcrun simctl bootstatus %1 -b").arg(udid)},
        {QStringLiteral("install"), QStringLiteral("xcrun simctl install %1 %2").arg(udid, app)},
        {QStringLiteral("terminate"), QStringLiteral("xcrun simctl terminate %1 com.example.Wetter").arg(udid)},
        {QStringLiteral("launch"), QStringLiteral("xcrun simctl launch %1 com.example.Wetter").arg(udid)},
        {QStringLiteral("screenshot"),
         QStringLiteral("xcrun simctl io %1 screenshot %2/<seconds>.png").arg(udid, shotDir())},
        {QStringLiteral("services"), QStringLiteral("xcrun simctl spawn %1 launchctl list").arg(udid)},
    };
    const QStringList full{QStringLiteral("list"),       QStringLiteral("build"),      QStringLiteral("boot"),
                           QStringLiteral("bootstatus"), QStringLiteral("install"),    QStringLiteral("terminate"),
                           QStringLiteral("launch"),     QStringLiteral("screenshot"), QStringLiteral("services")};
    const auto upTo = [&full](const QString &last) { return full.mid(0, full.indexOf(last) + 1); };
    const QString building = QStringLiteral("Baue die App …");
    const QString starting = QStringLiteral("Starte iPhone 16 Pro …");
    const QString bundle = QStringLiteral("com.example.Wetter");

    const auto rules = [bundle](std::initializer_list<Rule> first) {
        // the listed rules come first, so they override the happy path below them
        QList<Rule> all(first);
        all << simctlList(typicalSimDeviceList()) << xcodebuildForSimulator() << simctlBoot() << simctlBootStatus()
            << simctlInstall() << simctlTerminate() << simctlLaunch() << simctlScreenshot() << simctlServices(bundle);
        return all;
    };
    const QString source = appDir() + QStringLiteral("/Wetter/ContentView.swift");
    const QString error =
        compilerMessage(source, 12, 9, QStringLiteral("error"), QStringLiteral("cannot find 'x' in scope"));
    const QString warning =
        compilerMessage(source, 20, 13, QStringLiteral("warning"),
                        QStringLiteral("variable 'y' was never mutated; consider changing to 'let' constant"));
    const QString longInstallError =
        QStringLiteral(
            "An error was encountered processing the command (domain=IXUserPresentableErrorDomain, code=1):\n") +
        repeated(
            QStringLiteral("Underlying error (domain=MIInstallerErrorDomain, code=35): Failed to load Info.plist\n"),
            12);
    const QString launchError = QStringLiteral(
        "An error was encountered processing the command (domain=FBSOpenApplicationServiceErrorDomain, code=4):\n"
        "The request to open \"com.example.Wetter\" failed.\n"
        "Underlying error (domain=FBSOpenApplicationErrorDomain, code=4):\n"
        "\tThe operation couldn’t be completed. Application info provider (FBSApplicationLibrary) returned nil for "
        "\"com.example.Wetter\"\n");
    QStringList booted = full;
    booted.removeAll(QStringLiteral("boot"));
    QJsonObject bootedPhone = simDevice(QStringLiteral("iPhone 16"), udid, QStringLiteral("Booted"));

    const RunCase cases[] = {
        {"success with a screenshot of a running app", rules({}), true, full, {building, starting}, "screenshot"},
        {"a booted device is not booted again",
         rules({simctlList(simDeviceList({{runtimeKey(QStringLiteral("iOS-18-2")), {bootedPhone}}}))}),
         true,
         booted,
         {building, QStringLiteral("Starte iPhone 16 …")},
         "screenshot"},
        {"screenshot off: launched, no wait, no screenshot, no check",
         rules({}),
         false,
         upTo(QStringLiteral("launch")),
         {building, starting},
         "launched"},
        {"boot and terminate failures are ignored",
         rules({simctlBootAlreadyBooted(), simctlTerminate(false)}),
         true,
         full,
         {building, starting},
         "screenshot"},
        {"a failing service listing is no crash",
         rules({Rule(QStringLiteral("xcrun"))
                    .args({QStringLiteral("simctl"), QStringLiteral("spawn"), QStringLiteral("**")})
                    .err(QStringLiteral("launchctl: No such file or directory\n"))
                    .exit(2)}),
         true,
         full,
         {building, starting},
         "screenshot"},
        {"no iPhone simulator",
         rules({simctlList(simDeviceList(
             {{runtimeKey(QStringLiteral("iOS-18-2")), {simDevice(QStringLiteral("iPad Pro 13-inch (M4)"), udid)}}}))}),
         true,
         upTo(QStringLiteral("list")),
         {},
         "problem:Kein iPhone-Simulator gefunden. Schau im Bereich „Einrichten“."},
        {"the build fails",
         rules({xcodebuildFails(buildFailureLog(QStringLiteral("Wetter"), {error, warning}))}),
         true,
         upTo(QStringLiteral("build")),
         {building},
         "buildFailed:" + error},
        {"the install fails: the last 600 characters",
         rules({simctlInstallFails().err(longInstallError)}),
         true,
         upTo(QStringLiteral("install")),
         {building, starting},
         "problem:Installieren im Simulator ging nicht:\n" + longInstallError.right(600)},
        {"the launch fails",
         rules({simctlLaunchFails()}),
         true,
         upTo(QStringLiteral("launch")),
         {building, starting},
         "problem:Die App ließ sich nicht starten:\n" + launchError},
        {"the screenshot fails when the folder is missing",
         rules({}),
         true,
         upTo(QStringLiteral("screenshot")),
         {building, starting},
         "screenshotFailed",
         true},
        {"the app is gone right after its start",
         rules({simctlServices()}),
         true,
         full,
         {building, starting},
         "problem:Die App ist direkt nach dem Start abgestürzt."},
    };

    const std::string wanted = GetParam();
    ASSERT_EQ(
        std::count_if(std::begin(cases), std::end(cases), [&wanted](const RunCase &c) { return wanted == c.name; }), 1);
    for (const RunCase &c : cases) {
        if (wanted != c.name) {
            continue;
        }
        SCOPED_TRACE(c.name);
        clearRules();
        clearCalls();
        QDir(appDir() + QStringLiteral("/.build")).removeRecursively();
        QDir(shotDir()).removeRecursively();
        if (!c.removeShotDir) {
            QDir().mkpath(shotDir());
        }
        addRules(c.rules);

        const StepRecorder recorder;
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        auto task = Simulator::buildAndRun(m_project, appDir(), shotDir(), c.screenshot, recorder.sink());
        EXPECT_FALSE(task.isReady());
        const Simulator::Outcome outcome = QCoro::waitFor(std::move(task));
        const qint64 after = QDateTime::currentSecsSinceEpoch();

        QStringList expected;
        for (const QString &key : c.commands) {
            expected << line.value(key);
        }
        EXPECT_EQ(xcrunLines(), expected);
        EXPECT_EQ(recorder.steps(), c.steps);
        EXPECT_TRUE(recorder.allOnGuiThread());
        for (const Call &call : calls(QStringLiteral("xcrun"))) {
            if (call.args.value(0) == QLatin1String("xcodebuild")) {
                EXPECT_EQ(call.cwd, appDir());
            }
        }

        if (c.outcome == QLatin1String("screenshot")) {
            ASSERT_TRUE(std::holds_alternative<Simulator::Screenshot>(outcome)) << ::testing::PrintToString(outcome);
            const QString file = std::get<Simulator::Screenshot>(outcome).file;
            EXPECT_EQ(calls(QStringLiteral("xcrun")).constLast().args.value(2), udid);
            const qint64 seconds = QFileInfo(file).completeBaseName().toLongLong();
            EXPECT_GE(seconds, before);
            EXPECT_LE(seconds, after);
            EXPECT_EQ(QFileInfo(file).absolutePath(), shotDir());
            EXPECT_FALSE(QImage(file).isNull());
        } else if (c.outcome == QLatin1String("launched")) {
            EXPECT_EQ(outcome, Simulator::Outcome(Simulator::Launched{}));
        } else if (c.outcome.startsWith(QLatin1String("buildFailed:"))) {
            EXPECT_EQ(outcome, Simulator::Outcome(Simulator::BuildFailed{c.outcome.mid(12)}));
        } else if (c.outcome.startsWith(QLatin1String("problem:"))) {
            EXPECT_EQ(outcome, Simulator::Outcome(Simulator::Problem{c.outcome.mid(8)}));
        } else {
            // the tool names the time-stamped file, so only the shape of the text is fixed
            ASSERT_TRUE(std::holds_alternative<Simulator::Problem>(outcome)) << ::testing::PrintToString(outcome);
            const QString message = std::get<Simulator::Problem>(outcome).message;
            EXPECT_TRUE(message.startsWith(QStringLiteral("Screenshot ging nicht:\n"))) << message.toStdString();
            EXPECT_TRUE(message.endsWith(QStringLiteral("because the folder doesn’t exist.\n")))
                << message.toStdString();
            EXPECT_FALSE(QDir(shotDir()).exists());
        }
        if (c.commands.contains(QStringLiteral("services"))) {
            EXPECT_EQ(QDir(shotDir()).entryList(QDir::Files).size(), 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, SimulatorRunTest, ::testing::ValuesIn(SimulatorRunTest::caseNames()), CaseTestName());

TEST_F(SimulatorTest, theLinkStepRunsOffTheGuiThreadRightBeforeTheBuild)
{
    writeFile(appDir() + QStringLiteral("/Wetter/ContentView.swift"),
              "import SwiftUI\nimport Quillstone\n\nstruct ContentView: View {\n    var body: some View { "
              "Text(\"Hallo\") }\n}\n");
    // the link script holds until the test releases it, which only a free GUI thread can do
    addRule(Rule(QStringLiteral("python3"))
                .args({QStringLiteral(".kestrova/link-quillstone.py")})
                .script(QStringLiteral("i=0\n"
                                       "while [ ! -f \"$KESTROVA_TOOLS_DIR/release-link\" ] && [ $i -lt 500 ]; do\n"
                                       "  sleep 0.02; i=$((i+1))\n"
                                       "done\n"
                                       "[ -f \"$KESTROVA_TOOLS_DIR/release-link\" ] && r=released || r=unreleased\n"
                                       "echo $r > \"$KESTROVA_TOOLS_DIR/link-result\"\n"
                                       "echo 'Linked Quillstone. You can now `import Quillstone`.'")));
    addRules({simctlList(typicalSimDeviceList()), xcodebuildForSimulator(), simctlBoot(), simctlBootStatus(),
              simctlInstall(), simctlTerminate(), simctlLaunch()});

    auto task = Simulator::buildAndRun(m_project, appDir(), shotDir(), false, StepSink());
    ASSERT_TRUE(waitUntil([this] { return !calls(QStringLiteral("python3")).isEmpty(); }));
    writeFile(toolsDir() + QStringLiteral("/release-link"), "");
    EXPECT_EQ(QCoro::waitFor(std::move(task)), Simulator::Outcome(Simulator::Launched{}));
    EXPECT_EQ(readFile(toolsDir() + QStringLiteral("/link-result")), "released\n");

    QStringList order;
    for (const Call &call : calls()) {
        if (call.tool == QLatin1String("python3") || call.args.value(0) == QLatin1String("xcodebuild")) {
            order << call.tool + QLatin1Char(' ') + call.args.value(0) + QLatin1Char(' ') + call.cwd;
        }
    }
    EXPECT_EQ(order, (QStringList{QStringLiteral("python3 .kestrova/link-quillstone.py ") + appDir(),
                                  QStringLiteral("xcrun xcodebuild ") + appDir()}));
}

TEST_F(SimulatorTest, buildAndRunGoesOnWhenNobodyShowsTheSteps)
{
    addRules({simctlList(typicalSimDeviceList()), xcodebuildForSimulator(), simctlBoot(), simctlBootStatus(),
              simctlInstall(), simctlTerminate(), simctlLaunch()});
    const Simulator::Outcome outcome =
        QCoro::waitFor(Simulator::buildAndRun(m_project, appDir(), shotDir(), false, StepSink()));
    EXPECT_EQ(outcome, Simulator::Outcome(Simulator::Launched{}));
}

TEST_F(SimulatorTest, problemTextsCutTheOutputAtWholeCharacters)
{
    // a tail that starts inside an emoji sequence would show a broken glyph
    const QString family = QStringLiteral("👨‍👩‍👧");
    const QString output = repeated(family, 700);
    addRules({simctlList(typicalSimDeviceList()), xcodebuildForSimulator(), simctlBoot(), simctlBootStatus(),
              simctlInstall(), simctlTerminate(), simctlLaunchFails().err(output)});
    const Simulator::Outcome outcome =
        QCoro::waitFor(Simulator::buildAndRun(m_project, appDir(), shotDir(), false, StepSink()));
    EXPECT_EQ(outcome, Simulator::Outcome(Simulator::Problem{QStringLiteral("Die App ließ sich nicht starten:\n") +
                                                             repeated(family, 600)}));
}

} // namespace
