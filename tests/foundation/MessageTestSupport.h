// Helpers of the message tests: a handler of the test's own in place of the
// process-wide one, the posted messages as plain values, and a scratch
// directory for message and record files.
#pragma once

#include "foundation/ExceptionHandler.h"
#include "foundation/MessageModule.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

struct Posted {
    int severity;
    int number;
    std::string text;

    bool operator==(const Posted&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Posted& posted) {
    return out << "{" << severityName(posted.severity) << " " << posted.number << " \""
               << posted.text << "\"}";
}

// The messages of a handler, oldest first.
inline std::vector<Posted> postedMessages(const ExceptionHandler& handler) {
    std::vector<Posted> result;
    for (int i = 0; i < handler.count(); ++i) {
        const Message* message = handler[i];
        result.push_back({message->severity(), message->number(), message->text().chars()});
    }
    return result;
}

// Installs a fresh handler for the test and puts the previous one back. The
// first module the process asks for brings in the built-in module 1 and also
// tries a file for module 1 (which is not installed); that is done here, so
// that its messages do not reach the test.
class HandlerTest : public testing::Test {
protected:
    void SetUp() override {
        previous = setExceptionHandler(&handler);
        findMessageModule(10);
        handler.clear();
    }
    void TearDown() override { setExceptionHandler(previous); }

    std::vector<Posted> posted() const { return postedMessages(handler); }

    ExceptionHandler handler;
    ExceptionHandler* previous = nullptr;
};

// A directory of its own under the system's temporary directory, removed at
// the end of the test.
class ScratchDirectory {
public:
    ScratchDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zidirid-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~ScratchDirectory() { std::filesystem::remove_all(path_); }

    // Writes a file in the directory and returns its path.
    std::string write(const std::string& name, const std::string& content) const {
        std::string file = path_ + "/" + name;
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The installed message files of the source tree.
inline const char* installedMessageDirectory() {
    return ZIDIRID_SOURCE_DIR "/etc/message";
}
