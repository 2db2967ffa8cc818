#pragma once

#include "platform/stepsink.h"
#include "projects/projectinfo.h"
#include "runner/cancel.h"

#include <QByteArray>
#include <QString>

#include <QCoroTask>

#include <optional>

// Operations on an iPhone connected to the Mac. Holds no state.
namespace Phone {

// One connected iPhone as the device tool lists it.
struct Info
{
    QString udid;              // hardware identifier: the destination of the device build
    QString identifier;        // the device tool's identifier: the target of install and launch
    QString name;              // "iPhone" when the list gives none
    bool developerMode = true; // false only when the list says "disabled"

    bool operator==(const Info &) const = default;
};

// The first usable connected iPhone (iOS, paired, connected, reachable), or none; every failure
// of the device tool or its list counts as none. The list's temporary file is always removed.
QCoro::Task<std::optional<Info>> detect();
// The same choice from the device tool's JSON text.
std::optional<Info> firstUsable(const QByteArray &json);

// The ten-character signing team of the first "Apple Development" certificate in the keychain, or
// none. The two blocking tool runs go to the runner's pool; the certificate's temporary file is
// always removed. `cancel` ends them.
QCoro::Task<std::optional<QString>> developmentTeam(Runner::Cancel cancel = {});

// Builds the app in `dir` for `phone` with automatic signing, installs and launches it there.
// None on success, else a German message for the person. Progress texts go to `workspace` on the
// calling (GUI) thread. `cancel` ends the command that runs and starts no other.
QCoro::Task<std::optional<QString>> install(ProjectInfo project, QString dir, Info phone, StepSink workspace,
                                            Runner::Cancel cancel = {});

// The German instruction for the output of a failed device command.
QString hint(const QString &output, const Info &phone);

// Removes a temporary file, ignoring every error.
void removeTemporaryFile(const QString &path);

} // namespace Phone
