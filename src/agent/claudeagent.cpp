#include "agent/claudeagent.h"

#include "agent/outputpipe.h"
#include "agent/quotamodel.h"
#include "platform/delays.h"
#include "platform/l10n.h"
#include "runner/runner.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QTimer>
#include <QUuid>

#include <chrono>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

bool s_probing = false;

// How long the output stays readable after the child has exited, for what is still in flight.
constexpr auto s_closeOutputAfter = 1500ms;
// After the result, the child gets this many sleeps to end by itself before it is terminated.
constexpr int s_graceSleeps = 50;
constexpr auto s_graceSleep = 100ms;

// How long the reader hands over events before it lets the event loop run (and paint them).
constexpr auto s_sliceBudget = 4ms;

const char *const s_allowedTools = "Read,Write,Edit,MultiEdit,Glob,Grep,Bash(xcodebuild *),Bash(ls *),"
                                   "Bash(python3 .kestrova/*),Bash(swift .kestrova/*)";

// German on purpose: it asks the agent to answer in the person's language.
const char *const s_appendedSystemPrompt =
    "Du baust gerade eine iPhone-App für eine Person, die nicht programmiert. Antworte am Ende in ihrer Sprache "
    "mit 1–3 kurzen, freundlichen Sätzen, was sich in der App geändert hat und was sie jetzt ausprobieren kann. "
    "Keine Fachbegriffe, keine Dateinamen, kein Code, keine Befehle in dieser Antwort. Wenn ein wichtiges Detail "
    "fehlt, frag kurz nach, statt zu raten. Halte dich an CLAUDE.md.";

// QObjects here may be released from inside one of their own signals.
struct DeleteLater
{
    void operator()(QObject *object) const { object->deleteLater(); }
};

// The bytes a run's child has written to its error output, appended by the error-output handler
// and read once at the end of the run.
struct ErrBuffer
{
    QByteArray d;
    QMutex lock;

    void append(const QByteArray &bytes)
    {
        const QMutexLocker locker(&lock);
        d.append(bytes);
    }
    QByteArray take()
    {
        const QMutexLocker locker(&lock);
        return std::exchange(d, QByteArray());
    }
};

std::optional<QString> findClaude()
{
    return Runner::which(QStringLiteral("claude"));
}

QProcessEnvironment processEnvironment(const Environment &environment)
{
    QProcessEnvironment result;
    for (auto it = environment.cbegin(); it != environment.cend(); ++it) {
        result.insert(it.key(), it.value());
    }
    return result;
}

// The start of every command line: print mode with the streamed JSON lines of `model`.
QStringList streamArguments(const QString &model)
{
    return {QStringLiteral("-p"),        QStringLiteral("--output-format"), QStringLiteral("stream-json"),
            QStringLiteral("--verbose"), QStringLiteral("--model"),         model};
}

QStringList runArguments(const QString &model, const std::optional<QString> &sessionID)
{
    return streamArguments(model) +
           QStringList{
               QStringLiteral("--permission-mode"),
               QStringLiteral("acceptEdits"),
               QStringLiteral("--allowedTools"),
               QString::fromLatin1(s_allowedTools),
               QStringLiteral("--append-system-prompt"),
               QString::fromUtf8(s_appendedSystemPrompt),
               sessionID ? QStringLiteral("--resume") : QStringLiteral("--session-id"),
               sessionID ? *sessionID : QUuid::createUuid().toString(QUuid::WithoutBraces).toLower(),
           };
}

// A tiny, cheap request whose only purpose is the agent's rate-limit report.
QStringList probeArguments()
{
    return streamArguments(QStringLiteral("haiku")) + QStringList{
                                                          QStringLiteral("--tools"),
                                                          QString(),
                                                          QStringLiteral("--system-prompt"),
                                                          QStringLiteral("Reply with: ok"),
                                                          QStringLiteral("--strict-mcp-config"),
                                                          QStringLiteral("--setting-sources"),
                                                          QString(),
                                                          QStringLiteral("--no-session-persistence"),
                                                      };
}

bool isRunning(const QProcess &process)
{
    return process.state() != QProcess::NotRunning;
}

// In the child: a process group of its own, so ending the agent also ends what it started.
void leadOwnGroup()
{
    ::setpgid(0, 0);
}

// Sends `signal` to the child's process group while the child runs.
void signalGroup(const QProcess &process, int signal)
{
    const auto pid = pid_t(process.processId());
    if (isRunning(process) && pid > 0) {
        ::kill(-pid, signal);
    }
}

// Passes the process's state changes on through a public signal: awaiting the private
// QProcess::stateChanged through QCoro binds a reference to its null QPrivateSignal argument.
class StateWatch : public QObject
{
    Q_OBJECT

public:
    explicit StateWatch(QProcess *process)
    {
        connect(process, &QProcess::stateChanged, this, [this] { Q_EMIT changed(); });
    }

Q_SIGNALS:
    void changed();
};

// Resumes once the launch has succeeded or failed; true when the child runs (or already ran).
QCoro::Task<bool> launched(QProcess *process)
{
    const StateWatch watch(process);
    while (process->state() == QProcess::Starting) {
        co_await qCoro(&watch, &StateWatch::changed);
    }
    co_return !(process->state() == QProcess::NotRunning && process->error() == QProcess::FailedToStart);
}

QCoro::Task<> exited(QProcess *process)
{
    while (isRunning(*process)) {
        co_await qCoro(process, &QProcess::finished);
    }
}

// First letter of each word upper case, the rest lower case: "max" becomes "Max".
QString capitalized(const QString &text)
{
    QString result = text.toLower();
    bool wordStart = true;
    for (QChar &c : result) {
        if (c.isSpace()) {
            wordStart = true;
        } else if (wordStart) {
            c = c.toUpper();
            wordStart = false;
        }
    }
    return result;
}

ClaudeAgent::LoginStatus loginStatusFrom(const ShellResult &result)
{
    const QJsonDocument document = QJsonDocument::fromJson(result.out.toUtf8());
    if (!document.isObject()) {
        if (result.status == 0) {
            return {true, Kestrova::tr("angemeldet")};
        }
        return {false, Kestrova::tr("nicht angemeldet")};
    }
    const QJsonObject status = document.object();
    const QJsonValue loggedIn = status.value(QLatin1String("loggedIn"));
    if (!(loggedIn.isBool() ? loggedIn.toBool() : result.status == 0)) {
        return {false, Kestrova::tr("Nicht angemeldet")};
    }
    const QJsonValue email = status.value(QLatin1String("email"));
    const QJsonValue method = status.value(QLatin1String("authMethod"));
    const QJsonValue subscription = status.value(QLatin1String("subscriptionType"));
    const QString name = email.isString() ? email.toString() : method.isString() ? method.toString() : QString();
    QString suffix;
    if (method.isString() && method.toString() == ClaudeAgent::subscriptionAuthMethod) {
        const QString plan =
            subscription.isString() ? QLatin1Char(' ') + capitalized(subscription.toString()) : QString();
        suffix = QStringLiteral(" (Claude") + plan + QLatin1Char(')');
    } else if (method.isString() && method.toString() == QLatin1String("api_key")) {
        suffix = Kestrova::tr(" (API-Schlüssel)");
    }
    return {true, Kestrova::tr("Angemeldet als %1%2").arg(name, suffix)};
}

} // namespace

QString ClaudeAgent::Model::title() const
{
    return Kestrova::tr(label);
}

ClaudeAgent::ClaudeAgent(QObject *parent)
    : QObject(parent)
{
}

ClaudeAgent::~ClaudeAgent() = default;

const QList<ClaudeAgent::Model> &ClaudeAgent::models()
{
    static const QList<Model> s_models{
        {QStringLiteral("sonnet"), QT_TRANSLATE_NOOP("Kestrova", "Sonnet · schnell & gut")},
        {QStringLiteral("opus"), QT_TRANSLATE_NOOP("Kestrova", "Opus · am stärksten")},
        {QStringLiteral("haiku"), QT_TRANSLATE_NOOP("Kestrova", "Haiku · am sparsamsten")},
    };
    return s_models;
}

QProcess *ClaudeAgent::process() const
{
    return m_process.get();
}

bool ClaudeAgent::isRunning() const
{
    return m_process && ::isRunning(*m_process);
}

bool ClaudeAgent::stop()
{
    if (!isRunning()) {
        return false;
    }
    signalGroup(*m_process, SIGTERM);
    return true;
}

QCoro::Task<> ClaudeAgent::run(QString prompt, QString folder, std::optional<QString> sessionID, QString model,
                               EventHandler onEvent, Runner::Cancel cancel)
{
    // the run goes on to its end even when its agent is given up meanwhile
    const QPointer<ClaudeAgent> self(this);
    const auto deliver = [&onEvent](const AgentEvent &event) {
        if (onEvent) {
            onEvent(event);
        }
    };

    const std::optional<QString> claude = co_await Runner::onPool(findClaude);
    if (!claude) {
        deliver(AgentEvent::Finished{Kestrova::tr("Claude Code ist nicht installiert. Schau im Bereich „Einrichten“."),
                                     true});
        co_return;
    }

    // waits until the children of a stopped operation before it have ended
    const auto admit = [cancel] { return cancel.enter(); };
    const std::optional<quint64> ticket = co_await Runner::onPool(admit);
    if (!ticket) {
        deliver(AgentEvent::Finished{Kestrova::tr("Claude Code wurde beendet (Code %1).").arg(SIGTERM), true});
        co_return;
    }

    const std::shared_ptr<QProcess> process(new QProcess, DeleteLater());
    const auto leave = qScopeGuard([cancel, ticket] { cancel.leave(*ticket); });
    process->setProgram(*claude);
    process->setArguments(runArguments(model, sessionID));
    process->setWorkingDirectory(folder);
    process->setProcessEnvironment(processEnvironment(Runner::childEnvironment()));
    const std::unique_ptr<OutputPipe, DeleteLater> output(new OutputPipe);
    output->attach(*process, leadOwnGroup);

    const auto errors = std::make_shared<ErrBuffer>();
    QProcess *const child = process.get();
    connect(child, &QProcess::readyReadStandardError, child,
            [child, errors] { errors->append(child->readAllStandardError()); });
    // the output ends with the child, even when a process it left behind still holds the pipe
    OutputPipe *const pipe = output.get();
    connect(child, &QProcess::finished, pipe,
            [pipe] { QTimer::singleShot(Delays::scaled(s_closeOutputAfter), pipe, &OutputPipe::close); });

    if (self) {
        self->m_process = process;
    }
    if (output->isValid()) {
        process->start();
        if (const auto pid = pid_t(process->processId()); pid > 0) {
            // set here too, so the group exists before a stop can signal it
            ::setpgid(pid, pid);
        }
    }
    output->closeWriteEnd();
    if (!output->isValid() || !co_await launched(child)) {
        const QString reason = output->isValid() ? process->errorString() : output->error();
        deliver(AgentEvent::Finished{Kestrova::tr("Claude Code konnte nicht starten: %1").arg(reason), true});
        co_return;
    }

    cancel.attach(*ticket, [child](bool kill) {
        // an ender may run on the pool: the call it posts is handed over to the GUI thread
        Runner::Handover::give();
        QMetaObject::invokeMethod(
            child, [child, kill] { signalGroup(*child, kill ? SIGKILL : SIGTERM); }, Qt::QueuedConnection);
    });
    process->write(prompt.toUtf8());
    process->closeWriteChannel();

    bool finished = false;
    // a fast stream is read in slices, so every step it shows can be painted
    QElapsedTimer slice;
    slice.start();
    while (!finished) {
        if (slice.elapsed() >= s_sliceBudget.count()) {
            co_await QCoro::sleepFor(0ms);
            slice.restart();
        }
        const std::optional<QByteArray> line = co_await output->nextLine();
        if (!line) {
            break;
        }
        const QList<AgentEvent> events = AgentEvent::parseLine(*line);
        for (const AgentEvent &event : events) {
            finished = finished || std::holds_alternative<AgentEvent::Finished>(event);
            deliver(event);
        }
    }

    if (finished) {
        for (int i = 0; i < s_graceSleeps && ::isRunning(*process); ++i) {
            co_await Delays::wait(s_graceSleep);
        }
        signalGroup(*process, SIGTERM);
    }
    co_await exited(child);

    disconnect(child, &QProcess::readyReadStandardError, nullptr, nullptr);
    // a stopped run that ends late must not take away the child of the run after it
    if (self && self->m_process == process) {
        self->m_process.reset();
    }

    if (!finished) {
        QString text = QString::fromUtf8(errors->take()).trimmed();
        if (text.isEmpty()) {
            text = Kestrova::tr("Claude Code wurde beendet (Code %1).").arg(process->exitCode());
        }
        deliver(AgentEvent::Finished{text, true});
    }
}

QCoro::Task<ClaudeAgent::LoginStatus> ClaudeAgent::loginStatus()
{
    const std::optional<QString> claude = co_await Runner::onPool(findClaude);
    if (!claude) {
        const LoginStatus missing{false, Kestrova::tr("nicht installiert")};
        co_return missing;
    }
    const QStringList arguments{QStringLiteral("auth"), QStringLiteral("status")};
    const ShellResult result = co_await Runner::run(*claude, arguments);
    co_return loginStatusFrom(result);
}

bool ClaudeAgent::probing()
{
    return s_probing;
}

QCoro::Task<> ClaudeAgent::refreshQuota()
{
    const std::optional<QString> claude = co_await Runner::onPool(findClaude);
    if (!claude || s_probing) {
        co_return;
    }
    s_probing = true;
    const auto clearProbing = qScopeGuard([] { s_probing = false; });

    const std::shared_ptr<QProcess> process(new QProcess, DeleteLater());
    process->setProgram(*claude);
    process->setArguments(probeArguments());
    process->setWorkingDirectory(QDir::tempPath());
    process->setProcessEnvironment(processEnvironment(Runner::childEnvironment()));
    process->setStandardErrorFile(QProcess::nullDevice());
    const std::unique_ptr<OutputPipe, DeleteLater> output(new OutputPipe);
    if (!output->isValid()) {
        co_return;
    }
    output->attach(*process);
    process->start();
    output->closeWriteEnd();
    if (!co_await launched(process.get())) {
        co_return;
    }

    process->write("ok");
    process->closeWriteChannel();

    for (;;) {
        const std::optional<QByteArray> line = co_await output->nextLine();
        if (!line) {
            break;
        }
        const std::optional<QJsonObject> object = AgentEvent::decodeLine(*line);
        if (!object || object->value(QLatin1String("type")).toString() != QLatin1String("rate_limit_event")) {
            continue;
        }
        for (const AgentEvent &event : AgentEvent::parse(*object)) {
            if (const auto *update = std::get_if<AgentEvent::QuotaUpdate>(&event)) {
                QuotaModel::shared().setQuota(update->quota);
            }
        }
    }
    co_await exited(process.get());
}

#include "claudeagent.moc"
