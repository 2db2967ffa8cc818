/*
 * Starts the quit probe program as a child process on a saved project, named "Wetter". A scripted
 * agent turn starts a helper process of its own and waits, while the child prints each chat entry
 * it shows. Once a helper pid is on disk and 20 entries have been shown, one of three signals is
 * sent. The child must then exit normally with code 0, every shown entry must be in the project's
 * saved chat, and the agent's process and the helper must have ended. Each case is a named test
 * instance, picked by its name.
 */
#include "agentscript.h"
#include "casenames.h"
#include "kestrovatest.h"
#include "printers.h"
#include "processes.h"

#include "projects/project.h"
#include "projects/projectstore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSet>

#include <csignal>

namespace {

// Kestrova ended from outside while a turn runs and chat entries keep coming.
class QuitTest : public KestrovaTest, public ::testing::WithParamInterface<std::string>
{
public:
    // One test case: its name, used as the test parameter, and the signal sent to the child.
    struct Case
    {
        const char *name;
        int signal;
    };
    static const std::vector<Case> &cases()
    {
        // A function-local static, built once on first use and shared by the instantiation and by
        // every test instance.
        static const std::vector<Case> s_cases{
            {"a logout or kill sends SIGTERM", SIGTERM},
            {"a closed terminal sends SIGHUP", SIGHUP},
            {"Ctrl-C sends SIGINT", SIGINT},
        };
        return s_cases;
    }

protected:
    static QString dir() { return projectRoot() + QStringLiteral("/Wetter"); }

    static void makeProject()
    {
        // Lays out the project's app and screens folders before the project itself is saved into
        // them.
        QDir().mkpath(dir() + QStringLiteral("/app/Wetter"));
        QDir().mkpath(dir() + QStringLiteral("/screens"));
        const ProjectInfo info{QStringLiteral("Wetter"),
                               QStringLiteral("Wetter"),
                               QStringLiteral("com.example.Wetter"),
                               QDateTime::fromSecsSinceEpoch(1767225600, Qt::UTC),
                               std::nullopt,
                               std::nullopt};
        // The project is saved with an empty chat, so every message found later was written by the
        // child.
        Project(dir(), info, QList<ChatMessage>()).save();
        // Saves finish later, so the test waits until the files exist before the child reads them.
        Project::waitForAllSaves();
    }
};

TEST_P(QuitTest, aSignalEndsKestrovaAsQuitDoesWithEveryShownEntrySavedAndNoChildLeft)
{
    const Case c = caseNamed(cases(), GetParam());
    const QString helperPid = toolsDir() + QStringLiteral("/helper.pid");
    QFile::remove(helperPid); // an earlier case's helper is not this one's
    // the agent works on, and has started a helper of its own
    addRule(AgentScript().init().rule().script(startHelperRecordingInto(helperPid) + QStringLiteral("; wait")));
    makeProject();

    QProcess kestrova;
    QStringList shown;
    // Only whole lines are taken. The "shown " prefix is 6 characters long, so mid(6) leaves the
    // entry text.
    const auto readShown = [&] {
        while (kestrova.canReadLine()) {
            const QString line = QString::fromUtf8(kestrova.readLine()).trimmed();
            if (line.startsWith(QLatin1String("shown "))) {
                shown << line.mid(6);
            }
        }
    };
    QObject::connect(&kestrova, &QProcess::readyReadStandardOutput, &kestrova, readShown);
    // Forwarding stderr keeps it out of the lines read here, so only stdout is parsed.
    kestrova.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    startLikeKestrova(kestrova, QStringLiteral(KESTROVA_QUIT_PROBE), {QStringLiteral("Wetter")});
    ASSERT_TRUE(kestrova.waitForStarted(-1));
    // The guard kills and reaps the child on every way out, including an ASSERT that returns
    // early.
    const auto cleanUp = qScopeGuard([&kestrova] {
        kestrova.kill();
        kestrova.waitForFinished(-1);
    });
    // Waiting for 20 shown entries makes the signal land while entries are still coming.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(helperPid) && shown.size() >= 20; }));
    const qint64 helper = readFile(helperPid).trimmed().toLongLong();
    QList<Call> agent = calls(QStringLiteral("claude"));
    // Of the agent calls, only those carrying the permission-mode flag are the turn; exactly one
    // must have run.
    agent.removeIf([](const Call &call) { return !call.args.contains(QStringLiteral("--permission-mode")); });
    ASSERT_EQ(agent.size(), 1);

    ::kill(pid_t(kestrova.processId()), c.signal);
    // After the signal the child must stop on its own; the guard's kill only covers failures.
    ASSERT_TRUE(waitUntil([&] { return kestrova.state() == QProcess::NotRunning; }));
    // Lines still buffered after the child stopped are read here, so the last shown entries are
    // checked too.
    readShown();

    EXPECT_EQ(kestrova.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(kestrova.exitCode(), 0);
    // A fresh store reads the project back from disk, and waitForChats lets its chats finish
    // loading.
    ProjectStore store;
    store.waitForChats();
    const ProjectPtr saved = store.find(QStringLiteral("Wetter"));
    ASSERT_NE(saved, nullptr);
    // Only presence is checked: the saved chat may hold more messages than were shown, and order
    // is not compared.
    QSet<QString> texts;
    for (const ChatMessage &message : saved->messages()) {
        texts.insert(message.text);
    }
    for (const QString &text : std::as_const(shown)) {
        EXPECT_TRUE(texts.contains(text)) << text.toStdString() << " is not in chat.json";
    }
    EXPECT_TRUE(processEnded(agent.constFirst().pid));
    // The helper may outlive the child for a moment, so its end is waited for.
    EXPECT_TRUE(waitUntil([&] { return processEnded(helper); }));
}

// Each case's name becomes a test instance, and CaseTestName builds the printed test name from it.
INSTANTIATE_TEST_SUITE_P(, QuitTest, ::testing::ValuesIn(caseNames(QuitTest::cases())), CaseTestName());

} // namespace
