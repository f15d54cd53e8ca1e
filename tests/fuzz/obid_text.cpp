// The text form of object identifiers, as wrapper names and text streams
// carry it: the input is the text. An identifier that parses gives a text
// that parses back to the same identifier, with the same hash; a text that
// does not parse leaves the identifier as it was.
#include "tests/fuzz/FuzzSupport.h"

#include "orb/OBID.h"

#include <sstream>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const String text(bytes.c_str());

    OBID id(String("Unchanged"), 7, 8);
    const OBID before = id;
    if (id.parse(text) != 0) {
        if (id != before || id.user2 != before.user2)
            __builtin_trap();
    } else {
        OBID again;
        if (again.parse(id.text()) != 0 || again != id || again.user2 != id.user2 ||
            again.hash() != id.hash() || OBID::compare(again, id) != 0)
            __builtin_trap();
    }

    // The text-stream reader takes the rest of the line.
    std::istringstream in(bytes);
    OBID streamed;
    in >> streamed;
    fuzz::endInput();
    return 0;
}
