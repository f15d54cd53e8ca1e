// `TclWords`, a word vector built for one call of a command or callback.
// The vector holds a reference to every word, so words made for the call
// (the empty "this" word of a script constructor, the "unknown" word) live
// exactly as long as the vector, and words taken from the caller stay valid
// even if the callee changes the variables that held them.
#pragma once

#include <tcl.h>

class TclWords {
public:
    explicit TclWords(int capacity);
    TclWords(const TclWords&) = delete;
    TclWords& operator=(const TclWords&) = delete;
    ~TclWords();

    TclWords& add(Tcl_Obj* word);
    // A new word of Tcl text.
    TclWords& add(const char* word);
    TclWords& addAll(int count, Tcl_Obj* const words[]);

    int count() const { return count_; }
    Tcl_Obj* const* words() const { return words_; }

private:
    int capacity_;
    int count_ = 0;
    Tcl_Obj** words_;
};
