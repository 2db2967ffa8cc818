/*
 * Paints one rectangle of the terminal widget from a TerminalScreen. It fills the area with the
 * screen's background, works out the rows and columns the rectangle touches, and walks each row
 * cell by cell. When the font is fixed pitch, neighbouring single-width ASCII cells of one Look
 * are grouped into a run. Each run or lone cell has its background filled where it differs from
 * the screen's, and its text drawn at the baseline. The font is switched only when bold, italic,
 * underline or strike change, and the selected callback overrides the colours.
 */
#include "terminal/terminalpainter.h"

#include "terminal/terminalscreen.h"

#include <QPainter>

#include <algorithm>

namespace {

// A null character marks an erased cell; both it and a space draw as a space.
bool blank(const VTermScreenCell &cell)
{
    return cell.chars[0] == 0 || cell.chars[0] == ' ';
}

// A glyph the terminal's own font draws at the cell's width: it can join a run.
bool runnable(const VTermScreenCell &cell)
{
    // Only a single printable ASCII character with no marks and width 1 qualifies, so each
    // character of a run sits at its own column.
    return cell.width == 1 && (blank(cell) || (cell.chars[0] > 0x20 && cell.chars[0] < 0x7f && cell.chars[1] == 0));
}

// How a cell looks, apart from its text.
struct Look
{
    QColor fg;
    QColor bg;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool operator==(const Look &) const = default;
};

} // namespace

void TerminalPainter::paint(QPainter &painter, const TerminalScreen &screen, const QRect &area) const
{
    const QColor background = screen.background();
    painter.fillRect(area, background);
    QFont current = font;
    painter.setFont(current);

    // only the cells asked for; a wide glyph starts one cell further left
    const int firstRow = std::max(0, int(area.top() / cellHeight));
    const int lastRow = std::min(screen.rows() - 1, int(area.bottom() / cellHeight));
    const int firstCol = std::max(0, int(area.left() / cellWidth) - 1);
    const int lastCol = std::min(screen.columns() - 1, int(area.right() / cellWidth));

    const qint64 first = screen.firstVisibleLine();
    const VTermScreenCell blankCell = screen.blankCell();
    // Reverse swaps the colours before the selection check, so a selected cell shows the highlight
    // colours whatever its attributes.
    const auto lookOf = [&](const VTermScreenCell &cell, qint64 line, int col) {
        Look look{screen.colour(cell.fg, true),
                  screen.colour(cell.bg, false),
                  bool(cell.attrs.bold),
                  bool(cell.attrs.italic),
                  cell.attrs.underline != VTERM_UNDERLINE_OFF,
                  bool(cell.attrs.strike)};
        if (cell.attrs.reverse) {
            std::swap(look.fg, look.bg);
        }
        if (selected && selected(line, col)) {
            look.fg = highlightedText;
            look.bg = highlight;
        }
        return look;
    };

    QString text;
    for (int r = firstRow; r <= lastRow; ++r) {
        const qint64 line = first + r;
        const TerminalCells cells = screen.line(line);
        const auto cellAt = [&](int c) -> const VTermScreenCell & {
            // A scroll-back line ends after its last visible cell, so the columns past its end
            // read as blank cells in the default colours.
            return c < int(cells.size()) ? cells[size_t(c)] : blankCell;
        };
        const qreal y = r * cellHeight;
        for (int c = firstCol; c <= lastCol;) {
            const VTermScreenCell &cell = cellAt(c);
            // The right half of a wide glyph is painted with its left half, so on its own it is
            // skipped.
            if (cell.chars[0] == TerminalScreen::kWideContinuation) {
                ++c;
                continue;
            }
            const Look look = lookOf(cell, line, c);
            int end = c + 1; // past the run
            text.clear();
            if (fixedPitch && runnable(cell)) {
                text += blank(cell) ? QChar(u' ') : QChar(char16_t(cell.chars[0]));
                // The run grows while the next cell is runnable and has the same look, selection
                // included, and it stops at the last requested column.
                while (end <= lastCol && runnable(cellAt(end)) && lookOf(cellAt(end), line, end) == look) {
                    const VTermScreenCell &next = cellAt(end);
                    text += blank(next) ? QChar(u' ') : QChar(char16_t(next.chars[0]));
                    ++end;
                }
            } else if (!blank(cell)) {
                text = TerminalScreen::cellText(cell);
            }
            // A run spans its cells. A lone cell spans its own width, at least one, so a wide
            // glyph gets two cells.
            const int cellsWide = fixedPitch && runnable(cell) ? end - c : std::max(1, int(cell.width));
            const QRectF box(c * cellWidth, y, cellsWide * cellWidth, cellHeight);
            // The whole area was already filled with the screen background, so only backgrounds
            // that differ from it are painted again.
            if (look.bg != background) {
                painter.fillRect(box, look.bg);
            }
            // Trailing spaces are cut, so a run of blank cells ends up empty and draws no text.
            while (text.endsWith(QLatin1Char(' '))) {
                text.chop(1);
            }
            if (!text.trimmed().isEmpty() || (look.underline && !text.isEmpty())) {
                QFont wanted = font;
                wanted.setBold(look.bold);
                wanted.setItalic(look.italic);
                wanted.setUnderline(look.underline);
                wanted.setStrikeOut(look.strike);
                // Comparing against the font last set avoids a setFont call for each run when
                // neighbouring runs share a style.
                if (wanted != current) {
                    current = wanted;
                    painter.setFont(current);
                }
                painter.setPen(look.fg);
                // The text sits on the baseline, ascent below the top of the row.
                painter.drawText(QPointF(box.left(), y + ascent), text);
            }
            c = end;
        }
    }
}
