#include "agentscript.h"
#include "casenames.h"
#include "workspacefixture.h"

#include "agent/claudeagent.h"
#include "projects/projectstore.h"

#include <QCoroTask>
#include <QDirIterator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>

using namespace XcodeScripts;

namespace {

using Role = ChatMessage::Role;

const QString s_prefix = QStringLiteral("This is the app idea. Build a first, beautiful version.\n\n");
// the review prompt with "<shot>" in place of the screenshot's path
const QString s_review = QStringLiteral(
    "Here is a screenshot of the running app: <shot>\nLook at it with a critical designer's eye. Are there visible "
    "problems (cut-off or overlapping text, content under the notch or home indicator, poor contrast, empty screen, "
    "error message)? If so, fix them. If everything is fine, reply only with PASST.");
const QString s_ready = QStringLiteral("Neue Version ist fertig.");
const QString s_fine = QStringLiteral("Ich habe mir das Ergebnis angesehen. Sieht gut aus.");
const QString s_improved = QStringLiteral("Ich habe noch etwas nachgebessert.");
const QString s_giveUp = QStringLiteral(
    "Ich bekomme die App gerade nicht fehlerfrei gebaut. Beschreib mir am besten noch einmal, was du möchtest.");
const QString s_oldSession = QStringLiteral("5b8e1c2a-3f4d-4e6a-9b7c-1d2e3f4a5b6c");
// stands for the new session the last agent run without a stored one was started with
const QString s_newSession = QStringLiteral("<new session>");

QString fix(const QString &errors)
{
    return QStringLiteral("The build failed. Fix these errors:\n\n") + errors;
}

QString warning(const QString &percent, qint64 reset)
{
    return QStringLiteral("Deine aktuelle Claude-Sitzung ist fast aufgebraucht: noch %1 frei, wieder voll ab %2.")
        .arg(percent, Quota::resetText(QDateTime::fromSecsSinceEpoch(reset, Qt::UTC)));
}

Quota quotaWith(double used, const QDateTime &resetsAt)
{
    Quota quota;
    quota.fiveHour = Quota::Window{used, resetsAt};
    quota.updated = QDateTime::currentDateTimeUtc();
    return quota;
}

// One or more messages sent one after another, each turn waited for to its very end.
struct TurnCase
{
    const char *name;
    QStringList messages;
    QList<Rule> rules; // ahead of a simulator that builds, runs and photographs the app
    QList<Entry> entries;
    QStringList prompts; // the agent's standard input of each run, in order
    int builds = 0;
    QString session = s_oldSession; // stored at the end: empty for none
    std::optional<QString> storedSession = s_oldSession;
    bool autoReview = true;
    std::optional<Quota> quota = std::nullopt; // known before the first message
    QStringList warned = {};                   // the warning flags at the end
    QString model = QStringLiteral("sonnet");
};

class WorkspaceTest : public WorkspaceFixture
{
protected:
    static Rule agent(const AgentScript &script) { return script.rule().once(); }
    static Rule answer(const QString &text) { return agent(AgentScript().init().result(text)); }
    static Rule probe(double used, qint64 reset)
    {
        return AgentScript()
            .rateLimit(QStringLiteral("allowed"), AgentScript::Window{used, reset}, std::nullopt)
            .probeRule()
            .once();
    }

    // The prompts of the agent runs, with the screenshot's path as "<shot>".
    QStringList prompts() const
    {
        static const QRegularExpression shot(QRegularExpression::escape(dir()) +
                                             QStringLiteral(R"(/screens/\d+\.png)"));
        QStringList sent;
        for (const Call &call : agentRuns()) {
            sent << call.stdinText.value_or(QStringLiteral("<no input>")).replace(shot, QStringLiteral("<shot>"));
        }
        return sent;
    }
    // The chat as "chat.json" holds it, and as it must read back from the list in memory (whole seconds).
    static QStringList savedChat()
    {
        Project::waitForAllSaves();
        return chatLines(ChatMessage::decodeList(readFile(dir() + QStringLiteral("/chat.json")))
                             .value_or(QList<ChatMessage>{
                                 ChatMessage::make(Role::error, QStringLiteral("<unreadable chat.json>"))}));
    }
    static QStringList chatLines(const QList<ChatMessage> &messages)
    {
        QStringList lines;
        for (const ChatMessage &message : messages) {
            lines << QStringLiteral("%1 %2 %3 %4")
                         .arg(message.id.toString(), ChatMessage::roleText(message.role),
                              QString::number(message.date.toSecsSinceEpoch()), message.text);
        }
        return lines;
    }
    static QStringList warnedKeys()
    {
        QStringList keys = QSettings().allKeys().filter(QRegularExpression(QStringLiteral("^warned-")));
        keys.sort();
        return keys;
    }
    // Sends each message once the turn before it has ended, then waits for the last one.
    static void sendAll(const WorkspacePtr &workspace, const QStringList &messages)
    {
        for (const QString &message : messages) {
            workspace->send(message);
            EXPECT_TRUE(workspace->busy()) << message.toStdString();
            ASSERT_TRUE(waitUntil([&] { return settled(*workspace); }, 30000)) << message.toStdString();
        }
    }

    void check(const TurnCase &c)
    {
        SCOPED_TRACE(c.name);
        clearRules();
        clearCalls();
        QSettings().clear();
        QSettings().setValue(QStringLiteral("autoReview"), c.autoReview);
        if (c.model != QLatin1String("sonnet")) {
            QSettings().setValue(QStringLiteral("model"), c.model);
        }
        QuotaModel::shared().setQuota(c.quota);
        addRules(c.rules + simulator());

        const ProjectPtr project = makeProject(c.storedSession);
        std::weak_ptr<Workspace> released;
        {
            const WorkspacePtr workspace = Workspace::open(project);
            released = workspace;
            sendAll(workspace, c.messages);
            EXPECT_EQ(workspace->step(), QString());
        }
        ASSERT_TRUE(waitUntil([&] { return released.expired(); }));

        EXPECT_EQ(entries(*project), c.entries);
        EXPECT_EQ(savedChat(), chatLines(project->messages()));
        EXPECT_EQ(prompts(), c.prompts);
        EXPECT_EQ(builds(), c.builds);
        for (const Call &run : agentRuns()) {
            EXPECT_EQ(run.args.value(5), c.model);
            EXPECT_EQ(run.cwd, appDir());
        }

        QString session = c.session;
        if (session == s_newSession) {
            session.clear();
            for (const Call &run : agentRuns()) {
                if (run.args.contains(QStringLiteral("--session-id"))) {
                    session = run.args.value(run.args.indexOf(QStringLiteral("--session-id")) + 1);
                }
            }
            EXPECT_FALSE(session.isEmpty());
        }
        const std::optional<QString> expected = session.isEmpty() ? std::nullopt : std::optional<QString>(session);
        EXPECT_EQ(project->info().sessionID, expected);
        Project::waitForAllSaves();
        const std::optional<ProjectInfo> stored =
            ProjectInfo::decode(readFile(dir() + QStringLiteral("/project.json")));
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->sessionID, expected);
        EXPECT_EQ(warnedKeys(), c.warned);
    }
};

// The turn tables run one CTest test per case: each case starts a dozen processes.
class WorkspaceTurnTest : public WorkspaceTest, public ::testing::WithParamInterface<std::string>
{
public:
    static QList<TurnCase> cases()
    {
        const QString swift = contentView();
        return {
            {.name = "a first message with the prefix, a later one without it",
             .messages = {QStringLiteral("  Eine Wetter-App\n mit Sonne ☀️ \n\t"), QStringLiteral("Mach es blau")},
             .rules = {agent(AgentScript().init().write(swift).result(QStringLiteral("Deine Wetter-App ist da."))),
                       answer(QStringLiteral("PASST")),
                       agent(AgentScript().init().edit(swift).result(QStringLiteral("Jetzt ist sie blau."))),
                       answer(QStringLiteral("PASST"))},
             .entries = {user(QStringLiteral("Eine Wetter-App\n mit Sonne ☀️")),
                         assistant(QStringLiteral("Deine Wetter-App ist da.")), status(s_ready), status(s_fine),
                         user(QStringLiteral("Mach es blau")), assistant(QStringLiteral("Jetzt ist sie blau.")),
                         status(s_ready), status(s_fine)},
             .prompts = {s_prefix + QStringLiteral("Eine Wetter-App\n mit Sonne ☀️"), s_review,
                         QStringLiteral("Mach es blau"), s_review},
             .builds = 2,
             .session = s_newSession,
             .storedSession = std::nullopt},
            {.name = "an empty answer is shown and built",
             .messages = {QStringLiteral("Mach weiter")},
             .rules = {answer(QString()), answer(QStringLiteral("PASST"))},
             .entries = {user(QStringLiteral("Mach weiter")), assistant(QString()), status(s_ready), status(s_fine)},
             .prompts = {QStringLiteral("Mach weiter"), s_review},
             .builds = 1},
            {.name = "the build fails three times: two fix rounds, then the turn gives up",
             .messages = {QStringLiteral("Zeig die Temperatur")},
             .rules = {answer(QStringLiteral("Die Temperatur steht jetzt oben.")), buildFails(),
                       agent(AgentScript().init().edit(swift).result(QStringLiteral("Behoben."))),
                       agent(AgentScript().init().write(swift).result(QStringLiteral("Jetzt aber.")))},
             .entries = {user(QStringLiteral("Zeig die Temperatur")),
                         assistant(QStringLiteral("Die Temperatur steht jetzt oben.")), status(s_improved),
                         status(s_improved), error(s_giveUp)},
             .prompts = {QStringLiteral("Zeig die Temperatur"), fix(compileError()), fix(compileError())},
             .builds = 3},
            {.name = "a fix round that only reads is rebuilt without a status",
             .messages = {QStringLiteral("Zeig die Temperatur")},
             .rules = {answer(QStringLiteral("Erledigt.")), buildFails().once(),
                       agent(AgentScript().init().read(swift).result(QStringLiteral("Sollte jetzt gehen."))),
                       answer(QStringLiteral("PASST"))},
             .entries = {user(QStringLiteral("Zeig die Temperatur")), assistant(QStringLiteral("Erledigt.")),
                         status(s_ready), status(s_fine)},
             .prompts = {QStringLiteral("Zeig die Temperatur"), fix(compileError()), s_review},
             .builds = 2},
            {.name = "a review \"passt.\" that also edited ends the turn without a rebuild",
             .messages = {QStringLiteral("Mach es blau")},
             .rules = {answer(QStringLiteral("Blau.")),
                       agent(AgentScript().init().edit(swift).result(QStringLiteral("passt.")))},
             .entries = {user(QStringLiteral("Mach es blau")), assistant(QStringLiteral("Blau.")), status(s_ready),
                         status(s_fine)},
             .prompts = {QStringLiteral("Mach es blau"), s_review},
             .builds = 1},
            {.name = "a review without PASST and without edits ends quietly",
             .messages = {QStringLiteral("Mach es blau")},
             .rules = {answer(QStringLiteral("Blau.")),
                       agent(AgentScript().init().read(swift).result(QStringLiteral("Alles in Ordnung so.")))},
             .entries = {user(QStringLiteral("Mach es blau")), assistant(QStringLiteral("Blau.")), status(s_ready)},
             .prompts = {QStringLiteral("Mach es blau"), s_review},
             .builds = 1},
            {.name = "a review without PASST that edited is rebuilt once, with no second review",
             .messages = {QStringLiteral("Mach es blau")},
             .rules = {answer(QStringLiteral("Blau.")),
                       agent(AgentScript().init().edit(swift).result(QStringLiteral("Der Titel war abgeschnitten.")))},
             .entries = {user(QStringLiteral("Mach es blau")), assistant(QStringLiteral("Blau.")), status(s_ready),
                         status(s_improved), status(s_ready)},
             .prompts = {QStringLiteral("Mach es blau"), s_review},
             .builds = 2},
            {.name = "\"angepasst\" is no PASST: the edits are rebuilt",
             .messages = {QStringLiteral("Mach es blau")},
             .rules = {answer(QStringLiteral("Blau.")), agent(AgentScript().init().edit(swift).result(
                                                            QStringLiteral("Ich habe die Abstände angepasst.")))},
             .entries = {user(QStringLiteral("Mach es blau")), assistant(QStringLiteral("Blau.")), status(s_ready),
                         status(s_improved), status(s_ready)},
             .prompts = {QStringLiteral("Mach es blau"), s_review},
             .builds = 2},
            {.name = "the first build fails, then the review; its rebuild has one fix round left",
             .messages = {QStringLiteral("Zeig die Temperatur")},
             .rules = {answer(QStringLiteral("Erledigt.")), buildFails().once(), xcodebuildForSimulator().once(),
                       buildFails(), agent(AgentScript().init().edit(swift).result(QStringLiteral("Behoben."))),
                       agent(AgentScript().init().edit(swift).result(QStringLiteral("Text war zu lang."))),
                       agent(AgentScript().init().edit(swift).result(QStringLiteral("Nochmal behoben.")))},
             .entries = {user(QStringLiteral("Zeig die Temperatur")), assistant(QStringLiteral("Erledigt.")),
                         status(s_improved), status(s_ready), status(s_improved), status(s_improved), error(s_giveUp)},
             .prompts = {QStringLiteral("Zeig die Temperatur"), fix(compileError()), s_review, fix(compileError())},
             .builds = 4},
            {.name = "without autoReview the turn ends after the new version",
             .messages = {QStringLiteral("Mach es blau")},
             .rules = {agent(AgentScript().init().edit(swift).result(QStringLiteral("Blau.")))},
             .entries = {user(QStringLiteral("Mach es blau")), assistant(QStringLiteral("Blau.")), status(s_ready)},
             .prompts = {QStringLiteral("Mach es blau")},
             .builds = 1,
             .autoReview = false,
             .model = QStringLiteral("opus")},
            {.name = "a problem of the simulator ends the turn without a fix round",
             .messages = {QStringLiteral("Mach es blau")},
             .rules = {answer(QStringLiteral("Blau.")), simctlServices()},
             .entries = {user(QStringLiteral("Mach es blau")), assistant(QStringLiteral("Blau.")),
                         error(QStringLiteral("Die App ist direkt nach dem Start abgestürzt."))},
             .prompts = {QStringLiteral("Mach es blau")},
             .builds = 1},
        };
    }
};

TEST_P(WorkspaceTurnTest, answersBuildsReviewsAndFixes)
{
    check(caseNamed(cases(), GetParam()));
}

INSTANTIATE_TEST_SUITE_P(, WorkspaceTurnTest, ::testing::ValuesIn(caseNames(WorkspaceTurnTest::cases())),
                         CaseTestName());

class WorkspaceFailedRunTest : public WorkspaceTest, public ::testing::WithParamInterface<std::string>
{
public:
    static QList<TurnCase> cases()
    {
        const QDateTime inTwoHours = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() + 7200, Qt::UTC);
        const QString fiveHours = QStringLiteral("You've hit your 5-hour limit · resets 1:30pm (Europe/Budapest)");
        const QString session = QStringLiteral("You've hit your session limit · resets 8:10pm");
        const QString lost = QStringLiteral("No conversation found with session ID: ") + s_oldSession;
        return {
            {.name = "the usage limit with a known five-hour window",
             .messages = {QStringLiteral("Mach es blau")},
             .rules = {agent(AgentScript().init().failure(fiveHours))},
             .entries = {user(QStringLiteral("Mach es blau")),
                         error(
                             QStringLiteral("Deine Claude-Sitzung ist gerade aufgebraucht. Ab %1 geht es hier weiter.")
                                 .arg(Quota::resetText(inTwoHours)))},
             .prompts = {QStringLiteral("Mach es blau")},
             .quota = quotaWith(0.5, inTwoHours)},
            {.name = "the usage limit without a known window",
             .messages = {QStringLiteral("Mach es blau")},
             .rules = {agent(AgentScript().init().failure(session))},
             .entries = {user(QStringLiteral("Mach es blau")),
                         error(QStringLiteral(
                             "Dein Claude-Kontingent ist gerade aufgebraucht. Es füllt sich nach einiger "
                             "Zeit wieder auf. Danach geht es hier weiter."))},
             .prompts = {QStringLiteral("Mach es blau")}},
            {.name = "a session lost before the app's first answer: the next message is its first wish again",
             .messages = {QStringLiteral("Mach es blau"), QStringLiteral("Mach es grün")},
             .rules = {agent(AgentScript().errors({lost})),
                       agent(AgentScript().init().edit(contentView()).result(QStringLiteral("Grün.")))},
             .entries = {user(QStringLiteral("Mach es blau")),
                         error(QStringLiteral("Da ist etwas schiefgegangen: ") + lost),
                         user(QStringLiteral("Mach es grün")), assistant(QStringLiteral("Grün.")), status(s_ready)},
             .prompts = {QStringLiteral("Mach es blau"), s_prefix + QStringLiteral("Mach es grün")},
             .builds = 1,
             .session = s_newSession,
             .autoReview = false},
            {.name = "a session lost once the app exists: a new one starts without the first-wish prefix",
             .messages = {QStringLiteral("Mach es blau"), QStringLiteral("Mach es grün"),
                          QStringLiteral("Mach es gelb")},
             .rules = {agent(AgentScript().init().edit(contentView()).result(QStringLiteral("Blau."))),
                       agent(AgentScript().errors({lost})),
                       agent(AgentScript().init().edit(contentView()).result(QStringLiteral("Gelb.")))},
             .entries = {user(QStringLiteral("Mach es blau")), assistant(QStringLiteral("Blau.")), status(s_ready),
                         user(QStringLiteral("Mach es grün")),
                         error(QStringLiteral("Da ist etwas schiefgegangen: ") + lost),
                         user(QStringLiteral("Mach es gelb")), assistant(QStringLiteral("Gelb.")), status(s_ready)},
             .prompts = {QStringLiteral("Mach es blau"), QStringLiteral("Mach es grün"),
                         QStringLiteral("Mach es gelb")},
             .builds = 2,
             .session = s_newSession,
             .autoReview = false},
        };
    }
};

TEST_P(WorkspaceFailedRunTest, endsTheTurnWithAFriendlyText)
{
    check(caseNamed(cases(), GetParam()));
}

INSTANTIATE_TEST_SUITE_P(, WorkspaceFailedRunTest, ::testing::ValuesIn(caseNames(WorkspaceFailedRunTest::cases())),
                         CaseTestName());

TEST_F(WorkspaceTest, aMissingAgentEndsTheTurnBeforeAnyBuild)
{
    removeTool(QStringLiteral("claude"));
    check({.name = "agent missing",
           .messages = {QStringLiteral("Eine Wetter-App")},
           .entries = {user(QStringLiteral("Eine Wetter-App")),
                       error(QStringLiteral("Da ist etwas schiefgegangen: Claude Code ist nicht installiert. Schau im "
                                            "Bereich „Einrichten“."))},
           .session = QString(),
           .storedSession = std::nullopt});
    EXPECT_TRUE(calls(QStringLiteral("claude")).isEmpty());
}

class WorkspaceQuotaWarningTest : public WorkspaceTest, public ::testing::WithParamInterface<std::string>
{
public:
    static QList<TurnCase> cases()
    {
        const qint64 reset = QDateTime::currentSecsSinceEpoch() + 7200;
        const qint64 later = reset + 5 * 3600;
        const auto key = [](qint64 at, int level) { return QStringLiteral("warned-%1-%2").arg(at).arg(level); };
        const QString message = QStringLiteral("Mach es blau");
        const QList<Entry> turn{user(message), assistant(QStringLiteral("Blau.")), status(s_ready)};

        struct Level
        {
            const char *name;
            double used;
            std::optional<QString> percent; // none: no warning
            int level = 0;
        };
        const Level levels[] = {
            {"75 percent used: no warning", 0.75, std::nullopt},   {"80 percent used", 0.8, QStringLiteral("20 %"), 1},
            {"85 percent used", 0.85, QStringLiteral("15 %"), 1},  {"90 percent used", 0.9, QStringLiteral("10 %"), 1},
            {"95 percent used", 0.95, QStringLiteral("5 %"), 1},   {"97 percent used", 0.97, QStringLiteral("3 %"), 2},
            {"99 percent used", 0.99, QStringLiteral("1 %"), 2},   {"all used", 1.0, QStringLiteral("0 %"), 2},
            {"more than all used", 1.3, QStringLiteral("0 %"), 2},
        };
        QList<TurnCase> cases;
        for (const Level &l : levels) {
            QList<Entry> expected = turn;
            QStringList warned;
            if (l.percent) {
                expected << error(warning(*l.percent, reset));
                warned << key(reset, l.level);
            }
            cases.append({.name = l.name,
                          .messages = {message},
                          .rules = {answer(QStringLiteral("Blau.")), probe(l.used, reset)},
                          .entries = expected,
                          .prompts = {message},
                          .builds = 1,
                          .autoReview = false,
                          .warned = warned});
        }

        QStringList warned{key(reset, 1), key(reset, 2), key(later, 1)};
        warned.sort();
        cases.append({.name = "once per reset time and level",
                      .messages = {message, message, message, message, message},
                      .rules = {answer(QStringLiteral("Blau.")), probe(0.85, reset), answer(QStringLiteral("Blau.")),
                                probe(0.9, reset), answer(QStringLiteral("Blau.")), probe(0.97, reset),
                                answer(QStringLiteral("Blau.")), probe(0.99, reset), answer(QStringLiteral("Blau.")),
                                probe(0.85, later)},
                      .entries = turn + QList<Entry>{error(warning(QStringLiteral("15 %"), reset))} + turn + turn +
                                 QList<Entry>{error(warning(QStringLiteral("3 %"), reset))} + turn + turn +
                                 QList<Entry>{error(warning(QStringLiteral("15 %"), later))},
                      .prompts = {message, message, message, message, message},
                      .builds = 5,
                      .autoReview = false,
                      .warned = warned});
        return cases;
    }
};

TEST_P(WorkspaceQuotaWarningTest, warnsOncePerResetAndLevelWhenTheSessionRunsLow)
{
    check(caseNamed(cases(), GetParam()));
}

INSTANTIATE_TEST_SUITE_P(, WorkspaceQuotaWarningTest,
                         ::testing::ValuesIn(caseNames(WorkspaceQuotaWarningTest::cases())), CaseTestName());

TEST_F(WorkspaceTest, noWarningWithoutAWindowWhoseResetLiesAhead)
{
    const ProjectPtr project = makeProject();
    const WorkspacePtr workspace = Workspace::open(project);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    Quota weekOnly;
    weekOnly.week = Quota::Window{0.99, now.addDays(2)};
    const std::optional<Quota> quotas[] = {
        std::nullopt,
        weekOnly,
        quotaWith(0.99, now.addSecs(-60)),
        // an instant without a whole number of seconds names no warning
        quotaWith(0.99, QDateTime()),
    };
    for (const std::optional<Quota> &quota : quotas) {
        QuotaModel::shared().setQuota(quota);
        workspace->warnIfQuotaLow();
    }
    EXPECT_TRUE(project->messages().isEmpty());
    EXPECT_TRUE(warnedKeys().isEmpty());
}

TEST_F(WorkspaceTest, friendlyAgentErrorExplainsLoginAndLimitsAndQuotesTheRest)
{
    const QDateTime inTwoHours = QDateTime::currentDateTimeUtc().addSecs(7200);
    const QString login = QStringLiteral(
        "Claude Code ist nicht angemeldet. Geh auf „Einrichten“ und tippe bei „Bei Claude angemeldet“ auf „Anmelden“.");
    const QString session = QStringLiteral("Deine Claude-Sitzung ist gerade aufgebraucht. Ab %1 geht es hier weiter.")
                                .arg(Quota::resetText(inTwoHours));
    const QString quota = QStringLiteral(
        "Dein Claude-Kontingent ist gerade aufgebraucht. Es füllt sich nach einiger Zeit wieder auf. Danach geht es "
        "hier weiter.");
    const QDateTime inThreeDays = QDateTime::currentDateTimeUtc().addDays(3);
    const QString week =
        QStringLiteral("Dein Claude-Kontingent für diese Woche ist aufgebraucht. Ab %1 geht es hier weiter.")
            .arg(Quota::resetText(inThreeDays));
    const auto withWeek = [&](double used, const QDateTime &resetsAt) {
        Quota quota = quotaWith(0.5, inTwoHours);
        quota.week = Quota::Window{used, resetsAt};
        return quota;
    };
    QString long1000;
    for (int i = 0; i < 100; ++i) {
        long1000 += QStringLiteral("Fehler %1 ").arg(i % 10);
    }
    QString emoji;
    for (int i = 0; i < 401; ++i) {
        emoji += QStringLiteral("👍🏽");
    }

    struct Case
    {
        QString text;
        std::optional<Quota> quota;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("Not logged in · Please run /login"), std::nullopt, login},
        {QStringLiteral("OAuth AUTHENTICATION failed"), std::nullopt, login},
        {QStringLiteral("Invalid API key and a rate limit"), quotaWith(0.5, inTwoHours), login},
        {QStringLiteral("Claude AI usage limit reached|1767225600"), quotaWith(0.5, inTwoHours), session},
        {QStringLiteral("API Error: Rate limit exceeded"), std::nullopt, quota},
        {QStringLiteral("You've hit your 5-hour limit · resets 1:30pm (Europe/Budapest)"), quotaWith(1.0, inTwoHours),
         session},
        {QStringLiteral("You've hit your session limit · resets 8:10pm"),
         quotaWith(1.0, QDateTime::currentDateTimeUtc().addSecs(-60)), quota},
        {QStringLiteral("You've hit your session limit · resets 8:10pm"), std::nullopt, quota},
        // the window that ran out names the time: the week's when the text says so or it is used up
        {QStringLiteral("You've hit your weekly limit · resets Mon 9am"), withWeek(0.9, inThreeDays), week},
        {QStringLiteral("Claude AI usage limit reached|1767225600"), withWeek(1.0, inThreeDays), week},
        {QStringLiteral("You've hit your 5-hour limit · resets 1:30pm"), withWeek(0.99, inThreeDays), session},
        {QStringLiteral("You've hit your weekly limit · resets Mon 9am"), quotaWith(0.5, inTwoHours), quota},
        {QStringLiteral("You've hit your weekly limit · resets Mon 9am"),
         withWeek(1.0, QDateTime::currentDateTimeUtc().addSecs(-60)), quota},
        {long1000, std::nullopt, QStringLiteral("Da ist etwas schiefgegangen: ") + long1000.left(400)},
        {emoji, std::nullopt, QStringLiteral("Da ist etwas schiefgegangen: ") + emoji.left(emoji.size() / 401 * 400)},
        {QStringLiteral("Kaputt %1"), std::nullopt, QStringLiteral("Da ist etwas schiefgegangen: Kaputt %1")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.left(60).toStdString());
        QuotaModel::shared().setQuota(c.quota);
        EXPECT_EQ(Workspace::friendlyAgentError(c.text), c.expected);
    }
}

TEST_F(WorkspaceTest, aTurnShowsItsStepsAndEndsIdle)
{
    const QString swift = contentView();
    addRules(
        QList<Rule>{
            agent(AgentScript().init().write(swift).result(QStringLiteral("Fertig."))), buildFails().once(),
            agent(AgentScript().init().edit(swift).result(QStringLiteral("Behoben."))),
            agent(
                AgentScript().init().read(dir() + QStringLiteral("/screens/1.png")).result(QStringLiteral("PASST")))} +
        simulator());
    const WorkspacePtr workspace = Workspace::open(makeProject());
    QSignalSpy busy(workspace.get(), &Workspace::busyChanged);
    QSignalSpy steps(workspace.get(), &Workspace::stepChanged);

    workspace->send(QStringLiteral("Eine Wetter-App"));
    ASSERT_TRUE(waitUntil([&] { return settled(*workspace); }, 30000));

    EXPECT_EQ(texts(steps), (QStringList{QStringLiteral("Denke nach …"), QStringLiteral("Schreibe ContentView.swift …"),
                                         QStringLiteral("Baue die App …"), QStringLiteral("Behebe einen Fehler …"),
                                         QStringLiteral("Ändere ContentView.swift …"), QStringLiteral("Baue die App …"),
                                         QStringLiteral("Starte %1 …").arg(typicalIPhoneName()),
                                         QStringLiteral("Schaue mir das Ergebnis an …"),
                                         QStringLiteral("Schaue mir den Screenshot an …"), QString()}));
    ASSERT_EQ(busy.count(), 2);
    EXPECT_TRUE(busy.at(0).at(0).toBool());
    EXPECT_FALSE(busy.at(1).at(0).toBool());
    EXPECT_FALSE(workspace->changedFiles());
}

TEST_F(WorkspaceTest, blankMessagesAndMessagesWhileBusyAreIgnored)
{
    addRules(QList<Rule>{answer(QStringLiteral("Fertig."))} + simulator());
    QSettings().setValue(QStringLiteral("autoReview"), false);
    const ProjectPtr project = makeProject(s_oldSession);
    const WorkspacePtr workspace = Workspace::open(project);

    workspace->send(QStringLiteral(" \n\t \r\n"));
    EXPECT_FALSE(workspace->busy());
    EXPECT_TRUE(project->messages().isEmpty());

    workspace->send(QStringLiteral("Eins"));
    workspace->send(QStringLiteral("Zwei"));
    ASSERT_TRUE(waitUntil([&] { return settled(*workspace); }, 30000));
    EXPECT_EQ(entries(*project),
              (QList<Entry>{user(QStringLiteral("Eins")), assistant(QStringLiteral("Fertig.")), status(s_ready)}));
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("Eins")});
}

TEST_F(WorkspaceTest, aTurnOutlivesItsScreenAndStillSavesEveryEntry)
{
    const qint64 reset = QDateTime::currentSecsSinceEpoch() + 7200;
    addRules(QList<Rule>{agent(AgentScript().init().write(contentView()).pause(200).result(QStringLiteral("Da."))),
                         probe(0.9, reset)} +
             simulator());
    QSettings().setValue(QStringLiteral("autoReview"), false);
    const ProjectPtr project = makeProject();
    std::weak_ptr<Workspace> running;
    {
        const WorkspacePtr screen = Workspace::open(project);
        running = screen;
        screen->send(QStringLiteral("Eine Wetter-App"));
    }
    // choosing the project again while its turn runs gives back the running workspace
    {
        const WorkspacePtr again = Workspace::open(project);
        EXPECT_EQ(again, running.lock());
        EXPECT_TRUE(again->busy());
    }
    ASSERT_FALSE(running.expired());
    ASSERT_TRUE(waitUntil([&] { return running.expired(); }, 30000));

    const QList<Entry> expected{user(QStringLiteral("Eine Wetter-App")), assistant(QStringLiteral("Da.")),
                                status(s_ready), error(warning(QStringLiteral("10 %"), reset))};
    EXPECT_EQ(entries(*project), expected);
    EXPECT_EQ(savedChat(), chatLines(project->messages()));
    Project::waitForAllSaves();
    const std::optional<ProjectInfo> info = ProjectInfo::decode(readFile(dir() + QStringLiteral("/project.json")));
    ASSERT_TRUE(info.has_value());
    EXPECT_TRUE(info->sessionID.has_value());

    // once it has ended, choosing the project makes a new, idle workspace
    const WorkspacePtr fresh = Workspace::open(project);
    EXPECT_FALSE(fresh->busy());
    EXPECT_EQ(fresh->runningTasks(), 0);
}

TEST_F(WorkspaceTest, stopDuringTheAgentEndsItWithoutAnErrorAndTheNextTurnWaitsForIt)
{
    addRules(QList<Rule>{AgentScript(QStringLiteral("erste"))
                             .init()
                             .rule()
                             .keepAlive(60000)
                             .onTerm(QStringLiteral("linger"), 300)
                             .once(),
                         answer(QStringLiteral("Fertig."))} +
             simulator());
    QSettings().setValue(QStringLiteral("autoReview"), false);
    const ProjectPtr project = makeProject();
    const WorkspacePtr workspace = Workspace::open(project);

    workspace->send(QStringLiteral("Eins"));
    ASSERT_TRUE(waitUntil([&] { return project->info().sessionID == QStringLiteral("erste"); }));
    workspace->stop();
    EXPECT_FALSE(workspace->busy());
    EXPECT_EQ(workspace->step(), QString());

    // the next turn starts at once; its agent only once the stopped one has ended
    workspace->send(QStringLiteral("Zwei"));
    EXPECT_TRUE(workspace->busy());
    ASSERT_TRUE(waitUntil([&] { return settled(*workspace); }, 30000));

    const QList<Call> runs = agentRuns();
    ASSERT_EQ(runs.size(), 2);
    const qsizetype stoppedEnded = logPosition(runs[0].pid, LogRecord::end);
    ASSERT_GE(stoppedEnded, 0);
    EXPECT_LT(stoppedEnded, logPosition(runs[1].pid, LogRecord::start));
    // no error entry for one's own stop, and nothing of the stopped turn after it
    EXPECT_EQ(entries(*project), (QList<Entry>{user(QStringLiteral("Eins")), user(QStringLiteral("Zwei")),
                                               assistant(QStringLiteral("Fertig.")), status(s_ready)}));
    EXPECT_EQ(prompts(), (QStringList{s_prefix + QStringLiteral("Eins"), QStringLiteral("Zwei")}));
    EXPECT_EQ(builds(), 1);
    EXPECT_EQ(calls(QStringLiteral("claude")).size(), 3); // the quota probe of the second turn only
}

TEST_F(WorkspaceTest, stopDuringABuildEndsItAndTheNextRequestWaitsForIt)
{
    addRules(QList<Rule>{agent(AgentScript().init().write(contentView()).result(QStringLiteral("Fertig."))),
                         answer(QStringLiteral("Texte sind fertig.")),
                         xcodebuildForSimulator().delay(60000).onTerm(QStringLiteral("linger"), 300).once()} +
             simulator());
    const ProjectPtr project = makeProject(s_oldSession);
    const WorkspacePtr workspace = Workspace::open(project);

    workspace->send(QStringLiteral("Eins"));
    ASSERT_TRUE(waitUntil([&] { return builds() == 1; }));
    workspace->stop();
    EXPECT_FALSE(workspace->busy());
    EXPECT_EQ(workspace->step(), QString());

    // a silent request may start at once; the stopped build must not show its steps in it
    QSignalSpy steps(workspace.get(), &Workspace::stepChanged);
    QCoro::Task<bool> silent = workspace->askSilently(QStringLiteral("Write the store texts."));
    EXPECT_TRUE(workspace->busy());
    EXPECT_TRUE(QCoro::waitFor(std::move(silent)));
    ASSERT_TRUE(waitUntil([&] { return settled(*workspace); }, 30000));

    const QList<Call> xcrun = calls(QStringLiteral("xcrun"));
    const Call build = *std::find_if(xcrun.begin(), xcrun.end(),
                                     [](const Call &c) { return c.args.value(0) == QLatin1String("xcodebuild"); });
    const qsizetype buildEnded = logPosition(build.pid, LogRecord::end);
    ASSERT_GE(buildEnded, 0);
    EXPECT_LT(buildEnded, logPosition(agentRuns().constLast().pid, LogRecord::start));
    // nothing of the stopped turn after the build: no simulator start, no entry, no review
    EXPECT_EQ(xcrun.constLast().pid, build.pid);
    EXPECT_EQ(entries(*project), (QList<Entry>{user(QStringLiteral("Eins")), assistant(QStringLiteral("Fertig."))}));
    EXPECT_EQ(prompts(), (QStringList{QStringLiteral("Eins"), QStringLiteral("Write the store texts.")}));
    EXPECT_EQ(texts(steps), (QStringList{QStringLiteral("Denke nach …"), QString()}));
}

TEST_F(WorkspaceTest, aStoppedSilentRequestAnswersFalseAndPostsNothing)
{
    addRule(AgentScript().init().rule().keepAlive(60000).once());
    const ProjectPtr project = makeProject(s_oldSession);
    const WorkspacePtr workspace = Workspace::open(project);

    QCoro::Task<bool> silent = workspace->askSilently(QStringLiteral("Write the store texts."));
    ASSERT_TRUE(waitUntil([&] { return agentRuns().size() == 1; }));
    workspace->stop();
    EXPECT_FALSE(QCoro::waitFor(std::move(silent)));
    ASSERT_TRUE(waitUntil([&] { return settled(*workspace); }));
    EXPECT_TRUE(project->messages().isEmpty());
    EXPECT_EQ(calls(QStringLiteral("claude")).size(), 1) << "no quota probe after a stopped request";
}

// Every file below a folder with its content, by relative path.
QMap<QString, QByteArray> filesBelow(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        files.insert(QDir(folder).relativeFilePath(path), file.open(QIODevice::ReadOnly) ? file.readAll() : "?");
    }
    return files;
}

TEST_F(WorkspaceTest, aTrashedProjectsTurnEndsAndLeavesANewProjectOfTheSameNameAlone)
{
    const QString noResources = TestWorld::temp() + QStringLiteral("/no-resources");
    QDir().mkpath(noResources);
    qputenv("KESTROVA_RESOURCE_DIR", noResources.toUtf8());
    const auto unset = qScopeGuard([] { qunsetenv("KESTROVA_RESOURCE_DIR"); });
    addRules(QList<Rule>{AgentScript(QStringLiteral("alte"))
                             .init()
                             .rule()
                             .keepAlive(60000)
                             .onTerm(QStringLiteral("linger"), 300)
                             .once()} +
             simulator());
    ProjectStore store;
    const ProjectPtr old = store.create(QStringLiteral("Packliste"));
    const WorkspacePtr oldWorkspace = Workspace::open(old);
    oldWorkspace->send(QStringLiteral("Eine Packliste fürs Zelten"));
    ASSERT_TRUE(waitUntil([&] { return old->info().sessionID == QStringLiteral("alte"); }));

    store.remove(old);
    EXPECT_FALSE(oldWorkspace->busy());
    // its folder goes once its agent has ended; a new project of the same name may then take it
    ASSERT_TRUE(waitUntil([&] { return !QFileInfo::exists(old->dir()); }));
    const ProjectPtr fresh = store.create(QStringLiteral("Packliste"));
    ASSERT_EQ(fresh->dir(), old->dir());
    const QMap<QString, QByteArray> created = filesBelow(fresh->dir());
    const WorkspacePtr freshWorkspace = Workspace::open(fresh);
    EXPECT_NE(freshWorkspace, oldWorkspace);
    EXPECT_FALSE(freshWorkspace->busy());

    ASSERT_TRUE(waitUntil([&] { return oldWorkspace->runningTasks() == 0; }, 30000));
    ASSERT_GE(logPosition(agentRuns().constFirst().pid, LogRecord::end), 0);
    EXPECT_EQ(filesBelow(fresh->dir()), created);
    EXPECT_TRUE(fresh->messages().isEmpty());
    EXPECT_EQ(entries(*old), QList<Entry>{user(QStringLiteral("Eine Packliste fürs Zelten"))});
    // no build, and not even the quota probe of a finished turn
    EXPECT_TRUE(calls(QStringLiteral("xcrun")).isEmpty());
    EXPECT_EQ(calls(QStringLiteral("claude")).size(), 1);
    // nothing new starts on the trashed project
    oldWorkspace->send(QStringLiteral("Noch etwas"));
    oldWorkspace->runInSimulator();
    EXPECT_FALSE(QCoro::waitFor(oldWorkspace->askSilently(QStringLiteral("Write the store texts."))));
    EXPECT_FALSE(oldWorkspace->busy());
    EXPECT_EQ(oldWorkspace->runningTasks(), 0);
}

TEST_F(WorkspaceTest, aTrashedProjectsFolderGoesOnceItsStoppedAgentHasEnded)
{
    // the agent cleans up for a moment after the stop, writing into the project's folder by its path
    const QString ready = toolsDir() + QStringLiteral("/ready");
    addRule(
        AgentScript(QStringLiteral("alte"))
            .init()
            .rule()
            .script(QStringLiteral("trap 'sleep 0.3; mkdir -p \"%1\" && echo spät > \"%1/late.txt\"; exit 143' TERM; "
                                   "touch \"%2\"; sleep 60 </dev/null >/dev/null 2>&1 & wait")
                        .arg(appDir(), ready)));
    makeProject();
    ProjectStore store;
    const ProjectPtr project = store.find(QStringLiteral("Wetter"));
    ASSERT_NE(project, nullptr);
    const WorkspacePtr workspace = Workspace::open(project);
    workspace->send(QStringLiteral("Eine Wetter-App"));
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(ready); }));

    store.remove(project);
    EXPECT_TRUE(store.projects().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return workspace->runningTasks() == 0; }));
    ASSERT_TRUE(waitUntil([&] { return !QFileInfo::exists(dir()); }));
    // what it wrote last went to the Trash with the folder
    QStringList late;
    QDirIterator trash(home() + QStringLiteral("/.local/share/Trash/files"), {QStringLiteral("late.txt")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (trash.hasNext()) {
        late << trash.next();
    }
    EXPECT_EQ(late.size(), 1);
}

// A session in "project.json" that the agent would read as an option, or that holds a control
// character, is no session: the next run starts a new one, as after a lost session.
TEST_F(WorkspaceTest, aStoredSessionThatIsNoSessionStartsANewOne)
{
    const struct
    {
        const char *name;
        QString stored;
        bool resumed;
    } cases[] = {
        {"an option", QStringLiteral("--dangerously-skip-permissions"), false},
        {"a short option", QStringLiteral("--x"), false},
        {"a line break", QStringLiteral("abc\ndef"), false},
        {"a control character", QStringLiteral("abc\adef"), false},
        {"a session", s_oldSession, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        clearRules();
        clearCalls();
        addRules({answer(QStringLiteral("Erledigt."))});
        makeProject(c.stored);
        ASSERT_TRUE(readFile(dir() + QStringLiteral("/project.json")).contains("sessionID"));
        ProjectStore store;
        const ProjectPtr project = store.find(QStringLiteral("Wetter"));
        ASSERT_TRUE(project);
        const WorkspacePtr workspace = Workspace::open(project);

        EXPECT_TRUE(QCoro::waitFor(workspace->askSilently(QStringLiteral("Write the store texts."))));
        ASSERT_EQ(agentRuns().size(), 1);
        const QStringList args = agentRuns().constFirst().args;
        EXPECT_EQ(args.mid(12, 2), (QStringList{c.resumed ? QStringLiteral("--resume") : QStringLiteral("--session-id"),
                                                c.resumed ? c.stored : project->info().sessionID.value_or(QString())}));
        if (!c.resumed) {
            EXPECT_FALSE(args.contains(c.stored));
        }
        EXPECT_TRUE(waitUntil([&] { return settled(*workspace); }));
    }
}

TEST_F(WorkspaceTest, askSilentlyRunsTheAgentWithoutChatEntriesButItsErrors)
{
    addRules({agent(AgentScript()
                        .init()
                        .write(appDir() + QStringLiteral("/.kestrova/screenshots.json"))
                        .result(QStringLiteral("Plan steht."))),
              agent(AgentScript().init().failure(QStringLiteral("API Error: 500 Internal server error")))});
    const ProjectPtr project = makeProject();
    const WorkspacePtr workspace = Workspace::open(project);
    QSignalSpy steps(workspace.get(), &Workspace::stepChanged);

    QCoro::Task<bool> first = workspace->askSilently(QStringLiteral("Write the screenshot plan."));
    EXPECT_TRUE(workspace->busy());
    EXPECT_EQ(workspace->step(), QStringLiteral("Denke nach …"));
    // busy: the second request returns false at once and changes nothing
    EXPECT_FALSE(QCoro::waitFor(workspace->askSilently(QStringLiteral("Write the store texts."))));
    EXPECT_EQ(workspace->step(), QStringLiteral("Denke nach …"));
    EXPECT_TRUE(QCoro::waitFor(std::move(first)));
    EXPECT_FALSE(workspace->busy());
    EXPECT_EQ(workspace->step(), QString());
    EXPECT_TRUE(project->messages().isEmpty());
    EXPECT_EQ(project->info().sessionID, agentRuns().value(0).args.value(13));

    EXPECT_FALSE(QCoro::waitFor(workspace->askSilently(QStringLiteral("Write the store texts."))));
    EXPECT_EQ(entries(*project),
              QList<Entry>{error(QStringLiteral("Da ist etwas schiefgegangen: API Error: 500 Internal server error"))});
    EXPECT_EQ(prompts(),
              (QStringList{QStringLiteral("Write the screenshot plan."), QStringLiteral("Write the store texts.")}));
    EXPECT_EQ(builds(), 0);
    EXPECT_EQ(texts(steps), (QStringList{QStringLiteral("Denke nach …"), QStringLiteral("Schreibe screenshots.json …"),
                                         QString(), QStringLiteral("Denke nach …"), QString()}));

    // the plain-function form that the publishing operations take
    const Workspace::AskSilently ask = workspace->silentAsker();
    EXPECT_FALSE(QCoro::waitFor(ask(QStringLiteral("Write the store texts."))));
    EXPECT_EQ(agentRuns().size(), 3);
    EXPECT_TRUE(waitUntil([&] { return settled(*workspace); }));
}

} // namespace
