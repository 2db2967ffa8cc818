/*
 * Tests the chat screen in two disk situations: the chat file is still unread when the screen is
 * built, and a save fails because the file may not grow. projectOnDisk writes the chat file
 * directly and builds a Project from the record bytes it reads back, so the project has to read
 * the chat later by itself. savedEntries decodes the file again, so a test can compare what
 * reached the disk with what the project holds. Each test keeps its screen in view, and TearDown
 * releases that screen before the fixture's own teardown runs.
 */
#include "../agent/workspacefixture.h"
#include "agentscript.h"
#include "filesizelimit.h"

#include "chat/projectview.h"
#include "platform/textfiles.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <cerrno>

namespace {

// A chat screen opened on a project whose chat is still being read, and one whose saves fail.
class ChatReadingTest : public WorkspaceFixture
{
protected:
    // The screen is released before the fixture's teardown, so it is gone before anything that
    // teardown removes.
    void TearDown() override
    {
        view.reset();
        WorkspaceFixture::TearDown();
    }

    // The project as the start-up leaves it: its record read, its chat still on the disk.
    static ProjectPtr projectOnDisk(const QList<ChatMessage> &chat)
    {
        // The project makeProject returns is dropped: it serves only to create the files, and a
        // second project is built from them below.
        makeProject();
        // The saves from creating the project are waited out first, so none of them can write over
        // the chat file written next.
        Project::waitForAllSaves();
        writeFile(dir() + QStringLiteral("/chat.json"), ChatMessage::encodeList(chat));
        const QByteArray infoBytes = readFile(dir() + QStringLiteral("/project.json"));
        // The record is decoded here and dereferenced, so this assumes project.json decodes. The
        // chat file written above is not decoded here and is left for the project to read.
        return std::make_shared<Project>(dir(), *ProjectInfo::decode(infoBytes), infoBytes, std::nullopt);
    }

    // The entries of the chat on the disk.
    static QList<Entry> savedEntries()
    {
        QList<Entry> list;
        for (const ChatMessage &message :
             ChatMessage::decodeList(readFile(dir() + QStringLiteral("/chat.json"))).value_or(QList<ChatMessage>())) {
            list << Entry{message.role, message.text};
        }
        return list;
    }

    // Set by each test. It is empty until a screen is opened.
    std::unique_ptr<ProjectView> view;
};

TEST_F(ChatReadingTest, aScreenOpenedBeforeTheChatIsReadTurnsTheSpinnerAndItsTurnWaitsForTheChat)
{
    // There are two scripted agent runs, each allowed once: the answer to the wish and a second
    // run. The rules also report an empty device list.
    addRules(QList<Rule>{deviceList({}), AgentScript().init().result(QStringLiteral("Ist blau.")).rule().once(),
                         AgentScript().init().result(QStringLiteral("PASST")).rule().once()} +
             simulator());
    const ChatMessage answer = ChatMessage::make(ChatMessage::Role::assistant, QStringLiteral("Die App ist da."));
    const ProjectPtr project = projectOnDisk({answer});
    // the chat arrives through the event loop, which has not run yet
    view = std::make_unique<ProjectView>(Workspace::open(project));
    // This is an ASSERT because every check below depends on the chat still being unread at this
    // point.
    ASSERT_FALSE(project->isChatLoaded());
    // While the chat is being read, the busy row shows, but the stop button and the empty-chat
    // hint do not.
    EXPECT_FALSE(view->busyRow()->isHidden());
    EXPECT_TRUE(view->stopButton()->isHidden()) << "reading is nothing to stop";
    EXPECT_TRUE(view->emptyState()->isHidden()) << "a chat being read is no empty chat";

    // The wish is sent before the chat has arrived. The entry order and the agent's input checked
    // below show that the turn waited for the chat.
    view->setInput(QStringLiteral("Mach es blau"));
    view->sendButton()->click();
    ASSERT_TRUE(waitUntil([&] { return settled(*view->workspace()); }, 30000));
    EXPECT_TRUE(view->busyRow()->isHidden());
    // Only the first three entries are compared, which leaves out whatever the second scripted run
    // adds after them.
    EXPECT_EQ(entries(*project).mid(0, 3),
              (QList<Entry>{assistant(QStringLiteral("Die App ist da.")), user(QStringLiteral("Mach es blau")),
                            assistant(QStringLiteral("Ist blau."))}));
    ASSERT_FALSE(agentRuns().isEmpty());
    // The agent gets the bare wish with no first-wish text, because the loaded chat already holds
    // an answer.
    EXPECT_EQ(agentRuns().constFirst().stdinText, QStringLiteral("Mach es blau")) << "no first wish: the app exists";
    // Saves are waited out before the file is read back, so the comparison sees the last write.
    Project::waitForAllSaves();
    EXPECT_EQ(savedEntries(), entries(*project));
}

TEST_F(ChatReadingTest, aFailedSaveShowsALineWithTheReasonUntilALaterSaveSucceeds)
{
    const ProjectPtr project = makeProject();
    view = std::make_unique<ProjectView>(Workspace::open(project));
    // Pending saves finish, and processEvents passes their results to the screen, so the hidden
    // line reflects a settled state.
    Project::waitForAllSaves();
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->saveFailureLine()->isHidden());

    const QString chat = dir() + QStringLiteral("/chat.json");
    {
        // While full is in scope, the process may not write files larger than the chat file is
        // now. Appending one entry therefore makes the save fail with EFBIG. The scope also covers
        // the wait, so the whole write runs under the limit.
        const FileSizeLimit full(rlim_t(QFileInfo(chat).size()));
        project->append(ChatMessage::make(ChatMessage::Role::user, QStringLiteral("Hallo")));
        project->save();
        Project::waitForAllSaves();
    }
    // The line appears only once the failure reaches the screen, so the test waits for it instead
    // of checking at once.
    ASSERT_TRUE(waitUntil([&] { return !view->saveFailureLine()->isHidden(); }));
    // The text is a fixed lead-in followed by the platform's wording for EFBIG, as
    // TextFiles::errorText gives it.
    EXPECT_EQ(view->saveFailureLine()->text(),
              QStringLiteral("Der Verlauf konnte nicht gespeichert werden: ") + TextFiles::errorText(EFBIG));

    // With the limit gone, the same entries save, the line hides again, and the file then matches
    // the project.
    project->save();
    ASSERT_TRUE(waitUntil([&] { return view->saveFailureLine()->isHidden(); }));
    Project::waitForAllSaves();
    EXPECT_EQ(savedEntries(), entries(*project));
}

} // namespace
