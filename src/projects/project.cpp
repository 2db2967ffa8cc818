#include "projects/project.h"

#include "platform/textfiles.h"
#include "projects/chatwriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The folder's own name: what follows its last separator.
QString folderName(const QString &dir)
{
    return dir.sliced(dir.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

Project::Project(const QString &dir, const ProjectInfo &info, const QList<ChatMessage> &messages)
    : m_id(folderName(dir))
    , m_dir(dir)
    , m_info(info)
    , m_messages(messages)
    , m_chatWriter(std::make_shared<ChatWriter>(dir, messages))
{
}

Project::Project(const QString &dir, const ProjectInfo &info, const QByteArray &infoBytes,
                 const std::optional<TextFiles::FileStamp> &infoStamp)
    : m_id(folderName(dir))
    , m_dir(dir)
    , m_info(info)
    , m_chatLoaded(false)
    , m_written(0)
    , m_readInfo(infoBytes)
    , m_readInfoStamp(infoStamp)
{
}

ChatWriter &Project::chatWriter()
{
    // made on first use: a long list of projects shows before any of them has one
    if (!m_chatWriter) {
        m_chatWriter = std::make_shared<ChatWriter>(m_dir);
        m_chatWriter->rememberInfo(std::exchange(m_readInfo, QByteArray()), m_readInfoStamp);
        if (m_detached) {
            m_chatWriter->stop();
        }
    }
    return *m_chatWriter;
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

void Project::readChatSoon()
{
    if (!m_chatLoaded) {
        listen();
        chatWriter().loadInBackground();
    }
}

void Project::loadChat()
{
    if (!m_chatLoaded) {
        listen();
        chatWriter().loadNow();
        takeLoadedChat();
    }
}

std::weak_ptr<ChatWriter> Project::writer()
{
    listen();
    chatWriter();
    return m_chatWriter;
}

bool Project::saveInfo()
{
    if (m_detached) {
        return false;
    }
    listen();
    return !chatWriter().writeInfoNow(m_info.encode());
}

void Project::save()
{
    // a folder of the same name may belong to a new project by now
    if (m_detached) {
        return;
    }
    listen();
    chatWriter().writeInfo(m_info.encode());
    // the writer is handed what changed since the last save, never the whole chat again; it adds
    // it after the entries it reads first
    if (m_written < 0) {
        chatWriter().replaceAll(m_messages);
    } else {
        chatWriter().append(m_messages.sliced(m_written));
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
    if (m_chatWriter) {
        m_chatWriter->stop();
    }
    Q_EMIT detached();
}

namespace {

// Runs `apply` on the project on the GUI thread, if it still exists then.
void postTo(const std::weak_ptr<Project> &project, std::function<void(Project &)> apply)
{
    QCoreApplication *const app = QCoreApplication::instance();
    if (!app) {
        return;
    }
    QMetaObject::invokeMethod(
        app,
        [project, apply = std::move(apply)] {
            if (const ProjectPtr owner = project.lock()) {
                apply(*owner);
            }
        },
        Qt::QueuedConnection);
}

} // namespace

void Project::listen()
{
    const std::weak_ptr<Project> self = weak_from_this();
    if (m_listening || self.expired()) {
        return;
    }
    m_listening = true;
    chatWriter().setListeners([self] { postTo(self, [](Project &project) { project.takeLoadedChat(); }); },
                              [self](std::optional<QString> failure) {
                                  postTo(self, [failure](Project &project) { project.setSaveFailure(failure); });
                              });
}

void Project::takeLoadedChat()
{
    std::optional<ChatWriter::Loaded> loaded = chatWriter().takeLoaded();
    if (!loaded || m_chatLoaded) {
        return;
    }
    m_chatLoaded = true;
    // entries added before the chat was read follow the read ones, unless the list was replaced
    if (m_written >= 0 && !loaded->messages.isEmpty()) {
        m_written += loaded->messages.size();
        loaded->messages += m_messages;
        m_messages = std::move(loaded->messages);
    }
    Q_EMIT messagesChanged();
    Q_EMIT chatLoaded();
}

void Project::setSaveFailure(const std::optional<QString> &failure)
{
    if (m_saveFailure == failure) {
        return;
    }
    m_saveFailure = failure;
    Q_EMIT saveFailureChanged();
}

bool Project::isBuilt() const
{
    return QFileInfo::exists(QDir(m_dir).filePath(QStringLiteral("app/.build/Build/Products/Debug-iphonesimulator/") +
                                                  m_info.target + QStringLiteral(".app")));
}
