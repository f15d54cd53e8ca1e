// `FIPart`, a content object that carries named properties.
#pragma once

#include "content/FIObject.h"
#include "foundation/String.h"

#include <cstddef>
#include <cstring>

class FIProperty;

// The one copy of a type name that every loaded part of that type shares:
// the names are few, the parts of a large print many.
String sharedTypeName(const String& name);

// Whether a type name reads `name`, as `text == name` answers (up to the
// text's first NUL), but without a call: components and labels test their
// type against several names each, and most tests fail on the length.
// `name` is a literal without a NUL of its own.
template <std::size_t N> bool isTypeName(const String& text, const char (&name)[N]) {
    constexpr std::size_t n = N - 1;
    const std::size_t length = text.length();
    if (length < n || (length > n && text.chars()[n] != '\0'))
        return false;
    return std::memcmp(text.chars(), name, n) == 0;
}

class FIPart : public FIObject {
public:
    FIPart() = default;
    // Record fields only: the properties are not copied.
    FIPart(const FIPart& other) : FIObject(other) {}
    FIPart& operator=(const FIPart& other);
    FIPart(const FIPart& destroyed, Deletion) : FIObject(destroyed, deletion) {}
    FIPart(FIFileInfo* fileInfo, const OBID& repositoryId, int copy) : FIObject(fileInfo, repositoryId, copy) {}
    FIPart(FIFileInfo* fileInfo, const String& className) : FIObject(fileInfo, className) {}
    // Destroys the properties from the front.
    ~FIPart() override;

    // A new local property, appended here and to the changed properties.
    // The part must belong to a file info.
    virtual FIProperty* newProperty(const String& name, const String& value);
    // The last added property of that name, or null.
    virtual FIProperty* findProperty(const String& name);
    // Its value, "" when there is none.
    virtual String getPropertyValue(const String& name);
    // An empty value removes the property. A property removed since the last
    // save comes back under its identifier, so the save sends a modification.
    virtual void setProperty(const String& name, const String& value);
    virtual void removeProperty(const String& name);

    // Owned, in the order they were added.
    CVList<FIProperty> properties;
};
