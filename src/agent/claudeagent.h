#pragma once

#include "agent/agentevent.h"
#include "runner/cancel.h"

#include <QJsonObject>
#include <QLatin1String>
#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QProcess;

// The Claude Code agent `claude` of one workspace. A run starts the agent in a project folder,
// streams its events to a handler on the GUI thread and always ends with exactly one
// AgentEvent::Finished. The agent holds the child of its current run, so a stop button can end
// it. Everything here is used on the GUI thread.
class ClaudeAgent : public QObject
{
    Q_OBJECT

public:
    // Receives the events of a run one at a time, on the GUI thread.
    using EventHandler = std::function<void(const AgentEvent &)>;

    // A model the person can choose: `id` goes after "--model"; `label` is the German
    // translation key (QT_TRANSLATE_NOOP), shown through title().
    struct Model
    {
        QString id;
        const char *label;
        QString title() const;
    };

    // Whether the agent is logged in, and a German status text for the setup screen.
    struct LoginStatus
    {
        bool loggedIn = false;
        QString text;
        bool operator==(const LoginStatus &) const = default;
    };

    // The "authMethod" of a sign-in with the person's own Claude subscription.
    static constexpr QLatin1String subscriptionAuthMethod{"claude.ai"};

    explicit ClaudeAgent(QObject *parent = nullptr);
    ~ClaudeAgent() override;

    // Runs the agent in `folder` with `prompt` on its standard input, resuming `sessionID` when
    // given (a new session otherwise; its identifier arrives as an AgentEvent::Session) with
    // model `model`. Completes once the run's last event, always one AgentEvent::Finished, has
    // been handled; never fails. One run at a time: the caller keeps a second from starting.
    // `cancel` ends the child like the runner's commands; a cancelled handle starts none.
    QCoro::Task<> run(QString prompt, QString folder, std::optional<QString> sessionID, QString model,
                      EventHandler onEvent, Runner::Cancel cancel = {});

    // The child of the current run (none again once it has exited and been waited for; after a
    // failed launch, the process object that never started).
    QProcess *process() const;
    // The current run's child is running.
    bool isRunning() const;
    // Terminates the current run's child, with what it started, while it runs, and says whether it did; the run then
    // ends by itself with an error result. A child that never started or has ended is left alone.
    bool stop();

    // The models offered to the person, in order: sonnet, opus, haiku.
    static const QList<Model> &models();

    // Asks `claude auth status` whether the agent is logged in; never fails.
    static QCoro::Task<LoginStatus> loginStatus();

    // Runs one tiny quota probe of the agent and stores every quota it reports in
    // QuotaModel::shared(); returns at once while another probe is running.
    static QCoro::Task<> refreshQuota();
    // A quota probe is running.
    static bool probing();

private:
    std::shared_ptr<QProcess> m_process;
};
