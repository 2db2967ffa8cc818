#pragma once

#include <QByteArray>
#include <QObject>
#include <QSize>
#include <QStringList>

#include <functional>
#include <optional>
#include <sys/types.h>

class QSocketNotifier;
class QTimer;

// One local process on a pseudo-terminal: starts it, hands on what it prints, writes what the
// person types without ever blocking, and reaps it when it ends.
class TerminalSession : public QObject
{
    Q_OBJECT

public:
    // Gets every piece the process printed, in order.
    using Reader = std::function<void(QByteArrayView)>;

    explicit TerminalSession(Reader reader, QObject *parent = nullptr);
    ~TerminalSession() override;

    // Starts `executable` on a new pseudo-terminal of `grid` columns × rows (`pixels` in size).
    // False, with the reason in `error`, when it could not start.
    bool start(const QString &executable, const QStringList &arguments, const QStringList &environment,
               const QString &processName, const std::optional<QString> &currentDirectory, QSize grid, QSize pixels,
               QString *error);
    void write(const QByteArray &bytes);
    void resize(QSize grid, QSize pixels);

    bool running() const { return m_running; }
    pid_t pid() const { return m_pid; }
    // The process group the terminal hands what is typed to; -1 when there is none.
    pid_t foregroundGroup() const;

Q_SIGNALS:
    // A slice of output was handed to the reader, at most one per turn of the event loop; more may
    // wait for the next turn.
    void read();
    // The process has ended and been reaped: its exit status, or 128 + the signal that ended it,
    // -1 when unknown; `signal` is the signal or 0.
    void exited(int status, int signal);

private:
    void readAvailable();
    void flush();
    void closeMaster();
    void stopWatchingExit();
    void reapIfExited();
    void watchExit();

    Reader m_reader;
    int m_master = -1;
    pid_t m_pid = 0;
    bool m_running = false;
    int m_pidfd = -1;
    QSocketNotifier *m_readNotifier = nullptr;
    QSocketNotifier *m_writeNotifier = nullptr;
    QSocketNotifier *m_exitNotifier = nullptr;
    QTimer *m_exitPoll = nullptr;
    QByteArray m_pending;
    QByteArray m_slice; // what one turn read, kept for the next
};
