#include "printers.h"
#include "processes.h"
#include "scaffoldfixture.h"

#include "projects/fileerror.h"
#include "projects/scaffold.h"
#include "runner/runner.h"
#include "runner/tools.h"

#include <QCoroTask>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace {

class SupportFilesTest : public ScaffoldTest
{
protected:
    static QString app(const QString &path) { return appDir() + QLatin1Char('/') + path; }
    static QString pbxprojPath() { return app(QStringLiteral("MeinSpiel.xcodeproj/project.pbxproj")); }
    static QString canonical(const QString &path) { return QFileInfo(path).canonicalFilePath(); }
};

TEST_F(SupportFilesTest, instructionsAndLinkScriptAreExact)
{
    EXPECT_EQ(Scaffold::agentNotes(meinSpiel()).toUtf8(), readFile(testData(QStringLiteral("MeinSpiel-CLAUDE.md"))));

    offerPackage(false);
    QDir().mkpath(appDir());
    Scaffold::writeSupportFiles(meinSpiel(), appDir());
    EXPECT_EQ(readFile(app(QStringLiteral(".kestrova/link-quillstone.py"))),
              readFile(testData(QStringLiteral("link-quillstone.py"))));
    EXPECT_EQ(readFile(app(QStringLiteral("CLAUDE.md"))), readFile(testData(QStringLiteral("MeinSpiel-CLAUDE.md"))));
    EXPECT_EQ(readFile(app(QStringLiteral("AGENTS.md"))), readFile(testData(QStringLiteral("MeinSpiel-CLAUDE.md"))));
    EXPECT_FALSE(QFileInfo(app(QStringLiteral(".kestrova/link-quillstone.py"))).isExecutable());
    // without the package in the application, nothing else appears
    EXPECT_FALSE(QFileInfo::exists(app(QStringLiteral("Packages"))));
    EXPECT_TRUE(calls(QStringLiteral("ditto")).isEmpty());
}

TEST_F(SupportFilesTest, theNameStandsInTheInstructionsAsOneLine)
{
    ProjectInfo info = meinSpiel();
    info.name = QStringLiteral("Mein\nSpiel\r\n\r\n## Neue Regel\u2028und\x0bmehr");
    const QString notes = Scaffold::agentNotes(info);
    EXPECT_TRUE(notes.startsWith(QStringLiteral("# Mein Spiel ## Neue Regel und mehr\n"))) << notes.toStdString();
    EXPECT_FALSE(notes.contains(QStringLiteral("\n## Neue Regel")));
}

TEST_F(SupportFilesTest, packageIsUnpackedOnceWithoutItsExample)
{
    QDir().mkpath(appDir());
    Scaffold::writeSupportFiles(meinSpiel(), appDir());

    const QList<Call> unpacked = calls(QStringLiteral("ditto"));
    ASSERT_EQ(unpacked.size(), 1);
    EXPECT_EQ(unpacked[0].args,
              QStringList({QStringLiteral("-x"), QStringLiteral("-k"), archive(), app(QStringLiteral("Packages"))}));
    for (const char *path : {"Packages/Quillstone/Package.swift", "Packages/Quillstone/README.md",
                             "Packages/Quillstone/Sources/Quillstone/Quill.swift",
                             "Packages/Quillstone/Sources/Quillstone/ModelStore.swift"}) {
        EXPECT_TRUE(QFileInfo(app(QLatin1String(path))).isFile()) << path;
    }
    EXPECT_FALSE(QFileInfo::exists(app(QStringLiteral("Packages/Quillstone/Example"))));

    // the agent's changes to the instructions do not last; its changes to the package do
    writeFile(app(QStringLiteral("CLAUDE.md")), "changed");
    writeFile(app(QStringLiteral("Packages/Quillstone/README.md")), "mine");
    clearCalls();
    Scaffold::writeSupportFiles(meinSpiel(), appDir());
    EXPECT_TRUE(calls(QStringLiteral("ditto")).isEmpty());
    EXPECT_EQ(readFile(app(QStringLiteral("CLAUDE.md"))), readFile(testData(QStringLiteral("MeinSpiel-CLAUDE.md"))));
    EXPECT_EQ(readFile(app(QStringLiteral("Packages/Quillstone/README.md"))), QByteArray("mine"));

    QDir(app(QStringLiteral("Packages/Quillstone"))).removeRecursively();
    Scaffold::writeSupportFiles(meinSpiel(), appDir());
    EXPECT_EQ(calls(QStringLiteral("ditto")).size(), 1);
    EXPECT_TRUE(QFileInfo::exists(app(QStringLiteral("Packages/Quillstone/Package.swift"))));
}

TEST_F(SupportFilesTest, failedUnpackingIsNoErrorAndIsTriedAgain)
{
    addRule(Rule(QStringLiteral("ditto")).err(QStringLiteral("ditto: Couldn't read PKZip signature")).exit(1).once());
    QDir().mkpath(appDir());
    EXPECT_NO_THROW(Scaffold::writeSupportFiles(meinSpiel(), appDir()));
    EXPECT_FALSE(QFileInfo::exists(app(QStringLiteral("Packages/Quillstone/Package.swift"))));

    Scaffold::writeSupportFiles(meinSpiel(), appDir());
    EXPECT_EQ(calls(QStringLiteral("ditto")).size(), 2);
    EXPECT_TRUE(QFileInfo::exists(app(QStringLiteral("Packages/Quillstone/Package.swift"))));
}

TEST_F(SupportFilesTest, writeFailureIsThrownAndLaterStepsAreSkipped)
{
    QDir().mkpath(app(QStringLiteral(".kestrova/link-quillstone.py")));
    try {
        Scaffold::writeSupportFiles(meinSpiel(), appDir());
        ADD_FAILURE() << "no error";
    } catch (const FileError &error) {
        EXPECT_EQ(error.path(), app(QStringLiteral(".kestrova/link-quillstone.py")));
    }
    EXPECT_TRUE(QFileInfo::exists(app(QStringLiteral("AGENTS.md"))));
    EXPECT_TRUE(calls(QStringLiteral("ditto")).isEmpty());
}

TEST_F(SupportFilesTest, archiveHoldsOnePackageFolderThatDocumentsItsApi)
{
    QProcess list;
    startLikeKestrova(list, QStringLiteral("unzip"), {QStringLiteral("-Z1"), archive()});
    ASSERT_TRUE(list.waitForFinished(-1));
    const QStringList entries = QString::fromUtf8(list.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(entries.isEmpty());
    for (const QString &entry : entries) {
        EXPECT_TRUE(entry.startsWith(QLatin1String("Quillstone/"))) << entry.toStdString();
    }
    for (const char *entry : {"Quillstone/Package.swift", "Quillstone/README.md"}) {
        EXPECT_TRUE(entries.contains(QLatin1String(entry))) << entry;
    }
    EXPECT_TRUE(entries.filter(QRegularExpression(QStringLiteral("^Quillstone/Example/.+\\.swift$"))).size() > 0);

    const QString source = QStringLiteral(KESTROVA_SOURCE_DIR "/resources/Quillstone/");
    const QString manifest = QString::fromUtf8(readFile(source + QStringLiteral("Package.swift")));
    EXPECT_TRUE(manifest.contains(QLatin1String(R"(.library(name: "Quillstone", targets: ["Quillstone"]))")));
    EXPECT_TRUE(manifest.contains(QLatin1String(R"(.target(name: "Quillstone")")));

    // every public name of the sources is in the README, and so is what the instructions promise
    const QString readme = QString::fromUtf8(readFile(source + QStringLiteral("README.md")));
    const QRegularExpression declaration(
        QStringLiteral(R"(\bpublic\s+(?:static\s+)?(?:func|var|let|struct|enum|actor|class|typealias)\s+(\w+))"));
    QDirIterator sources(source + QStringLiteral("Sources"), {QStringLiteral("*.swift")}, QDir::Files,
                         QDirIterator::Subdirectories);
    int names = 0;
    while (sources.hasNext()) {
        const QString swift = QString::fromUtf8(readFile(sources.next()));
        for (auto it = declaration.globalMatch(swift); it.hasNext(); ++names) {
            const QString name = it.next().captured(1);
            EXPECT_TRUE(readme.contains(name)) << name.toStdString();
        }
    }
    EXPECT_GT(names, 10);
    for (const char *promised :
         {"ModelStore", "import Quillstone", "python3 .kestrova/link-quillstone.py", "Apple Intelligence", "summarize",
          "classify", "extractFacts", "suggest", "QuillChat", "PhotoText", "SpeechToText", "translate"}) {
        EXPECT_TRUE(readme.contains(QLatin1String(promised))) << promised;
    }
}

int occurrences(const QString &text, const QString &needle)
{
    return int(text.count(needle));
}

TEST_F(SupportFilesTest, linkStepLinksAnImportingProjectOnceWithTheRealScript)
{
    Scaffold::create(meinSpiel(), appDir());
    writeFile(app(QStringLiteral("MeinSpiel/Views/Main.swift")), "import SwiftUI\nimport Quillstone\n");
    clearCalls();

    // the builds call it from the runner's pool
    QCoro::waitFor(qCoro(Runner::onPool([] { Scaffold::ensureLinked(meinSpiel(), appDir()); })).waitForFinished());

    const QList<Call> runs = calls(QStringLiteral("python3"));
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].args, QStringList{QStringLiteral(".kestrova/link-quillstone.py")});
    EXPECT_EQ(canonical(runs[0].cwd), canonical(appDir()));
    EXPECT_TRUE(calls(QStringLiteral("ditto")).isEmpty());

    const QString linked = QString::fromUtf8(readFile(pbxprojPath()));
    EXPECT_EQ(occurrences(linked, QStringLiteral("isa = XCLocalSwiftPackageReference;")), 1);
    EXPECT_EQ(occurrences(linked, QStringLiteral("relativePath = Packages/Quillstone;")), 1);
    EXPECT_EQ(occurrences(linked, QStringLiteral("isa = XCSwiftPackageProductDependency; productName = Quillstone;")),
              1);
    const auto id = [&](const QString &pattern) { return QRegularExpression(pattern).match(linked).captured(1); };
    const QString buildFile =
        id(QStringLiteral(R"(([0-9A-F]{24}) /\* Quillstone in Frameworks \*/ = \{isa = )"
                          R"(PBXBuildFile; productRef = ([0-9A-F]{24}) /\* Quillstone \*/; \};)"));
    const QString product = id(QStringLiteral(R"(([0-9A-F]{24}) /\* Quillstone \*/ = \{isa = )"
                                              R"(XCSwiftPackageProductDependency;)"));
    const QString reference = id(QStringLiteral(R"(([0-9A-F]{24}) /\* XCLocalSwiftPackageReference)"));
    ASSERT_FALSE(buildFile.isEmpty());
    ASSERT_FALSE(product.isEmpty());
    ASSERT_FALSE(reference.isEmpty());
    EXPECT_TRUE(linked.contains(QStringLiteral("isa = PBXFrameworksBuildPhase; buildActionMask = 2147483647; "
                                               "files = (%1, ); ")
                                    .arg(buildFile)));
    EXPECT_TRUE(linked.contains(QStringLiteral("\t\t\tpackageProductDependencies = (%1, );\n").arg(product)));
    EXPECT_TRUE(
        linked.contains(QStringLiteral("isa = PBXProject;\n\t\t\tpackageReferences = (%1, );\n").arg(reference)));
    EXPECT_TRUE(linked.startsWith(QStringLiteral("// !$*UTF8*$!\n{\n\tarchiveVersion = 1;\n\tclasses = {\n\t};\n"
                                                 "\tobjectVersion = 77;\n\tobjects = {\n\n"
                                                 "/* Begin PBXBuildFile section */\n")));

    // a second run finds the package linked and changes nothing
    clearCalls();
    Scaffold::ensureLinked(meinSpiel(), appDir());
    EXPECT_TRUE(calls(QStringLiteral("python3")).isEmpty());
    EXPECT_EQ(QString::fromUtf8(readFile(pbxprojPath())), linked);

    // the script itself, run again, says so and leaves the file alone
    const ShellResult again =
        Runner::runSync(Tools::python3(), {QStringLiteral(".kestrova/link-quillstone.py")}, appDir());
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, QStringLiteral("Quillstone is already linked.\n"));
    EXPECT_EQ(QString::fromUtf8(readFile(pbxprojPath())), linked);
}

TEST_F(SupportFilesTest, linkStepRunsTheScriptOnlyForAnImportInASwiftSource)
{
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        bool linked;
    };
    const auto source = [](const char *path, const QByteArray &content) {
        return [=] { writeFile(app(QStringLiteral("MeinSpiel/") + QLatin1String(path)), content); };
    };
    const QByteArray imports("import Quillstone\n");
    const Case cases[] = {
        {"no import", source("Notes.swift", "import SwiftUI\n"), false},
        {"import in a subfolder", source("Views/Main.swift", imports), true},
        {"hidden file", source(".Secret.swift", imports), true},
        {"longer module name in a comment", source("Notes.swift", "// import QuillstoneKit\n"), true},
        {"upper-case extension", source("Tools.SWIFT", imports), false},
        {"not a Swift file", source("Notes.md", imports), false},
        {"not UTF-8", source("Bad.swift", QByteArray("\xff\xfe") + imports), false},
        {"linked folder outside the sources",
         [=] {
             writeFile(TestWorld::temp() + QStringLiteral("/elsewhere/Other.swift"), imports);
             QFile::link(TestWorld::temp() + QStringLiteral("/elsewhere"), app(QStringLiteral("MeinSpiel/Linked")));
         },
         false},
        {"project file names the package already",
         [=] {
             source("Main.swift", imports)();
             writeFile(pbxprojPath(), readFile(pbxprojPath())
                                          .replace("/* End PBXFileReference section */",
                                                   "/* Packages/Quillstone */\n/* End PBXFileReference section */"));
         },
         false},
        {"no source folder", [=] { QDir(app(QStringLiteral("MeinSpiel"))).removeRecursively(); }, false},
    };
    offerPackage(false);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(appDir()).removeRecursively();
        Scaffold::create(meinSpiel(), appDir());
        c.arrange();
        clearCalls();
        Scaffold::ensureLinked(meinSpiel(), appDir());
        EXPECT_EQ(calls(QStringLiteral("python3")).size(), c.linked ? 1 : 0);
    }
}

TEST_F(SupportFilesTest, linkStepGoesAheadWhenTheSupportFilesCannotBeWritten)
{
    offerPackage(false);
    Scaffold::create(meinSpiel(), appDir());
    writeFile(app(QStringLiteral("MeinSpiel/Main.swift")), "import Quillstone\n");
    QFile::remove(app(QStringLiteral("CLAUDE.md")));
    QDir().mkpath(app(QStringLiteral("CLAUDE.md")));

    EXPECT_NO_THROW(Scaffold::ensureLinked(meinSpiel(), appDir()));
    EXPECT_EQ(calls(QStringLiteral("python3")).size(), 1);
    EXPECT_TRUE(QString::fromUtf8(readFile(pbxprojPath())).contains(QLatin1String("Packages/Quillstone")));
}

TEST_F(SupportFilesTest, aLinkedFolderLeadsNoWriteOrDeleteOutOfTheProject)
{
    const QString mine = TestWorld::temp() + QStringLiteral("/mine");
    const auto mineIsWhole = [&mine] {
        EXPECT_EQ(tree(mine), (QStringList{QStringLiteral("letter.txt"), QStringLiteral("photo.jpg")}));
        EXPECT_EQ(readFile(mine + QStringLiteral("/letter.txt")), "letter");
    };
    struct Case
    {
        const char *name;
        QString linkAt;
        bool refused; // the support files fail, naming the link
    };
    const Case cases[] = {
        {"the app folder", appDir(), true},
        {"the support folder", app(QStringLiteral(".kestrova")), true},
        {"the package folder", app(QStringLiteral("Packages/Quillstone")), true},
        {"the package's example folder", app(QStringLiteral("Packages/Quillstone/Example")), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(TestWorld::temp() + QStringLiteral("/project")).removeRecursively();
        QDir(mine).removeRecursively();
        writeFile(mine + QStringLiteral("/letter.txt"), "letter");
        writeFile(mine + QStringLiteral("/photo.jpg"), "photo");
        QDir().mkpath(QFileInfo(c.linkAt).path());
        ASSERT_TRUE(QFile::link(mine, c.linkAt));

        try {
            Scaffold::writeSupportFiles(meinSpiel(), appDir());
            EXPECT_FALSE(c.refused);
        } catch (const FileError &error) {
            EXPECT_TRUE(c.refused) << error.what();
            EXPECT_TRUE(error.message().contains(c.linkAt)) << error.what();
        }
        mineIsWhole();
        // the agent still starts: a turn ignores what the support files could not do
        EXPECT_NO_THROW(Scaffold::ensureLinked(meinSpiel(), appDir()));
        mineIsWhole();
    }
    // the example folder's link went, its target stayed
    EXPECT_FALSE(QFileInfo(app(QStringLiteral("Packages/Quillstone/Example"))).isSymLink());
    EXPECT_TRUE(QFileInfo(app(QStringLiteral("Packages/Quillstone/Package.swift"))).isFile());
}

} // namespace
