#include "agentscript.h"
#include "kestrovatest.h"
#include "printers.h"
#include "translationfiles.h"

#include "agent/claudeagent.h"
#include "agent/quota.h"
#include "agent/quotamodel.h"
#include "platform/l10n.h"

#include <QCoroTask>
#include <QDir>
#include <QJsonDocument>
#include <QLocale>
#include <QSettings>
#include <QSignalSpy>

#include <cmath>
#include <limits>

namespace {

QDateTime utc(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs).toUTC();
}

QJsonObject json(const QByteArray &bytes)
{
    return QJsonDocument::fromJson(bytes).object();
}

std::optional<Quota> storedQuota()
{
    return Quota::decode(QSettings().value(QStringLiteral("quota")).toByteArray());
}

// The time a probe read its quota is its own; compare the rest.
std::optional<Quota> withoutUpdated(std::optional<Quota> quota)
{
    if (quota) {
        quota->updated = QDateTime();
    }
    return quota;
}

class QuotaTest : public KestrovaTest
{
};

TEST(PercentTextTest, roundsToWholePercentsHalvesAwayFromZeroTheSameInEveryLanguage)
{
    const std::pair<double, QString> cases[] = {
        {0, QStringLiteral("0 %")},
        {0.004, QStringLiteral("0 %")},
        {0.005, QStringLiteral("1 %")},
        {0.125, QStringLiteral("13 %")},
        {0.42, QStringLiteral("42 %")},
        {0.995, QStringLiteral("100 %")},
        {1, QStringLiteral("100 %")},
        {1.5, QStringLiteral("150 %")},
        {12.34, QStringLiteral("1234 %")},
        {-0.005, QStringLiteral("-1 %")},
        {-0.125, QStringLiteral("-13 %")},
        {std::numeric_limits<double>::quiet_NaN(), QStringLiteral("– %")},
        {std::numeric_limits<double>::infinity(), QStringLiteral("– %")},
    };
    for (const Kestrova::Language &interface : Kestrova::interfaceLanguages()) {
        SCOPED_TRACE(interface.code);
        const TranslationFiles::Language language(QString::fromLatin1(interface.code));
        for (const auto &[fraction, expected] : cases) {
            SCOPED_TRACE(fraction);
            EXPECT_EQ(percentText(fraction), expected);
        }
    }
}

TEST(ResetTextTest, showsTheTimeAloneTodayAndTheWeekdayOtherwise)
{
    const QDateTime todayNoon(QDate::currentDate(), QTime(12, 0));
    const QDateTime tomorrowNoon = todayNoon.addDays(1);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QString englishNoon = english.toString(QTime(12, 0), QLocale::ShortFormat); // CLDR picks the space
    struct LocaleCase
    {
        QLocale locale;
        QString today;
        QString tomorrow;
    };
    const LocaleCase cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), QStringLiteral("12:00"),
         QLocale(QLocale::German).dayName(tomorrowNoon.date().dayOfWeek()) + QStringLiteral(" 12:00")},
        {english, englishNoon, english.dayName(tomorrowNoon.date().dayOfWeek()) + QLatin1Char(' ') + englishNoon},
    };
    const QLocale before;
    for (const LocaleCase &c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        QLocale::setDefault(c.locale);
        EXPECT_EQ(Quota::resetText(todayNoon.toUTC()), c.today);
        EXPECT_EQ(Quota::resetText(tomorrowNoon.toUTC()), c.tomorrow);
    }
    QLocale::setDefault(before);
    EXPECT_TRUE(englishNoon.contains(QStringLiteral("PM")));
}

TEST(StoredQuotaTest, countsItsDatesFrom2001AndLeavesOutAbsentWindows)
{
    const Quota quota{Quota::Window{0.42, utc("2026-01-01T00:00:00Z")}, std::nullopt, false,
                      utc("2025-06-01T12:34:56.789Z")};
    const QByteArray encoded = quota.encode();

    EXPECT_FALSE(encoded.contains('\n'));
    EXPECT_EQ(json(encoded),
              (QJsonObject{{QStringLiteral("fiveHour"),
                            QJsonObject{{QStringLiteral("used"), 0.42}, {QStringLiteral("resetsAt"), 788918400}}},
                           {QStringLiteral("limited"), false},
                           {QStringLiteral("updated"), 770474096.789}}));
    EXPECT_EQ(Quota::decode(encoded), quota);

    const Quota empty{std::nullopt, std::nullopt, true, utc("2025-06-01T12:00:00Z")};
    EXPECT_EQ(json(empty.encode()).keys(), (QStringList{QStringLiteral("limited"), QStringLiteral("updated")}));
    EXPECT_EQ(Quota::decode(empty.encode()), empty);
}

TEST(StoredQuotaTest, aStoredValueReadsBackEqual)
{
    const QByteArray stored = R"({"fiveHour":{"resetsAt":788918400.5,"used":1.25},"limited":true,)"
                              R"("updated":770474096.789,"week":{"resetsAt":789000000.125,"used":0.1}})";
    const std::optional<Quota> quota = Quota::decode(stored);
    ASSERT_TRUE(quota);
    EXPECT_EQ(quota->fiveHour->resetsAt, utc("2026-01-01T00:00:00.500Z"));
    EXPECT_EQ(json(quota->encode()), json(stored));
}

TEST(StoredQuotaTest, everyResetTimeTheAgentReportsReadsBackOnceStored)
{
    const struct
    {
        double seconds; // since 1970, as the agent reports it
        bool taken;
    } cases[] = {
        {1767225600.123, true},  {-978307200, true}, // the stored origin itself
        {-8.6e12, false},                            // stored from 2001 it would leave the range that reads back
        {8.6e12 + 0.001, false}, {3e10 + 0.001, true},
        {1e300, false},          {std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.seconds);
        const QJsonObject windows{{QStringLiteral("five_hour"), QJsonObject{{QStringLiteral("utilization"), 0.5},
                                                                            {QStringLiteral("resetsAt"), c.seconds}}}};
        const std::optional<Quota::Window> window = Quota::Window::parse(windows, QStringLiteral("five_hour"));
        ASSERT_EQ(window.has_value(), c.taken);
        if (window) {
            const Quota quota{window, std::nullopt, false, utc("2025-06-01T12:00:00Z")};
            EXPECT_EQ(Quota::decode(quota.encode()), quota);
        }
    }
}

TEST(StoredQuotaTest, anIncompleteValueIsUnreadable)
{
    const std::pair<const char *, bool> cases[] = {
        {R"({"limited":false,"updated":1})", true},
        {R"({"limited":false,"updated":1,"fiveHour":null,"other":"x"})", true},
        {R"({"limited":false})", false},
        {R"({"updated":1})", false},
        {R"({"limited":"no","updated":1})", false},
        {R"({"limited":false,"updated":"1"})", false},
        {R"({"limited":false,"updated":1,"fiveHour":{"used":0.5}})", false},
        {R"({"limited":false,"updated":1,"week":{"resetsAt":5}})", false},
        {R"({"limited":false,"updated":1,"week":[]})", false},
        {"", false},
        {"[]", false},
        {"not json", false},
    };
    for (const auto &[stored, readable] : cases) {
        SCOPED_TRACE(stored);
        EXPECT_EQ(Quota::decode(stored).has_value(), readable);
    }
}

TEST_F(QuotaTest, modelStartsWithTheStoredQuotaAndStoresEveryNewOne)
{
    const Quota stored{Quota::Window{0.3, utc("2026-01-01T00:00:00Z")}, std::nullopt, false,
                       utc("2025-12-31T20:00:00Z")};
    QSettings().setValue(QStringLiteral("quota"), stored.encode());
    QuotaModel model;
    EXPECT_EQ(model.quota(), stored);

    QSignalSpy changed(&model, &QuotaModel::quotaChanged);
    Quota newer = stored;
    newer.fiveHour->used = 0.5;
    model.setQuota(newer);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(storedQuota(), newer);
    model.setQuota(newer);
    EXPECT_EQ(changed.count(), 1);

    // none stores nothing and removes nothing
    model.setQuota(std::nullopt);
    EXPECT_EQ(storedQuota(), newer);
    EXPECT_EQ(QuotaModel().quota(), newer);
}

TEST_F(QuotaTest, modelStartsEmptyWhenTheStoredValueIsUnreadable)
{
    QSettings().setValue(QStringLiteral("quota"), QByteArray(R"({"limited":false})"));
    EXPECT_EQ(QuotaModel().quota(), std::nullopt);
    EXPECT_EQ(QSettings().value(QStringLiteral("quota")).toByteArray(), QByteArray(R"({"limited":false})"));
}

TEST_F(QuotaTest, probeAsksTheAgentCheaplyAndKeepsTheLastQuotaItReports)
{
    addRule(AgentScript(QStringLiteral("probe"))
                .init()
                .rateLimit(QStringLiteral("allowed"), AgentScript::Window{0.1, 1767225600}, std::nullopt)
                .text(QStringLiteral("ok"))
                .rateLimit(QStringLiteral("rejected"), AgentScript::Window{1.0, 1767225600},
                           AgentScript::Window{0.64, 1767657600})
                .result(QStringLiteral("ok"))
                .probeRule());

    QCoro::waitFor(ClaudeAgent::refreshQuota());

    const QList<Call> log = calls(QStringLiteral("claude"));
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].args, (QStringList{QStringLiteral("-p"), QStringLiteral("--output-format"),
                                        QStringLiteral("stream-json"), QStringLiteral("--verbose"),
                                        QStringLiteral("--model"), QStringLiteral("haiku"), QStringLiteral("--tools"),
                                        QString(), QStringLiteral("--system-prompt"), QStringLiteral("Reply with: ok"),
                                        QStringLiteral("--strict-mcp-config"), QStringLiteral("--setting-sources"),
                                        QString(), QStringLiteral("--no-session-persistence")}));
    EXPECT_EQ(log[0].cwd, QDir::tempPath());
    EXPECT_EQ(log[0].stdinText, QStringLiteral("ok"));

    const Quota expected{Quota::Window{1.0, utc("2026-01-01T00:00:00Z")},
                         Quota::Window{0.64, utc("2026-01-06T00:00:00Z")}, true, QDateTime()};
    EXPECT_EQ(withoutUpdated(QuotaModel::shared().quota()), expected);
    EXPECT_EQ(withoutUpdated(storedQuota()), expected);
    EXPECT_FALSE(ClaudeAgent::probing());
}

TEST_F(QuotaTest, twoProbesInQuickSuccessionStartOneChild)
{
    addRule(AgentScript(QStringLiteral("probe"))
                .rateLimit(QStringLiteral("allowed"), AgentScript::Window{0.2, 1767225600}, std::nullopt)
                .probeRule()
                .script(QStringLiteral("i=0; while [ ! -e \"$KESTROVA_TOOLS_DIR/go\" ] && [ $i -lt 300 ]; do "
                                       "sleep 0.05; i=$((i+1)); done")));

    auto first = ClaudeAgent::refreshQuota();
    ASSERT_TRUE(waitUntil([] { return ClaudeAgent::probing(); }));
    // the second returns at once while the first one's child still runs
    QCoro::waitFor(ClaudeAgent::refreshQuota());
    EXPECT_TRUE(ClaudeAgent::probing());
    writeFile(toolsDir() + QStringLiteral("/go"), "");
    QCoro::waitFor(std::move(first));

    EXPECT_EQ(calls(QStringLiteral("claude")).size(), 1);
    EXPECT_FALSE(ClaudeAgent::probing());
    EXPECT_EQ(QuotaModel::shared().quota()->fiveHour->used, 0.2);
}

TEST_F(QuotaTest, aProbeThatLearnsNothingChangesNothing)
{
    const Quota known{Quota::Window{0.5, utc("2026-01-01T00:00:00Z")}, std::nullopt, false,
                      utc("2025-12-31T20:00:00Z")};
    struct ProbeCase
    {
        const char *name;
        std::function<void()> prepare;
    };
    const ProbeCase cases[] = {
        {"no rate-limit line",
         [this] { addRule(AgentScript(QStringLiteral("p")).init().result(QStringLiteral("ok")).probeRule()); }},
        {"agent fails", [this] { addRule(Rule(QStringLiteral("claude")).err(QStringLiteral("Error\n")).exit(1)); }},
        {"agent cannot start",
         [this] {
             removeTool(QStringLiteral("claude"));
             writeFile(tool(QStringLiteral("claude")), "not a program");
             QFile(tool(QStringLiteral("claude"))).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
         }},
        {"agent missing", [this] { removeTool(QStringLiteral("claude")); }},
    };
    for (const ProbeCase &c : cases) {
        SCOPED_TRACE(c.name);
        clearRules();
        QuotaModel::shared().setQuota(known);
        c.prepare();
        QCoro::waitFor(ClaudeAgent::refreshQuota());
        EXPECT_EQ(QuotaModel::shared().quota(), known);
        EXPECT_FALSE(ClaudeAgent::probing());
    }
}

} // namespace
