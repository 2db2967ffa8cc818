#pragma once

#include "projects/project.h"

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

// The list of projects, loaded once from the project root and kept newest first.
class ProjectStore : public QObject
{
    Q_OBJECT

public:
    // Loads every project at once.
    explicit ProjectStore(QObject *parent = nullptr);
    ~ProjectStore() override;

    // "Kestrova" in the person's Documents folder; worked out once per process.
    static QString root();

    const QList<ProjectPtr> &projects() const { return m_projects; }
    // The project with this folder name, or null.
    ProjectPtr find(const QString &id) const;

    // Reads every project's "project.json" from the root and publishes them, newest created
    // first; their chats are read when they are needed, or by readChatsInBackground().
    void load();
    // Reads the chats of the projects load() published, newest first, one after another in the
    // background; once per load. A window asks for it once it is on screen.
    void readChatsInBackground();
    // Blocks until every project's chat has been read.
    void waitForChats();

    // Makes a new project (folder, scaffold, both files) and puts it first; throws FileError.
    ProjectPtr create(const QString &name);
    // The Xcode target name for a display name.
    static QString targetName(const QString &name);

    // Detaches the project (what runs on it ends, nothing of it is written any more), drops it
    // from the list and moves its folder to the Trash once the children of its stopped operation
    // have ended (in the background, when they still run; a failed move is dropped).
    void remove(const ProjectPtr &project);
    // Blocks until every folder that remove() still has to move has gone to the Trash.
    static void waitForRemovals();

Q_SIGNALS:
    void projectsChanged();

private:
    void setProjects(const QList<ProjectPtr> &projects);

    QList<ProjectPtr> m_projects;
    // whether readChatsInBackground() has yet to hand the chats load() found to the background
    bool m_chatsUnread = false;
    // ends the reading of the chats in the background
    std::shared_ptr<std::atomic_bool> m_stopReading = std::make_shared<std::atomic_bool>(false);
};
