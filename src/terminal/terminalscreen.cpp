#include "terminal/terminalscreen.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kScrollbackLimit = 10000;

// An erased cell, or a space, that looks like one
bool empty(const VTermScreenCell &cell)
{
    static const VTermScreenCellAttrs none{};
    return (cell.chars[0] == 0 || (cell.chars[0] == ' ' && cell.chars[1] == 0)) &&
           VTERM_COLOR_IS_DEFAULT_BG(&cell.bg) && std::memcmp(&cell.attrs, &none, sizeof none) == 0;
}

} // namespace

QString TerminalScreen::cellText(const VTermScreenCell &cell)
{
    QString text;
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
        const char32_t c = cell.chars[i];
        text.append(QString::fromUcs4(&c, 1));
    }
    return text;
}

TerminalScreen::TerminalScreen(int rows, int columns, Output output)
    : m_output(std::move(output))
    , m_rows(std::max(1, rows))
    , m_columns(std::max(2, columns))
{
    m_vt = vterm_new(m_rows, m_columns);
    vterm_set_utf8(m_vt, 1);
    vterm_output_set_callback(m_vt, &TerminalScreen::onOutput, this);
    m_screen = vterm_obtain_screen(m_vt);
    m_state = vterm_obtain_state(m_vt);
    static const VTermScreenCallbacks callbacks = {
        &TerminalScreen::onDamage,     nullptr,
        &TerminalScreen::onMoveCursor, &TerminalScreen::onTermProp,
        &TerminalScreen::onBell,       &TerminalScreen::onResize,
        &TerminalScreen::onPushLine,   &TerminalScreen::onPopLine,
    };
    vterm_screen_set_callbacks(m_screen, &callbacks, this);
    // one change report per read instead of one per glyph
    vterm_screen_set_damage_merge(m_screen, VTERM_DAMAGE_SCREEN);
    vterm_screen_enable_altscreen(m_screen, 1);
    vterm_state_set_bold_highbright(m_state, 1);
    vterm_screen_reset(m_screen, 1);
}

TerminalScreen::~TerminalScreen()
{
    vterm_free(m_vt);
}

void TerminalScreen::write(QByteArrayView bytes)
{
    // every byte for libvterm passes the guard, so it sees the whole stream
    const QByteArray safe = m_guard.filter(bytes);
    vterm_input_write(m_vt, safe.constData(), size_t(safe.size()));
}

void TerminalScreen::resize(int rows, int columns)
{
    rows = std::max(1, rows);
    columns = std::max(2, columns);
    if (rows == m_rows && columns == m_columns) {
        return;
    }
    const bool fewerRows = rows < m_rows;
    m_rows = rows;
    m_columns = columns;
    vterm_set_size(m_vt, m_rows, m_columns);
    if (fewerRows) {
        settleAfterFewerRows();
    }
    vterm_screen_flush_damage(m_screen);
    damage(QRect(0, 0, m_columns, m_rows));
}

// A grid with fewer rows can leave libvterm's state outside it: the top scroll margin where it
// was, and the cursor above the first row when the lines under it scrolled away; the next
// scroll or erase then writes to rows that do not exist. Like xterm on a resize, reset the
// margins, and put the cursor back on the grid.
void TerminalScreen::settleAfterFewerRows()
{
    VTermPos at{};
    vterm_state_get_cursorpos(m_state, &at);
    const int row = std::clamp(at.row, 0, m_rows - 1);
    const int col = std::clamp(at.col, 0, m_columns - 1);
    // past the guard's text: a character it held back would land where the cursor is not
    const QByteArray settle =
        m_guard.interject("\x1b[r\x1b[" + QByteArray::number(row + 1) + ';' + QByteArray::number(col + 1) + 'H');
    vterm_input_write(m_vt, settle.constData(), size_t(settle.size()));
}

void TerminalScreen::setColours(const QColor &foreground, const QColor &background)
{
    m_foreground = foreground;
    m_background = background;
    VTermColor fg;
    VTermColor bg;
    vterm_color_rgb(&fg, uint8_t(foreground.red()), uint8_t(foreground.green()), uint8_t(foreground.blue()));
    vterm_color_rgb(&bg, uint8_t(background.red()), uint8_t(background.green()), uint8_t(background.blue()));
    vterm_state_set_default_colors(m_state, &fg, &bg);
    damage(QRect(0, 0, m_columns, m_rows));
}

QColor TerminalScreen::colour(VTermColor colour, bool isForeground) const
{
    if (isForeground && VTERM_COLOR_IS_DEFAULT_FG(&colour)) {
        return m_foreground;
    }
    if (!isForeground && VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
        return m_background;
    }
    if (VTERM_COLOR_IS_INDEXED(&colour)) {
        vterm_screen_convert_color_to_rgb(m_screen, &colour);
    }
    return QColor(colour.rgb.red, colour.rgb.green, colour.rgb.blue);
}

VTermScreenCell TerminalScreen::blankCell() const
{
    VTermScreenCell cell{};
    cell.width = 1;
    vterm_state_get_default_colors(m_state, &cell.fg, &cell.bg);
    return cell;
}

bool TerminalScreen::setScrollOffset(int lines)
{
    lines = std::clamp(lines, 0, int(m_scrollback.size()));
    if (lines == m_scroll) {
        return false;
    }
    m_scroll = lines;
    damage(QRect(0, 0, m_columns, m_rows));
    return true;
}

TerminalCells TerminalScreen::line(qint64 id) const
{
    const qint64 index = id - m_dropped;
    if (index < 0) {
        return {};
    }
    if (index < qint64(m_scrollback.size())) {
        return m_scrollback[size_t(index)].cellsOf();
    }
    const qint64 row = index - qint64(m_scrollback.size());
    if (row >= m_rows) {
        return {};
    }
    TerminalCells cells(static_cast<size_t>(m_columns));
    for (int c = 0; c < m_columns; ++c) {
        vterm_screen_get_cell(m_screen, VTermPos{int(row), c}, &cells[size_t(c)]);
    }
    return cells;
}

void TerminalScreen::cell(int row, int column, VTermScreenCell *cell) const
{
    vterm_screen_get_cell(m_screen, VTermPos{row, column}, cell);
}

QRect TerminalScreen::takeDamage()
{
    vterm_screen_flush_damage(m_screen);
    return std::exchange(m_damage, QRect());
}

void TerminalScreen::damage(const QRect &cells)
{
    const QRect all(0, 0, m_columns, m_rows);
    if (m_damage == all) {
        return; // a flood of output moves every row: nothing to add
    }
    // scrolled back, new output moves what is shown: all of it
    m_damage |= m_scroll > 0 ? all : cells & all;
}

bool TerminalScreen::press(const TerminalKeys::Action &action)
{
    if (const auto *bytes = std::get_if<QByteArray>(&action)) {
        if (m_output) {
            m_output(*bytes);
        }
        return true;
    }
    if (const auto *key = std::get_if<TerminalKeys::Special>(&action)) {
        if (key->key != VTERM_KEY_KP_ENTER) {
            vterm_keyboard_key(m_vt, key->key, key->modifiers);
            return true;
        }
        // libvterm sends a line feed for the keypad's Enter outside keypad mode; terminals send
        // Return, as for the main Enter key
        m_captured.emplace();
        vterm_keyboard_key(m_vt, key->key, key->modifiers);
        QByteArray bytes = *std::exchange(m_captured, std::nullopt);
        if (bytes.endsWith('\n')) {
            bytes.back() = '\r';
        }
        if (m_output) {
            m_output(bytes);
        }
        return true;
    }
    return false;
}

void TerminalScreen::mouseMove(int row, int column, VTermModifier modifiers)
{
    vterm_mouse_move(m_vt, std::clamp(row, 0, m_rows - 1), std::clamp(column, 0, m_columns - 1), modifiers);
}

void TerminalScreen::mouseButton(int button, bool pressed, VTermModifier modifiers)
{
    if (m_mouse != Mouse::None) { // libvterm reports buttons also to programs that did not ask
        vterm_mouse_button(m_vt, button, pressed, modifiers);
    }
}

void TerminalScreen::startPaste()
{
    vterm_keyboard_start_paste(m_vt);
}

void TerminalScreen::endPaste()
{
    vterm_keyboard_end_paste(m_vt);
}

void TerminalScreen::focus(bool in)
{
    if (in) {
        vterm_state_focus_in(m_state);
    } else {
        vterm_state_focus_out(m_state);
    }
}

int TerminalScreen::onDamage(VTermRect rect, void *user)
{
    static_cast<TerminalScreen *>(user)->damage(
        QRect(rect.start_col, rect.start_row, rect.end_col - rect.start_col, rect.end_row - rect.start_row));
    return 1;
}

int TerminalScreen::onMoveCursor(VTermPos pos, VTermPos old, int, void *user)
{
    auto *self = static_cast<TerminalScreen *>(user);
    self->m_cursor = pos;
    self->damage(QRect(old.col, old.row, 1, 1));
    self->damage(QRect(pos.col, pos.row, 1, 1));
    return 1;
}

int TerminalScreen::onTermProp(VTermProp prop, VTermValue *value, void *user)
{
    auto *self = static_cast<TerminalScreen *>(user);
    switch (prop) {
    case VTERM_PROP_CURSORVISIBLE:
        self->m_cursorVisible = value->boolean;
        self->damage(QRect(self->m_cursor.col, self->m_cursor.row, 1, 1));
        break;
    case VTERM_PROP_ALTSCREEN:
        self->m_altScreen = value->boolean;
        self->damage(QRect(0, 0, self->m_columns, self->m_rows));
        break;
    case VTERM_PROP_MOUSE:
        switch (value->number) {
        case VTERM_PROP_MOUSE_CLICK:
            self->m_mouse = Mouse::Click;
            break;
        case VTERM_PROP_MOUSE_DRAG:
            self->m_mouse = Mouse::Drag;
            break;
        case VTERM_PROP_MOUSE_MOVE:
            self->m_mouse = Mouse::Move;
            break;
        default:
            self->m_mouse = Mouse::None;
            break;
        }
        break;
    default:
        break;
    }
    return 1;
}

int TerminalScreen::onBell(void *)
{
    return 1;
}

int TerminalScreen::onResize(int, int, void *)
{
    return 1;
}

void TerminalScreen::StoredLine::store(const VTermScreenCell *from, int columns)
{
    cells.resize(size_t(columns));
    marks.clear();
    for (int c = 0; c < columns; ++c) {
        const VTermScreenCell &cell = from[c];
        cells[size_t(c)] = StoredCell{cell.chars[0], cell.attrs, cell.fg, cell.bg, cell.width};
        if (cell.chars[0] != 0 && cell.chars[0] != kWideContinuation && cell.chars[1] != 0) [[unlikely]] {
            StoredMarks more{c, {}};
            std::copy(cell.chars + 1, cell.chars + VTERM_MAX_CHARS_PER_CELL, more.marks);
            marks.push_back(more);
        }
    }
}

TerminalCells TerminalScreen::StoredLine::cellsOf() const
{
    TerminalCells out(cells.size());
    for (size_t c = 0; c < cells.size(); ++c) {
        const StoredCell &from = cells[c];
        VTermScreenCell &cell = out[c];
        cell.chars[0] = from.character;
        cell.width = from.width;
        cell.attrs = from.attrs;
        cell.fg = from.fg;
        cell.bg = from.bg;
    }
    for (const StoredMarks &more : marks) {
        std::copy(std::begin(more.marks), std::end(more.marks), out[size_t(more.column)].chars + 1);
    }
    return out;
}

int TerminalScreen::onPushLine(int columns, const VTermScreenCell *cells, void *user)
{
    auto *self = static_cast<TerminalScreen *>(user);
    while (columns > 0 && empty(cells[columns - 1])) {
        --columns; // what reads the line sees blank cells past its end
    }
    if (int(self->m_scrollback.size()) >= kScrollbackLimit) {
        // reuse the oldest line's storage for the newest
        StoredLine oldest = std::move(self->m_scrollback.front());
        self->m_scrollback.pop_front();
        ++self->m_dropped;
        if (oldest.cells.capacity() < size_t(columns)) {
            oldest.cells.reserve(size_t(self->m_columns)); // grows at most once, then fits any line
        }
        oldest.store(cells, columns);
        self->m_scrollback.push_back(std::move(oldest));
    } else {
        // only the cells that show something: most lines are short, and a full-width reserve for
        // each of thousands of lines costs more than the rare growth on reuse
        self->m_scrollback.emplace_back().store(cells, columns);
    }
    if (self->m_scroll > 0) {
        // keep the lines the person is reading in place while new output arrives
        self->m_scroll = std::min<int>(self->m_scroll + 1, int(self->m_scrollback.size()));
    }
    return 1;
}

int TerminalScreen::onPopLine(int columns, VTermScreenCell *cells, void *user)
{
    auto *self = static_cast<TerminalScreen *>(user);
    if (self->m_scrollback.empty()) {
        return 0;
    }
    const TerminalCells line = self->m_scrollback.back().cellsOf();
    self->m_scrollback.pop_back();
    const VTermScreenCell blank = self->blankCell();
    for (int c = 0; c < columns; ++c) {
        cells[c] = c < int(line.size()) ? line[size_t(c)] : blank;
    }
    if (columns > 0 && cells[columns - 1].width > 1) {
        cells[columns - 1] = blank; // a wide glyph cut in half by a narrower screen
    }
    self->m_scroll = std::min<int>(self->m_scroll, int(self->m_scrollback.size()));
    return 1;
}

void TerminalScreen::onOutput(const char *bytes, size_t length, void *user)
{
    auto *self = static_cast<TerminalScreen *>(user);
    if (self->m_captured) {
        self->m_captured->append(bytes, qsizetype(length));
    } else if (self->m_output) {
        self->m_output(QByteArrayView(bytes, qsizetype(length)));
    }
}
