#pragma once

#include "platform/stepsink.h"
#include "projects/projectinfo.h"
#include "runner/cancel.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>
#include <variant>

// Puts a project's app into the iOS Simulator and reads the results. Holds no state.
namespace Simulator {

// One iPhone simulator device from the simulator tool's device list.
struct Device
{
    QString udid;        // used in every device command
    QString name;        // as listed
    bool booted = false; // the listed state is exactly "Booted"

    bool operator==(const Device &) const = default;
};

// Built, installed, launched and photographed; the app was found running (or the check gave no answer).
struct Screenshot
{
    QString file;
    bool operator==(const Screenshot &) const = default;
};
// The build failed; `errors` is buildErrors() of its output.
struct BuildFailed
{
    QString errors;
    bool operator==(const BuildFailed &) const = default;
};
// A German message for the chat: no device, or installing, launching or the screenshot failed,
// or the app crashed right after its start.
struct Problem
{
    QString message;
    bool operator==(const Problem &) const = default;
};
// Built, installed and launched; no screenshot was asked for.
struct Launched
{
    bool operator==(const Launched &) const = default;
};

using Outcome = std::variant<Screenshot, BuildFailed, Problem, Launched>;

// Builds the project in `appDir` for the best iPhone simulator, boots it, installs and launches the
// app afresh and, with `screenshot`, waits, writes `shotDir`/<seconds since 1970>.png and checks
// that the app still runs. Progress texts go to `workspace` on the calling (GUI) thread; a null
// sink drops them. `cancel` ends the command that runs and starts no other. Never throws.
QCoro::Task<Outcome> buildAndRun(ProjectInfo project, QString appDir, QString shotDir, bool screenshot,
                                 StepSink workspace, Runner::Cancel cancel = {});

// The iPhone simulator to use, chosen afresh from "simctl list devices available -j": a booted
// iPhone of the newest runtime first, else one that is not an "SE", else the first; none when the
// list holds no iPhone or cannot be read.
QCoro::Task<std::optional<Device>> bestDevice(Runner::Cancel cancel = {});
// The same choice from the listing's text.
std::optional<Device> chooseDevice(const QString &listing);

// The compiler's error lines of build output (each once, at most 25), or its last 2500 characters
// when it holds none.
QString buildErrors(const QString &output);

// The arguments every Debug build of the app starts with: "xcodebuild", "-project", <target>.xcodeproj,
// "-scheme", <target>, "-configuration", "Debug", "-destination", `destination`, "-derivedDataPath",
// <appDir>/.build. The simulator and the iPhone builds add their own settings after these.
QStringList debugBuildArguments(const QString &target, const QString &appDir, const QString &destination);
// The app such a build leaves: <appDir>/.build/Build/Products/Debug-<platform>/<target>.app, where
// `platform` is "iphonesimulator" or "iphoneos".
QString debugApp(const QString &target, const QString &appDir, const QString &platform);

// The version numbers at the end of a runtime key: "…SimRuntime.iOS-18-2" gives [18, 2].
QList<qint64> runtimeVersion(const QString &key);
// True when `a` is a newer version than `b`; a longer list with an equal start is newer.
bool isNewer(const QList<qint64> &a, const QList<qint64> &b);
// Sorts runtime keys newest first; keys of equal versions keep their order.
void sortRuntimesNewestFirst(QStringList &keys);

} // namespace Simulator
