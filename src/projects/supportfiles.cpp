#include "projects/scaffold.h"

#include "platform/projectpaths.h"
#include "platform/textfiles.h"
#include "projects/fileerror.h"
#include "projects/packagearchive.h"
#include "projects/scaffoldfiles.h"
#include "projects/scaffoldtemplates.h"
#include "runner/runner.h"
#include "runner/tools.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace Scaffold {
namespace {

const QString s_packagePath = QStringLiteral("Packages/Quillstone");
const QString s_linkScript = QStringLiteral(".kestrova/link-quillstone.py");

// Every entry below `folder`, hidden ones included, listed in full before any is read. Linked
// folders are not entered and linked files are left out, so the walk stays inside the sources.
QStringList sourceFiles(const QString &folder)
{
    QStringList files;
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        const QFileInfo entry = entries.fileInfo();
        if (!entry.isSymLink() && entry.isFile()) {
            files << path;
        }
    }
    return files;
}

// The project folder that holds the app folder: where following links stops.
QString projectFolderOf(const QString &appDir)
{
    return QFileInfo(QDir(appDir).absolutePath()).path();
}

void writeText(const QString &top, const QString &path, const QString &text)
{
    if (const std::optional<QString> error = ProjectPaths::write(top, path, text.toUtf8())) {
        throw FileError(path, *error);
    }
}

void makeFolders(const QString &top, const QString &path)
{
    if (const std::optional<QString> error = ProjectPaths::makeFolders(top, path)) {
        throw FileError(path, *error);
    }
}

bool importsPackage(const QString &path)
{
    if (QFileInfo(path).suffix() != QLatin1String("swift")) {
        return false;
    }
    const std::optional<QString> text = TextFiles::readUtf8(path);
    return text && text->contains(QLatin1String("import Quillstone"));
}

} // namespace

QString agentNotes(const ProjectInfo &info)
{
    return ScaffoldFiles::fill(ScaffoldTemplates::agentNotes(),
                               {{QStringLiteral("NAME"), info.nameOnOneLine()}, {QStringLiteral("T"), info.target}});
}

void writeSupportFiles(const ProjectInfo &info, const QString &appDir)
{
    const QDir app(appDir);
    // links below the project folder are not followed: a linked app/ or .kestrova/ gets nothing
    const QString top = projectFolderOf(appDir);
    writeText(top, app.filePath(QStringLiteral("CLAUDE.md")), agentNotes(info));
    writeText(top, app.filePath(QStringLiteral("AGENTS.md")), agentNotes(info));
    makeFolders(top, app.filePath(QStringLiteral(".kestrova")));
    writeText(top, app.filePath(s_linkScript), ScaffoldTemplates::linkScript());

    // once unpacked, the package is never replaced: the agent may have read or changed it
    const QString manifest = app.filePath(s_packagePath + QStringLiteral("/Package.swift"));
    if (QFileInfo::exists(manifest)) {
        return;
    }
    const std::optional<QString> archive = PackageArchive::path();
    if (!archive) {
        return;
    }
    const QString packages = app.filePath(QStringLiteral("Packages"));
    makeFolders(top, packages);
    // ditto unpacks where it is told, so a linked package folder is refused before it runs, and a
    // linked example folder goes before ditto could write into it
    if (const std::optional<QString> refused = ProjectPaths::checkFolders(top, manifest)) {
        throw FileError(manifest, *refused);
    }
    const QString example = app.filePath(s_packagePath + QStringLiteral("/Example"));
    [[maybe_unused]] const auto before = ProjectPaths::remove(top, example);
    // a failed unpacking leaves Package.swift missing, so the next call tries again
    Runner::runSync(Tools::ditto(), {QStringLiteral("-x"), QStringLiteral("-k"), *archive, packages});
    [[maybe_unused]] const auto after = ProjectPaths::remove(top, example);
}

void ensureLinked(const ProjectInfo &info, const QString &appDir)
{
    try {
        writeSupportFiles(info, appDir);
    } catch (const FileError &) {
        // the build goes ahead; a missing package then shows as its compiler errors
    }
    const QDir app(appDir);
    const QString project = app.filePath(info.target + QStringLiteral(".xcodeproj/project.pbxproj"));
    if (TextFiles::readUtf8(project).value_or(QString()).contains(s_packagePath)) {
        return;
    }
    for (const QString &path : sourceFiles(app.filePath(info.target))) {
        if (importsPackage(path)) {
            Runner::runSync(Tools::python3(), {s_linkScript}, appDir);
            return;
        }
    }
}

} // namespace Scaffold
