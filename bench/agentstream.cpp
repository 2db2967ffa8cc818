// A fast agent stream into a shown chat: the agent prints 2,000 tool steps at full speed, and the
// chat screen shows each step while it is current. It reports the longest stretch in which the
// event loop did not run (stall_ms), how many distinct steps were on screen at a paint
// (painted_steps), how long the stream took (stream_ms) and the painted steps per 50 ms of it.
// The floor: the same stream read by the stand-in alone into /dev/null (floor_ms).
#include "agent/claudeagent.h"
#include "agent/workspace.h"
#include "benchworld.h"
#include "chat/projectview.h"
#include "runner/runner.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <QCoroTask>

#include <benchmark/benchmark.h>

namespace {

constexpr int s_steps = 2000;

QString s_tools;
QString s_project;

void writeTool(const QString &name, const QByteArray &body)
{
    writeToolScript(s_tools, name, body);
}

void makeWorld(const QString &root)
{
    s_tools = root + QStringLiteral("/tools");
    s_project = root + QStringLiteral("/Documents/Kestrova/Wetter");
    QDir().mkpath(s_tools);
    makeProjectFolder(s_project);

    QFile stream(QDir(s_tools).filePath(QStringLiteral("stream.jsonl")));
    stream.open(QIODevice::WriteOnly);
    stream.write(R"({"type":"system","subtype":"init","session_id":"5b8e1c2a-3f4d-4e6a-9b7c-1d2e3f4a5b6c"})"
                 "\n");
    for (int i = 0; i < s_steps; ++i) {
        stream.write(
            QStringLiteral(
                R"({"type":"assistant","message":{"content":[{"type":"tool_use","id":"t%1","name":"Read","input":{"file_path":"%2/app/Wetter/View%1.swift"}}]},"session_id":"5b8e1c2a-3f4d-4e6a-9b7c-1d2e3f4a5b6c"})")
                .arg(i)
                .arg(s_project)
                .toUtf8() +
            "\n");
    }
    stream.write(
        R"({"type":"result","subtype":"success","is_error":false,"result":"Fertig.","session_id":"5b8e1c2a-3f4d-4e6a-9b7c-1d2e3f4a5b6c"})"
        "\n");
    stream.close();

    writeTool(QStringLiteral("zsh"), "printf %s \"$KESTROVA_TOOLS_DIR:/usr/bin:/bin\"\n");
    // the quota probe gets nothing; a run gets the whole stream at once
    writeTool(QStringLiteral("claude"), "cat >/dev/null\n"
                                        "case \" $* \" in *\" --tools \"*) exit 0;; esac\n"
                                        "cat \"$KESTROVA_TOOLS_DIR/stream.jsonl\"\n");
    qputenv("KESTROVA_TOOLS_DIR", s_tools.toUtf8());
}

// Records, at every paint, the step the workspace shows then.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(const Workspace &workspace)
        : m_workspace(workspace)
    {
        qApp->installEventFilter(this);
    }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    QSet<QString> steps;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_workspace.step().isEmpty()) {
            steps.insert(m_workspace.step());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const Workspace &m_workspace;
};

void streamIntoShownChat(benchmark::State &state)
{
    Runner::loginPATH();
    const ProjectInfo info{QStringLiteral("Wetter"),
                           QStringLiteral("Wetter"),
                           QStringLiteral("com.example.Wetter"),
                           QDateTime::currentDateTimeUtc(),
                           std::nullopt,
                           std::nullopt};
    const auto project = std::make_shared<Project>(s_project, info, QList<ChatMessage>());
    project->save();
    const WorkspacePtr workspace = Workspace::open(project);
    ProjectView view(workspace);
    view.resize(900, 700);
    view.show();
    QCoreApplication::processEvents();

    double stall = 0;
    double painted = 0;
    double streamMs = 0;
    for (auto _ : state) {
        PaintWatch watch(*workspace);
        QElapsedTimer sinceTick;
        qint64 longest = 0;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, &tick, [&] {
            longest = std::max(longest, sinceTick.nsecsElapsed());
            sinceTick.restart();
        });
        QElapsedTimer stream;
        QObject::connect(workspace.get(), &Workspace::stepChanged, &tick, [&stream](const QString &) {
            if (!stream.isValid()) {
                stream.start();
            }
        });
        sinceTick.start();
        tick.start(1);
        QCoro::waitFor(workspace->askSilently(QStringLiteral("Lies alles.")));
        streamMs = stream.isValid() ? double(stream.nsecsElapsed()) / 1e6 : 0;
        tick.stop();
        stall = std::max(stall, double(longest) / 1e6);
        painted = double(watch.steps.size());
        while (ClaudeAgent::probing()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
    state.counters["stall_ms"] = stall;
    state.counters["painted_steps"] = painted;
    state.counters["stream_ms"] = streamMs;
    state.counters["painted_per_50ms"] = streamMs > 0 ? painted / (streamMs / 50) : 0;
}
BENCHMARK(streamIntoShownChat)->Unit(benchmark::kMillisecond)->Iterations(5);

// The floor: the stand-in's stream alone, read to its end.
void standInAlone(benchmark::State &state)
{
    const QString claude = QDir(s_tools).filePath(QStringLiteral("claude"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(Runner::runSync(claude, {QStringLiteral("-p")}));
    }
}
BENCHMARK(standInAlone)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir root;
    qputenv("HOME", root.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (root.path() + QStringLiteral("/.config")).toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    makeWorld(root.path());
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrova"));
    QCoreApplication::setApplicationName(QStringLiteral("Kestrova"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
