// The word splitter shared by both forms: `parseArgs` doubles every
// backslash first, so that the escape rule gives each one back unchanged.
#include "foundation/ArgumentSplitting.h"

#include "foundation/CharacterClass.h"
#include "foundation/String.h"

#include <cstring>
#include <string>

namespace {

// The copied length includes the NUL. `new[]` pairs with the `delete[]` in `freeParsedArgs`.
char* heapCopy(const std::string& text) {
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// The no-break space (0xA0) counts as a space here, so it separates words too.
bool isSpace(char c) {
    return isLocaleSpace(static_cast<unsigned char>(c)) != 0;
}

} // namespace

int parseArgsText(const char* text, char** argv) {
    int count = 0;
    const char* p = text != nullptr ? text : "";
    std::string argument;
    while (count < maxParsedArgs) {
        while (*p != '\0' && isSpace(*p))
            ++p;
        if (*p == '\0')
            break;
        // From here an argument is stored even if it stays empty, so a bare pair of quotes yields
        // an empty argument.
        argument.clear();
        char quote = '\0';
        // Each pass adds at most one character, so the limit is met exactly: a plain word of 5000
        // characters becomes arguments of 4096 and 904.
        while (*p != '\0' && (quote != '\0' || !isSpace(*p)) &&
               static_cast<int>(argument.size()) < maxParsedArgLength) {
            char c = *p++;
            if (c == '\\') {
                // A backslash at the very end of the text is dropped.
                if (*p != '\0')
                    argument += *p++;
            } else if (quote == '\0' && (c == '"' || c == '\'')) {
                quote = c;
            } else if (quote != '\0' && c == quote) {
                // A closing quote does not end the word: `a"b c"d` is the single argument `ab cd`.
                quote = '\0';
            } else {
                argument += c;
            }
        }
        argv[count++] = heapCopy(argument);
    }
    // `count` is at most 1000 here, so the null fits in the extra slot of the vector.
    argv[count] = nullptr;
    return count;
}

int parseArgs(const String& command, char** argv) {
    std::string doubled;
    for (const char* p = command.chars(); *p != '\0'; ++p) {
        doubled += *p;
        if (*p == '\\')
            doubled += '\\';
    }
    // After the doubling a backslash cannot escape a quote: `\"` arrives as `\\"`, which gives a
    // literal backslash and then opens a quotation.
    return parseArgsText(doubled.c_str(), argv);
}

// A second call on the same vector does nothing, since its first entry is null by then.
void freeParsedArgs(char** argv) {
    for (; *argv != nullptr; ++argv) {
        delete[] * argv;
        *argv = nullptr;
    }
}
