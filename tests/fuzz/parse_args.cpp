// Splitting command texts into argument vectors, both forms: the input is
// the command text (up to its first NUL byte, as a C text ends there).
#include "tests/fuzz/FuzzSupport.h"

#include "foundation/ArgumentSplitting.h"
#include "foundation/String.h"

#include <cstring>
#include <string>

namespace {

void checkVector(int count, char** argv) {
    if (count < 0 || count > maxParsedArgs || argv[count] != nullptr)
        __builtin_trap();
    for (int i = 0; i < count; ++i)
        if (argv[i] == nullptr || std::strlen(argv[i]) > static_cast<size_t>(maxParsedArgLength))
            __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    static char* argv[maxParsedArgs + 1];

    int count = parseArgs(String(text.c_str()), argv);
    checkVector(count, argv);
    freeParsedArgs(argv);

    count = parseArgsText(text.c_str(), argv);
    checkVector(count, argv);
    freeParsedArgs(argv);
    fuzz::endInput();
    return 0;
}
