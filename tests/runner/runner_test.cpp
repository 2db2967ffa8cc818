/*
 * Checks the Runner process launcher end to end. runSync and run collect the merged output and the
 * exit status; a child that cannot start gives -1 with a reason; and a child gets only descriptors
 * 0 to 2 and a filtered environment. Commands scripted with addRule log each call, and calls() and
 * logPosition() read that log back to check order, working folder and environment. Cancel handles
 * are chained with Cancel::after so each one waits for the one before. The cancel tests cover
 * termination, the kill after the grace, processes the command started, and helpers in a session
 * of their own. The last tests cover name lookup, building the login PATH once, and forEachOnPool
 * on a full pool.
 */
#include "descriptors.h"
#include "kestrovatest.h"
#include "printers.h"

#include "runner/runner.h"
#include "runner/tools.h"

#include <QCoroTask>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <thread>

namespace {

// Adds nothing to KestrovaTest; the tests below share its setup of scripted tools and the call
// log.
class RunnerTest : public KestrovaTest
{
};

// The folders computeLoginPATH appends after the shell's own, in this order, skipping any already
// present; a shell that gives nothing usable leads to exactly this list.
QString fixedFolders()
{
    return QDir::homePath() +
           QStringLiteral("/.local/bin:/opt/homebrew/bin:/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin");
}

// One shell script, with the exit status and the merged output that runSync must give back for it.
struct OutputCase
{
    const char *name;
    const char *script;
    int status;
    QString out;
};

TEST_F(RunnerTest, collectsBothStreamsInOrderThroughOnePipe)
{
    // Each script tests one rule: stderr lands between stdout lines in the order written; stdin is
    // at end of file, so cat returns at once; an invalid byte becomes U+FFFD while exit status 3
    // still comes through; trailing line breaks are not trimmed.
    const OutputCase cases[] = {
        {"interleaved", "echo one; echo two >&2; echo three", 0, QStringLiteral("one\ntwo\nthree\n")},
        {"stdin is at end-of-file", "cat; echo done", 0, QStringLiteral("done\n")},
        {"invalid UTF-8", "printf 'a\\377b'; exit 3", 3, QStringLiteral("a\uFFFDb")},
        {"final line break kept", "printf 'x\\n\\n'", 0, QStringLiteral("x\n\n")},
    };
    for (const OutputCase &c : cases) {
        SCOPED_TRACE(c.name);
        const ShellResult result = Runner::runSync(Tools::sh(), {QStringLiteral("-c"), QString::fromUtf8(c.script)});
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, c.out);
    }
}

TEST_F(RunnerTest, outputLargerThanAPipeBufferCompletes)
{
    // 300000 bytes is more than a pipe buffer holds on common systems, so the run only completes
    // if output is drained while the child still writes; each zero byte becomes one x, so the
    // length must be exactly 300000.
    const ShellResult result =
        Runner::runSync(Tools::sh(), {QStringLiteral("-c"), QStringLiteral("head -c 300000 /dev/zero | tr '\\0' x")});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out.size(), 300000);
}

TEST_F(RunnerTest, waitsForAGrandchildThatKeepsTheOutputOpen)
{
    // The backgrounded subshell inherits the output pipe and writes 0.3 s after sh itself has
    // exited; getting "late" shows the runner reads until every writer has closed the pipe, not
    // just until its direct child exits.
    const ShellResult result =
        Runner::runSync(Tools::sh(), {QStringLiteral("-c"), QStringLiteral("(sleep 0.3; echo late) & echo early")});
    EXPECT_EQ(result.out, QStringLiteral("early\nlate\n"));
}

TEST_F(RunnerTest, childThatCannotStartGivesMinusOneAndTheReason)
{
    // The not-executable case below relies on this call leaving the xcrun tool unrunnable.
    makeUnrunnable(QStringLiteral("xcrun"));
    struct StartCase
    {
        const char *name;
        QString path;
        std::optional<QString> cwd;
    };
    // Three ways a start fails before any script runs: no file, a file without execute permission,
    // and a working folder that does not exist; each must give status -1 and a non-empty message,
    // not a shell exit code.
    const StartCase cases[] = {
        {"missing file", toolsDir() + QStringLiteral("/no-such-tool"), std::nullopt},
        {"not executable", Tools::xcrun(), std::nullopt},
        {"missing working folder", Tools::sh(), toolsDir() + QStringLiteral("/no-such-folder")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ShellResult result = Runner::runSync(c.path, {QStringLiteral("-c"), QStringLiteral("true")}, c.cwd);
        EXPECT_EQ(result.status, -1);
        EXPECT_FALSE(result.out.isEmpty());
    }
}

TEST_F(RunnerTest, theChildGetsNoDescriptorOfOursAboveTwo)
{
    // Keeps a descriptor open that a child could inherit; the assertion makes sure it sits above
    // the standard three, so the listing below would show it.
    const InheritableDescriptor held;
    ASSERT_GT(held.number(), 2);
    // The listing comes from /proc, so the expectation holds on Linux; only 0, 1 and 2 may appear
    // there.
    const ShellResult result = Runner::runSync(Tools::sh(), {QStringLiteral("-c"), QStringLiteral("ls /proc/$$/fd")});
    EXPECT_EQ(result.out, QStringLiteral("0\n1\n2\n"));
}

TEST_F(RunnerTest, runsInTheGivenFolderWithTheChildEnvironment)
{
    // The variable exists only around the run, so its absence in the logged environment can only
    // come from the runner dropping it; unsetting it at once keeps it out of later tests.
    qputenv("ANTHROPIC_API_KEY", "secret");
    addRule(Rule(QStringLiteral("xcodebuild")).args({QStringLiteral("-version")}).out(QStringLiteral("Xcode 16.2\n")));
    const ShellResult result = Runner::runSync(Tools::xcodebuild(), {QStringLiteral("-version")}, home());
    qunsetenv("ANTHROPIC_API_KEY");

    EXPECT_EQ(result, (ShellResult{0, QStringLiteral("Xcode 16.2\n")}));
    const QList<Call> log = calls(QStringLiteral("xcodebuild"));
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].cwd, home());
    // The child's PATH is the computed login PATH, not the test process's own.
    EXPECT_EQ(log[0].env.value(QStringLiteral("PATH")), Runner::loginPATH());
    EXPECT_FALSE(log[0].env.contains(QStringLiteral("ANTHROPIC_API_KEY")));
}

TEST_F(RunnerTest, runResumesOnTheCallersThreadWithoutBlockingIt)
{
    // The task must not be ready right after run returns, so the 0.2 s sleep does not block the
    // caller; waitFor then spins an event loop until the task ends.
    auto task = Runner::run(Tools::sh(), {QStringLiteral("-c"), QStringLiteral("sleep 0.2; echo ok")});
    EXPECT_FALSE(task.isReady());
    const ShellResult result = QCoro::waitFor(std::move(task));
    EXPECT_EQ(result, (ShellResult{0, QStringLiteral("ok\n")}));
}

TEST_F(RunnerTest, cancelEndsTheRunningCommandAndStartsNoOther)
{
    struct TermCase
    {
        const char *name;
        const char *onTerm;
        int lingerMs;
        int status;
        bool endLogged; // a kill leaves the stand-in no time to log its end
    };
    // onTerm sets what the tool does on SIGTERM: exit at once, keep going 300 ms and then exit, or
    // ignore it. The first two end with status SIGTERM; the third only ends by SIGKILL once the
    // runner's grace is over, so its status is SIGKILL.
    const TermCase cases[] = {
        {"dies at once", "die", 0, SIGTERM, true},
        {"cleans up first", "linger", 300, SIGTERM, true},
        {"ignores the termination and is killed after the grace", "ignore", 0, SIGKILL, false},
    };
    const QStringList build{QStringLiteral("xcodebuild"), QStringLiteral("build")};
    const QStringList list{QStringLiteral("simctl"), QStringLiteral("list")};
    for (const TermCase &c : cases) {
        SCOPED_TRACE(c.name);
        clearCalls();
        clearRules();
        // The 600000 ms delay keeps the build running until the cancel, so any end it logs comes
        // from the termination.
        addRule(Rule(QStringLiteral("xcrun"))
                    .args({QStringLiteral("xcodebuild"), QStringLiteral("**")})
                    .delay(600000)
                    .onTerm(QString::fromLatin1(c.onTerm), c.lingerMs));
        // after({}) gives a handle with nothing before it to wait for.
        const Runner::Cancel cancel = Runner::Cancel::after({});
        QCoro::Task<ShellResult> running = Runner::run(Tools::xcrun(), build, std::nullopt, cancel);
        // Waiting for the logged call makes the cancel hit a running command instead of one that
        // was never started.
        ASSERT_TRUE(waitUntil([&] { return calls(QStringLiteral("xcrun")).size() == 1; }));
        EXPECT_FALSE(cancel.hasEnded());

        cancel.cancel();
        const ShellResult ended = QCoro::waitFor(std::move(running));
        EXPECT_EQ(ended.status, c.status) << ended.out.toStdString();
        // A negative position means the pid logged no end record, so the comparison turns the log
        // into the expected flag.
        EXPECT_EQ(logPosition(calls(QStringLiteral("xcrun")).constFirst().pid, LogRecord::end) >= 0, c.endLogged);
        EXPECT_TRUE(cancel.hasEnded());

        // A run on an already cancelled handle is refused with -1 and a reason, and the call count
        // staying at 1 shows no second xcrun process began.
        const ShellResult refused = QCoro::waitFor(Runner::run(Tools::xcrun(), list, std::nullopt, cancel));
        EXPECT_EQ(refused.status, -1);
        EXPECT_FALSE(refused.out.isEmpty());
        EXPECT_EQ(calls(QStringLiteral("xcrun")).size(), 1);
    }
}

TEST_F(RunnerTest, cancelAlsoEndsWhatTheCommandStarted)
{
    const QString started = toolsDir() + QStringLiteral("/started");
    // The script backgrounds a sleep, touches the marker, then waits for the sleep; "never" would
    // only be printed if that wait returned normally.
    const QStringList script{QStringLiteral("-c"),
                             QStringLiteral("sleep 60 & touch '%1'; wait; echo never").arg(started)};
    const Runner::Cancel cancel = Runner::Cancel::after({});
    QCoro::Task<ShellResult> running = Runner::run(Tools::sh(), script, std::nullopt, cancel);
    // The marker shows the background sleep exists before the cancel, so the cancel has to end it
    // as well.
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(started); }));

    cancel.cancel();
    // the background sleep holds the output too: only its end lets the run return long before a minute
    ASSERT_TRUE(waitUntil([&] { return running.isReady(); }));
    const ShellResult result = QCoro::waitFor(std::move(running));
    // The status is the signal that ended the shell, as in the single-command cases above.
    EXPECT_EQ(result.status, SIGTERM);
    EXPECT_FALSE(result.out.contains(QLatin1String("never")));
}

TEST_F(RunnerTest, cancelDoesNotWaitForAHelperInASessionOfItsOwn)
{
    const QString setsid = QStringLiteral("/usr/bin/setsid");
    // setsid starts the helper in a new session; the test is skipped where that program is
    // missing.
    if (!QFileInfo(setsid).isExecutable()) {
        GTEST_SKIP() << "no setsid here";
    }
    // the helper keeps the output open far longer than any wait below
    const QString helperPid = toolsDir() + QStringLiteral("/helper.pid");
    // The helper writes its pid to a .part file and renames it, so the pid file only ever appears
    // complete; exec keeps that pid for the sleep that holds the output open.
    const QStringList script{QStringLiteral("-c"),
                             QStringLiteral("%1 sh -c 'echo $$ > \"%2.part\"; mv \"%2.part\" \"%2\"; exec sleep 60' & "
                                            "echo started; wait")
                                 .arg(setsid, helperPid)};
    const Runner::Cancel cancel = Runner::Cancel::after({});
    QCoro::Task<ShellResult> running = Runner::run(Tools::sh(), script, std::nullopt, cancel);
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(helperPid); }));
    const pid_t helper = readFile(helperPid).trimmed().toInt();
    ASSERT_GT(helper, 0);
    // Kills the helper whenever the test leaves, whatever the outcome, since the cancel leaves it
    // running.
    const auto endHelper = qScopeGuard([helper] { ::kill(helper, SIGKILL); });

    cancel.cancel();
    // The task must become ready while the helper still holds the output pipe open for a minute.
    ASSERT_TRUE(waitUntil([&] { return running.isReady(); }));
    const ShellResult result = QCoro::waitFor(std::move(running));
    EXPECT_EQ(result.status, SIGTERM);
    EXPECT_EQ(result.out, QStringLiteral("started\n"));
    EXPECT_TRUE(cancel.hasEnded());
    // Signal 0 only tests that the process still exists; 0 means the cancel did not reach the
    // helper.
    EXPECT_EQ(::kill(helper, 0), 0); // not ours: it was left alone

    // the project's next operation is not held up by it either
    const Runner::Cancel next = Runner::Cancel::after(cancel);
    const ShellResult after = QCoro::waitFor(
        Runner::run(Tools::sh(), {QStringLiteral("-c"), QStringLiteral("echo next")}, std::nullopt, next));
    EXPECT_EQ(after, (ShellResult{0, QStringLiteral("next\n")}));
}

TEST_F(RunnerTest, commandsOfAHandleStartOnceThoseOfTheHandlesBeforeHaveEnded)
{
    // The build lingers 400 ms after SIGTERM, long enough that a list command started too early
    // would log its start before the build's end.
    addRules({Rule(QStringLiteral("xcrun"))
                  .args({QStringLiteral("xcodebuild"), QStringLiteral("**")})
                  .delay(600000)
                  .onTerm(QStringLiteral("linger"), 400),
              Rule(QStringLiteral("xcrun"))
                  .args({QStringLiteral("simctl"), QStringLiteral("**")})
                  .out(QStringLiteral("{}"))});
    const QStringList build{QStringLiteral("xcodebuild"), QStringLiteral("build")};
    const QStringList list{QStringLiteral("simctl"), QStringLiteral("list")};

    const Runner::Cancel first = Runner::Cancel::after({});
    QCoro::Task<ShellResult> stopped = Runner::run(Tools::xcrun(), build, std::nullopt, first);
    ASSERT_TRUE(waitUntil([&] { return calls(QStringLiteral("xcrun")).size() == 1; }));
    first.cancel();
    // a handle stopped before it ran anything still keeps the next one waiting for the first
    const Runner::Cancel second = Runner::Cancel::after(first);
    second.cancel();
    const Runner::Cancel third = Runner::Cancel::after(second);
    // second cannot count as ended while first's build is still lingering.
    EXPECT_FALSE(second.hasEnded());

    const ShellResult next = QCoro::waitFor(Runner::run(Tools::xcrun(), list, std::nullopt, third));
    EXPECT_EQ(next.status, 0);
    const QList<Call> log = calls(QStringLiteral("xcrun"));
    ASSERT_EQ(log.size(), 2);
    // In the shared log, the build's end record must come before the list command's start record.
    const qsizetype firstEnded = logPosition(log[0].pid, LogRecord::end);
    ASSERT_GE(firstEnded, 0);
    EXPECT_LT(firstEnded, logPosition(log[1].pid, LogRecord::start));
    EXPECT_EQ(QCoro::waitFor(std::move(stopped)).status, SIGTERM);
    EXPECT_TRUE(second.hasEnded());
}

// Awaits one run and reports whether the coroutine resumed on the application's main thread rather
// than on a pool thread.
QCoro::Task<bool> resumesOnMainThread()
{
    const QStringList arguments{QStringLiteral("-c"), QStringLiteral("true")};
    co_await Runner::run(Tools::sh(), arguments);
    co_return QThread::currentThread() == qApp->thread();
}

TEST_F(RunnerTest, coroutineContinuesOnTheMainThread)
{
    EXPECT_TRUE(QCoro::waitFor(resumesOnMainThread()));
}

TEST_F(RunnerTest, bareNamesAreLookedUpOnTheLoginPathOrRunThroughEnv)
{
    addRule(Rule(QStringLiteral("claude"))
                .args({QStringLiteral("--version")})
                .out(QStringLiteral("2.1.348 (Claude Code)\n")));
    // A bare name found on the login PATH runs directly, with the output set by its rule.
    const ShellResult found = QCoro::waitFor(Runner::run(QStringLiteral("claude"), {QStringLiteral("--version")}));
    EXPECT_EQ(found.out, QStringLiteral("2.1.348 (Claude Code)\n"));

    // A name found nowhere is handed to env, and env's exit status 127 and message naming the tool
    // come back as the result.
    const ShellResult missing =
        QCoro::waitFor(Runner::run(QStringLiteral("kestrova-no-such-tool"), {QStringLiteral("x")}));
    EXPECT_EQ(missing.status, 127);
    EXPECT_TRUE(missing.out.contains(QStringLiteral("kestrova-no-such-tool")));
    const QList<Call> env = calls(QStringLiteral("env"));
    ASSERT_EQ(env.size(), 1);
    // env receives the name followed by the original arguments, with nothing inserted.
    EXPECT_EQ(env[0].args, (QStringList{QStringLiteral("kestrova-no-such-tool"), QStringLiteral("x")}));
}

TEST_F(RunnerTest, whichFindsExecutablesOnTheLoginPath)
{
    // which gives the full path in the tools folder, or nullopt; the last check shows that folder
    // comes first on the login PATH during tests.
    EXPECT_EQ(Runner::which(QStringLiteral("claude")), tool(QStringLiteral("claude")));
    EXPECT_EQ(Runner::which(QStringLiteral("kestrova-no-such-tool")), std::nullopt);
    EXPECT_TRUE(Runner::loginPATH().startsWith(toolsDir() + QLatin1Char(':')));
}

TEST_F(RunnerTest, loginPathKeepsTheShellsFoldersAndAddsTheUsualOnesOnce)
{
    struct ShellCase
    {
        const char *name;
        Rule shell;
        QString expected;
    };
    // The shell's printed PATH is split on colons. A failing shell adds nothing. Empty pieces and
    // exact duplicates are skipped, while "/usr/bin/" stays apart from "/usr/bin". Text a start-up
    // file prints before the PATH stays inside the first piece.
    const ShellCase cases[] = {
        {"failing shell",
         Rule(QStringLiteral("zsh"))
             .args({QStringLiteral("-lc"), QStringLiteral("*")})
             .exit(1)
             .out(QStringLiteral("/a")),
         fixedFolders()},
        {"duplicates skipped, trailing slash differs",
         Rule(QStringLiteral("zsh"))
             .args({QStringLiteral("-lc"), QStringLiteral("*")})
             .out(QStringLiteral("/a::/usr/bin:/usr/bin/")),
         QStringLiteral("/a:/usr/bin:/usr/bin/:") + QDir::homePath() +
             QStringLiteral("/.local/bin:/opt/homebrew/bin:/usr/local/bin:/bin:/usr/sbin:/sbin")},
        {"start-up chatter ends up in the pieces",
         Rule(QStringLiteral("zsh"))
             .args({QStringLiteral("-lc"), QStringLiteral("*")})
             .out(QStringLiteral("hello\n/x")),
         QStringLiteral("hello\n/x:") + fixedFolders()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        clearRules();
        addRule(c.shell);
        EXPECT_EQ(Runner::computeLoginPATH(), c.expected);
    }
    const QList<Call> shells = calls(QStringLiteral("zsh"));
    ASSERT_FALSE(shells.isEmpty());
    // The shell is run with -lc and prints PATH through printf %s, so no trailing line break is
    // added.
    EXPECT_EQ(shells[0].args, (QStringList{QStringLiteral("-lc"), QStringLiteral("printf %s \"$PATH\"")}));
}

TEST_F(RunnerTest, childEnvironmentDropsKeysAndSetsDefaults)
{
    // Each of these variables must be missing from the child environment, even though all are set
    // here.
    const char *keys[] = {"ANTHROPIC_API_KEY", "ANTHROPIC_AUTH_TOKEN", "CLAUDE_CODE_OAUTH_TOKEN", "OPENAI_API_KEY",
                          "CODEX_API_KEY"};
    for (const char *key : keys) {
        qputenv(key, "secret");
    }
    qputenv("TERM", "vt100");
    qputenv("LANG", "en_GB.UTF-8");
    Environment env = Runner::childEnvironment();
    for (const char *key : keys) {
        EXPECT_FALSE(env.contains(QString::fromLatin1(key))) << key;
        qunsetenv(key);
    }
    EXPECT_EQ(env.value(QStringLiteral("PATH")), Runner::loginPATH());
    EXPECT_EQ(env.value(QStringLiteral("TERM")), QStringLiteral("vt100"));
    EXPECT_EQ(env.value(QStringLiteral("LANG")), QStringLiteral("en_GB.UTF-8"));

    const QByteArray term = qgetenv("TERM");
    qunsetenv("TERM");
    qunsetenv("LANG");
    // With TERM and LANG both unset, childEnvironment fills in xterm-256color and the German UTF-8
    // locale.
    env = Runner::childEnvironment();
    EXPECT_EQ(env.value(QStringLiteral("TERM")), QStringLiteral("xterm-256color"));
    EXPECT_EQ(env.value(QStringLiteral("LANG")), QStringLiteral("de_DE.UTF-8"));
    qputenv("TERM", term);
}

// In a fresh process (a death test re-runs the program), the first two concurrent users of the
// search path start one login shell between them.
TEST_F(RunnerTest, concurrentFirstUsersRunTheLoginShellOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The 200 ms delay keeps the first computation running while the second thread asks; the exit
    // code is 0 only if exactly one zsh call was logged.
    EXPECT_EXIT(
        {
            addRule(Rule(QStringLiteral("zsh"))
                        .args({QStringLiteral("-lc"), QStringLiteral("*")})
                        .delay(200)
                        .out(QStringLiteral("/p")));
            std::thread a([] { Runner::which(QStringLiteral("claude")); });
            std::thread b([] { Runner::which(QStringLiteral("claude")); });
            a.join();
            b.join();
            std::exit(calls(QStringLiteral("zsh")).size() == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(RunnerPoolTest, forEachOnPoolCallsEveryIndexOnceEvenWhenThePoolHasNoFreeThread)
{
    // One round with a free pool, and one after every pool thread has been taken.
    for (const bool poolBusy : {false, true}) {
        SCOPED_TRACE(poolBusy ? "every pool thread busy" : "free pool");
        // long commands can hold every thread of the pool; the caller then does all the work
        QSemaphore release;
        QSemaphore started;
        QSemaphore ended;
        int blockers = 0;
        if (poolBusy) {
            for (;;) {
                // Each blocker reports that it started, then holds its thread until release.
                std::function<void()> blocker = [&] {
                    Runner::Handover::take();
                    started.release();
                    release.acquire();
                    ended.release();
                };
                Runner::Handover::give();
                // tryStart fails once no thread is free, which ends the loop with blockers
                // counting the held threads.
                if (!Runner::pool()->tryStart(std::move(blocker))) {
                    break;
                }
                ++blockers;
            }
            // Waits until every blocker runs, so the pool is really full before forEachOnPool is
            // called.
            started.acquire(blockers);
        }
        std::vector<int> calls(1000, 0);
        // With a full pool the calling thread has to run all 1000 indices itself; each counter
        // must end at exactly 1.
        Runner::forEachOnPool(qsizetype(calls.size()), [&calls](qsizetype i) { ++calls[size_t(i)]; });
        release.release(blockers);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), 1), qsizetype(calls.size()));
        // Waits for the blockers to finish, so the next round and later tests start with a free
        // pool.
        ended.acquire(blockers);
    }
}

} // namespace
