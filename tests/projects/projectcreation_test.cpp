#include "filesizelimit.h"
#include "printers.h"
#include "scaffoldfixture.h"

#include "projects/fileerror.h"
#include "projects/projectstore.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>

namespace {

class ProjectCreationTest : public ScaffoldTest
{
protected:
    void SetUp() override
    {
        ScaffoldTest::SetUp();
        offerPackage(false);
    }

    static QString folderOf(const ProjectPtr &project) { return QFileInfo(project->dir()).fileName(); }
};

TEST_F(ProjectCreationTest, namesGiveTargetAndFolder)
{
    struct Case
    {
        QString name;
        QString target;
        QString folder;
    };
    const Case cases[] = {
        {QStringLiteral("Gießplan"), QStringLiteral("Gieplan"), QStringLiteral("gie-plan")},
        {QStringLiteral("mein erstes Spiel"), QStringLiteral("MeinErstesSpiel"), QStringLiteral("mein-erstes-spiel")},
        {QStringLiteral("7 Minuten"), QStringLiteral("App7Minuten"), QStringLiteral("7-minuten")},
        {QStringLiteral("iPhone Hilfe"), QStringLiteral("IPhoneHilfe"), QStringLiteral("iphone-hilfe")},
        {QStringLiteral("Café Crème"), QStringLiteral("CafeCreme"), QStringLiteral("cafe-creme")},
        {QStringLiteral("Ünïcödé"), QStringLiteral("Unicode"), QStringLiteral("unicode")},
        // decomposed accents fold the same way as precomposed ones
        {QStringLiteral("Cafe\u0301 Cre\u0300me"), QStringLiteral("CafeCreme"), QStringLiteral("cafe-creme")},
        {QStringLiteral("ßpiel"), QStringLiteral("SSpiel"), QStringLiteral("piel")},
        {QStringLiteral("straße ßport"), QStringLiteral("StraeSSport"), QStringLiteral("stra-e-port")},
        {QStringLiteral("ﬁsh"), QStringLiteral("FIsh"), QStringLiteral("sh")},
        {QStringLiteral("İstanbul"), QStringLiteral("Istanbul"), QStringLiteral("istanbul")},
        {QStringLiteral("東京 Guide"), QStringLiteral("Guide"), QStringLiteral("guide")},
        {QStringLiteral("Привет мир"), QStringLiteral("App"), QStringLiteral("app")},
        {QStringLiteral("🐶🐱"), QStringLiteral("App"), QStringLiteral("app")},
        {QStringLiteral("Hund 🐶 Katze"), QStringLiteral("HundKatze"), QStringLiteral("hund-katze")},
        {QStringLiteral("-- !!"), QStringLiteral("App"), QStringLiteral("app")},
        {QStringLiteral("2048"), QStringLiteral("App2048"), QStringLiteral("2048")},
        {QStringLiteral("Hello-World_2"), QStringLiteral("HelloWorld2"), QStringLiteral("hello-world-2")},
        {QStringLiteral("a１b"), QStringLiteral("Ab"), QStringLiteral("a-b")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(ProjectStore::targetName(c.name), c.target);
    }

    ProjectStore store;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const ProjectPtr project = store.create(c.name);
        // equal folder names from earlier rows get their number
        EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(QRegularExpression::escape(c.folder) +
                                                                           QStringLiteral("(-[0-9]+)?")))
                        .match(folderOf(project))
                        .hasMatch())
            << folderOf(project).toStdString();
        EXPECT_EQ(project->info().target, c.target);
    }
}

TEST_F(ProjectCreationTest, createMakesAFullProjectAtTheFront)
{
    ProjectStore store;
    QSignalSpy changed(&store, &ProjectStore::projectsChanged);
    const ProjectPtr older = store.create(QStringLiteral("Erstes"));
    const ProjectPtr project = store.create(QStringLiteral("Gießplan"));

    EXPECT_EQ(store.projects(), (QList<ProjectPtr>{project, older}));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(project->id(), QStringLiteral("gie-plan"));
    EXPECT_EQ(project->dir(), projectRoot() + QStringLiteral("/gie-plan"));
    EXPECT_EQ(project->info().name, QStringLiteral("Gießplan"));
    EXPECT_EQ(project->info().target, QStringLiteral("Gieplan"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^com\\.example\\.gieplan[1-9][0-9]{2}$"))
                    .match(project->info().bundleID)
                    .hasMatch())
        << project->info().bundleID.toStdString();
    EXPECT_FALSE(project->info().sessionID.has_value());
    EXPECT_TRUE(project->messages().isEmpty());

    EXPECT_TRUE(QFileInfo(project->dir() + QStringLiteral("/screens")).isDir());
    EXPECT_TRUE(QDir(project->dir() + QStringLiteral("/screens")).isEmpty());
    EXPECT_TRUE(QFileInfo(project->dir() + QStringLiteral("/app/Gieplan.xcodeproj/project.pbxproj")).isFile());
    const QJsonObject info =
        QJsonDocument::fromJson(readFile(project->dir() + QStringLiteral("/project.json"))).object();
    QStringList keys = info.keys();
    keys.sort();
    EXPECT_EQ(keys, QStringList({QStringLiteral("bundleID"), QStringLiteral("created"), QStringLiteral("name"),
                                 QStringLiteral("target")}));
    const QJsonDocument chat = QJsonDocument::fromJson(readFile(project->dir() + QStringLiteral("/chat.json")));
    EXPECT_TRUE(chat.isArray());
    EXPECT_TRUE(chat.array().isEmpty());

    // the next start lists both
    ProjectStore reloaded;
    ASSERT_EQ(reloaded.projects().size(), 2);
    EXPECT_NE(reloaded.find(QStringLiteral("gie-plan")), nullptr);
}

TEST_F(ProjectCreationTest, takenFolderNamesGetANumber)
{
    ProjectStore store;
    writeFile(projectRoot() + QStringLiteral("/notiz"), "a plain file");
    QFile::link(projectRoot() + QStringLiteral("/nowhere"), projectRoot() + QStringLiteral("/notiz-2"));
    // a folder left by a failed creation: no project.json
    QDir().mkpath(projectRoot() + QStringLiteral("/notiz-3/app"));

    QStringList folders;
    for (int i = 0; i < 3; ++i) {
        const ProjectPtr project = store.create(QStringLiteral("Notiz"));
        folders << folderOf(project);
        EXPECT_EQ(project->info().name, QStringLiteral("Notiz"));
        EXPECT_EQ(project->info().target, QStringLiteral("Notiz"));
    }
    EXPECT_EQ(folders, QStringList({QStringLiteral("notiz-4"), QStringLiteral("notiz-5"), QStringLiteral("notiz-6")}));

    ProjectStore reloaded;
    EXPECT_EQ(reloaded.projects().size(), 3);
    EXPECT_EQ(reloaded.find(QStringLiteral("notiz-3")), nullptr);
}

TEST_F(ProjectCreationTest, projectFileThatCannotBeWrittenFailsTheCreation)
{
    ProjectStore store;
    // something takes the place of project.json while the scaffold is written
    offerPackage(true);
    addRule(Rule(QStringLiteral("ditto")).script(QStringLiteral("mkdir \"$4/../../project.json\"")));

    try {
        store.create(QStringLiteral("Tagebuch"));
        ADD_FAILURE() << "no error";
    } catch (const FileError &error) {
        EXPECT_EQ(error.path(), projectRoot() + QStringLiteral("/tagebuch/project.json"));
    }
    EXPECT_TRUE(store.projects().isEmpty());
    EXPECT_TRUE(QFileInfo(projectRoot() + QStringLiteral("/tagebuch/project.json")).isDir());

    clearRules();
    ProjectStore reloaded;
    EXPECT_TRUE(reloaded.projects().isEmpty());
    EXPECT_EQ(folderOf(reloaded.create(QStringLiteral("Tagebuch"))), QStringLiteral("tagebuch-2"));
}

TEST_F(ProjectCreationTest, aFullDiskFailsTheCreationWithAPlainReason)
{
    ProjectStore store;
    offerPackage(true);
    try {
        FileSizeLimit full(10); // every file of the scaffold is larger
        store.create(QStringLiteral("Wetter"));
        ADD_FAILURE() << "no error";
    } catch (const FileError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Die Datei wäre größer, als es hier erlaubt ist."));
    }
    EXPECT_TRUE(store.projects().isEmpty());
}

TEST_F(ProjectCreationTest, folderThatCannotBeMadeFailsTheCreation)
{
    ProjectStore store;
    QDir(projectRoot()).removeRecursively();
    writeFile(projectRoot(), "a plain file where the project root should be");

    EXPECT_THROW(store.create(QStringLiteral("Wetter")), FileError);
    EXPECT_TRUE(store.projects().isEmpty());
}

} // namespace
