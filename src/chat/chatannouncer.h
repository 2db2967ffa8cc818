#pragma once

#include "agent/workspace.h"
#include "projects/chatmessage.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QTimer;
class QWidget;

// Tells a screen reader what happens in the chat without taking the keys from where they are:
// every new answer, status and error entry (who speaks and its first sentences), and the start and
// end of the workspace's work, those at most once in a few seconds so a busy stretch stays quiet.
class ChatAnnouncer : public QObject
{
    Q_OBJECT

public:
    // Speaks on behalf of `source` (the message list), for the workspace's project.
    ChatAnnouncer(WorkspacePtr workspace, QWidget *source);

    // Milliseconds on a steady clock; replaceable so the spacing can be checked without waiting.
    using Clock = std::function<qint64()>;
    void setClock(Clock clock);

    // The least time between two announcements of the work starting or ending.
    static constexpr qint64 kTurnSpacing = 4000;
    // The length up to which an answer is read in whole sentences.
    static constexpr qsizetype kShortLength = 160;

    // What announces a new entry: who speaks and its text, from a long one its first sentences;
    // empty for the person's own.
    static QString entryText(const ChatMessage &message);
    // `text` on one line, cut after the sentences that fit in `length` characters (the first
    // one at least, cut at a word and marked when it is longer).
    static QString firstSentences(const QString &text, qsizetype length = kShortLength);

    // Says whether the workspace works, when that changed since it was last said and the spacing
    // has passed; the timer calls it when a change had to wait.
    void announceTurnWhenDue();

private:
    void entryAdded();
    qint64 now() const;

    WorkspacePtr m_workspace;
    QPointer<QWidget> m_source;
    Clock m_clock;
    QTimer *m_turnTimer = nullptr;
    // what was said last about the work, and when
    bool m_saidBusy = false;
    qint64 m_saidAt = 0;
    bool m_saidOnce = false;
};
