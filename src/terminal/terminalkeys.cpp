/*
 * Turns a Qt key press into the bytes a terminal sends. encode first looks the key up in
 * specialKey; unless the program asked for extended keys, plainKey answers Return, Tab, Backspace
 * and Escape itself, and every other named key goes to libvterm as a Special. Control with a
 * letter, digit or punctuation goes through controlByte, and any other key sends its typed text as
 * UTF-8. Alt adds a leading escape byte, except on typed text on macOS. wheelUse and mouseButton
 * decide how the wheel and the buttons reach the program.
 */
#include "terminal/terminalkeys.h"

#include <optional>

namespace {

using TerminalKeys::kControl;

// Maps Qt's named keys to libvterm's. F1 to F12 become function keys 1 to 12, so F5 gives
// VTERM_KEY_FUNCTION(5). Any other key, letters included, yields nullopt, and encode falls through
// to Control bytes or text.
std::optional<VTermKey> specialKey(int key)
{
    switch (key) {
    case Qt::Key_Return:
        return VTERM_KEY_ENTER;
    case Qt::Key_Enter:
        return VTERM_KEY_KP_ENTER;
    case Qt::Key_Backspace:
        return VTERM_KEY_BACKSPACE;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Qt reports Shift+Tab as Backtab; with Shift still in the modifiers, plainKey returns
        // nullopt for it and libvterm encodes it.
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

// Return, Tab, Backspace and Escape as common terminals send them with Shift or Control: the
// key's own byte (Control+Backspace is Backspace's other byte, 0x08), Alt as a leading escape.
// libvterm would send "CSI code;modifiers u", which shells read as typed text.
std::optional<QByteArray> plainKey(VTermKey key, VTermModifier modifiers)
{
    const bool control = modifiers & VTERM_MOD_CTRL;
    char byte = 0;
    switch (key) {
    case VTERM_KEY_ENTER:
        byte = '\r';
        break;
    case VTERM_KEY_TAB:
        if (modifiers & VTERM_MOD_SHIFT) {
            return std::nullopt; // Shift+Tab is "CSI Z" everywhere
        }
        byte = '\t';
        break;
    case VTERM_KEY_BACKSPACE:
        byte = control ? '\x08' : '\x7f';
        break;
    case VTERM_KEY_ESCAPE:
        byte = '\x1b';
        break;
    default:
        return std::nullopt;
    }
    // For example, Alt+Return gives two bytes, ESC then CR, and Control+Alt+Backspace gives ESC
    // then 0x08.
    QByteArray bytes(1, byte);
    if (modifiers & VTERM_MOD_ALT) {
        bytes.prepend('\x1b');
    }
    return bytes;
}

} // namespace

namespace TerminalKeys {

VTermModifier modifiersOf(Qt::KeyboardModifiers modifiers)
{
    // Built in an int, since OR-ing the enum values leaves the enum type. Control is tested
    // through kControl, so on macOS the Meta modifier counts as Control.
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

std::optional<char> controlByte(int key)
{
    // Letters map to 1 to 26: Ctrl+C is Key_C minus Key_A plus 1, which is 3.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        return char(key - Qt::Key_A + 1);
    }
    switch (key) {
    case Qt::Key_At:
    case Qt::Key_Space:
    // The digit row 2 to 8 repeats the bytes of @, [, backslash, ], ^, _ and ?, so Ctrl+3 sends
    // escape like Ctrl+[.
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
    // The shifted forms share the bytes of their unshifted keys: ` with @, { with [, | with
    // backslash, } with ], ~ with ^.
    case Qt::Key_QuoteLeft:
        return char(0x00);
    case Qt::Key_BraceLeft:
        return char(0x1b);
    case Qt::Key_Bar:
        return char(0x1c);
    case Qt::Key_BraceRight:
        return char(0x1d);
    case Qt::Key_AsciiTilde:
        return char(0x1e);
    default:
        return std::nullopt;
    }
}

Action encode(int key, Qt::KeyboardModifiers modifiers, const QString &text, bool extended)
{
    // The keypad flag is dropped, so keypad digits and operators encode like the main keys;
    // Key_Enter keeps its keypad meaning through specialKey.
    modifiers &= ~Qt::KeypadModifier;
    const VTermModifier mod = modifiersOf(modifiers);
    if (const std::optional<VTermKey> special = specialKey(key)) {
        if (!extended) {
            if (std::optional<QByteArray> bytes = plainKey(*special, mod)) {
                return *bytes;
            }
            if (*special == VTERM_KEY_KP_ENTER) {
                // "ESC O M" in keypad mode, Return otherwise; Shift and Control change nothing
                return Special{*special, VTermModifier(mod & VTERM_MOD_ALT)};
            }
        }
        // With extended keys, every named key goes to libvterm with all its modifiers.
        return Special{*special, mod};
    }
    if (modifiers & kControl) {
        std::optional<char> byte = controlByte(key);
        // For example, Ctrl+1 has no control byte, and Key_1 is 0x31, inside the printable range,
        // so it sends '1'.
        if (!byte && key > 0x20 && key < 0x7f) {
            byte = char(key); // digits and punctuation without a control byte stay themselves, as in xterm
        }
        if (!byte) {
            // An empty variant holds monostate: the press sends nothing.
            return {};
        }
        QByteArray bytes(1, *byte);
        if (modifiers & Qt::AltModifier) {
            bytes.prepend('\x1b');
        }
        return bytes;
    }
    // A key with no text, such as a bare Shift, sends nothing.
    if (text.isEmpty()) {
        return {};
    }
    QByteArray bytes = text.toUtf8();
#ifndef Q_OS_MACOS
    if (modifiers & Qt::AltModifier) {
        bytes.prepend('\x1b'); // Alt as Meta; on a Mac, Option composes characters instead
    }
#endif
    return bytes;
}

Wheel wheelUse(bool altScreen, bool mouseReports, Qt::KeyboardModifiers modifiers)
{
    // Shift is checked first, so the scroll-back stays reachable even while the program takes the
    // mouse.
    if (modifiers & Qt::ShiftModifier) {
        return Wheel::ScrollBack;
    }
    if (mouseReports) {
        return Wheel::Report;
    }
    // Only a program on the alternate screen without mouse reporting gets cursor keys.
    return altScreen ? Wheel::CursorKeys : Wheel::ScrollBack;
}

int mouseButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::MiddleButton:
        return 2;
    case Qt::RightButton:
        return 3;
    default:
        return 0;
    }
}

} // namespace TerminalKeys
