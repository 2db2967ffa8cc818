#pragma once

#include "projects/chatmessage.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

// Writes one project's "chat.json" on the runner's pool: one write after another, each atomic and
// holding the whole list as it stood at the latest request. Each entry is encoded once, so a
// request costs the caller what changed, never what the whole chat is.
class ChatWriter : public std::enable_shared_from_this<ChatWriter>
{
public:
    explicit ChatWriter(QString path);

    // The next write holds exactly `messages`.
    void replaceAll(const QList<ChatMessage> &messages);
    // The next write holds what it held so far, then `messages`.
    void append(const QList<ChatMessage> &messages);

    // Waits until what was asked so far is written; the writer writes nothing afterwards (its
    // folder may belong to another project by then).
    void stop();

    // Blocks until every writer's requests so far are on the disk (before the process ends).
    static void waitForAll();

private:
    void schedule();
    void run();

    const QString m_path;
    // standard ones, so a sanitizer sees the waits of stop() too
    std::mutex m_mutex;
    // requests not yet taken by the pool: a whole list, then entries after it
    std::optional<QList<ChatMessage>> m_replacement;
    QList<ChatMessage> m_appended;
    bool m_pending = false;
    bool m_running = false;
    bool m_stopped = false;
    std::condition_variable m_idle;
    // the pool's side: every entry of the file, encoded
    QList<QByteArray> m_encoded;
};
