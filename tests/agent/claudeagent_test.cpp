/*
 * Exercises ClaudeAgent against a scripted claude tool: rules added with addRule decide what each
 * invocation prints, writes to error output and how it exits, and calls() returns the recorded
 * invocations with arguments, working folder, standard input and environment. Tests drive the
 * agent through run(), or through m_agent.run directly when they must act while it works, then
 * compare the delivered events and recorded calls. Covered are the command line, event order and
 * live delivery, every way a run ends (result, exit without result, stop, cancel, missing or
 * unstartable tool), cleanup of the child and what it started, plus login status and the offered
 * models.
 */
#include "agentscript.h"
#include "descriptors.h"
#include "kestrovatest.h"
#include "printers.h"
#include "processes.h"

#include "agent/claudeagent.h"
#include "platform/delays.h"
#include "runner/runner.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

namespace {

using Events = QList<AgentEvent>;
using Finished = AgentEvent::Finished;
using Session = AgentEvent::Session;
using Step = AgentEvent::Step;
using Text = AgentEvent::Text;

// The prompt holds a line break, non-ASCII text and double quotes, so matching stdinText shows it
// reaches standard input unchanged.
const QString s_prompt = QStringLiteral("Baue eine Wetter-App.\nMit Sonne ☀️ und \"Regen\"");
const QString s_session = QStringLiteral("5b8e1c2a-3f4d-4e6a-9b7c-1d2e3f4a5b6c");

// Expected text when the child ends without a result: stopped(0) or stopped(1) for a plain exit,
// stopped(15) when a stop or cancel ends a child that wrote no error output.
QString stopped(int code)
{
    return QStringLiteral("Claude Code wurde beendet (Code %1).").arg(code);
}

class ClaudeAgentTest : public KestrovaTest
{
protected:
    void SetUp() override
    {
        KestrovaTest::SetUp();
        // Every run uses this folder as its working folder; one start case deletes it to make the
        // start fail.
        m_folder = home() + QStringLiteral("/Documents/Kestrova/Wetter/app");
        QDir().mkpath(m_folder);
    }

    void TearDown() override
    {
        // One test shrinks delays to a tenth; resetting the scale keeps that from reaching later
        // tests.
        Delays::setScale(1.0);
        KestrovaTest::TearDown();
    }

    // Runs the agent to its end and returns every event it handed over.
    Events run(std::optional<QString> sessionID = std::nullopt, const QString &model = QStringLiteral("sonnet"))
    {
        Events events;
        // waitFor drives the run to its end; each event must arrive on the application's main
        // thread.
        QCoro::waitFor(m_agent.run(s_prompt, m_folder, sessionID, model, [&events](const AgentEvent &event) {
            EXPECT_EQ(QThread::currentThread(), qApp->thread());
            events << event;
        }));
        return events;
    }

    QString m_folder;
    ClaudeAgent m_agent;
};

// Twelve arguments every run starts with, the model at index 5; the session flag and its value
// follow, making the fourteen checked below with the session value at index 13.
QStringList fixedArguments(const QString &model)
{
    return {
        QStringLiteral("-p"),
        QStringLiteral("--output-format"),
        QStringLiteral("stream-json"),
        QStringLiteral("--verbose"),
        QStringLiteral("--model"),
        model,
        QStringLiteral("--permission-mode"),
        QStringLiteral("acceptEdits"),
        QStringLiteral("--allowedTools"),
        QStringLiteral("Read,Write,Edit,MultiEdit,Glob,Grep,Bash(xcodebuild *),Bash(ls *),Bash(python3 .kestrova/*),"
                       "Bash(swift .kestrova/*)"),
        QStringLiteral("--append-system-prompt"),
        QStringLiteral(
            "Du baust gerade eine iPhone-App für eine Person, die nicht programmiert. Antworte am Ende in ihrer "
            "Sprache "
            "mit 1–3 kurzen, freundlichen Sätzen, was sich in der App geändert hat und was sie jetzt ausprobieren "
            "kann. Keine Fachbegriffe, keine Dateinamen, kein Code, keine Befehle in dieser Antwort. Wenn ein "
            "wichtiges Detail fehlt, frag kurz nach, statt zu raten. Halte dich an CLAUDE.md."),
    };
}

TEST_F(ClaudeAgentTest, startsTheAgentWithItsCommandLineAndThePromptOnStandardInput)
{
    // A key set in the test's environment must not reach the child, as checked below.
    qputenv("ANTHROPIC_API_KEY", "sk-secret");
    addRule(AgentScript().init().result(QStringLiteral("Fertig!")).rule());

    // Three runs: no session gives --session-id with a fresh id, a session gives --resume with it,
    // and an empty session still gives --resume with an empty value. The model goes through as
    // given, even one the test calls unknown.
    const Events fresh = run();
    const Events resumed = run(s_session, QStringLiteral("claude-unknown-model"));
    const Events emptySession = run(QString(), QStringLiteral("opus"));
    qunsetenv("ANTHROPIC_API_KEY");

    const QList<Call> log = calls(QStringLiteral("claude"));
    ASSERT_EQ(log.size(), 3);
    for (const Call &call : log) {
        EXPECT_EQ(call.cwd, m_folder);
        EXPECT_EQ(call.stdinText, s_prompt);
        // The child's PATH is the login PATH from Runner, not whatever the test process has.
        EXPECT_EQ(call.env.value(QStringLiteral("PATH")), Runner::loginPATH());
        EXPECT_FALSE(call.env.contains(QStringLiteral("ANTHROPIC_API_KEY")));
        ASSERT_EQ(call.args.size(), 14);
    }
    const QString newSession = log[0].args.at(13);
    EXPECT_EQ(log[0].args, fixedArguments(QStringLiteral("sonnet")) << QStringLiteral("--session-id") << newSession);
    // The fresh id must have version-4 UUID form: lower-case hex, 4 opening the third group and 8,
    // 9, a or b the fourth.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"))
            .match(newSession)
            .hasMatch())
        << newSession.toStdString();
    EXPECT_EQ(log[1].args, fixedArguments(QStringLiteral("claude-unknown-model"))
                               << QStringLiteral("--resume") << s_session);
    EXPECT_EQ(log[2].args, fixedArguments(QStringLiteral("opus")) << QStringLiteral("--resume") << QString());

    // the new session comes back only through the agent's own events
    EXPECT_EQ(fresh, (Events{Session{newSession}, Session{newSession}, Finished{QStringLiteral("Fertig!"), false}}));
    // Init and result lines both carry the session, so each run reports it twice; the resumed run
    // starts with the session it was given.
    EXPECT_EQ(resumed.first(), AgentEvent(Session{s_session}));
    EXPECT_EQ(emptySession.last(), AgentEvent(Finished{QStringLiteral("Fertig!"), false}));
    // A finished run leaves the agent without a process.
    EXPECT_EQ(m_agent.process(), nullptr);
}

// Both the run's child and the quota probe from refreshQuota write the descriptors they hold into
// a file; only standard input, output and error may appear, although an extra inheritable
// descriptor stays open in the test the whole time.
TEST_F(ClaudeAgentTest, theAgentAndItsProbeGetNoDescriptorOfOursAboveTwo)
{
    const QString runList = TestWorld::temp() + QStringLiteral("/run-fds");
    const QString probeList = TestWorld::temp() + QStringLiteral("/probe-fds");
    addRule(AgentScript().init().result(QStringLiteral("Fertig!")).rule().script(listDescriptorsInto(runList)));
    addRule(AgentScript().init().result(QStringLiteral("ok")).probeRule().script(listDescriptorsInto(probeList)));
    const InheritableDescriptor held;

    run();
    QCoro::waitFor(ClaudeAgent::refreshQuota());

    EXPECT_EQ(readFile(runList), QByteArray("0\n1\n2\n"));
    EXPECT_EQ(readFile(probeList), QByteArray("0\n1\n2\n"));
}

TEST_F(ClaudeAgentTest, handsOverTheEventsOfATurnInOrder)
{
    // A message of three blocks: the thinking block must yield nothing, the text and the Glob tool
    // use one event each.
    const QJsonArray mixed{
        QJsonObject{{QStringLiteral("type"), QStringLiteral("thinking")},
                    {QStringLiteral("thinking"), QStringLiteral("Plan")}},
        QJsonObject{{QStringLiteral("type"), QStringLiteral("text")},
                    {QStringLiteral("text"), QStringLiteral("Ich lege los.")}},
        QJsonObject{{QStringLiteral("type"), QStringLiteral("tool_use")},
                    {QStringLiteral("id"), QStringLiteral("toolu_1")},
                    {QStringLiteral("name"), QStringLiteral("Glob")},
                    {QStringLiteral("input"), QJsonObject{{QStringLiteral("pattern"), QStringLiteral("**/*.swift")}}}},
    };
    // The raw line is no JSON and yields nothing, so the nine events are session, text, Glob step,
    // Write step, quota, Bash step, text, session and finished.
    addRule(AgentScript(s_session)
                .init()
                .message(mixed)
                .raw(QStringLiteral("not json at all"))
                .write(m_folder + QStringLiteral("/Wetter/ContentView.swift"))
                .rateLimit(QStringLiteral("allowed"), AgentScript::Window{0.25, 1767225600}, std::nullopt)
                .bash(QStringLiteral("xcodebuild -scheme Wetter build"))
                .text(QStringLiteral("Deine App zeigt jetzt das Wetter."))
                .result(QStringLiteral("Deine App zeigt jetzt das Wetter."))
                .rule());

    Events events = run();

    ASSERT_EQ(events.size(), 9);
    // The quota sits fifth and is checked on its own, since its updated time is the moment of
    // reading; removing it lets the rest compare exactly.
    auto *update = std::get_if<AgentEvent::QuotaUpdate>(&events[4]);
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->quota.fiveHour, (Quota::Window{0.25, QDateTime::fromSecsSinceEpoch(1767225600, Qt::UTC)}));
    events.removeAt(4);
    EXPECT_EQ(events, (Events{
                          Session{s_session},
                          Text{QStringLiteral("Ich lege los.")},
                          Step{QStringLiteral("Sehe mich im Projekt um"), QStringLiteral("Glob")},
                          Step{QStringLiteral("Schreibe ContentView.swift"), QStringLiteral("Write")},
                          Step{QStringLiteral("Prüfe, ob alles kompiliert"), QStringLiteral("Bash")},
                          Text{QStringLiteral("Deine App zeigt jetzt das Wetter.")},
                          Session{s_session},
                          Finished{QStringLiteral("Deine App zeigt jetzt das Wetter."), false},
                      }));
}

TEST_F(ClaudeAgentTest, eventsArriveWhileTheAgentIsStillWorking)
{
    // the agent finishes only once the test has seen its first text, so a run that waited for
    // the end of the output would never get the result; the last line has no line break
    const QString result = AgentScript(s_session).result(QStringLiteral("Fertig")).lines().constFirst();
    // The script polls for the go file up to 300 times at 0.05 s, about 15 s, and only then prints
    // the result; if the file never comes no result is printed.
    addRule(
        AgentScript(s_session)
            .init()
            .text(QStringLiteral("Ich fange an."))
            .rule()
            .script(QStringLiteral("i=0; while [ ! -e \"$KESTROVA_TOOLS_DIR/go\" ] && [ $i -lt 300 ]; do "
                                   "sleep 0.05; i=$((i+1)); done; [ -e \"$KESTROVA_TOOLS_DIR/go\" ] && printf '%s' '") +
                    result + QStringLiteral("'")));

    Events events;
    QCoro::waitFor(
        m_agent.run(s_prompt, m_folder, std::nullopt, QStringLiteral("sonnet"), [&events](const AgentEvent &event) {
            events << event;
            if (std::holds_alternative<Text>(event)) {
                // Writing go on the first Text is what lets the script finish, so the run ends
                // only if events are delivered as they are read.
                writeFile(toolsDir() + QStringLiteral("/go"), "");
            }
        }));

    EXPECT_EQ(events, (Events{Session{s_session}, Text{QStringLiteral("Ich fange an.")}, Session{s_session},
                              Finished{QStringLiteral("Fertig"), false}}));
}

TEST_F(ClaudeAgentTest, stopsReadingAtTheResultAndTerminatesAChildThatLingers)
{
    // a child that is still there a while after its result gets the termination signal
    Delays::setScale(0.1);
    // The script prints a text after its result, then traps TERM to leave a terminated file and
    // waits on a background sleep whose streams are detached, so it lingers with no further output
    // until the shortened delay runs out.
    addRule(AgentScript(s_session)
                .init()
                .result(QStringLiteral("Fertig"))
                .text(QStringLiteral("Das hier liest niemand mehr."))
                .rule()
                .script(QStringLiteral("trap 'touch \"$KESTROVA_TOOLS_DIR/terminated\"; exit 143' TERM; "
                                       "sleep 60 </dev/null >/dev/null 2>&1 & wait")));

    const Events events = run();

    // Nothing after the result line is handed over, and the terminated file proves the lingering
    // child got the termination signal.
    EXPECT_EQ(events, (Events{Session{s_session}, Session{s_session}, Finished{QStringLiteral("Fertig"), false}}));
    EXPECT_TRUE(QFile::exists(toolsDir() + QStringLiteral("/terminated")));
    EXPECT_EQ(m_agent.process(), nullptr);
}

TEST_F(ClaudeAgentTest, aChildThatEndsWithoutAResultEndsTheRunWithItsErrorOutput)
{
    struct EndCase
    {
        const char *name;
        Rule rule;
        Events expected;
    };
    // Error output becomes the text with its line breaks trimmed at both ends, an invalid byte
    // becomes U+FFFD, and without error output the text is stopped with the exit code, even after
    // a clean exit 0. An unknown resumed session still reports the session id of the result line,
    // not the one asked for.
    const EndCase cases[] = {
        {"exit 1 without any output", Rule(QStringLiteral("claude")).exit(1), {Finished{stopped(1), true}}},
        {"error output without its trailing line breaks",
         Rule(QStringLiteral("claude")).err(QStringLiteral("\nError: Invalid API key · Please run /login\n\n")).exit(1),
         {Finished{QStringLiteral("Error: Invalid API key · Please run /login"), true}}},
        {"invalid UTF-8 in the error output",
         Rule(QStringLiteral("claude")).script(QStringLiteral("printf 'kaputt \\377 hier\\n' >&2; exit 2")),
         {Finished{QStringLiteral("kaputt \uFFFD hier"), true}}},
        {"output but no result",
         AgentScript(s_session).init().text(QStringLiteral("Hallo")).rule(),
         {Session{s_session}, Text{QStringLiteral("Hallo")}, Finished{stopped(0), true}}},
        {"a resumed session the agent no longer knows",
         AgentScript().errors({QStringLiteral("No conversation found with session ID: ") + s_session}).rule(),
         {Session{QStringLiteral("0b5e3c1d-6f2a-4c8e-9d7b-2a1f4e6c8b90")},
          Finished{QStringLiteral("No conversation found with session ID: ") + s_session, true}}},
    };
    for (const EndCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the rules makes each case's rule the only answer for claude.
        clearRules();
        addRule(c.rule);
        // Every case resumes s_session and must leave no process behind.
        EXPECT_EQ(run(s_session), c.expected);
        EXPECT_EQ(m_agent.process(), nullptr);
    }
}

TEST_F(ClaudeAgentTest, readingEndsShortlyAfterTheChildWhenItsOutputIsStillHeld)
{
    // what arrives soon after the child's end is still read; the output is not waited for
    const QString early = AgentScript(s_session).text(QStringLiteral("noch da")).lines().constFirst();
    const QString late = AgentScript(s_session).text(QStringLiteral("zu spät")).lines().constFirst();
    // The subshell outlives the child's exit 0 and keeps its output open; it writes early after
    // 0.3 s and late after a further 5 s, so early falls in the short read after the end and late
    // does not, and the run still ends with stopped(0).
    addRule(Rule(QStringLiteral("claude"))
                .script(QStringLiteral("(sleep 0.3; printf '%s\\n' '") + early +
                        QStringLiteral("'; sleep 5; printf '%s\\n' '") + late + QStringLiteral("') & exit 0")));

    EXPECT_EQ(run(), (Events{Text{QStringLiteral("noch da")}, Finished{stopped(0), true}}));
}

TEST_F(ClaudeAgentTest, stopEndsTheRunWithOneErrorResult)
{
    // With nothing running, stop returns false.
    EXPECT_FALSE(m_agent.stop());
    struct StopCase
    {
        const char *name;
        Rule rule;
        QString expected;
    };
    // Both children stay alive after init; stop is called from the callback on the Session event,
    // and the run must end with exactly one error Finished, carrying trimmed error output when
    // there is some and stopped(15) otherwise.
    const StopCase cases[] = {
        {"silent child", AgentScript(s_session).init().rule().keepAlive(60000), stopped(15)},
        {"child with error output",
         AgentScript(s_session).init().rule().err(QStringLiteral("Aborted.\n")).keepAlive(60000),
         QStringLiteral("Aborted.")},
    };
    for (const StopCase &c : cases) {
        SCOPED_TRACE(c.name);
        clearRules();
        addRule(c.rule);
        Events events;
        bool stoppedIt = false;
        QCoro::waitFor(
            m_agent.run(s_prompt, m_folder, std::nullopt, QStringLiteral("sonnet"), [&](const AgentEvent &event) {
                events << event;
                if (std::holds_alternative<Session>(event)) {
                    stoppedIt = m_agent.stop();
                }
            }));
        EXPECT_TRUE(stoppedIt);
        EXPECT_EQ(events, (Events{Session{s_session}, Finished{c.expected, true}}));
        EXPECT_EQ(m_agent.process(), nullptr);
        // Once the run has ended there is nothing left to stop.
        EXPECT_FALSE(m_agent.stop());
    }
}

TEST_F(ClaudeAgentTest, stoppingTheAgentAlsoEndsWhatItStarted)
{
    struct EndCase
    {
        const char *name;
        bool throughCancel; // the workspace's stop, else the agent's own
    };
    const EndCase cases[] = {{"the agent's stop", false}, {"the operation's cancel", true}};
    // The script starts a helper that records its pid here and waits on it; the test then checks
    // that the helper dies.
    const QString helperPid = toolsDir() + QStringLiteral("/helper.pid");
    for (const EndCase &c : cases) {
        SCOPED_TRACE(c.name);
        clearRules();
        QFile::remove(helperPid);
        addRule(AgentScript(s_session).init().rule().script(startHelperRecordingInto(helperPid) +
                                                            QStringLiteral("; wait")));
        const Runner::Cancel cancel = Runner::Cancel::after({});
        Events events;
        auto running = m_agent.run(
            s_prompt, m_folder, std::nullopt, QStringLiteral("sonnet"),
            [&events](const AgentEvent &event) { events << event; }, cancel);
        // Waiting for the pid file makes the stop come only after the helper is running.
        ASSERT_TRUE(waitUntil([&] { return QFile::exists(helperPid); }));
        const qint64 helper = readFile(helperPid).trimmed().toLongLong();
        ASSERT_GT(helper, 0);

        // Cancelling the operation passed to run must end the child just as stop does, with the
        // same events.
        if (c.throughCancel) {
            cancel.cancel();
        } else {
            EXPECT_TRUE(m_agent.stop());
        }
        QCoro::waitFor(std::move(running));
        EXPECT_EQ(events, (Events{Session{s_session}, Finished{stopped(15), true}}));
        // Ending the agent's child must also end the helper it started, in both cases.
        EXPECT_TRUE(waitUntil([&] { return processEnded(helper); }));
    }
}

TEST_F(ClaudeAgentTest, aStoppedRunThatEndsLateLeavesTheNextRunItsChild)
{
    // The first rule, marked once, answers the first run, whose child lingers 1500 ms after the
    // termination signal, so that run is still ending when the second starts; the second run's
    // child uses the other rule.
    addRules({AgentScript(QStringLiteral("first"))
                  .init()
                  .rule()
                  .keepAlive(60000)
                  .onTerm(QStringLiteral("linger"), 1500)
                  .once(),
              AgentScript(QStringLiteral("second")).init().rule().keepAlive(60000)});
    Events first;
    Events second;
    auto firstRun = m_agent.run(s_prompt, m_folder, std::nullopt, QStringLiteral("sonnet"),
                                [&first](const AgentEvent &event) { first << event; });
    ASSERT_TRUE(waitUntil([&] { return !first.isEmpty(); }));
    ASSERT_TRUE(m_agent.stop());

    // the stop button has made the workspace idle, so the next message starts a run at once
    auto secondRun = m_agent.run(s_prompt, m_folder, std::nullopt, QStringLiteral("sonnet"),
                                 [&second](const AgentEvent &event) { second << event; });
    ASSERT_TRUE(waitUntil([&] { return !second.isEmpty(); }));
    // The second run's child is recorded before the first run has finished ending.
    QProcess *const secondChild = m_agent.process();
    QCoro::waitFor(std::move(firstRun));
    EXPECT_EQ(first, (Events{Session{QStringLiteral("first")}, Finished{stopped(15), true}}));

    // The first run's late end must leave the second run's child in place, still running and
    // stoppable.
    EXPECT_EQ(m_agent.process(), secondChild);
    EXPECT_TRUE(m_agent.isRunning());
    EXPECT_TRUE(m_agent.stop());
    QCoro::waitFor(std::move(secondRun));
    EXPECT_EQ(second, (Events{Session{QStringLiteral("second")}, Finished{stopped(15), true}}));
    EXPECT_EQ(m_agent.process(), nullptr);
}

TEST_F(ClaudeAgentTest, missingAgentEndsTheRunWithoutStartingAnything)
{
    // Without the tool the run ends with one error Finished and never starts a process or records
    // a call.
    removeTool(QStringLiteral("claude"));
    EXPECT_EQ(
        run(),
        (Events{Finished{QStringLiteral("Claude Code ist nicht installiert. Schau im Bereich „Einrichten“."), true}}));
    EXPECT_EQ(m_agent.process(), nullptr);
    EXPECT_TRUE(calls(QStringLiteral("claude")).isEmpty());
}

TEST_F(ClaudeAgentTest, agentThatCannotStartEndsTheRunWithTheReason)
{
    struct StartCase
    {
        const char *name;
        std::function<void()> prepare;
    };
    // Two ways the start fails: a file that is executable but no valid program, and a working
    // folder that no longer exists.
    const StartCase cases[] = {
        {"not a program",
         [this] {
             removeTool(QStringLiteral("claude"));
             writeFile(tool(QStringLiteral("claude")), QByteArray("\x7f"
                                                                  "ELF broken",
                                                                  11));
             QFile(tool(QStringLiteral("claude"))).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
         }},
        {"working folder gone", [this] { QDir(m_folder).removeRecursively(); }},
    };
    for (const StartCase &c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        const Events events = run();
        // The run yields just one error Finished whose text is the start-failure prefix followed
        // by a non-empty reason.
        ASSERT_EQ(events.size(), 1);
        const auto *finished = std::get_if<Finished>(&events[0]);
        ASSERT_NE(finished, nullptr);
        EXPECT_TRUE(finished->isError);
        EXPECT_TRUE(finished->text.startsWith(QStringLiteral("Claude Code konnte nicht starten: ")));
        EXPECT_GT(finished->text.size(), QStringLiteral("Claude Code konnte nicht starten: ").size());
        // the process object that never started stays until the next run
        ASSERT_NE(m_agent.process(), nullptr);
        EXPECT_EQ(m_agent.process()->state(), QProcess::NotRunning);
        // stop returns false because the kept process is not running.
        EXPECT_FALSE(m_agent.stop());
    }
    // Neither case records a call, since the tool never ran.
    EXPECT_TRUE(calls(QStringLiteral("claude")).isEmpty());
}

TEST_F(ClaudeAgentTest, loginStatusReadsTheAgentsAnswer)
{
    // Builds a rule that answers claude auth status with the given output and exit code.
    const auto status = [](const char *json, int exit = 0) {
        return Rule(QStringLiteral("claude"))
            .args({QStringLiteral("auth"), QStringLiteral("status")})
            .out(QString::fromUtf8(json))
            .exit(exit);
    };
    struct LoginCase
    {
        const char *name;
        Rule rule;
        ClaudeAgent::LoginStatus expected;
    };
    // A boolean loggedIn decides, and only without it does the exit code. Subscriptions show the
    // email and the plan with its words capitalized, TEAM plan giving Team Plan, or just Claude
    // without a plan; an api_key login shows the method in place of the name; other methods show
    // the email alone. Output that is no JSON object gives a short lower-case text chosen by the
    // exit code.
    const LoginCase cases[] = {
        {"subscription with plan",
         AgentScript::loggedIn(),
         {true, QStringLiteral("Angemeldet als anna@example.com (Claude Max)")}},
        {"plan of several words",
         AgentScript::loggedIn(QStringLiteral("claude.ai"), QStringLiteral("b@c.de"), QStringLiteral("TEAM plan")),
         {true, QStringLiteral("Angemeldet als b@c.de (Claude Team Plan)")}},
        {"subscription without plan",
         status(R"({"loggedIn":true,"authMethod":"claude.ai","email":"a@b.de"})"),
         {true, QStringLiteral("Angemeldet als a@b.de (Claude)")}},
        {"api key stands in for the name",
         status(R"({"loggedIn":true,"authMethod":"api_key"})"),
         {true, QStringLiteral("Angemeldet als api_key (API-Schlüssel)")}},
        {"other method",
         status(R"({"loggedIn":true,"authMethod":"oauth_token","email":"a@b.de"})"),
         {true, QStringLiteral("Angemeldet als a@b.de")}},
        {"no loggedIn, exit 0", status(R"({"email":"a@b.de"})"), {true, QStringLiteral("Angemeldet als a@b.de")}},
        {"no loggedIn, exit 1", status(R"({"email":"a@b.de"})", 1), {false, QStringLiteral("Nicht angemeldet")}},
        {"logged out", AgentScript::loggedOut(), {false, QStringLiteral("Nicht angemeldet")}},
        {"loggedIn false beats exit 0", status(R"({"loggedIn":false})"), {false, QStringLiteral("Nicht angemeldet")}},
        {"plain text, exit 0", status("Logged in.\n"), {true, QStringLiteral("angemeldet")}},
        {"plain text, exit 1",
         status("Not logged in. Run claude to log in.\n", 1),
         {false, QStringLiteral("nicht angemeldet")}},
        {"a JSON array", status("[]", 0), {true, QStringLiteral("angemeldet")}},
    };
    for (const LoginCase &c : cases) {
        SCOPED_TRACE(c.name);
        clearRules();
        addRule(c.rule);
        EXPECT_EQ(QCoro::waitFor(ClaudeAgent::loginStatus()), c.expected);
    }
    // Every call made by loginStatus passes exactly auth status.
    for (const Call &call : calls(QStringLiteral("claude"))) {
        EXPECT_EQ(call.args, (QStringList{QStringLiteral("auth"), QStringLiteral("status")}));
    }

    // Without the tool the status is not logged in, with its own text.
    removeTool(QStringLiteral("claude"));
    EXPECT_EQ(QCoro::waitFor(ClaudeAgent::loginStatus()),
              (ClaudeAgent::LoginStatus{false, QStringLiteral("nicht installiert")}));
}

TEST_F(ClaudeAgentTest, offersThreeModels)
{
    QStringList offered;
    // The three models come in a fixed order, each offered as its id with its title.
    for (const ClaudeAgent::Model &model : ClaudeAgent::models()) {
        offered << model.id + QStringLiteral(": ") + model.title();
    }
    EXPECT_EQ(offered, (QStringList{QStringLiteral("sonnet: Sonnet · schnell & gut"),
                                    QStringLiteral("opus: Opus · am stärksten"),
                                    QStringLiteral("haiku: Haiku · am sparsamsten")}));
}

} // namespace
