/*
 * Tests for TerminalInputGuard, which rewrites the bytes a program writes before the terminal
 * parser sees them. It trims control sequences to what the parser can hold and splits multi-mode
 * DEC private mode sequences. It also vets status requests, caps combining marks and replaces
 * broken UTF-8. Most cases go through filtered(), which runs one fresh guard over a list of
 * pieces. They are repeated with the input cut into single bytes or at every split point, because
 * the guard keeps state between filter() calls and its output must not depend on where reads end.
 */
#include "printers.h"

#include "terminal/terminalinputguard.h"

#include <QByteArray>
#include <QByteArrayList>

#include <gtest/gtest.h>

#include <random>

namespace {

// Builds count copies of "1" joined by separator, e.g. parameters(3) gives "1;1;1" and count 0
// gives an empty array; used to push sequences past the 16-parameter limit.
QByteArray parameters(int count, char separator = ';')
{
    QByteArrayList list;
    for (int i = 0; i < count; ++i) {
        list << "1";
    }
    return list.join(separator);
}

// The guard's output for the pieces, fed one after another.
QByteArray filtered(const QByteArrayList &pieces)
{
    // One guard serves every piece, so a held partial character or an open sequence carries over
    // from one piece into the next.
    TerminalInputGuard guard;
    QByteArray out;
    for (const QByteArray &piece : pieces) {
        out += guard.filter(piece);
    }
    return out;
}

TEST(TerminalInputGuardTest, controlSequencesKeepWhatTheParserCanHold)
{
    struct Case
    {
        const char *name;
        QByteArray in;
        QByteArray out;
    };
    // The limits these cases fix: at most 16 parameters, empty ones included (30 semicolons are 31
    // empty parameters, cut to 15 semicolons, which is 16). Sub-parameters share the same count
    // (38 plus 15 colon-separated ones), numbers keep nine digits not counting leading zeros, and
    // whatever follows a cut is dropped up to the final byte. A repeat (final b) passes only after
    // a narrow glyph, otherwise its final becomes CAN (0x18), and ESC 8 becomes CSI ? 1048 l.
    const Case cases[] = {
        {"17 parameters", "\x1b[" + parameters(17) + "m", "\x1b[" + parameters(16) + "m"},
        {"16 parameters pass", "\x1b[" + parameters(16) + "m", "\x1b[" + parameters(16) + "m"},
        {"many sub-parameters", "\x1b[38:" + parameters(40, ':') + "m", "\x1b[38:" + parameters(15, ':') + "m"},
        {"empty parameters count too", "\x1b[" + QByteArray(30, ';') + "H", "\x1b[" + QByteArray(15, ';') + "H"},
        {"what follows the cut is dropped, not joined", "\x1b[" + parameters(16) + ";2345;7m",
         "\x1b[" + parameters(16) + "m"},
        {"leader and intermediates stay", "\x1b[?" + parameters(20) + " q", "\x1b[?" + parameters(16) + " q"},
        {"a long number keeps nine digits", "\x1b[12345678901234567890C", "\x1b[123456789C"},
        {"leading zeros are no digits of the value", "\x1b[000000000000042C", "\x1b[000000000000042C"},
        {"the next sequence counts afresh", "\x1b[" + parameters(16) + "m\x1b[" + parameters(16) + "m",
         "\x1b[" + parameters(16) + "m\x1b[" + parameters(16) + "m"},
        {"an escape inside cancels the count", "\x1b[" + parameters(10) + "\x1b[" + parameters(10) + "m",
         "\x1b[" + parameters(10) + "\x1b[" + parameters(10) + "m"},
        {"text after a sequence passes", "\x1b[1m;;;;1;2;3;4;5;6;7;8;9;0;1;2;3;4;5;6;7",
         "\x1b[1m;;;;1;2;3;4;5;6;7;8;9;0;1;2;3;4;5;6;7"},
        {"a title passes", "\x1b]0;" + parameters(30) + "\x07", "\x1b]0;" + parameters(30) + "\x07"},
        {"a title ended by ESC \\ passes", "\x1b]2;t\x1b\\x", "\x1b]2;t\x1b\\x"},
        {"UTF-8 text passes", "a\xe4\xb8\xad\xf0\x9f\x98\x80", "a\xe4\xb8\xad\xf0\x9f\x98\x80"},
        {"a broken UTF-8 character becomes U+FFFD",
         "\xc5\r\xc5"
         "a",
         "\xef\xbf\xbd\r\xef\xbf\xbd"
         "a"},
        {"a C1 control as text shows nothing", "a\xc2\x98\xc2\xa0", "a\xc2\xa0"},
        {"a stray continuation byte passes",
         "a\x80"
         "b",
         "a\x80"
         "b"},
        {"a repeat of an ASCII glyph passes", "-\x1b[20b", "-\x1b[20b"},
        {"a repeat of a wide glyph is cancelled", "\xe4\xb8\xad\x1b[3b", "\xe4\xb8\xad\x1b[3\x18"},
        {"a repeat of an emoji is cancelled", "\xf0\x9f\x98\x80\x1b[2b", "\xf0\x9f\x98\x80\x1b[2\x18"},
        {"a repeat of a narrow accented glyph passes", "\xc3\xa9\x1b[4b", "\xc3\xa9\x1b[4b"},
        {"a repeat of a box-drawing glyph passes", "\xe2\x94\x80\x1b[9b", "\xe2\x94\x80\x1b[9b"},
        {"a repeat of a glyph with its mark passes", "e\xcc\x81\x1b[2b", "e\xcc\x81\x1b[2b"},
        {"a repeat of a replaced broken character passes", "\xc5\r\x1b[2b", "\xef\xbf\xbd\r\x1b[2b"},
        {"a repeat after a C1 control repeats the glyph before it", "\xe4\xb8\xad\xc2\x85\x1b[2b",
         "\xe4\xb8\xad\x1b[2\x18"},
        {"a repeat of nothing is cancelled", "\x1b[b", "\x1b[\x18"},
        {"a final b with a leader is no repeat", "\x1b[>5b", "\x1b[>5b"},
        {"restoring the cursor becomes its control sequence",
         "\x1b"
         "8x",
         "\x1b[?1048lx"},
        {"an escape with intermediates ending in 8 stays", "\x1b#8", "\x1b#8"},
    };
    // Each case runs twice, once whole and once one byte per filter() call, and both must give the
    // same output.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(filtered({c.in}), c.out);
        // the same, one byte per read
        QByteArrayList bytes;
        for (const char b : c.in) {
            bytes << QByteArray(1, b);
        }
        EXPECT_EQ(filtered(bytes), c.out);
    }
}

TEST(TerminalInputGuardTest, severalDecModesInOneSequenceBecomeOneSequenceEach)
{
    struct Case
    {
        const char *name;
        QByteArray in;
        QByteArray out;
    };
    // A DEC private mode set or reset with several modes becomes one sequence per mode in the same
    // order, and empty modes are dropped, so ?;25;;7h gives two sequences. Another leader, an
    // intermediate, sub-parameters, another final or a cancel leaves it unchanged. A control byte
    // inside is handed on at once, right after the already emitted CSI opener. The 16-parameter
    // cut still applies, so 20 modes give 16 sequences.
    const Case cases[] = {
        {"SGR mouse reports, then clicks (ncurses)", "\x1b[?1006;1000h", "\x1b[?1006h\x1b[?1000h"},
        {"clicks, then SGR mouse reports", "\x1b[?1000;1006h", "\x1b[?1000h\x1b[?1006h"},
        {"alternate screen and cursor keys", "a\x1b[?1049;1hb", "a\x1b[?1049h\x1b[?1hb"},
        {"reset", "\x1b[?1006;1000;1002l", "\x1b[?1006l\x1b[?1000l\x1b[?1002l"},
        {"empty modes are none", "\x1b[?;25;;7h", "\x1b[?25h\x1b[?7h"},
        {"one mode is unchanged", "\x1b[?25l", "\x1b[?25l"},
        {"no mode is unchanged", "\x1b[?h\x1b[?;h", "\x1b[?h\x1b[?;h"},
        {"a control inside acts first", "\x1b[?1006;\r1000h", "\x1b[\r?1006h\x1b[?1000h"},
        {"ANSI modes are unchanged", "\x1b[4;20h", "\x1b[4;20h"},
        {"another leader is unchanged", "\x1b[>1;2h", "\x1b[>1;2h"},
        {"two leaders are unchanged", "\x1b[??1;2h", "\x1b[??1;2h"},
        {"with an intermediate it is another command", "\x1b[?1;2$p\x1b[?1;2 h", "\x1b[?1;2$p\x1b[?1;2 h"},
        {"other finals are unchanged", "\x1b[?1;2m\x1b[?6;1n", "\x1b[?1;2m\x1b[?6;1n"},
        {"sub-parameters are unchanged", "\x1b[?1:2h", "\x1b[?1:2h"},
        {"cancelled", "\x1b[?1;2\x18x", "\x1b[?1;2\x18x"},
        {"ended by another sequence", "\x1b[?1;2\x1b[?3;4h", "\x1b[?1;2\x1b[?3h\x1b[?4h"},
        {"the parser's limits still hold", "\x1b[?" + parameters(20) + "h",
         "\x1b[?1h" + QByteArray("\x1b[?1h").repeated(15)},
        {"endless leading zeros pass as they are", "\x1b[?" + QByteArray(300, '0') + "1;2h",
         "\x1b[?" + QByteArray(300, '0') + "1;2h"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(filtered({c.in}), c.out);
        // Every split point from 1 to size-1 is tried, putting each position of the sequence at
        // the boundary between two filter() calls.
        for (qsizetype cut = 1; cut < c.in.size(); ++cut) {
            SCOPED_TRACE(cut);
            EXPECT_EQ(filtered({c.in.first(cut), c.in.sliced(cut)}), c.out);
        }
    }
}

TEST(TerminalInputGuardTest, stringEndIsHandedOnWholeAcrossReads)
{
    TerminalInputGuard guard;
    EXPECT_EQ(guard.filter("\x1b]0;title\x1b"), QByteArray("\x1b]0;title"));
    // controls inside the string act at once; the escape still waits for its partner
    EXPECT_EQ(guard.filter(QByteArray("\x01\x00", 2)), QByteArray("\x01\x00", 2));
    // The held ESC goes out together with the backslash that completes the terminator.
    EXPECT_EQ(guard.filter("\\after"), QByteArray("\x1b\\after"));

    // an escape that starts something else is handed on with that
    EXPECT_EQ(guard.filter("\x1b]2;t\x1b"), QByteArray("\x1b]2;t"));
    EXPECT_EQ(guard.filter("[" + parameters(20) + "m"), "\x1b[" + parameters(16) + "m");
}

TEST(TerminalInputGuardTest, statusRequestsComeWholeAndOnlyWhenTheParserCanAnswerThem)
{
    struct Case
    {
        const char *name;
        QByteArrayList in;
        QByteArray out;
    };
    // DCS $q status requests are held until their terminator and passed only when the parser
    // answers that request, such as m or "q. Otherwise the body is dropped and CAN follows the DCS
    // opener, as also happens for an empty request, one with a control byte inside, or a 2000-byte
    // body. Other DCS strings pass. A request ended by a new sequence loses its body while the new
    // sequence passes.
    const Case cases[] = {
        {"a known request", {"\x1bP$qm\x1b\\"}, "\x1bP$qm\x1b\\"},
        {"a known request across reads", {"\x1bP$", "q\"q\x07"}, "\x1bP$q\"q\x07"},
        {"an unknown request", {"\x1bP$qx\x1b\\"}, "\x1bP\x18"},
        {"an empty request", {"\x1bP$q\x07"}, "\x1bP\x18"},
        {"a request made of pieces", {"\x1bP$\x01q", "x\x1b\\"}, "\x1bP\x18"},
        {"other device strings", {"\x1bP+q544e\x1b\\"}, "\x1bP+q544e\x1b\\"},
        {"too long for any request", {"\x1bP" + QByteArray(2000, 'a') + "\x1b\\ok"}, "\x1bP\x18ok"},
        {"ended by another sequence", {"\x1bP$qx\x1b[1m"}, "\x1bP\x1b[1m"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(filtered(c.in), c.out);
    }
}

TEST(TerminalInputGuardTest, glyphKeepsSixteenCombiningCharacters)
{
    const QByteArray acute = "\xcc\x81"; // U+0301
    // Of 40 marks after a, only 16 are kept; b starts a new glyph, so its single mark passes.
    EXPECT_EQ(filtered({"a" + acute.repeated(40) + "b" + acute}), "a" + acute.repeated(16) + "b" + acute);
    // each in a text run of its own: the parser keeps gathering them across controls
    EXPECT_EQ(filtered({"a" + (acute + "\x07").repeated(40)}),
              "a" + (acute + "\x07").repeated(16) + QByteArray("\x07").repeated(24));
}

TEST(TerminalInputGuardTest, ownSequenceEndsWhatWasUnderWayButNotAHeldCharacter)
{
    // interject() hands on the guard's own sequence.
    TerminalInputGuard guard;
    EXPECT_EQ(guard.filter("\xe4\xb8"), QByteArray());
    EXPECT_EQ(guard.interject("\x1b[H"), QByteArray("\x1b[H"));
    // A held partial UTF-8 character survives interject() and is completed by the next read.
    EXPECT_EQ(guard.filter("\xad"), QByteArray("\xe4\xb8\xad")); // the held character goes on
    EXPECT_EQ(guard.filter("\x1b]0;t\x1b"), QByteArray("\x1b]0;t"));
    // An OSC string with a held ESC is ended by interject(): the held ESC is not handed on, and
    // the later backslash passes as plain text.
    EXPECT_EQ(guard.interject("\x1b[H"), QByteArray("\x1b[H"));
    EXPECT_EQ(guard.filter("\\"), QByteArray("\\"));
}

TEST(TerminalInputGuardTest, utf8CharacterSplitAcrossReadsIsHandedOnWhole)
{
    TerminalInputGuard guard;
    // A partial character at the end of a read is held and handed on whole once the next read
    // completes it.
    EXPECT_EQ(guard.filter("a\xe4\xb8"), QByteArray("a"));
    EXPECT_EQ(guard.filter("\xad"), QByteArray("\xe4\xb8\xad"));
    EXPECT_EQ(guard.filter("\xf0\x9f"), QByteArray());
    // When a control sequence arrives before the character is complete, the held bytes become
    // U+FFFD (EF BF BD) ahead of it.
    EXPECT_EQ(guard.filter("\x1b[m"), QByteArray("\xef\xbf\xbd\x1b[m"));
}

// Long reads take text, whole characters and plain control sequences in one step; byte by byte
// they go through the parser's states one at a time. Both must hand on the same bytes.
TEST(TerminalInputGuardTest, outputDoesNotDependOnWhereReadsAreCut)
{
    // Fragments span text, C0 controls, CSI at and past the limits, mode lists, keyboard-mode
    // requests, OSC and DCS strings, and whole, partial and invalid UTF-8. They also include C1
    // controls in both UTF-8 and raw-byte form. Some end unterminated, so they interact with
    // whatever fragment follows.
    const QByteArray fragments[] = {
        "plain text ",
        "\r\n",
        "\t",
        "\x07",
        "\x7f",
        "\x18",
        "\x1a",
        QByteArray(1, '\0'),
        "\x1b[0m",
        "\x1b[01;34m",
        "\x1b[38;5;196m",
        "\x1b[38:2::1:2:3m",
        "\x1b[H",
        "\x1b[12;40H",
        "\x1b[K",
        "\x1b[" + parameters(16) + "m",
        "\x1b[" + parameters(17) + "m",
        "\x1b[1234567890C",
        "\x1b[0000000001C",
        "\x1b[5b",
        "\x1b[b",
        "\x1b[?1006;1000h",
        "\x1b[?25l",
        "\x1b[>4;2m",
        "\x1b[>1u",
        "\x1b[<u",
        "\x1b[=5;2u",
        "\x1b[1 q",
        "\x1b[2\x08"
        "A",
        "\x1b[1\x1b[2m",
        "\x1b"
        "8",
        "\x1b"
        "c",
        "\x1b#8",
        "\x1b(B",
        "\x1b[",
        "\x1b]0;title\x07",
        "\x1b]2;t\x1b\\",
        "\x1bP$qm\x1b\\",
        "\x1bP$qx\x1b\\",
        "\x1bP+q\x1b",
        "\xc3\xa9",
        "\xc3",
        "\xe4\xb8\xad",
        "\xe2\x94\x80",
        "\xf0\x9f\x98\x80",
        "\xcc\x81",
        "\xcc\x81\xcc\x81\xcc\x81\xcc\x81",
        "\xc2\x85",
        "\xc2\xad",
        "\x80",
        "\xfe",
        "\xf8\x88\x80\x80\x80",
        "\xe4\xb8",
        "\xc2\x9b"
        "1m",
        "\x9b"
        "1m",
    };
    // Fixed seed 7, so every run builds the same 200 streams of 1 to 24 fragments.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        QByteArray stream;
        const int count = int(random() % 24) + 1;
        for (int i = 0; i < count; ++i) {
            stream += fragments[random() % std::size(fragments)];
        }
        // Percent encoding makes the failing stream printable in the trace.
        SCOPED_TRACE(stream.toPercentEncoding().toStdString());
        QByteArrayList bytes;
        for (const char b : stream) {
            bytes << QByteArray(1, b);
        }
        TerminalInputGuard whole;
        TerminalInputGuard byByte;
        // The byte-by-byte output is the reference. The whole-stream output, the extendedKeys()
        // state it leaves, and every two-piece split must all match it.
        const QByteArray expected = [&] {
            QByteArray out;
            for (const QByteArray &b : bytes) {
                out += byByte.filter(b);
            }
            return out;
        }();
        EXPECT_EQ(whole.filter(stream), expected);
        EXPECT_EQ(whole.extendedKeys(), byByte.extendedKeys());
        for (qsizetype cut = 1; cut < stream.size(); ++cut) {
            EXPECT_EQ(filtered({stream.first(cut), stream.sliced(cut)}), expected) << "cut at " << cut;
        }
    }
}

} // namespace
