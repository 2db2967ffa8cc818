#include "terminal/terminalaccessible.h"

#include "platform/l10n.h"
#include "terminal/terminalemulatorview.h"
#include "terminal/terminalscreen.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace TerminalAccessible {

namespace {

// A screen reader hears at most one batch of changes this often, however fast a program prints.
constexpr int kIntervalMs = 100;

Sink &sink()
{
    static Sink s_sink;
    return s_sink;
}

void send(QAccessibleEvent &event)
{
    if (sink()) {
        sink()(&event);
    } else {
        QAccessible::updateAccessibility(&event);
    }
}

// The characters of one line and, for each of them, the column it starts in.
struct Line
{
    QString text;
    QList<int> columns;
};

Line lineOf(const TerminalCells &cells)
{
    Line line;
    for (int c = 0; c < int(cells.size()); ++c) {
        if (cells[size_t(c)].chars[0] == TerminalScreen::kWideContinuation) {
            continue;
        }
        const QString glyph = TerminalScreen::cellText(cells[size_t(c)]);
        line.text += glyph.isEmpty() ? QStringLiteral(" ") : glyph;
        while (line.columns.size() < line.text.size()) {
            line.columns.append(c);
        }
    }
    return line;
}

// The size of a cell, measured as the view measures it.
QSizeF cellSize(const TerminalEmulatorView *view)
{
    const QFontMetricsF metrics(view->font());
    return {std::max<qreal>(1, metrics.horizontalAdvance(QLatin1Char('M'))),
            std::max<qreal>(1, std::ceil(metrics.lineSpacing()))};
}

// Tells screen readers what changed on one view's screen since it last told them.
class Reporter : public QObject
{
public:
    explicit Reporter(TerminalEmulatorView *view)
        : QObject(view)
        , m_view(view)
        , m_shown(textOf(view))
    {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, &Reporter::report);
    }

    static Reporter *of(TerminalEmulatorView *view)
    {
        return view->findChild<Reporter *>(QString(), Qt::FindDirectChildrenOnly);
    }

    void changed()
    {
        if (m_timer.isActive()) {
            return;
        }
        const qint64 waited = m_sinceReport.isValid() ? m_sinceReport.elapsed() : kIntervalMs;
        m_timer.start(waited >= kIntervalMs ? 0 : int(kIntervalMs - waited));
    }

private:
    void report()
    {
        m_sinceReport.start();
        const Text now = textOf(m_view);
        QStringList lines = m_shown.lines;
        qint64 first = m_shown.firstLine;

        // lines that scrolled away at the top leave as one removal, so the rest keeps its place
        if (!lines.isEmpty() && first < now.firstLine) {
            const qsizetype gone = qsizetype(std::min<qint64>(now.firstLine - first, lines.size()));
            QString removed = lines.mid(0, gone).join(QLatin1Char('\n'));
            if (gone < lines.size()) {
                removed += QLatin1Char('\n');
            }
            QAccessibleTextRemoveEvent event(m_view, 0, removed);
            send(event);
            lines.remove(0, gone);
            first += gone;
        }
        if (lines.isEmpty()) {
            first = now.firstLine;
        }
        // lines the person scrolled back to come in at the top
        if (first > now.firstLine) {
            const qsizetype come = qsizetype(std::min<qint64>(first - now.firstLine, now.lines.size()));
            const QStringList earlier = now.lines.mid(0, come);
            QString inserted = earlier.join(QLatin1Char('\n'));
            if (!lines.isEmpty()) {
                inserted += QLatin1Char('\n');
            }
            QAccessibleTextInsertEvent event(m_view, 0, inserted);
            send(event);
            lines = earlier + lines;
        }

        const QString before = lines.join(QLatin1Char('\n'));
        const QString after = now.joined();
        qsizetype head = 0;
        while (head < before.size() && head < after.size() && before[head] == after[head]) {
            ++head;
        }
        if (head > 0 && before[head - 1].isHighSurrogate()) {
            --head; // a character is never cut in half
        }
        qsizetype tail = 0;
        while (tail < before.size() - head && tail < after.size() - head &&
               before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
            ++tail;
        }
        if (tail > 0 && after[after.size() - tail].isLowSurrogate()) {
            --tail;
        }
        const QString removed = before.mid(head, before.size() - head - tail);
        const QString inserted = after.mid(head, after.size() - head - tail);
        if (!removed.isEmpty() && !inserted.isEmpty()) {
            QAccessibleTextUpdateEvent event(m_view, int(head), removed, inserted);
            send(event);
        } else if (!inserted.isEmpty()) {
            QAccessibleTextInsertEvent event(m_view, int(head), inserted);
            send(event);
        } else if (!removed.isEmpty()) {
            QAccessibleTextRemoveEvent event(m_view, int(head), removed);
            send(event);
        }

        if (now.caret != m_shown.caret) {
            QAccessibleTextCursorEvent event(m_view, now.caret);
            send(event);
        }
        m_shown = now;
    }

    TerminalEmulatorView *m_view;
    Text m_shown; // what screen readers were last told
    QTimer m_timer;
    QElapsedTimer m_sinceReport;
};

class ViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit ViewAccessible(TerminalEmulatorView *view)
        : QAccessibleWidget(view, QAccessible::Terminal)
    {
        if (!Reporter::of(view)) {
            new Reporter(view);
        }
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface *>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        QString text = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Name && text.isEmpty()) {
            text = Kestrova::tr("Terminal");
        }
        return text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    // the view's own selection is made with the mouse; screen readers read without one
    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}

    int cursorPosition() const override { return textOf(view()).caret; }
    // the cursor belongs to the program that runs in the terminal
    void setCursorPosition(int) override {}

    QString text(int startOffset, int endOffset) const override
    {
        const QString all = textOf(view()).joined();
        startOffset = std::clamp(startOffset, 0, int(all.size()));
        endOffset = endOffset < 0 ? int(all.size()) : std::clamp(endOffset, startOffset, int(all.size()));
        return all.mid(startOffset, endOffset - startOffset);
    }

    int characterCount() const override { return int(textOf(view()).joined().size()); }

    QRect characterRect(int offset) const override
    {
        const Text shown = textOf(view());
        const TerminalScreen &screen = view()->screen();
        int row = 0;
        for (const QString &line : shown.lines) {
            if (offset <= line.size()) {
                const Line cells = lineOf(screen.line(shown.firstLine + row));
                const int column = offset < cells.columns.size() ? cells.columns[offset] : int(line.size());
                const QSizeF cell = cellSize(view());
                const QRect local =
                    QRectF(column * cell.width(), row * cell.height(), cell.width(), cell.height()).toAlignedRect();
                return QRect(view()->mapToGlobal(local.topLeft()), local.size());
            }
            offset -= int(line.size()) + 1;
            ++row;
        }
        return {};
    }

    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint local = view()->mapFromGlobal(point);
        if (!view()->rect().contains(local)) {
            return -1;
        }
        const Text shown = textOf(view());
        const QSizeF cell = cellSize(view());
        const int row = int(local.y() / cell.height());
        if (row >= shown.lines.size()) {
            return -1;
        }
        const int column = int(local.x() / cell.width());
        const Line cells = lineOf(view()->screen().line(shown.firstLine + row));
        int offset = 0;
        for (int r = 0; r < row; ++r) {
            offset += int(shown.lines[r].size()) + 1;
        }
        int inLine = 0;
        while (inLine < shown.lines[row].size() && inLine < cells.columns.size() && cells.columns[inLine] < column) {
            ++inLine;
        }
        return offset + inLine;
    }

    void scrollToSubstring(int, int) override {}

    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    TerminalEmulatorView *view() const { return static_cast<TerminalEmulatorView *>(widget()); }
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    if (className == QLatin1String("TerminalEmulatorView") && object && object->isWidgetType()) {
        return new ViewAccessible(static_cast<TerminalEmulatorView *>(object));
    }
    return nullptr;
}

} // namespace

QString Text::joined() const
{
    return lines.join(QLatin1Char('\n'));
}

Text textOf(const TerminalEmulatorView *view)
{
    const TerminalScreen &screen = view->screen();
    Text text;
    text.firstLine = screen.firstVisibleLine();
    const qint64 cursorLine = screen.firstScreenLine() + screen.cursor().row;
    const int cursorColumn = screen.cursor().col;
    qsizetype used = 0;
    int caretRow = -1;
    int caretColumn = 0;
    for (int r = 0; r < screen.rows(); ++r) {
        const qint64 id = text.firstLine + r;
        const Line line = lineOf(screen.line(id));
        QString shown = line.text;
        while (shown.endsWith(QLatin1Char(' '))) {
            shown.chop(1);
        }
        if (id == cursorLine) {
            // the blanks before the cursor stay: they are where the next typed character goes
            const auto at = std::lower_bound(line.columns.begin(), line.columns.end(), cursorColumn);
            const int pastEnd = line.columns.isEmpty() ? 0 : line.columns.last() + 1;
            caretColumn = at == line.columns.end() ? int(line.text.size()) + std::max(0, cursorColumn - pastEnd)
                                                   : int(at - line.columns.begin());
            if (shown.size() < caretColumn) {
                shown = line.text.left(caretColumn).leftJustified(caretColumn, QLatin1Char(' '));
            }
            caretRow = r;
        }
        text.lines << shown;
        if (!shown.isEmpty() || id == cursorLine) {
            used = text.lines.size();
        }
    }
    text.lines.resize(used);
    if (caretRow >= 0) {
        for (int r = 0; r < caretRow; ++r) {
            text.caret += int(text.lines[r].size()) + 1;
        }
        text.caret += caretColumn;
    }
    return text;
}

void setSink(Sink sink)
{
    TerminalAccessible::sink() = std::move(sink);
}

void install()
{
    static const bool installed = (QAccessible::installFactory(factory), true);
    Q_UNUSED(installed);
}

void screenChanged(TerminalEmulatorView *view)
{
    if (!sink() && !QAccessible::isActive()) {
        return;
    }
    if (Reporter *reporter = Reporter::of(view)) {
        reporter->changed();
    }
}

} // namespace TerminalAccessible
