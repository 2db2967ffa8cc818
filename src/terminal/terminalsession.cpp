/*
 * Runs a program on a pseudo-terminal and moves bytes between it and the view. start opens the
 * master side, sets the slave's attributes and window size, and forks a child that makes the slave
 * its controlling terminal and executes the program; a report pipe tells the parent whether exec
 * failed. After that, a read notifier hands output to the Reader in slices, a write notifier
 * drains the queue of pending input while the terminal accepts it, and a pidfd notifier or a
 * polling timer reaps the child and emits exited. The destructor tears the watchers down through
 * closeMaster and stopWatchingExit and hangs up a child that still runs.
 */
#include "terminal/terminalsession.h"

#include "runner/forkexec.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <type_traits>
#include <unistd.h>

#ifdef __linux__
#include <sys/syscall.h>
#endif

namespace {

// Read per turn of the event loop, in as many reads as it takes (a pseudo-terminal hands out at
// most 4 KB per read): big enough that the turn's own cost is small beside the parsing, small
// enough that a process printing without pause never makes the window wait long.
constexpr qsizetype kSliceBytes = 128 * 1024;

// Some systems reject O_CLOEXEC in posix_openpt with EINVAL; the retry opens without it and sets
// the flag afterwards with fcntl.
int openMaster()
{
    int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 && errno == EINVAL) {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master >= 0) {
            ::fcntl(master, F_SETFD, FD_CLOEXEC);
        }
    }
    return master;
}

winsize windowSize(QSize grid, QSize pixels)
{
    winsize size{};
    size.ws_row = ushort(grid.height());
    size.ws_col = ushort(grid.width());
    size.ws_xpixel = ushort(pixels.width());
    size.ws_ypixel = ushort(pixels.height());
    return size;
}

// Notifiers may be the sender of the running slot: disable now, delete later.
template<typename T>
void retire(T *&object)
{
    // A null object is allowed, so teardown can run again, for example from the destructor after
    // the read loop has already closed the master.
    if (!object) {
        return;
    }
    // A timer has no setEnabled; stopping it keeps it from firing before it is deleted.
    if constexpr (std::is_same_v<T, QTimer>) {
        object->stop();
    } else {
        object->setEnabled(false);
    }
    object->deleteLater();
    // Setting the member to null lets later code test it, as flush does with the write notifier.
    object = nullptr;
}

} // namespace

TerminalSession::TerminalSession(Reader reader, QObject *parent)
    : QObject(parent)
    , m_reader(std::move(reader))
{
}

TerminalSession::~TerminalSession()
{
    stopWatchingExit();
    closeMaster(); // the process gets its hang-up, as when a terminal window closes
    // WNOHANG reaps the child only if it has already exited; a child still running after the
    // hang-up is not waited for.
    if (m_running) {
        ::kill(m_pid, SIGHUP);
        ::waitpid(m_pid, nullptr, WNOHANG);
    }
}

bool TerminalSession::start(const QString &executable, const QStringList &arguments, const QStringList &environment,
                            const QString &processName, const std::optional<QString> &currentDirectory, QSize grid,
                            QSize pixels, QString *error)
{
    // Turns an errno value into the message returned through error, when the caller passed one,
    // and reports failure.
    const auto fail = [&](int code) {
        if (error) {
            *error = QString::fromLocal8Bit(std::strerror(code));
        }
        return false;
    };

    // everything the child needs is prepared before fork: only async-signal-safe calls may follow
    ForkExec::CStrings argv;
    // The process name becomes argv[0], separate from the executable path that is run.
    argv.add(processName.toUtf8());
    for (const QString &argument : arguments) {
        argv.add(argument.toUtf8());
    }
    ForkExec::CStrings envp;
    for (const QString &entry : environment) {
        envp.add(entry.toUtf8());
    }
    const QByteArray exe = QFile::encodeName(executable);
    // An empty directory means the child keeps the parent's working directory.
    const QByteArray dir = currentDirectory ? QFile::encodeName(*currentDirectory) : QByteArray();
    char **argvp = argv.terminated();
    char **envpp = envp.terminated();
    const long maxFd = ForkExec::descriptorLimit();

    const int master = openMaster();
    char slaveName[256] = {};
    int slave = -1;
    int report[2] = {-1, -1};
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0 ||
        ::ptsname_r(master, slaveName, sizeof slaveName) != 0 ||
        (slave = ::open(slaveName, O_RDWR | O_NOCTTY | O_CLOEXEC)) < 0 || !ForkExec::makePipe(report)) {
        // Each step runs only if the one before it succeeded. errno is saved before the closes
        // below, which can change it.
        const int code = errno;
        if (master >= 0) {
            ::close(master);
        }
        if (slave >= 0) {
            ::close(slave);
        }
        return fail(code);
    }

    termios attributes{};
    if (::tcgetattr(slave, &attributes) == 0) {
#ifdef IUTF8
        // IUTF8 lets the line discipline erase a whole UTF-8 character on backspace in canonical
        // mode.
        attributes.c_iflag |= IUTF8;
#endif
        // The erase character is DEL, the byte plainKey sends for a plain Backspace, so line
        // editing deletes on it.
        attributes.c_cc[VERASE] = 0x7f;
        ::tcsetattr(slave, TCSANOW, &attributes);
    }
    const winsize size = windowSize(grid, pixels);
    ::ioctl(slave, TIOCSWINSZ, &size);

    // block signals across fork, so no handler of ours runs in the child before exec
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &previous);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The child resets every signal it can to its default and then unblocks all of them;
        // SIGKILL and SIGSTOP cannot be changed.
        for (int sig = 1; sig < NSIG; ++sig) {
            if (sig != SIGKILL && sig != SIGSTOP) {
                struct sigaction action
                {
                };
                action.sa_handler = SIG_DFL;
                ::sigaction(sig, &action, nullptr);
            }
        }
        // After the unblocking, setsid starts a new session with no controlling terminal, so
        // TIOCSCTTY can give it the slave, which then becomes stdin, stdout and stderr.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::setsid();
        ::ioctl(slave, TIOCSCTTY, 0);
        ::dup2(slave, STDIN_FILENO);
        ::dup2(slave, STDOUT_FILENO);
        ::dup2(slave, STDERR_FILENO);
        // Descriptors from 3 up are marked close-on-exec; the write end of the report pipe is
        // among them, so it closes when exec succeeds.
        ForkExec::closeOnExecFrom3(maxFd);
        if (!dir.isEmpty() && ::chdir(dir.constData()) != 0) {
            ForkExec::reportErrnoAndExit(report[1]);
        }
        ::execve(exe.constData(), argvp, envpp);
        // Reached only if execve returns, which happens only when it fails.
        ForkExec::reportErrnoAndExit(report[1]);
    }
    // errno is saved before the mask restore and the closes can overwrite it. The parent then
    // drops its copies of the slave and of the pipe's write end.
    const int forkError = errno;
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    ::close(slave);
    ::close(report[1]);
    if (pid < 0) {
        ::close(report[0]);
        ::close(master);
        return fail(forkError);
    }

    const std::optional<int> execError = ForkExec::awaitExec(report[0]);
    m_pid = pid;
    // An exec failure means the child has exited; waitpid reaps it, retrying on EINTR, so it
    // leaves no zombie.
    if (execError) {
        ::close(master);
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        return fail(*execError);
    }

    m_master = master;
    m_running = true;
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    m_readNotifier = new QSocketNotifier(master, QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, [this] { readAvailable(); });
    m_writeNotifier = new QSocketNotifier(master, QSocketNotifier::Write, this);
    // Write watching starts off. flush turns it on only while bytes are waiting, since a writable
    // terminal would otherwise wake the loop again and again.
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, [this] { flush(); });
    watchExit();
    return true;
}

void TerminalSession::write(const QByteArray &bytes)
{
    if (m_master < 0) {
        return;
    }
    // New bytes queue behind any unsent ones, which keeps their order, and flush tries to write
    // them at once.
    m_pending.append(bytes);
    flush();
}

pid_t TerminalSession::foregroundGroup() const
{
    // The process group in the foreground on the terminal, or -1 once the master is closed.
    return m_master >= 0 ? ::tcgetpgrp(m_master) : -1;
}

void TerminalSession::resize(QSize grid, QSize pixels)
{
    if (m_master >= 0) {
        const winsize size = windowSize(grid, pixels);
        ::ioctl(m_master, TIOCSWINSZ, &size); // the kernel tells the foreground job with SIGWINCH
    }
}

void TerminalSession::flush()
{
    // A partial write removes only the bytes that went out; the rest waits for the write notifier.
    while (!m_pending.isEmpty() && m_master >= 0) {
        const ssize_t n = ::write(m_master, m_pending.constData(), size_t(m_pending.size()));
        if (n > 0) {
            m_pending.remove(0, n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        } else {
            m_pending.clear(); // the terminal is gone; nobody reads the rest
        }
    }
    if (m_writeNotifier) {
        m_writeNotifier->setEnabled(!m_pending.isEmpty());
    }
}

void TerminalSession::readAvailable()
{
    // The buffer is sized once and then reused for every slice.
    if (m_slice.size() != kSliceBytes) {
        m_slice.resize(kSliceBytes);
    }
    qsizetype got = 0;
    bool ended = false;
    // Reading stops at the slice limit even when more is waiting; the notifier fires again for the
    // rest.
    while (got < kSliceBytes && m_master >= 0) {
        const ssize_t n = ::read(m_master, m_slice.data() + got, size_t(kSliceBytes - got));
        if (n > 0) {
            got += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        } else {
            ended = true; // end of file, or EIO once every holder of the terminal's other side is gone
            break;
        }
    }
    // The Reader sees only the filled part, and read() is emitted after the Reader has taken it.
    if (got > 0) {
        m_reader(QByteArrayView(m_slice.constData(), got));
        Q_EMIT read();
    }
    // At the end of input the master is closed first and the child is then reaped; if it has not
    // exited yet, the exit watcher reports it later.
    if (ended) {
        closeMaster();
        reapIfExited();
    }
}

void TerminalSession::closeMaster()
{
    retire(m_readNotifier);
    retire(m_writeNotifier);
    if (m_master >= 0) {
        ::close(m_master);
        m_master = -1;
    }
    // Unsent input is dropped, since no terminal remains to take it.
    m_pending.clear();
}

void TerminalSession::stopWatchingExit()
{
    retire(m_exitNotifier);
    retire(m_exitPoll);
    if (m_pidfd >= 0) {
        ::close(m_pidfd);
        m_pidfd = -1;
    }
}

void TerminalSession::reapIfExited()
{
    // m_running stops a second exit report when both the read path and the exit watcher call here.
    if (!m_running) {
        return;
    }
    int status = 0;
    pid_t got;
    do {
        got = ::waitpid(m_pid, &status, WNOHANG);
    } while (got < 0 && errno == EINTR);
    // Zero means the child still runs; any other result, an error included, ends the session.
    if (got == 0) {
        return;
    }
    m_running = false;
    stopWatchingExit();
    // readAvailable may close the master and call back here; m_running is already false, so that
    // call returns at once.
    if (m_master >= 0) {
        readAvailable(); // show the last output before saying that the process ended
    }
    // Death by a signal reports 128 plus the signal's number, with the signal as the second value:
    // SIGTERM, 15, gives 143.
    if (got > 0 && WIFSIGNALED(status)) {
        Q_EMIT exited(128 + WTERMSIG(status), WTERMSIG(status));
    } else {
        // A normal exit reports its status and 0; a failed waitpid reports -1.
        Q_EMIT exited(got > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
    }
}

void TerminalSession::watchExit()
{
#if defined(__linux__) && defined(SYS_pidfd_open)
    // A pidfd becomes readable when the process exits, which gives notice of the exit without
    // polling.
    m_pidfd = int(::syscall(SYS_pidfd_open, m_pid, 0));
    if (m_pidfd >= 0) {
        ::fcntl(m_pidfd, F_SETFD, FD_CLOEXEC);
        m_exitNotifier = new QSocketNotifier(m_pidfd, QSocketNotifier::Read, this);
        connect(m_exitNotifier, &QSocketNotifier::activated, this, [this] { reapIfExited(); });
        return;
    }
#endif
    // Without a pidfd, the timer checks for the exit every 250 milliseconds.
    m_exitPoll = new QTimer(this);
    m_exitPoll->setInterval(250);
    connect(m_exitPoll, &QTimer::timeout, this, [this] { reapIfExited(); });
    m_exitPoll->start();
}
