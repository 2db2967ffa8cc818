/*
 * Tests the TerminalController, which owns one terminal view and its login shell, and
 * TerminalPane, which borrows that view while shown. The first fixture injects a RecordingView
 * through the factory, so starts and typed text are recorded without a process. TerminalShellTest
 * uses the real emulator view and finds shell launches in the recorded calls of the zsh tool.
 * Across these tests the controller starts the shell on the first repair or when a pane appears,
 * keeps it across panes, types a quoted cd when a folder is given, and holds commands back while a
 * job of the shell reads the terminal.
 */
#include "kestrovatest.h"
#include "printers.h"
#include "recordingview.h"

#include "runner/runner.h"
#include "runner/tools.h"
#include "setup/terminalcontroller.h"
#include "setup/terminalpane.h"
#include "terminal/terminalemulatorview.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

class TerminalControllerTest : public KestrovaTest
{
protected:
    RecordingView *recording = nullptr; // set by the controller's view factory below
    // The factory runs during construction, so recording is set before any run, as the first test
    // checks with view() == recording.
    TerminalController controller{[this](const QRect &frame) {
        recording = new RecordingView(frame);
        return recording;
    }};
};

TEST_F(TerminalControllerTest, startsWithAHiddenPaneAndNoShell)
{
    EXPECT_FALSE(controller.visible());
    EXPECT_FALSE(controller.started());
    EXPECT_EQ(controller.view(), recording);
    // Default frame of 600×240 and a 12 point system fixed font while no pane hosts the view.
    EXPECT_EQ(recording->geometry(), QRect(0, 0, 600, 240));
    EXPECT_EQ(recording->font().pointSize(), 12);
    EXPECT_EQ(recording->font().family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    EXPECT_TRUE(recording->starts.isEmpty());
}

TEST_F(TerminalControllerTest, firstRepairBeforeThePaneExistsStartsTheShellOnceAndTypesTheCommand)
{
    // Two runs cause one visibility change and one shell start; each command run with true is sent
    // with a newline.
    QSignalSpy shown(&controller, &TerminalController::visibleChanged);
    controller.run(QStringLiteral("sudo xcodebuild -license accept"), true);
    controller.run(QStringLiteral("claude"), true);

    EXPECT_TRUE(controller.visible());
    EXPECT_EQ(shown.count(), 1);
    EXPECT_TRUE(controller.started());
    ASSERT_EQ(recording->starts.size(), 1);
    const RecordingView::Start &start = recording->starts.first();
    EXPECT_EQ(start.executable, Tools::zsh());
    EXPECT_EQ(start.arguments, QStringList{QStringLiteral("-l")});
    // The leading dash in the process name marks a login shell by Unix convention, matching the -l
    // argument; no working directory is set.
    EXPECT_EQ(start.processName, QStringLiteral("-zsh"));
    EXPECT_EQ(start.currentDirectory, std::nullopt);
    EXPECT_EQ(recording->sent,
              (QStringList{QStringLiteral("sudo xcodebuild -license accept\n"), QStringLiteral("claude\n")}));
    // not in a window yet, so the focus stays where it was
    EXPECT_FALSE(recording->hasFocus());
    EXPECT_NE(QApplication::focusWidget(), recording);
}

TEST_F(TerminalControllerTest, typesTheFolderChangeAndTheCommandAsTheRepairAsks)
{
    struct Case
    {
        const char *name;
        QString command;
        bool run;
        std::optional<QString> folder;
        QStringList sent;
    };
    // With run false no newline follows the command, but a folder's cd line always ends in one. A
    // single quote in the folder closes the quoting, adds an escaped quote and reopens it, so '
    // becomes '\''; spaces stay inside the quotes.
    const Case cases[] = {
        {"run false leaves the command on the prompt",
         QStringLiteral("claude"),
         false,
         std::nullopt,
         {QStringLiteral("claude")}},
        {"single quotes in the folder",
         QStringLiteral("claude"),
         true,
         QStringLiteral("/Users/anna/Tom's App"),
         {QStringLiteral("cd '/Users/anna/Tom'\\''s App'\n"), QStringLiteral("claude\n")}},
        {"spaces in the folder",
         QStringLiteral("ls"),
         false,
         QStringLiteral("/Users/anna/My Apps"),
         {QStringLiteral("cd '/Users/anna/My Apps'\n"), QStringLiteral("ls")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        recording->sent.clear();
        controller.run(c.command, c.run, c.folder);
        EXPECT_EQ(recording->sent, c.sent);
    }
}

TEST_F(TerminalControllerTest, shellEnvironmentHasNoKeysAndAlwaysATerminalTypeAndLanguage)
{
    const QByteArray term = qgetenv("TERM");
    const QByteArray lang = qgetenv("LANG");
    qunsetenv("TERM");
    qunsetenv("LANG");
    // The keys are set only around run, because the start records the environment of that moment;
    // the variables are restored right after.
    qputenv("ANTHROPIC_API_KEY", "sk-secret");
    qputenv("OPENAI_API_KEY", "sk-other");
    controller.run(QStringLiteral("claude"), true);
    qunsetenv("ANTHROPIC_API_KEY");
    qunsetenv("OPENAI_API_KEY");
    qputenv("TERM", term);
    qputenv("LANG", lang);

    ASSERT_EQ(recording->starts.size(), 1);
    const QStringList environment = recording->starts.first().environment;
    // TERM and LANG are unset here, so these values come from the controller itself, and PATH is
    // the login search path.
    EXPECT_TRUE(environment.contains(QStringLiteral("TERM=xterm-256color")));
    EXPECT_TRUE(environment.contains(QStringLiteral("LANG=de_DE.UTF-8")));
    EXPECT_TRUE(environment.contains(QStringLiteral("PATH=") + Runner::loginPATH()));
    for (const QString &entry : environment) {
        EXPECT_FALSE(entry.startsWith(QLatin1String("ANTHROPIC_API_KEY=")));
        EXPECT_FALSE(entry.startsWith(QLatin1String("OPENAI_API_KEY=")));
    }
}

TEST_F(TerminalControllerTest, environmentListMakesOneNameValueStringPerEntry)
{
    const Environment environment{{QStringLiteral("A"), QStringLiteral("1")},
                                  {QStringLiteral("B"), QStringLiteral("x=y z")},
                                  {QStringLiteral("EMPTY"), QString()}};
    // A value may contain '=' and spaces and is kept unchanged, and an empty value yields "NAME=";
    // the list is sorted so the check does not depend on its order.
    QStringList list = TerminalController::environmentList(environment);
    list.sort();
    EXPECT_EQ(list, (QStringList{QStringLiteral("A=1"), QStringLiteral("B=x=y z"), QStringLiteral("EMPTY=")}));
}

TEST_F(TerminalControllerTest, paneStartsTheShellAndHandsTheViewBackWhenRemoved)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *pane = new TerminalPane(&controller, &window);
    layout->addWidget(pane);
    window.show();

    // Showing the pane alone starts the shell and reparents the view into it, inside margins of 8
    // by 6.
    EXPECT_TRUE(controller.started());
    EXPECT_EQ(recording->starts.size(), 1);
    EXPECT_EQ(recording->parentWidget(), pane);
    EXPECT_EQ(pane->layout()->contentsMargins(), QMargins(8, 6, 8, 6));

    // a repair while shown moves the focus into the terminal
    controller.run(QStringLiteral("claude"), true);
    EXPECT_EQ(window.focusWidget(), recording);

    // Deleting the pane leaves the view alive with no parent; a new pane adopts the same view
    // without a second start.
    delete pane; // hiding the pane
    ASSERT_NE(controller.view(), nullptr);
    EXPECT_EQ(recording->parentWidget(), nullptr);

    auto *again = new TerminalPane(&controller, &window); // showing it again
    layout->addWidget(again);
    EXPECT_EQ(controller.view(), recording);
    EXPECT_EQ(recording->parentWidget(), again);
    EXPECT_EQ(recording->starts.size(), 1);
}

// The real view with the stand-in zsh, which becomes an interactive /bin/sh on a terminal.
class TerminalShellTest : public KestrovaTest
{
protected:
    // zsh calls other than the one-time search-path query
    QList<Call> loginShells() const
    {
        QList<Call> shells = calls(QStringLiteral("zsh"));
        // Calls whose first argument is -lc are dropped; the rest are interactive starts, and the
        // tests expect exactly one.
        shells.removeIf([](const Call &call) { return call.args.value(0) == QLatin1String("-lc"); });
        return shells;
    }
};

TEST_F(TerminalShellTest, typedCommandRunsInTheLoginShellAndSurvivesHidingThePane)
{
    TerminalController controller;
    QWidget window;
    window.resize(900, 320);
    auto *layout = new QVBoxLayout(&window);
    auto *pane = new TerminalPane(&controller, &window);
    layout->addWidget(pane);
    window.show();
    TerminalEmulatorView *view = controller.view();

    ASSERT_TRUE(waitUntil([&] { return loginShells().size() == 1; }));
    const Call shell = loginShells().first();
    EXPECT_EQ(shell.argv0, QStringLiteral("-zsh"));
    EXPECT_EQ(shell.args, QStringList{QStringLiteral("-l")});
    EXPECT_EQ(shell.env.value(QStringLiteral("PATH")), Runner::loginPATH());
    EXPECT_FALSE(shell.env.value(QStringLiteral("TERM")).isEmpty());

    // The arithmetic expansion makes "kestrova-42" appear only as the shell's output, never as the
    // echo of typed keys.
    QTest::keyClicks(view, QStringLiteral("echo kestrova-$((40+2))"));
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return view->screenText().contains(QLatin1String("kestrova-42")); }))
        << view->screenText().toStdString();

    // The process id before and after replacing the pane proves the same shell kept running.
    const qint64 pid = view->processId();
    delete pane;
    auto *again = new TerminalPane(&controller, &window);
    layout->addWidget(again);
    EXPECT_EQ(controller.view(), view);
    EXPECT_EQ(view->processId(), pid);
    EXPECT_TRUE(view->isRunning());
    EXPECT_TRUE(view->screenText().contains(QLatin1String("kestrova-42")));

    // a repair in a folder whose name has a quote and a space lands in that folder
    const QString folder = TestWorld::temp() + QStringLiteral("/Tom's App");
    QDir().mkpath(folder);
    controller.run(QStringLiteral("pwd"), true, folder);
    ASSERT_TRUE(waitUntil([&] { return view->screenText().contains(folder + QLatin1Char('\n')); }))
        << view->screenText().toStdString();
    EXPECT_EQ(loginShells().size(), 1);
}

TEST_F(TerminalShellTest, commandTypedBeforeTheShellIsReadyShowsOnceAfterItsPrompt)
{
    TerminalController controller;
    TerminalEmulatorView *view = controller.view();
    // Counts the view's firstOutput signal, which is expected to fire once for this shell.
    QSignalSpy printed(view, &TerminalEmulatorView::firstOutput);
    // the first repair starts the shell: the command waits for its prompt, so the terminal does
    // not echo it before the shell's line editing does
    controller.run(QStringLiteral("echo shown-$((40+2))"), true);
    ASSERT_TRUE(waitUntil([&] { return view->screenText().contains(QLatin1String("shown-42\n")); }))
        << view->screenText().toStdString();
    EXPECT_EQ(printed.count(), 1);
    // The command text appears once, so it was typed only after the prompt rather than also shown
    // earlier by the terminal.
    EXPECT_EQ(view->screenText().count(QLatin1String("echo shown-")), 1) << view->screenText().toStdString();
    // after the prompt ("$ ", or "# " for root)
    EXPECT_TRUE(view->screenText().contains(QRegularExpression(QStringLiteral("[$#] echo shown-"))))
        << view->screenText().toStdString();
}

// The shell's own process has the terminal again: a job it started has ended.
bool atPrompt(const TerminalEmulatorView *view)
{
    // Both helpers need a running process that has printed something; they differ only in whether
    // the shell or one of its jobs owns the terminal.
    return view->isRunning() && view->hasPrinted() && view->processOwnsTerminal();
}

// A job of the shell reads the terminal, as sudo does while it asks for a password.
bool jobReads(const TerminalEmulatorView *view)
{
    return view->isRunning() && view->hasPrinted() && !view->processOwnsTerminal();
}

TEST_F(TerminalShellTest, aRepairWaitsWhileAProgramReadsTheTerminalAndIsTypedOnceTheShellIsBack)
{
    TerminalController controller;
    TerminalEmulatorView *view = controller.view();
    // The program blocks on read, so the next repair must wait instead of becoming its input.
    controller.run(QStringLiteral("sh -c 'read x; echo got-$x'"), true);
    ASSERT_TRUE(waitUntil([&] { return jobReads(view); })) << view->screenText().toStdString();

    controller.run(QStringLiteral("echo second-$((40+2))"), true);
    // This line answers the read; the queued second command is typed only after the program ends,
    // so "got-echo" never appears.
    view->send(QStringLiteral("answer\n")); // the person answers the program
    ASSERT_TRUE(waitUntil([&] { return view->screenText().contains(QLatin1String("second-42\n")); }))
        << view->screenText().toStdString();
    EXPECT_TRUE(view->screenText().contains(QLatin1String("got-answer\n"))) << view->screenText().toStdString();
    EXPECT_FALSE(view->screenText().contains(QLatin1String("got-echo"))) << view->screenText().toStdString();
    EXPECT_TRUE(atPrompt(view));
}

TEST_F(TerminalShellTest, twoWaitingRepairsAreTypedOneAtATimeEachIntoTheShell)
{
    TerminalController controller;
    TerminalEmulatorView *view = controller.view();
    controller.run(QStringLiteral("sh -c 'read x; echo got-$x'"), true);
    ASSERT_TRUE(waitUntil([&] { return jobReads(view); })) << view->screenText().toStdString();

    // both wait; the first asks for input itself, which the second must not become
    controller.run(QStringLiteral("sh -c 'read y; echo got2-$y'"), true);
    controller.run(QStringLiteral("echo third-$((1+2))"), true);
    // "one" answers the first program; the second is then typed and its own read holds back the
    // third until "two" arrives.
    view->send(QStringLiteral("one\n"));
    // the second is on the screen once typed, and then it is its program that reads
    ASSERT_TRUE(waitUntil([&] {
        return view->screenText().contains(QLatin1String("read y; echo got2-$y'")) && jobReads(view);
    })) << view->screenText().toStdString();
    view->send(QStringLiteral("two\n"));
    ASSERT_TRUE(waitUntil([&] { return view->screenText().contains(QLatin1String("third-3\n")); }))
        << view->screenText().toStdString();
    EXPECT_TRUE(view->screenText().contains(QLatin1String("got2-two\n"))) << view->screenText().toStdString();
    EXPECT_TRUE(view->screenText().contains(QLatin1String("got-one\n"))) << view->screenText().toStdString();
    EXPECT_FALSE(view->screenText().contains(QLatin1String("got2-echo"))) << view->screenText().toStdString();
}

} // namespace
