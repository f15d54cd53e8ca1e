// `TclList`, the script class "List": a collectable ordered list of texts.
// Scripts make lists with "List new" and call "insert", "append", "remove",
// "removeValue", "contents", "index", "foreach", "empty", "length",
// "search" and "sort" on them. The elements take part in marking, so an
// object named in a reachable list stays alive.
#pragma once

#include "foundation/CVList.h"
#include "foundation/String.h"
#include "script/TclGCObject.h"

class TclList : public TclGCObject {
public:
    explicit TclList(TclClass* cls) : TclGCObject(cls), elements_(0, -1) {}
    // Runs the script destructor, then deletes every element.
    ~TclList() override;

    // The attribute values, then every element.
    void markReferences(GCMarks& marked) override;

    // The elements in list order; the list owns them.
    CVList<String>& elements() { return elements_; }

private:
    CVList<String> elements_;
};

// Registers the class "List" (superclass "GCObject").
void registerListClass();
