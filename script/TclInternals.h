// The few places where the object model reads the interpreter's own records
// (Tcl's private headers, installed with the library): the walk over the
// command table, whether an error is in progress and the code it set. Included
// only by source files, never by headers.
#pragma once

#include "script/TclObject.h"

#include <tclInt.h>

// True while an error is being unwound: Tcl has started the error's
// information (errorInfo) and no reset has happened since.
inline bool tclErrorInProgress(Tcl_Interp* interp) {
    return reinterpret_cast<Interp*>(interp)->errorInfo != nullptr;
}

// The error code the failed evaluation set, or null when it set none. Read
// from the record itself: Tcl's return options would start the error's
// information as a side effect.
inline Tcl_Obj* tclErrorCodeSet(Tcl_Interp* interp) {
    return reinterpret_cast<Interp*>(interp)->errorCode;
}

// Calls visit(entry) for every entry of a hash table, in the order of
// Tcl_FirstHashEntry and Tcl_NextHashEntry: bucket by bucket, each chain
// from its head. A walk over a large table waits on every entry, and on what
// the entry leads to, in turn; so ahead(entry, stage) is called first for the
// head of the chain 3 * stage buckets on (stage Stages down to 1), for the
// caller to fetch in advance what it will read there, a step further at each
// stage. Neither may change the table.
template <int Stages = 4, class Visit, class Ahead>
void walkHashTable(const Tcl_HashTable& table, Visit visit, Ahead ahead) {
    Tcl_HashEntry* const* buckets = table.buckets;
    const int count = table.numBuckets;
    for (int i = 0; i < count; ++i) {
        for (int stage = Stages; stage >= 1; --stage) {
            int later = i + 3 * stage;
            if (later < count && buckets[later] != nullptr) {
                ahead(buckets[later], stage);
            }
        }
        for (Tcl_HashEntry* entry = buckets[i]; entry != nullptr; entry = entry->nextPtr) {
            visit(entry);
        }
    }
}

// Fetches ahead what a walk reads of a command it comes to: the command's
// record at stage 2, then at stage 1 the object whose command it is, if it
// is an object's (the record must have arrived by then).
inline void prefetchCommandAhead(Command* command, int stage) {
    if (stage == 2) {
        __builtin_prefetch(command);
    } else if (stage == 1 && command->objProc == objectCommandProc) {
        __builtin_prefetch(command->objClientData);
    }
}
