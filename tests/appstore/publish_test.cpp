#include "appstoretest.h"
#include "printers.h"
#include "steprecorder.h"
#include "xcodescripts.h"

#include "appstore/publish.h"
#include "runner/runner.h"

#include <QCoroTask>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace XcodeScripts;

namespace {

const QString s_team = QStringLiteral("ABCDE12345");
const QString s_signIn = QStringLiteral(
    "Damit deine App aufs iPhone darf, muss Xcode sie mit deiner Apple-ID signieren. Öffne einmal Xcode › "
    "Einstellungen › Accounts und füge dort deine Apple-ID hinzu. Ein kostenloser Account reicht zum Testen.");
const QString s_unknownApp =
    QStringLiteral("App Store Connect kennt deine App noch nicht. Leg sie dort einmal an (die Werte stehen unten bei "
                   "Schritt 5) und tippe dann noch einmal auf „Hochladen“.");
const QString s_agreement =
    QStringLiteral("Apple möchte, dass du neue Vertragsbedingungen bestätigst. Melde dich bei developer.apple.com an, "
                   "bestätige sie und versuch es noch einmal.");
const QString s_membership =
    QStringLiteral("Zum Hochladen brauchst du eine Mitgliedschaft im Apple Developer Program (99 € im Jahr). Mit "
                   "einem kostenlosen Account kannst du nur auf deinem iPhone testen.");
const QString s_signing = QStringLiteral("Xcode konnte die App nicht signieren. Öffne Xcode › Einstellungen › "
                                         "Accounts und prüfe, ob deine Apple-ID dort angemeldet ist.");
const QString s_uploadedBefore = QStringLiteral(
    "Diese Version wurde schon hochgeladen. Probier es einfach noch einmal, die Build-Nummer wird automatisch erhöht.");
const QString s_failed = QStringLiteral("Das Hochladen hat nicht geklappt:\n");

// A project file from before the export-compliance key, with its two build configurations.
const QByteArray s_projectFile = "// !$*UTF8*$!\n"
                                 "{\n"
                                 "\tobjects = {\n"
                                 "\t\tB1C2D3E4F5A6B7C8D9E0F1A2 /* Debug */ = {\n"
                                 "\t\t\tisa = XCBuildConfiguration;\n"
                                 "\t\t\tbuildSettings = {\n"
                                 "\t\t\t\tCODE_SIGN_STYLE = \"Automatic\";\n"
                                 "\t\t\t\tPRODUCT_BUNDLE_IDENTIFIER = \"de.anna.packliste\";\n"
                                 "\t\t\t};\n"
                                 "\t\t};\n"
                                 "\t\tC2D3E4F5A6B7C8D9E0F1A2B3 /* Release */ = {\n"
                                 "\t\t\tisa = XCBuildConfiguration;\n"
                                 "\t\t\tbuildSettings = {\n"
                                 "\t\t\t\tCODE_SIGN_STYLE = \"Automatic\";\n"
                                 "\t\t\t\tPRODUCT_BUNDLE_IDENTIFIER = \"de.anna.packliste\";\n"
                                 "\t\t\t};\n"
                                 "\t\t};\n"
                                 "\t};\n"
                                 "}\n";

// A signing team in the keychain and an Xcode whose archive and upload work; the package is in
// place, so the link step never unpacks it.
class PublishTest : public AppStoreTest
{
protected:
    void SetUp() override
    {
        AppStoreTest::SetUp();
        writeFile(appDir() + QStringLiteral("/Packages/Quillstone/Package.swift"), "// swift-tools-version:5.9\n");
        writeFile(projectFile(), s_projectFile);
        writeFile(buildDir() + QStringLiteral("/Packliste.xcarchive/Info.plist"), "an earlier upload's archive");
        // the login shell is asked once per process; its query is no command of the upload
        Runner::loginPATH();
        clearCalls();
    }

    QString appDir() const { return project->appDir(); }
    QString buildDir() const { return appDir() + QStringLiteral("/appstore/build"); }
    QString projectFile() const { return appDir() + QStringLiteral("/Packliste.xcodeproj/project.pbxproj"); }

    static QList<Rule> macRules()
    {
        return {securityFindCertificate(), opensslSubject(subjectOpenSSL(s_team)), xcodebuildArchive(),
                xcodebuildExportUpload()};
    }

    // Every command line, the certificate's temporary name made readable.
    QStringList commandLines() const
    {
        static const QRegularExpression uuid(
            QStringLiteral("kestrova-cert-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.pem"));
        QStringList lines = callLines();
        lines.replaceInStrings(uuid, QStringLiteral("kestrova-cert-<UUID>.pem"));
        return lines;
    }

    QStringList expectedLines(int count) const
    {
        const QStringList all{
            QStringLiteral("security find-certificate -c Apple Development -p"),
            QStringLiteral("openssl x509 -noout -subject -in %1/kestrova-cert-<UUID>.pem").arg(TestWorld::temp()),
            QStringLiteral("xcrun xcodebuild -project Packliste.xcodeproj -scheme Packliste -configuration Release "
                           "-destination generic/platform=iOS -archivePath %1/Packliste.xcarchive -derivedDataPath "
                           "%2/.build -allowProvisioningUpdates DEVELOPMENT_TEAM=ABCDE12345 "
                           "CODE_SIGN_STYLE=Automatic -quiet archive")
                .arg(buildDir(), appDir()),
            QStringLiteral("xcrun xcodebuild -exportArchive -archivePath %1/Packliste.xcarchive -exportOptionsPlist "
                           "%1/ExportOptions.plist -exportPath %1/export -allowProvisioningUpdates")
                .arg(buildDir()),
        };
        return all.mid(0, count);
    }
};

const QByteArray s_exportOptions = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                   "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                   "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                   "<plist version=\"1.0\">\n"
                                   "<dict>\n"
                                   "\t<key>method</key>\n"
                                   "\t<string>app-store-connect</string>\n"
                                   "\t<key>destination</key>\n"
                                   "\t<string>upload</string>\n"
                                   "\t<key>teamID</key>\n"
                                   "\t<string>ABCDE12345</string>\n"
                                   "\t<key>signingStyle</key>\n"
                                   "\t<string>automatic</string>\n"
                                   "\t<key>manageAppVersionAndBuildNumber</key>\n"
                                   "\t<true/>\n"
                                   "\t<key>uploadSymbols</key>\n"
                                   "\t<true/>\n"
                                   "</dict>\n"
                                   "</plist>\n";

TEST_F(PublishTest, archivesAndUploadsWithXcodesOwnAccountAndRecordsTheTime)
{
    addRules(macRules());
    const StepRecorder recorder;
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);

    auto task = AppStore::publish(project, recorder.sink());
    EXPECT_FALSE(task.isReady());
    EXPECT_EQ(QCoro::waitFor(std::move(task)), std::nullopt);

    EXPECT_EQ(commandLines(), expectedLines(4));
    for (const Call &call : calls(QStringLiteral("xcrun"))) {
        EXPECT_EQ(call.cwd, appDir());
    }
    EXPECT_EQ(recorder.steps(), (QStringList{QStringLiteral("Baue die App-Store-Version …"),
                                             QStringLiteral("Lade zu App Store Connect hoch …")}));
    EXPECT_TRUE(recorder.allOnGuiThread());

    // only the team identifier goes into the options; the account stays Xcode's
    EXPECT_EQ(readFile(buildDir() + QStringLiteral("/ExportOptions.plist")), s_exportOptions);
    EXPECT_EQ(AppStore::exportOptions(s_team), s_exportOptions);
    EXPECT_EQ(readFile(buildDir() + QStringLiteral("/export/ExportOptions.plist")), s_exportOptions);
    EXPECT_TRUE(readFile(buildDir() + QStringLiteral("/Packliste.xcarchive/Info.plist")).contains("<plist"));
    EXPECT_EQ(QString::fromUtf8(readFile(projectFile()))
                  .count(QStringLiteral(
                      "INFOPLIST_KEY_ITSAppUsesNonExemptEncryption = NO;\n\t\t\t\tPRODUCT_BUNDLE_IDENTIFIER")),
              2);

    ASSERT_TRUE(project->info().uploaded.has_value());
    EXPECT_GE(*project->info().uploaded, before);
    EXPECT_LE(*project->info().uploaded, QDateTime::currentDateTimeUtc());
    ASSERT_TRUE(savedInfo().has_value());
    EXPECT_EQ(savedInfo()->uploaded.value_or(QDateTime()).toSecsSinceEpoch(),
              project->info().uploaded->toSecsSinceEpoch());
}

TEST_F(PublishTest, eachFailureStopsThereAndLeavesTheUploadUnrecorded)
{
    const QString compileError = compilerMessage(appDir() + QStringLiteral("/Packliste/ContentView.swift"), 12, 9,
                                                 QStringLiteral("error"), QStringLiteral("cannot find 'x' in scope"));
    struct Case
    {
        const char *name;
        QList<Rule> rules; // before the Mac's own
        QString message;
        int commands;
        bool projectFileMarked;
        bool exportOptionsWritten;
    };
    const Case cases[] = {
        {"no development certificate", {securityNoCertificate()}, s_signIn, 1, false, false},
        {"the archive does not compile",
         {xcodebuildFails(archiveFailureLog(QStringLiteral("Packliste"), {compileError}))},
         s_failed + compileError,
         3,
         true,
         false},
        {"the archive cannot be signed",
         {xcodebuildFails(signingTeamBuildLog(QStringLiteral("Packliste"))
                              .replace(QStringLiteral("** BUILD FAILED **"), QStringLiteral("** ARCHIVE FAILED **")))},
         s_signing,
         3,
         true,
         false},
        {"App Store Connect has no record of the app",
         {xcodebuildExportFails(exportFailureLog(QStringLiteral("Packliste"), noAppRecordError()))},
         s_unknownApp,
         4,
         true,
         true},
        {"the version was approved before",
         {xcodebuildExportFails(exportFailureLog(QStringLiteral("Packliste"), versionNotHigherError()))},
         s_failed + QStringLiteral("error: exportArchive: ") + versionNotHigherError(),
         4,
         true,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearRules();
        clearCalls();
        writeFile(projectFile(), s_projectFile);
        QDir(buildDir()).removeRecursively();
        writeFile(buildDir() + QStringLiteral("/Packliste.xcarchive/Info.plist"), "an earlier upload's archive");
        addRules(c.rules);
        addRules(macRules());

        EXPECT_EQ(QCoro::waitFor(AppStore::publish(project, StepSink())), c.message);

        EXPECT_EQ(commandLines(), expectedLines(c.commands));
        EXPECT_EQ(readFile(projectFile()) != s_projectFile, c.projectFileMarked);
        // the build folder is made anew only once the team is known
        EXPECT_EQ(readFile(buildDir() + QStringLiteral("/Packliste.xcarchive/Info.plist")) ==
                      "an earlier upload's archive",
                  c.commands == 1);
        EXPECT_EQ(QFileInfo::exists(buildDir() + QStringLiteral("/ExportOptions.plist")), c.exportOptionsWritten);
        EXPECT_FALSE(project->info().uploaded.has_value());
        ASSERT_TRUE(savedInfo().has_value());
        EXPECT_FALSE(savedInfo()->uploaded.has_value());
    }
}

TEST_F(PublishTest, uploadErrorsBecomeAdviceByTheFirstRuleThatHolds)
{
    const auto log = [](const QString &message) { return exportFailureLog(QStringLiteral("Packliste"), message); };
    const QString progress = QStringLiteral("Progress 50%: Uploading… the connection is slow\n").repeated(14);
    struct Case
    {
        const char *name;
        QString output;
        QString message;
    };
    const Case cases[] = {
        {"no suitable application records", log(noAppRecordError()), s_unknownApp},
        {"in capitals", QStringLiteral("NO SUITABLE APPLICATION RECORDS WERE FOUND."), s_unknownApp},
        {"an app record", QStringLiteral("error: Could not create an app record for this bundle."), s_unknownApp},
        {"could not find the app", QStringLiteral("error: Could not find the App in your team."), s_unknownApp},
        // these words alone hold as well for a missing icon or a compile failure
        {"bundle, not and found in separate sentences",
         QStringLiteral("The Bundle is fine. It is not signed. Nothing was found."),
         s_failed + QStringLiteral("The Bundle is fine. It is not signed. Nothing was found.")},
        {"a missing agreement", log(missingAgreementError()), s_agreement},
        {"the program license agreement", QStringLiteral("Program License Agreement updated"), s_agreement},
        {"unpaid membership", QStringLiteral("error: Your membership is unpaid."), s_membership},
        {"not a member", QStringLiteral("error: The account is not a member of any team."), s_membership},
        {"no team", QStringLiteral("error: No team selected."), s_membership},
        {"no account", QStringLiteral("error: No Account for Team \"ABCDE12345\"."), s_signing},
        {"provisioning", QStringLiteral("error: No profiles were created; provisioning failed."), s_signing},
        {"the build number was used", log(buildNumberUsedError()), s_uploadedBefore},
        {"bundle version in any letter case", QStringLiteral("The BUNDLE VERSION must be higher."), s_uploadedBefore},
        {"CFBundleVersion and higher version", QStringLiteral("CFBundleVersion 3 needs a higher version"),
         s_uploadedBefore},
        {"CFBundleVersion and previously uploaded", QStringLiteral("CFBUNDLEVERSION as previously uploaded"),
         s_uploadedBefore},
        {"CFBundleVersion alone", QStringLiteral("CFBundleVersion"), s_failed + QStringLiteral("CFBundleVersion")},
        {"an unknown refusal: its error line", log(iconAlphaChannelError()),
         s_failed + QStringLiteral("error: exportArchive: ") + iconAlphaChannelError()},
        {"no error lines: the last 600 characters", progress + QStringLiteral("** EXPORT FAILED **\n"),
         s_failed + (progress + QStringLiteral("** EXPORT FAILED **\n")).right(600)},
        {"nothing at all", QString(), s_failed},
        // the first rule that holds wins
        {"app record before agreement", QStringLiteral("app record; agreement"), s_unknownApp},
        {"agreement before signing", QStringLiteral("The agreement blocks signing."), s_agreement},
        {"membership before provisioning", QStringLiteral("paid membership needed for provisioning"), s_membership},
        {"signing before bundle version", QStringLiteral("signing failed; bundle version 3"), s_signing},
        {"no app record before the used build number",
         QStringLiteral("No suitable application records were found; already been used"), s_unknownApp},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AppStore::describeUploadError(c.output), c.message);
    }
}

TEST_F(PublishTest, uploadErrorsAsTheRealToolsWordThem)
{
    const auto log = [](const QString &message) { return exportFailureLog(QStringLiteral("Packliste"), message); };
    const QString unknownApp =
        QStringLiteral("No suitable application records were found. Verify your bundle identifier 'de.anna.packliste' "
                       "is correct.");
    const QString missingIcon = QStringLiteral(
        "Missing required icon file. The bundle does not contain an app icon for iPhone / iPod Touch of exactly "
        "'120x120' pixels, in .png format for iOS versions >= 10.0. To support older versions of iOS, the icon may "
        "be required in the bundle outside of an asset catalog. Make sure the Info.plist file includes appropriate "
        "entries referencing the file. See "
        "https://developer.apple.com/documentation/bundleresources/information_property_list/cfbundleicons (90022)");
    const QString moduleMissing =
        QStringLiteral("/Users/anna/Documents/Kestrova/Packliste/app/Packliste/ContentView.swift:3:8: error: module "
                       "'Quillstone' not found in bundle");
    const QString buildNumberReused = QStringLiteral(
        "This bundle is invalid. The value for key CFBundleVersion [3] in the Info.plist file must contain a higher "
        "version than that of the previously uploaded version [3]. Please find more information about "
        "CFBundleVersion at "
        "https://developer.apple.com/documentation/bundleresources/information_property_list/cfbundleversion "
        "(90061)");
    struct Case
    {
        const char *name;
        QString output;
        QString message;
    };
    const Case cases[] = {
        {"upload tool error 1190", log(unknownApp + QStringLiteral(" (1190)")), s_unknownApp},
        {"App Store Connect operation error",
         log(QStringLiteral("App Store Connect Operation Error\nError Domain=ContentDelivery Code=1190 \"%1\" "
                            "UserInfo={NSLocalizedDescription=%1, NSLocalizedFailureReason=App Store operation "
                            "failed.}")
                 .arg(unknownApp)),
         s_unknownApp},
        {"a missing icon is no unknown app", log(missingIcon),
         s_failed + QStringLiteral("error: exportArchive: ") + missingIcon},
        {"a module not found in bundle is a compile failure",
         moduleMissing + QStringLiteral("\n\n** ARCHIVE FAILED **\n"), s_failed + moduleMissing},
        {"a build number used before", log(buildNumberReused), s_uploadedBefore},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AppStore::describeUploadError(c.output), c.message);
    }
}

} // namespace
