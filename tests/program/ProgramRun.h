// Runs the real program as a child process for the tests of its start-up and
// end: words, environment changes and standard input in; standard output,
// standard error and the exit status out. Standard input is a pipe, or a
// terminal (a pseudo-terminal without echo) when the test needs the program
// to see one.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

struct ProgramResult {
    int status = -1; // the exit status, or -1 when the program did not exit
    int signal = 0;  // the signal that ended it, if one did
    std::string out;
    std::string err;

    // The lines of standard output, without their line ends.
    std::vector<std::string> outLines() const;
};

class ProgramRun {
public:
    // The words after the program path.
    explicit ProgramRun(std::vector<std::string> words = {}) : words_(std::move(words)) {}

    // Another build of the program than the one users run.
    ProgramRun& program(std::string path) {
        program_ = std::move(path);
        return *this;
    }

    // The program's name in its own words (argv[0]) when not its path.
    ProgramRun& argument0(std::string name) {
        argument0_ = std::move(name);
        return *this;
    }

    // Standard input: the text, then its end.
    ProgramRun& input(std::string text) {
        input_ = std::move(text);
        return *this;
    }
    // Standard input is a terminal.
    ProgramRun& onTerminal() {
        terminalInput_ = true;
        return *this;
    }
    // An environment variable of the program besides those of the test.
    ProgramRun& environment(std::string name, std::string value) {
        environment_.emplace_back(std::move(name), std::move(value));
        return *this;
    }

    // Run in the child just before the program starts: limits and signal
    // dispositions that the program inherits.
    ProgramRun& beforeStart(std::function<void()> prepare) {
        prepare_ = std::move(prepare);
        return *this;
    }

    ProgramResult run() const;

private:
    std::string program_ = ZIDIRID_PROGRAM;
    std::vector<std::string> words_;
    std::string argument0_;
    std::vector<std::pair<std::string, std::string>> environment_;
    std::string input_;
    bool terminalInput_ = false;
    std::function<void()> prepare_;
};

// A file in a fresh temporary directory that is removed with the object.
class ScriptFile {
public:
    explicit ScriptFile(const std::string& text, const std::string& name = "script.tcl");
    ~ScriptFile();
    ScriptFile(const ScriptFile&) = delete;
    ScriptFile& operator=(const ScriptFile&) = delete;

    const std::string& path() const { return path_; }
    const std::string& directory() const { return directory_; }

private:
    std::string directory_;
    std::string path_;
};
