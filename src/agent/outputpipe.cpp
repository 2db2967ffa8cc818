#include "agent/outputpipe.h"

#include "runner/childprocess.h"
#include "runner/forkexec.h"

#include <QCoroSignal>
#include <QProcess>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

OutputPipe::OutputPipe()
{
    int fds[2] = {-1, -1};
    if (!ForkExec::makePipe(fds)) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    m_readFd = fds[0];
    m_writeFd = fds[1];
    ::fcntl(m_readFd, F_SETFL, ::fcntl(m_readFd, F_GETFL) | O_NONBLOCK);
    m_notifier = new QSocketNotifier(m_readFd, QSocketNotifier::Read, this);
    m_notifier->setEnabled(false);
    connect(m_notifier, &QSocketNotifier::activated, this, &OutputPipe::wake);
}

OutputPipe::~OutputPipe()
{
    closeWriteEnd();
    if (m_readFd >= 0) {
        ::close(m_readFd);
    }
}

void OutputPipe::attach(QProcess &process, std::function<void()> inChild)
{
    process.setStandardOutputFile(QProcess::nullDevice());
    const int writeFd = m_writeFd;
    // runs in the child after QProcess has set up its channels, so it replaces the null device
    ChildProcess::closeInheritedDescriptors(process, [writeFd, inChild = std::move(inChild)] {
        ::dup2(writeFd, STDOUT_FILENO);
        if (inChild) {
            inChild();
        }
    });
}

void OutputPipe::closeWriteEnd()
{
    if (m_writeFd >= 0) {
        ::close(m_writeFd);
        m_writeFd = -1;
    }
}

void OutputPipe::close()
{
    if (m_readFd < 0) {
        return;
    }
    // the notifier may be the one whose signal is being handled right now
    m_notifier->setEnabled(false);
    m_notifier->deleteLater();
    m_notifier = nullptr;
    ::close(m_readFd);
    m_readFd = -1;
    wake();
}

void OutputPipe::wake()
{
    // one signal per wait: the awaiter is gone once its first queued signal has resumed the reader
    if (!m_waiting) {
        return;
    }
    m_waiting = false;
    if (m_notifier) {
        m_notifier->setEnabled(false);
    }
    Q_EMIT readable();
}

bool OutputPipe::readAvailable()
{
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(m_readFd, chunk, sizeof chunk);
        if (n > 0) {
            m_buffer.append(chunk, n);
            return true;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return false;
        }
        // the end of the output, and a failure while reading, both end the reading
        close();
        return true;
    }
}

std::optional<QByteArray> OutputPipe::takeLine()
{
    const qsizetype end = m_buffer.indexOf('\n');
    if (end < 0) {
        return std::nullopt;
    }
    QByteArray line = m_buffer.left(end);
    m_buffer.remove(0, end + 1);
    return line;
}

QCoro::Task<std::optional<QByteArray>> OutputPipe::nextLine()
{
    for (;;) {
        if (std::optional<QByteArray> line = takeLine()) {
            co_return line;
        }
        if (m_readFd < 0) {
            if (m_buffer.isEmpty()) {
                co_return std::nullopt;
            }
            co_return std::exchange(m_buffer, QByteArray());
        }
        if (!readAvailable()) {
            m_notifier->setEnabled(true);
            m_waiting = true;
            co_await qCoro(this, &OutputPipe::readable);
        }
    }
}
