// An output file that takes the target's place only when complete: a
// failure, or an output given up, leaves an existing target as it was and
// creates none that did not exist. What stands at the target is treated as
// every output treats it (platform/FileReplacement.h): links are followed,
// a file the user may not write is refused, a device or FIFO gets the bytes
// in place. The text is kept in memory until the commit.
#pragma once

#include "platform/FileReplacement.h"

#include <sstream>
#include <string>

class OutputBeside {
public:
    // Opens the output, so that a target that cannot be written is known
    // before anything is made for it; `isOpen` tells whether that worked.
    explicit OutputBeside(const std::string& target) : file(target, 0666) {}

    bool isOpen() const { return file.descriptor() >= 0; }
    std::ostream& out() { return stream; }
    // Writes the text and puts it in the target's place; false when that
    // fails, with the cause in errno.
    bool commit() { return isOpen() && !stream.fail() && file.commit(stream.str()) == 0; }

private:
    platform::BesideFile file;
    std::ostringstream stream;
};
