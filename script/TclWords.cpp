// Word vectors of calls.
#include "script/TclWords.h"

// Builds a growing array of Tcl words for one call, taking a reference to each word as it is added
// and dropping them all at destruction.
TclWords::TclWords(int capacity)
    : capacity_(capacity > 0 ? capacity : 1),
      words_(reinterpret_cast<Tcl_Obj**>(Tcl_Alloc(sizeof(Tcl_Obj*) * capacity_))) {}

TclWords::~TclWords() {
    for (int i = 0; i < count_; ++i) {
        Tcl_DecrRefCount(words_[i]);
    }
    Tcl_Free(reinterpret_cast<char*>(words_));
}

TclWords& TclWords::add(Tcl_Obj* word) {
    if (count_ == capacity_) {
        // The capacity is at least 1 from the start, so doubling makes room: 1, 2, 4.
        capacity_ *= 2;
        words_ = reinterpret_cast<Tcl_Obj**>(
            Tcl_Realloc(reinterpret_cast<char*>(words_), sizeof(Tcl_Obj*) * capacity_));
    }
    Tcl_IncrRefCount(word);
    words_[count_++] = word;
    return *this;
}

TclWords& TclWords::add(const char* word) {
    return add(Tcl_NewStringObj(word, -1));
}

TclWords& TclWords::addAll(int count, Tcl_Obj* const words[]) {
    for (int i = 0; i < count; ++i) {
        add(words[i]);
    }
    return *this;
}
