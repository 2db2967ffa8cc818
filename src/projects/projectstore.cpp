#include "projects/projectstore.h"

#include "platform/textfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

ProjectStore::ProjectStore(QObject *parent)
    : QObject(parent)
{
    load();
}

QString ProjectStore::root()
{
    static const QString s_root = [] {
        QString documents = QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0);
        if (documents.isEmpty()) {
            documents = QDir::homePath() + QStringLiteral("/Documents");
        }
        return QDir(documents).filePath(QStringLiteral("Kestrova"));
    }();
    return s_root;
}

ProjectPtr ProjectStore::find(const QString &id) const
{
    for (const ProjectPtr &project : m_projects) {
        if (project->id() == id) {
            return project;
        }
    }
    return nullptr;
}

namespace {

std::optional<QByteArray> readBytes(const QString &path)
{
    return TextFiles::readBytes(path);
}

ProjectPtr loadProject(const QString &dir)
{
    const auto infoBytes = readBytes(QDir(dir).filePath(QStringLiteral("project.json")));
    if (!infoBytes) {
        return nullptr;
    }
    const auto info = ProjectInfo::decode(*infoBytes);
    if (!info) {
        return nullptr;
    }
    const QString chatPath = QDir(dir).filePath(QStringLiteral("chat.json"));
    std::optional<QList<ChatMessage>> messages;
    bool unreadable = false;
    if (QFileInfo::exists(chatPath)) {
        const auto chatBytes = readBytes(chatPath);
        messages = chatBytes ? ChatMessage::decodeList(*chatBytes) : std::nullopt;
        unreadable = !messages.has_value();
    }
    return std::make_shared<Project>(dir, *info, messages.value_or(QList<ChatMessage>{}), unreadable);
}

} // namespace

void ProjectStore::load()
{
    QDir().mkpath(root());
    QList<ProjectPtr> loaded;
    QDirIterator entries(root(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        if (ProjectPtr project = loadProject(entries.next())) {
            loaded.append(project);
        }
    }
    std::stable_sort(loaded.begin(), loaded.end(),
                     [](const ProjectPtr &a, const ProjectPtr &b) { return a->info().created > b->info().created; });
    setProjects(loaded);
}

void ProjectStore::remove(const ProjectPtr &project)
{
    if (!project) {
        return;
    }
    QFile::moveToTrash(project->dir());
    QList<ProjectPtr> kept;
    for (const ProjectPtr &p : m_projects) {
        if (p->id() != project->id()) {
            kept.append(p);
        }
    }
    setProjects(kept);
}

void ProjectStore::setProjects(const QList<ProjectPtr> &projects)
{
    m_projects = projects;
    Q_EMIT projectsChanged();
}
