/*
 * Checks the bytes the terminal sends for keys and mouse events. Each case feeds mode sequences
 * through TerminalScreen::write, as the running program would, and clears whatever the screen
 * answered. It then either encodes a key with TerminalKeys::encode or drives the mouse, and
 * compares what reaches the output callback. Key encoding depends on screen state, because encode
 * is given screen.extendedKeys(), so the cases check how mode changes, resets and split sequences
 * switch that flag. TerminalKeys::wheelUse is checked on its own, as a pure choice from screen and
 * modifier state.
 */
#include "printers.h"

#include "widgets/terminalkeys.h"
#include "widgets/terminalscreen.h"

#include <QByteArray>

#include <gtest/gtest.h>

namespace {

using TerminalKeys::kControl;

// One key event and the exact bytes it must produce; text holds what the platform would type, left
// empty for keys that type nothing.
struct KeyCase
{
    const char *name;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    QByteArray bytes;
};

// What the key sends after the program printed `modes`.
QByteArray sent(const QByteArray &modes, const KeyCase &c)
{
    QByteArray out;
    // A fresh 24 x 80 screen for each case keeps one case's modes out of the next, and its
    // callback collects everything the screen sends towards the program.
    TerminalScreen screen(24, 80, [&](QByteArrayView bytes) { out += bytes.toByteArray(); });
    screen.write(modes);
    out.clear(); // answers to queries are no key bytes
    // encode is given extendedKeys() from this same screen, so the encoding follows the modes
    // written just above.
    screen.press(TerminalKeys::encode(c.key, c.modifiers, c.text, screen.extendedKeys()));
    return out;
}

void expectKeys(const QByteArray &modes, std::initializer_list<KeyCase> cases)
{
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing hex strings makes a failure show control bytes such as 1b or 00 readably.
        EXPECT_EQ(sent(modes, c).toHex(' '), c.bytes.toHex(' '));
    }
}

// With default modes, Return, Tab and Escape ignore Shift and Control, and Alt puts an Escape in
// front of the key. Control turns letters and Space into control codes. Cursor and function keys
// carry an xterm-style modifier parameter, 5 for Control and 2 for Shift. Typed text goes out as
// UTF-8, so é becomes c3 a9.
TEST(TerminalKeysTest, modifiedKeysSendWhatCommonTerminalsSend)
{
    expectKeys("", {
                       {"Return", Qt::Key_Return, Qt::NoModifier, {}, "\r"},
                       {"Shift+Return", Qt::Key_Return, Qt::ShiftModifier, {}, "\r"},
                       {"Control+Return", Qt::Key_Return, kControl, {}, "\r"},
                       {"Alt+Return", Qt::Key_Return, Qt::AltModifier, {}, "\x1b\r"},
                       {"Backspace", Qt::Key_Backspace, Qt::NoModifier, {}, "\x7f"},
                       {"Shift+Backspace", Qt::Key_Backspace, Qt::ShiftModifier, {}, "\x7f"},
                       {"Control+Backspace", Qt::Key_Backspace, kControl, {}, "\x08"},
                       {"Alt+Backspace", Qt::Key_Backspace, Qt::AltModifier, {}, "\x1b\x7f"},
                       {"Tab", Qt::Key_Tab, Qt::NoModifier, {}, "\t"},
                       {"Control+Tab", Qt::Key_Tab, kControl, {}, "\t"},
                       {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, {}, "\x1b[Z"},
                       {"Escape", Qt::Key_Escape, Qt::NoModifier, {}, "\x1b"},
                       {"Shift+Escape", Qt::Key_Escape, Qt::ShiftModifier, {}, "\x1b"},
                       {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, {}, "\r"},
                       {"Shift+keypad Enter", Qt::Key_Enter, Qt::KeypadModifier | Qt::ShiftModifier, {}, "\r"},
                       {"Up", Qt::Key_Up, Qt::NoModifier, {}, "\x1b[A"},
                       {"Control+Right", Qt::Key_Right, kControl, {}, "\x1b[1;5C"},
                       {"Shift+Home", Qt::Key_Home, Qt::ShiftModifier, {}, "\x1b[1;2H"},
                       {"F1", Qt::Key_F1, Qt::NoModifier, {}, "\x1bOP"},
                       {"F5", Qt::Key_F5, Qt::NoModifier, {}, "\x1b[15~"},
                       {"Control+C", Qt::Key_C, kControl, {}, "\x03"},
                       {"Control+Alt+C", Qt::Key_C, kControl | Qt::AltModifier, {}, "\x1b\x03"},
                       {"Control+Space", Qt::Key_Space, kControl, {}, QByteArray(1, '\0')},
                       {"text", Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), "a"},
                       {"Shift+text", Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"), "A"},
                       {"non-ASCII text", Qt::Key_Eacute, Qt::NoModifier, QStringLiteral("é"), "\xc3\xa9"},
                       {"a key without text", Qt::Key_Shift, Qt::ShiftModifier, {}, ""},
                   });
}

// Application cursor mode moves unmodified arrows from CSI to ESC O, while modified arrows keep
// the CSI form with a modifier. Keypad mode changes keypad Enter only, never Return. The second
// call shows that ?1l and ESC > undo both modes.
TEST(TerminalKeysTest, applicationModesChangeCursorKeysAndKeypadEnter)
{
    // cursor keys (DECCKM) and keypad (DECKPAM) in application mode, as vim and less set them
    expectKeys("\x1b[?1h\x1b=", {
                                    {"Up", Qt::Key_Up, Qt::NoModifier, {}, "\x1bOA"},
                                    {"Left", Qt::Key_Left, Qt::NoModifier, {}, "\x1bOD"},
                                    {"Control+Up", Qt::Key_Up, kControl, {}, "\x1b[1;5A"},
                                    {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, {}, "\x1bOM"},
                                    {"Return", Qt::Key_Return, Qt::NoModifier, {}, "\r"},
                                    {"Shift+Return", Qt::Key_Return, Qt::ShiftModifier, {}, "\r"},
                                });
    // and back to normal
    expectKeys("\x1b[?1h\x1b=\x1b[?1l\x1b>", {
                                                 {"Up", Qt::Key_Up, Qt::NoModifier, {}, "\x1b[A"},
                                                 {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, {}, "\r"},
                                             });
}

// Each mode string must leave extendedKeys() set exactly when extended is true. Then Shift+Return
// is sent as CSI 13;2 u and Control+Backspace as CSI 127;5 u, that is the key code, then 1 plus
// the modifier bits (Shift 1, Control 4); otherwise the default 0d and 08 are sent.
TEST(TerminalKeysTest, programThatAsksForModifiedKeysGetsThem)
{
    // The bytes fields stay empty because the expected bytes depend on each case and are picked in
    // the loop below.
    const KeyCase shiftReturn{"Shift+Return", Qt::Key_Return, Qt::ShiftModifier, {}, ""};
    const KeyCase controlBackspace{"Control+Backspace", Qt::Key_Backspace, kControl, {}, ""};
    struct Case
    {
        const char *name;
        QByteArray modes;
        bool extended;
    };
    // The mode is turned on by modifyOtherKeys level 1 or 2 and by a kitty push or set. It is
    // turned off by omitting the level, resetting all resources, a matching pop, a pop deeper than
    // the stack, setting flags to 0 or a full reset with ESC c. A different resource and a bare
    // query must leave it off.
    const Case cases[] = {
        {"modifyOtherKeys 2", "\x1b[>4;2m", true},
        {"modifyOtherKeys 1", "\x1b[>4;1m", true},
        {"modifyOtherKeys off again", "\x1b[>4;2m\x1b[>4m", false},
        {"modifyOtherKeys reset with the rest", "\x1b[>4;2m\x1b[>m", false},
        {"another resource", "\x1b[>1;2m", false},
        {"kitty push", "\x1b[>1u", true},
        {"kitty push and pop", "\x1b[>1u\x1b[<u", false},
        {"kitty pop of more than were pushed", "\x1b[>1u\x1b[<5u\x1b[<u", false},
        {"kitty set", "\x1b[=1;1u", true},
        {"kitty set to nothing", "\x1b[>1u\x1b[=0u", false},
        {"kitty query only", "\x1b[?u", false},
        {"a full reset",
         "\x1b[>4;2m\x1b[>1u\x1b"
         "c",
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sent(c.modes, shiftReturn), c.extended ? QByteArray("\x1b[13;2u") : QByteArray("\r"));
        EXPECT_EQ(sent(c.modes, controlBackspace), c.extended ? QByteArray("\x1b[127;5u") : QByteArray("\x08"));
    }

    // A sequence split across two writes must still count, so the parser has to keep its state
    // between write calls.
    QByteArray out;
    TerminalScreen screen(24, 80, [&](QByteArrayView bytes) { out += bytes.toByteArray(); });
    screen.write("\x1b[>4;");
    screen.write("2m");
    EXPECT_TRUE(screen.extendedKeys());
}

} // namespace

namespace {

// wheelUse decides where a wheel turn goes. Mouse reporting takes it on either screen; otherwise
// the alternate screen gets cursor keys and the normal screen scrolls back. In both cases with
// Shift, the wheel is kept for scrolling the view.
TEST(TerminalKeysTest, wheelScrollsTheViewPressesCursorKeysOrReachesTheProgram)
{
    using TerminalKeys::Wheel;
    struct Case
    {
        const char *name;
        bool altScreen;
        bool mouseReports;
        Qt::KeyboardModifiers modifiers;
        Wheel use;
    };
    const Case cases[] = {
        {"the shell's screen", false, false, Qt::NoModifier, Wheel::ScrollBack},
        {"a full-screen program", true, false, Qt::NoModifier, Wheel::CursorKeys},
        {"a program that asked for the mouse", true, true, Qt::NoModifier, Wheel::Report},
        {"the same on the shell's screen", false, true, Qt::NoModifier, Wheel::Report},
        {"Shift keeps the wheel for the view", true, true, Qt::ShiftModifier, Wheel::ScrollBack},
        {"Shift in a full-screen program", true, false, Qt::ShiftModifier, Wheel::ScrollBack},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TerminalKeys::wheelUse(c.altScreen, c.mouseReports, c.modifiers), c.use);
    }
}

// Mouse events are reported only in the mode asked for: 1000 gives clicks and the wheel, 1002 adds
// drags, 1003 adds every move. 1006 selects the SGR form ESC [ < button;column;row, ending in M
// for press and m for release. Positions are zero-based, so row 2, column 4 is sent as 5;3.
TEST(TerminalScreenTest, mouseReportsFollowTheModeTheProgramAskedFor)
{
    enum Step { Press, Release, Move, WheelUp, WheelDown };
    // The button field is the button minus 1, plus 16 for Control, 32 for motion and 64 for the
    // wheel; a move with no button gives 32 + 3 = 35. The old encoding sends three bytes, each
    // offset by 32: here 32 + 0, 32 + 5 and 32 + 3.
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
        // Standing at column 3 first makes the step to column 4 a real change of cell, which
        // motion reporting needs.
        screen.mouseMove(2, 3, VTERM_MOD_NONE);
        // Releases and drags need the button already down, and it is pressed before the output is
        // cleared so that only the step itself is compared.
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
            // Buttons 4 and 5 act as the wheel and are reported as 64 and 65.
            screen.mouseButton(c.step == WheelUp ? 4 : 5, true, c.modifiers);
            break;
        }
        EXPECT_EQ(out, c.bytes);
    }
}

} // namespace
