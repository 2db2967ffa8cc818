/*
 * Tests the badge that shows how much of a usage quota is spent. It covers the static helpers for
 * share, colour and label text, how the badge text and popover follow a QuotaModel, and how
 * keyboard focus moves into and out of the popover. It also checks the popover layout as rows
 * arrive and that the refresh button starts a single probe. SetUp gives each test a fresh model
 * and badge, and the expected strings are the texts shown when no test switches language.
 */
#include "agentscript.h"
#include "kestrovatest.h"
#include "printers.h"
#include "translationfiles.h"

#include "agent/quotamodel.h"
#include "chat/quotabadge.h"
#include "widgets/style.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

namespace {

class QuotaBadgeTest : public KestrovaTest
{
protected:
    void SetUp() override
    {
        KestrovaTest::SetUp();
        // made once the settings are fresh: the model reads the stored quota
        model = std::make_unique<QuotaModel>();
        // The badge keeps the raw model pointer, so the model must outlive it; badgePtr is
        // declared after model, so it is also destroyed first.
        badgePtr = std::make_unique<QuotaBadge>(model.get());
    }
    void TearDown() override
    {
        // Destroy the badge before the base fixture tears down its own state.
        badgePtr.reset();
        KestrovaTest::TearDown();
    }

    // Collects the non-empty label texts in the order findChildren returns them, so labels without
    // text do not appear in the expected lists.
    QStringList popoverTexts() const
    {
        QStringList texts;
        for (const QLabel *label : badge().popover()->findChildren<QLabel *>()) {
            if (!label->text().isEmpty()) {
                texts << label->text();
            }
        }
        return texts;
    }

    // Fixed once per fixture so that every window and every "now" passed to the helpers agree:
    // ahead is an hour later, passed a minute earlier.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime ahead = now.addSecs(3600);
    const QDateTime passed = now.addSecs(-60);
    std::unique_ptr<QuotaModel> model;
    std::unique_ptr<QuotaBadge> badgePtr;
    QuotaBadge &badge() const { return *badgePtr; }
};

// The cases show the share as used capped at 1.0, e.g. 1.2 gives 1.0, and as 0 once the reset time
// has passed, e.g. 0.95 with a passed reset gives 0 and green; 0.7 is still green, 0.75 is orange,
// 0.9 is red.
TEST_F(QuotaBadgeTest, shareAndColourOfAWindow)
{
    struct Case
    {
        double used;
        bool resetPassed;
        double share;
        Tint color;
    };
    const Case cases[] = {
        {0.4, false, 0.4, Tint::green}, {0.7, false, 0.7, Tint::green}, {0.75, false, 0.75, Tint::orange},
        {0.95, false, 0.95, Tint::red}, {0.9, false, 0.9, Tint::red},   {1.2, false, 1.0, Tint::red},
        {0.95, true, 0.0, Tint::green},
    };
    for (const Case &c : cases) {
        // The trace shows the used value; two cases share 0.95 and differ only in whether the
        // reset has passed.
        SCOPED_TRACE(c.used);
        const Quota::Window window{c.used, c.resetPassed ? passed : ahead};
        EXPECT_DOUBLE_EQ(QuotaBadge::share(window, now), c.share);
        EXPECT_EQ(QuotaBadge::color(window, now), c.color);
    }
}

// Without a quota or without a session window the label is the plain word; otherwise the capped
// share is written in percent, e.g. 1.2 gives 100 and a passed reset gives 0.
TEST_F(QuotaBadgeTest, labelReadsTheSessionShareOrKontingent)
{
    EXPECT_EQ(QuotaBadge::labelText(std::nullopt, now), QStringLiteral("Kontingent"));
    EXPECT_EQ(QuotaBadge::labelText(Quota{std::nullopt, Quota::Window{0.5, ahead}, false, now}, now),
              QStringLiteral("Kontingent"));
    EXPECT_EQ(QuotaBadge::labelText(Quota{Quota::Window{0.75, ahead}, std::nullopt, false, now}, now),
              QStringLiteral("Sitzung: 75 % genutzt"));
    EXPECT_EQ(QuotaBadge::labelText(Quota{Quota::Window{1.2, ahead}, std::nullopt, false, now}, now),
              QStringLiteral("Sitzung: 100 % genutzt"));
    EXPECT_EQ(QuotaBadge::labelText(Quota{Quota::Window{0.9, passed}, std::nullopt, false, now}, now),
              QStringLiteral("Sitzung: 0 % genutzt"));

    EXPECT_EQ(badge().text(), QStringLiteral("Kontingent"));
    EXPECT_EQ(badge().toolTip(), QStringLiteral("Wie viel deiner aktuellen Claude-Sitzung schon genutzt ist"));
    // Only the model is updated; the badge text changes without any call on the badge.
    model->setQuota(Quota{Quota::Window{0.42, ahead}, std::nullopt, false, now});
    EXPECT_EQ(badge().text(), QStringLiteral("Sitzung: 42 % genutzt")) << "the badge follows the model";
}

TEST_F(QuotaBadgeTest, thePercentageIsWrittenAlikeInEveryLanguage)
{
    struct Case
    {
        const char *code;
        QString label;
        QString popover;
    };
    // 0.755 must show as 76, so the share is rounded rather than cut off, and the digits and the
    // space before % stay the same while words and punctuation vary, such as the no-break space
    // before the French colon.
    const Case cases[] = {
        {"de", QStringLiteral("Sitzung: 76 % genutzt"), QStringLiteral("76 % genutzt")},
        {"en", QStringLiteral("Session: 76 % used"), QStringLiteral("76 % used")},
        {"es", QStringLiteral("Sesión: 76 % usado"), QStringLiteral("76 % usado")},
        {"fr", QStringLiteral("Session\u00A0: 76 % utilisé"), QStringLiteral("76 % utilisé")},
        {"ja", QStringLiteral("セッション：76 %使用済み"), QStringLiteral("76 %使用済み")},
    };
    model->setQuota(Quota{Quota::Window{0.755, ahead}, std::nullopt, false, now});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        // The badge is built after the language is set inside the loop, so its texts are made in
        // that language.
        const TranslationFiles::Language language(QString::fromLatin1(c.code));
        QuotaBadge shown(model.get());
        EXPECT_EQ(shown.text(), c.label);
        // Opening the popover creates it; the percent label is then found by its object name.
        shown.setPopoverShown(true);
        ASSERT_NE(shown.popover(), nullptr);
        EXPECT_EQ(shown.popover()->findChild<QLabel *>(QStringLiteral("percent"))->text(), c.popover);
    }
}

TEST_F(QuotaBadgeTest, popoverShowsBothWindowsTheHintAndTheUpdateTime)
{
    // With no quota known, only the title has text, but the refresh button is already there.
    badge().click();
    ASSERT_TRUE(badge().popoverShown());
    ASSERT_NE(badge().popover(), nullptr);
    EXPECT_EQ(popoverTexts(), QStringList{QStringLiteral("Dein Claude-Kontingent")}) << "nothing known yet";
    EXPECT_NE(badge().popover()->findChild<QToolButton *>(QStringLiteral("refresh")), nullptr);

    // 9:41 local time today, stored as UTC; the popover must show it back in the local short
    // format.
    const QDateTime updated = QDateTime(QDate::currentDate(), QTime(9, 41)).toUTC();
    model->setQuota(Quota{Quota::Window{0.75, ahead}, Quota::Window{0.3, passed}, true, updated});
    const QString time = QLocale().toString(QTime(9, 41), QLocale::ShortFormat);
    // Expected order: title, session heading, share, reset line, week heading, week share of 0
    // because its reset passed and has no reset line, the hint for the limited flag, then the
    // update time.
    EXPECT_EQ(popoverTexts(),
              (QStringList{"Dein Claude-Kontingent", "Aktuelle Sitzung", "75 % genutzt",
                           "Wieder frei ab " + Quota::resetText(ahead), "Diese Woche", "0 % genutzt",
                           "Gerade aufgebraucht. Es geht weiter, sobald es sich erneuert.", "Stand: " + time}))
        << "the open popover follows the model; a passed reset has no line";
    const QList<QProgressBar *> bars = badge().popover()->findChildren<QProgressBar *>();
    ASSERT_EQ(bars.size(), 2);
    // The bars use a 0 to 1000 range: 0.75 gives 750, and the week window with a passed reset
    // gives 0.
    EXPECT_EQ(bars[0]->value(), 750);
    EXPECT_EQ(bars[1]->value(), 0);

    // Closing the popover directly rather than through the badge must still clear the shown flag.
    badge().popover()->close();
    EXPECT_FALSE(badge().popoverShown()) << "closing the popover any way clears the flag";
}

TEST_F(QuotaBadgeTest, theKeysGoIntoThePopoverAndEscapeBringsThemBackToTheBadge)
{
    // A real, active window is needed for focus; the guard takes the badge back out before the
    // window is destroyed, so the window does not delete the badge that badgePtr owns.
    QWidget window;
    badgePtr->setParent(&window);
    const auto unparent = qScopeGuard([&] { badgePtr->setParent(nullptr); });
    auto *field = new QLineEdit(&window);
    // A second focus target below the badge.
    field->move(0, 40);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    badge().setFocus(Qt::TabFocusReason);

    // Space on the focused badge opens the popover and moves focus to the refresh button.
    QTest::keyClick(&badge(), Qt::Key_Space);
    ASSERT_TRUE(badge().popoverShown());
    auto *refresh = badge().popover()->findChild<QToolButton *>(QStringLiteral("refresh"));
    EXPECT_EQ(QApplication::focusWidget(), refresh);
    EXPECT_EQ(badge().popover()->accessibleName(), QStringLiteral("Dein Claude-Kontingent"));

    // new rows while it is open: the keys stay in it
    model->setQuota(Quota{Quota::Window{0.75, ahead}, std::nullopt, false, now});
    // Looked up again in case the update replaced the button.
    refresh = badge().popover()->findChild<QToolButton *>(QStringLiteral("refresh"));
    EXPECT_EQ(QApplication::focusWidget(), refresh);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(badge().popoverShown());
    // Focus may come back only after events are processed, so it is polled.
    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == &badge(); }));

    // opened by mouse while the keys were elsewhere, Escape brings them to the badge as well
    field->setFocus(Qt::TabFocusReason);
    badge().click();
    ASSERT_TRUE(badge().popoverShown());
    // Opened by mouse, the popover does not leave focus on the badge.
    EXPECT_NE(QApplication::focusWidget(), &badge());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(badge().popoverShown());
    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == &badge(); }));
}

TEST_F(QuotaBadgeTest, theOpenPopoverGrowsWithNewRowsAndNumbersKeepTheirWidth)
{
    badge().click();
    QWidget *popover = badge().popover();
    ASSERT_NE(popover, nullptr);
    // Lists each visible child that lies outside the popover or is a label shorter than its text
    // needs, by objectName:className for the failure message.
    const auto clipped = [&] {
        QStringList cut;
        for (const QWidget *child : popover->findChildren<QWidget *>()) {
            const QRect area(child->mapTo(popover, QPoint(0, 0)), child->size());
            // outside the popover, or squeezed below the height its text needs
            const auto *label = qobject_cast<const QLabel *>(child);
            const bool squeezed =
                label && label->hasHeightForWidth() && label->height() < label->heightForWidth(label->width());
            if (child->isVisible() && (!popover->rect().contains(area) || squeezed)) {
                cut << child->objectName() + QLatin1Char(':') + child->metaObject()->className();
            }
        }
        return cut;
    };
    // Polled because the layout settles only after queued events.
    EXPECT_TRUE(waitUntil([&] { return clipped().isEmpty(); })) << clipped().join(QLatin1Char(' ')).toStdString();

    // while it is open, the probe brings both windows and the hint: the popover makes room for them
    model->setQuota(Quota{Quota::Window{0.75, ahead}, Quota::Window{0.3, ahead}, true, now});
    EXPECT_TRUE(waitUntil([&] { return clipped().isEmpty(); })) << clipped().join(QLatin1Char(' ')).toStdString();
    // The limited flag adds the hint widget.
    ASSERT_NE(popover->findChild<QWidget *>(QStringLiteral("limited")), nullptr);

    const QList<QLabel *> percents = popover->findChildren<QLabel *>(QStringLiteral("percent"));
    ASSERT_EQ(percents.size(), 2);
    for (const QLabel *percent : percents) {
        // Tabular figures keep every digit the same width, so the numbers do not shift as they
        // change.
        EXPECT_TRUE(Style::hasTabularFigures(percent->font())) << percent->text().toStdString();
    }
    EXPECT_TRUE(Style::hasTabularFigures(badge().font()));
}

TEST_F(QuotaBadgeTest, refreshButtonRunsOneProbe)
{
    // The scripted agent answers with a rate limit and then pauses 200 ms, so the second click
    // lands while the first probe is still running.
    addRule(AgentScript()
                .rateLimit(QStringLiteral("allowed"), AgentScript::Window{0.25, 4102444800}, std::nullopt)
                .pause(200)
                .probeRule());
    badge().setPopoverShown(true);
    auto *refresh = badge().popover()->findChild<QToolButton *>(QStringLiteral("refresh"));
    refresh->click();
    refresh->click();
    // Waits for a quota and for probing to end before counting calls, so a late second probe would
    // still be counted.
    ASSERT_TRUE(waitUntil([] { return QuotaModel::shared().quota().has_value(); }));
    ASSERT_TRUE(waitUntil([] { return !ClaudeAgent::probing(); }));
    EXPECT_EQ(calls(QStringLiteral("claude")).size(), 1);
}

} // namespace
