// kestrova_world FOLDER COMMAND [ARGUMENT...]
//
// Runs COMMAND and removes FOLDER once COMMAND and every process it left behind have ended: the
// demo's world stays while Kestrova runs, while the language switch's relaunch waits to start it
// again, and while the relaunched Kestrova runs. Processes that leave their parent (a detached
// relaunch) come back to this one as their reaper, so none is missed. Exits as COMMAND did.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

volatile pid_t s_command = 0;

// the signals that end Kestrova reach it also when only this process was sent one
void forward(int signal)
{
    const int savedErrno = errno;
    if (s_command > 0) {
        ::kill(s_command, signal);
    }
    errno = savedErrno;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FOLDER COMMAND [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        std::perror("kestrova_world: cannot collect the processes left behind");
        return 1;
    }
    const pid_t command = ::fork();
    if (command < 0) {
        std::perror("kestrova_world: fork");
        return 1;
    }
    if (command == 0) {
        ::execvp(argv[2], argv + 2);
        std::fprintf(stderr, "kestrova_world: cannot run %s\n", argv[2]);
        ::_exit(127);
    }
    s_command = command;
    struct sigaction action = {};
    action.sa_handler = forward;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        ::sigaction(signal, &action, nullptr);
    }

    int result = 0;
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(-1, &status, 0);
        if (ended < 0) {
            if (errno == EINTR) {
                continue;
            }
            break; // no process of the world is left
        }
        if (ended == command) {
            s_command = 0;
            result = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
    }
    std::error_code error;
    std::filesystem::remove_all(argv[1], error);
    if (error) {
        std::fprintf(stderr, "kestrova_world: cannot remove %s: %s\n", argv[1], error.message().c_str());
    }
    return result;
}
