#include "builtins.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

int execReal(const QString &path, const QString &argv0, const QStringList &args)
{
    std::vector<QByteArray> storage;
    storage.push_back(argv0.toUtf8());
    for (const QString &arg : args) {
        storage.push_back(arg.toUtf8());
    }
    std::vector<char *> argv;
    for (QByteArray &s : storage) {
        argv.push_back(s.data());
    }
    argv.push_back(nullptr);
    const QByteArray exe = QFile::encodeName(path);
    ::execv(exe.constData(), argv.data());
    std::fprintf(stderr, "%s: cannot run %s\n", argv0.toUtf8().constData(), exe.constData());
    return 126;
}

int runImages(const QStringList &args)
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::vector<QByteArray> storage{QByteArrayLiteral(KESTROVA_FAKE_IMAGES)};
    for (const QString &arg : args) {
        storage.push_back(arg.toUtf8());
    }
    std::vector<char *> argv;
    for (QByteArray &s : storage) {
        argv.push_back(s.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, argv.front(), nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot run %s\n", argv.front());
        return 126;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

namespace {

int noRule(const Invocation &call)
{
    std::fprintf(stderr, "%s: the stand-in has no rule for: %s\n", call.tool.toUtf8().constData(),
                 call.args.join(QLatin1Char(' ')).toUtf8().constData());
    return 1;
}

// ditto -x -k ARCHIVE DEST unpacks a ZIP archive; the stand-in really unpacks it.
int ditto(const Invocation &call)
{
    QStringList operands;
    bool extract = false;
    bool zip = false;
    for (const QString &arg : call.args) {
        if (arg == QLatin1String("-x")) {
            extract = true;
        } else if (arg == QLatin1String("-k")) {
            zip = true;
        } else if (arg == QLatin1String("-xk") || arg == QLatin1String("-kx")) {
            extract = zip = true;
        } else if (!arg.startsWith(QLatin1Char('-'))) {
            operands << arg;
        }
    }
    if (!extract || !zip || operands.size() != 2) {
        return noRule(call);
    }
    return execReal(QStringLiteral("/usr/bin/unzip"), QStringLiteral("unzip"),
                    {QStringLiteral("-q"), QStringLiteral("-o"), operands.at(0), QStringLiteral("-d"), operands.at(1)});
}

// zsh: "-lc 'printf %s "$PATH"'" prints a search path that starts with the tools folder; any other
// "-lc" command runs under /bin/sh; a login shell on a terminal becomes an interactive /bin/sh.
int zsh(const Invocation &call)
{
    if (call.args.size() == 2 && call.args.at(0) == QLatin1String("-lc")) {
        if (call.args.at(1) == QLatin1String("printf %s \"$PATH\"")) {
            const QByteArray path = (call.toolsDir + QStringLiteral(":/usr/bin:/bin")).toUtf8();
            std::fwrite(path.constData(), 1, path.size(), stdout);
            return 0;
        }
        return execReal(QStringLiteral("/bin/sh"), QStringLiteral("sh"), {QStringLiteral("-c"), call.args.at(1)});
    }
    const bool login = call.argv0.startsWith(QLatin1Char('-')) || call.args.contains(QLatin1String("-l"));
    if (login && ::isatty(STDIN_FILENO)) {
        return execReal(QStringLiteral("/bin/sh"), QStringLiteral("sh"), {QStringLiteral("-i")});
    }
    return noRule(call);
}

} // namespace

int runBuiltin(const Invocation &call)
{
    if (call.tool == QLatin1String("sh")) {
        return execReal(QStringLiteral("/bin/sh"), QStringLiteral("sh"), call.args);
    }
    if (call.tool == QLatin1String("env")) {
        return execReal(QStringLiteral("/usr/bin/env"), QStringLiteral("env"), call.args);
    }
    if (call.tool == QLatin1String("python3")) {
        return execReal(QStringLiteral("/usr/bin/python3"), QStringLiteral("python3"), call.args);
    }
    if (call.tool == QLatin1String("ditto")) {
        return ditto(call);
    }
    if (call.tool == QLatin1String("zsh")) {
        return zsh(call);
    }
    if (call.tool == QLatin1String("sips")) {
        return runImages(QStringList{QStringLiteral("sips")} + call.args);
    }
    return noRule(call);
}
