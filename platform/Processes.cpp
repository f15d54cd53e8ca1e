// Programs started with posix_spawnp. A program that is not waited for is
// started by a short-lived intermediate child, which this process reaps at
// once: the program itself then belongs to the system's reaper, so it never
// stays behind as a zombie, and no signal handler is needed that would
// change how the rest of the process sees its children.
#include "platform/Processes.h"

#include "platform/EnvironmentVariables.h"

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

namespace {

// Waits for the child to end; its status, or -1 when it cannot be waited for.
int waitFor(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return status;
}

// Spawn attributes that give a started program the signal dispositions a
// program expects, whatever this process ignores.
class DefaultSignals {
public:
    DefaultSignals() {
        if (posix_spawnattr_init(&attributes_) != 0)
            return;
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        ready_ = posix_spawnattr_setsigdefault(&attributes_, &defaults) == 0 &&
                 posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF) == 0;
    }
    ~DefaultSignals() { posix_spawnattr_destroy(&attributes_); }
    DefaultSignals(const DefaultSignals&) = delete;
    DefaultSignals& operator=(const DefaultSignals&) = delete;

    const posix_spawnattr_t* get() const { return ready_ ? &attributes_ : nullptr; }

private:
    posix_spawnattr_t attributes_{};
    bool ready_ = false;
};

} // namespace

void ignoreBrokenPipes() {
    std::signal(SIGPIPE, SIG_IGN);
}

int runProgram(char* const argv[], int& exitStatus, int input) {
    exitStatus = 0;
    if (argv == nullptr || argv[0] == nullptr) {
        return ENOENT;
    }
    posix_spawn_file_actions_t actions;
    int error = posix_spawn_file_actions_init(&actions);
    if (error != 0) {
        return error;
    }
    if (input >= 0) {
        error = posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    }
    pid_t child = 0;
    const DefaultSignals signals;
    if (error == 0) {
        error = posix_spawnp(&child, argv[0], &actions, signals.get(), argv, environmentEntries());
    }
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        return error;
    }
    const int status = waitFor(child);
    if (status < 0) {
        return errno;
    }
    exitStatus = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    return 0;
}

int startProgram(char* const argv[], bool wait) {
    if (wait) {
        int exitStatus = 0;
        return runProgram(argv, exitStatus);
    }
    if (argv == nullptr || argv[0] == nullptr) {
        return ENOENT;
    }
    char** environment = environmentEntries();
    const DefaultSignals signals;
    pid_t middle = fork();
    if (middle < 0) {
        return errno;
    }
    if (middle == 0) {
        // Only what is safe between fork and exit runs here: the words and
        // the environment were made before the fork. The error number is
        // small enough for an exit status.
        pid_t program = 0;
        _exit(posix_spawnp(&program, argv[0], nullptr, signals.get(), argv, environment));
    }
    int status = waitFor(middle);
    if (status < 0) {
        return errno;
    }
    if (!WIFEXITED(status)) {
        return ECHILD;
    }
    return WEXITSTATUS(status);
}

} // namespace platform
