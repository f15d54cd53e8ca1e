// `TclTextSection`, the script class "TextSection": a collectable text
// section. Scripts make one with "TextSection new", fill it with "append",
// "appendSect" and the template expansion, steer its indentation and tabs,
// and write it to a channel. Its text is never searched for object names:
// what a section holds is output, not a reference.
#pragma once

#include "script/TclGCObject.h"
#include "script/TextSection.h"

class TclTextSection : public TclGCObject, public TextSection {
public:
    explicit TclTextSection(TclClass* cls) : TclGCObject(cls) {}
    ~TclTextSection() override;
};

// The text section named name, or null after message 210036 (no object of
// that name) or 210037 (name, "TextSection").
TextSection* findTextSection(const char* name);

// Registers the class "TextSection" (superclass "GCObject").
void registerTextSectionClass();
