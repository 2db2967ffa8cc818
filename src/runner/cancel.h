#pragma once

#include <QtGlobal>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace Runner {

// The children of one operation, ended together. cancel() terminates every child of it that runs,
// kills what is left of them after a short grace, and refuses every later one. A handle made with
// after() starts its first child only once every child of the handle before it has ended, so the
// commands of two operations of one project never overlap. A default handle is never cancelled
// and follows nothing. Copies share one state; every member may be used from any thread.
class Cancel
{
public:
    // Ends a running child: terminates it, or kills it when `kill` is true. Called under the
    // handle's lock, so it must only send a signal or post a call, never wait.
    using Ender = std::function<void(bool kill)>;

    // How long a terminated child may take to clean up before it is killed.
    static constexpr std::chrono::milliseconds killGrace{3000};

    Cancel() = default;
    // A new handle whose children start after every child of `previous` has ended.
    static Cancel after(const Cancel &previous);
    // A handle that is cancelled already: it starts nothing.
    static Cancel cancelled();

    // Whether this handle can end children at all (false for a default handle).
    bool canCancel() const { return m_state != nullptr; }
    void cancel() const;
    bool isCancelled() const;
    // Cancelled, no child of it runs any more, and the same holds for the handle it follows.
    bool hasEnded() const;
    // Blocks until hasEnded() or `limit` has passed; says whether it has ended.
    bool waitUntilEnded(std::chrono::milliseconds limit) const;

    // For the places that start children. Waits (blocking) until the handle this one follows has
    // ended, then reserves a place for one child and returns its ticket; none when this handle is
    // or becomes cancelled, and then no child may start.
    std::optional<quint64> enter() const;
    // The reserved child runs and `ender` can end it; when the handle was cancelled meanwhile, it
    // is ended at once.
    void attach(quint64 ticket, Ender ender) const;
    // The child has ended or never started; call it before the child's process id is released.
    void leave(quint64 ticket) const;

private:
    struct State;
    explicit Cancel(std::shared_ptr<State> state);

    std::shared_ptr<State> m_state;
};

} // namespace Runner
