#include "appstore/devicework.h"

#include "appstore/appstoreview.h"

namespace AppStore {

QCoro::Task<bool> runDeviceWork(QPointer<AppStoreView> view, WorkspacePtr workspace, ProjectPtr project,
                                DeviceWork work)
{
    const std::optional<Workspace::Operation> operation = workspace->beginOperation();
    if (!operation) {
        co_return false;
    }
    const StepSink progress = workspace->stepSink(*operation);
    // started outside the co_await: the call's own argument copies are no part of its expression
    QCoro::Task<std::optional<QString>> running = work(project, progress, workspace->commands(*operation));
    const std::optional<QString> problem = co_await std::move(running);
    // a stopped operation leaves the footer as the stop left it
    const bool stopped = !workspace->isCurrent(*operation);
    if (view && !stopped) {
        view->setProblem(problem);
    }
    workspace->endOperation(*operation);
    co_return !stopped && !problem;
}

} // namespace AppStore
