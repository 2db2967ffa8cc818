#include "kestrovatest.h"
#include "printers.h"

#include "platform/projectpaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A project folder and, beside it, a folder of the person's own that no link may lead into.
class ProjectPathsTest : public KestrovaTest
{
protected:
    void SetUp() override
    {
        KestrovaTest::SetUp();
        QDir().mkpath(top());
        writeFile(outside(QStringLiteral("photo.jpg")), "photo");
        writeFile(outside(QStringLiteral("notes/letter.txt")), "letter");
    }

    static QString top() { return TestWorld::temp() + QStringLiteral("/project"); }
    static QString in(const QString &path) { return top() + QLatin1Char('/') + path; }
    static QString outside(const QString &path = QString())
    {
        return TestWorld::temp() + QStringLiteral("/mine") + (path.isEmpty() ? QString() : QLatin1Char('/') + path);
    }
    static void link(const QString &target, const QString &at)
    {
        QDir().mkpath(QFileInfo(at).path());
        ASSERT_TRUE(QFile::link(target, at)) << at.toStdString();
    }
    static void expectOutsideWhole()
    {
        EXPECT_EQ(readFile(outside(QStringLiteral("photo.jpg"))), "photo");
        EXPECT_EQ(readFile(outside(QStringLiteral("notes/letter.txt"))), "letter");
    }
};

TEST_F(ProjectPathsTest, aLinkOnTheWayIsRemovedAsALinkAndATreeWhole)
{
    struct Case
    {
        const char *name;
        QString linkAt;    // relative to the project; empty for none
        QString remove;    // relative to the project
        QString goneEntry; // what no longer exists afterwards
    };
    const Case cases[] = {
        {"a link at the path", QStringLiteral("app/appstore/build"), QStringLiteral("app/appstore/build"),
         QStringLiteral("app/appstore/build")},
        {"a link at a folder on the way", QStringLiteral("app/appstore"), QStringLiteral("app/appstore/build"),
         QStringLiteral("app/appstore")},
        {"a link below the folder removed", QStringLiteral("app/appstore/build/export/more"),
         QStringLiteral("app/appstore/build"), QStringLiteral("app/appstore/build")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(in(QStringLiteral("app/CLAUDE.md")), "notes");
        link(outside(), in(c.linkAt));
        EXPECT_EQ(ProjectPaths::remove(top(), in(c.remove)), std::nullopt);
        EXPECT_FALSE(QFileInfo(in(c.goneEntry)).exists() || QFileInfo(in(c.goneEntry)).isSymLink());
        expectOutsideWhole();
        QDir(in(QStringLiteral("app"))).removeRecursively();
    }

    // a real tree goes whole, hidden entries and a linked file included; a missing one is no error
    writeFile(in(QStringLiteral("app/appstore/build/.hidden/deep/file")), "x");
    writeFile(in(QStringLiteral("app/appstore/build/export/App.ipa")), "ipa");
    link(outside(QStringLiteral("photo.jpg")), in(QStringLiteral("app/appstore/build/photo.jpg")));
    EXPECT_EQ(ProjectPaths::remove(top(), QStringLiteral("app/appstore/build")), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(in(QStringLiteral("app/appstore/build"))));
    EXPECT_TRUE(QFileInfo::exists(in(QStringLiteral("app/appstore"))));
    expectOutsideWhole();
    EXPECT_EQ(ProjectPaths::remove(top(), QStringLiteral("app/appstore/build")), std::nullopt);
    EXPECT_EQ(ProjectPaths::remove(top(), QStringLiteral("app/missing/build")), std::nullopt);
}

TEST_F(ProjectPathsTest, pathsOutsideTheProjectAreRefused)
{
    for (const QString &path : {QStringLiteral("../mine"), outside(), top(), QStringLiteral("app/../../mine")}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_NE(ProjectPaths::remove(top(), path), std::nullopt);
        EXPECT_NE(ProjectPaths::makeFolders(top(), path), std::nullopt);
        expectOutsideWhole();
    }
}

TEST_F(ProjectPathsTest, anEntryThatCannotBeRemovedIsAnErrorNamingIt)
{
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind the superuser";
    }
    const QString locked = in(QStringLiteral("app/appstore/build/locked"));
    writeFile(locked + QStringLiteral("/archive.zip"), "zip");
    writeFile(in(QStringLiteral("app/appstore/build/other.txt")), "other");
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0555), 0);

    const std::optional<QString> error = ProjectPaths::remove(top(), QStringLiteral("app/appstore/build"));
    ::chmod(QFile::encodeName(locked).constData(), 0755);

    ASSERT_NE(error, std::nullopt);
    EXPECT_TRUE(error->contains(locked + QStringLiteral("/archive.zip"))) << error->toStdString();
    // what could go went
    EXPECT_FALSE(QFileInfo::exists(in(QStringLiteral("app/appstore/build/other.txt"))));
    EXPECT_TRUE(QFileInfo::exists(locked + QStringLiteral("/archive.zip")));
}

TEST_F(ProjectPathsTest, writesGoOnlyThroughRealFolders)
{
    struct Case
    {
        const char *name;
        QString linkAt; // relative to the project
        QString file;   // relative to the project
    };
    const Case cases[] = {
        {"a linked app folder", QStringLiteral("app"), QStringLiteral("app/CLAUDE.md")},
        {"a linked folder deeper down", QStringLiteral("app/.kestrova"), QStringLiteral("app/.kestrova/notes/x.py")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        link(outside(QStringLiteral("notes")), in(c.linkAt));
        const std::optional<QString> refused = ProjectPaths::write(top(), in(c.file), "text");
        ASSERT_NE(refused, std::nullopt);
        EXPECT_TRUE(refused->contains(in(c.linkAt))) << refused->toStdString();
        EXPECT_EQ(ProjectPaths::checkFolders(top(), in(c.file)), refused);
        EXPECT_EQ(QDir(outside(QStringLiteral("notes"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("letter.txt")});
        expectOutsideWhole();
        QFile::remove(in(c.linkAt));
        QDir(in(QStringLiteral("app"))).removeRecursively();
    }

    // missing folders are made; a file that is a link is replaced, not written through
    link(outside(QStringLiteral("photo.jpg")), in(QStringLiteral("app/icon.png")));
    EXPECT_EQ(ProjectPaths::write(top(), QStringLiteral("app/icon.png"), "png"), std::nullopt);
    EXPECT_EQ(ProjectPaths::write(top(), QStringLiteral("app/a/b/c.txt"), "c"), std::nullopt);
    EXPECT_FALSE(QFileInfo(in(QStringLiteral("app/icon.png"))).isSymLink());
    EXPECT_EQ(readFile(in(QStringLiteral("app/icon.png"))), "png");
    EXPECT_EQ(readFile(in(QStringLiteral("app/a/b/c.txt"))), "c");
    expectOutsideWhole();

    // a file where a folder should be is an error too
    writeFile(in(QStringLiteral("app/plain")), "plain");
    EXPECT_NE(ProjectPaths::makeFolders(top(), QStringLiteral("app/plain/sub")), std::nullopt);
    EXPECT_EQ(ProjectPaths::checkFolders(top(), QStringLiteral("app/missing/sub/file")), std::nullopt);
}

} // namespace
