// Start-up with a root of 1,000 projects × 200 entries: the store load and the first shown main
// window (store load included), beside a bare read + JSON parse of the same files.
#include "application/kestrovaapp.h"
#include "projects/projectstore.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QMainWindow>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kProjects = 1000;
constexpr int kEntries = 200;

QList<ChatMessage> chat(int count)
{
    QList<ChatMessage> messages;
    for (int i = 0; i < count; ++i) {
        messages << ChatMessage::make(i % 2 ? ChatMessage::Role::assistant : ChatMessage::Role::user,
                                      QStringLiteral("Nachricht %1: Mach den Hintergrund etwas wärmer, die Knöpfe "
                                                     "größer und die Schrift etwas ruhiger, bitte. Danke!")
                                          .arg(i));
    }
    return messages;
}

void fillRoot()
{
    static bool filled = false;
    if (filled) {
        return;
    }
    filled = true;
    const QList<ChatMessage> messagesOfOne = chat(kEntries);
    for (int i = 0; i < kProjects; ++i) {
        const QString dir = QDir(ProjectStore::root()).filePath(QStringLiteral("App%1").arg(i));
        QDir().mkpath(dir);
        ProjectInfo info{QStringLiteral("App %1").arg(i),
                         QStringLiteral("App%1").arg(i),
                         QStringLiteral("com.example.app%1").arg(i),
                         QDateTime::currentDateTimeUtc().addSecs(-i),
                         std::nullopt,
                         std::nullopt};
        Project project(dir, info, messagesOfOne);
        project.save();
        Project::waitForAllSaves();
    }
}

// What any loader must at least do: read every file of the root and parse its JSON.
void readAndParse(benchmark::State &state)
{
    fillRoot();
    qint64 bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        QDirIterator entries(ProjectStore::root(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        while (entries.hasNext()) {
            const QString dir = entries.next();
            for (const char *name : {"project.json", "chat.json"}) {
                QFile file(QDir(dir).filePath(QString::fromLatin1(name)));
                if (file.open(QIODevice::ReadOnly)) {
                    const QByteArray data = file.readAll();
                    bytes += data.size();
                    benchmark::DoNotOptimize(QJsonDocument::fromJson(data).isNull());
                }
            }
        }
    }
    state.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(readAndParse)->Unit(benchmark::kMillisecond);

// One chat of 200 entries on one core: the JSON parse alone, and the parse with the decoding.
void parseOneChat(benchmark::State &state)
{
    const QByteArray json = ChatMessage::encodeList(chat(kEntries));
    for (auto _ : state) {
        benchmark::DoNotOptimize(QJsonDocument::fromJson(json).isNull());
    }
}
BENCHMARK(parseOneChat)->Unit(benchmark::kMicrosecond);

void decodeOneChat(benchmark::State &state)
{
    const QByteArray json = ChatMessage::encodeList(chat(kEntries));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ChatMessage::decodeList(json)->size());
    }
}
BENCHMARK(decodeOneChat)->Unit(benchmark::kMicrosecond);

void storeLoad(benchmark::State &state)
{
    fillRoot();
    for (auto _ : state) {
        ProjectStore store;
        benchmark::DoNotOptimize(store.projects().size());
        // a chat read only when it is first needed is still part of what the load costs
        qsizetype entries = 0;
        for (const ProjectPtr &project : store.projects()) {
            entries += project->messages().size();
        }
        benchmark::DoNotOptimize(entries);
    }
}
BENCHMARK(storeLoad)->Unit(benchmark::kMillisecond);

void firstWindow(benchmark::State &state)
{
    fillRoot();
    // kept to the end: the window's start-up checks go on after it is shown
    static std::vector<std::unique_ptr<KestrovaApp>> s_apps;
    for (auto _ : state) {
        auto app = std::make_unique<KestrovaApp>();
        QMainWindow *window = app->newMainWindow();
        window->resize(1200, 800);
        window->show();
        QCoreApplication::processEvents();
        window->repaint();
        state.PauseTiming();
        window->hide();
        s_apps.push_back(std::move(app));
        state.ResumeTiming();
    }
}
BENCHMARK(firstWindow)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", (home.path() + QStringLiteral("/Documents")).toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
