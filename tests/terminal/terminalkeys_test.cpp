/*
 * Tests TerminalKeys::encode and TerminalKeys::wheelUse. Each key case builds a 24x80
 * TerminalScreen and writes mode-setting bytes into it as a program would. It then encodes a key
 * press with the screen's extendedKeys() state, presses it, and checks the bytes the screen's
 * output callback receives. The cases fix the bytes each key and modifier combination sends in
 * normal, application and extended-key modes. They also fix which of scrollback, cursor keys or
 * mouse reports the wheel goes to.
 */
#include "printers.h"

#include "terminal/terminalkeys.h"
#include "terminal/terminalscreen.h"

#include <QByteArray>

#include <gtest/gtest.h>

namespace {

using TerminalKeys::kControl;

// One key press: Qt key code, modifiers, the event's text (empty for keys that have none), and the
// bytes expected on the program's side.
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
    // The lambda collects everything the screen sends toward the program, both query answers and
    // key bytes.
    TerminalScreen screen(24, 80, [&](QByteArrayView bytes) { out += bytes.toByteArray(); });
    screen.write(modes);
    out.clear(); // answers to queries are no key bytes
    // extendedKeys() is read after the modes are written, so the program's modifyOtherKeys or
    // kitty request chooses between legacy and CSI u encoding.
    screen.press(TerminalKeys::encode(c.key, c.modifiers, c.text, screen.extendedKeys()));
    return out;
}

void expectKeys(const QByteArray &modes, std::initializer_list<KeyCase> cases)
{
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Compared as spaced hex, so a failure shows control bytes readably.
        EXPECT_EQ(sent(modes, c).toHex(' '), c.bytes.toHex(' '));
    }
}

TEST(TerminalKeysTest, modifiedKeysSendWhatCommonTerminalsSend)
{
    // With no modes set, Alt prefixes ESC and Control maps letters to C0 codes. Shift and Control
    // on Return and Shift on Backspace send the plain key, and modified cursor keys carry a
    // modifier parameter, such as 1;5C for Control+Right.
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

TEST(TerminalKeysTest, controlWithDigitsAndPunctuationSendsWhatXtermSends)
{
    // Control with a digit or punctuation that has no C0 meaning sends the plain character.
    // Control+2 to 8 and a few symbols map to C0 codes, and Control with a key outside ASCII sends
    // nothing.
    expectKeys("", {
                       {"Control+1", Qt::Key_1, kControl, {}, "1"},
                       {"Control+9", Qt::Key_9, kControl, {}, "9"},
                       {"Control+0", Qt::Key_0, kControl, {}, "0"},
                       {"Control+comma", Qt::Key_Comma, kControl, {}, ","},
                       {"Control+period", Qt::Key_Period, kControl, {}, "."},
                       {"Control+semicolon", Qt::Key_Semicolon, kControl, {}, ";"},
                       {"Control+equals", Qt::Key_Equal, kControl, {}, "="},
                       {"Control+apostrophe", Qt::Key_Apostrophe, kControl, {}, "'"},
                       {"Control+Shift+1", Qt::Key_Exclam, kControl | Qt::ShiftModifier, {}, "!"},
                       {"Control+Alt+1",
                        Qt::Key_1,
                        kControl | Qt::AltModifier,
                        {},
                        "\x1b"
                        "1"},
                       // the digits with a C0 meaning keep it
                       {"Control+2", Qt::Key_2, kControl, {}, QByteArray(1, '\0')},
                       {"Control+3", Qt::Key_3, kControl, {}, "\x1b"},
                       {"Control+4", Qt::Key_4, kControl, {}, "\x1c"},
                       {"Control+5", Qt::Key_5, kControl, {}, "\x1d"},
                       {"Control+6", Qt::Key_6, kControl, {}, "\x1e"},
                       {"Control+7", Qt::Key_7, kControl, {}, "\x1f"},
                       {"Control+8", Qt::Key_8, kControl, {}, "\x7f"},
                       {"Control+slash", Qt::Key_Slash, kControl, {}, "\x1f"},
                       {"Control+grave", Qt::Key_QuoteLeft, kControl, {}, QByteArray(1, '\0')},
                       {"Control+brace", Qt::Key_BraceLeft, kControl, {}, "\x1b"},
                       {"Control+bar", Qt::Key_Bar, kControl, {}, "\x1c"},
                       {"Control+tilde", Qt::Key_AsciiTilde, kControl, {}, "\x1e"},
                       {"Control with a key outside ASCII", Qt::Key_Adiaeresis, kControl, {}, ""},
                   });
}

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

TEST(TerminalKeysTest, programThatAsksForModifiedKeysGetsThem)
{
    // The bytes field of these two cases is left empty; the loop below compares against its own
    // pair of expected results.
    const KeyCase shiftReturn{"Shift+Return", Qt::Key_Return, Qt::ShiftModifier, {}, ""};
    const KeyCase controlBackspace{"Control+Backspace", Qt::Key_Backspace, kControl, {}, ""};
    struct Case
    {
        const char *name;
        QByteArray modes;
        bool extended;
    };
    // With extended keys on, Shift+Return sends CSI 13;2u and Control+Backspace sends CSI 127;5u;
    // with them off, they fall back to CR and BS. modifyOtherKeys is resource 4 of CSI > m, while
    // kitty flags are pushed with >u, popped with <u and set with =u. Popping more than was
    // pushed, setting 0, a bare ?u query and a full reset (ESC c) all end with them off.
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

    QByteArray out;
    TerminalScreen screen(24, 80, [&](QByteArrayView bytes) { out += bytes.toByteArray(); });
    // The request split across two writes must still switch extended keys on, so the screen keeps
    // parser state between writes.
    screen.write("\x1b[>4;");
    screen.write("2m");
    EXPECT_TRUE(screen.extendedKeys());
}

} // namespace

namespace {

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
    // In these cases Shift keeps the wheel for scrollback. Without Shift, a program that asked for
    // mouse reports gets them on either screen, and the alternate screen without reports gets
    // cursor keys.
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

} // namespace
