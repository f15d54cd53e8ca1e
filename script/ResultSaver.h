// `ResultSaver`, the interpreter result kept aside while a selfPromoter
// runs, so that the command that made the object still answers its own
// result. While a result is kept the garbage collector is held: the kept
// text may name collectable objects that nothing else names meanwhile.
#pragma once

#include <tcl.h>

class ResultSaver {
public:
    ResultSaver() = default;
    ResultSaver(const ResultSaver&) = delete;
    ResultSaver& operator=(const ResultSaver&) = delete;
    // A result still kept is dropped.
    ~ResultSaver();

    // Keeps the current result (nothing for an empty one).
    void save();
    // Makes the kept result the interpreter result again (an empty one
    // resets the result) and releases the collector.
    void restore();
    // Drops the kept result and releases the collector.
    void discard();

private:
    // 0: the result was empty; 2: it is kept in saved_. (The interpreter's
    // fixed result space of old Tcl versions, kind 1, no longer exists.)
    int kind_ = 0;
    Tcl_Obj* saved_ = nullptr;
};
