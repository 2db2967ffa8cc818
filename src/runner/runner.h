#pragma once

#include "runner/cancel.h"
#include "runner/handover.h"

#include <QMap>
#include <QPromise>
#include <QString>
#include <QStringList>

#include <QCoroFuture>
#include <QCoroTask>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class QThreadPool;

// A finished command: its exit status and everything it wrote to standard output and standard
// error, in the order the bytes arrived. A child that could not start has status -1 and the
// start error's text as output.
struct ShellResult
{
    int status = -1;
    QString out;

    bool operator==(const ShellResult &) const = default;
};

using Environment = QMap<QString, QString>;

// The one way Kestrova runs a short-lived outside tool and collects its result.
namespace Runner {

// Runs `tool` (an absolute path, or a bare name looked up on the login-shell search path and
// run through env when not found) without blocking the caller: the child is run and waited for
// on the runner's own thread pool and the coroutine resumes on the caller's thread. `cancel` ends
// the child (and what it started); a cancelled handle starts nothing and gives status -1.
QCoro::Task<ShellResult> run(QString tool, QStringList arguments, std::optional<QString> cwd = {}, Cancel cancel = {});

// Runs the executable at `path` and blocks until it has closed its output and exited. Standard
// input is the null device; standard output and error share one pipe. Without `env` the child
// gets childEnvironment().
ShellResult runSync(const QString &path, const QStringList &arguments, const std::optional<QString> &cwd = {},
                    const std::optional<Environment> &env = {}, const Cancel &cancel = {});

// The full path of the first executable called `name` on loginPATH().
std::optional<QString> which(const QString &name);

// The login shell's search path extended by the usual folders; asked for once per process.
QString loginPATH();

// Asks the login shell for its search path now (loginPATH() keeps the first answer).
QString computeLoginPATH();

// The environment of every child process: the application's own, with PATH set to loginPATH(),
// the agent and vendor key variables removed, and a default TERM and LANG.
Environment childEnvironment();

// The application's own process environment, unchanged.
Environment processEnvironment();

// The runner's own pool for blocking work (never the global pool).
QThreadPool *pool();

// Runs blocking work on the runner's pool: `co_await Runner::onPool(work)` resumes the awaiting
// coroutine on its own thread, with the work's result or what it threw. A plain function, not a
// coroutine, so the callable is moved into the pool's task at once (GCC 12 destroys coroutine
// arguments made from temporaries twice). The job is made whole before it is handed over, and its
// result stored before it is handed back (see handover.h).
template<typename Fn>
QFuture<std::invoke_result_t<Fn>> onPool(Fn fn)
{
    using Result = std::invoke_result_t<Fn>;
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    std::function<void()> job = [promise, fn = std::move(fn)]() mutable {
        Handover::take();
        try {
            if constexpr (std::is_void_v<Result>) {
                fn();
            } else {
                promise->addResult(fn());
            }
        } catch (...) {
            promise->setException(std::current_exception());
        }
        Handover::give();
        promise->finish();
    };
    Handover::give();
    pool()->start(std::move(job));
    return future;
}

// Runs work(i) for every i from 0 to count - 1, side by side on the runner's pool and on the
// calling thread, and returns once every call has returned. What the caller did before happens
// before every call, and every call happens before what the caller does after.
void forEachOnPool(qsizetype count, const std::function<void(qsizetype)> &work);

// Runs blocking work on the runner's pool without waiting for it.
template<typename Fn>
void startOnPool(Fn fn)
{
    std::function<void()> job = [fn = std::move(fn)]() mutable {
        Handover::take();
        fn();
        Handover::give();
    };
    Handover::give();
    pool()->start(std::move(job));
}

} // namespace Runner
