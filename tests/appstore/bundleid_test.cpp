#include "appstoretest.h"
#include "printers.h"

#include "appstore/appstore.h"
#include "appstore/bundleid.h"
#include "projects/scaffold.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>

#include <sys/stat.h>

namespace {

class BundleIDTest : public AppStoreTest
{
protected:
    QString pbxproj() const { return project->dir() + QStringLiteral("/app/Packliste.xcodeproj/project.pbxproj"); }
    void writeProjectFile(const QString &text) { writeFile(pbxproj(), text.toUtf8()); }
    QString projectFileText() const { return QString::fromUtf8(readFile(pbxproj())); }
};

// A new project's project file for the given identifier, as the scaffold writes it.
QString newProjectFile(const QString &bundleID)
{
    ProjectInfo info;
    info.name = QStringLiteral("Packliste");
    info.target = QStringLiteral("Packliste");
    info.bundleID = bundleID;
    return Scaffold::pbxproj(info);
}

const QString s_keyLine = QStringLiteral("\t\t\t\tINFOPLIST_KEY_ITSAppUsesNonExemptEncryption = \"NO\";\n");

// The text with the nth (from 0) occurrence of `from` replaced.
QString replaceNth(QString text, const QString &from, const QString &to, int n)
{
    qsizetype at = -1;
    for (int i = 0; i <= n; ++i) {
        at = text.indexOf(from, at + 1);
    }
    EXPECT_GE(at, 0) << from.toStdString();
    return at < 0 ? text : text.replace(at, from.size(), to);
}

ino_t inode(const QString &path)
{
    struct stat info
    {
    };
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_ino;
}

TEST_F(BundleIDTest, pathsFollowTheCurrentTarget)
{
    const QString app = project->dir() + QStringLiteral("/app");
    EXPECT_EQ(AppStore::folder(*project), app + QStringLiteral("/appstore"));
    EXPECT_EQ(AppStore::iconURL(*project),
              app + QStringLiteral("/Packliste/Assets.xcassets/AppIcon.appiconset/AppIcon.png"));
    EXPECT_EQ(AppStore::pbxprojURL(*project), app + QStringLiteral("/Packliste.xcodeproj/project.pbxproj"));

    ProjectInfo info = project->info();
    info.target = QStringLiteral("Reisen");
    project->setInfo(info);
    EXPECT_EQ(AppStore::pbxprojURL(*project), app + QStringLiteral("/Reisen.xcodeproj/project.pbxproj"));
    EXPECT_FALSE(QFileInfo::exists(app)) << "no path operation creates a folder";
}

TEST_F(BundleIDTest, validIdentifiers)
{
    struct Case
    {
        QString identifier;
        bool valid;
    };
    const Case cases[] = {
        {QStringLiteral("de.anna.packliste"), true},     {QStringLiteral("De.Anna-1.App"), true},
        {QStringLiteral("Com.Example.app"), true},       {QStringLiteral("de.anna.reise.packliste"), true},
        {QStringLiteral("com.example.app"), false},      {QStringLiteral("com.example.packliste123"), false},
        {QStringLiteral("de.packliste"), false},         {QStringLiteral("de..packliste"), false},
        {QStringLiteral(".de.anna.packliste"), false},   {QStringLiteral("de.anna.packliste."), false},
        {QStringLiteral("de.anna_app.x"), false},        {QStringLiteral("de.anna.packliste\n"), false},
        {QStringLiteral("de.anna.packliste\nx"), false}, {QStringLiteral(" de.anna.packliste"), false},
        {QStringLiteral("de.anna.päckliste"), false},    {QString(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.identifier.toStdString());
        EXPECT_EQ(AppStore::isValidBundleID(c.identifier), c.valid);
    }
}

TEST_F(BundleIDTest, suggestionFromTheStoredPrefix)
{
    struct Case
    {
        QString prefix;
        QString suggestion;
    };
    const Case cases[] = {
        {QStringLiteral("de.anna"), QStringLiteral("de.anna.packliste")},
        {QStringLiteral(". de.anna ."), QStringLiteral("de.anna.packliste")},
        {QStringLiteral("De.Anna. "), QStringLiteral("de.anna.packliste")},
        {QString(), QStringLiteral(".packliste")},
        {QStringLiteral("\tde.anna\n"), QStringLiteral("\tde.anna\n.packliste")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.prefix.toStdString());
        QSettings().setValue(QStringLiteral("bundlePrefix"), c.prefix);
        const QString stored = QSettings().value(QStringLiteral("bundlePrefix")).toString();
        EXPECT_EQ(AppStore::suggestedBundleID(*project, stored), c.suggestion);
    }
}

TEST_F(BundleIDTest, setBundleIDQuotesEveryAssignmentAndRecordsIt)
{
    // one configuration unquoted, the other as the scaffold writes it
    writeProjectFile(replaceNth(newProjectFile(QStringLiteral("com.example.packliste123")),
                                QStringLiteral("\"com.example.packliste123\";"),
                                QStringLiteral("com.example.packliste123;"), 0));
    QSignalSpy changed(project.get(), &Project::infoChanged);

    EXPECT_TRUE(AppStore::setBundleID(QStringLiteral("de.anna.packliste"), *project));

    EXPECT_EQ(projectFileText(), newProjectFile(QStringLiteral("de.anna.packliste")));
    EXPECT_EQ(project->info().bundleID, QStringLiteral("de.anna.packliste"));
    EXPECT_EQ(changed.count(), 1);
    ASSERT_TRUE(savedInfo());
    EXPECT_EQ(savedInfo()->bundleID, QStringLiteral("de.anna.packliste"));

    EXPECT_TRUE(AppStore::setBundleID(QStringLiteral("De.Anna-1.App"), *project));
    EXPECT_EQ(projectFileText(), newProjectFile(QStringLiteral("De.Anna-1.App")));
}

TEST_F(BundleIDTest, valuesOutsideTheIdentifierCharactersStayWhileTheRecordTakesTheIdentifier)
{
    const QString quoted = QStringLiteral("\"com.example.packliste123\";");
    QString text = newProjectFile(QStringLiteral("com.example.packliste123"));
    text = replaceNth(text, quoted, QStringLiteral("\"$(PRODUCT_ID)\";"), 0);
    text = replaceNth(text, quoted, QStringLiteral("com.example.packliste_123;"), 0);
    writeProjectFile(text);

    EXPECT_TRUE(AppStore::setBundleID(QStringLiteral("de.anna.packliste"), *project));

    EXPECT_EQ(projectFileText(), text);
    EXPECT_EQ(project->info().bundleID, QStringLiteral("de.anna.packliste"));
    EXPECT_EQ(savedInfo()->bundleID, QStringLiteral("de.anna.packliste"));
}

TEST_F(BundleIDTest, aProjectFileThatCannotBeReadOrWrittenChangesNothing)
{
    const QString text = newProjectFile(QStringLiteral("com.example.packliste123"));
    const QByteArray latin1 =
        QString(text).replace(QStringLiteral("Packliste"), QStringLiteral("Päckliste")).toLatin1();
    struct Case
    {
        const char *name;
        std::optional<QByteArray> content; // none: no project file at all
        bool diskFull = false;
    };
    const Case cases[] = {
        {"missing", std::nullopt},
        {"not UTF-8", latin1},
        {"cut off inside a character", QByteArrayLiteral("PRODUCT_BUNDLE_IDENTIFIER = a.b.c;\n\xE2\x82")},
        {"write fails", text.toUtf8(), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(pbxproj());
        if (c.content) {
            writeFile(pbxproj(), *c.content);
        }
        const QByteArray savedBefore = readFile(project->dir() + QStringLiteral("/project.json"));
        {
            std::optional<FileSizeLimit> full;
            if (c.diskFull) {
                full.emplace(64);
            }
            EXPECT_FALSE(AppStore::setBundleID(QStringLiteral("de.anna.packliste"), *project));
        }
        EXPECT_EQ(project->info().bundleID, QStringLiteral("com.example.packliste123"));
        EXPECT_EQ(readFile(project->dir() + QStringLiteral("/project.json")), savedBefore);
        if (c.content) {
            EXPECT_EQ(readFile(pbxproj()), *c.content);
        } else {
            EXPECT_FALSE(QFileInfo::exists(pbxproj()));
        }
        EXPECT_EQ(QDir(QFileInfo(pbxproj()).path()).entryList(QDir::Files).size(), c.content ? 1 : 0)
            << "no temporary file is left behind";
    }
}

TEST_F(BundleIDTest, markNoEncryptionInsertsTheKeyOnceAboveEveryIdentifier)
{
    const QString withoutKey = newProjectFile(QStringLiteral("de.anna.packliste")).remove(s_keyLine);
    writeProjectFile(withoutKey);

    AppStore::markNoEncryption(*project);

    const QString expected = QString(withoutKey)
                                 .replace(QStringLiteral("\t\t\t\tPRODUCT_BUNDLE_IDENTIFIER = "),
                                          QStringLiteral("\t\t\t\tINFOPLIST_KEY_ITSAppUsesNonExemptEncryption = NO;\n"
                                                         "\t\t\t\tPRODUCT_BUNDLE_IDENTIFIER = "));
    EXPECT_EQ(projectFileText(), expected);
    EXPECT_EQ(projectFileText().count(QStringLiteral("ITSAppUsesNonExemptEncryption")), 2);

    const ino_t before = inode(pbxproj());
    AppStore::markNoEncryption(*project);
    EXPECT_EQ(projectFileText(), expected);
    EXPECT_EQ(inode(pbxproj()), before) << "the second run writes nothing";
    EXPECT_EQ(project->info().bundleID, QStringLiteral("com.example.packliste123"));
}

TEST_F(BundleIDTest, markNoEncryptionLeavesFilesThatAlreadyDeclareOrCannotBeRead)
{
    const QString text = newProjectFile(QStringLiteral("com.example.packliste123"));
    struct Case
    {
        const char *name;
        QByteArray content;
    };
    const Case cases[] = {
        {"new project", text.toUtf8()},
        {"set to YES", QString(text)
                           .replace(QStringLiteral("ITSAppUsesNonExemptEncryption = \"NO\""),
                                    QStringLiteral("ITSAppUsesNonExemptEncryption = YES"))
                           .toUtf8()},
        {"not UTF-8", QString(text).remove(s_keyLine).toUtf8() + QByteArrayLiteral("\xFF\n")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(pbxproj(), c.content);
        const ino_t before = inode(pbxproj());
        AppStore::markNoEncryption(*project);
        EXPECT_EQ(readFile(pbxproj()), c.content);
        EXPECT_EQ(inode(pbxproj()), before);
    }

    QFile::remove(pbxproj());
    AppStore::markNoEncryption(*project);
    EXPECT_FALSE(QFileInfo::exists(pbxproj()));
}

} // namespace
