#pragma once

#include "agent/phonewatch.h"
#include "phone/phone.h"
#include "platform/stepsink.h"
#include "projects/chatmessage.h"
#include "projects/project.h"
#include "runner/cancel.h"
#include "simulator/simulator.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class ClaudeAgent;
struct AgentEvent;

// The build loop of one open project: a message of the person becomes one turn (the agent
// changes the app, the app is built, started in the Simulator and photographed, the agent looks
// at the result once and fixes failed builds), and every result becomes an entry of the
// project's chat. It is also the one place that says whether the project is busy and what it is
// doing, so a turn, a silent agent request and the device actions never run at once.
//
// Owned through std::shared_ptr and made by open(). A running operation holds its workspace (and
// so its project) until it ends, so a turn outlives its chat screen and still saves every entry.
// Everything here is used on the GUI thread.
class Workspace : public QObject, public std::enable_shared_from_this<Workspace>
{
    Q_OBJECT

public:
    // The outcome of buildAndRun(): the simulator's own cases with their payloads.
    using Built = Simulator::Outcome;
    // One running operation; a stop or a later operation makes it no longer current.
    using Operation = quint64;
    // A silent agent request as a plain function: true when the agent finished without an error.
    using AskSilently = std::function<QCoro::Task<bool>(QString prompt)>;

    // How many fix rounds one turn may spend on failed builds.
    static constexpr int maxFixRounds = 2;

    // The workspace of `project`: the one that still exists for this same project (held by a
    // screen or by an operation that is still running), otherwise a new one. The main window
    // calls this when the person chooses a project, so a turn still running in the background
    // is shown again instead of a second workspace working on the same project. A project made
    // anew in the folder of a trashed one gets a workspace of its own.
    static std::shared_ptr<Workspace> open(const ProjectPtr &project);
    ~Workspace() override;

    const ProjectPtr &project() const { return m_project; }

    // True while an operation on the project runs.
    bool busy() const { return m_busy; }
    // Setting it to false also means that no operation is current any more.
    void setBusy(bool busy);
    // What the running operation is doing now; empty when idle.
    QString step() const { return m_step; }
    void setStep(const QString &step);
    // The connected iPhone, kept current by watchPhone().
    std::optional<Phone::Info> phone() const { return m_phone; }
    void setPhone(const std::optional<Phone::Info> &phone);

    // The settings "model" (default "sonnet") and "autoReview" (default on), read afresh each time.
    static QString model();
    static bool autoReview();

    // The project's agent; while one of its runs goes on, it holds the agent child.
    ClaudeAgent *agent() const { return m_agent.get(); }
    // Whether the agent run of the current ask wrote or edited a file.
    bool changedFiles() const { return m_changedFiles; }

    // Starts a turn with the person's message unless it is blank or the workspace is busy; whether
    // the message was taken.
    bool send(const QString &text);
    // One turn: the agent's answer, builds, the review and the fix rounds.
    QCoro::Task<> run(QString prompt);
    // An agent request of the publishing screen: false at once while busy; posts no entry but an
    // error entry when the agent fails; true when the agent finished without an error.
    QCoro::Task<bool> askSilently(QString prompt);
    // askSilently() of this workspace as a plain function; it holds the workspace.
    AskSilently silentAsker();

    // The stop buttons: ends the running operation with its agent child or command and makes the
    // workspace idle at once. The stopped operation starts nothing more and posts nothing (no
    // error for the ended agent either); the next operation's first command waits until its
    // children have ended. Also called when the project goes to the Trash.
    void stop();

    // The quit: stops every operation that runs on any project, as the stop buttons do, and waits,
    // with the event loop running, until their children have ended. A child that ignores the
    // termination is killed after the runner's grace, so the wait stays within about that grace.
    static void endAll();

    // "Im Simulator ausprobieren": builds and starts the app in the Simulator, unless busy.
    void runInSimulator();
    QCoro::Task<> runInSimulatorTask();
    // Builds, installs and starts the app on the connected iPhone, unless busy or none is there.
    void installOnPhone();
    QCoro::Task<> installOnPhoneTask(Phone::Info phone);
    // Looks for a connected iPhone now and 4 seconds after each look has ended, keeping phone()
    // current. The chat screen owns the watch; deleting it ends the watch. It does not keep the
    // workspace alive.
    std::unique_ptr<PhoneWatch> watchPhone();

    // The protocol every long operation follows. beginOperation() gives none while busy (or once
    // the project is detached), otherwise sets busy and makes the new operation current;
    // commands() is the handle its children run under, cancelled by a stop; showStep() and
    // stepSink() show its progress while it is current; endOperation() makes a current operation
    // idle again and leaves busy and step alone once a stop or another operation has taken over.
    std::optional<Operation> beginOperation();
    bool isCurrent(Operation operation) const;
    Runner::Cancel commands(Operation operation) const;
    void showStep(Operation operation, const QString &step);
    // Progress texts for the simulator and iPhone operations; holds the workspace weakly.
    StepSink stepSink(Operation operation);
    void endOperation(Operation operation);

    // How many tasks of this workspace are still running (turns, requests, device actions and
    // the quota checks after them); 0 once everything has ended.
    int runningTasks() const { return m_runningTasks; }

    // The German chat text for the error text of a failed agent run.
    static QString friendlyAgentError(const QString &text);
    // Warns in the chat, once per reset time and level, when the current five-hour window of the
    // agent is almost used up.
    void warnIfQuotaLow();

Q_SIGNALS:
    void busyChanged(bool busy);
    void stepChanged(const QString &step);
    void phoneChanged();

private:
    struct AskState;
    // the device actions run as operations of the workspace and post to its chat
    friend class DeviceActions;

    explicit Workspace(ProjectPtr project);

    // The person's message once the chat has been read, then the turn.
    QCoro::Task<> sendWhenRead(QString text);
    QCoro::Task<> turn(Operation operation, QString prompt);
    // Returns once the project's chat has been read, so nothing is added before its older entries.
    QCoro::Task<> chatRead();
    QCoro::Task<std::optional<QString>> ask(Operation operation, QString prompt, bool userTurn, bool review,
                                            bool report);
    void handle(const AgentEvent &event, AskState &state);
    QCoro::Task<Built> buildAndRun(Operation operation);
    void finish(Operation operation);
    void finishSilently(Operation operation);
    QCoro::Task<> afterTurn();

    // Appends a new entry to the chat and saves the project.
    void post(ChatMessage::Role role, const QString &text);
    // Keeps a task running to its end without anyone awaiting it.
    void start(QCoro::Task<> task);
    void taskEnded();

    ProjectPtr m_project;
    bool m_busy = false;
    QString m_step;
    std::optional<Phone::Info> m_phone;
    std::unique_ptr<ClaudeAgent> m_agent;
    bool m_changedFiles = false;

    Operation m_current = 0;
    Operation m_lastOperation = 0;
    // the children of the current operation, or of the last one
    Runner::Cancel m_commands;
    int m_runningTasks = 0;
};

using WorkspacePtr = std::shared_ptr<Workspace>;
