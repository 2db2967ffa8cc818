#include "projects/projectstore.h"

#include "platform/textfiles.h"
#include "projects/chatwriter.h"
#include "runner/runner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <numeric>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <new>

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

ProjectStore::~ProjectStore()
{
    *m_stopReading = true;
}

namespace {

// A project as read from its folder, before it becomes a Project on the GUI thread.
struct LoadedProject
{
    QString dir;
    ProjectInfo info;
    QByteArray infoBytes;
    TextFiles::FileStamp infoStamp;
};

std::optional<LoadedProject> loadProject(const QString &dir)
{
    // one folder that cannot be held in memory is one project that cannot be read, never the end
    try {
        LoadedProject project{dir, {}, {}, {}};
        const auto infoBytes = TextFiles::readBytes(TextFiles::inFolder(dir, u"project.json"),
                                                    TextFiles::smallFileLimit, &project.infoStamp);
        if (!infoBytes) {
            return std::nullopt;
        }
        const auto info = ProjectInfo::decode(*infoBytes);
        if (!info) {
            return std::nullopt;
        }
        project.info = *info;
        project.infoBytes = *infoBytes;
        return project;
    } catch (const std::bad_alloc &) {
        return std::nullopt;
    }
}

} // namespace

namespace {

// A stopped child is killed after the grace; what is still there well after that is not waited for.
constexpr auto s_longestRemovalWait = Runner::Cancel::killGrace + std::chrono::seconds(10);

std::mutex &removalsLock()
{
    static std::mutex s_lock;
    return s_lock;
}

// The folders still on their way to the Trash.
QList<QFuture<void>> &removals()
{
    static QList<QFuture<void>> s_removals;
    return s_removals;
}

void moveToTrash(const QString &dir)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // without the data folder the Trash cannot be made, and the folder would move into the working folder
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
#endif
    QFile::moveToTrash(dir);
}

} // namespace

void ProjectStore::load()
{
    QDir().mkpath(root());
    const QString folder = root();
    const QStringList names = TextFiles::namesIn(folder);
    // the folders are read and decoded side by side, each into its own place, so the results keep
    // the listing order and the list never grows while they come in
    // each reading thread also works out the key its project is sorted by, so the GUI thread
    // only puts them in order and makes the Projects
    struct Read
    {
        std::optional<LoadedProject> project;
        qint64 created = 0;
    };
    QList<Read> read(names.size());
    Read *const places = read.data();
    Runner::forEachOnPool(names.size(), [&folder, &names, places](qsizetype i) {
        places[i].project = loadProject(TextFiles::inFolder(folder, names.at(i)));
        if (places[i].project) {
            places[i].created = places[i].project->info.created.toMSecsSinceEpoch();
        }
    });
    read.removeIf([](const Read &entry) { return !entry.project; });
    std::stable_sort(read.begin(), read.end(), [](const Read &a, const Read &b) { return a.created > b.created; });
    QList<ProjectPtr> loaded;
    loaded.reserve(read.size());
    for (const Read &entry : read) {
        const LoadedProject &project = *entry.project;
        loaded.append(std::make_shared<Project>(project.dir, project.info, project.infoBytes,
                                                std::optional<TextFiles::FileStamp>(project.infoStamp)));
    }
    setProjects(loaded);
    m_chatsUnread = true;
}

void ProjectStore::readChatsInBackground()
{
    if (!std::exchange(m_chatsUnread, false)) {
        return;
    }
    // a project made since has its chat already
    QList<std::weak_ptr<ChatWriter>> writers;
    writers.reserve(m_projects.size());
    for (const ProjectPtr &project : std::as_const(m_projects)) {
        if (!project->isChatLoaded()) {
            writers.append(project->writer());
        }
    }
    ChatWriter::loadInOrder(std::move(writers), m_stopReading);
}

void ProjectStore::waitForChats()
{
    for (const ProjectPtr &project : std::as_const(m_projects)) {
        project->loadChat();
    }
}

void ProjectStore::remove(const ProjectPtr &project)
{
    if (!project) {
        return;
    }
    // ends what runs on it before its folder goes, and keeps it from writing a new project's folder
    project->detach();
    QList<ProjectPtr> kept;
    for (const ProjectPtr &p : m_projects) {
        if (p->id() != project->id()) {
            kept.append(p);
        } else {
            p->detach();
        }
    }
    setProjects(kept);
    const Runner::Cancel commands = project->commands();
    const QString dir = project->dir();
    if (commands.hasEnded()) {
        moveToTrash(dir);
        return;
    }
    // a stopped child may still write into the folder by its path until it has ended
    const std::lock_guard guard(removalsLock());
    removals().removeIf([](const QFuture<void> &removal) { return removal.isFinished(); });
    removals().append(Runner::onPool([commands, dir] {
        commands.waitUntilEnded(s_longestRemovalWait);
        moveToTrash(dir);
    }));
}

void ProjectStore::waitForRemovals()
{
    QList<QFuture<void>> pending;
    {
        const std::lock_guard guard(removalsLock());
        pending.swap(removals());
    }
    for (QFuture<void> &removal : pending) {
        removal.waitForFinished();
    }
    Runner::Handover::take();
}

void ProjectStore::setProjects(const QList<ProjectPtr> &projects)
{
    m_projects = projects;
    Q_EMIT projectsChanged();
}
