#include "kestrovatest.h"
#include "printers.h"

#include "widgets/terminalemulatorview.h"
#include "platform/tools.h"
#include "runner/runner.h"
#include "setup/terminalcontroller.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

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

    TerminalEmulatorView view{QRect(0, 0, 600, 240)};
};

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
    QTest::mouseMove(&view, QPoint(int(column * 6), int(row * 1.5)));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(int(column * 6), int(row * 1.5)));
    EXPECT_EQ(view.selectedText(), QStringLiteral("first-line\nsecond"));

    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::sendEvent(&view, &copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("first-line\nsecond"));
}

} // namespace
