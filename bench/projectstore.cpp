// Loading a root of 1,000 projects with 200 messages each, and saving a 10,000-message chat. And
// what one new entry costs in a chat of 100, 10,000 and 50,000 entries (bytes written, CPU of the
// whole process), beside appending the same bytes to a file and syncing it.
#include "projects/projectstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

QList<ChatMessage> chat(int count)
{
    QList<ChatMessage> messages;
    for (int i = 0; i < count; ++i) {
        messages << ChatMessage::make(i % 2 ? ChatMessage::Role::assistant : ChatMessage::Role::user,
                                      QStringLiteral("Nachricht %1: Mach den Hintergrund etwas wärmer, bitte.").arg(i));
    }
    return messages;
}

ProjectInfo info(int i)
{
    return {QStringLiteral("App %1").arg(i),
            QStringLiteral("App%1").arg(i),
            QStringLiteral("com.example.app%1").arg(i),
            QDateTime::currentDateTimeUtc().addSecs(-i),
            std::nullopt,
            std::nullopt};
}

void fillRoot(int projects, int messages)
{
    static bool filled = false;
    if (filled) {
        return;
    }
    filled = true;
    const QList<ChatMessage> messagesOfOne = chat(messages);
    for (int i = 0; i < projects; ++i) {
        const QString dir = QDir(ProjectStore::root()).filePath(QStringLiteral("App%1").arg(i));
        QDir().mkpath(dir);
        Project(dir, info(i), messagesOfOne).save();
    }
}

void loadRoot(benchmark::State &state)
{
    fillRoot(1000, 200);
    for (auto _ : state) {
        ProjectStore store;
        store.waitForChats();
        benchmark::DoNotOptimize(store.projects().size());
    }
    state.counters["projects"] = 1000;
}
BENCHMARK(loadRoot)->Unit(benchmark::kMillisecond);

void saveLongChat(benchmark::State &state)
{
    const QString dir = QDir(ProjectStore::root()).filePath(QStringLiteral("Long"));
    QDir().mkpath(dir);
    Project project(dir, info(0), chat(10000));
    for (auto _ : state) {
        project.save();
    }
    state.counters["messages"] = 10000;
}
BENCHMARK(saveLongChat)->Unit(benchmark::kMillisecond);

// Bytes this process has handed to write calls so far.
qint64 bytesWritten()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("wchar:")) {
            return line.mid(6).trimmed().toLongLong();
        }
    }
    return 0;
}

ChatMessage newEntry(int i)
{
    return ChatMessage::make(
        ChatMessage::Role::assistant,
        QStringLiteral("Neu %1: Ich habe den Hintergrund wärmer gemacht und die Knöpfe vergrößert.").arg(i));
}

// A project whose chat of `count` entries is on the disk as the project last wrote it.
ProjectPtr longChat(int count)
{
    const QString dir = QDir(ProjectStore::root()).filePath(QStringLiteral("Chat%1").arg(count));
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    const auto project = std::make_shared<Project>(dir, info(0), chat(count));
    project->save();
    Project::waitForAllSaves();
    return project;
}

void addEntry(benchmark::State &state)
{
    const ProjectPtr project = longChat(int(state.range(0)));
    const qint64 before = bytesWritten();
    int i = 0;
    for (auto _ : state) {
        project->append(newEntry(i++));
        project->save();
        Project::waitForAllSaves();
    }
    state.counters["bytesPerEntry"] = double(bytesWritten() - before) / double(state.iterations());
    state.counters["entryBytes"] = double(ChatMessage::encodeEntry(newEntry(0)).size() + 2);
}
BENCHMARK(addEntry)->Arg(100)->Arg(10000)->Arg(50000)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The floor: the same bytes appended to a file and synced.
void appendAndSync(benchmark::State &state)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("floor.json")));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const QByteArray bytes = ChatMessage::encodeEntry(newEntry(0)) + ",\n";
    for (auto _ : state) {
        benchmark::DoNotOptimize(::write(fd, bytes.constData(), size_t(bytes.size())));
        ::fdatasync(fd);
    }
    ::close(fd);
    state.counters["entryBytes"] = double(bytes.size());
}
BENCHMARK(appendAndSync)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// 1,000 new entries, one save each, in a chat of 10,000.
void thousandEntries(benchmark::State &state)
{
    const ProjectPtr project = longChat(10000);
    const qint64 before = bytesWritten();
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            project->append(newEntry(i));
            project->save();
            Project::waitForAllSaves();
        }
    }
    state.counters["MBwritten"] = double(bytesWritten() - before) / 1e6 / double(state.iterations());
    state.counters["MBofEntries"] = 1000.0 * double(ChatMessage::encodeEntry(newEntry(0)).size() + 2) / 1e6;
}
BENCHMARK(thousandEntries)->Iterations(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
