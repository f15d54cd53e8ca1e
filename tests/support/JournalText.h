// How tests write bytes and texts the way the peer's journal and scenarios
// hold them: bytes as lower-case hexadecimal, a text as a JSON string.
#pragma once

#include <cstdio>
#include <string>

inline std::string hexOf(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

inline std::string jsonText(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// An XDR string as the journal shows it: length, bytes, padding.
inline std::string xdrHex(const std::string& text) {
    char length[9];
    std::snprintf(length, sizeof length, "%08zx", text.size());
    return length + hexOf(text) + std::string((4 - text.size() % 4) % 4 * 2, '0');
}

// The contents the peer's data port sends for a fixture version.
inline std::string repositoryContents(const std::string& name) {
    return name + " as the repository keeps it\n";
}
