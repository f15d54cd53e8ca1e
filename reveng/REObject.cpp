/*
 * Gives each object its serial and id, and lets others keep a raw pointer to it beside a shared
 * flag that tells whether it still lives. WrittenRecord relies on that flag when it resets the
 * written marks.
 */
#include "reveng/REObject.h"

#include "script/TclObject.h"

#include <cstdio>

namespace {
// Shared by model and layout objects, so that every id of a script differs.
int serialCounter = 0;
} // namespace

REObject::REObject() : serial(serialCounter++) {}

REObject::~REObject() {
    if (alive)
        *alive = false;
}

void REObject::markWritten() {
    // A mark that is already set is not noted, so takeBack leaves it alone.
    if (written == 0 && WrittenRecord::current)
        WrittenRecord::current->marked.emplace_back(this, watch());
    written = 1;
}

WrittenRecord* WrittenRecord::current = nullptr;

WrittenRecord::WrittenRecord() : outer(current) {
    current = this;
}

// Records nest through outer, so they must end in the reverse order of their making.
WrittenRecord::~WrittenRecord() {
    current = outer;
}

void WrittenRecord::takeBack() {
    for (auto& [object, alive] : marked)
        if (*alive)
            object->written = 0;
    marked.clear();
}

std::shared_ptr<const bool> REObject::watch() const {
    if (!alive)
        alive = std::make_shared<bool>(true);
    return alive;
}

const std::type_info& REObject::typeInfo() const {
    return typeid(REObject);
}

void* REObject::castTo(const std::type_info& type) {
    return RTTI::castThrough<REObject, RTTI>(this, type);
}

String REObject::kindTag() const {
    return "obj";
}

String REObject::uniqueId() const {
    const String tag = kindTag();
    char digits[32];
    // With the tag "obj", serial 26 gives "obj001a"; past 65535 the id grows longer.
    std::snprintf(digits, sizeof digits, "%04x", static_cast<unsigned>(serial));
    String id = tag;
    id += digits;
    return id;
}

int REObject::nextSerial() {
    return serialCounter;
}

String REObject::scriptName() {
    if (auto* named = dynamic_cast<TclObject*>(this))
        return named->name();
    return uniqueId();
}
