#include "widgets/terminalinputguard.h"

namespace {

constexpr char kEscape = '\x1b';
constexpr char kCancel = '\x18';
constexpr QByteArrayView kRestoreCursor = "[?1048l";    // after an escape byte: CSI ? 1048 l
constexpr QByteArrayView kReplacement = "\xef\xbf\xbd"; // U+FFFD

bool isIntermediate(unsigned char c)
{
    return c >= 0x20 && c <= 0x2f;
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
    QByteArray out;
    out.reserve(output.size() + 1);
    for (const char c : output) {
        take(c, out);
    }
    return out;
}

QByteArray TerminalInputGuard::interject(QByteArrayView sequence)
{
    m_state = State::Normal;
    m_utf8.clear();
    return filter(sequence);
}

// Mirrors the byte loop of libvterm's vterm_input_write.
void TerminalInputGuard::take(char c, QByteArray &out)
{
    const auto u = static_cast<unsigned char>(c);
    if (!m_utf8.isEmpty()) {
        if (isContinuation(u)) {
            m_utf8.append(c);
            if (m_utf8.size() == sequenceLength(static_cast<unsigned char>(m_utf8.front()))) {
                out.append(m_utf8);
                m_utf8.clear();
            }
            return;
        }
        out.append(kReplacement); // a broken sequence shows as one replacement character
        m_utf8.clear();
    }
    if (m_state == State::EscapeInString) {
        // controls inside a string act at once and keep it going; the held escape waits for them
        const bool control = u == 0x00 || u == 0x7f || (u < 0x20 && u != 0x18 && u != 0x1a && u != 0x1b);
        if (control) {
            out.append(c);
            return;
        }
        out.append(kEscape);
        m_escapeIntermediates = false;
        if (u == 0x18 || u == 0x1a) {
            m_state = State::Normal;
            out.append(c);
        } else if (u == 0x1b) {
            m_state = State::Escape;
            out.append(c);
        } else if (c == '\\') {
            m_state = State::Normal; // string terminator
            out.append(c);
        } else {
            m_state = State::Escape;
            escapeByte(c, out);
        }
        return;
    }

    if (u == 0x00 || u == 0x7f) {
        out.append(c);
        return;
    }
    if (u == 0x18 || u == 0x1a) { // CAN, SUB
        m_state = State::Normal;
        out.append(c);
        return;
    }
    if (u == 0x1b) {
        if (m_state == State::String) {
            m_state = State::EscapeInString;
            return;
        }
        m_state = State::Escape;
        m_escapeIntermediates = false;
        out.append(c);
        return;
    }
    if (u < 0x20 && !(u == 0x07 && m_state == State::String)) {
        out.append(c);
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
            m_state = State::Normal;
        }
        out.append(c);
        break;
    case State::Normal:
        m_lastGlyphNarrow = u < 0x80;
        if (sequenceLength(u) > 1) {
            m_utf8.append(c); // handed on once complete
        } else {
            out.append(c);
        }
        break;
    case State::EscapeInString:
        out.append(c);
        break;
    }
}

void TerminalInputGuard::escapeByte(char c, QByteArray &out)
{
    const auto u = static_cast<unsigned char>(c);
    if (c == '8' && !m_escapeIntermediates) {
        // restore the cursor as a control sequence does, which keeps it on the grid afterwards
        m_state = State::Normal;
        out.append(kRestoreCursor);
        return;
    }
    if (isIntermediate(u)) {
        m_escapeIntermediates = true;
    }
    if (c == '[') {
        m_state = State::CsiLeader;
        m_plain = true;
    } else if (c == ']' || c == 'P') {
        m_state = State::String;
    } else if (u >= 0x30 && u <= 0x7e) {
        m_state = State::Normal;
    }
    // intermediates, and bytes the parser ignores here, leave it in the escape
    out.append(c);
}

void TerminalInputGuard::csiByte(char c, QByteArray &out)
{
    const auto u = static_cast<unsigned char>(c);
    if (m_state == State::CsiLeader) {
        if (u >= 0x3c && u <= 0x3f) {
            m_plain = false;
            out.append(c);
            return;
        }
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
            out.append(c);
            return;
        }
        if (c == ';' || c == ':') {
            if (m_full || m_separators == kMaxParameters - 1) {
                m_full = true;
                return;
            }
            ++m_separators;
            m_digits = 0;
            out.append(c);
            return;
        }
        m_state = State::CsiIntermediates;
    }
    if (isIntermediate(u)) {
        m_plain = false;
        out.append(c);
        return;
    }
    // anything else ends the sequence: carried out, or dropped when invalid
    m_state = State::Normal;
    if (c == 'b' && m_plain && !m_lastGlyphNarrow) {
        out.append(kCancel); // a repeat of a wide glyph, or of none, is cancelled
        return;
    }
    out.append(c);
}
