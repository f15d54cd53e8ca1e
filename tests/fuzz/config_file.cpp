// Configuration files: the input is a file read as a source, line by line
// through the line grammar. What was read is then saved and read back: every
// variable the save keeps must come back with its value, and every one it
// leaves out must have been warned about.
#include "tests/fuzz/FuzzSupport.h"

#include "foundation/ExceptionHandler.h"
#include "foundation/K5FileEnvironment.h"

namespace {
constexpr int cannotSaveVariable = 11035;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::writeScratchFile("k5env", data, size);
    K5FileEnvironment read{PathName(path.c_str())};
    if (read.load() != 0)
        __builtin_trap();

    ExceptionHandler& handler = currentExceptionHandler();
    const int mark = handler.count();
    const PathName savedPath((fuzz::scratchDirectory() + "/saved").c_str());
    if (read.write(savedPath) != 0)
        __builtin_trap();
    unsigned leftOut = 0;
    for (int i = mark; i < handler.count(); ++i)
        if (handler[i]->number() == cannotSaveVariable)
            ++leftOut;

    K5FileEnvironment saved(savedPath);
    if (saved.load() != 0 || saved.count() + leftOut != read.count())
        __builtin_trap();
    K5EnvIter it(saved);
    for (K5Var* var = it.first(); var; var = it.next()) {
        const K5Var* original = read.find(var->name);
        if (original == nullptr || !(original->value == var->value))
            __builtin_trap();
    }
    fuzz::endInput();
    return 0;
}
