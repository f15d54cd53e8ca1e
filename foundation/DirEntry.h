// One name read from a directory.
#pragma once

#include "foundation/String.h"

class DirEntry : public String {
public:
    using String::String;
    DirEntry(const String& text) : String(text) {}
};
