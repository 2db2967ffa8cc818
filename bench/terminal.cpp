// `cat` of a large file through the terminal view on its pseudo-terminal, beside libvterm alone
// on the same bytes (the floor): 20 MB of plain text and 20 MB of coloured `ls` output. The view
// paints at its frame rate, as it does on screen; the final screens must be the same. Between
// them: libvterm with a scroll-back, and the view fed the bytes without a pseudo-terminal. Where
// qterminal is installed, the same `cat` in it, for a Qt terminal people pick.
#include "platform/l10n.h"
#include "terminal/terminalemulatorview.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <vterm.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <sys/resource.h>

namespace {

constexpr qsizetype kBytes = 20 * 1024 * 1024;
constexpr int kColumns = 80;
constexpr int kRows = 24;
constexpr qsizetype kChunk = 4096; // what a read from a pseudo-terminal usually brings

QTemporaryDir *s_dir = nullptr;

// Lines of words, or of `ls --color` entries, up to `kBytes`.
QByteArray content(bool coloured)
{
    static const char *const words[] = {"terminal", "screen", "über",   "große", "value", "x",    "0x1f",
                                        "Ærø",      "naïve",  "λ-calc", "path",  "/usr",  "é",    "fmt",
                                        "const",    "return", "─────",  "»",     "#",     "12.5", "ok"};
    static const char *const colours[] = {"01;34", "01;32", "00", "01;36", "40;33;01", "01;35"};
    QRandomGenerator random(42);
    QByteArray out;
    out.reserve(kBytes + 200);
    while (out.size() < kBytes) {
        int width = 0;
        const int target = int(random.bounded(20, 100));
        while (width < target) {
            const QByteArray word = words[random.bounded(int(std::size(words)))];
            if (coloured) {
                out +=
                    "\x1b[" + QByteArray(colours[random.bounded(int(std::size(colours)))]) + 'm' + word + "\x1b[0m  ";
            } else {
                out += word + ' ';
            }
            width += int(word.size()) + 2;
        }
        out += '\n';
    }
    return out;
}

QString path(bool coloured)
{
    const QString file = s_dir->filePath(coloured ? QStringLiteral("ls.txt") : QStringLiteral("text.txt"));
    if (!QFile::exists(file)) {
        QFile out(file);
        if (out.open(QIODevice::WriteOnly)) {
            out.write(content(coloured));
        }
    }
    return file;
}

// What the view receives: the terminal turns each line feed into carriage return + line feed.
QByteArray received(bool coloured)
{
    QFile in(path(coloured));
    if (!in.open(QIODevice::ReadOnly)) {
        return {};
    }
    QByteArray bytes = in.readAll();
    bytes.replace("\n", "\r\n");
    return bytes;
}

QString exitLine()
{
    return Kestrova::tr("Der Prozess wurde beendet (Status %1).").arg(0);
}

QString screenText(VTermScreen *screen)
{
    QStringList lines;
    for (int r = 0; r < kRows; ++r) {
        QString line;
        for (int c = 0; c < kColumns; ++c) {
            VTermScreenCell cell{};
            vterm_screen_get_cell(screen, VTermPos{r, c}, &cell);
            if (cell.chars[0] == 0xFFFFFFFFu) {
                continue;
            }
            if (cell.chars[0] == 0) {
                line += QLatin1Char(' ');
            }
            for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
                const char32_t ch = cell.chars[i];
                line += QString::fromUcs4(&ch, 1);
            }
        }
        while (line.endsWith(QLatin1Char(' '))) {
            line.chop(1);
        }
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

QString s_floorScreen[2];

// CPU seconds of this process and of the children it has waited for (`cat`, qterminal).
double cpuSeconds()
{
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    rusage self{};
    rusage children{};
    ::getrusage(RUSAGE_SELF, &self);
    ::getrusage(RUSAGE_CHILDREN, &children);
    return seconds(self.ru_utime) + seconds(self.ru_stime) + seconds(children.ru_utime) + seconds(children.ru_stime);
}

// Bytes per CPU second, `cat` included where it runs: on a busy machine the wall time follows
// the load, the CPU time much less.
void reportCpu(benchmark::State &state, qint64 bytes, double cpu)
{
    state.counters["cpu_bytes_per_second"] = benchmark::Counter(cpu > 0 ? double(bytes) / cpu : 0);
}

void libvtermAlone(benchmark::State &state)
{
    const bool coloured = state.range(0) != 0;
    const QByteArray bytes = received(coloured) + "\x1b[0m\r\n" + exitLine().toUtf8() + "\r\n";
    const double cpu = cpuSeconds();
    for (auto _ : state) {
        VTerm *vt = vterm_new(kRows, kColumns);
        vterm_set_utf8(vt, 1);
        VTermScreen *screen = vterm_obtain_screen(vt);
        vterm_screen_reset(screen, 1);
        for (qsizetype at = 0; at < bytes.size(); at += kChunk) {
            vterm_input_write(vt, bytes.constData() + at, size_t(std::min(kChunk, bytes.size() - at)));
        }
        vterm_screen_flush_damage(screen);
        s_floorScreen[coloured] = screenText(screen);
        vterm_free(vt);
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path(coloured)).size());
    reportCpu(state, state.iterations() * QFileInfo(path(coloured)).size(), cpuSeconds() - cpu);
}
BENCHMARK(libvtermAlone)->ArgName("coloured")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with a scroll-back: libvterm turns every line it pushes out into cells for it.
void libvtermWithScrollback(benchmark::State &state)
{
    const bool coloured = state.range(0) != 0;
    const QByteArray bytes = received(coloured);
    static const VTermScreenCallbacks callbacks = {
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, [](int, const VTermScreenCell *, void *) { return 1; },
        nullptr,
    };
    const double cpu = cpuSeconds();
    for (auto _ : state) {
        VTerm *vt = vterm_new(kRows, kColumns);
        vterm_set_utf8(vt, 1);
        VTermScreen *screen = vterm_obtain_screen(vt);
        vterm_screen_set_callbacks(screen, &callbacks, nullptr);
        vterm_screen_reset(screen, 1);
        for (qsizetype at = 0; at < bytes.size(); at += kChunk) {
            vterm_input_write(vt, bytes.constData() + at, size_t(std::min(kChunk, bytes.size() - at)));
        }
        vterm_free(vt);
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path(coloured)).size());
    reportCpu(state, state.iterations() * QFileInfo(path(coloured)).size(), cpuSeconds() - cpu);
}
BENCHMARK(libvtermWithScrollback)->ArgName("coloured")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Shows the view with the terminal pane's font, at 80 × 24.
void show(TerminalEmulatorView &view)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(12);
    view.setFont(font);
    const QFontMetricsF metrics(view.font());
    view.resize(int(metrics.horizontalAdvance(QLatin1Char('M')) * kColumns) + 1,
                int(std::ceil(metrics.lineSpacing())) * kRows);
    view.show();
}

class FedView : public TerminalEmulatorView
{
public:
    using TerminalEmulatorView::processOutput;
    using TerminalEmulatorView::TerminalEmulatorView;
};

// The view without the pseudo-terminal: the same bytes handed to it in the same pieces, with the
// event loop turning (and painting at its frame rate) between them.
void viewFed(benchmark::State &state)
{
    const bool coloured = state.range(0) != 0;
    const QByteArray bytes = received(coloured);
    for (auto _ : state) {
        FedView view(QRect(0, 0, 600, 240));
        show(view);
        for (qsizetype at = 0; at < bytes.size(); at += kChunk) {
            view.processOutput(QByteArrayView(bytes).sliced(at, std::min(kChunk, bytes.size() - at)));
            QCoreApplication::processEvents();
        }
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path(coloured)).size());
}
BENCHMARK(viewFed)->ArgName("coloured")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void viewCat(benchmark::State &state)
{
    const bool coloured = state.range(0) != 0;
    const QString file = path(coloured);
    qint64 bytes = 0;
    const double cpu = cpuSeconds();
    for (auto _ : state) {
        TerminalEmulatorView view(QRect(0, 0, 600, 240));
        show(view);
        QEventLoop loop;
        QObject::connect(&view, &TerminalEmulatorView::processExited, &loop, &QEventLoop::quit);
        view.startProcess(QStringLiteral("/bin/cat"), {file}, {QStringLiteral("LANG=C.UTF-8")}, QStringLiteral("cat"));
        loop.exec();
        state.PauseTiming();
        if (view.gridSize() != QSize(kColumns, kRows)) {
            state.SkipWithError("the grid is not 80 x 24");
        } else if (!s_floorScreen[coloured].isEmpty() && view.screenText() != s_floorScreen[coloured]) {
            state.SkipWithError("the final screen differs from libvterm's");
        }
        state.ResumeTiming();
        bytes += QFileInfo(file).size();
    }
    state.SetBytesProcessed(bytes);
    reportCpu(state, bytes, cpuSeconds() - cpu);
}
BENCHMARK(viewCat)->ArgName("coloured")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// qterminal running `cat` on `file`, in a window of 80 x 24 cells with its default font and its
// settings in a home of its own; qterminal closes when its command ends. The wall time from just
// before `cat` starts until qterminal has closed, or nothing when it did not run.
std::optional<double> qterminalCat(const QString &qterminal, const QString &file)
{
    const QString home = s_dir->filePath(QStringLiteral("qterminal-home"));
    const QString settings = home + QStringLiteral("/.config/qterminal.org");
    QDir().mkpath(settings);
    QDir().mkpath(home + QStringLiteral("/run"));
    QFile::setPermissions(home + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString started = home + QStringLiteral("/started");
    QFile ini(settings + QStringLiteral("/qterminal.ini"));
    if (ini.open(QIODevice::WriteOnly)) {
        ini.write("[General]\nAskOnExit=false\n[MainWindow]\nsize=@Size(820 580)\nfixedSize=@Size(820 580)\n");
    }
    ini.close();
    QFile::remove(started);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(qterminal, {QStringLiteral("-e"), QStringLiteral("sh"), QStringLiteral("-c"),
                              QStringLiteral("date +%s%N > \"$0\"; exec cat \"$1\""), started, file});
    process.waitForFinished(-1);
    const auto end = std::chrono::system_clock::now();
    QFile start(started);
    bool ok = false;
    const qint64 startNs = start.open(QIODevice::ReadOnly) ? start.readAll().trimmed().toLongLong(&ok) : 0;
    if (!ok || process.exitStatus() != QProcess::NormalExit) {
        return std::nullopt;
    }
    const qint64 endNs = std::chrono::duration_cast<std::chrono::nanoseconds>(end.time_since_epoch()).count();
    return double(endNs - startNs) / 1e9;
}

// qterminal (Debian's Qt terminal) running the same `cat`, where it is installed. Its CPU time
// leaves out what it spends starting and closing, measured with an empty file.
void qterminalCat(benchmark::State &state)
{
    const QString qterminal = QStandardPaths::findExecutable(QStringLiteral("qterminal"));
    if (qterminal.isEmpty()) {
        state.SkipWithError("qterminal is not installed");
        return;
    }
    const bool coloured = state.range(0) != 0;
    const QString file = path(coloured);
    const double idleStart = cpuSeconds();
    if (!qterminalCat(qterminal, QStringLiteral("/dev/null"))) {
        state.SkipWithError("qterminal did not run cat");
        return;
    }
    const double idle = cpuSeconds() - idleStart;
    qint64 bytes = 0;
    const double cpu = cpuSeconds();
    for (auto _ : state) {
        const std::optional<double> seconds = qterminalCat(qterminal, file);
        if (!seconds) {
            state.SkipWithError("qterminal did not run cat");
            return;
        }
        state.SetIterationTime(*seconds);
        bytes += QFileInfo(file).size();
    }
    state.SetBytesProcessed(bytes);
    reportCpu(state, bytes, cpuSeconds() - cpu - idle * double(state.iterations()));
}
BENCHMARK(qterminalCat)->ArgName("coloured")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    s_dir = &dir;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
