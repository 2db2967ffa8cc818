/*
 * Checks how AgentEvent::parseLine turns one line of the agent's JSON output into an ordered list
 * of events, and how AgentEvent::stepText words a tool call. Each LineCase pairs a named line with
 * the exact events expected; expectCases feeds every case through parsedAtNow and compares whole
 * lists, so an empty expectation asserts that the line yields nothing. parsedAtNow first checks
 * that each quota update was stamped during the parse, then clears the stamp so the fixed
 * expectations built with quota() can match. The groups cover result, system, assistant and
 * rate-limit lines, input that is no typed object, and the step texts per tool.
 */
#include "kestrovatest.h"
#include "printers.h"

#include "agent/agentevent.h"

#include <QJsonDocument>

namespace {

using Events = QList<AgentEvent>;
using Finished = AgentEvent::Finished;
using Session = AgentEvent::Session;
using Step = AgentEvent::Step;
using Text = AgentEvent::Text;

// Builds a UTC instant from whole seconds plus milliseconds, so utc(t, 250) is t seconds and a
// quarter: the value a fractional resetsAt of t.25 must parse to.
QDateTime utc(qint64 secondsSince1970, int ms = 0)
{
    return QDateTime::fromMSecsSinceEpoch(secondsSince1970 * 1000 + ms, Qt::UTC);
}

// Builds the expected quota event with a null updated time, the value parsedAtNow leaves in every
// parsed quota update.
AgentEvent quota(std::optional<Quota::Window> fiveHour, std::optional<Quota::Window> week, bool limited)
{
    return AgentEvent::QuotaUpdate{Quota{fiveHour, week, limited, QDateTime()}};
}

// The time a quota event was read is now: check it, then leave it out of the comparison.
Events parsedAtNow(const QByteArray &line)
{
    const QDateTime before = QDateTime::currentDateTimeUtc();
    Events events = AgentEvent::parseLine(line);
    const QDateTime after = QDateTime::currentDateTimeUtc();
    // The loop binds by reference, so clearing the time changes the list that is returned; events
    // of other kinds pass through untouched.
    for (AgentEvent &event : events) {
        if (auto *update = std::get_if<AgentEvent::QuotaUpdate>(&event)) {
            EXPECT_GE(update->quota.updated, before);
            EXPECT_LE(update->quota.updated, after);
            update->quota.updated = QDateTime();
        }
    }
    return events;
}

// One parse case: name labels a failure through SCOPED_TRACE, and expected is the complete ordered
// list, so both missing and extra events fail it.
struct LineCase
{
    const char *name;
    const char *line;
    Events expected;
};

void expectCases(const std::initializer_list<LineCase> &cases)
{
    // EXPECT rather than ASSERT, so one failing case still lets the rest of the list run, each
    // under its own trace.
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parsedAtNow(QByteArray(c.line)), c.expected);
    }
}

// A result line always gives a Finished event. A boolean is_error alone decides the error flag;
// only when it is absent or of another kind does the subtype decide, success meaning no error and
// any other or no subtype meaning error. A string session_id adds a Session event ahead of it.
TEST(AgentEventTest, resultLineAlwaysFinishesAndTheBooleanWins)
{
    expectCases({
        {"is_error false beats an error subtype",
         R"({"type":"result","subtype":"error_max_turns","is_error":false,"result":"Done"})",
         {Finished{QStringLiteral("Done"), false}}},
        {"the agent's own failure: success subtype with is_error true",
         R"({"type":"result","subtype":"success","is_error":true,"result":"API Error: 529 Overloaded"})",
         {Finished{QStringLiteral("API Error: 529 Overloaded"), true}}},
        {"no is_error, subtype success",
         R"({"type":"result","subtype":"success","result":"ok"})",
         {Finished{QStringLiteral("ok"), false}}},
        {"no is_error, other subtype",
         R"({"type":"result","subtype":"error_during_execution","result":"x"})",
         {Finished{QStringLiteral("x"), true}}},
        {"neither key", R"({"type":"result","result":"x"})", {Finished{QStringLiteral("x"), true}}},
        {"is_error of the wrong kind counts as missing",
         R"({"type":"result","is_error":"false","subtype":"success"})",
         {Finished{QString(), false}}},
        {"no result gives empty text",
         R"({"type":"result","subtype":"success","is_error":false})",
         {Finished{QString(), false}}},
        {"session first, then finished",
         R"({"type":"result","subtype":"success","is_error":false,"result":"Hi","session_id":"s-1"})",
         {Session{QStringLiteral("s-1")}, Finished{QStringLiteral("Hi"), false}}},
        {"a session_id that is no string is left out",
         R"({"type":"result","session_id":7,"result":"Hi","is_error":false})",
         {Finished{QStringLiteral("Hi"), false}}},
    });
}

// Without a result string the text is the errors array's strings joined by line breaks, skipping
// other entries; a result string wins, and errors that is no array gives empty text.
TEST(AgentEventTest, resultWithoutTextTellsTheErrorsInstead)
{
    expectCases({
        {"unknown session on resume",
         R"({"type":"result","subtype":"error_during_execution","is_error":true,"session_id":"n-2",)"
         R"("errors":["No conversation found with session ID: 3f2a"]})",
         {Session{QStringLiteral("n-2")},
          Finished{QStringLiteral("No conversation found with session ID: 3f2a"), true}}},
        {"several errors, one per line; non-strings skipped",
         R"({"type":"result","is_error":true,"errors":["first",42,"second"]})",
         {Finished{QStringLiteral("first\nsecond"), true}}},
        {"a result text wins over errors",
         R"({"type":"result","is_error":true,"result":"r","errors":["e"]})",
         {Finished{QStringLiteral("r"), true}}},
        {"errors of the wrong kind", R"({"type":"result","is_error":true,"errors":"e"})", {Finished{QString(), true}}},
    });
}

// Only subtype init with a string session_id yields a Session; other subtypes or a missing or null
// id yield nothing.
TEST(AgentEventTest, systemLineNamesTheSessionOnlyWhenItIsInit)
{
    expectCases({
        {"init",
         R"({"type":"system","subtype":"init","session_id":"abc","cwd":"/x","tools":[]})",
         {Session{QStringLiteral("abc")}}},
        {"other subtype", R"({"type":"system","subtype":"compact_boundary","session_id":"abc"})", {}},
        {"init without session", R"({"type":"system","subtype":"init"})", {}},
        {"session of the wrong kind", R"({"type":"system","subtype":"init","session_id":null})", {}},
    });
}

// Blocks are read in order: a text block with text gives Text, tool_use gives Step, thinking gives
// nothing. A single non-object block drops the whole message, a tool_use without name gives an
// empty Step, and input of the wrong kind is read as having no file path.
TEST(AgentEventTest, assistantMessageYieldsTextsAndStepsInBlockOrder)
{
    expectCases({
        {"thinking, text and tool use",
         R"({"type":"assistant","message":{"role":"assistant","content":[)"
         R"({"type":"thinking","thinking":"Hm","signature":"x"},{"type":"text","text":"Los geht's"},)"
         R"({"type":"tool_use","id":"t1","name":"Write","input":{"file_path":"/p/App/ContentView.swift","content":""}}]}})",
         {Text{QStringLiteral("Los geht's")},
          Step{QStringLiteral("Schreibe ContentView.swift"), QStringLiteral("Write")}}},
        {"a string among the blocks spoils the message",
         R"({"type":"assistant","message":{"content":[{"type":"text","text":"a"},"b"]}})",
         {}},
        {"tool use without name",
         R"({"type":"assistant","message":{"content":[{"type":"tool_use","input":{}}]}})",
         {Step{QString(), QString()}}},
        {"tool use with input of the wrong kind",
         R"({"type":"assistant","message":{"content":[{"type":"tool_use","name":"Write","input":"x"}]}})",
         {Step{QStringLiteral("Schreibe "), QStringLiteral("Write")}}},
        {"text block without text", R"({"type":"assistant","message":{"content":[{"type":"text"}]}})", {}},
        {"block without type", R"({"type":"assistant","message":{"content":[{"text":"a"}]}})", {}},
        {"no message", R"({"type":"assistant"})", {}},
        {"content not an array", R"({"type":"assistant","message":{"content":"hi"}})", {}},
        {"tool results of a user line",
         R"({"type":"user","message":{"content":[{"type":"tool_result","content":"ok"}]}})",
         {}},
    });
}

// Status allowed or of the wrong kind is not limited, rejected and allowed_warning are. A window
// needs resetsAt; an integer utilization reads as 1.0 and a resetsAt ending in .25 keeps 250 ms.
// One non-object entry among unifiedWindows empties both windows, and rate_limit_info missing or
// not an object gives no event at all, while an empty object still gives one.
TEST(AgentEventTest, rateLimitLineGivesOneQuota)
{
    // The five-hour window the first case must yield: utilization 0.42 and resetsAt read as
    // seconds in UTC.
    const Quota::Window fiveHour{0.42, utc(1767225600)};
    expectCases({
        {"allowed without a weekly window",
         R"({"type":"rate_limit_event","rate_limit_info":{"status":"allowed","unifiedWindows":)"
         R"({"five_hour":{"utilization":0.42,"resetsAt":1767225600}}}})",
         {quota(fiveHour, std::nullopt, false)}},
        {"both windows, integer utilization, fractional reset, rejected",
         R"({"type":"rate_limit_event","rate_limit_info":{"status":"rejected","unifiedWindows":)"
         R"({"five_hour":{"utilization":1,"resetsAt":1767225600.25},"seven_day":{"utilization":1.3,"resetsAt":1767657600}}}})",
         {quota(Quota::Window{1.0, utc(1767225600, 250)}, Quota::Window{1.3, utc(1767657600)}, true)}},
        {"allowed_warning still counts as limited",
         R"({"type":"rate_limit_event","rate_limit_info":{"status":"allowed_warning"}})",
         {quota(std::nullopt, std::nullopt, true)}},
        {"empty info",
         R"({"type":"rate_limit_event","rate_limit_info":{}})",
         {quota(std::nullopt, std::nullopt, false)}},
        {"status of the wrong kind counts as allowed",
         R"({"type":"rate_limit_event","rate_limit_info":{"status":3}})",
         {quota(std::nullopt, std::nullopt, false)}},
        {"a window without resetsAt is absent",
         R"({"type":"rate_limit_event","rate_limit_info":{"unifiedWindows":{"five_hour":{"utilization":0.5}}}})",
         {quota(std::nullopt, std::nullopt, false)}},
        {"a non-object window empties all windows",
         R"({"type":"rate_limit_event","rate_limit_info":{"unifiedWindows":)"
         R"({"five_hour":{"utilization":0.42,"resetsAt":1767225600},"overage":true}}})",
         {quota(std::nullopt, std::nullopt, false)}},
        {"no info", R"({"type":"rate_limit_event"})", {}},
        {"info of the wrong kind", R"({"type":"rate_limit_event","rate_limit_info":[]})", {}},
    });
}

// Only a JSON object whose type is a string matching a known type in exact case is read; empty
// input, broken JSON and arrays all yield nothing.
TEST(AgentEventTest, linesThatAreNoObjectsYieldNothing)
{
    expectCases({
        {"plain text", "Error: something broke", {}},
        {"empty", "", {}},
        {"array", R"([{"type":"result","result":"x"}])", {}},
        {"broken json", R"({"type":"result","result":)", {}},
        {"no type", R"({"result":"x"})", {}},
        {"type of the wrong kind", R"({"type":["result"],"result":"x"})", {}},
        {"type in other letter case", R"({"type":"Result","result":"x"})", {}},
    });
}

// File tools name the last part of file_path: a trailing slash is dropped, as /p/App/Views/ gives
// Views, and a missing or non-string path leaves the verb with its trailing space. A Read of the
// png under screens/ gets a screenshot text while /p/Shot.PNG is read by name. Bash gets the
// compile text when its command holds xcodebuild in lower case; XCODEBUILD does not. An unlisted
// tool gives its own name, an empty one empty text.
TEST(AgentEventTest, stepTextsTellWhatTheAgentDoes)
{
    struct StepCase
    {
        const char *tool;
        const char *input;
        QString expected;
    };
    const StepCase cases[] = {
        {"Write", R"({"file_path":"/Users/a/App/ContentView.swift"})", QStringLiteral("Schreibe ContentView.swift")},
        {"Write", R"({})", QStringLiteral("Schreibe ")},
        {"Write", R"({"file_path":7})", QStringLiteral("Schreibe ")},
        {"Write", R"({"file_path":"/p/App/Views/"})", QStringLiteral("Schreibe Views")},
        {"Write", R"({"file_path":"Notes.md"})", QStringLiteral("Schreibe Notes.md")},
        {"Edit", R"({"file_path":"/p/Model.swift"})", QStringLiteral("Ändere Model.swift")},
        {"MultiEdit", R"({"file_path":"/p/Model.swift"})", QStringLiteral("Ändere Model.swift")},
        {"Read", R"({"file_path":"/p/screens/1767225600.png"})", QStringLiteral("Schaue mir den Screenshot an")},
        {"Read", R"({"file_path":"/p/Shot.PNG"})", QStringLiteral("Lese Shot.PNG")},
        {"Read", R"({"file_path":"/p/CLAUDE.md"})", QStringLiteral("Lese CLAUDE.md")},
        {"Glob", R"({"pattern":"**/*.swift"})", QStringLiteral("Sehe mich im Projekt um")},
        {"Grep", R"({"pattern":"View"})", QStringLiteral("Sehe mich im Projekt um")},
        {"Bash", R"({"command":"cd app && xcodebuild -scheme Demo build"})",
         QStringLiteral("Prüfe, ob alles kompiliert")},
        {"Bash", R"({"command":"XCODEBUILD"})", QStringLiteral("Führe einen Befehl aus")},
        {"Bash", R"({})", QStringLiteral("Führe einen Befehl aus")},
        {"TodoWrite", R"({"todos":[]})", QStringLiteral("Plane die nächsten Schritte")},
        {"WebSearch", R"({"query":"swiftui"})", QStringLiteral("WebSearch")},
        {"", R"({})", QString()},
    };
    for (const StepCase &c : cases) {
        // The trace joins tool and input, so a failing row names both.
        SCOPED_TRACE(std::string(c.tool) + " " + c.input);
        // Every input here is an object literal, so object() hands stepText exactly the parsed
        // fields.
        const QJsonObject input = QJsonDocument::fromJson(c.input).object();
        EXPECT_EQ(AgentEvent::stepText(QString::fromUtf8(c.tool), input), c.expected);
    }
}

} // namespace
