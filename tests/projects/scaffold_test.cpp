/*
 * Tests the scaffold generator, which writes a new app folder holding an Xcode project file, two
 * Swift sources, asset catalogs and instruction files. Generated text is compared byte for byte
 * with golden files, so any change in layout shows up. Object identifiers must stay the same when
 * the project name or bundle ID changes. Names full of quotes, backslashes, line breaks and dollar
 * signs must come out as exactly one literal in the project file and in Swift. The local helpers
 * unescaped, expandedOnce and shownByXcode model how those files are read back, so the shown name
 * can be checked without running Xcode.
 */
#include "printers.h"
#include "scaffoldfixture.h"

#include "projects/fileerror.h"
#include "projects/scaffold.h"

#include <QRegularExpression>

#include <optional>

namespace {

// Decodes file bytes as UTF-8 so generated files can be searched and counted with QString
// operations.
QString text(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes);
}

TEST_F(ScaffoldTest, projectFileMatchesTheHandWrittenGoldenFile)
{
    // The comparison is on bytes, so a change in whitespace, key order or line endings of the
    // generated project fails here.
    EXPECT_EQ(Scaffold::pbxproj(meinSpiel()).toUtf8(), readFile(testData(QStringLiteral("MeinSpiel.pbxproj"))));
}

TEST_F(ScaffoldTest, objectIdentifiersDependOnlyOnRoleAndTarget)
{
    // Both literals pin the exact output of objectID for a given role and target, so changing how
    // identifiers are derived breaks this test.
    EXPECT_EQ(Scaffold::objectID(QStringLiteral("proj"), QStringLiteral("App")),
              QStringLiteral("C02DCDEDA0AA95D5B03F64AD"));
    EXPECT_EQ(Scaffold::objectID(QStringLiteral("target"), QStringLiteral("App")),
              QStringLiteral("88EC3AF9283735C7B487E413"));

    ProjectInfo first = meinSpiel();
    ProjectInfo second = first;
    second.name = QStringLiteral("Anders");
    second.bundleID = QStringLiteral("com.example.other");
    // Word boundaries keep the match to standalone runs of exactly 24 uppercase hex digits.
    const QRegularExpression identifier(QStringLiteral("\\b[0-9A-F]{24}\\b"));
    QStringList firstIDs;
    QStringList secondIDs;
    for (auto it = identifier.globalMatch(Scaffold::pbxproj(first)); it.hasNext();) {
        firstIDs << it.next().captured();
    }
    for (auto it = identifier.globalMatch(Scaffold::pbxproj(second)); it.hasNext();) {
        secondIDs << it.next().captured();
    }
    // Comparing ordered lists checks that every identifier keeps both its value and its position
    // when only the name and bundle ID differ.
    EXPECT_EQ(firstIDs, secondIDs);
    firstIDs.removeDuplicates();
    // Once duplicates are removed, exactly 15 distinct identifiers remain, so adding or dropping a
    // project object changes this count.
    EXPECT_EQ(firstIDs.size(), 15);
}

TEST_F(ScaffoldTest, settingsBlockSortsKeysByteWiseWithoutFinalLineFeed)
{
    // QMap orders these ASCII keys by code unit: uppercase letters sort before lowercase, so
    // "a_lower" comes last, and "PRODUCT_BUNDLE_IDENTIFIER" precedes "PRODUCT_NAME" because 'B' <
    // 'N' at index 8.
    const QMap<QString, QString> settings{{QStringLiteral("PRODUCT_NAME"), QStringLiteral("$(TARGET_NAME)")},
                                          {QStringLiteral("PRODUCT_BUNDLE_IDENTIFIER"), QStringLiteral("a.b")},
                                          {QStringLiteral("a_lower"), QStringLiteral("x")}};
    // Each line gets four tabs and a quoted value, and the lines are joined by line feeds, with
    // none after the last line.
    EXPECT_EQ(Scaffold::settingsBlock(settings), QStringLiteral("\t\t\t\tPRODUCT_BUNDLE_IDENTIFIER = \"a.b\";\n"
                                                                "\t\t\t\tPRODUCT_NAME = \"$(TARGET_NAME)\";\n"
                                                                "\t\t\t\ta_lower = \"x\";"));
    // An empty map gives an empty string, not a lone line feed.
    EXPECT_EQ(Scaffold::settingsBlock({}), QString());
}

// Undoes the escapes the project file and Swift share, as Xcode and the compiler read them.
QString unescaped(const QString &quoted)
{
    // A backslash followed by n, r or t becomes that control character, and any other escaped
    // character is kept as is. For example, C:\\Temp becomes C:\Temp and \" becomes ".
    QString result;
    for (qsizetype i = 0; i < quoted.size(); ++i) {
        // A backslash in the last position has nothing to escape, so it is copied literally.
        if (quoted.at(i) != QLatin1Char('\\') || i + 1 == quoted.size()) {
            result += quoted.at(i);
            continue;
        }
        // Pre-incrementing consumes the escaped character, so in \\n the second backslash is not
        // read as starting a new escape; the result is a backslash followed by n, not a line
        // break.
        const QChar next = quoted.at(++i);
        result += next == QLatin1Char('n')   ? QChar(u'\n')
                  : next == QLatin1Char('r') ? QChar(u'\r')
                  : next == QLatin1Char('t') ? QChar(u'\t')
                                             : next;
    }
    return result;
}

// One pass of Xcode's expansion: "$$" is one literal dollar sign; any other "$" starts a
// reference, which gives none.
std::optional<QString> expandedOnce(const QString &setting)
{
    // For example, "5 $$$$" becomes "5 $$".
    QString result;
    for (qsizetype i = 0; i < setting.size(); ++i) {
        if (setting.at(i) != QLatin1Char('$')) {
            result += setting.at(i);
        } else if (i + 1 < setting.size() && setting.at(i + 1) == QLatin1Char('$')) {
            result += QLatin1Char('$');
            ++i;
        } else {
            // A reference's value is unknown here, so the whole result becomes nullopt, and the
            // test's equality with the shown name then fails.
            return std::nullopt;
        }
    }
    return result;
}

// The display name the app shows: Xcode expands the setting, then the generated Info.plist value.
std::optional<QString> shownByXcode(const QString &setting)
{
    const std::optional<QString> once = expandedOnce(setting);
    // Two passes turn "Kosten $$$$(HOME)" into "Kosten $$(HOME)" and then "Kosten $(HOME)".
    // Writing only "$$" would leave "$(HOME)" after the first pass, and the second pass would
    // return nullopt.
    return once ? expandedOnce(*once) : std::nullopt;
}

TEST_F(ScaffoldTest, hostileNamesStayInsideTheirQuotes)
{
    struct Case
    {
        QString name;
        QString shown;   // as written between the quotes of the Swift source
        // Empty means the build-setting value is the same as shown.
        QString setting; // as written in the build setting, when it differs
    };
    // Double quotes are dropped from names rather than escaped, backslashes are doubled, and line
    // breaks and tabs become \n, \r and \t escapes.
    const Case cases[] = {
        {QStringLiteral("Mein \"Spiel\""), QStringLiteral("Mein Spiel")},
        {QStringLiteral("C:\\Temp"), QStringLiteral("C:\\\\Temp")},
        {QStringLiteral("\\(exit(1))"), QStringLiteral("\\\\(exit(1))")},
        {QStringLiteral("Ende\\"), QStringLiteral("Ende\\\\")},
        {QStringLiteral("\\\""), QStringLiteral("\\\\")},
        {QStringLiteral("\"); let x = (\""), QStringLiteral("); let x = (")},
        {QStringLiteral("Zwei\nZeilen"), QStringLiteral("Zwei\\nZeilen")},
        {QStringLiteral("Tab\there\r"), QStringLiteral("Tab\\there\\r")},
        {QStringLiteral("\\n ist kein Umbruch"), QStringLiteral("\\\\n ist kein Umbruch")},
        {QStringLiteral("Café «T» ✨"), QStringLiteral("Café «T» ✨")},
        // Xcode expands build-setting references, twice: each dollar sign is written four times there
        {QStringLiteral("Kosten $(HOME)"), QStringLiteral("Kosten $(HOME)"), QStringLiteral("Kosten $$$$(HOME)")},
        {QStringLiteral("${USER} $PATH"), QStringLiteral("${USER} $PATH"), QStringLiteral("$$$${USER} $$$$PATH")},
        {QStringLiteral("5 $"), QStringLiteral("5 $"), QStringLiteral("5 $$$$")},
        {QStringLiteral("$$(\\)"), QStringLiteral("$$(\\\\)"), QStringLiteral("$$$$$$$$(\\\\)")},
    };
    offerPackage(false);
    const QString golden = text(readFile(testData(QStringLiteral("MeinSpiel.pbxproj"))));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        ProjectInfo info = meinSpiel();
        info.name = c.name;
        // Clearing the folder gives each case a fresh create, so nothing from the previous name
        // can satisfy the checks.
        QDir(appDir()).removeRecursively();
        Scaffold::create(info, appDir());

        const QString value = c.setting.isEmpty() ? c.shown : c.setting;
        const QString setting = QStringLiteral("\t\t\t\tINFOPLIST_KEY_CFBundleDisplayName = \"%1\";\n").arg(value);
        const QString pbxproj = text(readFile(appDir() + QStringLiteral("/MeinSpiel.xcodeproj/project.pbxproj")));
        // The display-name line appears exactly twice, matching the two identical target settings
        // blocks checked in the next test.
        EXPECT_EQ(pbxproj.count(setting), 2);
        // nothing else of the file moved
        EXPECT_EQ(
            QString(pbxproj).replace(setting, QStringLiteral("<name>")),
            QString(golden).replace(QStringLiteral("\t\t\t\tINFOPLIST_KEY_CFBundleDisplayName = \"Mein Spiel\";\n"),
                                    QStringLiteral("<name>")));

        const QString view = text(readFile(appDir() + QStringLiteral("/MeinSpiel/ContentView.swift")));
        // The literal must sit on its own line inside Text(...), exactly as escaped.
        EXPECT_TRUE(view.contains(QStringLiteral("\n            Text(\"%1\")\n").arg(c.shown)));
        // The golden content view has 20 line feeds, so a raw line break leaking from the name
        // would raise this count.
        EXPECT_EQ(view.count(QLatin1Char('\n')), 20);

        // Reading the Swift literal back must give the typed name without its double quotes. For
        // example, the name \" gives the literal \\, which reads back as \.
        EXPECT_EQ(unescaped(c.shown), QString(c.name).remove(QLatin1Char('"')));
        // the app shows the same name as the content view
        EXPECT_EQ(shownByXcode(value), c.shown);
        // the instructions keep the name as typed, on one line
        const QString oneLine =
            QString(c.name).replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
        EXPECT_TRUE(text(readFile(appDir() + QStringLiteral("/CLAUDE.md")))
                        .startsWith(QStringLiteral("# ") + oneLine + QLatin1Char('\n')));
    }
}

TEST_F(ScaffoldTest, projectSettingsDifferOnlyWhereTheConfigurationsDo)
{
    const QString pbxproj = Scaffold::pbxproj(meinSpiel());
    // The lazy capture with dot-matches-all takes each buildSettings body up to the first closing
    // brace indented by three tabs, so nested dictionaries must not close at that depth.
    const QRegularExpression block(QStringLiteral("buildSettings = \\{\n(.*?)\t\t\t\\};"),
                                   QRegularExpression::DotMatchesEverythingOption);
    QStringList blocks;
    for (auto it = block.globalMatch(pbxproj); it.hasNext();) {
        blocks << it.next().captured(1);
    }
    // The asserted count stops the indexing below from running past the list.
    ASSERT_EQ(blocks.size(), 4);
    // The line-feed counts pin how many setting lines each block has.
    EXPECT_EQ(blocks[0].count(QLatin1Char('\n')), 15);
    EXPECT_EQ(blocks[1].count(QLatin1Char('\n')), 12);
    EXPECT_EQ(blocks[2].count(QLatin1Char('\n')), 18);
    // These three keys appear only in the first block, so the first two blocks differ just by them
    // and the line counts.
    for (const char *key : {"SWIFT_OPTIMIZATION_LEVEL", "ONLY_ACTIVE_ARCH", "ENABLE_TESTABILITY"}) {
        EXPECT_TRUE(blocks[0].contains(QLatin1String(key)));
        EXPECT_FALSE(blocks[1].contains(QLatin1String(key)));
    }
    // The two target blocks are identical, which is why the display-name line occurs twice per
    // file.
    EXPECT_EQ(blocks[2], blocks[3]);
    // Both orderings follow from the byte-wise key sort in settingsBlock.
    EXPECT_LT(blocks[2].indexOf(QLatin1String("UIApplicationSceneManifest_Generation")),
              blocks[2].indexOf(QLatin1String("UIApplicationSupportsIndirectInputEvents")));
    EXPECT_LT(blocks[2].indexOf(QLatin1String("PRODUCT_BUNDLE_IDENTIFIER")),
              blocks[2].indexOf(QLatin1String("PRODUCT_NAME")));
}

TEST_F(ScaffoldTest, createWritesTheWholeAppFolderExactly)
{
    offerPackage(false);
    Scaffold::create(meinSpiel(), appDir());

    const QStringList expected{
        QStringLiteral(".gitignore"),
        QStringLiteral(".kestrova/"),
        QStringLiteral(".kestrova/link-quillstone.py"),
        QStringLiteral("AGENTS.md"),
        QStringLiteral("CLAUDE.md"),
        QStringLiteral("MeinSpiel.xcodeproj/"),
        QStringLiteral("MeinSpiel.xcodeproj/project.pbxproj"),
        QStringLiteral("MeinSpiel/"),
        QStringLiteral("MeinSpiel/Assets.xcassets/"),
        QStringLiteral("MeinSpiel/Assets.xcassets/AccentColor.colorset/"),
        QStringLiteral("MeinSpiel/Assets.xcassets/AccentColor.colorset/Contents.json"),
        QStringLiteral("MeinSpiel/Assets.xcassets/AppIcon.appiconset/"),
        QStringLiteral("MeinSpiel/Assets.xcassets/AppIcon.appiconset/Contents.json"),
        QStringLiteral("MeinSpiel/Assets.xcassets/Contents.json"),
        QStringLiteral("MeinSpiel/ContentView.swift"),
        QStringLiteral("MeinSpiel/MeinSpielApp.swift"),
    };
    // The exact listing, with folders marked by a trailing slash, fails if create writes any extra
    // or missing file.
    EXPECT_EQ(tree(appDir()), expected);

    const auto file = [](const char *path) { return readFile(appDir() + QLatin1Char('/') + QLatin1String(path)); };
    // The project file on disk is the same golden file as the pure pbxproj output.
    EXPECT_EQ(file("MeinSpiel.xcodeproj/project.pbxproj"), readFile(testData(QStringLiteral("MeinSpiel.pbxproj"))));
    EXPECT_EQ(file("MeinSpiel/MeinSpielApp.swift"), QByteArray("import SwiftUI\n"
                                                               "\n"
                                                               "@main\n"
                                                               "struct MeinSpielApp: App {\n"
                                                               "    var body: some Scene {\n"
                                                               "        WindowGroup {\n"
                                                               "            ContentView()\n"
                                                               "        }\n"
                                                               "    }\n"
                                                               "}\n"));
    EXPECT_EQ(file("MeinSpiel/ContentView.swift"), QByteArray("import SwiftUI\n"
                                                              "\n"
                                                              "struct ContentView: View {\n"
                                                              "    var body: some View {\n"
                                                              "        VStack(spacing: 16) {\n"
                                                              "            Image(systemName: \"sparkles\")\n"
                                                              "                .font(.system(size: 56))\n"
                                                              "                .foregroundStyle(.tint)\n"
                                                              "            Text(\"Mein Spiel\")\n"
                                                              "                .font(.largeTitle.bold())\n"
                                                              "            Text(\"Hier entsteht deine App.\")\n"
                                                              "                .foregroundStyle(.secondary)\n"
                                                              "        }\n"
                                                              "        .padding()\n"
                                                              "    }\n"
                                                              "}\n"
                                                              "\n"
                                                              "#Preview {\n"
                                                              "    ContentView()\n"
                                                              "}\n"));
    EXPECT_EQ(file("MeinSpiel/Assets.xcassets/Contents.json"),
              QByteArray(R"({"info":{"author":"xcode","version":1}})"));
    EXPECT_EQ(file("MeinSpiel/Assets.xcassets/AccentColor.colorset/Contents.json"),
              QByteArray(R"({"colors":[{"idiom":"universal"}],"info":{"author":"xcode","version":1}})"));
    EXPECT_EQ(file("MeinSpiel/Assets.xcassets/AppIcon.appiconset/Contents.json"),
              QByteArray(R"({"images":[{"idiom":"universal","platform":"ios","size":"1024x1024"}],)"
                         R"("info":{"author":"xcode","version":1}})"));
    EXPECT_EQ(file(".gitignore"), QByteArray(".build/\nappstore/build/\n"));
    EXPECT_EQ(file("CLAUDE.md"), readFile(testData(QStringLiteral("MeinSpiel-CLAUDE.md"))));
    // Both instruction files are written with the same bytes.
    EXPECT_EQ(file("AGENTS.md"), file("CLAUDE.md"));
}

TEST_F(ScaffoldTest, createAgainRewritesIdenticalFiles)
{
    offerPackage(false);
    // The second create runs over an existing folder and must neither throw nor keep the edited
    // content.
    Scaffold::create(meinSpiel(), appDir());
    const QString project = appDir() + QStringLiteral("/MeinSpiel.xcodeproj/project.pbxproj");
    const QByteArray before = readFile(project);
    writeFile(project, "changed");
    EXPECT_NO_THROW(Scaffold::create(meinSpiel(), appDir()));
    EXPECT_EQ(readFile(project), before);
}

TEST_F(ScaffoldTest, failureStopsAtTheFirstStepAndKeepsWhatWasWritten)
{
    // an app folder that cannot be made: nothing is written
    const QString blocked = TestWorld::temp() + QStringLiteral("/plain-file");
    // A regular file stands where a parent folder would be needed, so the folder cannot be made
    // and the error path must lie beneath it.
    writeFile(blocked, "x");
    try {
        Scaffold::create(meinSpiel(), blocked + QStringLiteral("/app"));
        ADD_FAILURE() << "no error";
    } catch (const FileError &error) {
        EXPECT_TRUE(error.path().startsWith(blocked));
        EXPECT_FALSE(error.message().isEmpty());
    }
    // The blocking file itself is left untouched.
    EXPECT_EQ(readFile(blocked), QByteArray("x"));

    // only the .gitignore write fails: everything before it stays, the support files do not follow
    QDir().mkpath(appDir() + QStringLiteral("/.gitignore"));
    try {
        Scaffold::create(meinSpiel(), appDir());
        ADD_FAILURE() << "no error";
    } catch (const FileError &error) {
        EXPECT_EQ(error.path(), appDir() + QStringLiteral("/.gitignore"));
    }
    // The project file and both instruction files, written before .gitignore, remain on disk.
    EXPECT_TRUE(QFileInfo::exists(appDir() + QStringLiteral("/MeinSpiel.xcodeproj/project.pbxproj")));
    EXPECT_TRUE(QFileInfo::exists(appDir() + QStringLiteral("/CLAUDE.md")));
    EXPECT_TRUE(QFileInfo::exists(appDir() + QStringLiteral("/AGENTS.md")));
    // The support folder and package files come after .gitignore, so the failure stops them from
    // being written.
    EXPECT_FALSE(QFileInfo::exists(appDir() + QStringLiteral("/.kestrova")));
    EXPECT_FALSE(QFileInfo::exists(appDir() + QStringLiteral("/Packages")));
    // No ditto call is recorded, so nothing is copied after the failure.
    EXPECT_TRUE(calls(QStringLiteral("ditto")).isEmpty());
}

} // namespace
