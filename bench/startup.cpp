// Start-up with a root of 1,000 projects × 200 entries: the store load and the first shown main
// window (store load included), beside a bare read + JSON parse of the same files. And the first
// painted window of a whole new process, with 10,000 small projects and with one 200 MB chat,
// beside the same with an empty root and beside a minimal Qt window.
#include "application/kestrovaapp.h"
#include "platform/textfiles.h"
#include "projects/projectstore.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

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

// A home whose project root holds `projects` projects, each with a chat of `entries` entries.
QString makeHome(const QString &name, int projects, int entries)
{
    static QTemporaryDir s_homes;
    const QString home = s_homes.filePath(name);
    const QString root = home + QStringLiteral("/Documents/Kestrova");
    QDir().mkpath(root);
    QList<QByteArray> encoded;
    for (const ChatMessage &message : chat(entries)) {
        encoded << ChatMessage::encodeEntry(message);
    }
    const QByteArray chatBytes = ChatMessage::joinEntries(encoded);
    encoded.clear();
    for (int i = 0; i < projects; ++i) {
        const QString dir = QDir(root).filePath(QStringLiteral("App%1").arg(i));
        QDir().mkpath(dir);
        const ProjectInfo info{QStringLiteral("App %1").arg(i),
                               QStringLiteral("App%1").arg(i),
                               QStringLiteral("com.example.app%1").arg(i),
                               QDateTime::currentDateTimeUtc().addSecs(-i),
                               std::nullopt,
                               std::nullopt};
        QFile infoFile(QDir(dir).filePath(QStringLiteral("project.json")));
        QFile chatFile(QDir(dir).filePath(QStringLiteral("chat.json")));
        if (!infoFile.open(QIODevice::WriteOnly) || !chatFile.open(QIODevice::WriteOnly)) {
            qFatal("cannot fill %s", qPrintable(dir));
        }
        infoFile.write(info.encode());
        chatFile.write(chatBytes);
    }
    return home;
}

// Wall time from starting a new process to the end of the first painted frame of its window.
void firstPaint(benchmark::State &state, const QString &kind, const QString &home)
{
    for (auto _ : state) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer timer;
        timer.start();
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--first-paint"), kind});
        while (!child.canReadLine() && child.waitForReadyRead(-1)) {
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (!child.readLine().startsWith("painted")) {
            state.SkipWithError("the window was not painted");
        }
        child.waitForFinished(-1);
    }
}

void firstPaintMinimalWindow(benchmark::State &state)
{
    firstPaint(state, QStringLiteral("minimal"), makeHome(QStringLiteral("minimal"), 0, 0));
}
BENCHMARK(firstPaintMinimalWindow)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void firstPaintEmptyRoot(benchmark::State &state)
{
    firstPaint(state, QStringLiteral("kestrova"), makeHome(QStringLiteral("empty"), 0, 0));
}
BENCHMARK(firstPaintEmptyRoot)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void firstPaintTenThousandProjects(benchmark::State &state)
{
    static const QString s_home = makeHome(QStringLiteral("many"), 10000, 3);
    firstPaint(state, QStringLiteral("kestrova"), s_home);
}
BENCHMARK(firstPaintTenThousandProjects)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void firstPaintOneLongChat(benchmark::State &state)
{
    // about 200 MB of chat
    static const QString s_home = makeHome(QStringLiteral("long"), 1, 800000);
    state.counters["chatMB"] =
        double(QFileInfo(s_home + QStringLiteral("/Documents/Kestrova/App0/chat.json")).size()) / 1e6;
    firstPaint(state, QStringLiteral("kestrova"), s_home);
}
BENCHMARK(firstPaintOneLongChat)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// An application that says when its first frame is complete: once the event during which the
// first widget was painted (the window's exposure or update request, which paints every widget of
// the frame) has been handled, and ends at once.
class FirstFrame : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && receiver->isWidgetType()) {
            m_painted = true;
        }
        ++m_depth;
        const bool handled = QApplication::notify(receiver, event);
        if (--m_depth == 0 && m_painted) {
            std::printf("painted\n");
            std::fflush(stdout);
            std::_Exit(0);
        }
        return handled;
    }

private:
    int m_depth = 0;
    bool m_painted = false;
};

// The child of firstPaint(): shows the window, says so once its first frame is painted and ends.
int paintFirst(int argc, char **argv)
{
    const QString kind = QString::fromLatin1(argv[2]);
    FirstFrame app(argc, argv);
    std::unique_ptr<KestrovaApp> kestrova;
    QWidget *window = nullptr;
    if (kind == QStringLiteral("store")) {
        QElapsedTimer load;
        load.start();
        const ProjectStore store;
        std::fprintf(stderr, "store alone %lld ms, %lld projects\n", load.elapsed(),
                     qlonglong(store.projects().size()));
        std::fflush(stderr);
        std::_Exit(0);
    }
    if (kind == QStringLiteral("minimal")) {
        window = new QWidget;
    } else {
        QElapsedTimer steps;
        steps.start();
        kestrova = std::make_unique<KestrovaApp>();
        const qint64 loaded = steps.elapsed();
        window = kestrova->newMainWindow();
        // where the time goes, on the error channel
        std::fprintf(stderr, "store %lld ms, window %lld ms\n", loaded, steps.elapsed() - loaded);
    }
    window->resize(1200, 800);
    window->show();
    return app.exec();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--first-paint") == 0) {
        return paintFirst(argc, argv);
    }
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
