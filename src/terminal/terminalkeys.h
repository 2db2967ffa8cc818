#pragma once

#include <QByteArray>
#include <QString>

#include <vterm_keycodes.h>

#include <optional>
#include <variant>

// What a key press sends to the program in a terminal, as the terminals people use send it.
// A pure function of the key, so the tables of keys and bytes test it directly.
namespace TerminalKeys {

#ifdef Q_OS_MACOS
// Qt reports the Command key as Control on macOS; the terminal's Control key arrives as Meta.
constexpr Qt::KeyboardModifier kControl = Qt::MetaModifier;
#else
constexpr Qt::KeyboardModifier kControl = Qt::ControlModifier;
#endif

// A key whose bytes depend on the modes the program set (cursor keys, keypad): libvterm encodes it.
struct Special
{
    VTermKey key = VTERM_KEY_NONE;
    VTermModifier modifiers = VTERM_MOD_NONE;
    bool operator==(const Special &) const = default;
};

// Nothing to send (std::monostate), bytes to send as they are, or a key for libvterm.
using Action = std::variant<std::monostate, QByteArray, Special>;

// `key` and `modifiers` as Qt reports them (Control is Qt's Meta on a Mac); `text` the text the
// key types. `extended`: the program asked for modified keys of their own (xterm's
// modifyOtherKeys or the kitty keyboard protocol), so Shift+Return is not plain Return.
Action encode(int key, Qt::KeyboardModifiers modifiers, const QString &text, bool extended);

// What the mouse wheel does: scroll the view's own scroll-back, press the cursor keys (in a
// full-screen program that did not ask for the mouse, as common terminals do), or reach the
// program as mouse reports. Shift keeps the wheel and the mouse for the view.
enum class Wheel { ScrollBack, CursorKeys, Report };
Wheel wheelUse(bool altScreen, bool mouseReports, Qt::KeyboardModifiers modifiers);

// The mouse button as terminals number it (1 left, 2 middle, 3 right), 0 for others.
int mouseButton(Qt::MouseButton button);

// The modifiers as libvterm counts them.
VTermModifier modifiersOf(Qt::KeyboardModifiers modifiers);

// The byte that Control with `key` types (Ctrl-A is 0x01), if any.
std::optional<char> controlByte(int key);

} // namespace TerminalKeys
