#include "terminal/terminalinputguard.h"

#include <QChar>
#include <QList>

#include <algorithm>
#include <utility>

namespace {

constexpr char kEscape = '\x1b';
constexpr char kCancel = '\x18';
constexpr QByteArrayView kRestoreCursor = "[?1048l";    // after an escape byte: CSI ? 1048 l
constexpr QByteArrayView kReplacement = "\xef\xbf\xbd"; // U+FFFD
constexpr qsizetype kMaxKeyboardParameters = 16;        // enough for any keyboard request
constexpr qsizetype kMaxKittyFlags = 16;                // kitty keeps as many, dropping the oldest
constexpr qsizetype kMaxHeld = 256; // longer than any mode list the parser would take: passed on as it is

bool isIntermediate(unsigned char c)
{
    return c >= 0x20 && c <= 0x2f;
}

// libvterm answers a status request (DECRQSS, DCS $ q … ST) it does not know with a format that
// reads its length as a text pointer; it knows SGR, DECSTBM, DECSLRM, DECSCUSR and DECSCA.
bool parserCannotAnswer(QByteArrayView content)
{
    QByteArray command;
    bool pieces = false;
    for (const char c : content) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            pieces = true; // the parser gathers the pieces between controls in its 64-byte buffer
            continue;
        }
        command.append(c);
    }
    if (pieces) {
        command.truncate(64);
    }
    if (!command.startsWith("$q")) {
        return false;
    }
    const QByteArrayView request = QByteArrayView(command).sliced(2);
    return request != "m" && request != "r" && request != "s" && request != " q" && request != "\"q";
}

// The code point of a whole UTF-8 sequence of two to four bytes; longer ones are invalid anyway.
char32_t decode(QByteArrayView sequence)
{
    const auto byte = [&](qsizetype i) { return char32_t(static_cast<unsigned char>(sequence[i])); };
    switch (sequence.size()) {
    case 2:
        return (byte(0) & 0x1f) << 6 | (byte(1) & 0x3f);
    case 3:
        return (byte(0) & 0x0f) << 12 | (byte(1) & 0x3f) << 6 | (byte(2) & 0x3f);
    case 4:
        return (byte(0) & 0x07) << 18 | (byte(1) & 0x3f) << 12 | (byte(2) & 0x3f) << 6 | (byte(3) & 0x3f);
    default:
        return 0xfffd;
    }
}

// Whether libvterm may take the code point as combining with the glyph before (its table holds the
// marks, format characters, U+200B and the Hangul medial vowels and final consonants).
bool mayCombine(char32_t c)
{
    if (c > 0x10ffff) {
        return false;
    }
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
        return true;
    default:
        return c == 0x200b || (c >= 0x1160 && c <= 0x11ff);
    }
}

// Whether the parser surely draws the character one cell wide. It draws East Asian wide
// characters and many emoji two cells wide, by tables of its own; outside these ranges (Latin,
// Greek, Cyrillic and the other alphabets, punctuation, arrows, mathematical operators, box
// drawing, blocks, Braille, private use) it draws none so.
bool surelyNarrow(char32_t c)
{
    return c < 0x1100 || (c >= 0x1200 && c < 0x2300) || (c >= 0x2400 && c < 0x25fd) || (c >= 0x2800 && c < 0x2900) ||
           (c >= 0xe000 && c < 0xf900);
}

bool isContinuation(unsigned char c)
{
    return c >= 0x80 && c < 0xc0;
}

// The length of the UTF-8 sequence this byte starts, as libvterm's decoder counts (up to six).
qsizetype sequenceLength(unsigned char c)
{
    if (c >= 0xc0 && c < 0xe0) {
        return 2;
    }
    if (c >= 0xe0 && c < 0xf0) {
        return 3;
    }
    if (c >= 0xf0 && c < 0xf8) {
        return 4;
    }
    if (c >= 0xf8 && c < 0xfc) {
        return 5;
    }
    if (c >= 0xfc && c < 0xfe) {
        return 6;
    }
    return 1;
}

} // namespace

QByteArray TerminalInputGuard::filter(QByteArrayView output)
{
    Output out(std::exchange(m_spare, QByteArray()), output.size());
    const char *const end = output.data() + output.size();
    for (const char *at = output.data(); at != end;) {
        if (m_state == State::Normal && m_utf8.isEmpty()) {
            // text, line ends and common control sequences, most of any output, skip the byte loop
            const char *const next = plainRun(at, end, out);
            if (next != at) {
                at = next;
                continue;
            }
        }
        take(*at++, out);
    }
    out.bytes.truncate(out.used);
    m_spare = out.bytes;
    return std::move(out.bytes);
}

// What the byte loop would do for the whole pieces at the start of [at, end), in one step each: a
// run of ASCII text and plain controls, a whole UTF-8 character, or a whole control sequence
// without a leader and within the parser's limits. Where the next piece is anything else, or cut
// off by the end, it is left to the byte loop. Returns where the pieces taken end.
const char *TerminalInputGuard::plainRun(const char *at, const char *const end, Output &out)
{
    while (at != end) {
        const auto u = static_cast<unsigned char>(*at);
        if (u != 0x1b && u < 0x80) {
            // ASCII text, or a control outside a string, which goes on as it is
            const char *const runStart = at;
            bool glyph = false;
            while (at != end) {
                const auto v = static_cast<unsigned char>(*at);
                if (v >= 0x20 && v < 0x7f) {
                    glyph = true;
                } else if (v == 0x1b || v >= 0x80) {
                    break;
                }
                ++at;
            }
            out.put(QByteArrayView(runStart, at - runStart));
            if (glyph) {
                m_lastGlyphNarrow = true;
                m_marks = 0;
            }
            continue;
        }
        const char *const next = u == 0x1b ? plainSequence(at, end) : wholeCharacter(at, end, out);
        if (next == at) {
            break;
        }
        if (u == 0x1b) {
            out.put(QByteArrayView(at, next - at));
            m_escapeIntermediates = false;
            m_plain = true;
            m_leader = 0;
        }
        at = next;
    }
    return at;
}

// The end of the control sequence without a leader that starts at `at`, with at most the parser's
// parameters and digits and a final byte that is not a repeat; `at` when there is none such.
const char *TerminalInputGuard::plainSequence(const char *at, const char *const end) const
{
    if (end - at < 3 || at[1] != '[') {
        return at;
    }
    int separators = 0;
    int digits = 0;
    for (const char *p = at + 2; p != end; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9') {
            if (digits > 0 || c != '0') {
                if (++digits > kMaxDigits) {
                    return at;
                }
            }
        } else if (c == ';' || c == ':') {
            if (++separators > kMaxParameters - 1) {
                return at;
            }
            digits = 0;
        } else {
            const auto u = static_cast<unsigned char>(c);
            return u >= 0x40 && u <= 0x7e && c != 'b' ? p + 1 : at;
        }
    }
    return at;
}

// A whole UTF-8 character at `at`, handed on as the byte loop would; `at` when the character is
// broken or cut off by the end.
const char *TerminalInputGuard::wholeCharacter(const char *at, const char *const end, Output &out)
{
    const qsizetype length = sequenceLength(static_cast<unsigned char>(*at));
    if (length < 2 || length > 4 || end - at < length) {
        return at;
    }
    for (qsizetype i = 1; i < length; ++i) {
        if (!isContinuation(static_cast<unsigned char>(at[i]))) {
            return at;
        }
    }
    const QByteArrayView sequence(at, length);
    const char32_t character = decode(sequence);
    if (character >= 0x80 && character < 0xa0) {
        // a C1 control as text: dropped, as in the byte loop
    } else if (!mayCombine(character)) {
        m_marks = 0;
        m_lastGlyphNarrow = surelyNarrow(character);
        out.put(sequence);
    } else {
        if (!surelyNarrow(character)) {
            m_lastGlyphNarrow = false;
        }
        if (++m_marks <= kMaxMarks) {
            out.put(sequence);
        }
    }
    return at + length;
}

QByteArray TerminalInputGuard::interject(QByteArrayView sequence)
{
    m_state = State::Normal;
    leaveString();
    m_holding = false; // the parser drops the sequence under way, so its held rest goes too
    m_held.truncate(0);
    // the parser has not seen the start of an unfinished character: it goes on after the sequence
    const QByteArray held = std::exchange(m_utf8, QByteArray());
    const QByteArray out = filter(sequence);
    m_utf8 = held;
    return out;
}

// Mirrors the byte loop of libvterm's vterm_input_write.
void TerminalInputGuard::take(char c, Output &out)
{
    const auto u = static_cast<unsigned char>(c);
    if (!m_utf8.isEmpty()) {
        if (isContinuation(u)) {
            m_utf8.append(c);
            if (m_utf8.size() == sequenceLength(static_cast<unsigned char>(m_utf8.front()))) {
                const char32_t character = decode(m_utf8);
                if (character >= 0x80 && character < 0xa0) {
                    // a C1 control as text has width -1 for the parser, which then moves the
                    // cursor off the line's left end; terminals show nothing for it
                } else if (!mayCombine(character)) {
                    m_marks = 0;
                    m_lastGlyphNarrow = surelyNarrow(character);
                    out.put(m_utf8);
                } else {
                    if (!surelyNarrow(character)) {
                        m_lastGlyphNarrow = false; // the parser may count it as a wide glyph of its own
                    }
                    if (++m_marks <= kMaxMarks) {
                        out.put(m_utf8);
                    }
                }
                m_utf8.truncate(0);
            }
            return;
        }
        out.put(kReplacement); // a broken sequence shows as one replacement character
        m_lastGlyphNarrow = true;
        m_marks = 0;
        m_utf8.truncate(0);
    }
    if (m_state == State::EscapeInString) {
        // controls inside a string act at once and keep it going; the held escape waits for them
        const bool control = u == 0x00 || u == 0x7f || (u < 0x20 && u != 0x18 && u != 0x1a && u != 0x1b);
        if (control) {
            inString(c, out);
            return;
        }
        if (c == '\\') {
            endString("\x1b\\", out); // string terminator
            return;
        }
        leaveString();
        out.put(kEscape);
        m_escapeIntermediates = false;
        if (u == 0x18 || u == 0x1a) {
            m_state = State::Normal;
            out.put(c);
        } else if (u == 0x1b) {
            m_state = State::Escape;
            out.put(c);
        } else {
            m_state = State::Escape;
            escapeByte(c, out);
        }
        return;
    }

    if (u == 0x00 || u == 0x7f) {
        inString(c, out);
        return;
    }
    if (u == 0x18 || u == 0x1a) { // CAN, SUB
        leaveString();
        releaseHeld(out);
        m_state = State::Normal;
        out.put(c);
        return;
    }
    if (u == 0x1b) {
        if (m_state == State::String) {
            m_state = State::EscapeInString;
            return;
        }
        releaseHeld(out);
        m_state = State::Escape;
        m_escapeIntermediates = false;
        out.put(c);
        return;
    }
    if (u < 0x20 && !(u == 0x07 && m_state == State::String)) {
        inString(c, out);
        return;
    }

    switch (m_state) {
    case State::Escape:
        escapeByte(c, out);
        break;
    case State::CsiLeader:
    case State::CsiParameters:
    case State::CsiIntermediates:
        csiByte(c, out);
        break;
    case State::String:
        if (u == 0x07) {
            endString("\x07", out);
        } else {
            inString(c, out);
        }
        break;
    case State::Normal:
        if (sequenceLength(u) > 1) {
            m_utf8.append(c); // handed on once complete
        } else {
            // ASCII, or a stray byte the parser shows as one replacement character
            m_lastGlyphNarrow = true;
            m_marks = 0;
            out.put(c);
        }
        break;
    case State::EscapeInString:
        out.put(c);
        break;
    }
}

void TerminalInputGuard::inString(char c, Output &out)
{
    if (m_state != State::String && m_state != State::EscapeInString) {
        out.put(c); // a control outside a string
    } else if (!m_deviceString) {
        out.put(c);
    } else if (m_droppingRequest) {
        return;
    } else if (m_request.size() < kMaxRequest) {
        m_request.append(c);
    } else {
        m_request.clear();
        m_droppingRequest = true;
        out.put(kCancel); // too long for any request: the parser drops the string
    }
}

void TerminalInputGuard::endString(QByteArrayView terminator, Output &out)
{
    m_state = State::Normal;
    if (!m_deviceString) {
        out.put(terminator);
    } else if (!m_droppingRequest) {
        if (parserCannotAnswer(m_request)) {
            out.put(kCancel);
        } else {
            out.put(m_request);
            out.put(terminator);
        }
    }
    leaveString();
}

void TerminalInputGuard::leaveString()
{
    m_deviceString = false;
    m_droppingRequest = false;
    m_request.clear();
}

void TerminalInputGuard::escapeByte(char c, Output &out)
{
    const auto u = static_cast<unsigned char>(c);
    if (c == 'c' && !m_escapeIntermediates) {
        m_modifyOtherKeys = 0; // a full reset
        m_kittyFlags.clear();
    }
    if (c == '8' && !m_escapeIntermediates) {
        // restore the cursor as a control sequence does, which keeps it on the grid afterwards
        m_state = State::Normal;
        out.put(kRestoreCursor);
        return;
    }
    if (isIntermediate(u)) {
        m_escapeIntermediates = true;
    }
    if (c == '[') {
        m_state = State::CsiLeader;
        m_plain = true;
        m_leader = 0;
        m_parameters.truncate(0);
    } else if (c == ']' || c == 'P') {
        m_state = State::String;
        m_deviceString = c == 'P';
    } else if (u >= 0x30 && u <= 0x7e) {
        m_state = State::Normal;
    }
    // intermediates, and bytes the parser ignores here, leave it in the escape
    out.put(c);
}

void TerminalInputGuard::csiByte(char c, Output &out)
{
    const auto u = static_cast<unsigned char>(c);
    if (m_state == State::CsiLeader) {
        if (u >= 0x3c && u <= 0x3f) {
            m_plain = false;
            if (!m_leader && c == '?') {
                m_holding = true;
                m_held.truncate(0);
            } else {
                releaseHeld(out);
            }
            m_leader = m_leader ? '\x01' : c; // more than one leader is nothing we read
            csiPut(c, out);
            return;
        }
        m_parameters.truncate(0);
        m_state = State::CsiParameters;
        m_separators = 0;
        m_digits = 0;
        m_full = false;
    }
    if (m_state == State::CsiParameters) {
        if (c >= '0' && c <= '9') {
            if (m_full || m_digits >= kMaxDigits) {
                return;
            }
            if (m_digits > 0 || c != '0') {
                ++m_digits;
            }
            if (m_leader && m_parameters.size() < kMaxKeyboardParameters) { // only requests with a leader read them
                m_parameters.append(c);
            }
            csiPut(c, out);
            return;
        }
        if (c == ';' || c == ':') {
            if (m_full || m_separators == kMaxParameters - 1) {
                m_full = true;
                return;
            }
            ++m_separators;
            m_digits = 0;
            if (m_leader && m_parameters.size() < kMaxKeyboardParameters) { // only requests with a leader read them
                m_parameters.append(c);
            }
            csiPut(c, out);
            return;
        }
        m_state = State::CsiIntermediates;
    }
    if (isIntermediate(u)) {
        m_plain = false;
        m_leader = 0;
        releaseHeld(out);
        out.put(c);
        return;
    }
    // anything else ends the sequence: carried out, or dropped when invalid
    m_state = State::Normal;
    if (m_leader) {
        keyboardRequest(c);
    }
    if (m_holding) {
        endHeld(c, out);
        return;
    }
    if (c == 'b' && m_plain && !m_lastGlyphNarrow) {
        out.put(kCancel); // a repeat of a glyph that may be wide, or of none, is cancelled
        return;
    }
    out.put(c);
}

void TerminalInputGuard::csiPut(char c, Output &out)
{
    if (!m_holding) {
        out.put(c);
        return;
    }
    m_held.append(c);
    if (m_held.size() >= kMaxHeld) {
        releaseHeld(out);
    }
}

// The held part goes on as it came: the sequence is not one that sets several modes.
void TerminalInputGuard::releaseHeld(Output &out)
{
    if (m_holding) {
        m_holding = false;
        out.put(m_held);
        m_held.truncate(0);
    }
}

void TerminalInputGuard::endHeld(char final, Output &out)
{
    m_holding = false;
    const QByteArray parameters = m_held.sliced(1); // after the "?"
    if ((final == 'h' || final == 'l') && parameters.contains(';') && !parameters.contains(':')) {
        bool first = true; // the parser is inside the sequence already: the first mode finishes it
        for (const QByteArray &mode : parameters.split(';')) {
            if (mode.isEmpty()) {
                continue; // no mode
            }
            out.put(first ? QByteArrayView("?") : QByteArrayView("\x1b[?"));
            out.put(mode);
            out.put(final);
            first = false;
        }
        if (!first) {
            m_held.truncate(0);
            return;
        }
    }
    out.put(m_held);
    out.put(final);
    m_held.truncate(0);
}

bool TerminalInputGuard::extendedKeys() const
{
    return m_modifyOtherKeys > 0 || (!m_kittyFlags.isEmpty() && m_kittyFlags.back() != 0);
}

void TerminalInputGuard::keyboardRequest(char final)
{
    const QList<QByteArray> fields = m_parameters.split(';');
    const auto number = [&](qsizetype i, int fallback) {
        bool ok = false;
        const int value = i < fields.size() ? fields[i].toInt(&ok) : fallback;
        return ok ? value : fallback;
    };
    if (final == 'm' && m_leader == '>') {
        // modifyOtherKeys: "CSI > 4;level m"; "CSI > 4 m" and "CSI > m" put it back
        if (m_parameters.isEmpty() || number(0, -1) == 4) {
            m_modifyOtherKeys = std::max(0, number(1, 0));
        }
    } else if (final == 'u' && m_leader == '>') {
        if (m_kittyFlags.size() == kMaxKittyFlags) {
            m_kittyFlags.removeFirst();
        }
        m_kittyFlags.append(number(0, 0));
    } else if (final == 'u' && m_leader == '<') {
        const int count = std::max(1, number(0, 1));
        m_kittyFlags.resize(std::max<qsizetype>(0, m_kittyFlags.size() - count));
    } else if (final == 'u' && m_leader == '=') {
        const int flags = number(0, 0);
        const int how = number(1, 1); // 1 sets, 2 adds, 3 takes away
        if (m_kittyFlags.isEmpty()) {
            m_kittyFlags.append(0);
        }
        int &top = m_kittyFlags.back();
        top = how == 2 ? (top | flags) : how == 3 ? (top & ~flags) : flags;
    }
}
