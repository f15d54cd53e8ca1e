// What the fuzz targets share: a process set-up that makes every run the same
// whatever the machine's configuration, a scratch directory for the decoders
// that read files by name, and a reader of the choices a target takes from
// the front of its input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

// Once per process, from LLVMFuzzerInitialize: the message texts of the
// source tree, copied into the scratch directory so that a target can add a
// message file of its own beside them; an empty process configuration (no
// user file, no environment variables), so that nothing of the machine's
// reaches the decoders; a messenger that prints nothing.
void initialize();

// Adds a libFuzzer flag to the command line, from LLVMFuzzerInitialize
// (which runs before the flags are read). A flag given on the command line
// comes later and wins.
void addDefaultFlag(int* argc, char*** argv, const char* flag);

// The directory of this process's files, removed when the process ends.
const std::string& scratchDirectory();

// Writes the bytes as the file `name` of the scratch directory, replacing
// it; returns its path.
std::string writeScratchFile(const char* name, const uint8_t* data, size_t size);

// The bytes as texts, split at their NULs (n NULs give n + 1 texts).
std::vector<std::string> splitAtNuls(const uint8_t* data, size_t size);

// Ends one input: drops the messages it posted, so that inputs do not pile
// them up.
void endInput();

// Bytes taken from the front of the input to decide what a target does with
// the rest. An input that runs out gives zeros, so every input is valid.
class Choices {
public:
    Choices(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    uint8_t byte() {
        if (size_ == 0)
            return 0;
        --size_;
        return *data_++;
    }
    uint32_t word() {
        uint32_t w = 0;
        for (int i = 0; i < 4; ++i)
            w = (w << 8) | byte();
        return w;
    }
    // Takes up to n bytes: the count taken.
    size_t take(size_t n, const uint8_t** bytes) {
        if (n > size_)
            n = size_;
        *bytes = data_;
        data_ += n;
        size_ -= n;
        return n;
    }

    const uint8_t* rest() const { return data_; }
    size_t left() const { return size_; }

private:
    const uint8_t* data_;
    size_t size_;
};

} // namespace fuzz
