#include "widgets/terminalemulatorview.h"

#include "platform/l10n.h"
#include "runner/forkexec.h"
#include "widgets/terminalinputguard.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSocketNotifier>
#include <QTimer>
#include <QWheelEvent>

#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <limits>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <type_traits>
#include <unistd.h>
#include <vector>

#ifdef __linux__
#include <sys/syscall.h>
#endif

namespace {

constexpr int kScrollbackLimit = 10000;
constexpr uint32_t kWideContinuation = 0xFFFFFFFFu; // libvterm's mark for the right half of a wide glyph
constexpr int kWheelStep = 40;                      // one line per 40 eighths of a degree: three per notch

#ifdef Q_OS_MACOS
// Qt reports the Command key as Control on macOS; the terminal's Control key arrives as Meta.
constexpr Qt::KeyboardModifier kControl = Qt::MetaModifier;
#else
constexpr Qt::KeyboardModifier kControl = Qt::ControlModifier;
#endif

using Cells = std::vector<VTermScreenCell>;

int openMaster()
{
    int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 && errno == EINVAL) {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master >= 0) {
            ::fcntl(master, F_SETFD, FD_CLOEXEC);
        }
    }
    return master;
}

QString cellText(const VTermScreenCell &cell)
{
    if (cell.chars[0] == 0) {
        return QStringLiteral(" ");
    }
    QString text;
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
        const char32_t c = cell.chars[i];
        text.append(QString::fromUcs4(&c, 1));
    }
    return text;
}

QColor toQColor(const VTermColor &color)
{
    return QColor(color.rgb.red, color.rgb.green, color.rgb.blue);
}

// A place in the grid; outside the view's private part, so clang sees it complete where it is used.
struct GridPoint
{
    qint64 line = 0; // stable id: lines dropped from the scroll-back + index in scroll-back and screen
    int col = 0;
    auto operator<=>(const GridPoint &) const = default;
};

} // namespace

struct TerminalEmulatorView::Private
{
    using Point = GridPoint;

    TerminalEmulatorView *q;
    VTerm *vt = nullptr;
    VTermScreen *screen = nullptr;
    VTermState *state = nullptr;
    int rows = 0;
    int cols = 0;
    qreal cellWidth = 8;
    qreal cellHeight = 16;
    qreal ascent = 12;
    QColor foreground;
    QColor background;

    std::deque<Cells> scrollback;
    qint64 dropped = 0;
    int scroll = 0;
    int wheelRemainder = 0;

    int master = -1;
    pid_t pid = 0;
    bool running = false;
    int pidfd = -1;
    QSocketNotifier *readNotifier = nullptr;
    QSocketNotifier *writeNotifier = nullptr;
    QSocketNotifier *exitNotifier = nullptr;
    QTimer *exitPoll = nullptr;
    QByteArray pending;
    TerminalInputGuard guard;

    VTermPos cursor{0, 0};
    bool cursorVisible = true;

    std::optional<Point> anchor;
    std::optional<Point> extent;
    bool selecting = false;

    explicit Private(TerminalEmulatorView *view)
        : q(view)
    {
    }

    // libvterm callbacks
    static int onDamage(VTermRect, void *user)
    {
        static_cast<Private *>(user)->q->update();
        return 1;
    }
    static int onMoveRect(VTermRect, VTermRect, void *user)
    {
        static_cast<Private *>(user)->q->update();
        return 1;
    }
    static int onMoveCursor(VTermPos pos, VTermPos, int, void *user)
    {
        auto *self = static_cast<Private *>(user);
        self->cursor = pos;
        self->q->update();
        return 1;
    }
    static int onTermProp(VTermProp prop, VTermValue *value, void *user)
    {
        auto *self = static_cast<Private *>(user);
        if (prop == VTERM_PROP_CURSORVISIBLE) {
            self->cursorVisible = value->boolean;
            self->q->update();
        }
        return 1;
    }
    static int onBell(void *) { return 1; }
    static int onResize(int, int, void *) { return 1; }
    static int onPushLine(int cols, const VTermScreenCell *cells, void *user)
    {
        auto *self = static_cast<Private *>(user);
        self->scrollback.emplace_back(cells, cells + cols);
        if (int(self->scrollback.size()) > kScrollbackLimit) {
            self->scrollback.pop_front();
            ++self->dropped;
        }
        if (self->scroll > 0) {
            // keep the lines the person is reading in place while new output arrives
            self->scroll = std::min<int>(self->scroll + 1, int(self->scrollback.size()));
        }
        return 1;
    }
    static int onPopLine(int cols, VTermScreenCell *cells, void *user)
    {
        auto *self = static_cast<Private *>(user);
        if (self->scrollback.empty()) {
            return 0;
        }
        const Cells line = std::move(self->scrollback.back());
        self->scrollback.pop_back();
        const VTermScreenCell blank = self->blankCell();
        for (int c = 0; c < cols; ++c) {
            cells[c] = c < int(line.size()) ? line[size_t(c)] : blank;
        }
        if (cols > 0 && cells[cols - 1].width > 1) {
            cells[cols - 1] = blank; // a wide glyph cut in half by a narrower screen
        }
        self->scroll = std::min<int>(self->scroll, int(self->scrollback.size()));
        return 1;
    }
    static void onOutput(const char *bytes, size_t length, void *user)
    {
        auto *self = static_cast<Private *>(user);
        self->write(QByteArray(bytes, qsizetype(length)));
    }

    VTermScreenCell blankCell() const
    {
        VTermScreenCell cell{};
        cell.width = 1;
        vterm_state_get_default_colors(state, &cell.fg, &cell.bg);
        return cell;
    }

    void applyColours()
    {
        VTermColor fg;
        VTermColor bg;
        vterm_color_rgb(&fg, uint8_t(foreground.red()), uint8_t(foreground.green()), uint8_t(foreground.blue()));
        vterm_color_rgb(&bg, uint8_t(background.red()), uint8_t(background.green()), uint8_t(background.blue()));
        vterm_state_set_default_colors(state, &fg, &bg);
    }

    QColor resolve(VTermColor color, bool isForeground) const
    {
        if (isForeground && VTERM_COLOR_IS_DEFAULT_FG(&color)) {
            return foreground;
        }
        if (!isForeground && VTERM_COLOR_IS_DEFAULT_BG(&color)) {
            return background;
        }
        if (VTERM_COLOR_IS_INDEXED(&color)) {
            vterm_screen_convert_color_to_rgb(screen, &color);
        }
        return toQColor(color);
    }

    qint64 firstScreenLine() const { return dropped + qint64(scrollback.size()); }
    qint64 firstVisibleLine() const { return firstScreenLine() - scroll; }

    Cells line(qint64 id) const
    {
        const qint64 index = id - dropped;
        if (index < 0) {
            return {};
        }
        if (index < qint64(scrollback.size())) {
            return scrollback[size_t(index)];
        }
        const qint64 row = index - qint64(scrollback.size());
        if (row >= rows) {
            return {};
        }
        Cells cells(static_cast<size_t>(cols));
        for (int c = 0; c < cols; ++c) {
            vterm_screen_get_cell(screen, VTermPos{int(row), c}, &cells[size_t(c)]);
        }
        return cells;
    }

    static QString lineText(const Cells &cells, int from, int to)
    {
        QString text;
        for (int c = std::max(0, from); c < std::min<int>(to, int(cells.size())); ++c) {
            if (cells[size_t(c)].chars[0] == kWideContinuation) {
                continue;
            }
            text += cellText(cells[size_t(c)]);
        }
        while (text.endsWith(QLatin1Char(' '))) {
            text.chop(1);
        }
        return text;
    }

    std::pair<Point, Point> selection() const
    {
        if (!anchor || !extent) {
            return {};
        }
        return *anchor < *extent ? std::pair{*anchor, *extent} : std::pair{*extent, *anchor};
    }

    bool hasSelection() const
    {
        const auto [from, to] = selection();
        return from < to;
    }

    bool selected(qint64 lineId, int col) const
    {
        const auto [from, to] = selection();
        const Point p{lineId, col};
        return from <= p && p < to;
    }

    Point pointAt(const QPointF &pos) const
    {
        const int row = std::clamp(int(pos.y() / cellHeight), 0, std::max(0, rows - 1));
        const int col = std::clamp(int(pos.x() / cellWidth + 0.5), 0, cols);
        return {firstVisibleLine() + row, col};
    }

    void updateMetrics()
    {
        const QFontMetricsF metrics(q->font());
        cellWidth = std::max<qreal>(1, metrics.horizontalAdvance(QLatin1Char('M')));
        cellHeight = std::max<qreal>(1, std::ceil(metrics.lineSpacing()));
        ascent = metrics.ascent();
    }

    void resizeGrid()
    {
        const int newCols = std::max(2, int(q->width() / cellWidth));
        const int newRows = std::max(1, int(q->height() / cellHeight));
        if (newCols == cols && newRows == rows) {
            return;
        }
        const bool fewerRows = newRows < rows;
        cols = newCols;
        rows = newRows;
        vterm_set_size(vt, rows, cols);
        if (fewerRows) {
            settleAfterFewerRows();
        }
        vterm_screen_flush_damage(screen);
        if (master >= 0) {
            winsize size{};
            size.ws_row = ushort(rows);
            size.ws_col = ushort(cols);
            size.ws_xpixel = ushort(q->width());
            size.ws_ypixel = ushort(q->height());
            ::ioctl(master, TIOCSWINSZ, &size); // the kernel tells the foreground job with SIGWINCH
        }
        q->update();
    }

    // A grid with fewer rows can leave libvterm's state outside it: the top scroll margin where it
    // was, and the cursor above the first row when the lines under it scrolled away; the next
    // scroll or erase then writes to rows that do not exist. Like xterm on a resize, reset the
    // margins, and put the cursor back on the grid.
    void settleAfterFewerRows()
    {
        VTermPos at{};
        vterm_state_get_cursorpos(state, &at);
        const int row = std::clamp(at.row, 0, rows - 1);
        const int col = std::clamp(at.col, 0, cols - 1);
        // past the guard's text: a character it held back would land where the cursor is not
        const QByteArray settle =
            guard.interject("\x1b[r\x1b[" + QByteArray::number(row + 1) + ';' + QByteArray::number(col + 1) + 'H');
        vterm_input_write(vt, settle.constData(), size_t(settle.size()));
    }

    // Every byte for libvterm passes here, so the guard sees the whole stream.
    void input(QByteArrayView bytes)
    {
        const QByteArray safe = guard.filter(bytes);
        vterm_input_write(vt, safe.constData(), size_t(safe.size()));
    }

    void feed(const QByteArray &bytes)
    {
        input(bytes);
        vterm_screen_flush_damage(screen);
        q->update();
    }

    void write(const QByteArray &bytes)
    {
        if (master < 0) {
            return;
        }
        pending.append(bytes);
        flush();
    }

    void flush()
    {
        while (!pending.isEmpty() && master >= 0) {
            const ssize_t n = ::write(master, pending.constData(), size_t(pending.size()));
            if (n > 0) {
                pending.remove(0, n);
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                break;
            } else {
                pending.clear(); // the terminal is gone; nobody reads the rest
            }
        }
        if (writeNotifier) {
            writeNotifier->setEnabled(!pending.isEmpty());
        }
    }

    void readAvailable()
    {
        char buffer[65536];
        // bounded, so a process printing without pause never starves the event loop
        for (int round = 0; round < 16 && master >= 0; ++round) {
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n > 0) {
                input(QByteArrayView(buffer, n));
                continue;
            }
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                break;
            }
            closeMaster(); // end of file, or EIO once every holder of the terminal's other side is gone
            reapIfExited();
            break;
        }
        vterm_screen_flush_damage(screen);
        q->update();
    }

    // Notifiers may be the sender of the running slot: disable now, delete later.
    template<typename T>
    static void retire(T *&object)
    {
        if (!object) {
            return;
        }
        if constexpr (std::is_same_v<T, QTimer>) {
            object->stop();
        } else {
            object->setEnabled(false);
        }
        object->deleteLater();
        object = nullptr;
    }

    void closeMaster()
    {
        retire(readNotifier);
        retire(writeNotifier);
        if (master >= 0) {
            ::close(master);
            master = -1;
        }
        pending.clear();
    }

    void stopWatchingExit()
    {
        retire(exitNotifier);
        retire(exitPoll);
        if (pidfd >= 0) {
            ::close(pidfd);
            pidfd = -1;
        }
    }

    void reapIfExited()
    {
        if (!running) {
            return;
        }
        int status = 0;
        pid_t got;
        do {
            got = ::waitpid(pid, &status, WNOHANG);
        } while (got < 0 && errno == EINTR);
        if (got == 0) {
            return;
        }
        running = false;
        stopWatchingExit();
        if (master >= 0) {
            readAvailable(); // show the last output before saying that the process ended
        }
        int code = 0;
        QString message;
        if (got > 0 && WIFSIGNALED(status)) {
            code = 128 + WTERMSIG(status);
            message = Kestrova::tr("Der Prozess wurde durch Signal %1 beendet.").arg(WTERMSIG(status));
        } else {
            code = got > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            message = Kestrova::tr("Der Prozess wurde beendet (Status %1).").arg(code);
        }
        feed("\x1b[0m\r\n" + message.toUtf8() + "\r\n");
        Q_EMIT q->processExited(code);
    }

    void watchExit()
    {
#if defined(__linux__) && defined(SYS_pidfd_open)
        pidfd = int(::syscall(SYS_pidfd_open, pid, 0));
        if (pidfd >= 0) {
            ::fcntl(pidfd, F_SETFD, FD_CLOEXEC);
            exitNotifier = new QSocketNotifier(pidfd, QSocketNotifier::Read, q);
            QObject::connect(exitNotifier, &QSocketNotifier::activated, q, [this] { reapIfExited(); });
            return;
        }
#endif
        exitPoll = new QTimer(q);
        exitPoll->setInterval(250);
        QObject::connect(exitPoll, &QTimer::timeout, q, [this] { reapIfExited(); });
        exitPoll->start();
    }

    void startFailed(const QString &executable, int error)
    {
        const QString reason = QString::fromLocal8Bit(std::strerror(error));
        feed(Kestrova::tr("Das Terminal konnte „%1“ nicht starten: %2").arg(executable, reason).toUtf8() + "\r\n");
    }
};

TerminalEmulatorView::TerminalEmulatorView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>(this))
{
    setGeometry(frame);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setCursor(Qt::IBeamCursor);

    d->foreground = palette().color(QPalette::Text);
    d->background = palette().color(QPalette::Base);
    d->updateMetrics();
    d->cols = std::max(2, int(frame.width() / d->cellWidth));
    d->rows = std::max(1, int(frame.height() / d->cellHeight));

    d->vt = vterm_new(d->rows, d->cols);
    vterm_set_utf8(d->vt, 1);
    vterm_output_set_callback(d->vt, &Private::onOutput, d.get());
    d->screen = vterm_obtain_screen(d->vt);
    d->state = vterm_obtain_state(d->vt);
    static const VTermScreenCallbacks callbacks = {
        &Private::onDamage, &Private::onMoveRect, &Private::onMoveCursor, &Private::onTermProp,
        &Private::onBell,   &Private::onResize,   &Private::onPushLine,   &Private::onPopLine,
    };
    vterm_screen_set_callbacks(d->screen, &callbacks, d.get());
    vterm_screen_enable_altscreen(d->screen, 1);
    vterm_state_set_bold_highbright(d->state, 1);
    d->applyColours();
    vterm_screen_reset(d->screen, 1);
}

TerminalEmulatorView::~TerminalEmulatorView()
{
    d->stopWatchingExit();
    d->closeMaster(); // the shell gets its hang-up, as when a terminal window closes
    if (d->running) {
        ::kill(d->pid, SIGHUP);
        ::waitpid(d->pid, nullptr, WNOHANG);
    }
    vterm_free(d->vt);
}

void TerminalEmulatorView::startProcess(const QString &executable, const QStringList &arguments,
                                        const QStringList &environment, const QString &processName,
                                        const std::optional<QString> &currentDirectory)
{
    if (d->pid != 0) {
        return; // one process per view
    }

    // everything the child needs is prepared before fork: only async-signal-safe calls may follow
    ForkExec::CStrings argv;
    argv.add(processName.toUtf8());
    for (const QString &argument : arguments) {
        argv.add(argument.toUtf8());
    }
    ForkExec::CStrings envp;
    for (const QString &entry : environment) {
        envp.add(entry.toUtf8());
    }
    const QByteArray exe = QFile::encodeName(executable);
    const QByteArray dir = currentDirectory ? QFile::encodeName(*currentDirectory) : QByteArray();
    char **argvp = argv.terminated();
    char **envpp = envp.terminated();
    const long maxFd = ForkExec::descriptorLimit();

    const int master = openMaster();
    char slaveName[256] = {};
    int slave = -1;
    int report[2] = {-1, -1};
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0 ||
        ::ptsname_r(master, slaveName, sizeof slaveName) != 0 ||
        (slave = ::open(slaveName, O_RDWR | O_NOCTTY | O_CLOEXEC)) < 0 || !ForkExec::makePipe(report)) {
        const int error = errno;
        if (master >= 0) {
            ::close(master);
        }
        if (slave >= 0) {
            ::close(slave);
        }
        d->startFailed(executable, error);
        return;
    }

    termios attributes{};
    if (::tcgetattr(slave, &attributes) == 0) {
#ifdef IUTF8
        attributes.c_iflag |= IUTF8;
#endif
        attributes.c_cc[VERASE] = 0x7f;
        ::tcsetattr(slave, TCSANOW, &attributes);
    }
    winsize size{};
    size.ws_row = ushort(d->rows);
    size.ws_col = ushort(d->cols);
    size.ws_xpixel = ushort(width());
    size.ws_ypixel = ushort(height());
    ::ioctl(slave, TIOCSWINSZ, &size);

    // block signals across fork, so no handler of ours runs in the child before exec
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &previous);
    const pid_t pid = ::fork();
    if (pid == 0) {
        for (int sig = 1; sig < NSIG; ++sig) {
            if (sig != SIGKILL && sig != SIGSTOP) {
                struct sigaction action
                {
                };
                action.sa_handler = SIG_DFL;
                ::sigaction(sig, &action, nullptr);
            }
        }
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::setsid();
        ::ioctl(slave, TIOCSCTTY, 0);
        ::dup2(slave, STDIN_FILENO);
        ::dup2(slave, STDOUT_FILENO);
        ::dup2(slave, STDERR_FILENO);
        ForkExec::closeOnExecFrom3(maxFd);
        if (!dir.isEmpty() && ::chdir(dir.constData()) != 0) {
            ForkExec::reportErrnoAndExit(report[1]);
        }
        ::execve(exe.constData(), argvp, envpp);
        ForkExec::reportErrnoAndExit(report[1]);
    }
    const int forkError = errno;
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    ::close(slave);
    ::close(report[1]);
    if (pid < 0) {
        ::close(report[0]);
        ::close(master);
        d->startFailed(executable, forkError);
        return;
    }

    const std::optional<int> execError = ForkExec::awaitExec(report[0]);
    d->pid = pid;
    if (execError) {
        ::close(master);
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        d->startFailed(executable, *execError);
        return;
    }

    d->master = master;
    d->running = true;
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    d->readNotifier = new QSocketNotifier(master, QSocketNotifier::Read, this);
    connect(d->readNotifier, &QSocketNotifier::activated, this, [this] { d->readAvailable(); });
    d->writeNotifier = new QSocketNotifier(master, QSocketNotifier::Write, this);
    d->writeNotifier->setEnabled(false);
    connect(d->writeNotifier, &QSocketNotifier::activated, this, [this] { d->flush(); });
    d->watchExit();
}

void TerminalEmulatorView::send(const QString &text)
{
    d->write(text.toUtf8());
}

bool TerminalEmulatorView::isRunning() const
{
    return d->running;
}

qint64 TerminalEmulatorView::processId() const
{
    return d->pid;
}

QSize TerminalEmulatorView::gridSize() const
{
    return {d->cols, d->rows};
}

QString TerminalEmulatorView::screenText() const
{
    QStringList lines;
    const qint64 first = d->firstVisibleLine();
    for (int r = 0; r < d->rows; ++r) {
        lines << Private::lineText(d->line(first + r), 0, d->cols);
    }
    return lines.join(QLatin1Char('\n'));
}

int TerminalEmulatorView::scrollbackLineCount() const
{
    return int(d->scrollback.size());
}

int TerminalEmulatorView::scrollOffset() const
{
    return d->scroll;
}

void TerminalEmulatorView::setScrollOffset(int lines)
{
    lines = std::clamp(lines, 0, int(d->scrollback.size()));
    if (lines == d->scroll) {
        return;
    }
    d->scroll = lines;
    update();
}

QString TerminalEmulatorView::selectedText() const
{
    if (!d->hasSelection()) {
        return {};
    }
    const auto [from, to] = d->selection();
    QStringList lines;
    for (qint64 id = from.line; id <= to.line; ++id) {
        const int start = id == from.line ? from.col : 0;
        const int end = id == to.line ? to.col : std::numeric_limits<int>::max();
        lines << Private::lineText(d->line(id), start, end);
    }
    return lines.join(QLatin1Char('\n'));
}

void TerminalEmulatorView::selectAll()
{
    d->anchor = Private::Point{d->dropped, 0};
    d->extent = Private::Point{d->firstScreenLine() + d->rows - 1, d->cols};
    update();
}

void TerminalEmulatorView::clearSelection()
{
    d->anchor.reset();
    d->extent.reset();
    update();
}

void TerminalEmulatorView::copy()
{
    const QString text = selectedText();
    if (!text.isEmpty()) {
        QGuiApplication::clipboard()->setText(text);
    }
}

void TerminalEmulatorView::paste()
{
    pasteText(QGuiApplication::clipboard()->text());
}

void TerminalEmulatorView::pasteText(QString text)
{
    text = pastable(text);
    if (text.isEmpty()) {
        return;
    }
    // a pasted line break acts like Return, as in other terminals
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    vterm_keyboard_start_paste(d->vt);
    d->write(text.toUtf8());
    vterm_keyboard_end_paste(d->vt);
    setScrollOffset(0);
}

QString TerminalEmulatorView::pastable(QString text)
{
    // the marks that open and close a bracketed paste: a pasted closing mark would end the paste
    // early and let the rest run as typed commands
    static const QString marks[] = {QStringLiteral("\x1b[200~"), QStringLiteral("\x1b[201~")};
    qsizetype before = -1;
    while (before != text.size()) { // taking one out can join the pieces of another
        before = text.size();
        for (const QString &mark : marks) {
            text.remove(mark);
        }
    }
    return text;
}

void TerminalEmulatorView::processOutput(QByteArrayView output)
{
    d->input(output);
    vterm_screen_flush_damage(d->screen);
    update();
}

QSize TerminalEmulatorView::sizeHint() const
{
    return {600, 240};
}

namespace {

bool isCopyKey(const QKeyEvent *event)
{
#ifdef Q_OS_MACOS
    return event->matches(QKeySequence::Copy);
#else
    return event->key() == Qt::Key_C && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
#endif
}

bool isPasteKey(const QKeyEvent *event)
{
#ifdef Q_OS_MACOS
    return event->matches(QKeySequence::Paste);
#else
    return (event->key() == Qt::Key_V && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) ||
           (event->key() == Qt::Key_Insert && event->modifiers() == Qt::ShiftModifier);
#endif
}

std::optional<char> controlByte(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        return char(key - Qt::Key_A + 1);
    }
    switch (key) {
    case Qt::Key_At:
    case Qt::Key_Space:
    case Qt::Key_2:
        return char(0x00);
    case Qt::Key_BracketLeft:
    case Qt::Key_3:
        return char(0x1b);
    case Qt::Key_Backslash:
    case Qt::Key_4:
        return char(0x1c);
    case Qt::Key_BracketRight:
    case Qt::Key_5:
        return char(0x1d);
    case Qt::Key_AsciiCircum:
    case Qt::Key_6:
        return char(0x1e);
    case Qt::Key_Underscore:
    case Qt::Key_Minus:
    case Qt::Key_Slash:
    case Qt::Key_7:
        return char(0x1f);
    case Qt::Key_Question:
    case Qt::Key_8:
        return char(0x7f);
    default:
        return std::nullopt;
    }
}

std::optional<VTermKey> specialKey(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VTERM_KEY_ENTER;
    case Qt::Key_Backspace:
        return VTERM_KEY_BACKSPACE;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VTERM_KEY_TAB;
    case Qt::Key_Escape:
        return VTERM_KEY_ESCAPE;
    case Qt::Key_Up:
        return VTERM_KEY_UP;
    case Qt::Key_Down:
        return VTERM_KEY_DOWN;
    case Qt::Key_Left:
        return VTERM_KEY_LEFT;
    case Qt::Key_Right:
        return VTERM_KEY_RIGHT;
    case Qt::Key_Insert:
        return VTERM_KEY_INS;
    case Qt::Key_Delete:
        return VTERM_KEY_DEL;
    case Qt::Key_Home:
        return VTERM_KEY_HOME;
    case Qt::Key_End:
        return VTERM_KEY_END;
    case Qt::Key_PageUp:
        return VTERM_KEY_PAGEUP;
    case Qt::Key_PageDown:
        return VTERM_KEY_PAGEDOWN;
    default:
        if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
            return VTermKey(VTERM_KEY_FUNCTION(key - Qt::Key_F1 + 1));
        }
        return std::nullopt;
    }
}

VTermModifier modifiersOf(Qt::KeyboardModifiers modifiers)
{
    int result = VTERM_MOD_NONE;
    if (modifiers & Qt::ShiftModifier) {
        result |= VTERM_MOD_SHIFT;
    }
    if (modifiers & Qt::AltModifier) {
        result |= VTERM_MOD_ALT;
    }
    if (modifiers & kControl) {
        result |= VTERM_MOD_CTRL;
    }
    return VTermModifier(result);
}

// Keys the terminal keeps for itself even where the window has a shortcut on them.
bool terminalKeepsKey(const QKeyEvent *event)
{
    if (isCopyKey(event) || isPasteKey(event)) {
        return true;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return (modifiers & kControl) && !(modifiers & Qt::ShiftModifier) && controlByte(event->key());
}

} // namespace

bool TerminalEmulatorView::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (terminalKeepsKey(key)) {
            key->accept();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key); // Tab completes in the shell instead of moving the focus
            return true;
        }
    }
    return QWidget::event(event);
}

void TerminalEmulatorView::keyPressEvent(QKeyEvent *event)
{
    if (isCopyKey(event)) {
        copy();
        return;
    }
    if (isPasteKey(event)) {
        paste();
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const VTermModifier mod = modifiersOf(modifiers);
    if (const std::optional<VTermKey> key = specialKey(event->key())) {
        vterm_keyboard_key(d->vt, *key, mod);
    } else if (modifiers & kControl) {
        const std::optional<char> byte = controlByte(event->key());
        if (!byte) {
            event->ignore();
            return;
        }
        QByteArray bytes(1, *byte);
        if (modifiers & Qt::AltModifier) {
            bytes.prepend('\x1b');
        }
        d->write(bytes);
    } else if (!event->text().isEmpty()) {
        QByteArray bytes = event->text().toUtf8();
#ifndef Q_OS_MACOS
        if (modifiers & Qt::AltModifier) {
            bytes.prepend('\x1b'); // Alt as Meta; on a Mac, Option composes characters instead
        }
#endif
        d->write(bytes);
    } else {
        event->ignore();
        return;
    }
    setScrollOffset(0);
}

void TerminalEmulatorView::inputMethodEvent(QInputMethodEvent *event)
{
    if (!event->commitString().isEmpty()) {
        d->write(event->commitString().toUtf8());
        setScrollOffset(0);
    }
    event->accept();
}

QVariant TerminalEmulatorView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImCursorRectangle) {
        const int row = int(d->firstScreenLine() + d->cursor.row - d->firstVisibleLine());
        return QRectF(d->cursor.col * d->cellWidth, row * d->cellHeight, d->cellWidth, d->cellHeight).toRect();
    }
    if (query == Qt::ImFont) {
        return font();
    }
    return QWidget::inputMethodQuery(query);
}

void TerminalEmulatorView::focusInEvent(QFocusEvent *event)
{
    vterm_state_focus_in(d->state);
    update();
    QWidget::focusInEvent(event);
}

void TerminalEmulatorView::focusOutEvent(QFocusEvent *event)
{
    vterm_state_focus_out(d->state);
    update();
    QWidget::focusOutEvent(event);
}

void TerminalEmulatorView::resizeEvent(QResizeEvent *event)
{
    d->resizeGrid();
    QWidget::resizeEvent(event);
}

void TerminalEmulatorView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        d->updateMetrics();
        d->resizeGrid();
        update();
    } else if (event->type() == QEvent::PaletteChange) {
        d->foreground = palette().color(QPalette::Text);
        d->background = palette().color(QPalette::Base);
        d->applyColours();
        update();
    }
    QWidget::changeEvent(event);
}

void TerminalEmulatorView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), d->background);
    const QColor highlight = palette().color(QPalette::Highlight);
    const QColor highlightedText = palette().color(QPalette::HighlightedText);
    const QFont base = font();
    QFont current = base;
    painter.setFont(current);

    const qint64 first = d->firstVisibleLine();
    const VTermScreenCell blank = d->blankCell();
    for (int r = 0; r < d->rows; ++r) {
        const Cells cells = d->line(first + r);
        const qreal y = r * d->cellHeight;
        for (int c = 0; c < d->cols; ++c) {
            const VTermScreenCell &cell = c < int(cells.size()) ? cells[size_t(c)] : blank;
            if (cell.chars[0] == kWideContinuation) {
                continue;
            }
            QColor fg = d->resolve(cell.fg, true);
            QColor bg = d->resolve(cell.bg, false);
            if (cell.attrs.reverse) {
                std::swap(fg, bg);
            }
            if (d->selected(first + r, c)) {
                fg = highlightedText;
                bg = highlight;
            }
            const QRectF box(c * d->cellWidth, y, std::max(1, int(cell.width)) * d->cellWidth, d->cellHeight);
            if (bg != d->background) {
                painter.fillRect(box, bg);
            }
            if (cell.chars[0] == 0 || cell.chars[0] == ' ') {
                continue;
            }
            QFont wanted = base;
            wanted.setBold(cell.attrs.bold);
            wanted.setItalic(cell.attrs.italic);
            wanted.setUnderline(cell.attrs.underline != VTERM_UNDERLINE_OFF);
            wanted.setStrikeOut(cell.attrs.strike);
            if (wanted != current) {
                current = wanted;
                painter.setFont(current);
            }
            painter.setPen(fg);
            painter.drawText(QPointF(box.left(), y + d->ascent), cellText(cell));
        }
    }

    const qint64 cursorLine = d->firstScreenLine() + d->cursor.row;
    if (d->cursorVisible && cursorLine >= first && cursorLine < first + d->rows) {
        const QRectF box(d->cursor.col * d->cellWidth, (cursorLine - first) * d->cellHeight, d->cellWidth,
                         d->cellHeight);
        if (hasFocus()) {
            painter.fillRect(box, d->foreground);
            VTermScreenCell cell{};
            vterm_screen_get_cell(d->screen, d->cursor, &cell);
            if (cell.chars[0] != 0 && cell.chars[0] != kWideContinuation) {
                QFont wanted = base;
                wanted.setBold(cell.attrs.bold);
                painter.setFont(wanted);
                painter.setPen(d->background);
                painter.drawText(QPointF(box.left(), box.top() + d->ascent), cellText(cell));
            }
        } else {
            painter.setPen(d->foreground);
            painter.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }
}

void TerminalEmulatorView::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton) {
        d->anchor = d->extent = d->pointAt(event->position());
        d->selecting = true;
        update();
    } else if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        pasteText(QGuiApplication::clipboard()->text(QClipboard::Selection));
    }
}

void TerminalEmulatorView::mouseMoveEvent(QMouseEvent *event)
{
    if (d->selecting) {
        d->extent = d->pointAt(event->position());
        update();
    }
}

void TerminalEmulatorView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !d->selecting) {
        return;
    }
    d->selecting = false;
    d->extent = d->pointAt(event->position());
    if (QGuiApplication::clipboard()->supportsSelection() && d->hasSelection()) {
        QGuiApplication::clipboard()->setText(selectedText(), QClipboard::Selection);
    }
    update();
}

void TerminalEmulatorView::wheelEvent(QWheelEvent *event)
{
    d->wheelRemainder += event->angleDelta().y();
    const int lines = d->wheelRemainder / kWheelStep;
    d->wheelRemainder -= lines * kWheelStep;
    setScrollOffset(d->scroll + lines);
    event->accept();
}

void TerminalEmulatorView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    QAction *copyAction = menu.addAction(Kestrova::tr("Kopieren"), this, &TerminalEmulatorView::copy);
    copyAction->setEnabled(d->hasSelection());
    QAction *pasteAction = menu.addAction(Kestrova::tr("Einfügen"), this, &TerminalEmulatorView::paste);
    pasteAction->setEnabled(!QGuiApplication::clipboard()->text().isEmpty() && d->running);
    menu.addSeparator();
    menu.addAction(Kestrova::tr("Alles auswählen"), this, &TerminalEmulatorView::selectAll);
    menu.exec(event->globalPos());
}
