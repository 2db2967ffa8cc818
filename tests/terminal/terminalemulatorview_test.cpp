#include "kestrovatest.h"
#include "printers.h"

#include "runner/runner.h"
#include "runner/tools.h"
#include "setup/terminalcontroller.h"
#include "terminal/terminalemulatorview.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A view that can be shown bytes without a process.
class FedView : public TerminalEmulatorView
{
public:
    using TerminalEmulatorView::processOutput;
    using TerminalEmulatorView::TerminalEmulatorView;
};

class TerminalViewTest : public KestrovaTest
{
protected:
    void start(const QString &tool, const QStringList &arguments)
    {
        view.show();
        view.startProcess(tool, arguments, TerminalController::environmentList(Runner::childEnvironment()),
                          QFileInfo(tool).fileName());
    }

    bool showsText(const QString &text, int ms = 10000)
    {
        return waitUntil([&] { return view.screenText().contains(text); }, ms);
    }

    // What a program that echoes its input receives for each action, after it printed `modes`.
    struct MouseCase
    {
        const char *name;
        QByteArray modes;
        std::function<void()> act;
        const char *hex;
    };
    void expectReports(std::initializer_list<MouseCase> cases)
    {
        int n = 0;
        for (const MouseCase &c : cases) {
            SCOPED_TRACE(c.name);
            view.processOutput(c.modes);
            c.act();
            const QString expected = QStringLiteral("%1:%2").arg(++n).arg(QString::fromLatin1(c.hex));
            ASSERT_TRUE(showsText(expected)) << view.screenText().toStdString();
        }
    }

    FedView view{QRect(0, 0, 600, 240)};
};

// The widget size that gives the grid `columns` × `rows`.
QSize sizeFor(const QWidget &view, int columns, int rows)
{
    const QFontMetricsF metrics(view.font());
    return {int(metrics.horizontalAdvance(QLatin1Char('M')) * columns) + 1,
            int(std::ceil(metrics.lineSpacing())) * rows};
}

// Prints every chunk it reads from the terminal, numbered and in hex, with the terminal in raw mode.
const QString kEchoKeys = QStringLiteral("import os, tty\n"
                                         "tty.setraw(0)\n"
                                         "os.write(1, b'keys-ready\\r\\n')\n"
                                         "n = 0\n"
                                         "while True:\n"
                                         "    b = os.read(0, 256)\n"
                                         "    n += 1\n"
                                         "    os.write(1, ('%d:%s\\r\\n' % (n, b.hex())).encode())\n");

TEST_F(TerminalViewTest, keysReachTheProcessAsTerminalBytes)
{
    start(Tools::python3(), {QStringLiteral("-c"), kEchoKeys});
    ASSERT_TRUE(showsText(QStringLiteral("keys-ready")));
    struct Case
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        const char *hex;
    };
    const Case cases[] = {
        {"text", Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), "61"},
        {"non-ASCII text", Qt::Key_Eacute, Qt::NoModifier, QStringLiteral("é"), "c3a9"},
        {"Return", Qt::Key_Return, Qt::NoModifier, QString(), "0d"},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, QString(), "7f"},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, QString(), "09"},
        {"Shift-Tab", Qt::Key_Backtab, Qt::ShiftModifier, QString(), "1b5b5a"},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, QString(), "1b"},
        {"Up", Qt::Key_Up, Qt::NoModifier, QString(), "1b5b41"},
        {"Down", Qt::Key_Down, Qt::NoModifier, QString(), "1b5b42"},
        {"Right", Qt::Key_Right, Qt::NoModifier, QString(), "1b5b43"},
        {"Left", Qt::Key_Left, Qt::NoModifier, QString(), "1b5b44"},
        {"Home", Qt::Key_Home, Qt::NoModifier, QString(), "1b5b48"},
        {"End", Qt::Key_End, Qt::NoModifier, QString(), "1b5b46"},
        {"Page Up", Qt::Key_PageUp, Qt::NoModifier, QString(), "1b5b357e"},
        {"Page Down", Qt::Key_PageDown, Qt::NoModifier, QString(), "1b5b367e"},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, QString(), "1b5b337e"},
        {"Ctrl-C", Qt::Key_C, Qt::ControlModifier, QString(), "03"},
        {"Ctrl-D", Qt::Key_D, Qt::ControlModifier, QString(), "04"},
        {"Ctrl-R", Qt::Key_R, Qt::ControlModifier, QString(), "12"},
        {"Alt-b", Qt::Key_B, Qt::AltModifier, QStringLiteral("b"), "1b62"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, c.text);
        QApplication::sendEvent(&view, &press);
        const QString expected = QStringLiteral("%1:%2").arg(++n).arg(QString::fromLatin1(c.hex));
        ASSERT_TRUE(showsText(expected)) << view.screenText().toStdString();
    }

    // a paste sends the clipboard's text, line breaks as Return
    QGuiApplication::clipboard()->setText(QStringLiteral("ab\ncd"));
    view.paste();
    EXPECT_TRUE(showsText(QStringLiteral("%1:61620d6364").arg(++n))) << view.screenText().toStdString();
}

TEST_F(TerminalViewTest, wheelAndMouseReachFullScreenProgramsAsCommonTerminalsSendThem)
{
    start(Tools::python3(), {QStringLiteral("-c"), kEchoKeys});
    ASSERT_TRUE(showsText(QStringLiteral("keys-ready")));
    const QFontMetricsF metrics(view.font());
    const QPointF cell(metrics.horizontalAdvance(QLatin1Char('M')), std::ceil(metrics.lineSpacing()));
    const QPointF at(cell.x() * 4.5, cell.y() * 2.5); // row 2, column 4
    const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(at, view.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &event);
    };
    // the modes as if the program had printed them
    expectReports({
        {"full-screen program: a line down is the Down key", "\x1b[?1049h", [&] { wheel(-40, Qt::NoModifier); },
         "1b5b42"},
        {"in cursor-key mode", "\x1b[?1h", [&] { wheel(40, Qt::NoModifier); }, "1b4f41"},
        {"mouse reports: a notch", "\x1b[?1000h\x1b[?1006h", [&] { wheel(120, Qt::NoModifier); },
         "1b5b3c36343b353b334d"},
        {"mouse reports: a press", "", [&] { QTest::mousePress(&view, Qt::LeftButton, {}, at.toPoint()); },
         "1b5b3c303b353b334d"},
        {"mouse reports: its release", "", [&] { QTest::mouseRelease(&view, Qt::LeftButton, {}, at.toPoint()); },
         "1b5b3c303b353b336d"},
        {"Shift keeps the wheel and the mouse for the view", "",
         [&] {
             wheel(120, Qt::ShiftModifier);
             QTest::mouseClick(&view, Qt::LeftButton, Qt::ShiftModifier, at.toPoint());
             QTest::keyClick(&view, Qt::Key_A);
         },
         "61"},
    });
}

TEST_F(TerminalViewTest, programThatSetsSeveralMouseModesAtOnceGetsSgrReports)
{
    start(Tools::python3(), {QStringLiteral("-c"), kEchoKeys});
    ASSERT_TRUE(showsText(QStringLiteral("keys-ready")));
    const QFontMetricsF metrics(view.font());
    const QPointF at(metrics.horizontalAdvance(QLatin1Char('M')) * 4.5, std::ceil(metrics.lineSpacing()) * 2.5);
    // the modes as ncurses sends them, several in one sequence
    expectReports({
        {"SGR first: a click", "\x1b[?1049;1h\x1b[?1006;1000h",
         [&] { QTest::mousePress(&view, Qt::LeftButton, {}, at.toPoint()); }, "1b5b3c303b353b334d"},
        {"its release", "", [&] { QTest::mouseRelease(&view, Qt::LeftButton, {}, at.toPoint()); },
         "1b5b3c303b353b336d"},
        {"the wheel", "",
         [&] {
             QWheelEvent event(at, view.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                               Qt::NoScrollPhase, false);
             QApplication::sendEvent(&view, &event);
         },
         "1b5b3c36353b353b334d"},
        {"clicks first: a click", "\x1b[?1000;1006l\x1b[?1000;1006h",
         [&] { QTest::mouseClick(&view, Qt::RightButton, {}, at.toPoint()); }, "1b5b3c323b353b334d"},
    });
}

TEST_F(TerminalViewTest, largeOutputArrivesWholeWhileTheWindowStaysResponsive)
{
    // 8 MB without pause, then numbered lines that fill the scroll-back
    const QString program = QStringLiteral("import sys\n"
                                           "sys.stdout.write(('y' * 79 + '\\n') * 100000)\n"
                                           "for i in range(9000):\n"
                                           "    sys.stdout.write('%06d %s\\n' % (i, 'x' * 70))\n");
    view.resize(sizeFor(view, 100, 24));
    int turns = 0; // of the event loop while output arrives
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++turns; });
    QObject::connect(&view, &TerminalEmulatorView::firstOutput, &tick, [&] { tick.start(0); });
    QObject::connect(&view, &TerminalEmulatorView::processExited, &tick, &QTimer::stop);
    QSignalSpy exited(&view, &TerminalEmulatorView::processExited);
    start(Tools::python3(), {QStringLiteral("-c"), program});
    ASSERT_TRUE(waitUntil([&] { return exited.count() == 1; }));
    // each turn takes a bounded slice, so so much output takes many turns
    EXPECT_GE(turns, 8);

    QStringList history;
    const int rows = view.gridSize().height();
    for (int offset = view.scrollbackLineCount(); offset > -rows; offset -= rows) {
        view.setScrollOffset(std::max(0, offset));
        history << view.screenText().split(QLatin1Char('\n')).mid(std::max(0, -offset));
    }
    QStringList numbered;
    QStringList expected;
    for (const QString &line : history) {
        if (!line.startsWith(QLatin1Char('y')) && !line.isEmpty() && line.front().isDigit()) {
            numbered << line;
        }
    }
    for (int i = 0; i < 9000; ++i) {
        expected << QStringLiteral("%1 %2").arg(i, 6, 10, QLatin1Char('0')).arg(QString(70, QLatin1Char('x')));
    }
    EXPECT_EQ(numbered, expected);
    EXPECT_EQ(history.filter(QStringLiteral("Der Prozess wurde beendet (Status 0).")).size(), 1);
}

TEST_F(TerminalViewTest, processThatEndsIsReapedAndTheViewSaysSo)
{
    QSignalSpy exited(&view, &TerminalEmulatorView::processExited);
    start(Tools::sh(), {QStringLiteral("-c"), QStringLiteral("echo bye-now; exit 3")});
    ASSERT_TRUE(waitUntil([&] { return exited.count() == 1; }));
    EXPECT_EQ(exited.first().first().toInt(), 3);
    EXPECT_FALSE(view.isRunning());
    EXPECT_TRUE(view.screenText().contains(QLatin1String("bye-now")));
    EXPECT_TRUE(view.screenText().contains(QStringLiteral("Der Prozess wurde beendet (Status 3).")));
    // already waited for: no zombie left behind
    errno = 0;
    EXPECT_EQ(::waitpid(pid_t(view.processId()), nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);

    // one process per view: a second start does nothing
    view.startProcess(Tools::sh(), {QStringLiteral("-c"), QStringLiteral("echo again")}, {}, QStringLiteral("sh"));
    EXPECT_FALSE(view.isRunning());
    EXPECT_EQ(calls(QStringLiteral("sh")).size(), 1);
}

TEST_F(TerminalViewTest, processThatCannotStartIsShownInTheView)
{
    view.resize(1600, 240); // room for the whole message on one row
    start(toolsDir() + QStringLiteral("/no-such-shell"), {});
    EXPECT_FALSE(view.isRunning());
    EXPECT_TRUE(view.screenText().contains(
        QStringLiteral("Das Terminal konnte „%1/no-such-shell“ nicht starten").arg(toolsDir())))
        << view.screenText().toStdString();
}

TEST_F(TerminalViewTest, childGetsItsOwnTerminalAndNoneOfOurFileDescriptors)
{
    // a descriptor of ours without close-on-exec, where the child would find it
    const int ours = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(ours, 0);
    ASSERT_EQ(::dup2(ours, 200), 200);
    start(Tools::sh(),
          {QStringLiteral("-c"), QStringLiteral("if [ -e /proc/$$/fd/200 ]; then echo fd-leaked; else echo "
                                                "fd-clean; fi; [ -t 0 ] && echo on-a-tty; sleep 5")});
    EXPECT_TRUE(showsText(QStringLiteral("on-a-tty"))) << view.screenText().toStdString();
    EXPECT_TRUE(view.screenText().contains(QLatin1String("fd-clean"))) << view.screenText().toStdString();
    ::close(200);
    ::close(ours);
}

TEST_F(TerminalViewTest, pseudoTerminalFollowsTheWidgetSize)
{
    start(Tools::sh(), {QStringLiteral("-c"), QStringLiteral("while read line; do stty size; done")});
    const QFontMetricsF metrics(view.font());
    view.resize(int(metrics.horizontalAdvance(QLatin1Char('M')) * 50) + 2, int(std::ceil(metrics.lineSpacing())) * 9);
    EXPECT_EQ(view.gridSize(), QSize(50, 9));
    view.send(QStringLiteral("\n"));
    EXPECT_TRUE(showsText(QStringLiteral("9 50"))) << view.screenText().toStdString();
}

TEST_F(TerminalViewTest, wheelReachesTheScrollBackAndTypingReturnsToTheScreen)
{
    start(Tools::sh(), {QStringLiteral("-c"), QStringLiteral("seq 1 300; echo seq-done; cat")});
    ASSERT_TRUE(showsText(QStringLiteral("seq-done")));
    EXPECT_GE(view.scrollbackLineCount(), 280);
    EXPECT_FALSE(view.screenText().contains(QStringLiteral("\n150\n")));

    QWheelEvent up(QPointF(10, 10), view.mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120 * 50), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &up);
    EXPECT_EQ(view.scrollOffset(), 150);
    EXPECT_TRUE(view.screenText().contains(QStringLiteral("\n150\n"))) << view.screenText().toStdString();

    QTest::keyClick(&view, Qt::Key_X);
    EXPECT_EQ(view.scrollOffset(), 0);
}

TEST_F(TerminalViewTest, dragSelectsTextThatCopyPutsOnTheClipboard)
{
    start(Tools::sh(), {QStringLiteral("-c"), QStringLiteral("echo first-line; echo second-line; cat")});
    ASSERT_TRUE(showsText(QStringLiteral("second-line")));
    const QFontMetricsF metrics(view.font());
    const qreal row = std::ceil(metrics.lineSpacing());
    const qreal column = metrics.horizontalAdvance(QLatin1Char('M'));

    // from the start of the first row to the sixth character of the second
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(1, int(row / 2)));
    QTest::mouseMove(&view, QPoint(int(column * 5.5), int(row * 1.5)));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(int(column * 5.5), int(row * 1.5)));
    EXPECT_EQ(view.selectedText(), QStringLiteral("first-line\nsecond"));

    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::sendEvent(&view, &copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("first-line\nsecond"));
}

TEST_F(TerminalViewTest, dragSelectsEveryCellThePointerPassedOver)
{
    view.show();
    view.processOutput("second-line");
    const QFontMetricsF metrics(view.font());
    const qreal row = std::ceil(metrics.lineSpacing());
    const qreal column = metrics.horizontalAdvance(QLatin1Char('M'));
    struct Case
    {
        const char *name;
        qreal from; // in cells
        qreal to;
        const char *selected;
    };
    const Case cases[] = {
        {"from the right half of a cell", 1.75, 4.25, "econ"},
        {"right to left", 4.25, 1.75, "econ"},
        {"right to left from the right half", 4.75, 1.25, "econ"},
        {"into the next cell's left half", 1.75, 2.1, "ec"},
        {"within a cell, less than half of it", 1.25, 1.6, ""},
        {"within a cell, half of it", 1.2, 1.8, "e"},
        {"past the right edge", 7.5, 500, "line"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint from(int(std::round(column * c.from)), int(row / 2));
        const QPoint to(int(std::round(column * c.to)), int(row / 2));
        QTest::mousePress(&view, Qt::LeftButton, {}, from);
        QTest::mouseMove(&view, to);
        QTest::mouseRelease(&view, Qt::LeftButton, {}, to);
        EXPECT_EQ(view.selectedText(), QString::fromUtf8(c.selected));
    }
}

} // namespace

namespace {

TEST_F(TerminalViewTest, controlSequencesTooLongForTheParserLeaveTheViewStanding)
{
    // 17 parameters, and 40 sub-parameters: more than libvterm's parser has room for
    start(Tools::sh(),
          {QStringLiteral("-c"), QStringLiteral("printf '\\033[1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1m'; "
                                                "printf '\\033[38:%s1m' $(seq 40 | sed 's/.*/1:/' | tr -d '\\n'); "
                                                "printf '\\033[0mstill-here\\n'; cat")});
    EXPECT_TRUE(showsText(QStringLiteral("still-here"))) << view.screenText().toStdString();
}

TEST_F(TerminalViewTest, wideGlyphCutByANarrowerScreenComesBackBlank)
{
    FedView fed{QRect(0, 0, 600, 240)};
    fed.show(); // a hidden widget gets its resizes only when shown
    const int rows = fed.gridSize().height();
    // "x中" scrolls off the top as the last line of the scroll-back
    fed.processOutput("x\xe4\xb8\xad" + QByteArray("\r\n").repeated(rows));
    ASSERT_EQ(fed.scrollbackLineCount(), 1);

    fed.resize(sizeFor(fed, 2, rows)); // 中 now begins in the last column
    ASSERT_EQ(fed.gridSize(), QSize(2, rows));
    fed.resize(sizeFor(fed, 2, rows + 1)); // the line comes back from the scroll-back
    EXPECT_EQ(fed.scrollbackLineCount(), 0);
    EXPECT_EQ(fed.screenText().section(QLatin1Char('\n'), 0, 0), QStringLiteral("x"));
}

TEST_F(TerminalViewTest, scrollMarginBelowAShrunkenGridIsReset)
{
    FedView fed{QRect(0, 0, 600, 240)};
    fed.show();
    fed.resize(sizeFor(fed, 20, 11));
    // a scroll region of the last row alone, the cursor in the second row
    fed.processOutput("\x1b[11r\x1b[2;3H");
    fed.resize(sizeFor(fed, 20, 4));
    ASSERT_EQ(fed.gridSize(), QSize(20, 4));
    fed.processOutput("x");
    EXPECT_EQ(fed.screenText().section(QLatin1Char('\n'), 1, 1), QStringLiteral("  x")); // the cursor stayed
    fed.processOutput("\r\n\n\n\n\nafter");
    EXPECT_TRUE(fed.screenText().endsWith(QLatin1String("after"))) << fed.screenText().toStdString();
}

TEST_F(TerminalViewTest, cursorAboveAShrunkenGridIsPutBackOnIt)
{
    FedView fed{QRect(0, 0, 600, 240)};
    fed.show();
    fed.resize(sizeFor(fed, 11, 11));
    // text in the last row, the cursor in the first: shrinking scrolls the cursor's row away
    fed.processOutput("\x1b[11;1Hbottom\x1b[H");
    fed.resize(sizeFor(fed, 11, 4));
    ASSERT_EQ(fed.gridSize(), QSize(11, 4));
    fed.processOutput("\x1b[Ktop");
    EXPECT_EQ(fed.screenText().section(QLatin1Char('\n'), 0, 0), QStringLiteral("top"));
    EXPECT_TRUE(fed.screenText().endsWith(QLatin1String("bottom"))) << fed.screenText().toStdString();
}

TEST_F(TerminalViewTest, savedCursorBelowAShrunkenGridIsRestoredOntoIt)
{
    FedView fed{QRect(0, 0, 600, 240)};
    fed.show();
    fed.resize(sizeFor(fed, 11, 11));
    fed.processOutput("\x1b[11;5H\x1b"
                      "7\x1b[H"); // saved in the last row
    fed.resize(sizeFor(fed, 11, 4));
    fed.processOutput("\x1b"
                      "8x");
    EXPECT_EQ(fed.screenText().section(QLatin1Char('\n'), 3, 3), QStringLiteral("    x"));
}

TEST_F(TerminalViewTest, statusRequestTheParserCannotAnswerIsDropped)
{
    FedView fed{QRect(0, 0, 600, 240)};
    fed.processOutput("\x1bP$qx\x1b\\\x1bP$q\x1b\\still-here");
    EXPECT_EQ(fed.screenText().section(QLatin1Char('\n'), 0, 0), QStringLiteral("still-here"));
}

TEST_F(TerminalViewTest, repeatsNarrowGlyphsAndShowsNothingForC1Controls)
{
    struct Case
    {
        const char *name;
        QByteArray output;
        QString text;
    };
    const Case cases[] = {
        {"an accented letter", "\xc3\xa9\x1b[4b|", QStringLiteral("ééééé|")},
        {"a box-drawing line", "\xe2\x94\x80\x1b[9b|", QStringLiteral("──────────|")},
        {"ASCII", "-\x1b[3b|", QStringLiteral("----|")},
        {"a wide glyph is not repeated", "\xe4\xb8\xad\x1b[3b|", QStringLiteral("中|")},
        {"a C1 control as text",
         "a\xc2\x85\xc2\x9b"
         "b",
         QStringLiteral("ab")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FedView fed(QRect(0, 0, 600, 240));
        fed.processOutput(c.output);
        EXPECT_EQ(fed.screenText().split(QLatin1Char('\n')).first(), c.text);
    }
}

TEST_F(TerminalViewTest, characterSplitAroundAShrinkingGridStaysWhole)
{
    // fewer rows make the view put the cursor back on the grid between two pieces of output
    view.resize(sizeFor(view, 40, 10));
    view.processOutput("\x1b[10;1Hab\xe6\x97");
    view.resize(sizeFor(view, 40, 5));
    view.processOutput("\xa5"
                       "c");
    EXPECT_TRUE(view.screenText().contains(QStringLiteral("ab日c"))) << view.screenText().toStdString();
}

TEST(TerminalPasteTest, pastedTextLosesTheMarksOfABracketedPaste)
{
    struct Case
    {
        const char *name;
        QString in;
        QString out;
    };
    const Case cases[] = {
        {"closing mark", QStringLiteral("echo hi\x1b[201~rm -rf x\n"), QStringLiteral("echo hirm -rf x\n")},
        {"opening mark", QStringLiteral("\x1b[200~ls"), QStringLiteral("ls")},
        {"a mark made of the pieces of another", QStringLiteral("a\x1b[20\x1b[201~1~b"), QStringLiteral("ab")},
        {"other escapes stay", QStringLiteral("\x1b[1mbold\x1b[0m"), QStringLiteral("\x1b[1mbold\x1b[0m")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TerminalEmulatorView::pastable(c.in), c.out);
    }
}

// Turns bracketed paste on, then prints in hex what it read up to the first closing mark.
const QString kReadPaste = QStringLiteral("import os, tty\n"
                                          "tty.setraw(0)\n"
                                          "os.write(1, b'\\x1b[?2004hpaste-ready\\r\\n')\n"
                                          "b = b''\n"
                                          "while b'\\x1b[201~' not in b:\n"
                                          "    b += os.read(0, 256)\n"
                                          "os.write(1, ('got:%s\\r\\n' % b.hex()).encode())\n"
                                          "os.read(0, 1)\n");

TEST_F(TerminalViewTest, pasteCannotEndABracketedPasteEarly)
{
    view.resize(1600, 240); // room for the whole answer on one row
    start(Tools::python3(), {QStringLiteral("-c"), kReadPaste});
    ASSERT_TRUE(showsText(QStringLiteral("paste-ready")));
    QGuiApplication::clipboard()->setText(QStringLiteral("ab\x1b[201~\ncd"));
    view.paste();
    // ESC [ 2 0 0 ~, "ab", Return, "cd", ESC [ 2 0 1 ~
    EXPECT_TRUE(showsText(QStringLiteral("got:1b5b3230307e61620d63641b5b3230317e"))) << view.screenText().toStdString();
}

} // namespace
