#include "projects/project.h"

#include "platform/textfiles.h"
#include "projects/chatwriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

Project::Project(const QString &dir, const ProjectInfo &info, const QList<ChatMessage> &messages, bool unreadableChat)
    : m_id(QFileInfo(dir).fileName())
    , m_dir(dir)
    , m_info(info)
    , m_messages(messages)
    , m_unreadableChat(unreadableChat)
    , m_chatWriter(std::make_shared<ChatWriter>(QDir(dir).filePath(QStringLiteral("chat.json"))))
{
}

QString Project::appDir() const
{
    return QDir(m_dir).filePath(QStringLiteral("app"));
}

void Project::setInfo(const ProjectInfo &info)
{
    if (m_info == info) {
        return;
    }
    m_info = info;
    Q_EMIT infoChanged();
}

void Project::setMessages(const QList<ChatMessage> &messages)
{
    if (m_messages == messages) {
        return;
    }
    m_messages = messages;
    m_written = -1;
    Q_EMIT messagesChanged();
}

void Project::append(const ChatMessage &message)
{
    m_messages.append(message);
    Q_EMIT messageAppended();
}

bool Project::saveInfo()
{
    if (m_detached) {
        return false;
    }
    return !TextFiles::writeAtomically(QDir(m_dir).filePath(QStringLiteral("project.json")), m_info.encode());
}

void Project::save()
{
    // a folder of the same name may belong to a new project by now
    if (m_detached) {
        return;
    }
    saveInfo();
    // a chat that could not be read is set aside before it would be overwritten
    if (m_unreadableChat) {
        setAsideUnreadableChat();
    }
    // the writer is handed what changed since the last save, never the whole chat again
    if (m_written < 0) {
        m_chatWriter->replaceAll(m_messages);
    } else {
        m_chatWriter->append(m_messages.sliced(m_written));
    }
    m_written = m_messages.size();
}

void Project::waitForAllSaves()
{
    ChatWriter::waitForAll();
}

void Project::detach()
{
    if (m_detached) {
        return;
    }
    m_detached = true;
    m_chatWriter->stop();
    Q_EMIT detached();
}

void Project::setAsideUnreadableChat()
{
    const QString chat = QDir(m_dir).filePath(QStringLiteral("chat.json"));
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    QString aside = chat + QStringLiteral(".unreadable-") + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n) {
        aside = chat + QStringLiteral(".unreadable-%1-%2").arg(stamp).arg(n);
    }
    if (!QFileInfo::exists(chat) || QFile::rename(chat, aside)) {
        m_unreadableChat = false;
    }
}

bool Project::isBuilt() const
{
    return QFileInfo::exists(QDir(m_dir).filePath(QStringLiteral("app/.build/Build/Products/Debug-iphonesimulator/") +
                                                  m_info.target + QStringLiteral(".app")));
}
