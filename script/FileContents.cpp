// Whole-file reading: see FileContents.h.
#include "script/FileContents.h"

#include "platform/FileDescriptor.h"
#include "platform/FileInfo.h"

#include <string>

// Reads the file into a buffer of its reported size, then copies that to the text with line ends
// converted; the flag is set last, so an early return leaves it 0 and the text empty.
FileContents::FileContents(const PathName& path) {
    const char* name = path.fullName();
    int descriptor = platform::openFile(name, platform::fileRead);
    if (descriptor < 0) {
        return;
    }
    platform::FileInfo info;
    if (platform::readFileInfo(name, info) != 0) {
        platform::closeFile(descriptor);
        return;
    }
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(info.size));
    std::size_t count = 0;
    bool failed = false;
    // A read may deliver fewer bytes than asked for, so each one continues at count.
    while (count < bytes.size()) {
        long n = platform::readFile(descriptor, bytes.data() + count, bytes.size() - count);
        if (n < 0) {
            failed = true;
            break;
        }
        // The file ended before its reported size; this is no failure, and the resize below drops
        // the unfilled rest.
        if (n == 0) {
            break;
        }
        count += static_cast<std::size_t>(n);
    }
    platform::closeFile(descriptor);
    bytes.resize(count);
    // Text mode: a carriage return before a line feed is part of the line
    // end, which reads as the line feed alone.
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // "a\r\nb" becomes "a\nb"; a carriage return elsewhere, even as the last byte, is kept.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            continue;
        }
        text += bytes[i];
    }
    text_ = String(text.data(), static_cast<int>(text.size()));
    read_ = failed ? 0 : 1;
}
