#include "../agent/workspacefixture.h"
#include "darkpalette.h"

#include "appstore/sheetparts.h"
#include "appstore/stepbadge.h"
#include "chat/bubble.h"
#include "chat/chatannouncer.h"
#include "chat/inputfield.h"
#include "chat/messagelist.h"
#include "chat/projectview.h"
#include "platform/accessibleannouncer.h"
#include "widgets/style.h"
#include "widgets/symbols.h"

#include <QAccessible>
#include <QApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineF>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTextBrowser>

#include <algorithm>

#if defined(Q_OS_LINUX)
#include <QDBusMessage>
#include <QDBusVariant>
#endif

namespace {

using Role = ChatMessage::Role;

// What the accessibility layer was told while a test ran: the events raised for the bridge and
// the announcements.
struct Heard
{
    struct Event
    {
        QAccessible::Event type;
        QObject *object;
    };
    QList<Event> events;
    QList<std::pair<QObject *, QString>> announcements;

    QStringList texts() const
    {
        QStringList said;
        for (const auto &[source, text] : announcements) {
            said << text;
        }
        return said;
    }
    bool has(QAccessible::Event type, const QObject *object) const
    {
        return std::any_of(events.cbegin(), events.cend(),
                           [&](const Event &e) { return e.type == type && e.object == object; });
    }
};

// Listens as a screen reader would for as long as it lives.
class Listening
{
public:
    Listening()
    {
        AccessibleAnnouncer::setListener([this](QObject *source, const QString &text) {
            heard.announcements.append({source, text});
        });
        AccessibleAnnouncer::setEventListener([this](const QAccessibleEvent &event) {
            heard.events.append({event.type(), event.object()});
        });
    }
    ~Listening()
    {
        AccessibleAnnouncer::setListener({});
        AccessibleAnnouncer::setEventListener({});
    }

    Heard heard;
};

class ChatAccessibilityTest : public WorkspaceFixture
{
protected:
    void TearDown() override
    {
        view.reset();
        WorkspaceFixture::TearDown();
    }

    ProjectView &open(const ProjectPtr &project)
    {
        view = std::make_unique<ProjectView>(Workspace::open(project));
        view->resize(900, 640);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(view.get()));
        return *view;
    }
    ChatAnnouncer *announcer() const { return view->findChild<ChatAnnouncer *>(); }

    std::unique_ptr<ProjectView> view;
};

TEST_F(ChatAccessibilityTest, newEntriesAreAnnouncedWithoutMovingTheFocus)
{
    const ProjectPtr project = makeProject();
    open(project);
    QWidget *field = view->inputField();
    field->setFocus();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == field; }));

    const QString longAnswer =
        QStringLiteral("Ich habe die **Packliste** gebaut. Jede Reise hat ihre eigene Liste. Man kann Dinge "
                       "abhaken, neue hinzufügen und alte löschen. Die Farben folgen dem hellen und dunklen "
                       "Erscheinungsbild, und die Schrift wächst mit der Einstellung des iPhones mit.");
    struct Case
    {
        const char *name;
        Role role;
        QString text;
        QString said; // empty: nothing is said
    };
    const Case cases[] = {
        {"the person's own wish", Role::user, QStringLiteral("Mach eine Packliste"), QString()},
        {"a long answer, its first sentences without Markdown", Role::assistant, longAnswer,
         QStringLiteral("Kestrova: Ich habe die Packliste gebaut. Jede Reise hat ihre eigene Liste. Man kann Dinge "
                        "abhaken, neue hinzufügen und alte löschen.")},
        {"a status entry", Role::status, QStringLiteral("Neue Version ist fertig."),
         QStringLiteral("Statusmeldung: Neue Version ist fertig.")},
        {"an error entry", Role::error, QStringLiteral("Der Build ist fehlgeschlagen.\nZeile 3"),
         QStringLiteral("Fehlermeldung: Der Build ist fehlgeschlagen. Zeile 3")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Listening listening;
        project->append(ChatMessage::make(c.role, c.text));
        EXPECT_EQ(listening.heard.texts(), c.said.isEmpty() ? QStringList() : QStringList{c.said});
        for (const auto &[source, text] : listening.heard.announcements) {
            EXPECT_EQ(source, view->messageList()) << "spoken from the chat's list";
        }
        EXPECT_EQ(QApplication::focusWidget(), field);
    }
    // the new entry joined the accessibility tree as it was built
    Listening listening;
    project->append(ChatMessage::make(Role::status, QStringLiteral("Noch eine.")));
    view->messageList()->scrollToLastEntry();
    ASSERT_TRUE(waitUntil([&] { return view->bubbleAt(project->messages().size() - 1) != nullptr; }));
    EXPECT_TRUE(listening.heard.has(QAccessible::ObjectCreated, view->bubbleAt(project->messages().size() - 1)));
}

TEST_F(ChatAccessibilityTest, theStartAndEndOfTheWorkAreSpokenAtMostOnceInAFewSeconds)
{
    const ProjectPtr project = makeProject();
    open(project);
    ChatAnnouncer *chat = announcer();
    ASSERT_NE(chat, nullptr);
    qint64 clock = 100000;
    chat->setClock([&clock] { return clock; });
    Listening listening;
    Workspace &workspace = *view->workspace();
    const QString working = QStringLiteral("Kestrova arbeitet …");
    const QString done = QStringLiteral("Kestrova ist fertig.");

    workspace.setBusy(true);
    EXPECT_EQ(listening.heard.texts(), QStringList{working});
    // ended and begun again within the spacing: nothing new to say
    clock += 1000;
    workspace.setBusy(false);
    workspace.setBusy(true);
    chat->announceTurnWhenDue();
    EXPECT_EQ(listening.heard.texts(), QStringList{working});
    // an end within the spacing waits for it, and then is said once
    workspace.setStep(QStringLiteral("Baue die App …"));
    workspace.setBusy(false);
    EXPECT_EQ(listening.heard.texts(), QStringList{working});
    clock += ChatAnnouncer::kTurnSpacing;
    chat->announceTurnWhenDue();
    chat->announceTurnWhenDue();
    EXPECT_EQ(listening.heard.texts(), (QStringList{working, done}));
    // a start after the spacing is said at once, by its step when it has one
    clock += ChatAnnouncer::kTurnSpacing;
    workspace.setStep(QStringLiteral("Denke nach …"));
    workspace.setBusy(true);
    EXPECT_EQ(listening.heard.texts(), (QStringList{working, done, QStringLiteral("Denke nach …")}));
    workspace.setBusy(false);
}

TEST(ChatAnnouncerTest, longTextsAreCutToTheirFirstSentences)
{
    const QString word = QStringLiteral("Packliste ");
    struct Case
    {
        const char *name;
        QString text;
        QString shortened;
    };
    const Case cases[] = {
        {"short stays whole", QStringLiteral("Fertig.\n\nAlles gut."), QStringLiteral("Fertig. Alles gut.")},
        {"whole sentences that fit", QStringLiteral("Eins. ") + word.repeated(20) + QStringLiteral("."),
         QStringLiteral("Eins.")},
        {"one long sentence, cut at a word", word.repeated(30), word.repeated(16).trimmed() + QStringLiteral(" …")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString shortened = ChatAnnouncer::firstSentences(c.text);
        EXPECT_EQ(shortened, c.shortened);
        EXPECT_LE(shortened.size(), ChatAnnouncer::kShortLength + 2);
    }
}

#if defined(Q_OS_LINUX)
TEST(AccessibleAnnouncerTest, theBusSignalIsAnAtSpiAnnouncementOfTheSource)
{
    QWidget list;
    list.setAccessibleName(QStringLiteral("Chatverlauf"));
    const QString path = AccessibleAnnouncer::busPath(&list);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&list);
    EXPECT_EQ(path, QStringLiteral("/org/a11y/atspi/accessible/%1").arg(QAccessible::uniqueId(accessible)));

    const QDBusMessage signal = AccessibleAnnouncer::busAnnouncement(path, QStringLiteral("Kestrova: Fertig."));
    EXPECT_EQ(signal.type(), QDBusMessage::SignalMessage);
    EXPECT_EQ(signal.path(), path);
    EXPECT_EQ(signal.interface(), QStringLiteral("org.a11y.atspi.Event.Object"));
    EXPECT_EQ(signal.member(), QStringLiteral("Announcement"));
    // as the bus spells it: siiva{sv}
    const QVariantList arguments = signal.arguments();
    ASSERT_EQ(arguments.size(), 5);
    const QList<QMetaType> types = {QMetaType::fromType<QString>(), QMetaType::fromType<int>(),
                                    QMetaType::fromType<int>(), QMetaType::fromType<QDBusVariant>(),
                                    QMetaType::fromType<QVariantMap>()};
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        EXPECT_EQ(arguments[i].metaType(), types[i]) << i;
    }
    EXPECT_EQ(arguments[1].toInt(), 1) << "polite";
    EXPECT_EQ(arguments[3].value<QDBusVariant>().variant().toString(), QStringLiteral("Kestrova: Fertig."));
}
#endif

TEST_F(ChatAccessibilityTest, theFocusedEntryOffersItsOwnTextToWalk)
{
    const ProjectPtr project = makeProject();
    project->setMessages({ChatMessage::make(Role::assistant, QStringLiteral("Ist **blau**.")),
                          ChatMessage::make(Role::status, QStringLiteral("Neue Version ist fertig.")),
                          ChatMessage::make(Role::error, QStringLiteral("Das ging nicht."))});
    open(project);
    const QStringList shown = {QStringLiteral("Ist blau."), QStringLiteral("Neue Version ist fertig."),
                               QStringLiteral("Das ging nicht.")};
    for (qsizetype i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(shown[i].toStdString());
        view->messageList()->focusEntry(i, Qt::TabFocusReason);
        QWidget *focus = QApplication::focusWidget();
        ASSERT_EQ(focus, view->bubbleAt(i)->focusTarget());
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(focus);
        ASSERT_NE(accessible, nullptr);
        EXPECT_TRUE(accessible->state().focused);
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty());
        QAccessibleTextInterface *text = accessible->textInterface();
        ASSERT_NE(text, nullptr) << "the focused object has a text to read";
        EXPECT_EQ(text->text(0, text->characterCount()), shown[i]);
        EXPECT_EQ(text->cursorPosition(), 0) << "read from its start";
        int start = -1;
        int end = -1;
        const QString word = text->textAtOffset(5, QAccessible::WordBoundary, &start, &end);
        EXPECT_FALSE(word.trimmed().isEmpty());
        EXPECT_EQ(word, shown[i].mid(start, end - start));
    }

    // a status line's caret walks by character and word, and a screen reader hears where it is
    Bubble *status = view->bubbleAt(1);
    view->messageList()->focusEntry(1, Qt::TabFocusReason);
    Listening listening;
    QTest::keyClick(status, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(status->caretPosition(), 5) << "at the start of \"Version\"";
    QTest::keyClick(status, Qt::Key_Right);
    EXPECT_EQ(status->caretPosition(), 6);
    QTest::keyClick(status, Qt::Key_End);
    EXPECT_EQ(status->caretPosition(), shown[1].size());
    QTest::keyClick(status, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(status->caretPosition(), shown[1].indexOf(QStringLiteral("fertig")));
    EXPECT_TRUE(listening.heard.has(QAccessible::TextCaretMoved, status));
    EXPECT_EQ(QApplication::focusWidget(), status);
}

// The colour drawn most in `image` within `area`, other than `background`.
QColor strongestOther(const QImage &image, const QRect &area, const QColor &background)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.rect().contains(x, y) && image.pixel(x, y) != background.rgb()) {
                ++counts[image.pixel(x, y)];
            }
        }
    }
    QRgb best = background.rgb();
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            best = it.key();
            most = it.value();
        }
    }
    return QColor(best);
}

TEST_F(ChatAccessibilityTest, theFocusedEntryAndListShowAClearFrameInLightAndDark)
{
    const ProjectPtr project = makeProject();
    project->setMessages({ChatMessage::make(Role::user, QStringLiteral("Mach es blau")),
                          ChatMessage::make(Role::assistant, QStringLiteral("Ist blau.")),
                          ChatMessage::make(Role::status, QStringLiteral("Neue Version ist fertig."))});
    open(project);
    MessageList *list = view->messageList();
    for (const QPalette &palette : {QApplication::style()->standardPalette(), darkPalette()}) {
        view->setPalette(palette);
        const QColor window = palette.color(QPalette::Window);
        const QColor ring = palette.color(QPalette::Active, QPalette::Highlight);
        EXPECT_GE(Style::contrastRatio(ring, window), 3.0) << "a frame stands out from the window";

        // the list itself: its edge
        list->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(list->hasFocus());
        QImage image = list->viewport()->grab().toImage();
        EXPECT_EQ(strongestOther(image, QRect(0, 0, 3, image.height()), window), ring);

        for (qsizetype i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            Bubble *bubble = view->bubbleAt(i);
            const QRect shape = bubble->outline().translated(bubble->pos());
            // the band just outside the entry's shape, where the frame runs
            const QRect below(shape.left() + 20, shape.bottom() + 2, shape.width() - 40, 4);
            image = list->viewport()->grab().toImage();
            EXPECT_EQ(strongestOther(image, below, window), window.rgb()) << "no frame while it has no focus";
            list->focusEntry(i, Qt::TabFocusReason);
            image = list->viewport()->grab().toImage();
            EXPECT_EQ(strongestOther(image, below, window), ring);
        }
    }
}

TEST(ContrastTest, textOnColouredBackgroundsIsReadableInLightAndDark)
{
    for (const QPalette &palette : {QApplication::style()->standardPalette(), darkPalette()}) {
        SCOPED_TRACE(palette.color(QPalette::Window).name().toStdString());
        const QColor window = palette.color(QPalette::Window);
        // the publishing sheet's footer messages and hints, in their tints
        for (const Tint tint : {Tint::green, Tint::orange, Tint::red, Tint::secondary}) {
            QWidget sheet;
            sheet.setPalette(palette);
            auto *label = new QLabel(QStringLiteral("Fertig"), &sheet);
            SheetParts::setTint(label, tint);
            const QColor ink = label->palette().color(QPalette::Active, QPalette::WindowText);
            EXPECT_GE(Style::contrastRatio(ink, window), 4.5) << ink.name().toStdString();
            EXPECT_EQ(ink.hue() == -1, tintColor(tint, palette).hue() == -1) << "still in its tint";
        }
        // an error entry: its text on its orange-tinted fill
        QWidget holder;
        holder.setPalette(palette);
        auto *bubble = new Bubble(ChatMessage::make(Role::error, QStringLiteral("Das ging nicht.")), &holder);
        const QColor ink = bubble->textView()->palette().color(QPalette::Active, QPalette::Text);
        const QColor fill = Style::blend(window, tintColor(Tint::orange, palette), 0.1);
        EXPECT_GE(Style::contrastRatio(ink, fill), 4.5) << ink.name().toStdString();
    }
    // the publishing steps' badges: the number on its pale circle, the check mark on green
    for (const QPalette &palette : {QApplication::style()->standardPalette(), darkPalette()}) {
        for (const bool done : {false, true}) {
            SCOPED_TRACE(done ? "done" : "number");
            // on the window's background, as in the sheet
            QWidget holder;
            holder.setPalette(palette);
            holder.setAutoFillBackground(true);
            auto *badge = new StepBadge(3, &holder);
            badge->setDone(done);
            holder.resize(badge->sizeHint());
            const QImage image = holder.grab().toImage();
            // the circle's fill beside the mark, and the mark's strongest ink
            const QColor fill = image.pixelColor(5, image.height() / 2);
            QColor ink = fill;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    // within the circle only
                    if (QLineF(QPointF(x + 0.5, y + 0.5), QRectF(image.rect()).center()).length() > 11) {
                        continue;
                    }
                    if (Style::contrastRatio(image.pixelColor(x, y), fill) > Style::contrastRatio(ink, fill)) {
                        ink = image.pixelColor(x, y);
                    }
                }
            }
            EXPECT_GE(Style::contrastRatio(ink, fill), 4.5)
                << ink.name().toStdString() << " on " << fill.name().toStdString();
        }
    }
    // the helper itself: a colour that reads already stays, one that does not moves just enough
    EXPECT_EQ(Style::readableOn(Qt::black, Qt::white), QColor(Qt::black));
    const QColor moved = Style::readableOn(QColor(0x30, 0xb8, 0x4f), Qt::white);
    EXPECT_GE(Style::contrastRatio(moved, Qt::white), 4.5);
    EXPECT_LT(Style::contrastRatio(moved, Qt::white), 4.8);
}

} // namespace
