// Settings of the sanitizers for every test program and the stand-in tool, read by the sanitizer
// runtime before main, so a run from CTest and one from the shell report alike: the first report
// ends the program, and reports from code that is not ours are suppressed in tests/sanitizers/.
// In a build without sanitizers nothing calls these.

#define KESTROVA_SUPPRESSIONS KESTROVA_SOURCE_DIR "/tests/sanitizers/"

extern "C" {

// allocator_may_return_null=1: an allocation too large for the memory fails as it does without
// a sanitizer (Kestrova treats it as an unreadable file), instead of ending the program
const char *__asan_default_options()
{
    return "detect_leaks=1:allocator_may_return_null=1";
}

const char *__lsan_default_options()
{
    return "suppressions=" KESTROVA_SUPPRESSIONS "lsan.supp:print_suppressions=0";
}

const char *__ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1:suppressions=" KESTROVA_SUPPRESSIONS "ubsan.supp";
}

// die_after_fork=0: the stand-in forks its shell script while Qt's threads run; the child only
// sets up its streams and execs, which the runtime's default would refuse
const char *__tsan_default_options()
{
    return "halt_on_error=1:second_deadlock_stack=1:die_after_fork=0:allocator_may_return_null=1:"
           "suppressions=" KESTROVA_SUPPRESSIONS "tsan.supp";
}
}

#if defined(__SANITIZE_THREAD__)

#include <dlfcn.h>
#include <sched.h>
#include <sys/types.h>

#include <cstdarg>

// QProcess starts its child with clone(CLONE_VM | CLONE_VFORK): the child runs on the parent's
// memory and thread state until it execs. ThreadSanitizer's runtime updates that shared state in
// the child as if it were a copy, so the parent's later locks and unlocks go unseen and are then
// reported as races. In these programs the child gets a memory of its own, as with fork; it only
// sets up its streams and execs, and reports a failure to start through a pipe, so nothing else
// changes.
extern "C" int clone(int (*fn)(void *), void *stack, int flags, void *arg, ...)
{
    va_list rest;
    va_start(rest, arg);
    pid_t *const parentTid = va_arg(rest, pid_t *);
    void *const tls = va_arg(rest, void *);
    pid_t *const childTid = va_arg(rest, pid_t *);
    va_end(rest);
    using Clone = int (*)(int (*)(void *), void *, int, void *, ...);
    static const auto next = reinterpret_cast<Clone>(dlsym(RTLD_NEXT, "clone"));
    if ((flags & CLONE_VM) && (flags & CLONE_VFORK)) {
        flags &= ~(CLONE_VM | CLONE_VFORK);
    }
    return next(fn, stack, flags, arg, parentTid, tls, childTid);
}

#endif
