// The constructor base: which class a constructor belongs to.
#include "script/TclCtor.h"

#include "script/TclClass.h"
#include "script/TclError.h"
#include "script/TclText.h"

// Keeps a constructor and its class pointing at each other: making, moving or destroying a
// constructor updates the class's pointer, and an old class is cleared only while it still points
// here, so a newer constructor stays in place.
TclCtor::TclCtor(TclClass* cls) : class_(cls) {
    if (cls != nullptr) {
        cls->setConstructor(this);
    }
}

TclCtor::~TclCtor() {
    if (class_ != nullptr && class_->constructor() == this) {
        class_->setConstructor(nullptr);
    }
}

int TclCtor::define(int, Tcl_Obj* const[]) {
    return (TclError(210019) << tclToShown(class_->name())).report();
}

void TclCtor::setClass(TclClass* cls) {
    if (class_ != nullptr && class_->constructor() == this) {
        class_->setConstructor(nullptr);
    }
    class_ = cls;
    if (cls != nullptr) {
        cls->setConstructor(this);
    }
}
