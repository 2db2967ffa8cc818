// The chat screen as a long-used project sees it: opening it (made, shown, first paint) with 100,
// 1,000 and 10,000 mixed entries, and one new entry posted at each length while the chat shows its
// end: the screen's own work (the row built, measured, scrolled into view and painted) and the same
// with the save, and with the scroll drawn frame by frame as the person sees it. The floor is one
// such row built, measured and painted alone. The memory counter is the heap the shown screen
// holds.
#include "agent/workspace.h"
#include "chat/bubble.h"
#include "chat/messagelist.h"
#include "chat/projectview.h"
#include "projects/project.h"

#include <QAnimationDriver>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVariantAnimation>

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

QString s_root;

// The entries of a turn as a heavy user sees them: a request, a formatted answer, status notes.
QList<ChatMessage> chat(int count)
{
    using Role = ChatMessage::Role;
    QList<ChatMessage> messages;
    messages.reserve(count);
    for (int i = 0; i < count; ++i) {
        switch (i % 4) {
        case 0:
            messages << ChatMessage::make(Role::user,
                                          QStringLiteral("Nachricht %1: Mach den Hintergrund etwas wärmer und die "
                                                         "Knöpfe größer, bitte.")
                                              .arg(i));
            break;
        case 1:
            messages << ChatMessage::make(
                Role::assistant,
                QStringLiteral("Erledigt (%1): Der Hintergrund ist jetzt **warm beige**, die Knöpfe sind *größer* und "
                               "`ContentView.swift` nutzt eine neue Farbe.\nMehr dazu unter "
                               "[Apples Richtlinien](https://developer.apple.com/design/).")
                    .arg(i));
            break;
        case 2:
            messages << ChatMessage::make(Role::status, QStringLiteral("Neue Version ist fertig."));
            break;
        default:
            messages << ChatMessage::make(Role::status,
                                          QStringLiteral("Ich habe mir das Ergebnis angesehen. Sieht gut aus."));
            break;
        }
    }
    return messages;
}

ProjectPtr makeProject(int entries)
{
    const QString dir = QDir(s_root).filePath(QStringLiteral("App%1").arg(entries));
    QDir().mkpath(dir);
    ProjectInfo info{QStringLiteral("App"),           QStringLiteral("App"), QStringLiteral("com.example.app123"),
                     QDateTime::currentDateTimeUtc(), std::nullopt,          std::nullopt};
    auto project = std::make_shared<Project>(dir, info, chat(entries));
    return project;
}

// The heap memory in use, in bytes.
double heapBytes()
{
    return double(mallinfo2().uordblks);
}

void showAndPaint(ProjectView &view)
{
    view.resize(900, 700);
    view.show();
    QCoreApplication::processEvents();
    view.repaint();
}

void openChat(benchmark::State &state)
{
    const ProjectPtr project = makeProject(int(state.range(0)));
    double memory = 0;
    for (auto _ : state) {
        const double before = heapBytes();
        auto view = std::make_unique<ProjectView>(Workspace::open(project));
        showAndPaint(*view);
        state.PauseTiming();
        memory = heapBytes() - before;
        view.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["entries"] = double(state.range(0));
    state.counters["screen_MB"] = memory / 1e6;
}
BENCHMARK(openChat)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

ChatMessage posted(int i)
{
    return ChatMessage::make(
        ChatMessage::Role::assistant,
        QStringLiteral("Ich habe noch etwas nachgebessert (%1): die Knöpfe sind **größer**.").arg(i));
}

// Animations advance only when the benchmark says so: a driver that never ticks by itself, so
// wall-clock time between two steps moves nothing.
QVariantAnimation *scrollAnimation(ProjectView &view)
{
    static auto *driver = [] {
        auto *manual = new QAnimationDriver(qApp);
        manual->install();
        return manual;
    }();
    Q_UNUSED(driver);
    return view.messageList()->findChild<QVariantAnimation *>();
}

// The frame interval of the animation timer.
constexpr int kFrame = 16;

// One pass of the event loop: the posted events, the paint, and the widgets let go during it
// deleted, as the running loop of the application deletes them.
void pass()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Every event the entry caused, then the scroll that brings it into view: in one step to its end,
// or frame by frame as the animation timer moves it, each frame painted. Then the paint of what
// changed.
void settle(QVariantAnimation *animation, bool frames)
{
    pass();
    for (int time = frames ? kFrame : animation->totalDuration(); animation->state() == QAbstractAnimation::Running;
         time += kFrame) {
        animation->setCurrentTime(qMin(time, animation->totalDuration()));
        pass();
    }
    pass();
}

void postEntries(benchmark::State &state, bool save, bool frames = false)
{
    const ProjectPtr project = makeProject(int(state.range(0)));
    project->save();
    // the first save writes the whole chat; the entries posted after it are what is measured
    Project::waitForAllSaves();
    ProjectView view(Workspace::open(project));
    showAndPaint(view);
    QVariantAnimation *animation = scrollAnimation(view);
    QScrollBar *bar = view.messageList()->verticalScrollBar();
    bar->setValue(bar->maximum());
    settle(animation, frames);
    int i = 0;
    for (auto _ : state) {
        project->append(posted(++i));
        if (save) {
            project->save();
        }
        settle(animation, frames);
    }
    const Bubble *last = view.messageList()->bubbleAt(project->messages().size() - 1);
    if (!last || last->geometry().bottom() + 1 != view.messageList()->viewport()->height()) {
        state.SkipWithError("the newest entry is not shown at the bottom");
    }
    state.counters["entries"] = double(state.range(0));
}

void newEntry(benchmark::State &state)
{
    postEntries(state, false);
}
BENCHMARK(newEntry)->Arg(100)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

void newEntryWithSave(benchmark::State &state)
{
    postEntries(state, true);
}
BENCHMARK(newEntryWithSave)->Arg(100)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// The same entry with its scroll drawn as the person sees it: every frame of the animation.
void newEntryAnimated(benchmark::State &state)
{
    postEntries(state, false, true);
}
BENCHMARK(newEntryAnimated)->Arg(100)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// The floor: the same row built, measured at the chat's width and painted, alone.
void oneRow(benchmark::State &state)
{
    QWidget column;
    column.resize(860, 700);
    const int width = 860 - 2 * 20;
    QImage image(width, 200, QImage::Format_ARGB32_Premultiplied);
    int i = 0;
    for (auto _ : state) {
        auto *bubble = new Bubble(posted(++i), &column);
        const int height = bubble->heightForWidth(width);
        bubble->setGeometry(20, 0, width, height);
        QPainter painter(&image);
        bubble->render(&painter);
        painter.end();
        delete bubble;
    }
}
BENCHMARK(oneRow)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    s_root = home.path() + QStringLiteral("/projects");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
