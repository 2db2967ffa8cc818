#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <algorithm>
#include <cstring>
#include <utility>

// Sits between a terminal's output and libvterm (0.1.4, the version Debian ships), whose parser
// trusts what it reads: it writes past its 16-slot parameter array on a long control sequence, and
// misreads a string's end when the end's escape byte comes in one read and its "\" in the next.
// The guard follows the parser's own states byte by byte, across reads, and changes only what the
// parser cannot hold:
// - a control sequence keeps its first 16 parameters (":" sub-parameters count as parameters);
// - a parameter keeps at most nine digits, so its value fits the parser's 31 bits;
// - the escape byte inside a title or device string is held back until the byte after it arrives,
//   so the parser always sees the two together;
// - a repeat of the last glyph (CSI n b) is cancelled unless that glyph is surely one cell wide;
// - "restore the cursor" (ESC 8) becomes the control sequence of the same meaning, after which
//   the parser keeps the cursor on the grid: a cursor saved before the grid lost rows no longer fits;
// - a device control string is handed on whole once it ends, and dropped when it is a status
//   request the parser cannot answer (it would crash formatting its reply) or longer than any;
// - a UTF-8 character is handed on only whole, and a broken one as U+FFFD: the parser's decoder
//   writes past its buffer when a character left unfinished by one piece of text breaks in the next;
//   a C1 control written as UTF-8 text (U+0080 to U+009F) is dropped, as terminals show nothing;
// - a glyph keeps at most 16 combining characters: the parser stores every one, and looks through
//   all of them for each new one, so a stream of them would stall it;
// - a DEC mode change with several modes ("CSI ? 1006;1000 h", as ncurses sends) becomes one
//   sequence per mode: the parser applies only the first. It is held back until its final byte.
// Everything else passes unchanged and in order. On the way it notes what libvterm does not track:
// whether the program asked for modified keys of their own (xterm's modifyOtherKeys, "CSI > 4;n m",
// or the kitty keyboard protocol's "CSI > flags u", "CSI = flags u" and "CSI < n u").
class TerminalInputGuard
{
public:
    // The bytes to hand to libvterm for this piece of output.
    QByteArray filter(QByteArrayView output);
    // The bytes to hand to libvterm for a control sequence of our own, put between two pieces of
    // output: its escape ends whatever control sequence or string was under way, which is dropped;
    // an unfinished UTF-8 character stays held and goes on with the next piece.
    QByteArray interject(QByteArrayView sequence);

    // The program asked for modified keys of their own, so Shift+Return is no longer Return.
    bool extendedKeys() const;

    // libvterm's limits (src/vterm_internal.h)
    static constexpr int kMaxParameters = 16;
    static constexpr int kMaxDigits = 9;
    static constexpr qsizetype kMaxRequest = 1024;
    static constexpr int kMaxMarks = 16;

private:
    // What goes on to libvterm, mostly a byte at a time: written into room made ahead, so a byte
    // costs a compare and a store.
    struct Output
    {
        Output(QByteArray storage, qsizetype room)
            : bytes(std::move(storage))
        {
            bytes.resize(room + 16);
            at = bytes.data();
        }
        QByteArray bytes;
        char *at; // into bytes
        qsizetype used = 0;
        void grow(qsizetype more)
        {
            bytes.resize(std::max(bytes.size() * 2, used + more));
            at = bytes.data();
        }
        void put(char c)
        {
            if (used == bytes.size()) [[unlikely]] {
                grow(1);
            }
            at[used++] = c;
        }
        void put(QByteArrayView more)
        {
            if (used + more.size() > bytes.size()) [[unlikely]] {
                grow(more.size());
            }
            std::memcpy(at + used, more.data(), size_t(more.size()));
            used += more.size();
        }
    };

    enum class State {
        Normal,
        Escape,
        CsiLeader,
        CsiParameters,
        CsiIntermediates,
        String,
        EscapeInString, // the escape byte is held back, not yet handed on
    };

    const char *plainRun(const char *at, const char *end, Output &out);
    const char *plainSequence(const char *at, const char *end) const;
    const char *wholeCharacter(const char *at, const char *end, Output &out);
    void take(char c, Output &out);
    void escapeByte(char c, Output &out);
    void inString(char c, Output &out);
    void endString(QByteArrayView terminator, Output &out);
    void leaveString();
    void csiByte(char c, Output &out);
    void keyboardRequest(char final);
    void csiPut(char c, Output &out);
    void releaseHeld(Output &out);
    void endHeld(char final, Output &out);

    State m_state = State::Normal;
    int m_separators = 0;               // of the control sequence under way
    int m_digits = 0;                   // of its current parameter, leading zeros not counted
    bool m_full = false;                // its parameters beyond the last slot are being dropped
    bool m_plain = false;               // it has neither leader nor intermediates
    char m_leader = 0;                  // its leader ("<", "=", ">" or "?"), if any
    QByteArray m_parameters;            // its first parameter bytes, for the keyboard requests
    bool m_holding = false;             // it may set several DEC modes: held back in m_held
    QByteArray m_held;                  // its bytes after "CSI", from the "?" on
    bool m_escapeIntermediates = false; // the escape under way has intermediates
    // The last glyph printed is surely one cell wide. The parser repeats its last glyph (REP)
    // without a check: forever when there was none, past the line's end when it was wide.
    bool m_lastGlyphNarrow = false;
    // emptied with truncate(0), which keeps their storage: they fill and empty all the time
    QByteArray m_utf8;              // an unfinished UTF-8 character of the text
    int m_marks = 0;                // combining characters since the last glyph
    bool m_deviceString = false;    // the string under way is a device control string (DCS)
    QByteArray m_request;           // its content so far, held back
    bool m_droppingRequest = false; // it grew too long and is being dropped
    int m_modifyOtherKeys = 0;      // xterm's level, 0 when off
    QList<int> m_kittyFlags;        // the kitty protocol's stack of flags, innermost last
    // the last output's storage: once its reader lets go, the next output fills it without an allocation
    QByteArray m_spare;
};
