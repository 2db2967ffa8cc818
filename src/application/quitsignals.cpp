#include "application/quitsignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::array s_signals{SIGTERM, SIGHUP, SIGINT};

// The write end is used from the signal handler, so it is a plain global.
int s_fds[2] = {-1, -1};
struct sigaction s_previous[s_signals.size()];

void onSignal(int signal)
{
    // async-signal-safe only: one byte to the socket, errno as it was
    const int savedErrno = errno;
    const char number = char(signal);
    [[maybe_unused]] auto ignored = ::write(s_fds[1], &number, 1);
    errno = savedErrno;
}

void setFlags(int fd)
{
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

} // namespace

QuitSignals::QuitSignals(QObject *parent)
    : QObject(parent)
{
    if (s_fds[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, s_fds) != 0) {
        return; // one watcher at a time
    }
    setFlags(s_fds[0]);
    setFlags(s_fds[1]);
    m_notifier = new QSocketNotifier(s_fds[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignals::readSignals);

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < s_signals.size(); ++i) {
        ::sigaction(s_signals[i], &action, &s_previous[i]);
    }
}

QuitSignals::~QuitSignals()
{
    if (!m_notifier) {
        return;
    }
    for (std::size_t i = 0; i < s_signals.size(); ++i) {
        ::sigaction(s_signals[i], &s_previous[i], nullptr);
    }
    delete m_notifier;
    ::close(s_fds[0]);
    ::close(s_fds[1]);
    s_fds[0] = s_fds[1] = -1;
}

void QuitSignals::readSignals()
{
    char numbers[16];
    ssize_t n;
    while ((n = ::read(s_fds[0], numbers, sizeof numbers)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            Q_EMIT received(numbers[i]);
        }
        // the same way as the Quit command: the event loop ends, then what runs is ended
        QCoreApplication::quit();
    }
}
