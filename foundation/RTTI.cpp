// The root of the checked casts.
#include "foundation/RTTI.h"

RTTI::~RTTI() = default;

// typeid of the object itself is already its most derived class, so derived
// classes need not override this.
const std::type_info& RTTI::typeInfo() const {
    return typeid(*this);
}

void* RTTI::castTo(const std::type_info& type) {
    return type == typeid(RTTI) ? this : nullptr;
}

void* RTTI::mergeBaseCastList(void* const* answers, int count) {
    void* merged = nullptr;
    for (int i = 0; i < count; ++i) {
        if (!answers[i])
            continue;
        if (merged && merged != answers[i])
            return nullptr; // two distinct parts: ambiguous
        merged = answers[i];
    }
    return merged;
}

void* RTTI::mergeBaseCasts(void* a, void* b) {
    void* answers[] = {a, b};
    return mergeBaseCastList(answers, 2);
}

void* RTTI::mergeBaseCasts3(void* a, void* b, void* c) {
    void* answers[] = {a, b, c};
    return mergeBaseCastList(answers, 3);
}

void* RTTI::mergeBaseCasts4(void* a, void* b, void* c, void* d) {
    void* answers[] = {a, b, c, d};
    return mergeBaseCastList(answers, 4);
}
