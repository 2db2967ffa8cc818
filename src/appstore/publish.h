#pragma once

#include "platform/stepsink.h"
#include "runner/cancel.h"

#include <QByteArray>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

class Project;

// The release: an archive signed automatically with the person's development team, exported
// straight to App Store Connect by Xcode's own tools. Signing and upload use the Apple ID that
// Xcode holds; no password, token or key passes through Kestrova, only the team identifier.
namespace AppStore {

// "ExportOptions.plist": an XML property list asking for an upload to App Store Connect, signed
// automatically with `teamID`, with managed version and build numbers and uploaded symbols.
QByteArray exportOptions(const QString &teamID);

// Archives the app into "appstore/build/<target>.xcarchive" (the folder made anew) and uploads it.
// None when the upload went through, and then the project records the time; else a German
// message. Progress texts go to `progress` on the calling (GUI) thread. The caller holds the
// workspace busy while it runs. `cancel` ends the command that runs; a stopped upload starts no
// further command and records no upload.
QCoro::Task<std::optional<QString>> publish(std::shared_ptr<Project> project, StepSink progress,
                                            Runner::Cancel cancel = {});

// The German advice for the output of a failed archive or export: the first rule whose words the
// output holds (in any letter case), else its error lines.
QString describeUploadError(const QString &output);

} // namespace AppStore
