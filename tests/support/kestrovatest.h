#pragma once

#include "rule.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

// One recorded call of the stand-in tool.
struct Call
{
    QString tool;
    QString argv0;
    QStringList args;
    QString cwd;
    std::optional<QString> stdinText; // only when the stand-in read its input
    QMap<QString, QString> env;       // a fixed list of keys (see tests/fakes/README.md)
    qint64 pid = 0;

    // "tool arg1 arg2 …", handy for comparing whole sequences.
    QString line() const;
};

// The process-wide test world: a temporary HOME (with XDG folders and Documents), the settings
// kept there, and a tools folder holding the stand-in under every outside tool's name, named by
// KESTROVA_TOOLS_DIR. Made once by the test main before the application object exists.
namespace TestWorld {
void create();
// Back to a fresh world: tools in place, empty scenario, log, projects, temp folder and settings.
void reset();
QString root();
QString home();
QString documents();
QString toolsDir();
QString temp(); // TMPDIR of the tests
// The names the stand-in is installed under.
QStringList toolNames();
} // namespace TestWorld

// Base fixture: every test starts with an empty scenario and call log, all stand-in tools in
// place, a present Xcode.app folder, no projects and empty settings.
class KestrovaTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    static QString home() { return TestWorld::home(); }
    static QString documents() { return TestWorld::documents(); }
    static QString toolsDir() { return TestWorld::toolsDir(); }
    static QString projectRoot(); // Documents/Kestrova
    static QString tool(const QString &name);

    void addRule(const Rule &rule);
    void addRules(const QList<Rule> &rules);
    void clearRules();

    // The calls in the order they began (the end records left out).
    QList<Call> calls() const;
    QList<Call> calls(const QString &tool) const;
    QStringList callLines() const;
    void clearCalls();
    // Where the log records the start of the call with this process id, or its end (a call that
    // ran a rule logs it when it returns or dies of SIGTERM); -1 when not there.
    enum class LogRecord { start, end };
    qsizetype logPosition(qint64 pid, LogRecord record) const;

    // Takes a tool away until the next test; or replaces it by a plain file that cannot run.
    void removeTool(const QString &name);
    void makeUnrunnable(const QString &name);
    // The Xcode.app folder that the tool table names.
    void removeXcodeApp();

    // Writes a file (folders made as needed) and returns its path.
    static QString writeFile(const QString &path, const QByteArray &content);
    static QByteArray readFile(const QString &path);

private:
    void writeScenario();
    QJsonArray m_rules;
};

// Waits, while the event loop runs, until `done` holds; true when it held. Gives up after `ms`, but
// never sooner than 90 s, so a slow machine fails no test that only waits.
bool waitUntil(const std::function<bool()> &done, int ms = 90000);
