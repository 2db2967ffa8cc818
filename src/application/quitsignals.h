#pragma once

#include <QObject>

class QSocketNotifier;

// Makes SIGTERM, SIGHUP and SIGINT (a logout, `kill`, a closed terminal, Ctrl-C) quit Kestrova the
// way the Quit command does, so the running operations end and the chat saves finish. The signal
// handler only writes the signal's number to a socket; the GUI thread reads it and quits. While the
// object lives, the handlers are installed; its end restores the ones before.
class QuitSignals : public QObject
{
    Q_OBJECT

public:
    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;

Q_SIGNALS:
    // One of the signals arrived; the application has been told to quit.
    void received(int signal);

private:
    void readSignals();

    QSocketNotifier *m_notifier = nullptr;
};
