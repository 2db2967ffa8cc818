// What a kill -9 can take of what was shown: a child adds entries to a chat of 3,000 entries as a
// fast turn shows them (one every 2 ms, each saved at once, never waited for) and is killed at a
// random moment. After each kill the project is loaded again. Counted over the trials: the entries
// shown before the kill that are missing, and the age at the kill of the oldest of them.
#include "../tests/support/projectfolder.h"
#include "projects/project.h"
#include "projects/projectstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

constexpr int kOldEntries = 3000;

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The child: adds entries to the project in `dir` until it is killed, and prints each entry's id
// with the moment it was added (shown), before its save is done.
int appendUntilKilled(const QString &dir)
{
    const std::shared_ptr<Project> project = openProjectFolder(dir);
    if (!project) {
        return 1;
    }
    for (int i = 0;; ++i) {
        const ChatMessage message =
            ChatMessage::make(ChatMessage::Role::assistant, QStringLiteral("Eintrag %1 nach dem Start").arg(i));
        project->append(message);
        project->save();
        std::printf("%s %lld\n", qPrintable(message.id.toString(QUuid::WithoutBraces)), monotonicNs());
        std::fflush(stdout);
        ::usleep(2000);
    }
}

QString s_self;

void killWhileAdding(benchmark::State &state)
{
    const QString dir = QDir(ProjectStore::root()).filePath(QStringLiteral("p"));
    QList<ChatMessage> old;
    for (int i = 0; i < kOldEntries; ++i) {
        old << ChatMessage::make(ChatMessage::Role::user, QStringLiteral("Ältere Nachricht %1").arg(i));
    }
    int trialsWithALoss = 0;
    int trialsLosingAnOlderOne = 0;
    double oldestMissingMs = 0;
    qint64 shown = 0;
    for (auto _ : state) {
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        {
            ProjectInfo info{QStringLiteral("P"),
                             QStringLiteral("p"),
                             QStringLiteral("com.example.p"),
                             QDateTime::currentDateTimeUtc(),
                             std::nullopt,
                             std::nullopt};
            Project project(dir, info, old);
            project.save();
            Project::waitForAllSaves();
        }
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(s_self, {QStringLiteral("--append"), dir});
        child.waitForStarted(-1);
        const qint64 killAt = monotonicNs() + qint64(QRandomGenerator::global()->bounded(100, 600)) * 1000000;
        while (monotonicNs() < killAt) {
            child.waitForReadyRead(5);
        }
        ::kill(pid_t(child.processId()), SIGKILL);
        const qint64 killed = monotonicNs();
        child.waitForFinished(-1);
        QHash<QUuid, qint64> shownAt;
        for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() == 2) {
                shownAt.insert(QUuid::fromString(QLatin1StringView(fields[0])), fields[1].toLongLong());
            }
        }
        shown += shownAt.size();
        ProjectStore store;
        store.waitForChats();
        const ProjectPtr project = store.find(QStringLiteral("p"));
        if (!project) {
            state.SkipWithError("the project did not load");
            return;
        }
        for (const ChatMessage &message : project->messages()) {
            shownAt.remove(message.id);
        }
        if (!shownAt.isEmpty()) {
            ++trialsWithALoss;
            const qint64 oldest = *std::min_element(shownAt.cbegin(), shownAt.cend());
            const double ageMs = double(killed - oldest) / 1e6;
            oldestMissingMs = std::max(oldestMissingMs, ageMs);
            if (ageMs > 50) {
                ++trialsLosingAnOlderOne;
            }
        }
    }
    state.counters["trials"] = double(state.iterations());
    state.counters["shown_per_trial"] = double(shown) / double(state.iterations());
    state.counters["trials_losing_any"] = trialsWithALoss;
    state.counters["trials_losing_older_than_50ms"] = trialsLosingAnOlderOne;
    state.counters["oldest_missing_ms"] = oldestMissingMs;
}
BENCHMARK(killWhileAdding)->Iterations(100)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--append") == 0) {
        QCoreApplication app(argc, argv);
        return appendUntilKilled(QFile::decodeName(argv[2]));
    }
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toUtf8());
    QCoreApplication app(argc, argv);
    s_self = QCoreApplication::applicationFilePath();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
