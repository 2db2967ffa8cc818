#pragma once

#include "terminal/terminalinputguard.h"
#include "terminal/terminalkeys.h"

#include <QByteArrayView>
#include <QColor>
#include <QRect>

#include <vterm.h>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

using TerminalCells = std::vector<VTermScreenCell>;

// The screen of one terminal: libvterm behind the input guard, the scroll-back it pushes out, the
// modes the program asked for, and which cells changed since the view last looked. Lines have
// stable ids: the lines dropped from the scroll-back, then the scroll-back, then the screen.
class TerminalScreen
{
public:
    // Bytes for the program: answers to its queries, keys, mouse reports.
    using Output = std::function<void(QByteArrayView)>;
    // What the program asked to hear of the mouse.
    enum class Mouse { None, Click, Drag, Move };

    // libvterm's mark for the right half of a wide glyph
    static constexpr uint32_t kWideContinuation = 0xFFFFFFFFu;
    // The characters of a cell: its glyph and the marks on it; empty for an empty cell.
    static QString cellText(const VTermScreenCell &cell);

    TerminalScreen(int rows, int columns, Output output);
    ~TerminalScreen();
    TerminalScreen(const TerminalScreen &) = delete;
    TerminalScreen &operator=(const TerminalScreen &) = delete;

    // Output of the program.
    void write(QByteArrayView bytes);
    void resize(int rows, int columns);
    int rows() const { return m_rows; }
    int columns() const { return m_columns; }

    void setColours(const QColor &foreground, const QColor &background);
    QColor foreground() const { return m_foreground; }
    QColor background() const { return m_background; }
    QColor colour(VTermColor colour, bool isForeground) const;
    VTermScreenCell blankCell() const;

    qint64 firstLine() const { return m_dropped; }
    qint64 firstScreenLine() const { return m_dropped + qint64(m_scrollback.size()); }
    qint64 firstVisibleLine() const { return firstScreenLine() - m_scroll; }
    int scrollbackLineCount() const { return int(m_scrollback.size()); }
    // How many lines the view is scrolled back from the live screen.
    int scrollOffset() const { return m_scroll; }
    // False when nothing changed.
    bool setScrollOffset(int lines);
    // The cells of a line, empty when there is no such line; a line of the scroll-back ends
    // after its last cell that shows something.
    TerminalCells line(qint64 id) const;
    void cell(int row, int column, VTermScreenCell *cell) const;
    VTermPos cursor() const { return m_cursor; }
    bool cursorVisible() const { return m_cursorVisible; }

    bool altScreen() const { return m_altScreen; }
    Mouse mouse() const { return m_mouse; }
    bool extendedKeys() const { return m_guard.extendedKeys(); }

    // The cells that changed since the last call, in rows and columns of the visible grid.
    QRect takeDamage();

    // Sends what a key press encodes to; false when it sends nothing.
    bool press(const TerminalKeys::Action &action);
    // A mouse report at a cell of the screen, in the form the program asked for; button 1 to 3,
    // or 4 and 5 for the wheel up and down. Nothing unless the program asked.
    void mouseMove(int row, int column, VTermModifier modifiers);
    void mouseButton(int button, bool pressed, VTermModifier modifiers);
    void startPaste();
    void endPaste();
    void focus(bool in);

private:
    static int onDamage(VTermRect rect, void *user);
    static int onMoveCursor(VTermPos pos, VTermPos old, int visible, void *user);
    static int onTermProp(VTermProp prop, VTermValue *value, void *user);
    static int onBell(void *user);
    static int onResize(int rows, int columns, void *user);
    static int onPushLine(int columns, const VTermScreenCell *cells, void *user);
    static int onPopLine(int columns, VTermScreenCell *cells, void *user);
    static void onOutput(const char *bytes, size_t length, void *user);

    // A line of the scroll-back, stored at half a cell's size: most cells hold one character, so
    // the marks on the few that hold more are kept beside the line.
    struct StoredCell
    {
        uint32_t character;
        VTermScreenCellAttrs attrs;
        VTermColor fg;
        VTermColor bg;
        char width;
    };
    struct StoredMarks
    {
        int column;
        uint32_t marks[VTERM_MAX_CHARS_PER_CELL - 1];
    };
    struct StoredLine
    {
        std::vector<StoredCell> cells;
        std::vector<StoredMarks> marks; // empty for most lines, so it costs no allocation
        void store(const VTermScreenCell *from, int columns);
        TerminalCells cellsOf() const;
    };

    void damage(const QRect &cells);
    void settleAfterFewerRows();

    VTerm *m_vt = nullptr;
    VTermScreen *m_screen = nullptr;
    VTermState *m_state = nullptr;
    Output m_output;
    TerminalInputGuard m_guard;
    int m_rows = 0;
    int m_columns = 0;
    QColor m_foreground;
    QColor m_background;
    std::deque<StoredLine> m_scrollback;
    qint64 m_dropped = 0;
    int m_scroll = 0;
    VTermPos m_cursor{0, 0};
    bool m_cursorVisible = true;
    bool m_altScreen = false;
    Mouse m_mouse = Mouse::None;
    QRect m_damage;
    std::optional<QByteArray> m_captured; // libvterm's output, held back to be mended
};
