// See SplitList.h.
#include "custom/SplitList.h"

#include <tcl.h>

// Lets Tcl split the text into a block that this object owns; the null interpreter keeps a failed
// split from leaving a message.
SplitList::SplitList(const char* text) {
    ok_ = Tcl_SplitList(nullptr, text, &count_, &elements_) == TCL_OK;
    if (!ok_) {
        count_ = 0;
        elements_ = nullptr;
    }
}

SplitList::~SplitList() {
    // Tcl puts the pointer array and the element strings in one block, so a single free releases
    // both.
    if (elements_ != nullptr)
        Tcl_Free(reinterpret_cast<char*>(elements_));
}
