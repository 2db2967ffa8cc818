#pragma once

#include <QFile>
#include <QString>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A FIFO that tells whether anything opened it for reading. A reader's open() would block until a
// writer comes; a writer thread waits for it, so a reader that opens it goes on (and reads an empty
// file) and the test fails instead of hanging.
class WatchedFifo
{
public:
    explicit WatchedFifo(const QString &path)
        : m_path(QFile::encodeName(path))
    {
        m_made = ::mkfifo(m_path.constData(), 0600) == 0;
        if (m_made) {
            m_writer = std::thread([this] {
                const int fd = ::open(m_path.constData(), O_WRONLY | O_CLOEXEC);
                if (fd >= 0) {
                    if (!m_ending) {
                        m_opened = true;
                    }
                    ::close(fd);
                }
            });
        }
    }
    WatchedFifo(const WatchedFifo &) = delete;
    WatchedFifo &operator=(const WatchedFifo &) = delete;
    ~WatchedFifo()
    {
        if (!m_made) {
            return;
        }
        // a reader of our own lets the waiting writer go
        m_ending = true;
        const int fd = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        m_writer.join();
        if (fd >= 0) {
            ::close(fd);
        }
    }

    bool made() const { return m_made; }
    // Whether a reader opened it; set before that reader sees the end of the file.
    bool opened() const { return m_opened; }

private:
    QByteArray m_path;
    bool m_made = false;
    std::atomic<bool> m_ending{false};
    std::atomic<bool> m_opened{false};
    std::thread m_writer;
};
