#include "projects/chatwriter.h"

#include "platform/textfiles.h"
#include "runner/runner.h"

#include <QThreadPool>

#include <condition_variable>
#include <mutex>

namespace {

// how many writers have work that has not reached the disk yet
std::mutex s_countMutex;
std::condition_variable s_allIdle;
int s_running = 0;

} // namespace

ChatWriter::ChatWriter(QString path)
    : m_path(std::move(path))
{
}

void ChatWriter::replaceAll(const QList<ChatMessage> &messages)
{
    std::unique_lock lock(m_mutex);
    m_replacement = messages;
    m_appended.clear();
    schedule();
}

void ChatWriter::append(const QList<ChatMessage> &messages)
{
    std::unique_lock lock(m_mutex);
    m_appended += messages;
    schedule();
}

void ChatWriter::stop()
{
    std::unique_lock lock(m_mutex);
    m_stopped = true;
    m_idle.wait(lock, [this] { return !m_running; });
}

void ChatWriter::schedule()
{
    if (m_stopped) {
        return;
    }
    m_pending = true;
    if (m_running) {
        return;
    }
    m_running = true;
    {
        const std::lock_guard count(s_countMutex);
        ++s_running;
    }
    // the task holds the writer, so a project that goes away still gets its last write
    Runner::startOnPool([self = shared_from_this()] { self->run(); });
}

void ChatWriter::run()
{
    std::unique_lock lock(m_mutex);
    while (m_pending) {
        m_pending = false;
        std::optional<QList<ChatMessage>> replacement = std::exchange(m_replacement, std::nullopt);
        const QList<ChatMessage> appended = std::exchange(m_appended, {});
        lock.unlock();

        if (replacement) {
            m_encoded.clear();
            m_encoded.reserve(replacement->size());
            for (const ChatMessage &message : std::as_const(*replacement)) {
                m_encoded.append(ChatMessage::encodeEntry(message));
            }
            // let go of the list at once, so the next entry does not copy it
            replacement.reset();
        }
        for (const ChatMessage &message : appended) {
            m_encoded.append(ChatMessage::encodeEntry(message));
        }
        // a failed write is dropped, as every save's is; the next request writes the whole list
        [[maybe_unused]] const auto ignored = TextFiles::writeAtomically(m_path, ChatMessage::joinEntries(m_encoded));

        lock.lock();
    }
    m_running = false;
    m_idle.notify_all();
    lock.unlock();
    const std::lock_guard count(s_countMutex);
    --s_running;
    s_allIdle.notify_all();
}

void ChatWriter::waitForAll()
{
    std::unique_lock count(s_countMutex);
    s_allIdle.wait(count, [] { return s_running == 0; });
}
