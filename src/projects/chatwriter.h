#pragma once

#include "platform/textfiles.h"
#include "projects/chatmessage.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// Reads and writes one project's "project.json" and "chat.json" on the runner's pool, one step
// after another in the order they were asked. New entries are added in place of the chat's
// closing bracket and synced, so a save costs what changed; the whole chat is written again
// (atomically) only when the list was replaced, when the file on the disk is not the one written
// last, or after an addition failed. "project.json" is written when its bytes change.
class ChatWriter : public std::enable_shared_from_this<ChatWriter>
{
public:
    // What reading "chat.json" gave.
    struct Loaded
    {
        QList<ChatMessage> messages;
    };

    // For a project whose chat is still on the disk: it is read before anything is written.
    explicit ChatWriter(QString dir);
    // For a project whose chat is `messages` already, whatever the disk holds.
    ChatWriter(QString dir, const QList<ChatMessage> &messages);

    // What the writer tells its project, on a pool thread: the chat has been read (take it with
    // takeLoaded()); a round of writes ended (with the reason when one of them failed).
    void setListeners(std::function<void()> loaded, std::function<void(std::optional<QString>)> saved);

    // "project.json" as read at start, so the same bytes are not written again.
    void rememberInfo(const QByteArray &bytes, const std::optional<TextFiles::FileStamp> &stamp);

    // Reads the chat on the pool unless that has begun.
    void loadInBackground();
    // Reads the chat on this thread unless that has begun, and waits until it has been read.
    void loadNow();
    bool isLoaded() const;
    // What was read, once.
    std::optional<Loaded> takeLoaded();
    // Reads the chats of `writers` one after another on the pool, until `cancelled` is set.
    static void loadInOrder(QList<std::weak_ptr<ChatWriter>> writers, std::shared_ptr<std::atomic_bool> cancelled);

    // The next round writes these bytes to "project.json" when they differ from what is there.
    void writeInfo(const QByteArray &bytes);
    // Writes "project.json" now, after what was asked before; the reason when it failed.
    std::optional<QString> writeInfoNow(const QByteArray &bytes);
    // The chat holds exactly `messages` after the next round.
    void replaceAll(const QList<ChatMessage> &messages);
    // The chat holds what it held so far, then `messages`, after the next round.
    void append(const QList<ChatMessage> &messages);

    // Waits until what was asked so far is written; the writer writes nothing afterwards (its
    // folder may belong to another project by then).
    void stop();

    // Blocks until every writer's requests so far are on the disk (before the process ends).
    static void waitForAll();

private:
    void schedule();
    // Runs the writer on the pool; called with the mutex held.
    void startOnPool();
    // After a step on the caller's thread: the pool goes on with what was asked meanwhile.
    void handOff();
    void run();
    // Reads the chat, on whichever thread claimed it; the mutex is not held.
    void readChat();
    // Works off the requests until none is left; called with the mutex held.
    void drain(std::unique_lock<std::mutex> &lock);
    std::optional<QString> writeInfoFile(const QByteArray &bytes);
    std::optional<QString> writeChat(std::optional<QList<ChatMessage>> replacement, const QList<ChatMessage> &appended);
    bool appendToFile(const QList<ChatMessage> &appended);
    std::optional<QString> rewriteChat();
    // Renames the chat as read out of the way; the reason when that failed.
    std::optional<QString> setAside();

    QString infoPath() const;
    QString chatPath() const;

    // the project's folder; the file paths are made from it when needed, so a project that is
    // only listed holds no more than its folder's name
    const QString m_dir;

    mutable std::mutex m_mutex; // standard ones, so a sanitizer sees the waits too
    std::condition_variable m_idle;
    std::function<void()> m_onLoaded;
    std::function<void(std::optional<QString>)> m_onSaved;
    // requests not yet taken by a round
    std::optional<QByteArray> m_info;
    bool m_chatAsked = false;
    std::optional<QList<ChatMessage>> m_replacement;
    QList<ChatMessage> m_appended;
    bool m_pending = false;
    // a thread reads or writes now; requests that wait for the disk are counted by waitForAll()
    bool m_running = false;
    bool m_counted = false;
    bool m_stopped = false;
    bool m_loaded = false;
    std::optional<Loaded> m_loadedChat;
    std::optional<QString> m_reported;

    // the side of the thread that runs: the whole list, and the files as last read or written
    QList<ChatMessage> m_all;
    // what happens to the file as read before the next write: it did not decode, or decoded only
    // in part, and is renamed aside; it could not be held in memory, and is never written
    enum class Aside { none, unreadable, cut, keep };
    Aside m_aside = Aside::none;
    std::optional<TextFiles::FileStamp> m_chatStamp; // none: the next write is a whole one
    qsizetype m_closing = 0;
    std::optional<QString> m_chatFailure;
    std::optional<QString> m_infoFailure;
    std::optional<QByteArray> m_infoWritten;
    std::optional<TextFiles::FileStamp> m_infoStamp;
};
