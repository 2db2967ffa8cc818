#include "kestrovatest.h"

#include "projects/project.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <unistd.h>

#ifndef KESTROVA_FAKE_TOOL
#error "KESTROVA_FAKE_TOOL must name the stand-in executable"
#endif

QString Call::line() const
{
    QStringList parts{tool};
    parts += args;
    return parts.join(QLatin1Char(' '));
}

namespace TestWorld {
namespace {

QString s_root;

void installTool(const QString &name)
{
    const QString target = QDir(toolsDir()).filePath(name);
    QFile::remove(target);
    // a hard link keeps /proc/self/exe inside the tools folder; copy where links cannot go
    const QByteArray from = QFile::encodeName(QStringLiteral(KESTROVA_FAKE_TOOL));
    const QByteArray to = QFile::encodeName(target);
    if (::link(from.constData(), to.constData()) != 0) {
        QFile::copy(QStringLiteral(KESTROVA_FAKE_TOOL), target);
        QFile(target).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                     QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                     QFileDevice::ExeOther);
    }
}

// Removes a file, link or folder, also one whose folders a test made unwritable or unreadable.
void removeTree(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink()) {
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner);
        const QStringList entries =
            QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &entry : entries) {
            removeTree(QDir(path).filePath(entry));
        }
        QDir().rmdir(path);
    } else if (info.exists() || info.isSymLink()) {
        QFile::remove(path);
    }
}

} // namespace

QStringList toolNames()
{
    return {QStringLiteral("xcrun"),    QStringLiteral("xcodebuild"), QStringLiteral("xcode-select"),
            QStringLiteral("security"), QStringLiteral("openssl"),    QStringLiteral("sips"),
            QStringLiteral("ditto"),    QStringLiteral("open"),       QStringLiteral("zsh"),
            QStringLiteral("sh"),       QStringLiteral("env"),        QStringLiteral("python3"),
            QStringLiteral("claude"),   QStringLiteral("codex")};
}

void create()
{
    // outlives every test; removed at exit
    static QTemporaryDir s_dir(QDir::tempPath() + QStringLiteral("/kestrova-test-XXXXXX"));
    s_root = s_dir.path();

    for (const QString &sub :
         {QStringLiteral("home/Documents"), QStringLiteral("home/.config"), QStringLiteral("home/.local/share"),
          QStringLiteral("home/.cache"), QStringLiteral("tools"), QStringLiteral("tmp")}) {
        QDir().mkpath(QDir(s_root).filePath(sub));
    }
    qputenv("HOME", home().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home() + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home() + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home() + QStringLiteral("/.cache")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", (home() + QStringLiteral("/.cache")).toUtf8());
    qputenv("TMPDIR", temp().toUtf8());
    qputenv("KESTROVA_TOOLS_DIR", toolsDir().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    for (const char *key : {"ANTHROPIC_API_KEY", "ANTHROPIC_AUTH_TOKEN", "CLAUDE_CODE_OAUTH_TOKEN", "OPENAI_API_KEY",
                            "CODEX_API_KEY", "LANGUAGE"}) {
        qunsetenv(key);
    }
}

QString root()
{
    return s_root;
}
QString home()
{
    return s_root + QStringLiteral("/home");
}
QString documents()
{
    return home() + QStringLiteral("/Documents");
}
QString toolsDir()
{
    return s_root + QStringLiteral("/tools");
}
QString temp()
{
    return s_root + QStringLiteral("/tmp");
}

void reset()
{
    for (const QString &name : toolNames()) {
        installTool(name);
    }
    QDir(toolsDir()).mkpath(QStringLiteral("Applications/Xcode.app/Contents/Developer"));
    QFile::remove(QDir(toolsDir()).filePath(QStringLiteral("scenario.json")));
    QFile::remove(QDir(toolsDir()).filePath(QStringLiteral("scenario.used")));
    QFile::remove(QDir(toolsDir()).filePath(QStringLiteral("calls.jsonl")));
    // whatever a test left in the folders it may use (a plain file where the project root goes, a
    // folder it made read-only, the Trash) goes, so no test sees another's leftovers
    for (const QString &folder :
         {documents(), home() + QStringLiteral("/.local/share"), home() + QStringLiteral("/.cache"), temp()}) {
        removeTree(folder);
        QDir().mkpath(folder);
    }
    QSettings().clear();
    QSettings().sync();
}

} // namespace TestWorld

void KestrovaTest::SetUp()
{
    TestWorld::reset();
    m_rules = {};
}

void KestrovaTest::TearDown()
{
    // no chat is still being written when the next test's folders are made
    Project::waitForAllSaves();
    QSettings().sync();
}

QString KestrovaTest::projectRoot()
{
    return documents() + QStringLiteral("/Kestrova");
}

QString KestrovaTest::tool(const QString &name)
{
    return QDir(toolsDir()).filePath(name);
}

void KestrovaTest::writeScenario()
{
    QFile file(QDir(toolsDir()).filePath(QStringLiteral("scenario.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(QJsonObject{{QStringLiteral("rules"), m_rules}}).toJson());
}

void KestrovaTest::addRule(const Rule &rule)
{
    m_rules.append(rule.json());
    writeScenario();
}

void KestrovaTest::addRules(const QList<Rule> &rules)
{
    for (const Rule &rule : rules) {
        m_rules.append(rule.json());
    }
    writeScenario();
}

void KestrovaTest::clearRules()
{
    m_rules = {};
    writeScenario();
    QFile::remove(QDir(toolsDir()).filePath(QStringLiteral("scenario.used")));
}

QList<Call> KestrovaTest::calls() const
{
    QList<Call> result;
    QFile file(QDir(toolsDir()).filePath(QStringLiteral("calls.jsonl")));
    if (!file.open(QIODevice::ReadOnly)) {
        return result;
    }
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.trimmed().isEmpty()) {
            continue;
        }
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (o.contains(QLatin1String("ended"))) {
            continue;
        }
        Call call;
        call.tool = o.value(QLatin1String("tool")).toString();
        call.argv0 = o.value(QLatin1String("argv0")).toString();
        for (const QJsonValue &a : o.value(QLatin1String("args")).toArray()) {
            call.args << a.toString();
        }
        call.cwd = o.value(QLatin1String("cwd")).toString();
        if (o.contains(QLatin1String("stdin"))) {
            call.stdinText = o.value(QLatin1String("stdin")).toString();
        }
        const QJsonObject env = o.value(QLatin1String("env")).toObject();
        for (auto it = env.begin(); it != env.end(); ++it) {
            call.env.insert(it.key(), it.value().toString());
        }
        call.pid = o.value(QLatin1String("pid")).toInteger();
        result << call;
    }
    return result;
}

qsizetype KestrovaTest::logPosition(qint64 pid, LogRecord record) const
{
    QFile file(QDir(toolsDir()).filePath(QStringLiteral("calls.jsonl")));
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QJsonObject o = QJsonDocument::fromJson(lines.at(i)).object();
        if (o.value(QLatin1String("pid")).toInteger() == pid &&
            o.contains(QLatin1String("ended")) == (record == LogRecord::end)) {
            return i;
        }
    }
    return -1;
}

QList<Call> KestrovaTest::calls(const QString &toolName) const
{
    QList<Call> result;
    for (const Call &call : calls()) {
        if (call.tool == toolName) {
            result << call;
        }
    }
    return result;
}

QStringList KestrovaTest::callLines() const
{
    QStringList lines;
    for (const Call &call : calls()) {
        lines << call.line();
    }
    return lines;
}

void KestrovaTest::clearCalls()
{
    QFile::remove(QDir(toolsDir()).filePath(QStringLiteral("calls.jsonl")));
}

void KestrovaTest::removeTool(const QString &name)
{
    QFile::remove(tool(name));
}

void KestrovaTest::makeUnrunnable(const QString &name)
{
    QFile::remove(tool(name));
    writeFile(tool(name), "not a program\n");
    QFile(tool(name)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void KestrovaTest::removeXcodeApp()
{
    QDir(toolsDir() + QStringLiteral("/Applications/Xcode.app")).removeRecursively();
}

QString KestrovaTest::writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(content);
    }
    return path;
}

QByteArray KestrovaTest::readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool waitUntil(const std::function<bool()> &done, int ms)
{
    // The limit only ends a test that would otherwise hang: on a loaded machine a step that takes a
    // second here may take thirty, so no wait gives up before CTest's own limit is near.
    QDeadlineTimer deadline(std::max(ms, 90000));
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}
