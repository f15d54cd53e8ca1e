// Every byte 0x80 to 0xFF once, in order: the bytes where Windows-1252, the
// locale's encoding and plain bytes part ways.
#pragma once

#include <string>

inline std::string highBytes() {
    std::string bytes;
    for (int b = 0x80; b <= 0xFF; ++b)
        bytes += static_cast<char>(b);
    return bytes;
}
