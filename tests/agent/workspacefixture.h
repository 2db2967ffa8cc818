#pragma once

#include "kestrovatest.h"
#include "printers.h"
#include "xcodescripts.h"

#include "agent/claudeagent.h"
#include "agent/phonewatch.h"
#include "agent/quotamodel.h"
#include "agent/workspace.h"
#include "platform/delays.h"

#include <QDir>
#include <QJsonArray>
#include <QSignalSpy>

#include <algorithm>

// One chat entry as the person sees it.
struct Entry
{
    ChatMessage::Role role;
    QString text;
    bool operator==(const Entry &) const = default;
};

inline void PrintTo(const Entry &entry, std::ostream *os)
{
    *os << ChatMessage::roleText(entry.role).toStdString() << ": ";
    PrintTo(entry.text, os);
}

inline Entry user(const QString &text)
{
    return {ChatMessage::Role::user, text};
}
inline Entry assistant(const QString &text)
{
    return {ChatMessage::Role::assistant, text};
}
inline Entry status(const QString &text)
{
    return {ChatMessage::Role::status, text};
}
inline Entry error(const QString &text)
{
    return {ChatMessage::Role::error, text};
}

// A project "Wetter" in the project root with a workspace's stand-ins at hand; fixed waits are
// shortened and no quota is known.
class WorkspaceFixture : public KestrovaTest
{
protected:
    void SetUp() override
    {
        KestrovaTest::SetUp();
        Delays::setScale(0.01);
        QuotaModel::shared().setQuota(std::nullopt);
    }
    void TearDown() override
    {
        // the quota probe that ends each turn may still run: it ends here, not in the next test
        EXPECT_TRUE(waitUntil([] { return !ClaudeAgent::probing(); }));
        // and so does a look for a connected iPhone
        EXPECT_TRUE(waitUntil([] { return PhoneWatch::looksUnderWay() == 0; }));
        Delays::setScale(1.0);
        KestrovaTest::TearDown();
    }

    static QString dir() { return projectRoot() + QStringLiteral("/Wetter"); }
    static QString appDir() { return dir() + QStringLiteral("/app"); }
    static QString contentView() { return appDir() + QStringLiteral("/Wetter/ContentView.swift"); }
    static QString compileError()
    {
        return XcodeScripts::compilerMessage(contentView(), 12, 9, QStringLiteral("error"),
                                             QStringLiteral("cannot find 'wetter' in scope"));
    }

    // A fresh project folder with its record saved.
    static ProjectPtr makeProject(const std::optional<QString> &session = std::nullopt)
    {
        QDir(dir()).removeRecursively();
        QDir().mkpath(appDir() + QStringLiteral("/Wetter"));
        QDir().mkpath(dir() + QStringLiteral("/screens"));
        const ProjectInfo info{QStringLiteral("Wetter"),
                               QStringLiteral("Wetter"),
                               QStringLiteral("com.example.Wetter"),
                               QDateTime::fromSecsSinceEpoch(1767225600, Qt::UTC),
                               session,
                               std::nullopt};
        const auto project = std::make_shared<Project>(dir(), info, QList<ChatMessage>());
        project->save();
        // its files are on the disk before a test looks at them
        Project::waitForAllSaves();
        return project;
    }

    // A simulator that builds, runs and photographs the app.
    static QList<Rule> simulator()
    {
        using namespace XcodeScripts;
        return {simctlList(typicalSimDeviceList()),
                xcodebuildForSimulator(),
                simctlBoot(),
                simctlBootStatus(),
                simctlInstall(),
                simctlTerminate(),
                simctlLaunch(),
                simctlScreenshot(),
                simctlServices(QStringLiteral("com.example.Wetter"))};
    }
    static Rule buildFails()
    {
        return XcodeScripts::xcodebuildFails(XcodeScripts::buildFailureLog(QStringLiteral("Wetter"), {compileError()}));
    }

    // "devicectl list devices" listing these devices.
    static Rule deviceList(const QList<XcodeScripts::ConnectedDevice> &devices)
    {
        QJsonArray list;
        for (const XcodeScripts::ConnectedDevice &device : devices) {
            list << XcodeScripts::devicectlDevice(device);
        }
        return XcodeScripts::devicectlList(XcodeScripts::devicectlDeviceList(list));
    }
    // How often the connected iPhones were looked for.
    int detections() const
    {
        int count = 0;
        for (const Call &call : calls(QStringLiteral("xcrun"))) {
            count += call.args.value(0) == QLatin1String("devicectl") && call.args.value(1) == QLatin1String("list");
        }
        return count;
    }

    // The agent runs (not the quota probes), in order.
    QList<Call> agentRuns() const
    {
        QList<Call> runs;
        for (const Call &call : calls(QStringLiteral("claude"))) {
            if (call.args.contains(QStringLiteral("--permission-mode"))) {
                runs << call;
            }
        }
        return runs;
    }
    int builds() const
    {
        const QList<Call> xcrun = calls(QStringLiteral("xcrun"));
        return int(std::count_if(xcrun.begin(), xcrun.end(),
                                 [](const Call &call) { return call.args.value(0) == QLatin1String("xcodebuild"); }));
    }

    static QList<Entry> entries(const Project &project)
    {
        QList<Entry> list;
        for (const ChatMessage &message : project.messages()) {
            list << Entry{message.role, message.text};
        }
        return list;
    }
    static QStringList texts(const QSignalSpy &spy)
    {
        QStringList shown;
        for (const QList<QVariant> &arguments : spy) {
            shown << arguments.at(0).toString();
        }
        return shown;
    }
    static bool settled(const Workspace &workspace) { return !workspace.busy() && workspace.runningTasks() == 0; }
};
