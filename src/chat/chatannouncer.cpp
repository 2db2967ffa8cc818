#include "chat/chatannouncer.h"

#include "chat/bubble.h"
#include "platform/accessibleannouncer.h"
#include "platform/l10n.h"
#include "projects/project.h"

#include <QElapsedTimer>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTimer>
#include <QWidget>

#include <utility>

ChatAnnouncer::ChatAnnouncer(WorkspacePtr workspace, QWidget *source)
    : QObject(source)
    , m_workspace(std::move(workspace))
    , m_source(source)
{
    setObjectName(QStringLiteral("chatAnnouncer"));
    m_clock = [] {
        static QElapsedTimer s_steady = [] {
            QElapsedTimer timer;
            timer.start();
            return timer;
        }();
        return s_steady.elapsed();
    };
    m_turnTimer = new QTimer(this);
    m_turnTimer->setSingleShot(true);
    connect(m_turnTimer, &QTimer::timeout, this, &ChatAnnouncer::announceTurnWhenDue);
    // a screen opened on a busy workspace says nothing of work that began before it
    m_saidBusy = m_workspace->busy();
    connect(m_workspace->project().get(), &Project::messageAppended, this, &ChatAnnouncer::entryAdded);
    connect(m_workspace.get(), &Workspace::busyChanged, this, &ChatAnnouncer::announceTurnWhenDue);
}

void ChatAnnouncer::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

qint64 ChatAnnouncer::now() const
{
    return m_clock();
}

QString ChatAnnouncer::firstSentences(const QString &text, qsizetype length)
{
    const QString line = text.simplified();
    if (line.size() <= length) {
        return line;
    }
    QTextBoundaryFinder sentences(QTextBoundaryFinder::Sentence, line);
    qsizetype end = 0;
    for (qsizetype next = sentences.toNextBoundary(); next > 0 && next <= length; next = sentences.toNextBoundary()) {
        end = next;
    }
    if (end > 0) {
        return line.left(end).trimmed();
    }
    // one long sentence: up to the last word that fits, marked as cut
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, line);
    words.setPosition(length);
    qsizetype cut = words.isAtBoundary() ? length : words.toPreviousBoundary();
    if (cut <= 0) {
        cut = length;
    }
    return line.left(cut).trimmed() + QStringLiteral(" …");
}

QString ChatAnnouncer::entryText(const ChatMessage &message)
{
    QString text = message.text;
    switch (message.role) {
    case ChatMessage::Role::user:
        return QString();
    case ChatMessage::Role::assistant: {
        // as the answer is shown: its Markdown marks are not read out
        QTextDocument document;
        Bubble::renderMarkdown(&document, message.text);
        text = document.toPlainText();
        break;
    }
    case ChatMessage::Role::status:
    case ChatMessage::Role::error:
        break;
    }
    const QString shortened = firstSentences(text);
    if (shortened.isEmpty()) {
        return QString();
    }
    return QStringLiteral("%1: %2").arg(Bubble::speaker(message.role), shortened);
}

void ChatAnnouncer::entryAdded()
{
    const QList<ChatMessage> &messages = m_workspace->project()->messages();
    // an answer is worded by rendering its Markdown: not while no one listens
    if (messages.isEmpty() || !m_source || !AccessibleAnnouncer::isHeard()) {
        return;
    }
    AccessibleAnnouncer::announce(m_source, entryText(messages.constLast()));
}

void ChatAnnouncer::announceTurnWhenDue()
{
    const bool busy = m_workspace->busy();
    if (busy == m_saidBusy) {
        // back where it was last said (a stretch that began and ended within the spacing)
        m_turnTimer->stop();
        return;
    }
    const qint64 wait = m_saidOnce ? m_saidAt + kTurnSpacing - now() : 0;
    if (wait > 0) {
        if (!m_turnTimer->isActive()) {
            m_turnTimer->start(int(wait));
        }
        return;
    }
    m_turnTimer->stop();
    m_saidBusy = busy;
    m_saidAt = now();
    m_saidOnce = true;
    if (!m_source) {
        return;
    }
    const QString step = m_workspace->step();
    if (busy) {
        AccessibleAnnouncer::announce(m_source, step.isEmpty() ? Kestrova::tr("Kestrova arbeitet …") : step);
    } else {
        AccessibleAnnouncer::announce(m_source, Kestrova::tr("Kestrova ist fertig."));
    }
}
