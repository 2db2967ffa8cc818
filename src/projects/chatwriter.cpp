#include "projects/chatwriter.h"

#include "runner/runner.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <new>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// how many writers have requests that have not reached the disk yet
std::mutex s_countMutex;
std::condition_variable s_allIdle;
int s_running = 0;

QList<QByteArray> encodeEntries(const QList<ChatMessage> &messages)
{
    QList<QByteArray> entries;
    entries.reserve(messages.size());
    for (const ChatMessage &message : messages) {
        entries.append(ChatMessage::encodeEntry(message));
    }
    return entries;
}

} // namespace

ChatWriter::ChatWriter(QString dir)
    : m_dir(std::move(dir))
{
}

QString ChatWriter::infoPath() const
{
    return TextFiles::inFolder(m_dir, QStringLiteral("project.json"));
}

QString ChatWriter::chatPath() const
{
    return TextFiles::inFolder(m_dir, QStringLiteral("chat.json"));
}

ChatWriter::ChatWriter(QString dir, const QList<ChatMessage> &messages)
    : ChatWriter(std::move(dir))
{
    m_loaded = true;
    m_all = QList<ChatMessage>(messages.cbegin(), messages.cend());
}

void ChatWriter::setListeners(std::function<void()> loaded, std::function<void(std::optional<QString>)> saved)
{
    std::unique_lock lock(m_mutex);
    m_onLoaded = std::move(loaded);
    m_onSaved = std::move(saved);
}

void ChatWriter::rememberInfo(const QByteArray &bytes, const std::optional<TextFiles::FileStamp> &stamp)
{
    std::unique_lock lock(m_mutex);
    if (!m_running) {
        m_infoWritten = bytes;
        m_infoStamp = stamp;
    }
}

void ChatWriter::loadInBackground()
{
    std::unique_lock lock(m_mutex);
    if (m_loaded || m_running) {
        return;
    }
    startOnPool();
}

void ChatWriter::startOnPool()
{
    m_running = true;
    // the task holds the writer, so a project that goes away still gets its last write
    Runner::startOnPool([self = shared_from_this()] { self->run(); });
}

void ChatWriter::handOff()
{
    if (m_pending) {
        // what was asked meanwhile is written on the pool, never on the caller's thread
        startOnPool();
    } else {
        m_running = false;
        m_idle.notify_all();
    }
}

void ChatWriter::loadNow()
{
    std::unique_lock lock(m_mutex);
    while (!m_loaded) {
        if (m_running) {
            m_idle.wait(lock);
            continue;
        }
        m_running = true;
        lock.unlock();
        readChat();
        lock.lock();
        handOff();
    }
}

bool ChatWriter::isLoaded() const
{
    std::unique_lock lock(m_mutex);
    return m_loaded;
}

std::optional<ChatWriter::Loaded> ChatWriter::takeLoaded()
{
    std::unique_lock lock(m_mutex);
    return std::exchange(m_loadedChat, std::nullopt);
}

void ChatWriter::loadInOrder(QList<std::weak_ptr<ChatWriter>> writers, std::shared_ptr<std::atomic_bool> cancelled)
{
    // one chat after another: the window and the chat the person opens keep the other cores
    Runner::startOnPool([writers = std::move(writers), cancelled = std::move(cancelled)] {
        for (const std::weak_ptr<ChatWriter> &weak : writers) {
            if (*cancelled) {
                return;
            }
            const std::shared_ptr<ChatWriter> writer = weak.lock();
            if (!writer) {
                continue;
            }
            std::unique_lock lock(writer->m_mutex);
            if (writer->m_loaded || writer->m_running) {
                continue;
            }
            writer->m_running = true;
            lock.unlock();
            writer->readChat();
            lock.lock();
            writer->drain(lock);
        }
    });
}

void ChatWriter::writeInfo(const QByteArray &bytes)
{
    std::unique_lock lock(m_mutex);
    m_info = bytes;
    schedule();
}

std::optional<QString> ChatWriter::writeInfoNow(const QByteArray &bytes)
{
    std::unique_lock lock(m_mutex);
    while (m_running) {
        m_idle.wait(lock);
    }
    m_running = true;
    lock.unlock();
    std::optional<QString> error = writeInfoFile(bytes);
    m_infoFailure = error;
    lock.lock();
    handOff();
    return error;
}

void ChatWriter::replaceAll(const QList<ChatMessage> &messages)
{
    std::unique_lock lock(m_mutex);
    m_replacement = messages;
    m_appended.clear();
    m_chatAsked = true;
    schedule();
}

void ChatWriter::append(const QList<ChatMessage> &messages)
{
    std::unique_lock lock(m_mutex);
    m_appended += messages;
    m_chatAsked = true;
    schedule();
}

void ChatWriter::stop()
{
    std::unique_lock lock(m_mutex);
    m_stopped = true;
    while (m_counted) {
        m_idle.wait(lock);
    }
}

void ChatWriter::schedule()
{
    if (m_stopped) {
        return;
    }
    m_pending = true;
    if (!m_counted) {
        m_counted = true;
        const std::lock_guard count(s_countMutex);
        ++s_running;
    }
    if (!m_running) {
        startOnPool();
    }
}

void ChatWriter::run()
{
    std::unique_lock lock(m_mutex);
    if (!m_loaded) {
        lock.unlock();
        readChat();
        lock.lock();
    }
    drain(lock);
}

void ChatWriter::readChat()
{
    Loaded loaded;
    std::optional<TextFiles::FileStamp> stamp;
    qsizetype closing = 0;
    Aside aside = Aside::none;
    QList<ChatMessage> all;
    const QString path = chatPath();
    try {
        if (QFileInfo::exists(path)) {
            TextFiles::FileStamp read;
            const std::optional<QByteArray> bytes =
                TextFiles::readBytes(path, std::numeric_limits<qint64>::max(), &read);
            std::optional<QList<ChatMessage>> messages = bytes ? ChatMessage::decodeList(*bytes) : std::nullopt;
            if (messages) {
                // entries are added in place of the closing bracket only where it stands as written
                if (const std::optional<qsizetype> at = ChatMessage::closingOffset(*bytes)) {
                    stamp = read;
                    closing = *at;
                }
            } else if (bytes) {
                // an addition cut short by a crash: every complete entry stays, the next save
                // writes the file whole, and what the repair leaves out is kept beside it
                if (const std::optional<QByteArray> closed = ChatMessage::closeAfterLastEntry(*bytes)) {
                    messages = ChatMessage::decodeList(*closed);
                    if (messages && !closed->startsWith(*bytes)) {
                        aside = Aside::cut;
                    }
                }
            }
            if (messages) {
                loaded.messages = std::move(*messages);
            } else {
                aside = Aside::unreadable;
            }
        }
        // a list of its own, so the project's next entry does not copy the whole list
        all = QList<ChatMessage>(loaded.messages.cbegin(), loaded.messages.cend());
    } catch (const std::bad_alloc &) {
        // a chat too big for the memory stays on the disk as it is: nothing of it is written
        // in this run
        loaded = Loaded{};
        all = {};
        stamp.reset();
        closing = 0;
        aside = Aside::keep;
    }

    std::unique_lock lock(m_mutex);
    m_all = std::move(all);
    m_chatStamp = stamp;
    m_closing = closing;
    m_aside = aside;
    m_loaded = true;
    m_loadedChat = std::move(loaded);
    m_idle.notify_all();
    if (m_onLoaded) {
        m_onLoaded();
    }
}

void ChatWriter::drain(std::unique_lock<std::mutex> &lock)
{
    bool wrote = false;
    while (m_pending) {
        m_pending = false;
        const std::optional<QByteArray> info = std::exchange(m_info, std::nullopt);
        const bool chat = std::exchange(m_chatAsked, false);
        std::optional<QList<ChatMessage>> replacement = std::exchange(m_replacement, std::nullopt);
        const QList<ChatMessage> appended = std::exchange(m_appended, {});
        lock.unlock();

        // a failure stays until a later write of the same file succeeds
        if (info) {
            m_infoFailure = writeInfoFile(*info);
            wrote = true;
        }
        if (chat) {
            m_chatFailure = writeChat(std::move(replacement), appended);
            wrote = true;
        }

        lock.lock();
    }
    const std::optional<QString> failure = m_chatFailure ? m_chatFailure : m_infoFailure;
    if (wrote && failure != m_reported) {
        m_reported = failure;
        if (m_onSaved) {
            m_onSaved(failure);
        }
    }
    m_running = false;
    if (m_counted) {
        m_counted = false;
        const std::lock_guard count(s_countMutex);
        --s_running;
        s_allIdle.notify_all();
    }
    m_idle.notify_all();
}

std::optional<QString> ChatWriter::writeInfoFile(const QByteArray &bytes)
{
    if (m_infoWritten == bytes && m_infoStamp && TextFiles::stampOf(infoPath()) == m_infoStamp) {
        return std::nullopt;
    }
    std::optional<QString> error = TextFiles::writeAtomically(infoPath(), bytes);
    if (error) {
        m_infoWritten.reset();
        m_infoStamp.reset();
    } else {
        m_infoWritten = bytes;
        m_infoStamp = TextFiles::stampOf(infoPath());
    }
    return error;
}

std::optional<QString> ChatWriter::writeChat(std::optional<QList<ChatMessage>> replacement,
                                             const QList<ChatMessage> &appended)
{
    if (m_aside == Aside::keep) {
        return TextFiles::errorText(ENOMEM);
    }
    if (replacement) {
        m_all = QList<ChatMessage>(replacement->cbegin(), replacement->cend());
        replacement.reset();
        m_chatStamp.reset();
    }
    m_all += appended;
    // a chat that could not be read, or not whole, is set aside before it would be overwritten
    if (m_aside != Aside::none) {
        if (std::optional<QString> error = setAside()) {
            return error;
        }
    }
    if (m_chatStamp && TextFiles::stampOf(chatPath()) == m_chatStamp) {
        if (appended.isEmpty() || appendToFile(appended)) {
            return std::nullopt;
        }
    }
    return rewriteChat();
}

bool ChatWriter::appendToFile(const QList<ChatMessage> &appended)
{
#ifdef Q_OS_UNIX
    int fd;
    do {
        fd = ::open(QFile::encodeName(chatPath()).constData(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return false;
    }
    bool done = TextFiles::stampOf(fd) == m_chatStamp;
    if (done) {
        const bool afterEntries = m_all.size() > appended.size();
        const QByteArray bytes = ChatMessage::appendedEntries(encodeEntries(appended), afterEntries);
        qsizetype written = 0;
        while (done && written < bytes.size()) {
            const ssize_t n =
                ::pwrite(fd, bytes.constData() + written, size_t(bytes.size() - written), off_t(m_closing + written));
            if (n > 0) {
                written += n;
            } else if (n == 0 || errno != EINTR) {
                done = false;
            }
        }
#ifdef Q_OS_DARWIN
        done = done && ::fsync(fd) == 0;
#else
        done = done && ::fdatasync(fd) == 0;
#endif
    }
    const std::optional<TextFiles::FileStamp> stamp = done ? TextFiles::stampOf(fd) : std::nullopt;
    ::close(fd);
    if (!stamp) {
        // what an interrupted addition left is replaced by the whole file
        m_chatStamp.reset();
        return false;
    }
    m_chatStamp = stamp;
    m_closing = stamp->size - 3;
    return true;
#else
    Q_UNUSED(appended);
    return false;
#endif
}

std::optional<QString> ChatWriter::rewriteChat()
{
    const QByteArray bytes = ChatMessage::joinEntries(encodeEntries(m_all));
    const QString path = chatPath();
    if (std::optional<QString> error = TextFiles::writeAtomically(path, bytes)) {
        m_chatStamp.reset();
        return error;
    }
    m_chatStamp = TextFiles::stampOf(path);
    m_closing = ChatMessage::closingOffset(bytes).value_or(0);
    return std::nullopt;
}

std::optional<QString> ChatWriter::setAside()
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    const QString path = chatPath();
    const QString kind = m_aside == Aside::cut ? QStringLiteral(".cut-") : QStringLiteral(".unreadable-");
    QString aside = path + kind + stamp;
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n) {
        aside = path + kind + QStringLiteral("%1-%2").arg(stamp).arg(n);
    }
    if (QFileInfo::exists(path) &&
        std::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) != 0) {
        // never written over: the file stays as it is until it can be set aside
        return TextFiles::errorText(errno);
    }
    m_aside = Aside::none;
    return std::nullopt;
}

void ChatWriter::waitForAll()
{
    std::unique_lock count(s_countMutex);
    s_allIdle.wait(count, [] { return s_running == 0; });
}
