#include "printers.h"

#include "terminal/terminalscreen.h"

#include <QByteArray>
#include <QRect>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(TerminalScreenTest, mouseReportsFollowTheModeTheProgramAskedFor)
{
    enum Step { Press, Release, Move, WheelUp, WheelDown };
    struct Case
    {
        const char *name;
        QByteArray modes;
        Step step;
        int button;
        VTermModifier modifiers;
        QByteArray bytes;
    };
    // every step happens at row 2, column 4, after the mouse stood at row 2, column 3
    const Case cases[] = {
        {"no mode: nothing", "", Press, 1, VTERM_MOD_NONE, ""},
        {"no mode: no wheel", "", WheelUp, 0, VTERM_MOD_NONE, ""},
        {"clicks: press", "\x1b[?1000h\x1b[?1006h", Press, 1, VTERM_MOD_NONE, "\x1b[<0;5;3M"},
        {"clicks: right press", "\x1b[?1000h\x1b[?1006h", Press, 3, VTERM_MOD_NONE, "\x1b[<2;5;3M"},
        {"clicks: release", "\x1b[?1000h\x1b[?1006h", Release, 1, VTERM_MOD_NONE, "\x1b[<0;5;3m"},
        {"clicks: Control+press", "\x1b[?1000h\x1b[?1006h", Press, 1, VTERM_MOD_CTRL, "\x1b[<16;5;3M"},
        {"clicks: no drag", "\x1b[?1000h\x1b[?1006h", Move, 1, VTERM_MOD_NONE, ""},
        {"clicks: wheel up", "\x1b[?1000h\x1b[?1006h", WheelUp, 0, VTERM_MOD_NONE, "\x1b[<64;5;3M"},
        {"clicks: wheel down", "\x1b[?1000h\x1b[?1006h", WheelDown, 0, VTERM_MOD_NONE, "\x1b[<65;5;3M"},
        {"drags: drag", "\x1b[?1002h\x1b[?1006h", Move, 1, VTERM_MOD_NONE, "\x1b[<32;5;3M"},
        {"drags: no move without a button", "\x1b[?1002h\x1b[?1006h", Move, 0, VTERM_MOD_NONE, ""},
        {"moves: move without a button", "\x1b[?1003h\x1b[?1006h", Move, 0, VTERM_MOD_NONE, "\x1b[<35;5;3M"},
        {"old encoding", "\x1b[?1000h", Press, 1, VTERM_MOD_NONE,
         QByteArray("\x1b[M", 3) + char(32) + char(37) + char(35)},
        {"switched off again", "\x1b[?1000h\x1b[?1006h\x1b[?1000l", Press, 1, VTERM_MOD_NONE, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray out;
        TerminalScreen screen(24, 80, [&](QByteArrayView bytes) { out += bytes.toByteArray(); });
        screen.write(c.modes);
        screen.mouseMove(2, 3, VTERM_MOD_NONE);
        if (c.step == Release || (c.step == Move && c.button)) {
            screen.mouseButton(c.button, true, VTERM_MOD_NONE);
        }
        out.clear();
        switch (c.step) {
        case Press:
            screen.mouseMove(2, 4, c.modifiers);
            screen.mouseButton(c.button, true, c.modifiers);
            break;
        case Release:
            screen.mouseMove(2, 4, c.modifiers);
            screen.mouseButton(c.button, false, c.modifiers);
            break;
        case Move:
            screen.mouseMove(2, 4, c.modifiers);
            break;
        case WheelUp:
        case WheelDown:
            screen.mouseMove(2, 4, c.modifiers);
            screen.mouseButton(c.step == WheelUp ? 4 : 5, true, c.modifiers);
            break;
        }
        EXPECT_EQ(out, c.bytes);
    }
}

TEST(TerminalScreenTest, damageCoversOnlyWhatChanged)
{
    struct Case
    {
        const char *name;
        QByteArray before; // damage taken after it
        QByteArray output;
        QRect damage; // columns × rows
    };
    const Case cases[] = {
        {"a glyph and the cursor after it", "\x1b[6;11H", "x", QRect(10, 5, 2, 1)},
        {"a run of text on one line", "\x1b[6;11H", "hello", QRect(10, 5, 6, 1)},
        {"nothing", "\x1b[6;11H", "", QRect()},
        {"a line feed at the bottom moves every row", "\x1b[24;1H", "\n", QRect(0, 0, 80, 24)},
        {"clearing the screen", "", "\x1b[2J", QRect(0, 0, 80, 24)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TerminalScreen screen(24, 80, {});
        screen.write(c.before);
        screen.takeDamage();
        screen.write(c.output);
        EXPECT_EQ(screen.takeDamage(), c.damage);
        EXPECT_EQ(screen.takeDamage(), QRect()); // taken once
    }
}

// What a cell shows: its characters, width, colours and the attributes a painter reads.
QString look(const TerminalScreen &screen, const VTermScreenCell &cell)
{
    return TerminalScreen::cellText(cell) + QStringLiteral("|%1|%2|%3|%4|%5|%6")
                                                .arg(int(cell.width))
                                                .arg(screen.colour(cell.fg, true).name())
                                                .arg(screen.colour(cell.bg, false).name())
                                                .arg(cell.attrs.bold)
                                                .arg(cell.attrs.underline)
                                                .arg(cell.attrs.reverse);
}

QStringList looks(const TerminalScreen &screen, const TerminalCells &cells)
{
    QStringList out;
    for (const VTermScreenCell &cell : cells) {
        out << look(screen, cell);
    }
    while (!out.isEmpty() && out.back().startsWith(QLatin1Char('|'))) {
        out.removeLast(); // the scroll-back ends a line after its last cell that shows something
    }
    return out;
}

TEST(TerminalScreenTest, scrollBackKeepsEveryCellOfALineAndGivesItBack)
{
    TerminalScreen screen(3, 20, {});
    screen.setColours(Qt::white, Qt::black);
    // colours, bold, reverse, marks on a glyph, a wide glyph, a coloured blank
    screen.write("a\x1b[1;31mb\x1b[0;4me\xcc\x81\xcc\x82\x1b[0m\xe4\xb8\xad\x1b[7mr\x1b[0;44m \x1b[0m");
    const QStringList shown = looks(screen, screen.line(screen.firstScreenLine()));
    ASSERT_GE(shown.size(), 7);
    screen.write("\r\n\r\n\r\n");
    ASSERT_EQ(screen.scrollbackLineCount(), 1);
    EXPECT_EQ(looks(screen, screen.line(screen.firstLine())), shown);
    screen.resize(6, 20); // more rows take the line back from the scroll-back
    ASSERT_EQ(screen.scrollbackLineCount(), 0);
    EXPECT_EQ(looks(screen, screen.line(screen.firstScreenLine())), shown);
}

TEST(TerminalScreenTest, fullScrollBackDropsTheOldestLinesAndKeepsNothingOfThem)
{
    TerminalScreen screen(2, 20, {});
    for (int i = 0; i < 10000; ++i) {
        screen.write("e\xcc\x81 long old line " + QByteArray::number(i) + "\r\n");
    }
    for (int i = 0; i <= 10000; ++i) {
        screen.write("x" + QByteArray::number(i) + "\r\n");
    }
    EXPECT_EQ(screen.firstLine(), 10000); // the last line is on the screen, the cursor below it
    ASSERT_EQ(screen.scrollbackLineCount(), 10000);
    const TerminalCells newest = screen.line(screen.firstScreenLine() - 1);
    ASSERT_EQ(newest.size(), 5u);
    EXPECT_EQ(TerminalScreen::cellText(newest[0]), QStringLiteral("x"));
    EXPECT_EQ(TerminalScreen::cellText(newest[4]), QStringLiteral("9"));
    const TerminalCells oldest = screen.line(screen.firstLine());
    ASSERT_EQ(oldest.size(), 2u);
    EXPECT_EQ(TerminalScreen::cellText(oldest[0]), QStringLiteral("x"));
}

} // namespace
