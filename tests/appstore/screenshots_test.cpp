#include "appstoretest.h"
#include "printers.h"
#include "steprecorder.h"
#include "xcodescripts.h"

#include "appstore/screenshots.h"
#include "platform/delays.h"
#include "runner/runner.h"

#include <QCoroTask>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QLocale>

#include <sys/stat.h>

using namespace XcodeScripts;

namespace AppStore {
void PrintTo(const ShotPlan &plan, std::ostream *os)
{
    *os << "screens [";
    for (const ShotPlan::Screen &screen : plan.screens) {
        *os << ' ' << screen.n;
    }
    *os << " ] languages ";
    if (plan.languages) {
        *os << plan.languages->join(QLatin1Char(',')).toStdString();
    } else {
        *os << "none";
    }
}
} // namespace AppStore

namespace {

using AppStore::ShotPlan;

const QString s_noPlan =
    QStringLiteral("Ich finde keine Liste der Screenshot-Bildschirme. Tippe noch einmal auf „Screenshots erstellen“.");
const QString s_noSimulator = QStringLiteral("Kein großer iPhone-Simulator verfügbar. Schau im Bereich „Einrichten“.");
const QString s_buildFailed =
    QStringLiteral("Die App lässt sich gerade nicht bauen. Schreib mir im Chat, was zuletzt geändert wurde.");
// "iPhone 16 Pro Max" of iOS 18.2 in typicalSimDeviceList()
const QString s_proMax = QStringLiteral("7C5F2B9D-3A4E-4D6C-8F8B-2E3D4C5B6A71");
const QString s_bundle = QStringLiteral("com.example.packliste123");
const QByteArray s_twoByTwo =
    R"({"screens":[{"n":2,"about":"Liste"},{"n":1,"about":"Start"}],"languages":["en","de"]})";

// The package is in place, so the link step never unpacks it; the locale is German.
class ScreenshotsTest : public AppStoreTest
{
protected:
    void SetUp() override
    {
        AppStoreTest::SetUp();
        Delays::setScale(0.01);
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        writeFile(appDir() + QStringLiteral("/Packages/Quillstone/Package.swift"), "// swift-tools-version:5.9\n");
        // the login shell is asked once per process; its query is no command of the capture
        Runner::loginPATH();
        clearCalls();
    }
    void TearDown() override
    {
        Delays::setScale(1.0);
        QLocale::setDefault(m_locale);
        AppStoreTest::TearDown();
    }

    QString appDir() const { return project->appDir(); }
    QString shotsDir() const { return appDir() + QStringLiteral("/appstore/screenshots"); }
    void writePlan(const QByteArray &json) const
    {
        writeFile(appDir() + QStringLiteral("/.kestrova/screenshots.json"), json);
    }

    // Every file below the screenshots folder, relative and sorted.
    QStringList shotFiles() const
    {
        QStringList files;
        QDirIterator it(shotsDir(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            files << QDir(shotsDir()).relativeFilePath(it.next());
        }
        files.sort();
        return files;
    }

    // A Mac with Xcode 16 and its simulators, where every command works.
    static QList<Rule> macRules()
    {
        return {simctlList(typicalSimDeviceList()),
                simctlDeviceTypes(simDeviceTypeList(typicalDeviceTypes())),
                simctlRuntimes(typicalRuntimeList()),
                xcodebuildForSimulator(),
                simctlBoot(),
                simctlBootStatus(),
                simctlStatusBar(),
                simctlInstall(),
                simctlTerminate(),
                simctlLaunch(),
                simctlScreenshot()};
    }

    // Every simctl and xcodebuild line of capturing the screens 2 and 1 in en and de on `udid`.
    QStringList captureLines(const QString &udid) const
    {
        QStringList lines{
            QStringLiteral("xcrun simctl list devices available -j"),
            QStringLiteral("xcrun xcodebuild -project Packliste.xcodeproj -scheme Packliste -configuration Debug "
                           "-destination platform=iOS Simulator,id=%1 -derivedDataPath %2/.build "
                           "CODE_SIGNING_ALLOWED=NO -quiet build")
                .arg(udid, appDir()),
            QStringLiteral("xcrun simctl boot ") + udid,
            QStringLiteral("xcrun simctl bootstatus %1 -b").arg(udid),
            QStringLiteral("xcrun simctl status_bar %1 override --time 9:41 --batteryState charged --batteryLevel 100 "
                           "--cellularBars 4 --wifiBars 3 --dataNetwork wifi")
                .arg(udid),
            QStringLiteral("xcrun simctl install %1 %2/.build/Build/Products/Debug-iphonesimulator/Packliste.app")
                .arg(udid, appDir()),
        };
        for (const QString language : {QStringLiteral("en"), QStringLiteral("de")}) {
            for (const QString n : {QStringLiteral("2"), QStringLiteral("1")}) {
                lines
                    << QStringLiteral("xcrun simctl terminate %1 %2").arg(udid, s_bundle)
                    << QStringLiteral("xcrun simctl launch %1 %2 -KestrovaScreen %3 -AppleLanguages (%4) "
                                      "-AppleLocale %4")
                           .arg(udid, s_bundle, n, language)
                    << QStringLiteral("xcrun simctl io %1 screenshot %2/%3/%4.png").arg(udid, shotsDir(), language, n);
            }
        }
        lines << QStringLiteral("xcrun simctl status_bar %1 clear").arg(udid);
        return lines;
    }

    QStringList xcrunLines() const
    {
        QStringList lines;
        for (const Call &call : calls(QStringLiteral("xcrun"))) {
            lines << call.line();
        }
        return lines;
    }

private:
    QLocale m_locale;
};

// The agent's side of askSilently: records the prompt and answers.
QCoro::Task<bool> agentAnswers(bool ok, QStringList *prompts, QString prompt)
{
    prompts->append(prompt);
    co_return ok;
}

TEST_F(ScreenshotsTest, theRequestAsksForTheScreenshotModeAndThePlan)
{
    for (const bool ok : {true, false}) {
        QStringList prompts;
        const AppStore::AskSilently ask = [&](QString prompt) { return agentAnswers(ok, &prompts, std::move(prompt)); };
        EXPECT_EQ(QCoro::waitFor(AppStore::planScreenshots(ask)), ok);
        EXPECT_EQ(prompts,
                  QStringList{QStringLiteral(
                      "Prepare App Store screenshots: implement the screenshot mode described in CLAUDE.md (\"App "
                      "Store screenshots\"). Pick the 3 to 5 screens that best show what the app does, the most "
                      "convincing first. Demo data must look real and friendly, in the current UI language, "
                      "gender-neutral, no real people's names of celebrities or brands. Write "
                      "`.kestrova/screenshots.json` with the screens and every language the app's UI supports. Make "
                      "sure it compiles.")});
    }
}

TEST_F(ScreenshotsTest, thePlanDecodesOnlyWithScreensNumbersAndTextLanguages)
{
    const auto plan = [](QList<int> numbers, std::optional<QStringList> languages) {
        ShotPlan result;
        for (const int n : numbers) {
            result.screens.append(ShotPlan::Screen{n});
        }
        result.languages = languages;
        return std::optional<ShotPlan>(result);
    };
    const std::optional<ShotPlan> unreadable;
    const QStringList deEn{QStringLiteral("de"), QStringLiteral("en")};
    struct Case
    {
        const char *json;
        std::optional<ShotPlan> plan;
    };
    const Case cases[] = {
        {R"({"screens":[{"n":1,"about":"Start"}],"languages":["de","en"]})", plan({1}, deEn)},
        {R"({"screens":[{"n":3},{"n":1},{"n":2},{"n":3}],"extra":true})", plan({3, 1, 2, 3}, std::nullopt)},
        {R"({"screens":[{"n":1}],"languages":null})", plan({1}, std::nullopt)},
        {R"({"screens":[{"n":1}],"languages":[]})", plan({1}, QStringList())},
        {R"({"screens":[],"languages":["de"]})", plan({}, QStringList{QStringLiteral("de")})},
        {R"({"screens":[{"n":2.0}]})", plan({2}, std::nullopt)},
        {R"({"languages":["de"]})", unreadable},
        {R"({"screens":null})", unreadable},
        {R"({"screens":{"n":1}})", unreadable},
        {R"({"screens":[1,2]})", unreadable},
        {R"({"screens":[{"about":"Start"}]})", unreadable},
        {R"({"screens":[{"n":"1"}]})", unreadable},
        {R"({"screens":[{"n":1.5}]})", unreadable},
        {R"({"screens":[{"n":true}]})", unreadable},
        {R"({"screens":[{"n":null}]})", unreadable},
        {R"({"screens":[{"n":1e12}]})", unreadable},
        {R"({"screens":[{"n":1}],"languages":"de"})", unreadable},
        {R"({"screens":[{"n":1}],"languages":["de",1]})", unreadable},
        {R"({"screens":[{"n":1}],"languages":["de",null]})", unreadable},
        {R"([{"n":1}])", unreadable},
        {R"({"screens":[{"n":1}])", unreadable},
        {"", unreadable},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(ShotPlan::decode(c.json), c.plan);
    }
}

TEST_F(ScreenshotsTest, onlySafeLanguageCodesBecomeFoldersAndNoneLeftMeansTheLocalesLanguage)
{
    const QString longest = QStringLiteral("a").repeated(35);
    const QStringList german{QStringLiteral("de")};
    struct Case
    {
        const char *name;
        std::optional<QStringList> languages;
        QStringList chosen;
    };
    const Case cases[] = {
        {"as planned", QStringList{QStringLiteral("en"), QStringLiteral("de")},
         QStringList{QStringLiteral("en"), QStringLiteral("de")}},
        {"regions, scripts and the longest code",
         QStringList{QStringLiteral("zh-Hans"), QStringLiteral("pt_BR"), QStringLiteral("en-GB"), longest},
         QStringList{QStringLiteral("zh-Hans"), QStringLiteral("pt_BR"), QStringLiteral("en-GB"), longest}},
        {"no languages", std::nullopt, german},
        {"an empty list", QStringList(), german},
        {"unsafe codes dropped, order kept",
         QStringList{QStringLiteral("../../Library"), QStringLiteral("fr"), QStringLiteral("a/b"),
                     QStringLiteral("en")},
         QStringList{QStringLiteral("fr"), QStringLiteral("en")}},
        {"nothing safe left",
         QStringList{QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral(".hidden"),
                     QStringLiteral("-rf"), QStringLiteral("_x"), QStringLiteral("de\\en"), QStringLiteral("de en"),
                     QStringLiteral("de\n"), QStringLiteral("ü"), QStringLiteral("/tmp"), longest + QLatin1Char('a')},
         german},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ShotPlan plan;
        plan.languages = c.languages;
        EXPECT_EQ(AppStore::shotLanguages(plan), c.chosen);
    }

    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    EXPECT_EQ(AppStore::shotLanguages(ShotPlan()), QStringList{QStringLiteral("ja")});
    // a locale without a language code
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(AppStore::shotLanguages(ShotPlan()), QStringList{QStringLiteral("en")});
}

TEST_F(ScreenshotsTest, theLargestSimulatorIsAListedProMaxOrOneMadeFromTheLastProMaxType)
{
    const QString created = QStringLiteral("E3F1A2B4-5C6D-4E7F-8A9B-0C1D2E3F4A5B");
    const QString listDevices = QStringLiteral("xcrun simctl list devices available -j");
    const QString listTypes = QStringLiteral("xcrun simctl list devicetypes -j");
    const QString create = QStringLiteral("xcrun simctl create Kestrova Pro Max ") + typicalProMaxType();
    const QString withoutProMax = simDeviceList(
        {{runtimeKey(QStringLiteral("iOS-18-2")),
          {simDevice(typicalIPhoneName(), typicalIPhoneUdid()),
           simDevice(QStringLiteral("iPhone 16"), QStringLiteral("8D6A3C0E-4B5F-4E7D-9A9C-3F4E5D6C7B82"))}}});
    QJsonObject nameless = simDevice(QStringLiteral("iPhone 15 Pro Max"), QString());
    nameless.remove(QStringLiteral("udid"));
    QJsonArray typesWithoutProMax;
    QJsonArray typeWithoutIdentifier;
    for (const QJsonValue &type : typicalDeviceTypes()) {
        QJsonObject object = type.toObject();
        if (!object.value(QLatin1String("name")).toString().contains(QLatin1String("Pro Max"))) {
            typesWithoutProMax.append(object);
        } else if (object.value(QLatin1String("name")).toString() == QLatin1String("iPhone 16 Pro Max")) {
            object.remove(QStringLiteral("identifier"));
        }
        typeWithoutIdentifier.append(object);
    }
    const Rule noSimctl = Rule(QStringLiteral("xcrun"))
                              .args({QStringLiteral("simctl"), QStringLiteral("list"), QStringLiteral("**")})
                              .err(QStringLiteral("xcrun: error: unable to find utility \"simctl\", not a developer "
                                                  "tool or in PATH\n"))
                              .exit(72);

    struct Case
    {
        const char *name;
        QList<Rule> rules;
        std::optional<QString> udid;
        QStringList commands;
    };
    const Case cases[] = {
        {"the Pro Max of the newest iOS runtime", {simctlList(typicalSimDeviceList())}, s_proMax, {listDevices}},
        {"runtimes from the last in plain string order, devices in list order",
         {simctlList(simDeviceList({{runtimeKey(QStringLiteral("iOS-17-5")),
                                     {simDevice(QStringLiteral("iPhone 15 Pro Max"),
                                                QStringLiteral("0A1B2C3D-4E5F-4061-8273-94A5B6C7D8E9"))}},
                                    {runtimeKey(QStringLiteral("iOS-18-2")),
                                     {simDevice(typicalIPhoneName(), typicalIPhoneUdid()),
                                      simDevice(QStringLiteral("iPhone 16 Pro Max"), s_proMax),
                                      simDevice(QStringLiteral("iPhone 15 Pro Max"),
                                                QStringLiteral("1B2C3D4E-5F60-4172-8384-A5B6C7D8E9F0"))}},
                                    {runtimeKey(QStringLiteral("watchOS-11-2")),
                                     {simDevice(QStringLiteral("Apple Watch Series 10 (46mm)"),
                                                QStringLiteral("B09D6F3B-7E8C-4BA0-8D2F-6C7B8A9FAEB5"))}}}))},
         s_proMax,
         {listDevices}},
        {"the deciding Pro Max has no UDID: nothing is created",
         {simctlList(simDeviceList({{runtimeKey(QStringLiteral("iOS-18-2")), {nameless}}}))},
         std::nullopt,
         {listDevices}},
        {"no Pro Max device: one is made from the last Pro Max type",
         {simctlList(withoutProMax), simctlCreate(created)},
         created,
         {listDevices, listTypes, create}},
        {"an unreadable device list goes on to the types",
         {Rule(QStringLiteral("xcrun"))
              .args({QStringLiteral("simctl"), QStringLiteral("list"), QStringLiteral("devices"), QStringLiteral("**")})
              .out(QStringLiteral("== Devices ==\n-- iOS 18.2 --\n")),
          simctlCreate(created)},
         created,
         {listDevices, listTypes, create}},
        {"no Pro Max type",
         {simctlList(withoutProMax), simctlDeviceTypes(simDeviceTypeList(typesWithoutProMax))},
         std::nullopt,
         {listDevices, listTypes}},
        {"the last Pro Max type has no identifier",
         {simctlList(withoutProMax), simctlDeviceTypes(simDeviceTypeList(typeWithoutIdentifier))},
         std::nullopt,
         {listDevices, listTypes}},
        {"creating fails",
         {simctlList(withoutProMax), simctlCreateFails()},
         std::nullopt,
         {listDevices, listTypes, create}},
        {"no simulator tool", {noSimctl}, std::nullopt, {listDevices, listTypes}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearRules();
        clearCalls();
        QFile::remove(toolsDir() + QStringLiteral("/simctl-created"));
        addRules(c.rules);
        addRules(macRules());
        EXPECT_EQ(QCoro::waitFor(AppStore::largestSimulator()), c.udid);
        EXPECT_EQ(xcrunLines(), c.commands);
    }
}

TEST_F(ScreenshotsTest, aCreatedSimulatorIsReusedByLaterRuns)
{
    const QString created = QStringLiteral("E3F1A2B4-5C6D-4E7F-8A9B-0C1D2E3F4A5B");
    const QList<SimRuntime> iPhones{
        {runtimeKey(QStringLiteral("iOS-18-2")), {simDevice(typicalIPhoneName(), typicalIPhoneUdid())}}};
    QList<SimRuntime> withCreated = iPhones;
    withCreated[0].devices.append(simDevice(QStringLiteral("Kestrova Pro Max"), created));
    addRules({simctlListUntilCreated(simDeviceList(iPhones), simDeviceList(withCreated)), simctlCreate(created)});
    addRules(macRules());

    EXPECT_EQ(QCoro::waitFor(AppStore::largestSimulator()), created);
    EXPECT_EQ(QCoro::waitFor(AppStore::largestSimulator()), created);
    EXPECT_EQ(xcrunLines(), (QStringList{QStringLiteral("xcrun simctl list devices available -j"),
                                         QStringLiteral("xcrun simctl list devicetypes -j"),
                                         QStringLiteral("xcrun simctl create Kestrova Pro Max ") + typicalProMaxType(),
                                         QStringLiteral("xcrun simctl list devices available -j")}));
}

TEST_F(ScreenshotsTest, capturesEveryScreenInEveryLanguageWithEveryCommandInOrder)
{
    writePlan(s_twoByTwo);
    writeFile(appDir() + QStringLiteral("/Packliste/ContentView.swift"),
              "import SwiftUI\nimport Quillstone\n\nstruct ContentView: View {\n    var body: some View { "
              "Text(\"Packliste\") }\n}\n");
    writeFile(shotsDir() + QStringLiteral("/fr/1.png"), "an earlier run's screenshot");
    addRule(Rule(QStringLiteral("python3"))
                .args({QStringLiteral(".kestrova/link-quillstone.py")})
                .out(QStringLiteral("Linked Quillstone. You can now `import Quillstone`.\n")));
    addRules(macRules());

    const StepRecorder recorder;
    auto task = AppStore::makeScreenshots(project, recorder.sink());
    EXPECT_FALSE(task.isReady());
    EXPECT_EQ(QCoro::waitFor(std::move(task)), std::nullopt);

    QStringList expected = captureLines(s_proMax);
    expected.insert(1, QStringLiteral("python3 .kestrova/link-quillstone.py"));
    EXPECT_EQ(callLines(), expected);
    for (const Call &call : calls()) {
        const bool inApp = call.tool == QLatin1String("python3") || call.args.value(0) == QLatin1String("xcodebuild");
        EXPECT_EQ(call.cwd == appDir(), inApp) << call.line().toStdString();
    }
    EXPECT_EQ(recorder.steps(),
              (QStringList{QStringLiteral("Baue die App …"), QStringLiteral("Starte den Simulator …"),
                           QStringLiteral("Screenshot 2 (en) …"), QStringLiteral("Screenshot 1 (en) …"),
                           QStringLiteral("Screenshot 2 (de) …"), QStringLiteral("Screenshot 1 (de) …")}));
    EXPECT_TRUE(recorder.allOnGuiThread());

    EXPECT_EQ(shotFiles(), (QStringList{QStringLiteral("de/1.png"), QStringLiteral("de/2.png"),
                                        QStringLiteral("en/1.png"), QStringLiteral("en/2.png")}));
    const QMap<QString, QStringList> listed = AppStore::screenshots(*project);
    EXPECT_EQ(listed.keys(), (QStringList{QStringLiteral("de"), QStringLiteral("en")}));
    EXPECT_EQ(listed.value(QStringLiteral("en")),
              (QStringList{shotsDir() + QStringLiteral("/en/1.png"), shotsDir() + QStringLiteral("/en/2.png")}));
    EXPECT_EQ(QImage(shotsDir() + QStringLiteral("/de/2.png")).size(), QSize(1206, 2622));
}

TEST_F(ScreenshotsTest, aStopReportsWhyAndKeepsWhatWasTaken)
{
    const QStringList full = captureLines(s_proMax);
    const QString launchError =
        QStringLiteral("An error was encountered processing the command "
                       "(domain=FBSOpenApplicationServiceErrorDomain, code=4):\n"
                       "The request to open \"com.example.packliste123\" failed.\n") +
        QStringLiteral("Underlying error (domain=FBSOpenApplicationErrorDomain, code=4): The app crashed on start.\n")
            .repeated(6);
    const QString screenshotError =
        QStringLiteral("Detected file type 'PNG' from extension\n"
                       "An error was encountered processing the command (domain=com.apple.CoreSimulator.SimError, "
                       "code=405):\nUnable to lookup in current state: Shutdown\n");
    const QString earlier = QStringLiteral("fr/1.png");
    const QString listDevices = QStringLiteral("xcrun simctl list devices available -j");

    struct Case
    {
        const char *name;
        std::optional<QByteArray> plan;
        QList<Rule> rules; // before the Mac's own
        QString message;
        QStringList commands;
        QStringList left;
    };
    const Case cases[] = {
        {"no plan", std::nullopt, {}, s_noPlan, {}, {earlier}},
        {"a plan that does not decode", QByteArray(R"({"screens":[{"n":"1"}]})"), {}, s_noPlan, {}, {earlier}},
        {"a plan without screens", QByteArray(R"({"screens":[],"languages":["de"]})"), {}, s_noPlan, {}, {earlier}},
        {"a plan that is a FIFO", QByteArray("fifo"), {}, s_noPlan, {}, {earlier}},
        {"no large simulator",
         s_twoByTwo,
         {simctlList(simDeviceList(
              {{runtimeKey(QStringLiteral("iOS-18-2")), {simDevice(typicalIPhoneName(), typicalIPhoneUdid())}}})),
          simctlCreateFails()},
         s_noSimulator,
         {listDevices, QStringLiteral("xcrun simctl list devicetypes -j"),
          QStringLiteral("xcrun simctl create Kestrova Pro Max ") + typicalProMaxType()},
         {earlier}},
        {"the build fails",
         s_twoByTwo,
         {xcodebuildFails(
             buildFailureLog(QStringLiteral("Packliste"),
                             {compilerMessage(appDir() + QStringLiteral("/Packliste/ContentView.swift"), 3, 9,
                                              QStringLiteral("error"), QStringLiteral("cannot find 'x' in scope"))}))},
         s_buildFailed,
         full.mid(0, 2),
         {earlier}},
        {"the launch of the second screen of the first language fails",
         s_twoByTwo,
         {simctlLaunchFails()
              .args({QStringLiteral("simctl"), QStringLiteral("launch"), QStringLiteral("*"), QStringLiteral("*"),
                     QStringLiteral("-KestrovaScreen"), QStringLiteral("1"), QStringLiteral("**")})
              .err(launchError)},
         QStringLiteral("Die App ließ sich nicht starten:\n") + launchError.right(400),
         full.mid(0, 11),
         {QStringLiteral("en/2.png")}},
        {"a screenshot fails",
         s_twoByTwo,
         {simctlScreenshotFails().args({QStringLiteral("simctl"), QStringLiteral("io"), QStringLiteral("*"),
                                        QStringLiteral("screenshot"), QStringLiteral("re:.*/en/1\\.png")})},
         QStringLiteral("Screenshot ging nicht:\n") + screenshotError,
         full.mid(0, 12),
         {QStringLiteral("en/2.png")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearRules();
        clearCalls();
        QFile::remove(appDir() + QStringLiteral("/.kestrova/screenshots.json"));
        if (c.plan == "fifo") {
            const QString plan = appDir() + QStringLiteral("/.kestrova/screenshots.json");
            QDir().mkpath(QFileInfo(plan).path());
            ASSERT_EQ(::mkfifo(QFile::encodeName(plan).constData(), 0600), 0); // would block a reader
        } else if (c.plan) {
            writePlan(*c.plan);
        }
        QDir(shotsDir()).removeRecursively();
        writeFile(shotsDir() + QLatin1Char('/') + earlier, "an earlier run's screenshot");
        addRules(c.rules);
        addRules(macRules());

        EXPECT_EQ(QCoro::waitFor(AppStore::makeScreenshots(project, StepSink())), c.message);
        EXPECT_EQ(xcrunLines(), c.commands);
        EXPECT_EQ(shotFiles(), c.left);
    }
}

TEST_F(ScreenshotsTest, unsafeLanguageCodesNeverLeaveTheScreenshotsFolder)
{
    writePlan(R"({"screens":[{"n":1}],"languages":["../../../Packliste-kopie","/tmp/x",".."]})");
    addRules(macRules());

    EXPECT_EQ(QCoro::waitFor(AppStore::makeScreenshots(project, StepSink())), std::nullopt);

    EXPECT_EQ(shotFiles(), QStringList{QStringLiteral("de/1.png")});
    EXPECT_FALSE(QFileInfo::exists(projectRoot() + QStringLiteral("/Packliste-kopie")));
    EXPECT_TRUE(xcrunLines().contains(QStringLiteral("xcrun simctl launch %1 %2 -KestrovaScreen 1 -AppleLanguages "
                                                     "(de) -AppleLocale de")
                                          .arg(s_proMax, s_bundle)));
}

TEST_F(ScreenshotsTest, theListingHoldsLanguagesWithPNGFilesInPlainStringOrder)
{
    EXPECT_TRUE(AppStore::screenshots(*project).isEmpty());

    for (const char *file : {"en/2.png", "en/10.png", "en/1.png", "en/notes.txt", "de/1.png", "fr/1.PNG", "ja/.png"}) {
        writeFile(shotsDir() + QLatin1Char('/') + QLatin1String(file), "png");
    }
    writeFile(shotsDir() + QStringLiteral("/README.png"), "a file, not a language");
    QDir().mkpath(shotsDir() + QStringLiteral("/es"));

    const QMap<QString, QStringList> listed = AppStore::screenshots(*project);
    EXPECT_EQ(listed.keys(), (QStringList{QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("ja")}));
    EXPECT_EQ(listed.value(QStringLiteral("en")),
              (QStringList{shotsDir() + QStringLiteral("/en/1.png"), shotsDir() + QStringLiteral("/en/10.png"),
                           shotsDir() + QStringLiteral("/en/2.png")}));
}

} // namespace
