#include "../agent/workspacefixture.h"

#include "agent/phonewatch.h"
#include "projects/projectstore.h"
#include "setup/languagepicker.h"
#include "setup/setupmodel.h"

#include <QCoroTask>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <sys/stat.h>

// The demo of scripts/demo.sh: its scenario must carry a person through the whole product.
namespace {

class DemoTest : public WorkspaceFixture
{
protected:
    void SetUp() override
    {
        WorkspaceFixture::SetUp();
        // the demo's own scenario in place of the fixture's, as scripts/demo.sh installs it, with
        // its pauses for the watching person taken out
        const QString demo = QStringLiteral(KESTROVA_SOURCE_DIR "/scripts/demo/");
        QJsonObject scenario = QJsonDocument::fromJson(readFile(demo + QStringLiteral("scenario.json"))).object();
        QJsonArray rules = scenario.value(QLatin1String("rules")).toArray();
        ASSERT_FALSE(rules.isEmpty());
        for (QJsonValueRef value : rules) {
            QJsonObject rule = value.toObject();
            rule.remove(QStringLiteral("delayMs"));
            value = rule;
        }
        scenario.insert(QStringLiteral("rules"), rules);
        writeFile(tool(QStringLiteral("scenario.json")), QJsonDocument(scenario).toJson());
        QString agent = QString::fromUtf8(readFile(demo + QStringLiteral("claude.sh")));
        ASSERT_FALSE(agent.isEmpty());
        agent.replace(QRegularExpression(QStringLiteral("^(\\s*say) [0-9.]+ "), QRegularExpression::MultilineOption),
                      QStringLiteral("\\1 0 "));
        writeFile(tool(QStringLiteral("claude.sh")), agent.toUtf8());
    }
};

TEST_F(DemoTest, setupScreenIsAllGreen)
{
    SetupModel model;
    QCoro::waitFor(model.refresh());
    ASSERT_EQ(model.checks().size(), 6);
    for (const SetupCheck &check : model.checks()) {
        EXPECT_TRUE(check.state == SetupCheck::State::ok || check.state == SetupCheck::State::optional)
            << check.id.toStdString() << ": " << check.detail.toStdString();
    }
}

TEST_F(DemoTest, aWishIsAnsweredBuiltPhotographedAndReviewed)
{
    ProjectStore store;
    const ProjectPtr project = store.create(QStringLiteral("Einkaufsliste"));
    ASSERT_TRUE(project);
    const std::shared_ptr<Workspace> workspace = Workspace::open(project);

    workspace->send(QStringLiteral("Eine Einkaufsliste, in der ich Dinge abhaken kann."));
    ASSERT_TRUE(waitUntil([&] { return settled(*workspace); }, 60000)) << workspace->step().toStdString();

    EXPECT_EQ(entries(*project),
              (QList<Entry>{user(QStringLiteral("Eine Einkaufsliste, in der ich Dinge abhaken kann.")),
                            assistant(QStringLiteral("Fertig! Deine App hat jetzt einen Startbildschirm mit einer "
                                                     "übersichtlichen Liste und einem großen Knopf, mit dem du neue "
                                                     "Einträge hinzufügst. Sag mir einfach, was ich als Nächstes "
                                                     "ändern soll.")),
                            status(QStringLiteral("Neue Version ist fertig.")),
                            status(QStringLiteral("Ich habe mir das Ergebnis angesehen. Sieht gut aus."))}));
    ASSERT_TRUE(project->info().sessionID);

    const QStringList shots = QDir(project->dir() + QStringLiteral("/screens")).entryList({QStringLiteral("*.png")});
    ASSERT_EQ(shots.size(), 1);
    const QImage shot(project->dir() + QStringLiteral("/screens/") + shots.first());
    EXPECT_EQ(shot.size(), QSize(1206, 2622));

    // the quota probe after the turn knows the usage windows, with resets still ahead
    const std::optional<Quota> quota = QuotaModel::shared().quota();
    ASSERT_TRUE(quota && quota->fiveHour && quota->week);
    EXPECT_DOUBLE_EQ(quota->fiveHour->used, 0.18);
    EXPECT_GT(quota->fiveHour->resetsAt, QDateTime::currentDateTimeUtc());

    // a further wish resumes the session and is answered in its own words
    workspace->send(QStringLiteral("Mach die Häkchen grün."));
    ASSERT_TRUE(waitUntil([&] { return settled(*workspace); }, 60000));
    EXPECT_EQ(entries(*project).mid(4),
              (QList<Entry>{user(QStringLiteral("Mach die Häkchen grün.")),
                            assistant(QStringLiteral("Erledigt! Ich habe deinen Wunsch eingebaut, schau dir die neue "
                                                     "Version gleich im Simulator an.")),
                            status(QStringLiteral("Neue Version ist fertig.")),
                            status(QStringLiteral("Ich habe mir das Ergebnis angesehen. Sieht gut aus."))}));
}

TEST_F(DemoTest, theSimulatorAndTheConnectedIPhoneRunTheApp)
{
    ProjectStore store;
    const ProjectPtr project = store.create(QStringLiteral("Einkaufsliste"));
    ASSERT_TRUE(project);
    const std::shared_ptr<Workspace> workspace = Workspace::open(project);

    workspace->runInSimulator();
    ASSERT_TRUE(waitUntil([&] { return settled(*workspace); }, 30000));
    EXPECT_EQ(entries(*project), QList<Entry>());
    EXPECT_EQ(calls(QStringLiteral("open")).value(0).args,
              (QStringList{QStringLiteral("-a"), QStringLiteral("Simulator")}));

    const std::unique_ptr<PhoneWatch> watch = workspace->watchPhone();
    ASSERT_TRUE(waitUntil([&] { return workspace->phone().has_value(); }));
    EXPECT_EQ(workspace->phone()->name, QStringLiteral("Annas iPhone"));

    workspace->installOnPhone();
    ASSERT_TRUE(waitUntil([&] { return settled(*workspace); }, 30000));
    EXPECT_EQ(entries(*project), QList<Entry>{status(QStringLiteral("Die App läuft jetzt auf Annas iPhone."))});
}

TEST_F(DemoTest, theLanguageSwitchComesBackThroughTheStandInOpen)
{
    // the demo's application: a stand-in that notes its arguments where it stands
    const QString folder = TestWorld::temp() + QStringLiteral("/Kestrova App");
    const QString executable = writeFile(folder + QStringLiteral("/kestrova"),
                                         "#!/bin/sh\necho \"started $#\" > \"$(dirname \"$0\")/marker\"\n");
    QFile(executable).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    LanguagePicker::relaunch(executable);

    ASSERT_TRUE(waitUntil([&] { return readFile(folder + QStringLiteral("/marker")) == "started 0\n"; }));
    EXPECT_EQ(calls(QStringLiteral("open")).value(0).args, QStringList{executable});
}

#ifdef KESTROVA_WORLD
// The world of scripts/demo.sh, kept by the keeper it runs Kestrova under.
class DemoWorldTest : public KestrovaTest
{
protected:
    // Whether the process has ended and been collected by its parent.
    static bool gone(const QString &pid)
    {
        const QByteArray stat = readFile(QStringLiteral("/proc/%1/stat").arg(pid));
        return stat.isEmpty();
    }
    static void release(const QString &fifo)
    {
        QFile gate(fifo);
        ASSERT_TRUE(gate.open(QIODevice::WriteOnly)); // waits for the reader
        gate.write("go\n");
    }

    const QString world = TestWorld::temp() + QStringLiteral("/world");
    const QString marks = TestWorld::temp() + QStringLiteral("/marks");
};

TEST_F(DemoWorldTest, theWorldStaysWhileARelaunchIsPendingAndGoesWithTheLastKestrova)
{
    QDir().mkpath(world + QStringLiteral("/tools"));
    QDir().mkpath(marks);
    for (const char *gate : {"/relaunch", "/quit"}) {
        ASSERT_EQ(::mkfifo((marks + QLatin1String(gate)).toLocal8Bit().constData(), 0600), 0);
    }
    // Kestrova after "Neu starten": a detached shell that starts it again after a pause (here:
    // until the test opens the gate), then it ends; the second Kestrova runs until it is quit
    const QString relaunch =
        writeFile(marks + QStringLiteral("/relaunch.sh"),
                  "read line < \"$1/relaunch\"\n"
                  "( exec /bin/sh -c 'echo $$ > \"$0/second\"; read line < \"$0/quit\"' \"$1\" & )\n");
    const QString first = QStringLiteral("echo $$ > \"$0/first\"; ( /bin/sh \"$1\" \"$0\" </dev/null & ); exit 3");

    QProcess keeper;
    keeper.start(QStringLiteral(KESTROVA_WORLD),
                 {world, QStringLiteral("/bin/sh"), QStringLiteral("-c"), first, marks, relaunch});
    ASSERT_TRUE(keeper.waitForStarted(-1));
    ASSERT_TRUE(waitUntil([&] {
        const QString pid = QString::fromLatin1(readFile(marks + QStringLiteral("/first"))).trimmed();
        return !pid.isEmpty() && gone(pid);
    }));
    EXPECT_EQ(keeper.state(), QProcess::Running) << "the relaunch is pending";
    EXPECT_TRUE(QFileInfo::exists(world + QStringLiteral("/tools")));

    release(marks + QStringLiteral("/relaunch"));
    ASSERT_TRUE(waitUntil([&] { return !readFile(marks + QStringLiteral("/second")).isEmpty(); }));
    EXPECT_EQ(keeper.state(), QProcess::Running) << "the relaunched Kestrova runs";
    EXPECT_TRUE(QFileInfo::exists(world + QStringLiteral("/tools")));

    release(marks + QStringLiteral("/quit"));
    ASSERT_TRUE(keeper.waitForFinished(-1));
    EXPECT_EQ(keeper.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(keeper.exitCode(), 3) << "as the first Kestrova ended";
    EXPECT_FALSE(QFileInfo::exists(world));
}
#endif

} // namespace
