#pragma once

#include "setup/setupcheck.h"

#include <QList>
#include <QObject>

#include <QCoroTask>

#include <optional>

namespace Simulator {
struct Device;
}

// The six setup checks: Xcode, its first-launch components, the iPhone simulator, Claude Code,
// its login and the optional second agent. Lives on the GUI thread.
class SetupModel : public QObject
{
    Q_OBJECT

public:
    explicit SetupModel(QObject *parent = nullptr);

    // The six rows, all still checking; built once and reused by every refresh.
    static QList<SetupCheck> initialChecks();

    const QList<SetupCheck> &checks() const { return m_checks; }
    bool running() const { return m_running; }
    // Every row ok or optional.
    bool allReady() const;

    // Runs all checks again, strictly one command after another; rows fill in one by one.
    QCoro::Task<> refresh();

    // Where the Mac App Store page of Xcode is, and the agent vendor's install script (https only).
    static QUrl xcodeStoreURL();
    static QUrl claudeInstallerURL();

Q_SIGNALS:
    void checksChanged();
    void runningChanged(bool running);

private:
    QCoro::Task<> checkToolchain();
    QCoro::Task<> checkClaude();
    QCoro::Task<> checkCodex();

    void setXcodeProblem(const QString &id, bool appInstalled, const QUrl &storeURL);
    void setXcodeVersionFailure(const QString &id, const QString &output);
    void setXcodeOK(const QString &id, const QString &versionOutput);
    void setFirstLaunch(const QString &id, bool failed);
    void setSimulator(const QString &id, const std::optional<Simulator::Device> &device, bool runtimeInstalled);
    void setClaudeMissing(const QString &id);
    void setLogin(const QString &id, const QString &detail, bool loggedIn);
    void setCodex(const QString &id);
    void setWaiting(const QString &id, const QString &detail);

    // Changes the first row with this id in place and publishes the list.
    template<typename Change>
    void update(const QString &id, Change change);
    void setRunning(bool running);

    QList<SetupCheck> m_checks;
    bool m_running = false;
    int m_refreshes = 0; // each main window starts its own; running lasts until the last ends
};
