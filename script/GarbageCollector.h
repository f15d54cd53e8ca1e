// `GarbageCollector`, the one collector of `TclGCObject`s. Objects count
// their creation here, native code that makes collectable objects nobody
// names yet holds the collector meanwhile, and `markNamesIn` finds the
// object names that a text holds. A collection runs after every
// collectInterval creations while the collector is not held.
#pragma once

#include "script/TgTclGlobs.h"

template <class T> class IdentSet;
class TclObject;

class GarbageCollector : public TgTclGlobs {
public:
    static GarbageCollector instance;

    // Counts one creation (of any object, before its command exists); when
    // the count passes the interval and the collector is not held, the
    // count starts again and a collection runs.
    void objectCreated();
    // One collection; nothing while held. Answers 0.
    int collect();
    void hold() { ++holdCount_; }
    void release() { --holdCount_; }
    bool isHeld() const { return holdCount_ != 0; }

    int collectInterval() const { return collectInterval_; }
    int creationCount() const { return creationCount_; }

private:
    int collectInterval_ = 1024;
    int creationCount_ = 0;
    int holdCount_ = 0;
};

// Marks the objects named in text: every "@" ... "&" (read from the last
// "@" before each "&") that names a collectable object not yet in marked is
// added and has its own references marked in turn.
void markNamesIn(IdentSet<TclObject>& marked, const char* text);
