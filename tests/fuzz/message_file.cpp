// A message file as the message modules read it: the input is the file of a
// module of its own, loaded as the first message of that module loads it;
// then texts it defined are filled with parameters as a posted message fills
// them, and numbers of the module are looked up.
#include "tests/fuzz/FuzzSupport.h"

#include "foundation/ExceptionHandler.h"
#include "foundation/MessageModule.h"

namespace {
// A module number that no installed message file uses.
constexpr int fuzzModule = 990;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeScratchFile("message.990", data, size);
    MessageModule* module = findMessageModule(fuzzModule);
    // The first texts it defined, filled as a posted message fills them
    // (the filling of every kind of text is the message_template target's).
    DictIter<int, MessageTemplate> it(*module);
    int filled = 0;
    for (Assoc<int, MessageTemplate>* entry = it.first(); entry && filled < 4;
         entry = it.next(), ++filled) {
        Message message(ERROR, entry->key, *entry->value);
        message << "text" << -17 << 2.5;
        currentExceptionHandler().add(message);
    }
    // Numbers of the module, present or not, as a posted message looks
    // them up.
    for (int entry : {0, 1, 999})
        currentExceptionHandler().add(ERROR, fuzzModule * 1000 + entry) << "x";
    delete module;
    fuzz::endInput();
    return 0;
}
