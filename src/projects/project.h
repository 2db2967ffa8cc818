#pragma once

#include "platform/textfiles.h"
#include "projects/chatmessage.h"
#include "projects/projectinfo.h"
#include "runner/cancel.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class ChatWriter;

// One app project, identified by its folder name. Owned through std::shared_ptr; changed on the
// GUI thread only; every change is followed by save().
class Project : public QObject, public std::enable_shared_from_this<Project>
{
    Q_OBJECT

public:
    // A project whose chat is `messages`, whatever the disk holds; its first save writes it whole.
    Project(const QString &dir, const ProjectInfo &info, const QList<ChatMessage> &messages);
    // A project whose chat is still on the disk: it is read on the pool, in the background or
    // before the first save; `infoBytes` is "project.json" as read.
    Project(const QString &dir, const ProjectInfo &info, const QByteArray &infoBytes,
            const std::optional<TextFiles::FileStamp> &infoStamp);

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

    // Whether the chat has been read; until then messages() holds only the entries added since
    // the start, and the read ones come before them (messagesChanged, then chatLoaded).
    bool isChatLoaded() const { return m_chatLoaded; }
    // Has the chat read soon, ahead of the others.
    void readChatSoon();
    // Reads the chat now unless that has begun, and waits for it.
    void loadChat();
    // The writer that reads and writes this project's files, its news sent to this project.
    std::weak_ptr<ChatWriter> writer();

    // Writes "project.json" (when it changed) and what is new in "chat.json" in the background,
    // in order, after the chat has been read. Does nothing once detached.
    void save();
    // Writes "project.json" only, at once; true when it reached the disk.
    bool saveInfo();
    // Why the last save of this project did not reach the disk; none once a later one did.
    const std::optional<QString> &saveFailure() const { return m_saveFailure; }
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
    void chatLoaded();
    void saveFailureChanged();

private:
    void listen();
    ChatWriter &chatWriter();
    void takeLoadedChat();
    void setSaveFailure(const std::optional<QString> &failure);

    QString m_id;
    QString m_dir;
    ProjectInfo m_info;
    QList<ChatMessage> m_messages;
    bool m_chatLoaded = true;
    bool m_detached = false;
    bool m_listening = false;
    std::optional<QString> m_saveFailure;
    std::shared_ptr<ChatWriter> m_chatWriter;
    // how many entries, from the front, the writer already holds besides those it read; none
    // after a replacement
    qsizetype m_written = -1;
    // "project.json" as read, for the writer once it is made
    QByteArray m_readInfo;
    std::optional<TextFiles::FileStamp> m_readInfoStamp;
    Runner::Cancel m_commands;
};

using ProjectPtr = std::shared_ptr<Project>;
