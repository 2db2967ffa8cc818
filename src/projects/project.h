#pragma once

#include "projects/chatmessage.h"
#include "projects/projectinfo.h"
#include "runner/cancel.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class ChatWriter;

// One app project, identified by its folder name. Owned through std::shared_ptr; changed on the
// GUI thread only; every change is followed by save().
class Project : public QObject, public std::enable_shared_from_this<Project>
{
    Q_OBJECT

public:
    Project(const QString &dir, const ProjectInfo &info, const QList<ChatMessage> &messages,
            bool unreadableChat = false);

    // The folder's name; the identity of the project in lists and selections.
    QString id() const { return m_id; }
    QString dir() const { return m_dir; }
    // The generated Xcode project: dir() + "/app".
    QString appDir() const;

    const ProjectInfo &info() const { return m_info; }
    void setInfo(const ProjectInfo &info);

    const QList<ChatMessage> &messages() const { return m_messages; }
    void setMessages(const QList<ChatMessage> &messages);
    void append(const ChatMessage &message);

    // Writes "project.json" at once and "chat.json" in the background, in order; failures are
    // dropped. Does nothing once detached.
    void save();
    // Writes "project.json" only; true when it reached the disk.
    bool saveInfo();
    // Blocks until every save so far, of any project, has reached the disk.
    static void waitForAllSaves();

    // The project's folder has gone to the Trash: nothing of it is written any more, and whoever
    // works on it ends what runs (detached() tells them).
    void detach();
    bool isDetached() const { return m_detached; }

    // The children of the operation that runs on the project, or ran last; its folder goes to the
    // Trash only once they have ended, since they may still write into it.
    const Runner::Cancel &commands() const { return m_commands; }
    void setCommands(const Runner::Cancel &commands) { m_commands = commands; }

    // Whether the simulator build product exists (checked on every call).
    bool isBuilt() const;

Q_SIGNALS:
    void infoChanged();
    // The whole list was replaced.
    void messagesChanged();
    void detached();
    // One entry was added at the end of the list.
    void messageAppended();

private:
    void setAsideUnreadableChat();

    QString m_id;
    QString m_dir;
    ProjectInfo m_info;
    QList<ChatMessage> m_messages;
    bool m_unreadableChat = false;
    bool m_detached = false;
    std::shared_ptr<ChatWriter> m_chatWriter;
    // how many entries, from the front, the writer already holds; none after a replacement
    qsizetype m_written = -1;
    Runner::Cancel m_commands;
};

using ProjectPtr = std::shared_ptr<Project>;
