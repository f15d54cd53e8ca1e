// Keeping the interpreter result aside.
#include "script/ResultSaver.h"

#include "script/GarbageCollector.h"
#include "script/TgTclGlobs.h"

// A result still kept holds a reference and a collector hold, and discard() gives both back.
ResultSaver::~ResultSaver() {
    discard();
}

void ResultSaver::save() {
    // Without this, a second save() would overwrite saved_ and leave its reference and its
    // collector hold behind.
    discard();
    Tcl_Obj* result = Tcl_GetObjResult(TgTclGlobs::interp);
    if (Tcl_GetString(result)[0] == '\0') {
        kind_ = 0;
        return;
    }
    GarbageCollector::instance.hold();
    saved_ = result;
    // The reference keeps the object alive once the interpreter moves on to another result.
    Tcl_IncrRefCount(saved_);
    kind_ = 2;
}

void ResultSaver::restore() {
    if (kind_ == 0) {
        if (Tcl_GetString(Tcl_GetObjResult(TgTclGlobs::interp))[0] != '\0') {
            Tcl_ResetResult(TgTclGlobs::interp);
        }
        return;
    }
    // The interpreter takes its own reference here, so discard() must follow, not precede.
    Tcl_SetObjResult(TgTclGlobs::interp, saved_);
    discard();
}

void ResultSaver::discard() {
    if (kind_ == 0) {
        return;
    }
    Tcl_DecrRefCount(saved_);
    saved_ = nullptr;
    kind_ = 0;
    GarbageCollector::instance.release();
}
