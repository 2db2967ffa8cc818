#include "runner/childprocess.h"

#include <QFile>
#include <QProcess>

#ifdef Q_OS_UNIX
#include "runner/forkexec.h"

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace ChildProcess {

void closeInheritedDescriptors([[maybe_unused]] QProcess &process, [[maybe_unused]] std::function<void()> inChild)
{
#ifdef Q_OS_UNIX
    const long maxFd = ForkExec::descriptorLimit();
    process.setChildProcessModifier([inChild = std::move(inChild), maxFd] {
        if (inChild) {
            inChild();
        }
        ForkExec::closeOnExecFrom3(maxFd);
    });
#endif
}

#ifdef Q_OS_UNIX

bool startDetached(const QString &path, const QStringList &arguments, const Environment &environment)
{
    // everything the child needs is prepared before fork: only async-signal-safe calls may follow
    ForkExec::CStrings argv;
    argv.add(QFile::encodeName(path));
    for (const QString &argument : arguments) {
        argv.add(argument.toUtf8());
    }
    ForkExec::CStrings envp;
    for (auto it = environment.cbegin(); it != environment.cend(); ++it) {
        envp.add((it.key() + QLatin1Char('=') + it.value()).toUtf8());
    }
    const QByteArray exe = QFile::encodeName(path);
    char **argvp = argv.terminated();
    char **envpp = envp.terminated();
    const long maxFd = ForkExec::descriptorLimit();
    int report[2] = {-1, -1};
    if (!ForkExec::makePipe(report)) {
        return false;
    }

    // the middle child ends at once, so the grandchild belongs to no one and leaves no zombie
    const pid_t middle = ::fork();
    if (middle == 0) {
        ::setsid();
        if (::fork() != 0) {
            ::_exit(0);
        }
        ForkExec::closeOnExecFrom3(maxFd);
        ::execve(exe.constData(), argvp, envpp);
        ForkExec::reportErrnoAndExit(report[1]);
    }
    ::close(report[1]);
    if (middle < 0) {
        ::close(report[0]);
        return false;
    }
    while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
    }
    return !ForkExec::awaitExec(report[0]);
}

#else

bool startDetached(const QString &path, const QStringList &arguments, const Environment &environment)
{
    QProcess process;
    process.setProgram(path);
    process.setArguments(arguments);
    QProcessEnvironment env;
    for (auto it = environment.cbegin(); it != environment.cend(); ++it) {
        env.insert(it.key(), it.value());
    }
    process.setProcessEnvironment(env);
    return process.startDetached();
}

#endif

} // namespace ChildProcess
