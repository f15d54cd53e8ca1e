// Named properties of content parts, and how a removed property comes back
// under its old identifier.
#include "content/FIPart.h"

#include "content/FIFileInfo.h"
#include "content/FIProperty.h"

#include <cstring>
#include <unordered_set>

String sharedTypeName(const String& name) {
    struct Hash {
        size_t operator()(const String& text) const { return static_cast<uint32_t>(hashString(text)); }
    };
    static std::unordered_set<String, Hash> names;
    // A load asks for the same few names over and over: the last answers,
    // by length and end characters, spare hashing the name each time.
    static String recent[16];
    const unsigned n = name.length();
    const auto* text = reinterpret_cast<const unsigned char*>(name.chars());
    String& slot = recent[(n * 7 + (n ? text[0] + text[n - 1] : 0)) & 15];
    if (n > 0 && slot.length() == n && std::memcmp(slot.chars(), text, n) == 0)
        return slot;
    slot = *names.insert(name).first;
    return slot;
}

FIPart& FIPart::operator=(const FIPart& other) {
    FIObject::operator=(other);
    return *this;
}

FIPart::~FIPart() {
    while (!properties.isEmpty())
        properties.deleteAt(0);
}

FIProperty* FIPart::newProperty(const String& name, const String& value) {
    auto* property = new FIProperty(fileInfo);
    property->partId = id;
    property->name = name;
    property->value = value;
    property->part = this;
    properties.append(property);
    if (fileInfo)
        fileInfo->changedProperties.append(property);
    return property;
}

FIProperty* FIPart::findProperty(const String& name) {
    for (int i = properties.count() - 1; i >= 0; --i)
        if (properties[i]->name == name)
            return properties[i];
    return nullptr;
}

String FIPart::getPropertyValue(const String& name) {
    const FIProperty* property = findProperty(name);
    return property ? property->value : String();
}

void FIPart::setProperty(const String& name, const String& value) {
    if (value.length() == 0) {
        removeProperty(name);
        return;
    }
    if (FIProperty* property = findProperty(name)) {
        property->setValue(value);
        return;
    }
    if (fileInfo) {
        // A deletion record still waiting for the save: sending it back as a
        // modification keeps the repository object and its identifier.
        CVList<FIProperty>& changed = fileInfo->changedProperties;
        for (int i = changed.count() - 1; i >= 0; --i) {
            FIProperty* record = changed[i];
            if (record->state == 2 && record->partId == id && record->name == name) {
                properties.append(record);
                record->fileInfo = fileInfo;
                record->part = this;
                record->state = 3;
                record->setValue(value);
                return;
            }
        }
    }
    newProperty(name, value);
}

void FIPart::removeProperty(const String& name) {
    delete findProperty(name);
}
