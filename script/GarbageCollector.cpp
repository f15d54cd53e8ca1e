// Creation counting, holding and name marking of the garbage collector.
#include "script/GarbageCollector.h"

#include "foundation/IdentSet.h"
#include "foundation/String.h"
#include "script/TclObject.h"

GarbageCollector GarbageCollector::instance;

void GarbageCollector::objectCreated() {
    ++creationCount_;
    if (!isHeld() && creationCount_ > collectInterval_) {
        creationCount_ = 0;
        collect();
    }
}

int GarbageCollector::collect() {
    // The collection itself (marking the roots, sweeping in command-table
    // order) is not part of this module yet; counting and holding are, so
    // that every creation and every hold already reaches it.
    return 0;
}

void markNamesIn(IdentSet<TclObject>& marked, const char* text) {
    const char* at = nullptr;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '@') {
            at = c;
        } else if (*c == '&' && at != nullptr) {
            String name(at, static_cast<int>(c - at + 1));
            at = nullptr;
            TclObject* object = TclObject::find(name.chars(), false);
            if (object != nullptr && !marked.contains(object)) {
                marked.add(object);
                object->markReferences(marked);
            }
        }
    }
}
