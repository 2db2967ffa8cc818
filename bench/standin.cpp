// Start-up of the stand-in tool that the tests run under every outside tool's name: one call
// without a matching rule (it reads the scenario, logs the call and says it has no rule), beside
// the floor of starting /bin/true the same way.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// Starts the program with its output thrown away and waits for it.
void runOnce(const QByteArray &path, benchmark::State &state)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char *argv[] = {const_cast<char *>(path.constData()), const_cast<char *>("--version"), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, path.constData(), &actions, nullptr, argv, environ) != 0) {
        state.SkipWithError("cannot start the program");
    } else {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
}

void trueFloor(benchmark::State &state)
{
    for (auto _ : state) {
        runOnce(QByteArrayLiteral("/bin/true"), state);
    }
}
BENCHMARK(trueFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

void standIn(benchmark::State &state)
{
    // the stand-in finds its scenario and log beside itself, so it runs from a tools folder of its own
    QTemporaryDir tools;
    const QString link = QDir(tools.path()).filePath(QStringLiteral("xcrun"));
    if (::link(KESTROVA_FAKE_TOOL, QFile::encodeName(link).constData()) != 0 &&
        !QFile::copy(QStringLiteral(KESTROVA_FAKE_TOOL), link)) {
        state.SkipWithError("cannot place the stand-in");
        return;
    }
    QFile::setPermissions(link, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QByteArray path = QFile::encodeName(link);
    for (auto _ : state) {
        runOnce(path, state);
    }
}
BENCHMARK(standIn)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
