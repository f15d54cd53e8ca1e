// Cutting method words into class and method parts.
#include "script/MethodName.h"

#include <cstring>

// Cuts a method word at its first colon: "A::B::c" gives "A" and "B::c", while "draw", "::draw",
// "a:b" and "Base::" leave both parts empty. text() joins the parts again.
MethodName::MethodName(const char* word) {
    const char* colon = std::strchr(word, ':');
    if (colon == nullptr || colon == word || colon[1] != ':' || colon[2] == '\0') {
        return;
    }
    classPart_ = String(word, static_cast<int>(colon - word));
    methodPart_ = String(colon + 2);
}

MethodName::MethodName(const String& classPart, const String& methodPart)
    : classPart_(classPart), methodPart_(methodPart) {}

String MethodName::text() const {
    return classPart_ + "::" + methodPart_;
}
