// The stand-in for every outside tool in the tests: see README.md beside this file.
#include "builtins.h"
#include "scenario.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::atomic<bool> s_terminated{false};

// The log's path and the line that records this call's end; set once the call is logged. Never
// freed: a SIGTERM may still come while the program runs its exit handlers.
QByteArray &s_logPath = *new QByteArray;
QByteArray &s_endLine = *new QByteArray;
volatile sig_atomic_t s_logged = 0;

// Appends the end record of a logged call; async-signal-safe, so a dying stand-in still says it ended.
void logEnd()
{
    if (!s_logged) {
        return;
    }
    const int fd = ::open(s_logPath.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0) {
        [[maybe_unused]] auto ignored = ::write(fd, s_endLine.constData(), s_endLine.size());
        ::close(fd);
    }
}

[[noreturn]] void dieOfTerm()
{
    logEnd();
    std::signal(SIGTERM, SIG_DFL);
    // inside the handler SIGTERM is blocked; the raised one must reach the default action
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    sigprocmask(SIG_UNBLOCK, &term, nullptr);
    std::raise(SIGTERM);
    ::_exit(128 + SIGTERM);
}

void onTerm(int)
{
    s_terminated = true;
}

void onTermDie(int)
{
    dieOfTerm();
}

const char *const s_loggedEnvironment[] = {
    "PATH",
    "HOME",
    "TERM",
    "LANG",
    "ANTHROPIC_API_KEY",
    "ANTHROPIC_AUTH_TOKEN",
    "CLAUDE_CODE_OAUTH_TOKEN",
    "OPENAI_API_KEY",
    "CODEX_API_KEY",
    "DEVELOPER_DIR",
    "KESTROVA_TOOLS_DIR",
    "KESTROVA_FAKE_MARK",
};

QString ownPath(const char *argv0)
{
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n > 0) {
        return QString::fromLocal8Bit(buffer, n);
    }
    return QFileInfo(QString::fromLocal8Bit(argv0)).absoluteFilePath();
}

QByteArray readAllStdin()
{
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, n);
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    return bytes;
}

void appendLog(const Invocation &call, const std::optional<QByteArray> &input)
{
    QJsonObject entry;
    entry.insert(QStringLiteral("tool"), call.tool);
    entry.insert(QStringLiteral("argv0"), call.argv0);
    entry.insert(QStringLiteral("args"), QJsonArray::fromStringList(call.args));
    entry.insert(QStringLiteral("cwd"), call.cwd);
    entry.insert(QStringLiteral("pid"), qint64(::getpid()));
    if (input) {
        entry.insert(QStringLiteral("stdin"), QString::fromUtf8(*input));
    }
    QJsonObject env;
    for (const char *key : s_loggedEnvironment) {
        if (qEnvironmentVariableIsSet(key)) {
            env.insert(QString::fromLatin1(key), qEnvironmentVariable(key));
        }
    }
    entry.insert(QStringLiteral("env"), env);
    const QByteArray line = QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n';
    const QByteArray path = QFile::encodeName(QDir(call.toolsDir).filePath(QStringLiteral("calls.jsonl")));
    QJsonObject end;
    end.insert(QStringLiteral("ended"), true);
    end.insert(QStringLiteral("tool"), call.tool);
    end.insert(QStringLiteral("pid"), qint64(::getpid()));
    s_endLine = QJsonDocument(end).toJson(QJsonDocument::Compact) + '\n';
    s_logPath = path;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0) {
        [[maybe_unused]] auto ignored = ::write(fd, line.constData(), line.size());
        ::close(fd);
    }
    s_logged = 1;
}

// Sleeps in small steps so a lingering stand-in notices SIGTERM.
void pause(int ms, int lingerMs)
{
    timespec step{0, 10 * 1000 * 1000};
    for (int waited = 0; waited < ms; waited += 10) {
        if (s_terminated) {
            break;
        }
        ::nanosleep(&step, nullptr);
    }
    if (s_terminated) {
        timespec linger{lingerMs / 1000, (lingerMs % 1000) * 1000L * 1000L};
        ::nanosleep(&linger, nullptr);
        dieOfTerm();
    }
}

void write(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, bytes.size(), stream);
    std::fflush(stream);
}

QString resolve(const QString &path, const Invocation &call)
{
    const QString expanded = expand(path, call);
    return QDir::isAbsolutePath(expanded) ? expanded : QDir(call.cwd).filePath(expanded);
}

void writeFiles(const QJsonArray &files, const Invocation &call)
{
    for (const QJsonValue &value : files) {
        const QJsonObject file = value.toObject();
        const QString path = resolve(file.value(QLatin1String("path")).toString(), call);
        const QString kind = file.value(QLatin1String("kind")).toString(QStringLiteral("file"));
        if (kind == QLatin1String("dir")) {
            QDir().mkpath(path);
            continue;
        }
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (kind == QLatin1String("png")) {
            runImages({QStringLiteral("png"), path, QString::number(file.value(QLatin1String("width")).toInt(64)),
                       QString::number(file.value(QLatin1String("height")).toInt(64)),
                       file.value(QLatin1String("color")).toString(QStringLiteral("#3478f6")),
                       file.value(QLatin1String("look")).toString()});
        } else if (kind == QLatin1String("copy")) {
            QFile::remove(path);
            QFile::copy(resolve(file.value(QLatin1String("from")).toString(), call), path);
        } else {
            QFile out(path);
            if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                out.write(expand(file.value(QLatin1String("content")).toString(), call).toUtf8());
            }
        }
    }
}

int play(const QJsonObject &rule, const Invocation &call)
{
    const int lingerMs = rule.value(QLatin1String("lingerMs")).toInt(0);
    pause(rule.value(QLatin1String("delayMs")).toInt(0), lingerMs);
    writeFiles(rule.value(QLatin1String("files")).toArray(), call);
    if (rule.contains(QLatin1String("stdout"))) {
        write(stdout, expand(rule.value(QLatin1String("stdout")).toString(), call));
    }
    if (rule.contains(QLatin1String("stderr"))) {
        write(stderr, expand(rule.value(QLatin1String("stderr")).toString(), call));
    }
    for (const QJsonValue &value : rule.value(QLatin1String("lines")).toArray()) {
        const QJsonObject line = value.toObject();
        pause(line.value(QLatin1String("delayMs")).toInt(0), lingerMs);
        QString text = expand(line.value(QLatin1String("text")).toString(), call);
        if (!line.value(QLatin1String("noNewline")).toBool()) {
            text += QLatin1Char('\n');
        }
        write(line.value(QLatin1String("stream")).toString() == QLatin1String("stderr") ? stderr : stdout, text);
    }
    pause(rule.value(QLatin1String("keepAliveMs")).toInt(0), lingerMs);
    if (rule.contains(QLatin1String("script"))) {
        QStringList args{QStringLiteral("-c"), rule.value(QLatin1String("script")).toString(), call.tool};
        args += call.args;
        return execReal(QStringLiteral("/bin/sh"), QStringLiteral("sh"), args);
    }
    return rule.value(QLatin1String("exit")).toInt(0);
}

} // namespace

int main(int argc, char *argv[])
{
    const QFileInfo self(ownPath(argv[0]));
    Invocation call;
    call.toolsDir = self.absolutePath();
    call.tool = self.fileName();
    call.argv0 = QString::fromLocal8Bit(argv[0]);
    for (int i = 1; i < argc; ++i) {
        call.args << QString::fromUtf8(argv[i]);
    }
    call.cwd = QDir::currentPath();

    const std::optional<QJsonObject> rule = takeRule(call);

    if (rule) {
        const QString onTermRule = rule->value(QLatin1String("onTerm")).toString(QStringLiteral("die"));
        if (onTermRule == QLatin1String("ignore")) {
            std::signal(SIGTERM, SIG_IGN);
        } else if (onTermRule == QLatin1String("linger")) {
            std::signal(SIGTERM, onTerm);
        } else {
            std::signal(SIGTERM, onTermDie);
        }
    }

    const bool agent = call.tool == QLatin1String("claude") || call.tool == QLatin1String("codex");
    const bool readInput = rule && rule->contains(QLatin1String("readStdin"))
                               ? rule->value(QLatin1String("readStdin")).toBool()
                               : agent && !::isatty(STDIN_FILENO);
    std::optional<QByteArray> input;
    if (readInput) {
        input = readAllStdin();
    }
    appendLog(call, input);

    const int status = rule ? play(*rule, call) : runBuiltin(call);
    logEnd();
    return status;
}
