// `TclDictionary`, the script class "Dictionary": a collectable map from
// text to text. Its entries are the object's own attributes, so a script
// class derived from it stores its declared attributes in the same table.
// Entries are visited in the table's slot order. Keys and values take part
// in marking.
#pragma once

#include "script/TclGCObject.h"

class TclDictionary : public TclGCObject {
public:
    explicit TclDictionary(TclClass* cls) : TclGCObject(cls) {}
    ~TclDictionary() override;

    // The values, then every key.
    void markReferences(GCMarks& marked) override;
};

// Registers the class "Dictionary" (superclass "GCObject").
void registerDictionaryClass();
