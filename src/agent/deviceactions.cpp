/*
 * Starts two device operations of a Workspace: building and running the app in the simulator, and
 * installing it on the chosen phone. Each public entry point returns at once while the workspace
 * is busy and otherwise hands a coroutine to workspace.start. Each task begins an operation and
 * waits for chatRead. It then runs the build or install with the operation's step sink and cancel
 * handle. If the operation is no longer current, it stops silently; otherwise it posts the outcome
 * to the chat and ends the operation.
 */
#include "agent/deviceactions.h"

#include "agent/workspace.h"
#include "platform/l10n.h"
#include "runner/runner.h"
#include "runner/tools.h"

#include <QDir>

void DeviceActions::runInSimulator(Workspace &workspace)
{
    if (workspace.m_busy) {
        return;
    }
    workspace.start(runInSimulatorTask(workspace));
}

QCoro::Task<> DeviceActions::runInSimulatorTask(Workspace &workspace)
{
    // The shared pointer keeps the workspace alive across the suspensions below; shared_from_this
    // needs the workspace to be owned by a std::shared_ptr.
    const std::shared_ptr<Workspace> self = workspace.shared_from_this();
    const std::optional<Workspace::Operation> begun = self->beginOperation();
    // When no operation is granted, the task ends without touching the chat.
    if (!begun) {
        co_return;
    }
    const Workspace::Operation operation = *begun;
    co_await self->chatRead();
    const ProjectPtr &project = self->m_project;
    const ProjectInfo info = project->info();
    const QString appDir = project->appDir();
    const QString shotDir = QDir(project->dir()).filePath(QStringLiteral("screens"));
    // The same cancel handle goes to the build and to the command that opens the Simulator.
    const Runner::Cancel cancel = self->commands(operation);
    const Workspace::Built outcome =
        co_await Simulator::buildAndRun(info, appDir, shotDir, false, self->stepSink(operation), cancel);
    if (!self->isCurrent(operation)) {
        co_return; // stopped: nothing of it is shown
    }
    // The outcome has three cases. A failed build gets a fixed request for details, a problem
    // shows its own message, and anything else counts as success.
    if (std::holds_alternative<Simulator::BuildFailed>(outcome)) {
        self->post(ChatMessage::Role::error,
                   Kestrova::tr("Die App lässt sich gerade nicht bauen. Schreib mir kurz, was "
                                "du zuletzt geändert haben wolltest, dann repariere ich es."));
    } else if (const auto *problem = std::get_if<Simulator::Problem>(&outcome)) {
        self->post(ChatMessage::Role::error, problem->message);
    } else if (Tools::behavesAsMac()) {
        // brings the Simulator to the front; on Linux without the stand-ins no such program runs
        const QStringList arguments{QStringLiteral("-a"), QStringLiteral("Simulator")};
        Runner::runSync(Tools::open(), arguments, std::nullopt, std::nullopt, cancel);
    }
    self->endOperation(operation);
}

void DeviceActions::installOnPhone(Workspace &workspace)
{
    // Without a chosen phone, a tap does nothing.
    if (workspace.m_busy || !workspace.m_phone) {
        return;
    }
    // The phone is passed by value, so the task keeps the phone it started with even if m_phone
    // changes meanwhile.
    workspace.start(installOnPhoneTask(workspace, *workspace.m_phone));
}

QCoro::Task<> DeviceActions::installOnPhoneTask(Workspace &workspace, Phone::Info phone)
{
    const std::shared_ptr<Workspace> self = workspace.shared_from_this();
    const std::optional<Workspace::Operation> begun = self->beginOperation();
    if (!begun) {
        co_return;
    }
    const Workspace::Operation operation = *begun;
    co_await self->chatRead();
    const std::optional<QString> failure =
        co_await Phone::install(self->m_project->info(), self->m_project->appDir(), phone, self->stepSink(operation),
                                self->commands(operation));
    if (!self->isCurrent(operation)) {
        co_return; // stopped: nothing of it is shown
    }
    // No failure text means the install succeeded.
    if (failure) {
        self->post(ChatMessage::Role::error, *failure);
    } else {
        self->post(ChatMessage::Role::status, Kestrova::tr("Die App läuft jetzt auf %1.").arg(phone.name));
    }
    self->endOperation(operation);
}
