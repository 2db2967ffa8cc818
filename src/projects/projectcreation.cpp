#include "projects/projectstore.h"

#include "projects/fileerror.h"
#include "projects/scaffold.h"
#include "projects/scaffoldfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace {

// Diacritic-insensitive folding without a locale: "Café" becomes "Cafe", "ß" stays.
QString withoutDiacritics(const QString &text)
{
    QString kept;
    for (const uint c : text.normalized(QString::NormalizationForm_D).toUcs4()) {
        if (QChar::category(c) != QChar::Mark_NonSpacing) {
            kept += QChar::fromUcs4(c);
        }
    }
    return kept.normalized(QString::NormalizationForm_C);
}

// Letters, marks and numbers of any script.
bool isAlphanumeric(uint c)
{
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

// The first user-perceived character upper-cased in full ("ß" becomes "SS"), the rest unchanged.
QString capitalized(const QString &piece)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, piece);
    const qsizetype end = graphemes.toNextBoundary();
    if (end <= 0) {
        return piece;
    }
    return piece.left(end).toUpper() + piece.mid(end);
}

QString folderName(const QString &name)
{
    static const QRegularExpression outside(QStringLiteral("[^a-z0-9]+"));
    QString folder = withoutDiacritics(name.toLower()).replace(outside, QStringLiteral("-"));
    while (folder.startsWith(QLatin1Char('-'))) {
        folder.remove(0, 1);
    }
    while (folder.endsWith(QLatin1Char('-'))) {
        folder.chop(1);
    }
    return folder.isEmpty() ? QStringLiteral("app") : folder;
}

// Any entry counts as taken, a link that leads nowhere included.
bool taken(const QString &path)
{
    const QFileInfo entry(path);
    return entry.exists() || entry.isSymLink();
}

} // namespace

QString ProjectStore::targetName(const QString &name)
{
    QString joined;
    QString piece;
    const auto flush = [&] {
        if (!piece.isEmpty()) {
            joined += capitalized(piece);
            piece.clear();
        }
    };
    for (const uint c : withoutDiacritics(name).toUcs4()) {
        if (isAlphanumeric(c)) {
            piece += QChar::fromUcs4(c);
        } else {
            flush();
        }
    }
    flush();

    QString target;
    for (const QChar c : joined) {
        if (c.unicode() < 0x80) {
            target += c;
        }
    }
    if (target.isEmpty() || target.front().isDigit()) {
        target.prepend(QStringLiteral("App"));
    }
    return target;
}

ProjectPtr ProjectStore::create(const QString &name)
{
    const QString target = targetName(name);
    const QString folder = folderName(name);
    const QDir rootDir(root());
    QString dir = rootDir.filePath(folder);
    for (int n = 2; taken(dir); ++n) {
        dir = rootDir.filePath(QStringLiteral("%1-%2").arg(folder).arg(n));
    }

    ProjectInfo info;
    info.name = name;
    info.target = target;
    info.bundleID = QStringLiteral("com.example.") + target.toLower() +
                    QString::number(QRandomGenerator::global()->bounded(100, 1000));
    info.created = QDateTime::currentDateTimeUtc();

    ScaffoldFiles::makePath(QDir(dir).filePath(QStringLiteral("screens")));
    Scaffold::create(info, QDir(dir).filePath(QStringLiteral("app")));

    auto project = std::make_shared<Project>(dir, info, QList<ChatMessage>{});
    // without its project.json the project would vanish at the next start, with all typed into it
    if (!project->saveInfo()) {
        throw FileError(QDir(dir).filePath(QStringLiteral("project.json")), QStringLiteral("could not be written"));
    }
    project->save();
    // a new project is whole on the disk before it is listed
    Project::waitForAllSaves();
    QList<ProjectPtr> projects = m_projects;
    projects.prepend(project);
    setProjects(projects);
    return project;
}
