#include "runner/runner.h"

#include "runner/cancel.h"
#include "runner/tools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#ifdef Q_OS_UNIX
#include "runner/forkexec.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#else
#include <QProcess>
#endif

#include <atomic>
#include <vector>

namespace Runner {
namespace {

#ifdef Q_OS_UNIX

using ForkExec::CStrings;

void closeQuietly(int fd)
{
    if (fd >= 0) {
        ::close(fd);
    }
}

ShellResult startError(const QString &path, int error)
{
    return {-1, QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(error)))};
}

// Tells the reader that its command was cancelled; written from the handle's ender, so it only
// writes one byte and never blocks.
class WakePipe
{
public:
    WakePipe()
    {
        if (ForkExec::makePipe(m_fds)) {
            ::fcntl(m_fds[0], F_SETFL, ::fcntl(m_fds[0], F_GETFL) | O_NONBLOCK);
            ::fcntl(m_fds[1], F_SETFL, ::fcntl(m_fds[1], F_GETFL) | O_NONBLOCK);
        }
    }
    ~WakePipe()
    {
        closeQuietly(m_fds[0]);
        closeQuietly(m_fds[1]);
    }
    WakePipe(const WakePipe &) = delete;
    WakePipe &operator=(const WakePipe &) = delete;

    int readEnd() const { return m_fds[0]; }
    void wake() const
    {
        if (m_fds[1] >= 0) {
            [[maybe_unused]] auto ignored = ::write(m_fds[1], "x", 1);
        }
    }
    // Empties the pipe; true when it had been woken.
    bool drain() const
    {
        char buffer[64];
        bool woken = false;
        while (m_fds[0] >= 0 && ::read(m_fds[0], buffer, sizeof buffer) > 0) {
            woken = true;
        }
        return woken;
    }

private:
    int m_fds[2] = {-1, -1};
};

// Whether the child has exited; it stays unreaped, so its process id is still ours.
bool hasExited(pid_t pid)
{
    siginfo_t info{};
    int result;
    do {
        result = ::waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT);
    } while (result < 0 && errno == EINTR);
    return result < 0 || info.si_pid == pid;
}

// Reads the child's output to end-of-file, so a chatty child never stalls on a full pipe. Once the
// command is cancelled, the reading ends as soon as the child itself has exited: a process it left
// behind in a session of its own may hold the pipe open for as long as it likes.
QByteArray readOutput(int fd, pid_t pid, const WakePipe &woken)
{
    // after a cancel, how often to look whether the child has exited while its output stays open
    constexpr int s_exitCheckMs = 10;
    QByteArray bytes;
    char buffer[65536];
    bool cancelled = false;
    for (;;) {
        // once the child is gone, one last look takes what is already in the pipe, without waiting
        const bool childGone = cancelled && hasExited(pid);
        pollfd fds[2] = {{fd, POLLIN, 0}, {woken.readEnd(), POLLIN, 0}};
        const nfds_t count = cancelled || woken.readEnd() < 0 ? 1 : 2;
        const int ready = ::poll(fds, count, childGone ? 0 : cancelled ? s_exitCheckMs : -1);
        if (ready < 0 && errno != EINTR && errno != EAGAIN) {
            return bytes;
        }
        if (count == 2 && (fds[1].revents & POLLIN) != 0) {
            cancelled = woken.drain();
        }
        if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) {
                bytes.append(buffer, n);
            } else if (n == 0 || errno != EINTR) {
                return bytes;
            }
        }
        if (childGone) {
            return bytes;
        }
    }
}

ShellResult spawnAndCollect(const QString &path, const QStringList &arguments, const std::optional<QString> &cwd,
                            const Environment &env, const Cancel &cancel)
{
    const std::optional<quint64> ticket = cancel.enter();
    if (!ticket) {
        return startError(path, ECANCELED);
    }
    const auto leave = qScopeGuard([&cancel, &ticket] { cancel.leave(*ticket); });
    CStrings argv;
    argv.add(QFile::encodeName(path));
    for (const QString &argument : arguments) {
        argv.add(argument.toUtf8());
    }
    CStrings envp;
    for (auto it = env.cbegin(); it != env.cend(); ++it) {
        envp.add((it.key() + QLatin1Char('=') + it.value()).toUtf8());
    }
    const QByteArray exe = QFile::encodeName(path);
    const QByteArray dir = cwd ? QFile::encodeName(*cwd) : QByteArray();
    char **argvp = argv.terminated();
    char **envpp = envp.terminated();

    int out[2] = {-1, -1};
    int report[2] = {-1, -1};
    const int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (devNull < 0 || !ForkExec::makePipe(out) || !ForkExec::makePipe(report)) {
        const int error = errno;
        closeQuietly(devNull);
        closeQuietly(out[0]);
        closeQuietly(out[1]);
        return startError(path, error);
    }

    // a group of its own, so a cancel also reaches what the child starts
    const bool ownGroup = cancel.canCancel();
    const long maxFd = ForkExec::descriptorLimit();

    const pid_t pid = ::fork();
    if (pid == 0) {
        if (ownGroup) {
            ::setpgid(0, 0);
        }
        ::dup2(devNull, STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(out[1], STDERR_FILENO);
        ForkExec::closeOnExecFrom3(maxFd);
        if (cwd && ::chdir(dir.constData()) != 0) {
            ForkExec::reportErrnoAndExit(report[1]);
        }
        ::execve(exe.constData(), argvp, envpp);
        ForkExec::reportErrnoAndExit(report[1]);
    }
    const int forkError = errno;
    ::close(devNull);
    ::close(out[1]);
    ::close(report[1]);
    if (pid < 0) {
        ::close(out[0]);
        ::close(report[0]);
        return startError(path, forkError);
    }
    if (ownGroup) {
        // set here too, so the group exists before a cancel can signal it
        ::setpgid(pid, pid);
    }
    const auto woken = std::make_shared<WakePipe>();
    cancel.attach(*ticket, [pid, woken](bool kill) {
        ::kill(-pid, kill ? SIGKILL : SIGTERM);
        woken->wake();
    });

    const std::optional<int> execError = ForkExec::awaitExec(report[0]);
    const QByteArray bytes = readOutput(out[0], pid, *woken);
    ::close(out[0]);

    // the child is waited for but not yet reaped, so its process id stays ours until it is let go
    siginfo_t exited{};
    while (::waitid(P_PID, pid, &exited, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
    cancel.leave(*ticket);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (execError) {
        return startError(path, *execError);
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? WTERMSIG(status) : status;
    return {code, QString::fromUtf8(bytes)};
}

#else

ShellResult spawnAndCollect(const QString &path, const QStringList &arguments, const std::optional<QString> &cwd,
                            const Environment &env, const Cancel &cancel)
{
    const std::optional<quint64> ticket = cancel.enter();
    if (!ticket) {
        return {-1, QStringLiteral("%1: cancelled").arg(path)};
    }
    const auto leave = qScopeGuard([&cancel, &ticket] { cancel.leave(*ticket); });
    QProcess process;
    process.setProgram(path);
    process.setArguments(arguments);
    QProcessEnvironment environment;
    for (auto it = env.cbegin(); it != env.cend(); ++it) {
        environment.insert(it.key(), it.value());
    }
    process.setProcessEnvironment(environment);
    if (cwd) {
        process.setWorkingDirectory(*cwd);
    }
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(-1)) {
        return {-1, process.errorString()};
    }
    process.waitForFinished(-1);
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

#endif

} // namespace

QThreadPool *pool()
{
    static QThreadPool *const s_pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(64);
        Handover::watchGuiThread();
        return p;
    }();
    return s_pool;
}

void forEachOnPool(qsizetype count, const std::function<void(qsizetype)> &work)
{
    if (count <= 0) {
        return;
    }
    // the calls are taken one at a time from a shared counter, so a slow one holds up no other;
    // the state is shared so that a helper still on its way out never touches a finished call's stack
    struct Shared
    {
        std::function<void(qsizetype)> work;
        qsizetype count = 0;
        std::atomic<qsizetype> next = 0;
        QSemaphore done;
    };
    auto shared = std::make_shared<Shared>();
    shared->work = work;
    shared->count = count;
    const auto takeCalls = [](Shared &s) {
        for (qsizetype i = s.next.fetch_add(1); i < s.count; i = s.next.fetch_add(1)) {
            s.work(i);
        }
    };
    // as many helpers as there are cores and free threads: a pool busy with long commands never
    // holds the calls up, since this thread takes whatever is left
    const qsizetype wanted = std::min<qsizetype>(QThread::idealThreadCount(), count) - 1;
    int helpers = 0;
    while (helpers < wanted) {
        // the job is made whole before it is handed over (see handover.h)
        std::function<void()> job = [shared, takeCalls] {
            Handover::take();
            takeCalls(*shared);
            Handover::give();
            shared->done.release();
        };
        Handover::give();
        if (!pool()->tryStart(std::move(job))) {
            break;
        }
        ++helpers;
    }
    takeCalls(*shared);
    shared->done.acquire(helpers);
    Handover::take();
}

Environment processEnvironment()
{
    Environment env;
    const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    for (const QString &key : system.keys()) {
        env.insert(key, system.value(key));
    }
    return env;
}

ShellResult runSync(const QString &path, const QStringList &arguments, const std::optional<QString> &cwd,
                    const std::optional<Environment> &env, const Cancel &cancel)
{
    return spawnAndCollect(path, arguments, cwd, env ? *env : childEnvironment(), cancel);
}

QString computeLoginPATH()
{
    const ShellResult shell = runSync(Tools::zsh(), {QStringLiteral("-lc"), QStringLiteral("printf %s \"$PATH\"")},
                                      std::nullopt, processEnvironment());
    QStringList folders;
    if (shell.status == 0) {
        folders = shell.out.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    }
    const QStringList usual = {
        QDir::homePath() + QStringLiteral("/.local/bin"),
        QStringLiteral("/opt/homebrew/bin"),
        QStringLiteral("/usr/local/bin"),
        QStringLiteral("/usr/bin"),
        QStringLiteral("/bin"),
        QStringLiteral("/usr/sbin"),
        QStringLiteral("/sbin"),
    };
    for (const QString &folder : usual) {
        if (!folders.contains(folder)) {
            folders.append(folder);
        }
    }
    return folders.join(QLatin1Char(':'));
}

QString loginPATH()
{
    static const QString s_path = computeLoginPATH();
    return s_path;
}

std::optional<QString> which(const QString &name)
{
    const QStringList folders = loginPATH().split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &folder : folders) {
        const QString candidate = folder + QLatin1Char('/') + name;
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable()) {
            return candidate;
        }
    }
    return std::nullopt;
}

Environment childEnvironment()
{
    Environment env = processEnvironment();
    env.insert(QStringLiteral("PATH"), loginPATH());
    for (const char *key :
         {"ANTHROPIC_API_KEY", "ANTHROPIC_AUTH_TOKEN", "CLAUDE_CODE_OAUTH_TOKEN", "OPENAI_API_KEY", "CODEX_API_KEY"}) {
        env.remove(QString::fromLatin1(key));
    }
    if (!env.contains(QStringLiteral("TERM"))) {
        env.insert(QStringLiteral("TERM"), QStringLiteral("xterm-256color"));
    }
    if (!env.contains(QStringLiteral("LANG"))) {
        env.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
    }
    return env;
}

namespace {

ShellResult resolveAndRun(const QString &tool, QStringList arguments, const std::optional<QString> &cwd,
                          const Cancel &cancel)
{
    QString path = tool;
    if (!tool.startsWith(QLatin1Char('/'))) {
        path = which(tool).value_or(Tools::env());
    }
    if (path == Tools::env()) {
        arguments.prepend(tool);
    }
    return runSync(path, arguments, cwd, std::nullopt, cancel);
}

} // namespace

QCoro::Task<ShellResult> run(QString tool, QStringList arguments, std::optional<QString> cwd, Cancel cancel)
{
    // a named callable: GCC 12 destroys a temporary argument of a call inside co_await twice
    const auto job = [tool, arguments, cwd, cancel] { return resolveAndRun(tool, arguments, cwd, cancel); };
    co_return co_await onPool(job);
}

} // namespace Runner
