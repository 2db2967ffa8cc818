/*
 * A Qt widget that runs one child process in a terminal and draws its screen. The session's bytes
 * go into the TerminalScreen. Bytes the screen produces, such as encoded keys, mouse reports and
 * paste marks, go back to the session, so keys and mouse actions reach the program through the
 * screen. Each change is noted as dirty cells, which are painted at most once per frame; the frame
 * grows with what painting took. Selection is kept as anchor and extent points using stable line
 * ids, so it stays on its text while lines scroll. The mouse either goes to the program, when it
 * asked for it, or makes the view's selection.
 */
#include "terminal/terminalemulatorview.h"

#include "platform/l10n.h"
#include "terminal/terminalaccessible.h"
#include "terminal/terminalkeys.h"
#include "terminal/terminalpainter.h"
#include "terminal/terminalscreen.h"
#include "terminal/terminalsession.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unistd.h>

namespace {

constexpr int kWheelStep = 40; // one line per 40 eighths of a degree: three per notch
constexpr int kFrameMs = 16;   // output is painted at most this often
// While output floods, painting takes at most about one part in this many of the time, so it
// does not slow the reading down; yet it shows at least this often.
constexpr qint64 kPaintShare = 8;
// Upper bound of the frame interval in changed(): a paint that took 10 ms gives 10 × 8 = 80 ms,
// clamped to 50.
constexpr qint64 kSlowestFrameMs = 50;
constexpr uint32_t kWideContinuation = TerminalScreen::kWideContinuation;

// A place in the grid; outside the view's private part, so clang sees it complete where it is used.
struct GridPoint
{
    qint64 line = 0; // a line's stable id
    int col = 0;
    auto operator<=>(const GridPoint &) const = default;
};

} // namespace

// Holds all of the view's state. The screen and session are joined only through the lambdas that
// capture this, so each one reaches the other through this object.
struct TerminalEmulatorView::Private
{
    using Point = GridPoint;

    TerminalEmulatorView *q;
    TerminalScreen screen;
    TerminalSession session;
    qreal cellWidth = 8;
    qreal cellHeight = 16;
    qreal ascent = 12;
    bool fixedPitch = false; // every ASCII glyph is one cell wide
    int wheelRemainder = 0;

    bool printed = false; // the process has printed something

    // painting: the cells changed since the last paint, and when that was
    QRect dirty;
    QTimer frame;
    QElapsedTimer sincePaint;
    qint64 paintNs = 0; // what the last paint took

    std::optional<Point> anchor;
    std::optional<Point> extent;
    bool selecting = false;
    Point pressCell; // where the drag under way started
    qreal pressX = 0;
    // Buttons recorded here keep going to the program on move and release, even if Shift is
    // pressed later or the scroll offset changes.
    Qt::MouseButtons reported; // pressed buttons the program was told of

    Private(TerminalEmulatorView *view, int rows, int cols)
        : q(view)
        , screen(rows, cols, [this](QByteArrayView bytes) { session.write(bytes.toByteArray()); })
        , session([this](QByteArrayView bytes) { screen.write(bytes); })
    {
        frame.setSingleShot(true);
        QObject::connect(&frame, &QTimer::timeout, q, [this] { repaintDirty(); });
        // Every read marks the screen changed; the printed flag makes firstOutput fire only on the
        // first read.
        QObject::connect(&session, &TerminalSession::read, q, [this] {
            changed();
            if (!printed) {
                printed = true;
                Q_EMIT q->firstOutput();
            }
        });
        QObject::connect(&session, &TerminalSession::exited, q, [this](int status, int signal) {
            const QString message = signal ? Kestrova::tr("Der Prozess wurde durch Signal %1 beendet.").arg(signal)
                                           : Kestrova::tr("Der Prozess wurde beendet (Status %1).").arg(status);
            // The attribute reset keeps the message out of the colours the program left set, and
            // the leading CRLF starts it on a fresh line.
            feed("\x1b[0m\r\n" + message.toUtf8() + "\r\n");
            Q_EMIT q->processExited(status);
        });
    }

    // What libvterm changed becomes one repaint per frame: the first change after a quiet spell
    // is painted at once, later ones wait for the frame's end.
    void changed()
    {
        // Called before the damage check, so screen readers hear of each read or scroll, even one
        // that marks no cells.
        TerminalAccessible::screenChanged(q);
        dirty |= screen.takeDamage();
        // A running frame timer will paint everything gathered in dirty, so a later change only
        // adds to it.
        if (dirty.isEmpty() || frame.isActive()) {
            return;
        }
        // The frame scales with the last paint time: 3 ms (3,000,000 ns) × 8 / 1,000,000 gives 24
        // ms; 1 ms gives 8, raised to the 16 ms minimum.
        const qint64 interval = std::clamp<qint64>(paintNs * kPaintShare / 1000000, kFrameMs, kSlowestFrameMs);
        // Before the first paint the timer is invalid, so the wait counts as a full interval and
        // the change is painted at once.
        const qint64 waited = sincePaint.isValid() ? sincePaint.elapsed() : interval;
        if (waited >= interval) {
            repaintDirty();
        } else {
            frame.start(int(interval - waited));
        }
    }

    void repaintDirty()
    {
        if (dirty.isEmpty()) {
            return;
        }
        // Cells become pixels: cells (2,1) 3×1 at 8×16 give (16,16) 24×16, widened by one pixel on
        // each side.
        q->update(pixels(dirty));
        dirty = QRect();
        sincePaint.start();
    }

    QRect pixels(const QRect &cells) const
    {
        return QRectF(cells.x() * cellWidth, cells.y() * cellHeight, cells.width() * cellWidth,
                      cells.height() * cellHeight)
            .toAlignedRect()
            .adjusted(-1, 0, 1, 0); // italic and wide glyphs may reach over their cell
    }

    void feed(const QByteArray &bytes)
    {
        screen.write(bytes);
        changed();
    }

    static QString lineText(const TerminalCells &cells, int from, int to)
    {
        QString text;
        // The range is clamped to the line, so callers may pass INT_MAX as the end. Continuation
        // cells are skipped, so a double-width glyph is counted once.
        for (int c = std::max(0, from); c < std::min<int>(to, int(cells.size())); ++c) {
            if (cells[size_t(c)].chars[0] == kWideContinuation) {
                continue;
            }
            const QString glyph = TerminalScreen::cellText(cells[size_t(c)]);
            text += glyph.isEmpty() ? QStringLiteral(" ") : glyph;
        }
        // Empty cells became spaces above, so trimming removes the blank tail of a line and keeps
        // the gaps inside it.
        while (text.endsWith(QLatin1Char(' '))) {
            text.chop(1);
        }
        return text;
    }

    std::pair<Point, Point> selection() const
    {
        // With no selection both points are default, so from == to and hasSelection() is false.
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
        // Half-open range: the cell at "to" is not selected.
        return from <= p && p < to;
    }

    // The cell under the pointer, the nearest one when it is outside the grid.
    Point cellAt(const QPointF &pos) const
    {
        // Out-of-grid positions clamp to the edge: at 8×16 cells, (-5, 40) gives row 2 and column
        // 0. That row is offset from the first visible line, so scroll-back rows get their own
        // ids.
        const int row = std::clamp(int(std::floor(pos.y() / cellHeight)), 0, std::max(0, screen.rows() - 1));
        const int col = std::clamp(int(std::floor(pos.x() / cellWidth)), 0, screen.columns() - 1);
        return {screen.firstVisibleLine() + row, col};
    }

    // A drag selects every cell the pointer passed over, the cell it started in too; within that
    // one cell, it takes the cell once the pointer has moved half its width.
    void dragTo(const QPointF &pos)
    {
        // The selection is half-open, so the later end is put one past its cell. Press at column 3
        // and drag to 7: [3, 8) takes 3 to 7. Drag back to 1 instead: [1, 4) takes 1 to 3.
        const Point at = cellAt(pos);
        if (pressCell < at) {
            anchor = pressCell;
            extent = Point{at.line, at.col + 1};
        } else if (at < pressCell) {
            anchor = Point{pressCell.line, pressCell.col + 1};
            extent = at;
        } else {
            anchor = pressCell;
            // A click without half a cell of movement leaves anchor == extent, which is an empty
            // selection.
            extent = std::abs(pos.x() - pressX) >= cellWidth / 2 ? Point{at.line, at.col + 1} : at;
        }
    }

    // The program asked for the mouse, and Shift does not keep it for the view's selection.
    bool reportsMouse(Qt::KeyboardModifiers modifiers) const
    {
        // While scrolled back, the mouse always selects, since the program's rows are not in view.
        return screen.mouse() != TerminalScreen::Mouse::None && !(modifiers & Qt::ShiftModifier) &&
               screen.scrollOffset() == 0;
    }

    // Tells libvterm where the mouse is, so its next report names that cell.
    void report(const QPointF &pos, Qt::KeyboardModifiers modifiers)
    {
        // Row and column are counted from the top of the widget, not as stable line ids.
        screen.mouseMove(int(pos.y() / cellHeight), int(pos.x() / cellWidth), TerminalKeys::modifiersOf(modifiers));
    }

    void updateMetrics()
    {
        const QFontMetricsF metrics(q->font());
        // Cells are at least one pixel, so the divisions in cellAt, gridFor and report never
        // divide by zero. The line spacing is rounded up so rows start on whole pixels.
        cellWidth = std::max<qreal>(1, metrics.horizontalAdvance(QLatin1Char('M')));
        cellHeight = std::max<qreal>(1, std::ceil(metrics.lineSpacing()));
        ascent = metrics.ascent();
        // The font's claim of fixed pitch is checked by measuring: "iW" must be exactly two M
        // widths.
        fixedPitch = QFontInfo(q->font()).fixedPitch() &&
                     metrics.horizontalAdvance(QStringLiteral("iW")) == 2 * metrics.horizontalAdvance(QLatin1Char('M'));
    }

    QSize gridFor(QSize size) const
    {
        // At least 2 columns and 1 row: 600×240 pixels with 8×16 cells gives 75 columns by 15
        // rows.
        return {std::max(2, int(size.width() / cellWidth)), std::max(1, int(size.height() / cellHeight))};
    }

    void resizeGrid()
    {
        const QSize grid = gridFor(q->size());
        // A size change that keeps the grid reaches neither the screen nor the session.
        if (grid == QSize(screen.columns(), screen.rows())) {
            return;
        }
        screen.resize(grid.height(), grid.width());
        TerminalAccessible::screenChanged(q);
        session.resize(grid, q->size());
        // Damage from the resize is thrown away, because the whole widget is repainted just below.
        screen.takeDamage();
        dirty = QRect();
        q->update();
    }

    void startFailed(const QString &executable, const QString &reason)
    {
        feed(Kestrova::tr("Das Terminal konnte „%1“ nicht starten: %2").arg(executable, reason).toUtf8() + "\r\n");
    }
};

// The grid here uses the same formulas as updateMetrics and gridFor. It must be known before
// Private exists, since the screen is built with its rows and columns.
TerminalEmulatorView::TerminalEmulatorView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    TerminalAccessible::install();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setCursor(Qt::IBeamCursor);
    setMouseTracking(true); // for programs that ask to hear of every move

    const QFontMetricsF metrics(font());
    const int cols = std::max(2, int(frame.width() / std::max<qreal>(1, metrics.horizontalAdvance(QLatin1Char('M')))));
    const int rows = std::max(1, int(frame.height() / std::max<qreal>(1, std::ceil(metrics.lineSpacing()))));
    d = std::make_unique<Private>(this, rows, cols);
    // Each read is also passed on through the view's output.
    connect(&d->session, &TerminalSession::read, this, &TerminalEmulatorView::output);
    setGeometry(frame);
    d->updateMetrics();
    d->screen.setColours(palette().color(QPalette::Text), palette().color(QPalette::Base));
    // Damage from setColours is discarded, since nothing has been painted yet.
    d->screen.takeDamage();
}

TerminalEmulatorView::~TerminalEmulatorView() = default;

void TerminalEmulatorView::startProcess(const QString &executable, const QStringList &arguments,
                                        const QStringList &environment, const QString &processName,
                                        const std::optional<QString> &currentDirectory)
{
    // A non-zero pid means a process was started, so a second call does nothing.
    if (d->session.pid() != 0) {
        return; // one process per view
    }
    QString error;
    if (!d->session.start(executable, arguments, environment, processName, currentDirectory, gridSize(), size(),
                          &error)) {
        // A failed start is shown as text in the terminal itself.
        d->startFailed(executable, error);
    }
}

void TerminalEmulatorView::send(const QString &text)
{
    d->session.write(text.toUtf8());
}

bool TerminalEmulatorView::hasPrinted() const
{
    return d->printed;
}

bool TerminalEmulatorView::isRunning() const
{
    return d->session.running();
}

qint64 TerminalEmulatorView::processId() const
{
    return d->session.pid();
}

// True only while the started process's own group is the terminal's foreground group. If a shell
// runs another job in the foreground, the groups differ and this gives false.
bool TerminalEmulatorView::processOwnsTerminal() const
{
    const pid_t pid = d->session.pid();
    if (!d->session.running() || pid <= 0) {
        return false;
    }
    // A failing getpgid gives -1, which the group > 0 test turns into false.
    const pid_t group = ::getpgid(pid);
    return group > 0 && d->session.foregroundGroup() == group;
}

QSize TerminalEmulatorView::gridSize() const
{
    return {d->screen.columns(), d->screen.rows()};
}

// Gives the rows on view, scroll-back included, with each row's trailing blanks trimmed and empty
// rows kept.
QString TerminalEmulatorView::screenText() const
{
    QStringList lines;
    const qint64 first = d->screen.firstVisibleLine();
    for (int r = 0; r < d->screen.rows(); ++r) {
        lines << Private::lineText(d->screen.line(first + r), 0, d->screen.columns());
    }
    return lines.join(QLatin1Char('\n'));
}

int TerminalEmulatorView::scrollbackLineCount() const
{
    return d->screen.scrollbackLineCount();
}

int TerminalEmulatorView::scrollOffset() const
{
    return d->screen.scrollOffset();
}

void TerminalEmulatorView::setScrollOffset(int lines)
{
    // Repaints only when the offset really changed.
    if (d->screen.setScrollOffset(lines)) {
        d->changed();
    }
}

QString TerminalEmulatorView::selectedText() const
{
    if (!d->hasSelection()) {
        return {};
    }
    const auto [from, to] = d->selection();
    QStringList lines;
    // Inner lines are taken whole. The first line starts at from.col, and the last ends before
    // to.col.
    for (qint64 id = from.line; id <= to.line; ++id) {
        const int start = id == from.line ? from.col : 0;
        const int end = id == to.line ? to.col : std::numeric_limits<int>::max();
        lines << Private::lineText(d->screen.line(id), start, end);
    }
    return lines.join(QLatin1Char('\n'));
}

void TerminalEmulatorView::selectAll()
{
    d->anchor = Private::Point{d->screen.firstLine(), 0};
    // The extent column equals the column count, one past the last cell, so the bottom row's last
    // cell is included.
    d->extent = Private::Point{d->screen.firstScreenLine() + d->screen.rows() - 1, d->screen.columns()};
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
    // Paste marks are stripped before anything is sent.
    text = pastable(text);
    if (text.isEmpty()) {
        return;
    }
    // a pasted line break acts like Return, as in other terminals
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    // After CRLF becomes CR, any lone LF also becomes CR: "a\r\nb\nc" is sent as "a\rb\rc".
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    // Bytes the screen emits here go through the same session.write as the text, so they bracket
    // it in order.
    d->screen.startPaste();
    d->session.write(text.toUtf8());
    d->screen.endPaste();
    setScrollOffset(0);
}

QString TerminalEmulatorView::pastable(QString text)
{
    // the marks that open and close a bracketed paste: a pasted closing mark would end the paste
    // early and let the rest run as typed commands
    static const QString marks[] = {QStringLiteral("\x1b[200~"), QStringLiteral("\x1b[201~")};
    qsizetype before = -1;
    // Repeats until a pass removes nothing. "\x1b[20\x1b[201~0~" loses its inner closing mark,
    // which leaves "\x1b[200~" for the next pass.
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
    d->feed(output.toByteArray());
}

const TerminalScreen &TerminalEmulatorView::screen() const
{
    return d->screen;
}

QSize TerminalEmulatorView::sizeHint() const
{
    return {600, 240};
}

namespace {

using TerminalKeys::kControl;

bool isCopyKey(const QKeyEvent *event)
{
#ifdef Q_OS_MACOS
    return event->matches(QKeySequence::Copy);
#else
    // Off macOS, copy needs Shift, so plain Ctrl+C is encoded as a key for the program.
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

// Keys the terminal keeps for itself even where the window has a shortcut on them.
bool terminalKeepsKey(const QKeyEvent *event)
{
    if (isCopyKey(event) || isPasteKey(event)) {
        return true;
    }
    // The keypad flag is dropped, so keypad keys with Control are judged like the others.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return (modifiers & kControl) && !(modifiers & Qt::ShiftModifier) && TerminalKeys::controlByte(event->key());
}

} // namespace

bool TerminalEmulatorView::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Accepting the override makes Qt deliver the key as a KeyPress here instead of firing the
        // window's shortcut.
        if (terminalKeepsKey(key)) {
            key->accept();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            // QWidget::event would use these keys to move the focus before keyPressEvent is
            // reached.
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
    if (!d->screen.press(
            TerminalKeys::encode(event->key(), event->modifiers(), event->text(), d->screen.extendedKeys()))) {
        // A key with no encoding is ignored, so it goes on to the parent.
        event->ignore();
        return;
    }
    // A key the program received scrolls the view back to the live screen.
    setScrollOffset(0);
}

void TerminalEmulatorView::inputMethodEvent(QInputMethodEvent *event)
{
    if (!event->commitString().isEmpty()) {
        d->session.write(event->commitString().toUtf8());
        setScrollOffset(0);
    }
    event->accept();
}

QVariant TerminalEmulatorView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImCursorRectangle) {
        const VTermPos cursor = d->screen.cursor();
        // The cursor's screen row becomes a row of the view. While scrolled back it can lie below
        // the widget.
        const int row = int(d->screen.firstScreenLine() + cursor.row - d->screen.firstVisibleLine());
        return QRectF(cursor.col * d->cellWidth, row * d->cellHeight, d->cellWidth, d->cellHeight).toRect();
    }
    if (query == Qt::ImFont) {
        return font();
    }
    return QWidget::inputMethodQuery(query);
}

void TerminalEmulatorView::focusInEvent(QFocusEvent *event)
{
    d->screen.focus(true);
    update();
    QWidget::focusInEvent(event);
}

void TerminalEmulatorView::focusOutEvent(QFocusEvent *event)
{
    d->screen.focus(false);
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
        d->screen.setColours(palette().color(QPalette::Text), palette().color(QPalette::Base));
        d->screen.takeDamage();
        update();
    }
    QWidget::changeEvent(event);
}

void TerminalEmulatorView::paintEvent(QPaintEvent *event)
{
    QElapsedTimer took;
    took.start();
    // The guard records the paint time on every way out; changed() sizes the next frame from it.
    const auto noteTime = qScopeGuard([&] { d->paintNs = took.nsecsElapsed(); });
    const TerminalScreen &screen = d->screen;
    const QColor background = screen.background();
    QPainter painter(this);
    TerminalPainter cells{font(),
                          d->fixedPitch,
                          d->cellWidth,
                          d->cellHeight,
                          d->ascent,
                          palette().color(QPalette::Highlight),
                          palette().color(QPalette::HighlightedText),
                          {}};
    if (d->hasSelection()) {
        // The per-cell check is set only when something is selected.
        cells.selected = [this](qint64 line, int column) { return d->selected(line, column); };
    }
    cells.paint(painter, screen, event->rect());

    const QFont base = font();
    const qint64 first = screen.firstVisibleLine();
    const VTermPos cursor = screen.cursor();
    const qint64 cursorLine = screen.firstScreenLine() + cursor.row;
    // Only drawn when the cursor's line is in view: scrolled back past a whole screen, it is
    // hidden.
    if (screen.cursorVisible() && cursorLine >= first && cursorLine < first + screen.rows()) {
        const QRectF box(cursor.col * d->cellWidth, (cursorLine - first) * d->cellHeight, d->cellWidth, d->cellHeight);
        if (hasFocus()) {
            // With focus the cursor is a filled block, and its glyph is redrawn over it in the
            // background colour, keeping only bold. Without focus it is an outline inset half a
            // pixel, so the one-pixel pen lands on whole pixels.
            painter.fillRect(box, screen.foreground());
            VTermScreenCell cell{};
            screen.cell(cursor.row, cursor.col, &cell);
            if (cell.chars[0] != 0 && cell.chars[0] != kWideContinuation) {
                QFont wanted = base;
                wanted.setBold(cell.attrs.bold);
                painter.setFont(wanted);
                painter.setPen(background);
                painter.drawText(QPointF(box.left(), box.top() + d->ascent), TerminalScreen::cellText(cell));
            }
        } else {
            painter.setPen(screen.foreground());
            painter.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }
}

void TerminalEmulatorView::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    if (d->reportsMouse(event->modifiers())) {
        // Only buttons that TerminalKeys maps to a non-zero number are reported. The others are
        // dropped and do not select.
        if (const int button = TerminalKeys::mouseButton(event->button())) {
            d->report(event->position(), event->modifiers());
            d->screen.mouseButton(button, true, TerminalKeys::modifiersOf(event->modifiers()));
            d->reported |= event->button();
        }
        return;
    }
    if (event->button() == Qt::LeftButton) {
        d->pressCell = d->cellAt(event->position());
        d->pressX = event->position().x();
        // A press clears the old selection, leaving an empty one until the pointer drags.
        d->anchor = d->extent = d->pressCell;
        d->selecting = true;
        update();
    } else if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        pasteText(QGuiApplication::clipboard()->text(QClipboard::Selection));
    }
}

void TerminalEmulatorView::mouseMoveEvent(QMouseEvent *event)
{
    if (d->selecting) {
        d->dragTo(event->position());
        update();
    } else if (d->reported || d->reportsMouse(event->modifiers())) {
        // libvterm reports a move only in the mode that asked for it
        d->report(event->position(), event->modifiers());
    }
}

void TerminalEmulatorView::mouseReleaseEvent(QMouseEvent *event)
{
    // A release goes to the program only for a button whose press it was told of.
    if (d->reported & event->button()) {
        d->reported &= ~event->button();
        d->report(event->position(), event->modifiers());
        d->screen.mouseButton(TerminalKeys::mouseButton(event->button()), false,
                              TerminalKeys::modifiersOf(event->modifiers()));
        return;
    }
    if (event->button() != Qt::LeftButton || !d->selecting) {
        return;
    }
    d->selecting = false;
    d->dragTo(event->position());
    // Where the system has a primary selection, it gets the text when the drag ends.
    if (QGuiApplication::clipboard()->supportsSelection() && d->hasSelection()) {
        QGuiApplication::clipboard()->setText(selectedText(), QClipboard::Selection);
    }
    update();
}

void TerminalEmulatorView::wheelEvent(QWheelEvent *event)
{
    event->accept();
    const TerminalKeys::Wheel use =
        TerminalKeys::wheelUse(d->screen.altScreen(), d->reportsMouse(event->modifiers()), event->modifiers());
    // one report per notch, as a mouse sends it; lines otherwise
    const int step = use == TerminalKeys::Wheel::Report ? 3 * kWheelStep : kWheelStep;
    // Partial deltas add up, from touchpads for example. In line mode a delta of 100 gives 2 steps
    // and keeps 20; -50 gives -1 step and keeps -10, since division truncates toward zero.
    d->wheelRemainder += event->angleDelta().y();
    const int steps = d->wheelRemainder / step;
    d->wheelRemainder -= steps * step;
    if (use == TerminalKeys::Wheel::ScrollBack) {
        // A positive step, wheel up, raises the offset and moves back into history.
        setScrollOffset(scrollOffset() + steps);
        return;
    }
    const VTermModifier modifiers = TerminalKeys::modifiersOf(event->modifiers());
    for (int i = 0; i < std::abs(steps); ++i) {
        if (use == TerminalKeys::Wheel::Report) {
            d->report(event->position(), event->modifiers());
            // Button 4 is sent for up and button 5 for down, once per step; no release is sent.
            d->screen.mouseButton(steps > 0 ? 4 : 5, true, modifiers);
        } else {
            // Otherwise each step is sent as an arrow key with no modifiers.
            d->screen.press(TerminalKeys::Special{steps > 0 ? VTERM_KEY_UP : VTERM_KEY_DOWN, VTERM_MOD_NONE});
        }
    }
}

void TerminalEmulatorView::contextMenuEvent(QContextMenuEvent *event)
{
    // Only a mouse-invoked menu is suppressed; one opened from the keyboard still appears.
    if (event->reason() == QContextMenuEvent::Mouse && d->reportsMouse(event->modifiers())) {
        return; // the right button went to the program
    }
    QMenu menu(this);
    QAction *copyAction = menu.addAction(Kestrova::tr("Kopieren"), this, &TerminalEmulatorView::copy);
    copyAction->setEnabled(d->hasSelection());
    QAction *pasteAction = menu.addAction(Kestrova::tr("Einfügen"), this, &TerminalEmulatorView::paste);
    // Paste needs clipboard text and a running process to receive it.
    pasteAction->setEnabled(!QGuiApplication::clipboard()->text().isEmpty() && isRunning());
    menu.addSeparator();
    menu.addAction(Kestrova::tr("Alles auswählen"), this, &TerminalEmulatorView::selectAll);
    menu.exec(event->globalPos());
}
