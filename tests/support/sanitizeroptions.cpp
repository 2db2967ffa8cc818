// Settings of the sanitizers for every test program and the stand-in tool, read by the sanitizer
// runtime before main, so a run from CTest and one from the shell report alike: the first report
// ends the program, and reports from code that is not ours are suppressed in tests/sanitizers/.
// In a build without sanitizers nothing calls these.

#define KESTROVA_SUPPRESSIONS KESTROVA_SOURCE_DIR "/tests/sanitizers/"

extern "C" {

const char *__asan_default_options()
{
    return "detect_leaks=1";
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
    return "halt_on_error=1:second_deadlock_stack=1:die_after_fork=0:suppressions=" KESTROVA_SUPPRESSIONS "tsan.supp";
}
}
