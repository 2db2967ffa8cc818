#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <QCoroTask>

#include <memory>

class Workspace;

// The chat screen's watch for a connected iPhone: looks at once, then 4 seconds after each look
// has ended, and hands what it found to the workspace's phone. Owned by the screen; deleting it
// ends the watch (a look that is running then may still set the phone). It holds the workspace
// weakly, so it never keeps it alive.
class PhoneWatch : public QObject
{
    Q_OBJECT

public:
    explicit PhoneWatch(std::weak_ptr<Workspace> workspace, QObject *parent = nullptr);

    // Whether a look of this watch is running or the next one is due; false once the watch has
    // stopped for good (its workspace is gone).
    bool isWatching() const;

    // Looks of all watches that are still running, deleted watches' included.
    static int looksUnderWay();

private:
    void look();
    void lookAgainLater();
    static QCoro::Task<> lookOnce(std::weak_ptr<Workspace> workspace, QPointer<PhoneWatch> watch);

    std::weak_ptr<Workspace> m_workspace;
    QTimer m_timer;
    bool m_looking = false;
    static inline int s_looksUnderWay = 0;
};
