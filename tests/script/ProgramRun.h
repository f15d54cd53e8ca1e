// Runs the real program as a child process for the tests of its start-up and
// end: words, environment changes and standard input in; standard output,
// standard error and the exit status out. Standard input is a pipe, or a
// terminal (a pseudo-terminal without echo) when the test needs the program
// to see one.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct ProgramResult {
    int status = -1; // the exit status, or -1 when the program did not exit
    std::string out;
    std::string err;

    // The lines of standard output, without their line ends.
    std::vector<std::string> outLines() const;
};

struct ProgramRun {
    std::vector<std::string> words; // after the program path
    std::vector<std::pair<std::string, std::string>> setEnvironment;
    std::vector<std::string> unsetEnvironment;
    std::string input;
    bool terminalInput = false;

    ProgramResult run() const;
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
