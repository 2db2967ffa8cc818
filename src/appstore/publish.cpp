#include "appstore/publish.h"

#include "appstore/appstore.h"
#include "appstore/bundleid.h"
#include "phone/phone.h"
#include "platform/characters.h"
#include "platform/l10n.h"
#include "platform/projectpaths.h"
#include "projects/project.h"
#include "projects/scaffold.h"
#include "runner/runner.h"
#include "runner/tools.h"
#include "simulator/simulator.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <initializer_list>

namespace AppStore {
namespace {

void showStep(const StepSink &progress, const QString &text)
{
    if (progress) {
        progress(text);
    }
}

// What a stopped upload gives; its caller has stopped and shows nothing of it.
std::optional<QString> stopped()
{
    return QString();
}

// A link in the project stands in for itself: it is removed, and nothing is made through it.
std::optional<QString> makeEmptyFolder(const QString &top, const QString &path)
{
    [[maybe_unused]] const auto ignored = ProjectPaths::remove(top, path);
    return ProjectPaths::makeFolders(top, path);
}

} // namespace

QByteArray exportOptions(const QString &teamID)
{
    // laid out as a Mac writes property lists: the dictionary flush with <plist>, its entries one tab in
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                          "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                          "<plist version=\"1.0\">\n"
                          "<dict>\n"
                          "\t<key>method</key>\n"
                          "\t<string>app-store-connect</string>\n"
                          "\t<key>destination</key>\n"
                          "\t<string>upload</string>\n"
                          "\t<key>teamID</key>\n"
                          "\t<string>%1</string>\n"
                          "\t<key>signingStyle</key>\n"
                          "\t<string>automatic</string>\n"
                          "\t<key>manageAppVersionAndBuildNumber</key>\n"
                          "\t<true/>\n"
                          "\t<key>uploadSymbols</key>\n"
                          "\t<true/>\n"
                          "</dict>\n"
                          "</plist>\n")
        .arg(teamID.toHtmlEscaped())
        .toUtf8();
}

QString describeUploadError(const QString &output)
{
    const QString lower = output.toLower();
    const auto holds = [&lower](const char *words) { return lower.contains(QLatin1String(words)); };
    const auto holdsAny = [&holds](std::initializer_list<const char *> words) {
        return std::any_of(words.begin(), words.end(), holds);
    };
    // the unknown-app wording of the upload tool and of App Store Connect; "bundle", "not" and
    // "found" alone also hold for a missing icon or a compile failure
    if (holdsAny({"no suitable application records", "app record", "could not find the app"})) {
        return Kestrova::tr("App Store Connect kennt deine App noch nicht. Leg sie dort einmal an (die Werte stehen "
                            "unten bei Schritt 5) und tippe dann noch einmal auf „Hochladen“.");
    }
    if (holdsAny({"program license agreement", "agreement"})) {
        return Kestrova::tr("Apple möchte, dass du neue Vertragsbedingungen bestätigst. Melde dich bei "
                            "developer.apple.com an, bestätige sie und versuch es noch einmal.");
    }
    if (holdsAny({"not a member", "paid", "no team", "membership"})) {
        return Kestrova::tr("Zum Hochladen brauchst du eine Mitgliedschaft im Apple Developer Program (99 € im "
                            "Jahr). Mit einem kostenlosen Account kannst du nur auf deinem iPhone testen.");
    }
    if (holdsAny({"no account", "signing", "provisioning"})) {
        return Kestrova::tr("Xcode konnte die App nicht signieren. Öffne Xcode › Einstellungen › Accounts und prüfe, "
                            "ob deine Apple-ID dort angemeldet ist.");
    }
    // the real refusal of a reused build number names the key: "The value for key CFBundleVersion
    // [3] … must contain a higher version than that of the previously uploaded version [3]."
    if (holdsAny({"already been used", "bundle version"}) ||
        (holds("cfbundleversion") && holdsAny({"higher version", "previously uploaded"}))) {
        return Kestrova::tr("Diese Version wurde schon hochgeladen. Probier es einfach noch einmal, die Build-Nummer "
                            "wird automatisch erhöht.");
    }
    return Kestrova::tr("Das Hochladen hat nicht geklappt:\n%1")
        .arg(Characters::last(Simulator::buildErrors(output), 600));
}

QCoro::Task<std::optional<QString>> publish(std::shared_ptr<Project> project, StepSink progress, Runner::Cancel cancel)
{
    const std::optional<QString> found = co_await Phone::developmentTeam(cancel);
    if (cancel.isCancelled()) {
        co_return stopped();
    }
    if (!found) {
        co_return Kestrova::tr("Damit deine App aufs iPhone darf, muss Xcode sie mit deiner Apple-ID signieren. "
                               "Öffne einmal Xcode › Einstellungen › Accounts und füge dort deine Apple-ID hinzu. Ein "
                               "kostenloser Account reicht zum Testen.");
    }
    const QString team = *found;
    markNoEncryption(*project);

    const ProjectInfo info = project->info();
    const QString app = QFileInfo(project->appDir()).absoluteFilePath();
    const auto linkStep = [info, app, cancel] {
        if (!cancel.isCancelled()) {
            Scaffold::ensureLinked(info, app);
        }
    };
    co_await Runner::onPool(linkStep);
    const QDir build(QFileInfo(folder(*project)).absoluteFilePath() + QStringLiteral("/build"));
    // a stopped upload leaves the folder to the operation after it
    const auto clear = [top = project->dir(), path = build.path(), cancel]() -> std::optional<QString> {
        if (cancel.isCancelled()) {
            return std::nullopt;
        }
        return makeEmptyFolder(top, path);
    };
    if (const std::optional<QString> refused = co_await Runner::onPool(clear)) {
        co_return refused;
    }

    showStep(progress, Kestrova::tr("Baue die App-Store-Version …"));
    const QString archivePath = build.filePath(info.target + QStringLiteral(".xcarchive"));
    const QStringList archive{QStringLiteral("xcodebuild"),
                              QStringLiteral("-project"),
                              info.target + QStringLiteral(".xcodeproj"),
                              QStringLiteral("-scheme"),
                              info.target,
                              QStringLiteral("-configuration"),
                              QStringLiteral("Release"),
                              QStringLiteral("-destination"),
                              QStringLiteral("generic/platform=iOS"),
                              QStringLiteral("-archivePath"),
                              archivePath,
                              QStringLiteral("-derivedDataPath"),
                              QDir(app).filePath(QStringLiteral(".build")),
                              QStringLiteral("-allowProvisioningUpdates"),
                              QStringLiteral("DEVELOPMENT_TEAM=") + team,
                              QStringLiteral("CODE_SIGN_STYLE=Automatic"),
                              QStringLiteral("-quiet"),
                              QStringLiteral("archive")};
    const std::optional<QString> workingFolder = app;
    const ShellResult archived = co_await Runner::run(Tools::xcrun(), archive, workingFolder, cancel);
    if (cancel.isCancelled()) {
        co_return stopped();
    }
    if (archived.status != 0) {
        co_return describeUploadError(archived.out);
    }

    const QString options = build.filePath(QStringLiteral("ExportOptions.plist"));
    // a failed write shows in the export's own output
    [[maybe_unused]] const auto ignored = ProjectPaths::write(project->dir(), options, exportOptions(team));

    showStep(progress, Kestrova::tr("Lade zu App Store Connect hoch …"));
    const QStringList exportArchive{QStringLiteral("xcodebuild"),
                                    QStringLiteral("-exportArchive"),
                                    QStringLiteral("-archivePath"),
                                    archivePath,
                                    QStringLiteral("-exportOptionsPlist"),
                                    options,
                                    QStringLiteral("-exportPath"),
                                    build.filePath(QStringLiteral("export")),
                                    QStringLiteral("-allowProvisioningUpdates")};
    const ShellResult exported = co_await Runner::run(Tools::xcrun(), exportArchive, workingFolder, cancel);
    if (exported.status != 0) {
        co_return describeUploadError(exported.out);
    }

    ProjectInfo uploaded = project->info();
    uploaded.uploaded = QDateTime::currentDateTimeUtc();
    project->setInfo(uploaded);
    project->save();
    co_return std::nullopt;
}

} // namespace AppStore
