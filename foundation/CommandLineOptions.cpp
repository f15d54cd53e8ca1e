// Reading configuration options out of the program's words.
#include "foundation/CommandLineOptions.h"

#include "foundation/K5Environment.h"
#include "foundation/K5UBEnvironment.h"

#include <cstring>

int applyConfigurationOptions(int* count, char** words) {
    if (*count < 1)
        return 0;
    int kept = 1;
    int i = 1;
    for (; i < *count; ++i) {
        const char* word = words[i];
        if (std::strcmp(word, "--") == 0)
            break;
        if (std::strncmp(word, "+K5_", 4) == 0) {
            globalEnvironment().setInt(word + 1, 1, K5_PW);
        } else if (std::strncmp(word, "-K5_", 4) == 0) {
            // An option the store refuses (a RO or PO variable) is dropped
            // without a word, as is every other option.
            if (const char* equals = std::strchr(word, '=')) {
                const String name(word + 1, static_cast<int>(equals - word - 1));
                if (globalEnvironment().set(name, equals + 1, K5_PW) == 0)
                    globalEnvironment().find(name)->personal = true;
            } else
                globalEnvironment().setInt(word + 1, 0, K5_PW);
        } else {
            words[kept++] = words[i];
        }
    }
    for (; i < *count; ++i)
        words[kept++] = words[i];
    // The vector stays null-terminated, as the program's words are.
    if (kept < *count)
        words[kept] = nullptr;
    *count = kept;
    return 0;
}
