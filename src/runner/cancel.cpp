#include "runner/cancel.h"

#include "runner/runner.h"

#include <QThreadPool>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

namespace Runner {
namespace {

// One lock for every handle: a handle's wait looks at the handles before it.
std::mutex &lock()
{
    static std::mutex s_lock;
    return s_lock;
}

std::condition_variable &changed()
{
    static std::condition_variable s_changed;
    return s_changed;
}

} // namespace

struct Cancel::State
{
    bool cancelled = false;
    bool killed = false;
    std::shared_ptr<State> previous;
    quint64 nextTicket = 1;
    // the reserved and running children; an empty ender while a child is being started
    std::map<quint64, Ender> children;

    // Under lock(); lets go of a previous handle that has ended.
    bool ended() { return cancelled && children.empty() && previousEnded(); }
    bool previousEnded()
    {
        if (previous && previous->ended()) {
            previous.reset();
        }
        return !previous;
    }
};

Cancel::Cancel(std::shared_ptr<State> state)
    : m_state(std::move(state))
{
}

Cancel Cancel::after(const Cancel &previous)
{
    auto state = std::make_shared<State>();
    const std::lock_guard guard(lock());
    if (previous.m_state && !previous.m_state->ended()) {
        state->previous = previous.m_state;
    }
    return Cancel(std::move(state));
}

Cancel Cancel::cancelled()
{
    auto state = std::make_shared<State>();
    state->cancelled = true;
    return Cancel(std::move(state));
}

void Cancel::cancel() const
{
    if (!m_state) {
        return;
    }
    {
        const std::lock_guard guard(lock());
        if (m_state->cancelled) {
            return;
        }
        m_state->cancelled = true;
        for (const auto &[ticket, ender] : m_state->children) {
            if (ender) {
                ender(false);
            }
        }
        changed().notify_all();
        if (m_state->children.empty()) {
            return;
        }
    }
    // what ignores the termination is killed once the grace has passed
    startOnPool([state = m_state] {
        std::unique_lock guard(lock());
        changed().wait_for(guard, killGrace, [&state] { return state->children.empty(); });
        state->killed = true;
        for (const auto &[ticket, ender] : state->children) {
            if (ender) {
                ender(true);
            }
        }
    });
}

bool Cancel::isCancelled() const
{
    if (!m_state) {
        return false;
    }
    const std::lock_guard guard(lock());
    return m_state->cancelled;
}

bool Cancel::hasEnded() const
{
    if (!m_state) {
        return true;
    }
    const std::lock_guard guard(lock());
    return m_state->ended();
}

bool Cancel::waitUntilEnded(std::chrono::milliseconds limit) const
{
    if (!m_state) {
        return true;
    }
    std::unique_lock guard(lock());
    return changed().wait_for(guard, limit, [this] { return m_state->ended(); });
}

std::optional<quint64> Cancel::enter() const
{
    if (!m_state) {
        return 0;
    }
    std::unique_lock guard(lock());
    changed().wait(guard, [this] { return m_state->cancelled || m_state->previousEnded(); });
    if (m_state->cancelled) {
        return std::nullopt;
    }
    const quint64 ticket = m_state->nextTicket++;
    m_state->children.emplace(ticket, Ender());
    return ticket;
}

void Cancel::attach(quint64 ticket, Ender ender) const
{
    if (!m_state) {
        return;
    }
    const std::lock_guard guard(lock());
    const auto child = m_state->children.find(ticket);
    if (child == m_state->children.end()) {
        return;
    }
    child->second = std::move(ender);
    if (m_state->cancelled) {
        child->second(false);
    }
    if (m_state->killed) {
        child->second(true);
    }
}

void Cancel::leave(quint64 ticket) const
{
    if (!m_state) {
        return;
    }
    const std::lock_guard guard(lock());
    m_state->children.erase(ticket);
    changed().notify_all();
}

} // namespace Runner
