#include "appstore/screenshots.h"

#include "platform/characters.h"
#include "platform/delays.h"
#include "platform/l10n.h"
#include "platform/projectpaths.h"
#include "platform/textfiles.h"
#include "projects/project.h"
#include "projects/scaffold.h"
#include "runner/runner.h"
#include "runner/tools.h"
#include "simulator/simulator.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace AppStore {
namespace {

using namespace std::chrono_literals;

// lets the relaunched app draw its screen with the demo data before it is photographed
constexpr std::chrono::milliseconds s_settleBeforeShot = 3000ms;

const QString s_proMax = QStringLiteral("Pro Max");

void showStep(const StepSink &progress, const QString &text)
{
    if (progress) {
        progress(text);
    }
}

// "xcrun simctl …" with no working folder.
QCoro::Task<ShellResult> simctl(QStringList arguments, Runner::Cancel cancel)
{
    arguments.prepend(QStringLiteral("simctl"));
    co_return co_await Runner::run(Tools::xcrun(), arguments, std::nullopt, cancel);
}

// What a stopped capture gives; its caller has stopped and shows nothing of it.
std::optional<QString> stopped()
{
    return QString();
}

std::optional<QJsonObject> jsonObject(const QString &output)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(output.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    return document.object();
}

bool isArrayOfObjects(const QJsonValue &value)
{
    const QJsonArray array = value.toArray();
    return value.isArray() &&
           std::all_of(array.begin(), array.end(), [](const QJsonValue &element) { return element.isObject(); });
}

bool isProMax(const QJsonObject &entry)
{
    const QJsonValue name = entry.value(QLatin1String("name"));
    return name.isString() && name.toString().contains(s_proMax);
}

std::optional<QString> stringValue(const QJsonObject &entry, QLatin1String key)
{
    const QJsonValue value = entry.value(key);
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// The "Pro Max" entry of a listing that decides: `decided` once one is found, with its UDID or
// device type identifier when the entry has one.
struct Listed
{
    bool decided = false;
    std::optional<QString> value;
};

// The first "Pro Max" device, visiting the iOS runtimes from the last to the first in plain string
// order and each runtime's devices in list order.
Listed listedProMax(const QString &listing)
{
    const std::optional<QJsonObject> root = jsonObject(listing);
    const QJsonValue devices = root ? root->value(QLatin1String("devices")) : QJsonValue();
    const QJsonObject runtimes = devices.toObject();
    if (!devices.isObject() || !std::all_of(runtimes.begin(), runtimes.end(), isArrayOfObjects)) {
        return {};
    }
    QStringList keys;
    for (const QString &key : runtimes.keys()) {
        if (key.contains(QLatin1String("iOS"))) {
            keys << key;
        }
    }
    std::sort(keys.begin(), keys.end());
    for (auto key = keys.crbegin(); key != keys.crend(); ++key) {
        for (const QJsonValue &value : runtimes.value(*key).toArray()) {
            if (isProMax(value.toObject())) {
                return {true, stringValue(value.toObject(), QLatin1String("udid"))};
            }
        }
    }
    return {};
}

// The last "Pro Max" device type.
Listed listedProMaxType(const QString &listing)
{
    const std::optional<QJsonObject> root = jsonObject(listing);
    const QJsonValue types = root ? root->value(QLatin1String("devicetypes")) : QJsonValue();
    if (!isArrayOfObjects(types)) {
        return {};
    }
    const QJsonArray array = types.toArray();
    for (qsizetype i = array.size() - 1; i >= 0; --i) {
        const QJsonObject type = array.at(i).toObject();
        if (isProMax(type)) {
            return {true, stringValue(type, QLatin1String("identifier"))};
        }
    }
    return {};
}

std::optional<int> wholeNumber(const QJsonValue &value)
{
    const double number = value.toDouble();
    if (!value.isDouble() || std::trunc(number) != number || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(number);
}

std::optional<ShotPlan> readShotPlan(const QString &path)
{
    const std::optional<QByteArray> bytes = TextFiles::readBytes(path, TextFiles::smallFileLimit);
    return bytes ? ShotPlan::decode(*bytes) : std::nullopt;
}

} // namespace

std::optional<ShotPlan> ShotPlan::decode(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    const QJsonObject root = document.object();
    const QJsonValue screens = root.value(QLatin1String("screens"));
    if (!isArrayOfObjects(screens)) {
        return std::nullopt;
    }
    ShotPlan plan;
    for (const QJsonValue &screen : screens.toArray()) {
        const std::optional<int> n = wholeNumber(screen.toObject().value(QLatin1String("n")));
        if (!n) {
            return std::nullopt;
        }
        plan.screens.append(Screen{*n});
    }
    const QJsonValue languages = root.value(QLatin1String("languages"));
    if (languages.isUndefined() || languages.isNull()) {
        return plan;
    }
    if (!languages.isArray()) {
        return std::nullopt;
    }
    QStringList codes;
    for (const QJsonValue &code : languages.toArray()) {
        if (!code.isString()) {
            return std::nullopt;
        }
        codes << code.toString();
    }
    plan.languages = codes;
    return plan;
}

QString shotPlanPath(const Project &project)
{
    return QDir(project.appDir()).filePath(QStringLiteral(".kestrova/screenshots.json"));
}

QString screenshotsPrompt()
{
    return QStringLiteral(
        "Prepare App Store screenshots: implement the screenshot mode described in CLAUDE.md (\"App Store "
        "screenshots\"). Pick the 3 to 5 screens that best show what the app does, the most convincing first. Demo "
        "data must look real and friendly, in the current UI language, gender-neutral, no real people's names of "
        "celebrities or brands. Write `.kestrova/screenshots.json` with the screens and every language the app's UI "
        "supports. Make sure it compiles.");
}

QCoro::Task<bool> planScreenshots(AskSilently ask)
{
    const QString request = screenshotsPrompt();
    co_return co_await ask(request);
}

bool isSafeLanguageCode(const QString &code)
{
    static const QRegularExpression safe(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9][A-Za-z0-9_-]{0,34}")));
    return safe.match(code).hasMatch();
}

QString currentLanguageCode()
{
    const QLocale::Language language = QLocale().language();
    if (language == QLocale::C || language == QLocale::AnyLanguage) {
        return QStringLiteral("en");
    }
    const QString code = QLocale::languageToCode(language);
    return code.isEmpty() ? QStringLiteral("en") : code;
}

QStringList shotLanguages(const ShotPlan &plan)
{
    QStringList codes;
    for (const QString &code : plan.languages.value_or(QStringList())) {
        // the agent writes the plan, and each code becomes a folder name
        if (isSafeLanguageCode(code)) {
            codes << code;
        }
    }
    if (codes.isEmpty()) {
        codes << currentLanguageCode();
    }
    return codes;
}

QMap<QString, QStringList> screenshots(const Project &project)
{
    const auto everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    const QDir root(QDir(folder(project)).filePath(QStringLiteral("screenshots")));
    QMap<QString, QStringList> result;
    for (const QString &language : root.entryList(everything, QDir::Unsorted)) {
        const QDir shots(root.filePath(language));
        QStringList names;
        for (const QString &name : shots.entryList(everything, QDir::Unsorted)) {
            if (name.endsWith(QLatin1String(".png"), Qt::CaseSensitive)) {
                names << name;
            }
        }
        if (names.isEmpty()) {
            continue;
        }
        std::sort(names.begin(), names.end());
        QStringList paths;
        for (const QString &name : names) {
            paths << shots.filePath(name);
        }
        result.insert(language, paths);
    }
    return result;
}

QCoro::Task<std::optional<QString>> largestSimulator(Runner::Cancel cancel)
{
    const QStringList listDevices{QStringLiteral("list"), QStringLiteral("devices"), QStringLiteral("available"),
                                  QStringLiteral("-j")};
    const ShellResult devices = co_await simctl(listDevices, cancel);
    const Listed device = listedProMax(devices.out);
    if (device.decided) {
        co_return device.value;
    }

    const QStringList listTypes{QStringLiteral("list"), QStringLiteral("devicetypes"), QStringLiteral("-j")};
    const ShellResult types = co_await simctl(listTypes, cancel);
    const Listed type = listedProMaxType(types.out);
    if (!type.decided || !type.value) {
        co_return std::nullopt;
    }
    const QStringList create{QStringLiteral("create"), QStringLiteral("Kestrova Pro Max"), *type.value};
    const ShellResult created = co_await simctl(create, cancel);
    if (created.status != 0) {
        co_return std::nullopt;
    }
    co_return created.out.trimmed();
}

QCoro::Task<std::optional<QString>> makeScreenshots(std::shared_ptr<Project> project, StepSink progress,
                                                    Runner::Cancel cancel)
{
    const auto readPlan = [path = shotPlanPath(*project)] { return readShotPlan(path); };
    const std::optional<ShotPlan> plan = co_await Runner::onPool(readPlan);
    if (!plan || plan->screens.isEmpty()) {
        co_return Kestrova::tr(
            "Ich finde keine Liste der Screenshot-Bildschirme. Tippe noch einmal auf „Screenshots erstellen“.");
    }
    const std::optional<QString> simulator = co_await largestSimulator(cancel);
    if (cancel.isCancelled()) {
        co_return stopped();
    }
    if (!simulator) {
        co_return Kestrova::tr("Kein großer iPhone-Simulator verfügbar. Schau im Bereich „Einrichten“.");
    }
    const QString udid = *simulator;
    const ProjectInfo info = project->info();
    const QString app = QFileInfo(project->appDir()).absoluteFilePath();

    showStep(progress, Kestrova::tr("Baue die App …"));
    const auto linkStep = [info, app, cancel] {
        if (!cancel.isCancelled()) {
            Scaffold::ensureLinked(info, app);
        }
    };
    co_await Runner::onPool(linkStep);
    QStringList build =
        Simulator::debugBuildArguments(info.target, app, QStringLiteral("platform=iOS Simulator,id=") + udid);
    build << QStringLiteral("CODE_SIGNING_ALLOWED=NO") << QStringLiteral("-quiet") << QStringLiteral("build");
    const std::optional<QString> buildFolder = app;
    const ShellResult built = co_await Runner::run(Tools::xcrun(), build, buildFolder, cancel);
    if (cancel.isCancelled()) {
        co_return stopped();
    }
    if (built.status != 0) {
        co_return Kestrova::tr(
            "Die App lässt sich gerade nicht bauen. Schreib mir im Chat, was zuletzt geändert wurde.");
    }

    showStep(progress, Kestrova::tr("Starte den Simulator …"));
    const QStringList boot{QStringLiteral("boot"), udid};
    co_await simctl(boot, cancel);
    const QStringList bootStatus{QStringLiteral("bootstatus"), udid, QStringLiteral("-b")};
    co_await simctl(bootStatus, cancel);
    const QStringList overrideStatusBar{QStringLiteral("status_bar"), udid,
                                        QStringLiteral("override"),   QStringLiteral("--time"),
                                        QStringLiteral("9:41"),       QStringLiteral("--batteryState"),
                                        QStringLiteral("charged"),    QStringLiteral("--batteryLevel"),
                                        QStringLiteral("100"),        QStringLiteral("--cellularBars"),
                                        QStringLiteral("4"),          QStringLiteral("--wifiBars"),
                                        QStringLiteral("3"),          QStringLiteral("--dataNetwork"),
                                        QStringLiteral("wifi")};
    co_await simctl(overrideStatusBar, cancel);
    const QStringList install{QStringLiteral("install"), udid,
                              Simulator::debugApp(info.target, app, QStringLiteral("iphonesimulator"))};
    co_await simctl(install, cancel);

    const QStringList languages = shotLanguages(*plan);
    const QString shots = QDir(QFileInfo(folder(*project)).absoluteFilePath()).filePath(QStringLiteral("screenshots"));
    // a stopped capture keeps the screenshots that are there
    const auto clear = [top = project->dir(), shots, cancel] {
        if (!cancel.isCancelled()) {
            [[maybe_unused]] const auto ignored = ProjectPaths::remove(top, shots);
        }
    };
    co_await Runner::onPool(clear);

    for (const QString &language : languages) {
        if (cancel.isCancelled()) {
            co_return stopped();
        }
        const QDir languageFolder(QDir(shots).filePath(language));
        // the simulator writes where it is told: never through a link out of the project
        if (const std::optional<QString> refused = ProjectPaths::makeFolders(project->dir(), languageFolder.path())) {
            co_return refused;
        }
        for (const ShotPlan::Screen &screen : plan->screens) {
            const QString n = QString::number(screen.n);
            showStep(progress, Kestrova::tr("Screenshot %1 (%2) …").arg(n, language));
            const QStringList terminate{QStringLiteral("terminate"), udid, info.bundleID};
            co_await simctl(terminate, cancel);
            const QStringList launch{QStringLiteral("launch"),
                                     udid,
                                     info.bundleID,
                                     QStringLiteral("-KestrovaScreen"),
                                     n,
                                     QStringLiteral("-AppleLanguages"),
                                     QLatin1Char('(') + language + QLatin1Char(')'),
                                     QStringLiteral("-AppleLocale"),
                                     language};
            const ShellResult launched = co_await simctl(launch, cancel);
            if (launched.status != 0) {
                co_return Kestrova::tr("Die App ließ sich nicht starten:\n%1").arg(Characters::last(launched.out, 400));
            }
            co_await Delays::wait(s_settleBeforeShot);
            if (cancel.isCancelled()) {
                co_return stopped();
            }
            const QStringList shoot{QStringLiteral("io"), udid, QStringLiteral("screenshot"),
                                    languageFolder.filePath(n + QStringLiteral(".png"))};
            const ShellResult shot = co_await simctl(shoot, cancel);
            // a missing picture is a failure, never a finished capture
            if (shot.status != 0) {
                co_return Kestrova::tr("Screenshot ging nicht:\n%1").arg(Characters::last(shot.out, 400));
            }
        }
    }

    const QStringList clearStatusBar{QStringLiteral("status_bar"), udid, QStringLiteral("clear")};
    co_await simctl(clearStatusBar, cancel);
    co_return std::nullopt;
}

} // namespace AppStore
