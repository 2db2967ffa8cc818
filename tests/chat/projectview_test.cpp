/*
 * Tests the chat screen ProjectView: sending wishes through scripted agent runs, the input field's
 * keys and growth, how each role's bubble renders markdown, which link addresses open, the busy
 * row and stop, the action bar, the phone watch, the model picker and the publishing sheet. Other
 * tests cover the message list: where it scrolls on changes, how it reuses and releases rows in
 * long chats, what it paints, and how it keeps its place when replaced or resized. The remaining
 * tests cover accessible names, the tab chain and focus. The fixture opens a screen on
 * Workspace::open of a project and reads back what it shows through shown(). conversation and
 * formattedRuns build inputs and summarise rendered formatting. Several tests build the whole
 * application window to check the screen inside RootView.
 */
#include "../agent/workspacefixture.h"
#include "agentscript.h"

#include "application/kestrovaapp.h"
#include "application/rootview.h"
#include "appstore/appstoreview.h"
#include "chat/bubble.h"
#include "chat/inputfield.h"
#include "chat/messagelist.h"
#include "chat/projectview.h"
#include "chat/quotabadge.h"
#include "chat/roundedbox.h"
#include "platform/desktop.h"
#include "projects/projectstore.h"
#include "setup/setupmodel.h"
#include "setup/terminalcontroller.h"
#include "setup/terminalpane.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QVariantAnimation>
#include <QWidgetAction>

using namespace XcodeScripts;

namespace {

using Role = ChatMessage::Role;

// The text the agent's input starts with when a project has no chat yet, as
// aSentMessageRunsATurnWhoseEntriesAppearInOrder checks.
const QString s_firstPrompt = QStringLiteral("This is the app idea. Build a first, beautiful version.\n\n");
// The status entry that follows a finished turn in these tests.
const QString s_ready = QStringLiteral("Neue Version ist fertig.");
// The status entry that follows a second run answering with the scripted verdict.
const QString s_fine = QStringLiteral("Ich habe mir das Ergebnis angesehen. Sieht gut aus.");

class ProjectViewTest : public WorkspaceFixture
{
protected:
    // The screen goes before the fixture's teardown, as in the other fixture.
    void TearDown() override
    {
        view.reset();
        WorkspaceFixture::TearDown();
    }

    // The chat screen of `project`; shown on the screen when asked, which starts its phone watch.
    ProjectView &open(const ProjectPtr &project, bool shown = false)
    {
        view = std::make_unique<ProjectView>(Workspace::open(project));
        view->resize(900, 640);
        if (shown) {
            view->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        }
        return *view;
    }
    // Valid only after open; it dereferences the current screen.
    Workspace &workspace() const { return *view->workspace(); }

    // The entries as the screen shows them: role and the text the person reads.
    QList<Entry> shown() const
    {
        // It reads each bubble's shown text, so the agent's markdown appears here without its
        // marks.
        QList<Entry> list;
        for (const Bubble *bubble : view->bubbles()) {
            list << Entry{bubble->message().role, bubble->shownText()};
        }
        return list;
    }
    // The app's simulator build now exists.
    static void markBuilt()
    {
        // Only the directory is made, and nothing is put inside it. The tests that call this
        // depend on its presence alone.
        QDir().mkpath(appDir() + QStringLiteral("/.build/Build/Products/Debug-iphonesimulator/Wetter.app"));
    }
    // Where a row ends in the list's content, and where the visible part of the list ends.
    int bottomOf(const QWidget *row) const
    {
        // The row's bottom edge is mapped into viewport coordinates and the scroll offset is
        // added, which gives a content position. For example, a row ending at 100 in the viewport
        // with the bar at 400 ends at 500 in the content.
        return row->mapTo(view->messageList()->viewport(), QPoint(0, row->height())).y() +
               view->messageList()->verticalScrollBar()->value();
    }
    int visibleBottom() const
    {
        // With the bar at 400 and a viewport 240 high, the visible part ends at 640. A row whose
        // bottomOf equals that value stands exactly at the foot.
        return view->messageList()->verticalScrollBar()->value() + view->messageList()->viewport()->height();
    }

    // Owned by the test, set by open and released in TearDown.
    std::unique_ptr<ProjectView> view;
};

// A conversation of `count` entries, the person's and the agent's by turns, each with `text`
// holding its number.
QList<ChatMessage> conversation(int count, const QString &text)
{
    // Even indexes are the person's and odd ones the agent's. text needs a %1 for the index, so a
    // count of 3 gives user 0, assistant 1, user 2.
    QList<ChatMessage> messages;
    for (int i = 0; i < count; ++i) {
        messages << ChatMessage::make(i % 2 ? Role::assistant : Role::user, text.arg(i));
    }
    return messages;
}

// The formatted pieces of a document: each run of text with the formats that matter here.
QStringList formattedRuns(const QTextDocument *document)
{
    // Walks every fragment of every block and records only fragments with at least one mark, so
    // plain text gives an empty list.
    QStringList runs;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            QStringList marks;
            // Any weight from QFont::Bold upward counts as bold.
            if (format.fontWeight() >= QFont::Bold) {
                marks << QStringLiteral("bold");
            }
            if (format.fontItalic()) {
                marks << QStringLiteral("italic");
            }
            // An anchor's underline is not reported as underline, so a link shows only as "link"
            // with its target.
            if (format.fontUnderline() && !format.isAnchor()) {
                marks << QStringLiteral("underline");
            }
            if (format.fontStrikeOut()) {
                marks << QStringLiteral("struck");
            }
            if (format.fontFixedPitch()) {
                marks << QStringLiteral("code");
            }
            if (format.isAnchor()) {
                marks << QStringLiteral("link ") + format.anchorHref();
            }
            if (!marks.isEmpty()) {
                // Each run reads as its text, a colon and its marks, such as "fett: bold".
                runs << it.fragment().text() + QStringLiteral(": ") + marks.join(QLatin1Char(' '));
            }
        }
    }
    return runs;
}

TEST_F(ProjectViewTest, aSentMessageRunsATurnWhoseEntriesAppearInOrder)
{
    // The first run writes the content view and answers with markdown. The second answers with the
    // verdict that becomes s_fine. Each is allowed once.
    addRules(QList<Rule>{deviceList({}),
                         AgentScript()
                             .init()
                             .write(contentView())
                             .result(QStringLiteral("Deine **Wetter**-App ist da."))
                             .rule()
                             .once(),
                         AgentScript().init().result(QStringLiteral("PASST")).rule().once()} +
             simulator());
    const ProjectPtr project = makeProject();
    open(project, true);
    // Before anything is sent, the empty hint shows, there is no action bar, and an empty field
    // leaves send disabled.
    EXPECT_FALSE(view->emptyState()->isHidden());
    EXPECT_TRUE(view->actionBar()->isHidden()) << "nothing built yet";
    EXPECT_FALSE(view->sendButton()->isEnabled());

    // Leading and trailing white space is dropped, while the inner line break and the space after
    // it stay, as the entry below shows.
    view->setInput(QStringLiteral("  Eine Wetter-App\n mit Sonne \n\t"));
    EXPECT_TRUE(view->sendButton()->isEnabled());
    view->sendButton()->click();

    // Sending empties the field and shows the entry at once, before any agent answer.
    EXPECT_EQ(view->input(), QString());
    EXPECT_TRUE(view->emptyState()->isHidden());
    EXPECT_FALSE(view->busyRow()->isHidden());
    EXPECT_FALSE(view->sendButton()->isEnabled());
    EXPECT_EQ(shown(), QList<Entry>{user(QStringLiteral("Eine Wetter-App\n mit Sonne"))});
    ASSERT_TRUE(waitUntil([&] { return view->busyText()->text() == QStringLiteral("Denke nach …"); }));

    ASSERT_TRUE(waitUntil([&] { return settled(workspace()); }, 30000));
    EXPECT_TRUE(view->busyRow()->isHidden());
    // The answer appears without its bold marks, followed by the two status lines.
    EXPECT_EQ(shown(),
              (QList<Entry>{user(QStringLiteral("Eine Wetter-App\n mit Sonne")),
                            assistant(QStringLiteral("Deine Wetter-App ist da.")), status(s_ready), status(s_fine)}));
    // Two runs: the turn itself and the second run after the build.
    ASSERT_EQ(agentRuns().size(), 2);
    // The project's first wish gets s_firstPrompt in front of it.
    EXPECT_EQ(agentRuns().constFirst().stdinText, s_firstPrompt + QStringLiteral("Eine Wetter-App\n mit Sonne"));
    EXPECT_FALSE(view->actionBar()->isHidden()) << "built by the turn";
    EXPECT_TRUE(view->actionBar()->isEnabled());
    EXPECT_TRUE(view->emptyState()->isHidden());
}

TEST_F(ProjectViewTest, aBlankTextIsEmptiedAndAWishTheWorkspaceDoesNotTakeStaysInTheField)
{
    // With autoReview off, the turn ends after a single agent run, as the final count checks.
    QSettings().setValue(QStringLiteral("autoReview"), false);
    addRules(QList<Rule>{deviceList({}), AgentScript().init().result(QStringLiteral("Gemacht.")).rule().once()} +
             simulator());
    const ProjectPtr project = makeProject();
    open(project, true);
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    InputField *field = view->inputField();
    // The field needs focus so the key clicks below reach it.
    field->setFocus();

    // blank, idle or busy: the button is disabled, and Return empties the field
    for (const bool busy : {false, true}) {
        SCOPED_TRACE(busy);
        workspace().setBusy(busy);
        // The text includes a no-break space, which also counts as blank.
        view->setInput(QStringLiteral(" \n\t \u00A0"));
        EXPECT_FALSE(view->sendButton()->isEnabled());
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(view->input(), QString());
    }
    workspace().setBusy(false);

    // busy: the button, Command-Return and Return all leave the wish where it is
    workspace().setBusy(true);
    view->setInput(QStringLiteral("Mach es blau"));
    EXPECT_FALSE(view->sendButton()->isEnabled());
    // ControlModifier is the one Qt maps to the Command key on macOS.
    QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(view->sendButton()->isDown()) << "a shortcut that fired would press its button at once";
    view->sendButton()->click();
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(view->input(), QStringLiteral("Mach es blau"));
    // The project has no entry, so none of the three attempts while busy went through.
    EXPECT_TRUE(project->messages().isEmpty());

    // idle again: Shift-Return types a line break, and Return sends the wish kept meanwhile
    workspace().setBusy(false);
    // The cursor goes to the end, so the line break lands after the kept wish.
    field->moveCursor(QTextCursor::End);
    QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(field, QStringLiteral("und rund"));
    EXPECT_EQ(view->input(), QStringLiteral("Mach es blau\nund rund"));
    EXPECT_TRUE(project->messages().isEmpty());
    // Return alone sends the wish once the workspace is idle.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(view->input(), QString());
    ASSERT_TRUE(waitUntil([&] { return settled(workspace()); }, 30000));
    EXPECT_EQ(shown(), (QList<Entry>{user(QStringLiteral("Mach es blau\nund rund")),
                                     assistant(QStringLiteral("Gemacht.")), status(s_ready)}));
    // A single run, because autoReview is off.
    EXPECT_EQ(agentRuns().size(), 1);
}

TEST_F(ProjectViewTest, commandReturnSendsThroughTheButton)
{
    QSettings().setValue(QStringLiteral("autoReview"), false);
    addRules(QList<Rule>{deviceList({}), AgentScript().init().result(QStringLiteral("Gemacht.")).rule().once()} +
             simulator());
    const ProjectPtr project = makeProject();
    open(project, true);
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    view->inputField()->setFocus();
    // Typed as keys, so the field holds the text exactly as a person would enter it.
    QTest::keyClicks(view->inputField(), QStringLiteral("Eins"));
    QTest::keyClick(view->inputField(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return view->input().isEmpty(); })) << "the button clicks a moment later";
    ASSERT_TRUE(waitUntil([&] { return settled(workspace()); }, 30000));
    EXPECT_EQ(shown(),
              (QList<Entry>{user(QStringLiteral("Eins")), assistant(QStringLiteral("Gemacht.")), status(s_ready)}));
}

TEST_F(ProjectViewTest, inputFieldGrowsFromOneToSixLines)
{
    open(makeProject(), true);
    InputField *field = view->inputField();
    // The empty field's height is the measure of one line.
    const int oneLine = field->height();
    EXPECT_EQ(field->shownLines(), 1);
    view->setInput(QStringLiteral("a\nb\nc"));
    EXPECT_EQ(field->shownLines(), 3);
    // Three lines must take more than twice the one-line height.
    EXPECT_GT(field->height(), 2 * oneLine);
    view->setInput(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8"));
    // Eight lines still show as six, and the height stays under seven one-line heights.
    EXPECT_EQ(field->shownLines(), 6);
    EXPECT_LT(field->height(), 7 * oneLine);
    view->setInput(QString());
    // Emptying the field brings back exactly the one-line height.
    EXPECT_EQ(field->height(), oneLine);
    EXPECT_EQ(field->placeholderText(), QStringLiteral("Beschreib deine App oder was sich ändern soll …"));
}

TEST_F(ProjectViewTest, entriesAreDrawnByTheirRole)
{
    const ProjectPtr project = makeProject();
    // One entry of each role, each holding markdown or quotation marks.
    project->setMessages({
        ChatMessage::make(Role::user, QStringLiteral("Bitte **so** lassen: `x`")),
        ChatMessage::make(Role::assistant, QStringLiteral("Das ist **fett**, _schräg_, ~~weg~~ und `code`.\n"
                                                          "Mehr unter [der Seite](https://example.com/hilfe).")),
        ChatMessage::make(Role::status, QStringLiteral("Neue Version **ist** fertig.")),
        ChatMessage::make(Role::error,
                          QStringLiteral("Kein iPhone-Simulator gefunden. Schau im Bereich „Einrichten“.")),
    });
    open(project, true);

    EXPECT_TRUE(view->emptyState()->isHidden());
    // Only the agent's entry loses its markdown marks. The person's, the status and the error text
    // stay as written.
    EXPECT_EQ(shown(), (QList<Entry>{user(QStringLiteral("Bitte **so** lassen: `x`")),
                                     assistant(QStringLiteral("Das ist fett, schräg, weg und code.\n"
                                                              "Mehr unter der Seite.")),
                                     status(QStringLiteral("Neue Version **ist** fertig.")),
                                     error(QStringLiteral("Kein iPhone-Simulator gefunden. Schau im Bereich "
                                                          "„Einrichten“."))}));
    const QList<Bubble *> bubbles = view->bubbles();
    // No formatting runs appear in the person's bubble or in the error bubble.
    EXPECT_EQ(formattedRuns(bubbles[0]->textView()->document()), QStringList());
    EXPECT_EQ(
        formattedRuns(bubbles[1]->textView()->document()),
        (QStringList{QStringLiteral("fett: bold"), QStringLiteral("schräg: italic"), QStringLiteral("weg: struck"),
                     QStringLiteral("code: code"), QStringLiteral("der Seite: link https://example.com/hilfe")}));
    EXPECT_EQ(bubbles[2]->textView(), nullptr) << "a status line is not selectable";
    EXPECT_EQ(formattedRuns(bubbles[3]->textView()->document()), QStringList());

    // the person's bubble stands on the right, the agent's on the left with room on its right
    const QWidget *mine = bubbles[0]->findChild<QWidget *>(QStringLiteral("bubble"));
    const QWidget *answer = bubbles[1]->findChild<QWidget *>(QStringLiteral("bubble"));
    // The person's box ends at the row's right edge, since right() is width - 1, and starts at
    // least 60 in. The agent's box starts at 0, and width - 61 is the last pixel it may reach,
    // which leaves at least 60 free on its right.
    EXPECT_EQ(mine->geometry().right(), bubbles[0]->width() - 1);
    EXPECT_GE(mine->x(), 60);
    EXPECT_EQ(answer->x(), 0);
    EXPECT_LE(answer->geometry().right(), bubbles[1]->width() - 61);
    // Every bubble that has a text view lets the mouse select its text.
    for (const Bubble *bubble : bubbles) {
        if (bubble->textView()) {
            EXPECT_TRUE(bubble->textView()->textInteractionFlags() & Qt::TextSelectableByMouse);
        }
    }
}

TEST_F(ProjectViewTest, markdownOfAnAnswerIsInlineOnlyAndKeepsItsLines)
{
    struct Case
    {
        QString text;
        QString shown;
    };
    // Block syntax stays literal: headings, lists, quotes, rules, fences, tables, link definitions
    // and HTML. CRLF becomes a line break and a tab becomes four spaces. Only inline emphasis,
    // code, links and images change the text, and an image is reduced to its alt text.
    const Case cases[] = {
        {QStringLiteral("Zeile eins\nZeile zwei"), QStringLiteral("Zeile eins\nZeile zwei")},
        {QStringLiteral("Absatz\n\nNach einer Leerzeile\r\nund CRLF"),
         QStringLiteral("Absatz\n\nNach einer Leerzeile\nund CRLF")},
        {QStringLiteral("# Kein Titel\n## Auch nicht"), QStringLiteral("# Kein Titel\n## Auch nicht")},
        {QStringLiteral("- kein Punkt\n* auch keiner\n+ nein\n- [ ] keine Aufgabe"),
         QStringLiteral("- kein Punkt\n* auch keiner\n+ nein\n- [ ] keine Aufgabe")},
        {QStringLiteral("1. Eins\n2) Zwei"), QStringLiteral("1. Eins\n2) Zwei")},
        {QStringLiteral("> kein Zitat"), QStringLiteral("> kein Zitat")},
        {QStringLiteral("Text\n---\n***\n___\n==="), QStringLiteral("Text\n---\n***\n___\n===")},
        {QStringLiteral("    eingerückt\n\tmit Tab"), QStringLiteral("    eingerückt\n    mit Tab")},
        {QStringLiteral("```\ncode\n```"), QStringLiteral("```\ncode\n```")},
        {QStringLiteral("| a | b |\n|---|---|"), QStringLiteral("| a | b |\n|---|---|")},
        {QStringLiteral("[x]: https://example.com"), QStringLiteral("[x]: https://example.com")},
        {QStringLiteral("<b>kein HTML</b> a_b_c"), QStringLiteral("<b>kein HTML</b> a_b_c")},
        {QStringLiteral("C:\\Ordner\\\nweiter"), QStringLiteral("C:\\Ordner\\\nweiter")},
        {QStringLiteral("**fett\nüber zwei Zeilen**"), QStringLiteral("fett\nüber zwei Zeilen")},
        {QStringLiteral("*schräg* am Anfang"), QStringLiteral("schräg am Anfang")},
        {QStringLiteral("Vorher ![Ein Bild](file:///etc/bild.png) nachher"), QStringLiteral("Vorher Ein Bild nachher")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QTextDocument document;
        Bubble::renderMarkdown(&document, c.text);
        // Only the plain text is compared here. Formatting is checked separately below.
        EXPECT_EQ(document.toPlainText(), c.shown);
    }
    // Bold that spans a line break yields one fragment per line, both of them bold.
    QTextDocument document;
    Bubble::renderMarkdown(&document, QStringLiteral("**fett\nüber zwei Zeilen**"));
    EXPECT_EQ(formattedRuns(&document),
              (QStringList{QStringLiteral("fett: bold"), QStringLiteral("über zwei Zeilen: bold")}));
}

TEST_F(ProjectViewTest, aLinkInAnAnswerOpensOnlyWebAndMailAddresses)
{
    QList<QUrl> opened;
    // The opener only records each address, so nothing really opens. It is set back with nullptr
    // before the comparison.
    Desktop::setOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    // One agent bubble, whose text view carries the anchorClicked signal.
    const Bubble bubble(ChatMessage::make(Role::assistant, QStringLiteral("Siehe [hier](https://example.com/a).")));
    struct Case
    {
        const char *address;
        bool opens;
    };
    // Only http and https with a host, and mailto with one or more addresses and neither query nor
    // fragment, may open. Everything else stays closed, including a percent-encoded question mark
    // and a bare file name.
    const Case cases[] = {
        {"https://example.com/a", true},
        {"http://example.com/a?b=c#d", true},
        {"HTTPS://example.com/", true},
        {"mailto:anna@example.com", true},
        {"mailto:anna@example.com,ben@example.com", true},
        {"mailto:x@y?attach=~/.ssh/id_ed25519", false},
        {"mailto:anna@example.com?subject=Hallo", false},
        {"mailto:anna@example.com?", false},
        {"mailto:x@y%3Fattach=~/.ssh/id_ed25519", false},
        {"mailto:anna@example.com#top", false},
        {"mailto:", false},
        {"https:///no-host", false},
        {"file:///Applications/Calculator.app", false},
        {"x-apple.systempreferences:com.apple.Security", false},
        {"javascript:alert(1)", false},
        {"ContentView.swift", false},
    };
    QList<QUrl> expected;
    for (const Case &c : cases) {
        const QUrl url(QString::fromLatin1(c.address));
        // A click is simulated by emitting the browser's signal with each address in turn.
        Q_EMIT bubble.textView()->anchorClicked(url);
        if (c.opens) {
            expected << url;
        }
    }
    Desktop::setOpener(nullptr);
    // The recorded list must equal the opening cases in their order, so a wrong extra or missing
    // open shows here.
    EXPECT_EQ(opened, expected);
}

TEST_F(ProjectViewTest, busyRowShowsTheStepAndStopEndsTheAgentAtOnce)
{
    // The scripted agent answers nothing and is kept alive, so the stop below has a running agent
    // to end.
    addRules(QList<Rule>{deviceList({}), AgentScript().init().rule().keepAlive(60000).once()} + simulator());
    const ProjectPtr project = makeProject(QStringLiteral("5b8e1c2a-3f4d-4e6a-9b7c-1d2e3f4a5b6c"));
    open(project, true);
    EXPECT_TRUE(view->busyRow()->isHidden());

    // When busy with no step set, the generic busy text shows. A step replaces it, and an empty
    // step brings the generic text back.
    workspace().setBusy(true);
    EXPECT_FALSE(view->busyRow()->isHidden());
    EXPECT_EQ(view->busyText()->text(), QStringLiteral("Arbeite …"));
    workspace().setStep(QStringLiteral("Baue die App …"));
    EXPECT_EQ(view->busyText()->text(), QStringLiteral("Baue die App …"));
    workspace().setStep(QString());
    EXPECT_EQ(view->busyText()->text(), QStringLiteral("Arbeite …"));
    EXPECT_EQ(view->stopButton()->text(), QStringLiteral("Stopp"));
    // Stop ends the busy state at once, without waiting for the event loop.
    view->stopButton()->click();
    EXPECT_FALSE(workspace().busy());
    EXPECT_TRUE(view->busyRow()->isHidden());

    // the agent's run: the row goes at once, and one's own stop is no error to report
    view->setInput(QStringLiteral("Mach es blau"));
    // send() is called directly instead of through the button.
    view->send();
    ASSERT_TRUE(waitUntil([&] { return workspace().agent()->isRunning(); }));
    EXPECT_EQ(view->busyText()->text(), QStringLiteral("Denke nach …"));
    view->stopButton()->click();
    EXPECT_TRUE(view->busyRow()->isHidden());
    EXPECT_FALSE(workspace().busy());
    // Only once the agent has ended and no task is left running is the chat compared. Nothing has
    // been added after the wish.
    ASSERT_TRUE(waitUntil([&] { return !workspace().agent()->isRunning() && workspace().runningTasks() == 0; }));
    EXPECT_EQ(shown(), QList<Entry>{user(QStringLiteral("Mach es blau"))});
    EXPECT_TRUE(view->busyRow()->isHidden());
}

TEST_F(ProjectViewTest, actionBarFollowsTheBuildTheWorkspaceAndThePhone)
{
    addRules(simulator());
    const ProjectPtr project = makeProject();
    open(project);
    // Nothing has been built yet, so there is no bar.
    EXPECT_TRUE(view->actionBar()->isHidden());

    markBuilt();
    workspace().setBusy(true); // any change of the chat or the workspace draws the screen anew
    EXPECT_FALSE(view->actionBar()->isHidden());
    // Once built, the bar shows but stays disabled while the workspace is busy.
    EXPECT_FALSE(view->actionBar()->isEnabled());
    workspace().setBusy(false);
    EXPECT_TRUE(view->actionBar()->isEnabled());

    EXPECT_EQ(view->simulatorButton()->text(), QStringLiteral("Im Simulator ausprobieren"));
    EXPECT_EQ(view->simulatorButton()->toolTip(),
              QStringLiteral("Startet die neueste Version im iPhone-Simulator auf deinem Mac"));
    EXPECT_EQ(view->appStoreButton()->text(), QStringLiteral("App Store …"));
    EXPECT_EQ(view->appStoreButton()->toolTip(), QStringLiteral("Icon, Screenshots, Texte und Hochladen"));
    EXPECT_TRUE(view->phoneButton()->isHidden());

    const ConnectedDevice device;
    // Setting a phone shows its button, with the phone's name quoted in the label.
    workspace().setPhone(Phone::Info{device.udid, device.identifier, QStringLiteral("Annas iPhone"), true});
    EXPECT_FALSE(view->phoneButton()->isHidden());
    EXPECT_EQ(view->phoneButton()->text(), QStringLiteral("Auf „Annas iPhone“ testen"));
    EXPECT_EQ(view->phoneButton()->toolTip(),
              QStringLiteral("Installiert die neueste Version auf deinem angeschlossenen iPhone"));
    // With no phone, the button hides again.
    workspace().setPhone(std::nullopt);
    EXPECT_TRUE(view->phoneButton()->isHidden());

    // Starting the simulator makes the workspace busy and disables the bar until everything
    // settles.
    view->simulatorButton()->click();
    EXPECT_TRUE(workspace().busy());
    EXPECT_FALSE(view->actionBar()->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return settled(workspace()); }, 30000));
    EXPECT_EQ(calls(QStringLiteral("open")).size(), 1) << "the Simulator came to the front";
    EXPECT_TRUE(view->actionBar()->isEnabled());
}

TEST_F(ProjectViewTest, theScreenLooksForAnIPhoneOnlyWhileItIsShown)
{
    addRule(deviceList({ConnectedDevice()}));
    markBuilt();
    open(makeProject());
    // The screen was never shown, so even after handling events it starts no look and detects
    // nothing.
    QCoreApplication::processEvents();
    EXPECT_FALSE(view->watchingPhone());
    EXPECT_EQ(PhoneWatch::looksUnderWay(), 0);
    EXPECT_EQ(detections(), 0);

    view->show();
    // Showing the screen starts the watch at once.
    EXPECT_TRUE(view->watchingPhone());
    ASSERT_TRUE(waitUntil([&] { return !view->phoneButton()->isHidden(); }));
    EXPECT_EQ(view->phoneButton()->text(), QStringLiteral("Auf „Annas iPhone“ testen"));
    ASSERT_TRUE(waitUntil([&] { return detections() >= 2; })) << "it keeps looking";

    view->hide();
    EXPECT_FALSE(view->watchingPhone());
    // a look that was running still ends; none starts after it
    ASSERT_TRUE(waitUntil([] { return PhoneWatch::looksUnderWay() == 0; }));
    // After the last look has ended, the count must stay the same through further events.
    const int seen = detections();
    QCoreApplication::processEvents();
    EXPECT_EQ(PhoneWatch::looksUnderWay(), 0);
    EXPECT_EQ(detections(), seen);
}

TEST_F(ProjectViewTest, modelPickerShowsAndStoresTheModel)
{
    struct Case
    {
        const char *name;
        std::optional<QString> stored;
        int shownIndex;
    };
    // Nothing stored selects index 0, a known id selects its index, and an id not in the list
    // selects nothing (-1).
    const Case cases[] = {
        {"nothing stored: the default", std::nullopt, 0},
        {"a stored model", QStringLiteral("opus"), 1},
        {"an unknown id: no choice shown", QStringLiteral("claude-sonnet-4-5"), -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Settings are cleared before each case, so one case's choice does not carry over into the
        // next.
        QSettings().clear();
        if (c.stored) {
            QSettings().setValue(QStringLiteral("model"), *c.stored);
        }
        // Each case opens a fresh screen, which replaces the previous one.
        open(makeProject());
        QComboBox *picker = view->modelPicker();
        EXPECT_EQ(picker->currentIndex(), c.shownIndex);
        EXPECT_EQ(QSettings().value(QStringLiteral("model")).toString(), c.stored.value_or(QString()))
            << "showing the choice stores nothing";

        // Picking the third item stores its data, and Workspace::model reads back the same value.
        picker->setCurrentIndex(2);
        EXPECT_EQ(QSettings().value(QStringLiteral("model")).toString(), QStringLiteral("haiku"));
        EXPECT_EQ(Workspace::model(), QStringLiteral("haiku"));
    }

    // After the loop, view holds the screen of the last case.
    QComboBox *picker = view->modelPicker();
    QStringList labels;
    for (int i = 0; i < picker->count(); ++i) {
        labels << picker->itemText(i) + QLatin1Char('=') + picker->itemData(i).toString();
    }
    EXPECT_EQ(labels,
              (QStringList{QStringLiteral("Sonnet · schnell & gut=sonnet"), QStringLiteral("Opus · am stärksten=opus"),
                           QStringLiteral("Haiku · am sparsamsten=haiku")}));
    EXPECT_EQ(picker->toolTip(), QStringLiteral("Welches Claude-Modell deine App baut"));
    EXPECT_EQ(picker->accessibleName(), QStringLiteral("Modell"));

    // the toolbar items, in order: the quota badge, then the picker
    const QList<QAction *> items = view->actions();
    // Exactly two toolbar items: the quota badge and the titled picker.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(qobject_cast<QWidgetAction *>(items[0])->defaultWidget(), view->quotaBadge());
    // the picker stands beside its title
    QWidget *titled = qobject_cast<QWidgetAction *>(items[1])->defaultWidget();
    EXPECT_TRUE(titled->isAncestorOf(picker));
    const QList<QLabel *> titles = titled->findChildren<QLabel *>();
    ASSERT_EQ(titles.size(), 1);
    EXPECT_EQ(titles.front()->text(), QStringLiteral("Modell"));
    // The title is the picker's buddy, which links the label to the control.
    EXPECT_EQ(titles.front()->buddy(), picker);
    EXPECT_FALSE(view->quotaBadge()->popoverShown());
}

TEST_F(ProjectViewTest, publishingActionOpensTheSheetUntilItIsClosed)
{
    addRule(deviceList({}));
    markBuilt();
    open(makeProject(), true);
    EXPECT_FALSE(view->appStoreShown());

    view->appStoreButton()->click();
    ASSERT_TRUE(view->appStoreShown());
    AppStoreView *sheet = view->appStoreView();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    // The sheet is window modal and parented to the screen.
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->parentWidget(), view.get());
    // Rejecting the sheet is enough for the screen to report it closed.
    sheet->reject();
    EXPECT_FALSE(view->appStoreShown());

    // The setter opens and closes the sheet without the button.
    view->setAppStoreShown(true);
    ASSERT_TRUE(view->appStoreView());
    EXPECT_TRUE(view->appStoreView()->isVisible());
    view->setAppStoreShown(false);
    EXPECT_FALSE(view->appStoreShown());
}

TEST_F(ProjectViewTest, theListMovesToTheNewestEntryOnlyWhenOneIsAddedOrWorkBegins)
{
    addRule(deviceList({}));
    const ProjectPtr project = makeProject();
    // Forty rounds of a question and a two-line answer make the list taller than the screen.
    for (int i = 0; i < 20; ++i) {
        project->append(ChatMessage::make(Role::user, QStringLiteral("Frage %1").arg(i)));
        project->append(ChatMessage::make(Role::assistant, QStringLiteral("Antwort %1\nmit zwei Zeilen").arg(i)));
    }
    open(project, true);
    QScrollBar *bar = view->messageList()->verticalScrollBar();
    // whatever the list was asked to do has been done: its posted layouts ran and its scroll ended
    const auto *scroll = view->messageList()->findChild<QVariantAnimation *>();
    ASSERT_NE(scroll, nullptr);
    // The animation found above is the only handle on a scroll in progress. Without waiting for it
    // to stop, a check could read the bar mid-scroll.
    const auto listSettled = [&] {
        QCoreApplication::sendPostedEvents();
        return scroll->state() != QAbstractAnimation::Running;
    };
    ASSERT_TRUE(waitUntil(listSettled));
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), 0) << "a long chat opens at its top";

    project->append(ChatMessage::make(Role::status, s_ready));
    // A new entry brings the bottom of its bubble to the foot of the visible part.
    EXPECT_TRUE(waitUntil([&] {
        const Bubble *last = view->bubbleAt(project->messages().size() - 1);
        return last && visibleBottom() == bottomOf(last);
    }));

    // The list goes back to the top first, so each move that follows can be seen.
    bar->setValue(0);
    workspace().setBusy(true);
    // Work beginning brings the busy row to the foot.
    EXPECT_TRUE(waitUntil([&] { return visibleBottom() == bottomOf(view->busyRow()); }));

    bar->setValue(0);
    workspace().setBusy(false);
    ASSERT_TRUE(waitUntil(listSettled));
    EXPECT_EQ(bar->value(), 0) << "ending work moves nothing";
}

TEST_F(ProjectViewTest, theListFollowsAppendsEditsAndRemovalsInOrder)
{
    const ProjectPtr project = makeProject();
    QList<ChatMessage> messages;
    for (int i = 0; i < 6; ++i) {
        messages << ChatMessage::make(i % 2 ? Role::assistant : Role::user, QStringLiteral("Eintrag %1").arg(i));
    }
    project->setMessages(messages);
    open(project, true);
    // The bubble of the fourth entry is kept, to check below that it is reused.
    const Bubble *kept = view->bubbleAt(3);
    ASSERT_NE(kept, nullptr);

    // the second entry edited, the fifth removed, a new one put in front, another appended
    messages[1].text = QStringLiteral("Geändert");
    messages.removeAt(4);
    messages.prepend(ChatMessage::make(Role::status, QStringLiteral("Vorne")));
    project->setMessages(messages);
    project->append(ChatMessage::make(Role::error, QStringLiteral("Hinten")));

    EXPECT_EQ(shown(), (QList<Entry>{status(QStringLiteral("Vorne")), user(QStringLiteral("Eintrag 0")),
                                     assistant(QStringLiteral("Geändert")), user(QStringLiteral("Eintrag 2")),
                                     assistant(QStringLiteral("Eintrag 3")), assistant(QStringLiteral("Eintrag 5")),
                                     error(QStringLiteral("Hinten"))}));
    // The fourth entry was at index 3. The new front entry moves it to 4, and removing the fifth
    // entry after it changes nothing.
    EXPECT_EQ(view->bubbleAt(4), kept) << "an unchanged entry keeps its bubble";
    // each row stands below the one before it, and the busy row below the last
    workspace().setBusy(true);
    int bottom = 0;
    for (const Bubble *bubble : view->bubbles()) {
        // Each row starts at least 12 below the end of the one before it.
        EXPECT_GE(bubble->y(), bottom + 12);
        bottom = bubble->geometry().bottom() + 1;
    }
    EXPECT_GE(view->busyRow()->y(), bottom + 12);

    // An empty chat removes every bubble and brings back the empty hint.
    project->setMessages({});
    EXPECT_TRUE(view->bubbles().isEmpty());
    EXPECT_FALSE(view->emptyState()->isHidden());
}

TEST_F(ProjectViewTest, aSelectedTextIsCopiedAsShown)
{
    const ProjectPtr project = makeProject();
    project->append(ChatMessage::make(Role::user, QStringLiteral("Mach **das** so")));
    project->append(ChatMessage::make(Role::assistant, QStringLiteral("Ist **fett** und `code`.")));
    project->append(ChatMessage::make(Role::error, QStringLiteral("Das ging nicht.")));
    open(project, true);
    // The person's text copies with its marks, the agent's without them, and the error as written.
    const QStringList copied = {QStringLiteral("Mach **das** so"), QStringLiteral("Ist fett und code."),
                                QStringLiteral("Das ging nicht.")};
    for (qsizetype i = 0; i < copied.size(); ++i) {
        QTextBrowser *text = view->bubbleAt(i)->textView();
        ASSERT_NE(text, nullptr);
        // The clipboard is cleared each time, so a copy that fails cannot pass on the previous
        // text.
        QApplication::clipboard()->clear();
        text->setFocus();
        text->selectAll();
        QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), copied[i]);
    }
}

TEST_F(ProjectViewTest, aNarrowerWindowWrapsALongAnswerOntoMoreLines)
{
    const ProjectPtr project = makeProject();
    QString answer;
    // Forty repeats make an answer long enough to wrap at both widths.
    for (int i = 0; i < 40; ++i) {
        answer += QStringLiteral("Die App zeigt jetzt das Wetter. ");
    }
    project->append(ChatMessage::make(Role::assistant, answer));
    project->append(ChatMessage::make(Role::status, s_ready));
    open(project, true);
    // Its height at the 900-wide size, for comparison.
    const auto wide = view->bubbleAt(0)->height();

    view->resize(520, 640);
    ASSERT_TRUE(waitUntil([&] { return view->bubbleAt(0)->height() > wide; }));
    const Bubble *long_ = view->bubbleAt(0);
    const QTextBrowser *text = long_->textView();
    // The text view is at least as tall as its text needs at that width, so no line is cut off.
    EXPECT_GE(text->height(), text->heightForWidth(text->width())) << "every line of the answer shows";
    // The bubble stays at least 40 narrower than the viewport.
    EXPECT_LE(long_->width(), view->messageList()->viewport()->width() - 40);
    // The row below starts at least 12 below the longer bubble.
    EXPECT_GE(view->bubbleAt(1)->y(), long_->geometry().bottom() + 1 + 12) << "the next row moved down";

    view->resize(900, 640);
    // Back at 900 wide, the height returns exactly to the first value.
    ASSERT_TRUE(waitUntil([&] { return view->bubbleAt(0)->height() == wide; }));
}

TEST_F(ProjectViewTest, aLongChatOpensWithOnlyTheRowsNearTheVisiblePartBuilt)
{
    addRule(deviceList({}));
    const ProjectPtr project = makeProject();
    // Ten thousand entries, far more rows than this test allows to be built at once.
    project->setMessages(conversation(10000, QStringLiteral("Nachricht %1: *etwas* wärmer, bitte.")));
    open(project, true);
    // Deferred deletions run first, so rows already let go are not counted. Only the viewport's
    // direct children count.
    const auto liveRows = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return view->messageList()->viewport()->findChildren<Bubble *>(Qt::FindDirectChildrenOnly).size();
    };
    ASSERT_NE(view->bubbleAt(0), nullptr) << "the top of the chat shows";
    // At most 100 rows are built, although ten thousand entries exist.
    EXPECT_LE(liveRows(), 100);

    // at the end, a new entry is built and shown at the bottom; what scrolled away was let go
    QScrollBar *bar = view->messageList()->verticalScrollBar();
    bar->setValue(bar->maximum());
    project->append(ChatMessage::make(Role::status, s_ready));
    ASSERT_TRUE(waitUntil([&] {
        // The entries are 0 to 9999, so the appended one is at 10000.
        const Bubble *last = view->bubbleAt(10000);
        return last && visibleBottom() == bottomOf(last);
    }));
    EXPECT_EQ(view->bubbleAt(10000)->shownText(), s_ready);
    // The first row has been released after scrolling to the end.
    EXPECT_EQ(view->bubbleAt(0), nullptr);
    EXPECT_LE(liveRows(), 100);
    // paging up builds the rows above, measured where they were estimated, without a gap or overlap
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE(page);
        const QList<Bubble *> live = view->bubbles();
        for (qsizetype i = 1; i < live.size(); ++i) {
            // Each row's top is the previous row's bottom plus one plus 12. A row ending at 199
            // puts the next one at 212.
            EXPECT_EQ(live[i]->y(), live[i - 1]->geometry().bottom() + 1 + 12) << "rows in order, 12 points apart";
        }
        // Paging up builds rows that had only an estimated place so far.
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    }
    EXPECT_LE(liveRows(), 100);
}

// A scroll moves what was drawn and paints only the strip that comes into view, and the scroll bar
// paints only its handle's old and new place: what the screen shows must still be what a paint of
// the whole list draws.
TEST_F(ProjectViewTest, theScreenShowsWhatAFreshPaintOfTheListDrawsAfterEntriesAndScrolls)
{
    addRule(deviceList({}));
    const ProjectPtr project = makeProject();
    project->setMessages(conversation(60, QStringLiteral("Nachricht %1: *etwas* wärmer,\nbitte.")));
    open(project, true);
    MessageList *list = view->messageList();
    QScrollBar *bar = list->verticalScrollBar();
    const auto screenMatchesAFreshPaint = [&] {
        // what is still to be painted is painted first
        QCoreApplication::sendPostedEvents();
        // The list's rectangle in the screen's coordinates, used for both the screen grab and the
        // fresh render.
        const QRect area(list->mapTo(view.get(), QPoint()), list->size());
        const QImage onScreen =
            view->screen()->grabWindow(view->winId(), area.x(), area.y(), area.width(), area.height()).toImage();
        const QImage fresh = view->grab(area).toImage();
        // Both images are converted to RGB32, so a difference in pixel format alone does not fail
        // the check.
        return onScreen.convertToFormat(QImage::Format_RGB32) == fresh.convertToFormat(QImage::Format_RGB32);
    };
    const auto endShown = [&] {
        const Bubble *last = view->bubbleAt(project->messages().size() - 1);
        return last && visibleBottom() == bottomOf(last);
    };

    // The test starts at the end, so each new entry should scroll into view.
    bar->setValue(bar->maximum());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Each new entry has two lines and bold text, so it is taller than one line.
        project->append(ChatMessage::make(Role::assistant, QStringLiteral("Neu %1:\n**größer**").arg(i)));
        ASSERT_TRUE(waitUntil(endShown));
        EXPECT_TRUE(screenMatchesAFreshPaint());
    }
    // scrolled up step by step and by a page, then back to the end by the next entry
    for (int step = 0; step < 5; ++step) {
        // Single steps up, each followed by a comparison with a fresh paint.
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        EXPECT_TRUE(screenMatchesAFreshPaint()) << "step " << step;
    }
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_TRUE(screenMatchesAFreshPaint());
    project->append(ChatMessage::make(Role::status, s_ready));
    ASSERT_TRUE(waitUntil(endShown));
    EXPECT_TRUE(screenMatchesAFreshPaint());
}

TEST_F(ProjectViewTest, replacingTheListWhileScrolledKeepsTheEntryAtTheTop)
{
    addRule(deviceList({}));
    const ProjectPtr project = makeProject();
    QList<ChatMessage> messages =
        conversation(10000, QStringLiteral("Nachricht %1: etwas wärmer, bitte.\nUnd größer."));
    project->setMessages(messages);
    open(project, true);
    QScrollBar *bar = view->messageList()->verticalScrollBar();
    // Scrolled to the middle, far from both ends.
    bar->setValue(bar->maximum() / 2);
    // the visible entry nearest the top, and where it stands
    const auto top = [&]() -> std::pair<QUuid, int> {
        const QList<Bubble *> live = view->bubbles();
        const auto it =
            std::find_if(live.cbegin(), live.cend(), [](const Bubble *b) { return b->y() + b->height() > 0; });
        return it == live.cend() ? std::pair{QUuid(), 0} : std::pair{(*it)->message().id, (*it)->y()};
    };
    const auto before = top();
    ASSERT_FALSE(before.first.isNull());

    // an entry far above is edited and another far below removed: the count stays, nothing moves
    messages[10].text = QStringLiteral("Geändert,\nnun\nauf\nvielen\nZeilen");
    // Removing and inserting at the same index keeps the count at ten thousand.
    messages.removeAt(9000);
    messages.insert(9000, ChatMessage::make(Role::status, s_ready));
    project->setMessages(messages);
    // The same entry stands at the same y.
    EXPECT_EQ(top(), before);
    // an entry above the view is removed and one put in front: the list moves to its end, as for
    // every change of the count
    messages.removeAt(20);
    project->setMessages(messages);
    // The count dropped by one, so the list goes to its end.
    EXPECT_TRUE(waitUntil([&] {
        const Bubble *last = view->bubbleAt(messages.size() - 1);
        return last && visibleBottom() == bottomOf(last);
    }));
}

TEST_F(ProjectViewTest, repeatedIdsLeaveNoStrayRow)
{
    const ProjectPtr project = makeProject();
    QList<ChatMessage> messages;
    for (int i = 0; i < 3; ++i) {
        ChatMessage message =
            ChatMessage::make(i % 2 ? Role::assistant : Role::user, QStringLiteral("Eintrag %1").arg(i));
        messages << message;
        message.text += QStringLiteral(" (noch einmal)");
        messages << message; // the same id twice, as a hand-edited chat may hold
    }
    project->setMessages(messages);
    open(project, true);
    // Counts the visible bubbles among all the viewport's descendants after deferred deletions, so
    // a hidden or deleted row from a repeated id does not count.
    const auto visibleRows = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qsizetype visible = 0;
        for (const Bubble *bubble : view->messageList()->viewport()->findChildren<Bubble *>()) {
            visible += bubble->isVisible() ? 1 : 0;
        }
        return visible;
    };
    // Six visible rows, although only three distinct ids exist.
    EXPECT_EQ(visibleRows(), 6);

    // replaced with one of each pair edited, then with only one of each
    messages[1].text = QStringLiteral("Geändert");
    project->setMessages(messages);
    EXPECT_EQ(visibleRows(), 6);
    // The edit to the second copy of the first id shows in its own row.
    EXPECT_EQ(view->bubbleAt(1)->shownText(), QStringLiteral("Geändert"));
    QList<ChatMessage> single;
    // The even positions keep the first copy of each pair, so this gives the first, second and
    // third entries once each.
    for (qsizetype i = 0; i < messages.size(); i += 2) {
        single << messages[i];
    }
    project->setMessages(single);
    EXPECT_EQ(visibleRows(), 3);
    EXPECT_EQ(shown(), (QList<Entry>{user(QStringLiteral("Eintrag 0")), assistant(QStringLiteral("Eintrag 1")),
                                     user(QStringLiteral("Eintrag 2"))}));
    project->setMessages({});
    EXPECT_EQ(visibleRows(), 0);
}

TEST_F(ProjectViewTest, aListShowingItsEndKeepsItWhenItsHeightChanges)
{
    addRule(deviceList({}));
    makeProject();
    // The whole application is built, so the screen sits in its real window with the terminal
    // pane.
    KestrovaApp app;
    // The store finds the project made above by its name.
    const ProjectPtr project = app.store()->find(QStringLiteral("Wetter"));
    ASSERT_TRUE(project);
    project->setMessages(conversation(40, QStringLiteral("Eintrag %1")));
    const std::unique_ptr<QMainWindow> window(app.newMainWindow());
    auto *root = qobject_cast<RootView *>(window->centralWidget());
    window->resize(1000, 800);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    root->setSelection(RootView::ProjectRow{project->id()});
    auto *chat = qobject_cast<ProjectView *>(root->detailContent());
    ASSERT_NE(chat, nullptr);
    MessageList *list = chat->messageList();
    QScrollBar *bar = list->verticalScrollBar();
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 0; }));
    // the newest entry stands at the bottom, as a new entry put it
    const auto endShown = [&] {
        const Bubble *last = list->bubbleAt(project->messages().size() - 1);
        return last && last->geometry().bottom() + 1 == list->viewport()->height();
    };

    // at the end: the terminal pane, a growing field and a smaller window keep the newest entry in view
    chat->scrollToLast();
    ASSERT_TRUE(waitUntil(endShown));
    root->terminalAction()->trigger();
    ASSERT_TRUE(waitUntil([&] { return root->terminalPane() && root->terminalPane()->isVisible(); }));
    EXPECT_TRUE(waitUntil(endShown)) << "the pane is shown";
    chat->setInput(QStringLiteral("1\n2\n3\n4\n5"));
    EXPECT_TRUE(waitUntil([&] { return chat->inputField()->shownLines() == 5 && endShown(); })) << "the field grew";
    const int before = list->viewport()->height();
    window->resize(1000, 700);
    EXPECT_TRUE(waitUntil([&] { return list->viewport()->height() < before && endShown(); })) << "the window shrank";
    root->terminalAction()->trigger();
    EXPECT_TRUE(waitUntil([&] { return (!root->terminalPane() || !root->terminalPane()->isVisible()) && endShown(); }))
        << "the pane went";

    // elsewhere: the entry at the top stays where it stood
    bar->setValue(bar->maximum() / 2);
    const Bubble *top = nullptr;
    // The first bubble whose top is not above the viewport.
    for (const Bubble *bubble : list->bubbles()) {
        if (!top && bubble->y() >= 0) {
            top = bubble;
        }
    }
    ASSERT_NE(top, nullptr);
    const QUuid id = top->message().id;
    const int y = top->y();
    const int height = list->viewport()->height();
    root->terminalAction()->trigger();
    // The pane takes height from the viewport, and the checks below run once it has.
    ASSERT_TRUE(waitUntil([&] { return list->viewport()->height() < height; }));
    const QList<Bubble *> live = list->bubbles();
    const auto kept =
        std::find_if(live.cbegin(), live.cend(), [&](const Bubble *bubble) { return bubble->message().id == id; });
    ASSERT_NE(kept, live.cend());
    // The top entry keeps its y although the viewport got shorter.
    EXPECT_EQ((*kept)->y(), y);
    // The pane is closed again, so the window is left as it was.
    root->terminalAction()->trigger();
}

TEST_F(ProjectViewTest, bubblesBuiltBeforeAndAfterAPaletteChangeTakeItsColours)
{
    const ProjectPtr project = makeProject();
    // Three hundred entries, so the last rows are not built when the screen opens.
    for (int i = 0; i < 300; ++i) {
        project->append(ChatMessage::make(i % 2 ? Role::assistant : Role::user, QStringLiteral("Eintrag %1").arg(i)));
    }
    open(project, true);
    QPalette dark = view->palette();
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(235, 235, 235));
    dark.setColor(QPalette::Highlight, QColor(10, 132, 255));
    // The palette change comes after the first rows are built.
    view->setPalette(dark);
    const auto fillOf = [](const Bubble *bubble) {
        return bubble->findChild<RoundedBox *>(QStringLiteral("bubble"))->fill();
    };
    ASSERT_NE(view->bubbleAt(1), nullptr);
    // The person's fill is the palette's Highlight colour, and the agent's is
    // Bubble::secondaryFill of the palette.
    EXPECT_EQ(fillOf(view->bubbleAt(0)), QColor(10, 132, 255));
    EXPECT_EQ(fillOf(view->bubbleAt(1)), Bubble::secondaryFill(dark));

    QScrollBar *bar = view->messageList()->verticalScrollBar();
    bar->setValue(bar->maximum());
    ASSERT_TRUE(waitUntil([&] { return view->bubbleAt(299) != nullptr; }));
    // Rows built after the change take the same colours.
    EXPECT_EQ(fillOf(view->bubbleAt(298)), QColor(10, 132, 255)) << "built after the change";
    EXPECT_EQ(fillOf(view->bubbleAt(299)), Bubble::secondaryFill(dark));
}

TEST_F(ProjectViewTest, everyControlAndBubbleHasAnAccessibleName)
{
    addRule(deviceList({}));
    markBuilt();
    const ProjectPtr project = makeProject();
    project->setMessages({ChatMessage::make(Role::user, QStringLiteral("Mach es **blau**")),
                          ChatMessage::make(Role::assistant, QStringLiteral("Ist **blau**.")),
                          ChatMessage::make(Role::status, s_ready),
                          ChatMessage::make(Role::error, QStringLiteral("Das ging nicht."))});
    open(project, true);
    const ConnectedDevice device;
    // A phone is set, so the phone button is shown and checked too.
    workspace().setPhone(Phone::Info{device.udid, device.identifier, QStringLiteral("Annas iPhone"), true});
    view->setInput(QStringLiteral("Noch grüner"));
    // Busy, so the stop button is shown.
    workspace().setBusy(true);
    // Returns an empty name when a widget has no accessible interface, which fails the check.
    const auto name = [](QWidget *widget) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        return accessible ? accessible->text(QAccessible::Name) : QString();
    };
    const QList<QWidget *> controls = {view->inputField(),      view->sendButton(),  view->stopButton(),
                                       view->modelPicker(),     view->quotaBadge(),  view->messageList(),
                                       view->simulatorButton(), view->phoneButton(), view->appStoreButton()};
    for (QWidget *control : controls) {
        EXPECT_FALSE(name(control).isEmpty()) << control->objectName().toStdString();
    }
    EXPECT_EQ(name(view->inputField()), QStringLiteral("Nachricht an Kestrova"));
    EXPECT_EQ(name(view->sendButton()), QStringLiteral("Senden"));
    EXPECT_EQ(name(view->messageList()), QStringLiteral("Chatverlauf"));
    // the model picker is labelled by its title, as the bridge names a combo box by its label
    const auto labels = QAccessible::queryAccessibleInterface(view->modelPicker())->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front().first->text(QAccessible::Name), QStringLiteral("Modell"));

    // each bubble says who speaks, with what it says as its value
    const QList<std::pair<QString, QString>> spoken = {
        {QStringLiteral("Du"), QStringLiteral("Mach es **blau**")},
        {QStringLiteral("Kestrova"), QStringLiteral("Ist blau.")},
        {QStringLiteral("Statusmeldung"), s_ready},
        {QStringLiteral("Fehlermeldung"), QStringLiteral("Das ging nicht.")}};
    ASSERT_EQ(view->bubbles().size(), spoken.size());
    for (qsizetype i = 0; i < spoken.size(); ++i) {
        Bubble *bubble = view->bubbleAt(i);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(bubble);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), spoken[i].first);
        EXPECT_EQ(accessible->text(QAccessible::Value), spoken[i].second);
        EXPECT_EQ(name(bubble->focusTarget()), spoken[i].first) << "what takes the keys says who speaks too";
    }
}

TEST_F(ProjectViewTest, theTabChainReachesEveryControlAndEntry)
{
    addRule(deviceList({}));
    makeProject();
    markBuilt();
    KestrovaApp app;
    const ProjectPtr project = app.store()->find(QStringLiteral("Wetter"));
    ASSERT_TRUE(project);
    project->setMessages({ChatMessage::make(Role::user, QStringLiteral("Mach es blau")),
                          ChatMessage::make(Role::assistant, QStringLiteral("Ist blau.")),
                          ChatMessage::make(Role::status, s_ready)});
    const std::unique_ptr<QMainWindow> window(app.newMainWindow());
    auto *root = qobject_cast<RootView *>(window->centralWidget());
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    root->setSelection(RootView::ProjectRow{project->id()});
    auto *chat = qobject_cast<ProjectView *>(root->detailContent());
    ASSERT_NE(chat, nullptr);
    // the toolbar lays out the screen's own items once the events of the switch are handled
    ASSERT_TRUE(waitUntil([&] { return chat->modelPicker()->isVisible(); }));

    struct Case
    {
        const char *name;
        bool busy;
    };
    for (const Case &c : {Case{"idle with a wish typed", false}, Case{"busy", true}}) {
        SCOPED_TRACE(c.name);
        chat->workspace()->setBusy(c.busy);
        ASSERT_FALSE(chat->actionBar()->isHidden());
        chat->setInput(QStringLiteral("Noch grüner"));
        chat->inputField()->setFocus();
        QList<QWidget *> reached;
        // Tab is pressed until focus comes back to the field. The limit of 40 ends the loop if the
        // chain never returns.
        for (int i = 0; i < 40 && !(i > 0 && QApplication::focusWidget() == chat->inputField()); ++i) {
            reached << QApplication::focusWidget();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // the toolbar's own controls are in the chain too, in the main window's order
        QList<QWidget *> expected = {chat->inputField(), chat->messageList(), chat->quotaBadge(), chat->modelPicker()};
        // While busy, stop joins the chain, and send and the disabled action buttons are left out.
        if (c.busy) {
            expected << chat->stopButton();
        } else {
            expected << chat->sendButton() << chat->simulatorButton() << chat->appStoreButton();
        }
        for (qsizetype i = 0; i < project->messages().size(); ++i) {
            ASSERT_NE(chat->bubbleAt(i), nullptr);
            expected << chat->bubbleAt(i)->focusTarget();
        }
        for (QWidget *widget : expected) {
            EXPECT_TRUE(reached.contains(widget))
                << widget->metaObject()->className() << " " << widget->objectName().toStdString();
        }
        // the entries in list order, right after the list
        const qsizetype list = reached.indexOf(chat->messageList());
        ASSERT_GE(list, 0);
        for (qsizetype i = 0; i < project->messages().size(); ++i) {
            // value() gives a null widget past the end, so a short chain fails here instead of
            // crashing.
            EXPECT_EQ(reached.value(list + 1 + i), chat->bubbleAt(i)->focusTarget());
        }
    }
    chat->workspace()->setBusy(false);
}

TEST_F(ProjectViewTest, keysAloneScrollTheListAndSelectAndCopyAnEntry)
{
    const ProjectPtr project = makeProject();
    project->setMessages(conversation(300, QStringLiteral("Eintrag %1\nmit **zwei** Zeilen")));
    open(project, true);
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    MessageList *list = view->messageList();
    QScrollBar *bar = list->verticalScrollBar();
    const auto key = [](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    };

    // from the field back into the list, whose keys scroll it
    view->inputField()->setFocus();
    // Shift-Tab from the field reaches the list.
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), list);
    key(Qt::Key_End);
    EXPECT_EQ(bar->value(), bar->maximum());
    key(Qt::Key_PageUp);
    // Page Up moves back by one page step, and Up by one single step more.
    EXPECT_EQ(bar->value(), bar->maximum() - bar->pageStep());
    key(Qt::Key_Up);
    EXPECT_EQ(bar->value(), bar->maximum() - bar->pageStep() - bar->singleStep());
    key(Qt::Key_Home);
    EXPECT_EQ(bar->value(), 0);

    // into the first entry: all of its text, copied
    key(Qt::Key_Tab);
    // Tab from the list reaches the first entry's text.
    QTextBrowser *first = view->bubbleAt(0)->textView();
    ASSERT_EQ(QApplication::focusWidget(), first);
    QApplication::clipboard()->clear();
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_C, Qt::ControlModifier);
    // The first entry is the person's, so it copies with its marks.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Eintrag 0\nmit **zwei** Zeilen"));

    // the next entry: its second line, selected with Shift and the arrows
    key(Qt::Key_Tab);
    QTextBrowser *second = view->bubbleAt(1)->textView();
    ASSERT_EQ(QApplication::focusWidget(), second);
    // Down, Home and then Shift-End select the whole second line.
    key(Qt::Key_Down);
    key(Qt::Key_Home);
    key(Qt::Key_End, Qt::ShiftModifier);
    key(Qt::Key_C, Qt::ControlModifier);
    // The second entry is the agent's, so its copy has no marks.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("mit zwei Zeilen"));

    // the focused entry stays built while the list scrolls far away, and Escape goes back to the list
    bar->setValue(bar->maximum());
    ASSERT_TRUE(waitUntil([&] { return view->bubbleAt(299) != nullptr; }));
    // The text view's grandparent is still the bubble at index 1, so the focused row was kept.
    EXPECT_EQ(view->bubbleAt(1), second->parentWidget()->parentWidget());
    EXPECT_EQ(QApplication::focusWidget(), second);
    key(Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), list);
    // Tab enters the list again at the first entry in view
    key(Qt::Key_Tab);
    const QList<Bubble *> live = view->bubbles();
    const auto inView =
        std::find_if(live.cbegin(), live.cend(), [](const Bubble *bubble) { return bubble->geometry().bottom() >= 0; });
    ASSERT_NE(inView, live.cend());
    EXPECT_EQ(QApplication::focusWidget(), (*inView)->focusTarget());
    EXPECT_GE(project->messages().indexOf((*inView)->message()), 250) << "near the end, where the list stands";
}

TEST_F(ProjectViewTest, theKeysGoBackToTheInputFieldOnceStoppGoesAway)
{
    addRule(deviceList({}));
    makeProject();
    KestrovaApp app;
    const std::unique_ptr<QMainWindow> window(app.newMainWindow());
    auto *root = qobject_cast<RootView *>(window->centralWidget());
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const ProjectPtr project = app.store()->find(QStringLiteral("Wetter"));
    ASSERT_TRUE(project);
    root->setSelection(RootView::ProjectRow{project->id()});
    auto *chat = qobject_cast<ProjectView *>(root->detailContent());
    ASSERT_NE(chat, nullptr);
    Workspace &work = *chat->workspace();

    // pressed by keyboard, and a turn that ends by itself while "Stopp" has the keys
    const std::function<void()> ends[] = {[&] { QTest::keyClick(chat->stopButton(), Qt::Key_Space); },
                                          [&] { work.setBusy(false); }};
    for (const auto &end : ends) {
        work.setBusy(true);
        // Focus is given as a tab would give it, so the stop button holds the keys when the work
        // ends.
        chat->stopButton()->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), chat->stopButton());
        end();
        EXPECT_FALSE(work.busy());
        // Whichever way the work ends, the keys go to the input field.
        EXPECT_EQ(QApplication::focusWidget(), chat->inputField())
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    }
    // The test waits until the setup run has ended before app goes out of scope.
    ASSERT_TRUE(waitUntil([&] { return !app.setup()->running(); }, 30000));
}

TEST_F(ProjectViewTest, theMainWindowShowsTheChatOfTheChosenProject)
{
    addRule(deviceList({}));
    makeProject();
    KestrovaApp app;
    QMainWindow *window = app.newMainWindow();
    auto *root = qobject_cast<RootView *>(window->centralWidget());
    const ProjectPtr project = app.store()->find(QStringLiteral("Wetter"));
    ASSERT_TRUE(project);
    // The workspace is opened and held before the project is chosen.
    const WorkspacePtr running = Workspace::open(project);

    root->setSelection(RootView::ProjectRow{project->id()});
    auto *chat = qobject_cast<ProjectView *>(root->detailContent());
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->workspace(), running) << "the workspace that still exists for the project";
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Wetter"));
    const QList<QAction *> tools = root->toolBar()->actions();
    const qsizetype terminal = tools.indexOf(root->terminalAction());
    ASSERT_EQ(chat->actions().size(), 2);
    // The screen's two items stand right before the terminal action, in their order.
    EXPECT_EQ(tools.indexOf(chat->actions()[0]), terminal - 2);
    EXPECT_EQ(tools.indexOf(chat->actions()[1]), terminal - 1);

    const QList<QAction *> items = chat->actions();
    // Choosing setup removes the screen's items from the toolbar and gives the window back its
    // plain title.
    root->setSelection(RootView::SetupRow{});
    for (QAction *item : items) {
        EXPECT_FALSE(root->toolBar()->actions().contains(item));
    }
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kestrova"));
    // The window came as a raw pointer, so it is deleted by hand.
    delete window;
}

TEST_F(ProjectViewTest, theInputFieldHasTheKeysWhenAChatIsShown)
{
    addRule(deviceList({}));
    makeProject();
    KestrovaApp app;
    const std::unique_ptr<QMainWindow> window(app.newMainWindow());
    auto *root = qobject_cast<RootView *>(window->centralWidget());
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const auto chatInput = [&]() -> QWidget * {
        auto *chat = qobject_cast<ProjectView *>(root->detailContent());
        return chat ? chat->inputField() : nullptr;
    };

    // chosen in the sidebar
    root->sidebar()->setFocus();
    root->sidebar()->setCurrentIndex(root->sidebar()->model()->index(2, 0));
    ASSERT_NE(chatInput(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), chatInput());

    // made in the new-app dialog
    root->newAppButton()->click();
    QDialog *dialog = root->newAppDialog();
    dialog->findChild<QLineEdit *>()->setText(QStringLiteral("Gießplan"));
    // Only the button labelled "Erstellen" is clicked.
    for (QAbstractButton *button : dialog->findChild<QDialogButtonBox *>()->buttons()) {
        if (button->text() == QStringLiteral("Erstellen")) {
            button->click();
        }
    }
    ASSERT_EQ(window->windowTitle(), QStringLiteral("Gießplan"));
    // The focus arrives later, so the test waits for it.
    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == chatInput(); }))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");

    ASSERT_TRUE(waitUntil([&] { return !app.setup()->running(); }, 30000));
}

} // namespace
