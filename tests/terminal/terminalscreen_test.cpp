#include "printers.h"

#include "terminal/terminalscreen.h"

#include <QByteArray>
#include <QRect>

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

} // namespace
