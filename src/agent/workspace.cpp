#include "agent/workspace.h"

#include "agent/agentevent.h"
#include "agent/claudeagent.h"
#include "agent/deviceactions.h"
#include "agent/quotamodel.h"
#include "platform/characters.h"
#include "platform/l10n.h"
#include "projects/scaffold.h"
#include "runner/runner.h"

#include <QCoroSignal>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QHash>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>

namespace {

const QString s_firstMessagePrefix = QStringLiteral("This is the app idea. Build a first, beautiful version.\n\n");
const QString s_reviewPrompt = QStringLiteral(
    "Here is a screenshot of the running app: %1\n"
    "Look at it with a critical designer's eye. Are there visible problems (cut-off or overlapping text, content "
    "under the notch or home indicator, poor contrast, empty screen, error message)? If so, fix them. If everything "
    "is fine, reply only with PASST.");
const QString s_fixPrompt = QStringLiteral("The build failed. Fix these errors:\n\n");
// what the agent says when it is asked to resume a session it no longer has
const QString s_lostSession = QStringLiteral("No conversation found with session ID");

// The workspaces that still exist, by their project: a project trashed and made anew under the
// same folder name is another project with a workspace of its own.
QHash<const Project *, std::weak_ptr<Workspace>> &registry()
{
    // never destroyed: a workspace may be released during the application's shutdown
    static auto *const s_registry = new QHash<const Project *, std::weak_ptr<Workspace>>;
    return *s_registry;
}

// The first wish of an app: no session to resume and no answer of the agent in the chat yet.
bool isFirstWish(const Project &project)
{
    if (project.info().sessionID) {
        return false;
    }
    const QList<ChatMessage> &messages = project.messages();
    // from the end: an app that exists has an answer among its latest entries
    return std::none_of(messages.crbegin(), messages.crend(),
                        [](const ChatMessage &m) { return m.role == ChatMessage::Role::assistant; });
}

// "PASST" as a word of its own in the upper-cased reply, so "angepasst" does not count.
bool passes(const QString &reply)
{
    static const QRegularExpression word(QStringLiteral("(?<!\\w)PASST(?!\\w)"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    return word.match(reply.toUpper()).hasMatch();
}

// The tools that write or edit files, whatever the interface language of their step texts.
bool changesFiles(const QString &tool)
{
    return tool == QLatin1String("Write") || tool == QLatin1String("Edit") || tool == QLatin1String("MultiEdit");
}

bool containsAny(const QString &text, std::initializer_list<const char *> needles)
{
    return std::any_of(needles.begin(), needles.end(),
                       [&text](const char *needle) { return text.contains(QLatin1String(needle)); });
}

void writeSupportFiles(const ProjectInfo &info, const QString &appDir)
{
    try {
        Scaffold::writeSupportFiles(info, appDir);
    } catch (...) {
        // the agent runs anyway; what is missing shows in its work
    }
}

} // namespace

struct Workspace::AskState
{
    Operation operation = 0;
    bool userTurn = false;
    bool ok = true;
    QString reply;
    bool changedFiles = false;
};

Workspace::Workspace(ProjectPtr project)
    : m_project(std::move(project))
    , m_agent(std::make_unique<ClaudeAgent>())
{
    // a project sent to the Trash ends what runs on it
    connect(m_project.get(), &Project::detached, this, &Workspace::stop);
    // its chat is shown and worked on: read it before the others
    m_project->readChatSoon();
}

Workspace::~Workspace()
{
    const Project *const key = m_project.get();
    if (registry().value(key).expired()) {
        registry().remove(key);
    }
}

std::shared_ptr<Workspace> Workspace::open(const ProjectPtr &project)
{
    const Project *const key = project.get();
    if (std::shared_ptr<Workspace> existing = registry().value(key).lock()) {
        return existing;
    }
    // released later, so the last owner may let go from inside one of the workspace's own signals
    const std::shared_ptr<Workspace> workspace(new Workspace(project), [](Workspace *w) { w->deleteLater(); });
    registry().insert(key, workspace);
    return workspace;
}

void Workspace::setBusy(bool busy)
{
    if (!busy) {
        m_current = 0;
        m_commands.cancel();
    }
    if (m_busy == busy) {
        return;
    }
    m_busy = busy;
    Q_EMIT busyChanged(m_busy);
}

void Workspace::setStep(const QString &step)
{
    if (m_step == step) {
        return;
    }
    m_step = step;
    Q_EMIT stepChanged(m_step);
}

void Workspace::setPhone(const std::optional<Phone::Info> &phone)
{
    if (m_phone == phone) {
        return;
    }
    m_phone = phone;
    Q_EMIT phoneChanged();
}

QString Workspace::model()
{
    return QSettings().value(QStringLiteral("model"), QStringLiteral("sonnet")).toString();
}

bool Workspace::autoReview()
{
    return QSettings().value(QStringLiteral("autoReview"), true).toBool();
}

std::optional<Workspace::Operation> Workspace::beginOperation()
{
    if (m_busy || m_project->isDetached()) {
        return std::nullopt;
    }
    setBusy(true);
    m_current = ++m_lastOperation;
    // its children start once those of a stopped operation before it have ended
    m_commands = Runner::Cancel::after(m_commands);
    m_project->setCommands(m_commands);
    return m_current;
}

Runner::Cancel Workspace::commands(Operation operation) const
{
    return isCurrent(operation) ? m_commands : Runner::Cancel::cancelled();
}

bool Workspace::isCurrent(Operation operation) const
{
    return operation != 0 && m_current == operation;
}

void Workspace::showStep(Operation operation, const QString &step)
{
    if (isCurrent(operation)) {
        setStep(step);
    }
}

StepSink Workspace::stepSink(Operation operation)
{
    return [workspace = weak_from_this(), operation](const QString &step) {
        if (const std::shared_ptr<Workspace> owner = workspace.lock()) {
            owner->showStep(operation, step);
        }
    };
}

void Workspace::endOperation(Operation operation)
{
    if (!isCurrent(operation)) {
        return;
    }
    setBusy(false);
    setStep(QString());
}

void Workspace::stop()
{
    // ends the agent child or the command that runs, and whatever the operation would start next
    setBusy(false);
    setStep(QString());
}

void Workspace::endAll()
{
    QList<Runner::Cancel> ending;
    for (const std::weak_ptr<Workspace> &entry : std::as_const(registry())) {
        if (const WorkspacePtr workspace = entry.lock()) {
            workspace->stop();
            ending << workspace->m_commands;
        }
    }
    const auto ended = [&ending] {
        return std::all_of(ending.cbegin(), ending.cend(), [](const Runner::Cancel &c) { return c.hasEnded(); });
    };
    if (ended()) {
        return;
    }
    // a child killed after the grace ends at once; the agent's output closes soon after its end
    constexpr auto s_longest = Runner::Cancel::killGrace + std::chrono::seconds(3);
    constexpr auto s_lookAgain = std::chrono::milliseconds(10);
    QEventLoop loop;
    QTimer look;
    connect(&look, &QTimer::timeout, &loop, [&loop, &ended] {
        if (ended()) {
            loop.quit();
        }
    });
    look.start(s_lookAgain);
    QTimer::singleShot(s_longest, &loop, &QEventLoop::quit);
    loop.exec();
}

void Workspace::start(QCoro::Task<> task)
{
    ++m_runningTasks;
    QCoro::connect(std::move(task), this, &Workspace::taskEnded);
}

void Workspace::taskEnded()
{
    --m_runningTasks;
}

void Workspace::post(ChatMessage::Role role, const QString &text)
{
    if (m_project->isDetached()) {
        return;
    }
    m_project->append(ChatMessage::make(role, text));
    m_project->save();
}

bool Workspace::send(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || m_busy || m_project->isDetached()) {
        return false;
    }
    if (!m_project->isChatLoaded()) {
        start(sendWhenRead(trimmed));
        return true;
    }
    const QString prompt = isFirstWish(*m_project) ? s_firstMessagePrefix + trimmed : trimmed;
    post(ChatMessage::Role::user, trimmed);
    start(run(prompt));
    return true;
}

QCoro::Task<> Workspace::sendWhenRead(QString text)
{
    const std::shared_ptr<Workspace> self = shared_from_this();
    const std::optional<Operation> begun = beginOperation();
    if (!begun) {
        co_return;
    }
    co_await chatRead();
    // what the person sent is theirs, also when they stopped the wait
    const QString prompt = isFirstWish(*m_project) ? s_firstMessagePrefix + text : text;
    post(ChatMessage::Role::user, text);
    if (isCurrent(*begun)) {
        co_await turn(*begun, prompt);
    }
}

QCoro::Task<> Workspace::chatRead()
{
    const ProjectPtr project = m_project;
    project->readChatSoon();
    while (!project->isChatLoaded()) {
        co_await qCoro(project.get(), &Project::chatLoaded);
    }
}

QCoro::Task<> Workspace::run(QString prompt)
{
    const std::shared_ptr<Workspace> self = shared_from_this();
    const std::optional<Operation> begun = beginOperation();
    if (!begun) {
        co_return;
    }
    co_await turn(*begun, std::move(prompt));
}

QCoro::Task<> Workspace::turn(Operation operation, QString prompt)
{
    const std::shared_ptr<Workspace> self = shared_from_this();
    const std::optional<QString> reply = co_await ask(operation, prompt, true, false, true);
    int rounds = 0;
    bool reviewAllowed = true;
    // a stopped turn finishes the step it is in and starts no build or agent run after it
    bool buildAgain = reply.has_value();
    while (buildAgain && isCurrent(operation)) {
        buildAgain = false;
        const Built outcome = co_await buildAndRun(operation);
        if (const auto *shot = std::get_if<Simulator::Screenshot>(&outcome)) {
            if (reviewAllowed && autoReview() && isCurrent(operation)) {
                showStep(operation, Kestrova::tr("Schaue mir das Ergebnis an …"));
                const std::optional<QString> review =
                    co_await ask(operation, s_reviewPrompt.arg(shot->file), false, true, true);
                if (review && !passes(*review) && m_changedFiles) {
                    reviewAllowed = false;
                    buildAgain = true;
                }
            }
        } else if (const auto *failed = std::get_if<Simulator::BuildFailed>(&outcome)) {
            if (!isCurrent(operation)) {
                // stopped during the build: its failure is no news
            } else if (rounds >= maxFixRounds) {
                post(ChatMessage::Role::error, Kestrova::tr("Ich bekomme die App gerade nicht fehlerfrei gebaut. "
                                                            "Beschreib mir am besten noch einmal, was du möchtest."));
            } else {
                showStep(operation, Kestrova::tr("Behebe einen Fehler …"));
                const std::optional<QString> fixed =
                    co_await ask(operation, s_fixPrompt + failed->errors, false, false, true);
                if (fixed) {
                    ++rounds;
                    buildAgain = true;
                }
            }
        } else if (const auto *problem = std::get_if<Simulator::Problem>(&outcome)) {
            if (isCurrent(operation)) {
                post(ChatMessage::Role::error, problem->message);
            }
        }
    }
    finish(operation);
}

QCoro::Task<std::optional<QString>> Workspace::ask(Operation operation, QString prompt, bool userTurn, bool review,
                                                   bool report)
{
    if (isCurrent(operation)) {
        m_changedFiles = false;
    }
    const QString appDir = m_project->appDir();
    const auto supportFiles = [info = m_project->info(), appDir] { writeSupportFiles(info, appDir); };
    co_await Runner::onPool(supportFiles);
    if (!isCurrent(operation)) {
        co_return std::nullopt;
    }
    if (userTurn) {
        showStep(operation, Kestrova::tr("Denke nach …"));
    }

    const auto state = std::make_shared<AskState>();
    state->operation = operation;
    state->userTurn = userTurn;
    const std::weak_ptr<Workspace> workspace = weak_from_this();
    ClaudeAgent::EventHandler onEvent = [workspace, state](const AgentEvent &event) {
        if (const std::shared_ptr<Workspace> owner = workspace.lock()) {
            owner->handle(event, *state);
        }
    };
    co_await m_agent->run(prompt, appDir, m_project->info().sessionID, model(), std::move(onEvent),
                          commands(operation));

    if (!state->ok || !isCurrent(operation)) {
        co_return std::nullopt;
    }
    if (!userTurn && report) {
        if (review && passes(state->reply)) {
            post(ChatMessage::Role::status, Kestrova::tr("Ich habe mir das Ergebnis angesehen. Sieht gut aus."));
        } else if (state->changedFiles) {
            post(ChatMessage::Role::status, Kestrova::tr("Ich habe noch etwas nachgebessert."));
        }
    }
    co_return state->reply;
}

void Workspace::handle(const AgentEvent &event, AskState &state)
{
    if (const auto *session = std::get_if<AgentEvent::Session>(&event)) {
        ProjectInfo info = m_project->info();
        if (info.sessionID != session->id) {
            info.sessionID = session->id;
            m_project->setInfo(info);
            m_project->save();
        }
    } else if (const auto *step = std::get_if<AgentEvent::Step>(&event)) {
        showStep(state.operation, step->text + QStringLiteral(" …"));
        if (changesFiles(step->tool)) {
            state.changedFiles = true;
            if (isCurrent(state.operation)) {
                m_changedFiles = true;
            }
        }
    } else if (const auto *finished = std::get_if<AgentEvent::Finished>(&event)) {
        if (!isCurrent(state.operation)) {
            // the person stopped it (or trashed the project): no answer, and no failure to report
            state.ok = false;
        } else if (finished->isError) {
            state.ok = false;
            // a session the agent has lost would make every later turn fail the same way
            if (finished->text.contains(s_lostSession, Qt::CaseInsensitive)) {
                ProjectInfo info = m_project->info();
                info.sessionID.reset();
                m_project->setInfo(info);
            }
            post(ChatMessage::Role::error, friendlyAgentError(finished->text));
        } else {
            state.reply = finished->text;
            if (state.userTurn) {
                post(ChatMessage::Role::assistant, finished->text);
            }
        }
    } else if (const auto *update = std::get_if<AgentEvent::QuotaUpdate>(&event)) {
        QuotaModel::shared().setQuota(update->quota);
    }
}

QCoro::Task<Workspace::Built> Workspace::buildAndRun(Operation operation)
{
    const ProjectInfo info = m_project->info();
    const QString appDir = m_project->appDir();
    const QString shotDir = QDir(m_project->dir()).filePath(QStringLiteral("screens"));
    const Built outcome =
        co_await Simulator::buildAndRun(info, appDir, shotDir, true, stepSink(operation), commands(operation));
    if (std::holds_alternative<Simulator::Screenshot>(outcome) && isCurrent(operation)) {
        post(ChatMessage::Role::status, Kestrova::tr("Neue Version ist fertig."));
    }
    co_return outcome;
}

void Workspace::finish(Operation operation)
{
    // a stopped turn runs nothing more, the quota probe included
    if (!isCurrent(operation)) {
        return;
    }
    endOperation(operation);
    start(afterTurn());
}

QCoro::Task<> Workspace::afterTurn()
{
    const std::shared_ptr<Workspace> self = shared_from_this();
    co_await ClaudeAgent::refreshQuota();
    warnIfQuotaLow();
}

void Workspace::finishSilently(Operation operation)
{
    if (!isCurrent(operation)) {
        return;
    }
    endOperation(operation);
    start(ClaudeAgent::refreshQuota());
}

QCoro::Task<bool> Workspace::askSilently(QString prompt)
{
    const std::shared_ptr<Workspace> self = shared_from_this();
    const std::optional<Operation> begun = beginOperation();
    if (!begun) {
        co_return false;
    }
    const Operation operation = *begun;
    co_await chatRead();
    showStep(operation, Kestrova::tr("Denke nach …"));
    const std::optional<QString> reply = co_await ask(operation, prompt, false, false, false);
    finishSilently(operation);
    co_return reply.has_value();
}

Workspace::AskSilently Workspace::silentAsker()
{
    return [self = shared_from_this()](QString prompt) { return self->askSilently(std::move(prompt)); };
}

QString Workspace::friendlyAgentError(const QString &text)
{
    const QString lower = text.toLower();
    if (containsAny(lower, {"not logged in", "authentication", "/login", "invalid api key"})) {
        return Kestrova::tr("Claude Code ist nicht angemeldet. Geh auf „Einrichten“ und tippe bei „Bei Claude "
                            "angemeldet“ auf „Anmelden“.");
    }
    // the agent also words it "You've hit your 5-hour limit · resets 1:30pm"
    const bool limit = containsAny(lower, {"rate limit", "usage limit", "limit reached"}) ||
                       (lower.contains(QLatin1String("hit your")) && lower.contains(QLatin1String("limit")));
    if (limit) {
        const std::optional<Quota> quota = QuotaModel::shared().quota();
        const auto ahead = [](const std::optional<Quota::Window> &window) {
            return window && window->resetsAt.isValid() && window->resetsAt > QDateTime::currentDateTimeUtc();
        };
        // the reset time of the window that ran out: the week's when it is used up or the text says so
        const bool weekly = lower.contains(QLatin1String("weekly")) || (quota && quota->week && quota->week->used >= 1);
        if (weekly && quota && ahead(quota->week)) {
            return Kestrova::tr("Dein Claude-Kontingent für diese Woche ist aufgebraucht. Ab %1 geht es hier weiter.")
                .arg(Quota::resetText(quota->week->resetsAt));
        }
        if (!weekly && quota && ahead(quota->fiveHour)) {
            return Kestrova::tr("Deine Claude-Sitzung ist gerade aufgebraucht. Ab %1 geht es hier weiter.")
                .arg(Quota::resetText(quota->fiveHour->resetsAt));
        }
        return Kestrova::tr("Dein Claude-Kontingent ist gerade aufgebraucht. Es füllt sich nach einiger Zeit wieder "
                            "auf. Danach geht es hier weiter.");
    }
    return Kestrova::tr("Da ist etwas schiefgegangen: %1").arg(Characters::first(text, 400));
}

void Workspace::warnIfQuotaLow()
{
    const std::optional<Quota> quota = QuotaModel::shared().quota();
    if (!quota || !quota->fiveHour) {
        return;
    }
    const Quota::Window window = *quota->fiveHour;
    // an instant that is no valid time has no whole number of seconds to name its warning by
    if (!window.resetsAt.isValid() || window.resetsAt <= QDateTime::currentDateTimeUtc()) {
        return;
    }
    const double rest = window.used < 1 ? 1 - window.used : 0;
    if (rest >= 0.20) {
        return;
    }
    const int level = rest < 0.05 ? 2 : 1;
    const QString key = QStringLiteral("warned-%1-%2").arg(window.resetsAt.toSecsSinceEpoch()).arg(level);
    QSettings settings;
    if (settings.value(key).toBool()) {
        return;
    }
    settings.setValue(key, true);
    post(ChatMessage::Role::error,
         Kestrova::tr("Deine aktuelle Claude-Sitzung ist fast aufgebraucht: noch %1 frei, wieder voll ab %2.")
             .arg(percentText(rest), Quota::resetText(window.resetsAt)));
}

void Workspace::runInSimulator()
{
    DeviceActions::runInSimulator(*this);
}

QCoro::Task<> Workspace::runInSimulatorTask()
{
    return DeviceActions::runInSimulatorTask(*this);
}

void Workspace::installOnPhone()
{
    DeviceActions::installOnPhone(*this);
}

QCoro::Task<> Workspace::installOnPhoneTask(Phone::Info phone)
{
    return DeviceActions::installOnPhoneTask(*this, std::move(phone));
}

std::unique_ptr<PhoneWatch> Workspace::watchPhone()
{
    return std::make_unique<PhoneWatch>(weak_from_this());
}
