// Running the real program as a child process: see ProgramRun.h.
#include "ProgramRun.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdexcept>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Long enough for a sanitizer build on a busy machine; a hung program fails
// the test instead of hanging it.
constexpr auto timeLimit = std::chrono::seconds(60);

// Does a single read per call, so the poll loop in run() can alternate between the two streams.
// End of file or a real error closes the descriptor and sets it to -1, which that loop takes as
// finished; EINTR and EAGAIN leave it open for another round.
void drain(int& fd, std::string* into) {
    char buffer[4096];
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
        if (into) {
            into->append(buffer, static_cast<size_t>(n));
        }
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        close(fd);
        fd = -1;
    }
}

} // namespace

std::vector<std::string> ProgramResult::outLines() const {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos) {
            // A last line without a newline still counts, while a final newline adds no empty
            // line: "a\n\nb" gives "a", "", "b", and "a\n" gives just "a".
            end = out.size();
        }
        lines.push_back(out.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

ProgramResult ProgramRun::run() const {
    // A program that ends before reading all its input must not stop the test.
    signal(SIGPIPE, SIG_IGN);
    int outPipe[2], errPipe[2], inPipe[2];
    int terminal = -1, terminalChild = -1;
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) {
        throw std::runtime_error("pipe");
    }
    if (terminalInput_) {
        if (openpty(&terminal, &terminalChild, nullptr, nullptr, nullptr) != 0) {
            throw std::runtime_error("openpty");
        }
        termios modes;
        tcgetattr(terminalChild, &modes);
        modes.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(terminalChild, TCSANOW, &modes);
        inPipe[0] = terminalChild;
        inPipe[1] = terminal;
    } else if (pipe(inPipe) != 0) {
        throw std::runtime_error("pipe");
    }

    std::vector<std::string> argvText = {argument0_.empty() ? program_ : argument0_};
    argvText.insert(argvText.end(), words_.begin(), words_.end());
    std::vector<char*> argv;
    // The pointers lead into argvText, which must stay unchanged until execv.
    for (std::string& word : argvText) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    pid_t child = fork();
    if (child == 0) {
        dup2(inPipe[0], 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        // A child that kept inPipe[1] would hold its own piped input open and never see its end.
        for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) {
            close(fd);
        }
        for (const auto& [name, value] : environment_) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        // Runs after the redirections, so it can still replace standard output, and after SIGPIPE
        // was ignored, which the program inherits unless this resets it.
        if (prepare_) {
            prepare_();
        }
        execv(program_.c_str(), argv.data());
        // Reached when execv fails; _exit skips the exit handlers and buffered output copied from
        // the test process.
        _exit(127);
    }
    // With the write ends still open here, the loop below would never see end of file and would
    // run into the deadline.
    close(inPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);

    std::string toWrite = input_;
    if (terminalInput_) {
        toWrite += '\x04'; // end of input at the start of a line
    }
    int inFd = inPipe[1];
    size_t written = 0;
    // Nothing would be written in the loop, so its close after the last byte would never happen.
    if (toWrite.empty() && !terminalInput_) {
        close(inFd);
        inFd = -1;
    }
    int outFd = outPipe[0], errFd = errPipe[0];
    ProgramResult result;
    auto deadline = std::chrono::steady_clock::now() + timeLimit;
    while (outFd >= 0 || errFd >= 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            break;
        }
        // poll skips negative descriptors, so finished streams and an idle input need no special
        // case.
        pollfd fds[3] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}, {-1, POLLOUT, 0}};
        if (inFd >= 0 && written < toWrite.size()) {
            fds[2].fd = inFd;
        }
        // The 100 ms wait lets the deadline be checked even while the program is silent.
        if (poll(fds, 3, 100) < 0 && errno != EINTR) {
            break;
        }
        if (fds[0].revents) {
            drain(outFd, &result.out);
        }
        if (fds[1].revents) {
            drain(errFd, &result.err);
        }
        if (fds[2].revents & POLLOUT) {
            ssize_t n = write(inFd, toWrite.data() + written, toWrite.size() - written);
            if (n > 0) {
                written += static_cast<size_t>(n);
            }
            if (n < 0 || (written == toWrite.size() && !terminalInput_)) {
                close(inFd);
                inFd = -1;
            }
        } else if (fds[2].revents) {
            // The reader is gone: the remaining input is dropped, but output is still collected.
            close(inFd);
            inFd = -1;
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (inFd >= 0) {
        close(inFd);
    }
    // An exit with 3 gives status 3 and signal 0; a kill at the deadline gives -1 and SIGKILL.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return result;
}

ScriptFile::ScriptFile(const std::string& text, const std::string& name) {
    // mkdtemp writes the final name into this array.
    char pattern[] = "/tmp/zidirid-program-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        throw std::runtime_error("mkdtemp");
    }
    directory_ = pattern;
    path_ = directory_ + "/" + name;
    // The temporary stream closes at the end of the statement, so the text is on file before a
    // program reads it.
    std::ofstream(path_) << text;
}

ScriptFile::~ScriptFile() {
    std::string command = "rm -rf '" + directory_ + "'";
    std::system(command.c_str());
}
