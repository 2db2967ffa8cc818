#pragma once

#include "agent/workspace.h"
#include "platform/stepsink.h"
#include "runner/cancel.h"

#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class AppStoreView;
class Project;

namespace AppStore {

// A capture or an upload: build and device commands that report their stages, can be stopped,
// and end with a problem or none.
using DeviceWork =
    std::function<QCoro::Task<std::optional<QString>>(std::shared_ptr<Project>, StepSink, Runner::Cancel)>;

// Runs the work as one operation of the workspace, unless another one holds it (also one that
// started while an agent request was answered); its problem goes to the sheet when it is still
// open. True when the work ran to its end, was not stopped and reported no problem.
QCoro::Task<bool> runDeviceWork(QPointer<AppStoreView> view, WorkspacePtr workspace, ProjectPtr project,
                                DeviceWork work);

} // namespace AppStore
