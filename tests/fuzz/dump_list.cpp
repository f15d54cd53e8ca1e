// The dump-on-exception list: the input is the list file, read as the first
// message after a new file setting reads it. Its entries are then matched
// against messages of every number they name (without adding those
// messages, which would stop the program as the list asks).
#include "tests/fuzz/FuzzSupport.h"

#include "foundation/DumpOnException.h"
#include "foundation/ExceptionHandler.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::writeScratchFile("dump", data, size);
    setDumpOnExceptionFile(String(path.c_str()));
    loadDumpOnException();
    CVList<DumpOnException>& list = dumpOnExceptionList();
    for (int i = 0; i < list.count(); ++i) {
        Message message(ERROR, list[i]->number(), MessageTemplate::rendered(list[i]->text()));
        if (!list[i]->matches(message))
            __builtin_trap();
    }
    // Drops the entries; the next message reads no list (the empty
    // configuration names none).
    setDumpOnExceptionFile(String());
    fuzz::endInput();
    return 0;
}
