// POSIX form of the system error facility: errno and strerror_r.
#include "platform/SystemError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

int lastSystemError() {
    return errno;
}

void setLastSystemError(int code) {
    errno = code;
}

bool systemErrorText(int code, char* buffer, std::size_t size) {
    if (size == 0) {
        return false;
    }
    buffer[0] = '\0';
    // The GNU strerror_r returns its text, which may be a static string
    // rather than the buffer; glibc answers "Unknown error N" for numbers it
    // does not know, which counts as having no text.
    const char* text = strerror_r(code, buffer, size);
    if (text == nullptr || std::strncmp(text, "Unknown error", 13) == 0) {
        buffer[0] = '\0';
        return false;
    }
    if (text != buffer) {
        std::snprintf(buffer, size, "%s", text);
    }
    return true;
}

} // namespace platform
