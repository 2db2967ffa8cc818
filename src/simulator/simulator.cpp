#include "simulator/simulator.h"

#include "platform/characters.h"
#include "platform/delays.h"
#include "platform/l10n.h"
#include "platform/projectpaths.h"
#include "projects/scaffold.h"
#include "runner/runner.h"
#include "runner/tools.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <chrono>

namespace Simulator {
namespace {

using namespace std::chrono_literals;

// lets the freshly launched app draw its first screen before it is photographed
constexpr std::chrono::milliseconds settleBeforeScreenshot = 2500ms;

// What a cancelled run gives; its caller has stopped and shows nothing of it.
Outcome stopped()
{
    return Problem{QString()};
}

void showStep(const StepSink &workspace, const QString &text)
{
    if (workspace) {
        workspace(text);
    }
}

bool isArrayOfObjects(const QJsonValue &value)
{
    if (!value.isArray()) {
        return false;
    }
    const QJsonArray array = value.toArray();
    return std::all_of(array.begin(), array.end(), [](const QJsonValue &element) { return element.isObject(); });
}

} // namespace

QList<qint64> runtimeVersion(const QString &key)
{
    const QString tail = key.split(QStringLiteral("iOS-")).constLast();
    QList<qint64> version;
    for (const QString &piece : tail.split(QLatin1Char('-'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 number = piece.toLongLong(&ok, 10);
        if (ok) {
            version.append(number);
        }
    }
    return version;
}

bool isNewer(const QList<qint64> &a, const QList<qint64> &b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (a[i] != b[i]) {
            return a[i] > b[i];
        }
    }
    return a.size() > b.size();
}

void sortRuntimesNewestFirst(QStringList &keys)
{
    std::stable_sort(keys.begin(), keys.end(),
                     [](const QString &a, const QString &b) { return isNewer(runtimeVersion(a), runtimeVersion(b)); });
}

std::optional<Device> chooseDevice(const QString &listing)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(listing.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    const QJsonValue devicesValue = document.object().value(QLatin1String("devices"));
    if (!devicesValue.isObject()) {
        return std::nullopt;
    }
    const QJsonObject runtimes = devicesValue.toObject();
    if (!std::all_of(runtimes.begin(), runtimes.end(), isArrayOfObjects)) {
        return std::nullopt;
    }

    QStringList keys;
    for (const QString &key : runtimes.keys()) {
        if (key.contains(QLatin1String("iOS"))) {
            keys.append(key);
        }
    }
    sortRuntimesNewestFirst(keys);

    QList<Device> collected;
    for (const QString &key : keys) {
        for (const QJsonValue &value : runtimes.value(key).toArray()) {
            const QJsonObject object = value.toObject();
            const QJsonValue name = object.value(QLatin1String("name"));
            const QJsonValue udid = object.value(QLatin1String("udid"));
            if (!name.isString() || !name.toString().startsWith(QLatin1String("iPhone")) || !udid.isString()) {
                continue;
            }
            collected.append({udid.toString(), name.toString(),
                              object.value(QLatin1String("state")).toString() == QLatin1String("Booted")});
        }
    }

    const auto booted = std::find_if(collected.cbegin(), collected.cend(), [](const Device &d) { return d.booted; });
    if (booted != collected.cend()) {
        return *booted;
    }
    const auto notSE = std::find_if(collected.cbegin(), collected.cend(),
                                    [](const Device &d) { return !d.name.contains(QLatin1String("SE")); });
    if (notSE != collected.cend()) {
        return *notSE;
    }
    if (!collected.isEmpty()) {
        return collected.first();
    }
    return std::nullopt;
}

QCoro::Task<std::optional<Device>> bestDevice(Runner::Cancel cancel)
{
    const QStringList arguments{QStringLiteral("simctl"), QStringLiteral("list"), QStringLiteral("devices"),
                                QStringLiteral("available"), QStringLiteral("-j")};
    const ShellResult listing = co_await Runner::run(Tools::xcrun(), arguments, std::nullopt, cancel);
    co_return chooseDevice(listing.out);
}

QStringList debugBuildArguments(const QString &target, const QString &appDir, const QString &destination)
{
    return {QStringLiteral("xcodebuild"),
            QStringLiteral("-project"),
            target + QStringLiteral(".xcodeproj"),
            QStringLiteral("-scheme"),
            target,
            QStringLiteral("-configuration"),
            QStringLiteral("Debug"),
            QStringLiteral("-destination"),
            destination,
            QStringLiteral("-derivedDataPath"),
            QDir(appDir).filePath(QStringLiteral(".build"))};
}

QString debugApp(const QString &target, const QString &appDir, const QString &platform)
{
    return QDir(appDir).filePath(QStringLiteral(".build/Build/Products/Debug-%1/%2.app").arg(platform, target));
}

QString buildErrors(const QString &output)
{
    QStringList errors;
    QSet<QString> seen;
    for (const QString &line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.contains(QLatin1String("error:")) && !seen.contains(line)) {
            seen.insert(line);
            errors.append(line);
        }
    }
    const QString joined = errors.mid(0, 25).join(QLatin1Char('\n'));
    return joined.isEmpty() ? Characters::last(output, 2500) : joined;
}

QCoro::Task<Outcome> buildAndRun(ProjectInfo project, QString appDir, QString shotDir, bool screenshot,
                                 StepSink workspace, Runner::Cancel cancel)
{
    const std::optional<Device> best = co_await bestDevice(cancel);
    if (cancel.isCancelled()) {
        co_return stopped();
    }
    if (!best) {
        co_return Problem{Kestrova::tr("Kein iPhone-Simulator gefunden. Schau im Bereich „Einrichten“.")};
    }
    const Device device = *best;
    const QString xcrun = Tools::xcrun();

    showStep(workspace, Kestrova::tr("Baue die App …"));
    const auto linkStep = [project, appDir, cancel] {
        if (!cancel.isCancelled()) {
            Scaffold::ensureLinked(project, appDir);
        }
    };
    co_await Runner::onPool(linkStep);

    QStringList build =
        debugBuildArguments(project.target, appDir, QStringLiteral("platform=iOS Simulator,id=") + device.udid);
    build << QStringLiteral("CODE_SIGNING_ALLOWED=NO") << QStringLiteral("-quiet") << QStringLiteral("build");
    const std::optional<QString> buildFolder = appDir;
    const ShellResult built = co_await Runner::run(xcrun, build, buildFolder, cancel);
    if (built.status != 0) {
        co_return BuildFailed{buildErrors(built.out)};
    }

    showStep(workspace, Kestrova::tr("Starte %1 …").arg(device.name));
    const QStringList bootStatus{QStringLiteral("simctl"), QStringLiteral("bootstatus"), device.udid,
                                 QStringLiteral("-b")};
    if (!device.booted) {
        const QStringList boot{QStringLiteral("simctl"), QStringLiteral("boot"), device.udid};
        co_await Runner::run(xcrun, boot, std::nullopt, cancel);
    }
    co_await Runner::run(xcrun, bootStatus, std::nullopt, cancel);

    const QString app = debugApp(project.target, appDir, QStringLiteral("iphonesimulator"));
    const QStringList install{QStringLiteral("simctl"), QStringLiteral("install"), device.udid, app};
    const ShellResult installed = co_await Runner::run(xcrun, install, std::nullopt, cancel);
    if (installed.status != 0) {
        co_return Problem{
            Kestrova::tr("Installieren im Simulator ging nicht:\n%1").arg(Characters::last(installed.out, 600))};
    }

    const QStringList terminate{QStringLiteral("simctl"), QStringLiteral("terminate"), device.udid, project.bundleID};
    co_await Runner::run(xcrun, terminate, std::nullopt, cancel);
    const QStringList launch{QStringLiteral("simctl"), QStringLiteral("launch"), device.udid, project.bundleID};
    const ShellResult launched = co_await Runner::run(xcrun, launch, std::nullopt, cancel);
    if (launched.status != 0) {
        co_return Problem{
            Kestrova::tr("Die App ließ sich nicht starten:\n%1").arg(Characters::last(launched.out, 600))};
    }
    if (!screenshot) {
        co_return Launched{};
    }

    co_await Delays::wait(settleBeforeScreenshot);
    if (cancel.isCancelled()) {
        co_return stopped();
    }
    const QString file =
        QDir(shotDir).filePath(QString::number(QDateTime::currentSecsSinceEpoch()) + QStringLiteral(".png"));
    // the simulator writes where it is told: never through a linked folder out of the project
    if (std::optional<QString> refused = ProjectPaths::checkFolders(QFileInfo(QDir(appDir).absolutePath()).path(),
                                                                    QDir(shotDir).absoluteFilePath(file))) {
        co_return Problem{*refused};
    }
    const QStringList shoot{QStringLiteral("simctl"), QStringLiteral("io"), device.udid, QStringLiteral("screenshot"),
                            file};
    const ShellResult shot = co_await Runner::run(xcrun, shoot, std::nullopt, cancel);
    if (shot.status != 0) {
        co_return Problem{Kestrova::tr("Screenshot ging nicht:\n%1").arg(Characters::last(shot.out, 400))};
    }

    const QStringList services{QStringLiteral("simctl"), QStringLiteral("spawn"), device.udid,
                               QStringLiteral("launchctl"), QStringLiteral("list")};
    const ShellResult running = co_await Runner::run(xcrun, services, std::nullopt, cancel);
    if (running.status == 0 && !running.out.contains(project.bundleID)) {
        co_return Problem{Kestrova::tr("Die App ist direkt nach dem Start abgestürzt.")};
    }
    co_return Screenshot{file};
}

} // namespace Simulator
