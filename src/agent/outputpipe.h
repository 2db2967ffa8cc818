#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

class QProcess;
class QSocketNotifier;

// A child's standard output through a pipe of our own, read line by line on the thread that
// owns it. Unlike QProcess's own channel, which is dropped when the child exits, it stays
// readable until every process holding its write end has closed it, or until close().
// Reading happens only while nextLine() waits, so output nobody asks for stays in the pipe.
class OutputPipe : public QObject
{
    Q_OBJECT

public:
    OutputPipe();
    ~OutputPipe() override;

    // False when no pipe could be made; error() says why.
    bool isValid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    // Makes the child write its standard output into the pipe; call before QProcess::start().
    // `inChild` runs in the child too, before its program starts.
    void attach(QProcess &process, std::function<void()> inChild = {});
    // Drops our own copy of the write end, so the end of the output can be seen; call right
    // after QProcess::start(), whether it worked or not.
    void closeWriteEnd();

    // The next line without its line break (a last line without one counts), or none once the
    // output has ended, reading failed or the pipe was closed.
    QCoro::Task<std::optional<QByteArray>> nextLine();

    // Stops reading: nextLine() hands out what it has already read, then none.
    void close();

Q_SIGNALS:
    // The pipe has data, reached its end, or was closed; once per wait of nextLine().
    void readable();

private:
    // Reads what is there now; false when nothing is there yet.
    bool readAvailable();
    std::optional<QByteArray> takeLine();
    // Tells a waiting nextLine() to look again.
    void wake();

    int m_readFd = -1;
    int m_writeFd = -1;
    QString m_error;
    QByteArray m_buffer;
    QSocketNotifier *m_notifier = nullptr;
    bool m_waiting = false;
};
