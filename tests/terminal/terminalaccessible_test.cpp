#include "kestrovatest.h"
#include "printers.h"

#include "terminal/terminalaccessible.h"
#include "terminal/terminalemulatorview.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

class FedView : public TerminalEmulatorView
{
public:
    using TerminalEmulatorView::processOutput;
    using TerminalEmulatorView::TerminalEmulatorView;
};

// One text change as the accessibility bridge receives it.
struct Change
{
    QAccessible::Event type;
    int position = 0;
    QString removed;
    QString inserted;
};

class TerminalAccessibleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TerminalAccessible::setSink([this](QAccessibleEvent *event) { record(event); });
    }
    void TearDown() override { TerminalAccessible::setSink({}); }

    void record(QAccessibleEvent *event)
    {
        Change change{event->type()};
        switch (event->type()) {
        case QAccessible::TextInserted: {
            const auto *inserted = static_cast<QAccessibleTextInsertEvent *>(event);
            change.position = inserted->changePosition();
            change.inserted = inserted->textInserted();
            break;
        }
        case QAccessible::TextRemoved: {
            const auto *removed = static_cast<QAccessibleTextRemoveEvent *>(event);
            change.position = removed->changePosition();
            change.removed = removed->textRemoved();
            break;
        }
        case QAccessible::TextUpdated: {
            const auto *updated = static_cast<QAccessibleTextUpdateEvent *>(event);
            change.position = updated->changePosition();
            change.removed = updated->textRemoved();
            change.inserted = updated->textInserted();
            break;
        }
        case QAccessible::TextCaretMoved:
            change.position = static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition();
            break;
        default:
            return;
        }
        ASSERT_EQ(event->object(), &view);
        changes.push_back(change);
        // a reader that keeps its own copy of the text from the changes alone
        if (change.type != QAccessible::TextCaretMoved) {
            ASSERT_EQ(replica.mid(change.position, change.removed.size()), change.removed);
            replica.replace(change.position, change.removed.size(), change.inserted);
        } else {
            caret = change.position;
        }
    }

    QAccessibleTextInterface *text()
    {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&view);
        return accessible ? accessible->textInterface() : nullptr;
    }

    QString all() { return text()->text(0, text()->characterCount()); }

    // Starts listening as a screen reader does: reads the text once, then follows the changes.
    void listen()
    {
        ASSERT_NE(text(), nullptr);
        replica = all();
        caret = text()->cursorPosition();
    }

    FedView view{QRect(0, 0, 600, 240)};
    std::vector<Change> changes;
    QString replica;
    int caret = 0;
};

TEST_F(TerminalAccessibleTest, terminalOffersItsScreenAsTextWithTheCursorAsCaret)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Terminal);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Terminal"));
    EXPECT_TRUE(accessible->state().multiLine);
    ASSERT_NE(accessible->textInterface(), nullptr);

    struct Case
    {
        const char *output;
        QString text;
        int caret;
    };
    const Case cases[] = {
        {"$ echo hallo\r\nhallo\r\n$ ", QStringLiteral("$ echo hallo\nhallo\n$ "), 21},
        {"abc\r\n\r\n", QStringLiteral("abc\n\n"), 5},    // empty lines down to the cursor stay
        {"a\x1b[5;3H", QStringLiteral("a\n\n\n\n  "), 7}, // blanks before the cursor stay
        {"top\x1b[1;2H", QStringLiteral("top"), 1},       // a cursor inside a line
        {"\xe4\xb8\xad"
         "x   ",
         QStringLiteral("\u4e2dx   "), 5}, // a wide glyph is one character
        {"line\r\n\x1b[5;1Hbelow\x1b[1;1H", QStringLiteral("line\n\n\n\nbelow"), 0},
    };
    for (const Case &c : cases) {
        view.processOutput("\x1b[H\x1b[2J");
        view.processOutput(c.output);
        EXPECT_EQ(all(), c.text) << c.output;
        EXPECT_EQ(text()->cursorPosition(), c.caret) << c.output;
    }
}

TEST_F(TerminalAccessibleTest, readerWalksTheTextByCharacterWordAndLine)
{
    view.processOutput("$ echo hallo\r\nhallo welt\r\n$ ");
    QAccessibleTextInterface *reading = text();
    ASSERT_NE(reading, nullptr);
    const int offset = int(all().indexOf(QStringLiteral("welt"))) + 1;
    int start = 0;
    int end = 0;
    EXPECT_EQ(reading->textAtOffset(offset, QAccessible::CharBoundary, &start, &end), QStringLiteral("e"));
    EXPECT_EQ(start, offset);
    EXPECT_EQ(reading->textAtOffset(offset, QAccessible::WordBoundary, &start, &end), QStringLiteral("welt"));
    EXPECT_EQ(reading->textAtOffset(offset, QAccessible::LineBoundary, &start, &end).trimmed(),
              QStringLiteral("hallo welt"));
    EXPECT_EQ(reading->text(2, 6), QStringLiteral("echo"));
    // the place of a character on screen leads back to it
    EXPECT_EQ(reading->offsetAtPoint(reading->characterRect(offset).center()), offset);
}

TEST_F(TerminalAccessibleTest, scrollBackThePersonMovesToIsWhatIsRead)
{
    for (int i = 0; i < 100; ++i) {
        view.processOutput(QStringLiteral("line %1\r\n").arg(i).toUtf8());
    }
    listen();
    const int rows = view.gridSize().height();
    view.setScrollOffset(30);
    // the last line written is line 99, the cursor's empty line below it ends the screen
    EXPECT_TRUE(all().startsWith(QStringLiteral("line %1\n").arg(100 - rows - 30 + 1))) << all().toStdString();
    EXPECT_EQ(text()->cursorPosition(), 0) << "the cursor is not on what is read";
    ASSERT_TRUE(waitUntil([&] { return replica == all(); }, 10000)) << replica.toStdString();

    view.setScrollOffset(0);
    ASSERT_TRUE(waitUntil([&] { return replica == all(); }, 10000)) << replica.toStdString();
    EXPECT_TRUE(all().endsWith(QStringLiteral("line 99\n")));
}

TEST_F(TerminalAccessibleTest, outputReachesTheReaderAsTextInsertedAtTheCursor)
{
    view.processOutput("$ ");
    listen();
    view.processOutput("echo hallo");
    ASSERT_TRUE(waitUntil([&] { return !changes.empty() && caret == 12; }, 10000));
    ASSERT_GE(changes.size(), 2u);
    EXPECT_EQ(changes.front().type, QAccessible::TextInserted);
    EXPECT_EQ(changes.front().position, 2);
    EXPECT_EQ(changes.front().inserted, QStringLiteral("echo hallo"));

    changes.clear();
    view.processOutput("\r\nhallo\r\n$ ");
    ASSERT_TRUE(waitUntil([&] { return replica == all() && caret == text()->cursorPosition(); }, 10000));
    EXPECT_EQ(changes.front().type, QAccessible::TextInserted);
    EXPECT_EQ(changes.front().inserted, QStringLiteral("\nhallo\n$ "));
}

TEST_F(TerminalAccessibleTest, fastProgramReachesTheReaderInFewBoundedBatches)
{
    listen();
    const QSize grid = view.gridSize();
    const int screenful = grid.height() * (grid.width() + 1);
    constexpr int kLines = 10000;
    constexpr int kChunk = 10;
    QElapsedTimer clock;
    clock.start();
    for (int line = 0; line < kLines; line += kChunk) {
        QByteArray chunk;
        for (int i = line; i < line + kChunk; ++i) {
            chunk += "line " + QByteArray::number(i) + "\r\n";
        }
        view.processOutput(chunk);
        QCoreApplication::processEvents(); // as a program printing in bursts gives the loop a turn
    }
    ASSERT_TRUE(waitUntil([&] { return replica.contains(QStringLiteral("line %1").arg(kLines - 1)); }, 20000));
    ASSERT_EQ(replica, all());
    const qint64 elapsed = clock.elapsed();

    // one batch (at most three text changes and a caret move) per tenth of a second
    const qint64 batches = elapsed / 100 + 2;
    EXPECT_LE(qint64(changes.size()), 4 * batches) << elapsed << " ms";
    for (const Change &change : changes) {
        EXPECT_LE(change.inserted.size(), screenful);
        EXPECT_LE(change.removed.size(), screenful);
    }
}

} // namespace
