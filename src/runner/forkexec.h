#pragma once

#include <QByteArray>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <unistd.h>
#include <vector>

#ifdef __linux__
#include <sys/syscall.h>
#endif

// Pieces shared by the places that fork and exec a child themselves.
namespace ForkExec {

// Keeps the byte strings alive for execve; everything is prepared before fork, since only
// async-signal-safe calls may run in the child of a threaded process.
struct CStrings
{
    std::vector<QByteArray> storage;
    std::vector<char *> pointers;

    void add(QByteArray s) { storage.push_back(std::move(s)); }
    char **terminated()
    {
        pointers.clear();
        for (QByteArray &s : storage) {
            pointers.push_back(s.data());
        }
        pointers.push_back(nullptr);
        return pointers.data();
    }
};

// A pipe whose both ends close on exec, so no other child started meanwhile keeps it open.
inline bool makePipe(int fds[2])
{
#ifdef __linux__
    return ::pipe2(fds, O_CLOEXEC) == 0;
#else
    if (::pipe(fds) != 0) {
        return false;
    }
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(fds[1], F_SETFD, FD_CLOEXEC);
    return true;
#endif
}

// In the child, after a failed chdir or exec: hands errno to the parent and ends the child.
[[noreturn]] inline void reportErrnoAndExit(int reportFd)
{
    const int error = errno;
    [[maybe_unused]] auto ignored = ::write(reportFd, &error, sizeof error);
    ::_exit(127);
}

// In the parent: the close-on-exec report pipe closes on a successful exec and carries errno
// otherwise. Waits for either, closes the pipe and returns the child's errno on failure.
inline std::optional<int> awaitExec(int reportFd)
{
    int error = 0;
    ssize_t got;
    do {
        got = ::read(reportFd, &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(reportFd);
    return got == sizeof error ? std::optional<int>(error) : std::nullopt;
}

// The number of descriptors a child looks through; worked out before fork.
inline long descriptorLimit()
{
    return std::clamp(::sysconf(_SC_OPEN_MAX), 256L, 65536L);
}

// Marks every descriptor from 3 up close-on-exec, so nothing of ours leaks into a child while
// the child's own report pipe still works until exec. Runs between fork and exec:
// async-signal-safe calls only.
inline void closeOnExecFrom3(long maxFd)
{
#if defined(__linux__) && defined(SYS_close_range)
    if (::syscall(SYS_close_range, 3u, ~0u, 1u << 2 /* CLOSE_RANGE_CLOEXEC */) == 0) {
        return;
    }
#endif
    for (long fd = 3; fd < maxFd; ++fd) {
        ::fcntl(int(fd), F_SETFD, FD_CLOEXEC);
    }
}

} // namespace ForkExec
