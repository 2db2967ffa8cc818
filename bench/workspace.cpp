// What the workspace itself adds to a chat turn: a whole turn (agent answer, simulator build and
// run with screenshot, review "PASST", quota probe) against stand-in tools that answer at once,
// with the fixed waits shortened a thousandfold (not to nothing: the agent's output must stay
// readable for a moment after its end). Beside the turn it reports the time the stand-ins alone
// take when their logged calls are run again one after another; workspace_ms is the difference.
#include "agent/workspace.h"
#include "benchworld.h"
#include "platform/delays.h"
#include "runner/runner.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

QString s_tools;
QString s_project;

// Every stand-in logs its call (tool, working folder, arguments) so it can be replayed.
const char *const s_logCall = "printf '%s\\036%s\\036' \"${0##*/}\" \"$PWD\" >> \"$KESTROVA_TOOLS_DIR/calls\"\n"
                              "printf '%s\\037' \"$@\" >> \"$KESTROVA_TOOLS_DIR/calls\"\n"
                              "printf '\\n' >> \"$KESTROVA_TOOLS_DIR/calls\"\n";

const char *const s_zsh = "printf %s \"$KESTROVA_TOOLS_DIR:/usr/bin:/bin\"\n";

// The agent: an answer that writes a file, "PASST" for the review, nothing for the quota probe.
const char *const s_claude = R"(session=""
prev=""
for a in "$@"; do
  if [ "$prev" = "--session-id" ] || [ "$prev" = "--resume" ]; then session="$a"; fi
  prev="$a"
done
case " $* " in *" --tools "*) cat >/dev/null; exit 0;; esac
prompt=$(cat)
printf '{"type":"system","subtype":"init","session_id":"%s"}\n' "$session"
case "$prompt" in
  "Here is a screenshot"*) reply="PASST" ;;
  *) printf '{"type":"assistant","message":{"content":[{"type":"tool_use","id":"t1","name":"Write","input":{"file_path":"%s/Wetter/ContentView.swift"}}]},"session_id":"%s"}\n' "$PWD" "$session"
     reply="Deine Wetter-App ist da." ;;
esac
printf '{"type":"result","subtype":"success","is_error":false,"result":"%s","session_id":"%s"}\n' "$reply" "$session"
)";

// Xcode's tools: one booted iPhone, a build that leaves the app, a running app and its screenshot.
const char *const s_xcrun = R"(case "$1 $2" in
  "simctl list")
    printf '{"devices":{"com.apple.CoreSimulator.SimRuntime.iOS-18-2":[{"name":"iPhone 16 Pro","udid":"8C2F6A1E-0000-4000-8000-000000000016","state":"Booted","isAvailable":true}]}}\n' ;;
  xcodebuild*)
    dd=""; prev=""
    for a in "$@"; do [ "$prev" = "-derivedDataPath" ] && dd="$a"; prev="$a"; done
    mkdir -p "$dd/Build/Products/Debug-iphonesimulator/Wetter.app" ;;
  "simctl launch") printf '%s: 4242\n' "$4" ;;
  "simctl io") cp "$KESTROVA_TOOLS_DIR/shot.png" "$5" ;;
  "simctl spawn") printf 'PID\tStatus\tLabel\n4242\t0\tUIKitApplication:com.example.Wetter[1]\n' ;;
esac
exit 0
)";

void writeTool(const QString &name, const char *body)
{
    writeToolScript(s_tools, name, QByteArray(s_logCall) + body);
}

void makeWorld(const QString &root)
{
    s_tools = root + QStringLiteral("/tools");
    s_project = root + QStringLiteral("/Documents/Kestrova/Wetter");
    QDir().mkpath(s_tools);
    QDir().mkpath(s_project + QStringLiteral("/screens"));
    makeProjectFolder(s_project);
    QImage shot(1206, 2622, QImage::Format_RGB32);
    shot.fill(QColor(52, 120, 246));
    shot.save(QDir(s_tools).filePath(QStringLiteral("shot.png")));
    writeTool(QStringLiteral("zsh"), s_zsh);
    writeTool(QStringLiteral("claude"), s_claude);
    writeTool(QStringLiteral("xcrun"), s_xcrun);
    qputenv("KESTROVA_TOOLS_DIR", s_tools.toUtf8());
}

ProjectPtr freshProject()
{
    const ProjectInfo info{QStringLiteral("Wetter"),
                           QStringLiteral("Wetter"),
                           QStringLiteral("com.example.Wetter"),
                           QDateTime::currentDateTimeUtc(),
                           std::nullopt,
                           std::nullopt};
    auto project = std::make_shared<Project>(s_project, info, QList<ChatMessage>());
    project->save();
    return project;
}

// Runs the event loop until the workspace has ended its turn and everything after it.
void waitForTurn(const Workspace &workspace)
{
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!workspace.busy() && workspace.runningTasks() == 0) {
            loop.quit();
        }
    });
    poll.start(1);
    loop.exec();
}

// Runs every logged stand-in call again, one after another; returns the seconds it took.
double replayCalls()
{
    QFile log(QDir(s_tools).filePath(QStringLiteral("calls")));
    log.open(QIODevice::ReadOnly);
    const QList<QByteArray> lines = log.readAll().split('\n');
    log.close();
    log.remove();
    QElapsedTimer timer;
    timer.start();
    for (const QByteArray &line : lines) {
        const QList<QByteArray> parts = line.split('\036');
        if (parts.size() < 3) {
            continue;
        }
        QStringList arguments = QString::fromUtf8(parts[2]).split(QChar(0x1f));
        arguments.removeLast();
        Runner::runSync(QDir(s_tools).filePath(QString::fromUtf8(parts[0])), arguments, QString::fromUtf8(parts[1]));
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    QFile::remove(QDir(s_tools).filePath(QStringLiteral("calls")));
    return seconds;
}

void wholeTurn(benchmark::State &state)
{
    Delays::setScale(0.001);
    Runner::loginPATH();
    double turns = 0;
    double standIns = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const ProjectPtr project = freshProject();
        QFile::remove(QDir(s_tools).filePath(QStringLiteral("calls")));
        state.ResumeTiming();

        QElapsedTimer timer;
        timer.start();
        {
            const WorkspacePtr workspace = Workspace::open(project);
            workspace->send(QStringLiteral("Eine Wetter-App mit Sonne und Regen"));
            waitForTurn(*workspace);
        }
        const double seconds = double(timer.nsecsElapsed()) / 1e9;

        state.PauseTiming();
        if (project->messages().size() != 4) {
            const std::string last = project->messages().constLast().text.toStdString();
            state.SkipWithError(("the turn did not end with its four chat entries: " + last).c_str());
            break;
        }
        turns += seconds;
        standIns += replayCalls();
        // the released workspace is deleted by the event loop
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["turn_ms"] = benchmark::Counter(turns * 1000, benchmark::Counter::kAvgIterations);
    state.counters["standins_ms"] = benchmark::Counter(standIns * 1000, benchmark::Counter::kAvgIterations);
    state.counters["workspace_ms"] = benchmark::Counter((turns - standIns) * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(wholeTurn)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir root;
    qputenv("HOME", root.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (root.path() + QStringLiteral("/.config")).toUtf8());
    makeWorld(root.path());
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrova"));
    QCoreApplication::setApplicationName(QStringLiteral("Kestrova"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
