// The shared set-up of the fuzz targets.
#include "tests/fuzz/FuzzSupport.h"

#include "foundation/ExceptionHandler.h"
#include "foundation/K5UBEnvironment.h"
#include "foundation/MessageModule.h"
#include "foundation/Messenger.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace fuzz {

namespace {

// Messages printed at once (notices, replies that do not decode) would only
// slow the fuzzer down and bury its own output; the texts are still made.
class QuietMessenger : public Messenger {
public:
    void printInfo(const Message&) override {}
    void printWarning(const Message&) override {}
    void printError(const Message&) override {}
    void printFatal(const Message&) override {}
};

std::string& scratchPath() {
    static std::string* path = new std::string();
    return *path;
}

void removeScratch() {
    std::error_code ignored;
    std::filesystem::remove_all(scratchPath(), ignored);
}

} // namespace

void initialize() {
    // In memory where the machine has such a directory: the decoders that
    // read files by name get a new file for every input, and a disk turns
    // that into a wait of milliseconds.
    std::error_code error;
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    std::string pattern = (base / "zidirid-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    scratchPath() = pattern;
    std::atexit(removeScratch);
    for (const auto& entry : std::filesystem::directory_iterator(ZIDIRID_SOURCE_DIR "/etc/message"))
        std::filesystem::copy_file(entry.path(),
                                   std::filesystem::path(pattern) / entry.path().filename());
    setMessageDirectory(pattern.c_str());
    new QuietMessenger();
    // The process configuration stays empty: it is never loaded.
    setGlobalEnvironment(new K5UBEnvironment());
    // The first message of the process loads the dump-on-exception list and
    // the modules of the reader's own messages; done here, once.
    currentExceptionHandler().add(ERROR, 11006) << 0 << 0 << 0;
    endInput();
}

void addDefaultFlag(int* argc, char*** argv, const char* flag) {
    // Kept for the whole run, as libFuzzer keeps the vector it is given.
    static std::vector<char*> words;
    words.assign(*argv, *argv + *argc);
    words.insert(words.begin() + 1, const_cast<char*>(flag));
    words.push_back(nullptr);
    *argc += 1;
    *argv = words.data();
}

const std::string& scratchDirectory() {
    return scratchPath();
}

std::string writeScratchFile(const char* name, const uint8_t* data, size_t size) {
    std::string path = scratchPath() + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || (size > 0 && std::fwrite(data, 1, size, file) != size) ||
        std::fclose(file) != 0) {
        std::perror(path.c_str());
        std::abort();
    }
    return path;
}

std::vector<std::string> splitAtNuls(const uint8_t* data, size_t size) {
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            parts.emplace_back();
        else
            parts.back() += static_cast<char>(data[i]);
    }
    return parts;
}

void endInput() {
    currentExceptionHandler().clear();
}

} // namespace fuzz
