// Message texts with placeholders: the input is a template text and the
// parameter values, separated by NUL bytes. The template is scanned, then
// filled value by value, and a copy taken half-way must fill to the same
// text. Each substitution fills at least one place, and substitution
// reports the end exactly when no place is left.
#include "tests/fuzz/FuzzSupport.h"

#include "foundation/Message.h"
#include "foundation/MessageTemplate.h"

#include <string>
#include <vector>

namespace {
// The value given for the place filled i-th: the input's, then "v".
const char* valueAt(const std::vector<std::string>& parts, size_t i) {
    return i < parts.size() ? parts[i].c_str() : "v";
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> parts = fuzz::splitAtNuls(data, size);

    MessageTemplate filled(parts[0].c_str());
    MessageTemplate copy("");
    const size_t half = parts.size() / 2;
    // The copy is taken before value `half` is filled in, or at the end when
    // the places run out before.
    size_t copiedAt = 0;
    for (size_t i = 1;; ++i) {
        if (i == half) {
            copy = filled;
            copiedAt = i;
        }
        const int before = filled.openFields();
        const int done = filled.substitute(String(valueAt(parts, i)));
        if ((done == 1) != (before == 0) || (done == 0 && filled.openFields() >= before))
            __builtin_trap();
        if (done == 1) {
            if (copiedAt == 0) {
                copy = filled;
                copiedAt = i;
            }
            break;
        }
    }
    for (size_t i = copiedAt; copy.substitute(String(valueAt(parts, i))) == 0;)
        ++i;
    if (!(copy.text() == filled.text()))
        __builtin_trap();

    // The same text as a message, filled with parameters of every kind.
    Message message(ERROR, parts[0].c_str());
    message << String(parts.size() > 1 ? parts[1].c_str() : "") << -5 << 7u << 2.5 << 'c'
            << static_cast<short>(-3) << 123456789L << 1.25f;
    fuzz::endInput();
    return 0;
}
