#include "appstoretest.h"
#include "casenames.h"
#include "printers.h"
#include "xcodescripts.h"

#include "appstore/appicon.h"
#include "appstore/publish.h"
#include "appstore/screenshots.h"
#include "platform/delays.h"
#include "runner/runner.h"

#include <QCoroTask>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <functional>

using namespace XcodeScripts;

namespace {

// A project whose folder holds a link, put there by hand, by an unpacked zip or by the agent, to a
// folder of the person's own that the publishing steps must leave as it is.
class ProjectLinksTest : public AppStoreTest, public ::testing::WithParamInterface<std::string>
{
public:
    struct Case
    {
        const char *name;
        const char *linkAt; // below the app folder
        std::function<std::optional<QString>(ProjectLinksTest &)> act;
        bool refused; // the step fails with a text naming the link
    };

    static QList<Case> cases()
    {
        return {
            {"the upload's build folder", "appstore/build", &ProjectLinksTest::upload, false},
            {"the publishing folder, for the upload", "appstore", &ProjectLinksTest::upload, false},
            {"the screenshots folder", "appstore/screenshots", &ProjectLinksTest::capture, false},
            {"the publishing folder, for the screenshots", "appstore", &ProjectLinksTest::capture, false},
            {"the asset catalog, for a chosen icon", "Packliste/Assets.xcassets", &ProjectLinksTest::importIcon, true},
            {"the icon set, for a chosen icon", "Packliste/Assets.xcassets/AppIcon.appiconset",
             &ProjectLinksTest::importIcon, true},
        };
    }

protected:
    void SetUp() override
    {
        AppStoreTest::SetUp();
        Delays::setScale(0.01);
        writeFile(appDir() + QStringLiteral("/Packages/Quillstone/Package.swift"), "// swift-tools-version:5.9\n");
        writeFile(appDir() + QStringLiteral("/Packliste.xcodeproj/project.pbxproj"),
                  "PRODUCT_BUNDLE_IDENTIFIER = \"com.example.packliste123\";\n");
        writeFile(appDir() + QStringLiteral("/.kestrova/screenshots.json"),
                  R"({"screens":[{"n":1}],"languages":["de"]})");
        writeFile(mine() + QStringLiteral("/letter.txt"), "letter");
        writeFile(mine() + QStringLiteral("/photos/beach.jpg"), "beach");
        Runner::loginPATH();
    }

    void TearDown() override
    {
        Delays::setScale(1.0);
        AppStoreTest::TearDown();
    }

    QString appDir() const { return project->appDir(); }
    static QString mine() { return TestWorld::temp() + QStringLiteral("/mine"); }

    // Every entry of the person's folder with its bytes, so an added, changed or lost file shows.
    static QStringList mineListed()
    {
        QStringList entries;
        QDirIterator it(mine(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            entries << QDir(mine()).relativeFilePath(path) + QLatin1Char(' ') +
                           (it.fileInfo().isFile() ? QString::fromUtf8(readFile(path)) : QStringLiteral("/"));
        }
        entries.sort();
        return entries;
    }

    std::optional<QString> upload()
    {
        addRules({securityFindCertificate(), opensslSubject(subjectOpenSSL(QStringLiteral("ABCDE12345"))),
                  xcodebuildArchive(), xcodebuildExportUpload()});
        return QCoro::waitFor(AppStore::publish(project, {}));
    }

    std::optional<QString> capture()
    {
        addRules({simctlList(typicalSimDeviceList()), xcodebuildForSimulator(), simctlBoot(), simctlBootStatus(),
                  simctlStatusBar(), simctlInstall(), simctlTerminate(), simctlLaunch(), simctlScreenshot()});
        return QCoro::waitFor(AppStore::makeScreenshots(project, {}));
    }

    std::optional<QString> importIcon()
    {
        QImage picture(1024, 1024, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        const QString path = TestWorld::temp() + QStringLiteral("/icon.png");
        EXPECT_TRUE(picture.save(path, "PNG"));
        return AppStore::importIcon(*project, path);
    }
};

TEST_P(ProjectLinksTest, theLinkedFolderOutsideStaysAsItWas)
{
    const Case c = caseNamed(cases(), GetParam());
    const QString link = appDir() + QLatin1Char('/') + QLatin1String(c.linkAt);
    const QStringList before = mineListed();
    QDir().mkpath(QFileInfo(link).path());
    ASSERT_TRUE(QFile::link(mine(), link));

    const std::optional<QString> result = c.act(*this);

    EXPECT_EQ(mineListed(), before);
    if (c.refused) {
        ASSERT_NE(result, std::nullopt);
        EXPECT_TRUE(result->contains(link)) << result->toStdString();
        EXPECT_TRUE(QFileInfo(link).isSymLink());
    } else {
        EXPECT_EQ(result, std::nullopt);
        // the link went as a link; what the step made lies in a real folder of the project
        EXPECT_FALSE(QFileInfo(link).isSymLink());
    }
}

INSTANTIATE_TEST_SUITE_P(, ProjectLinksTest, ::testing::ValuesIn(caseNames(ProjectLinksTest::cases())), CaseTestName());

} // namespace
