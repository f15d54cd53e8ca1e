// Classes: registration, inheritance, method calls and configuration.
#include "script/TclClass.h"

#include "script/TclCtor.h"
#include "script/TclError.h"
#include "script/TclSelfPromoter.h"
#include "script/TclStdCtor.h"
#include "script/TclText.h"
#include "script/TclWords.h"
#include "script/TgTclGlobs.h"

#include <new>

TclClass* TclClass::classClass_ = nullptr;
TclClass* TclClass::objectClass_ = nullptr;

namespace {

using CallbackEntry = Assoc<CharPtr, TclClassCB>;

#if !defined(__SANITIZE_ADDRESS__)
// A free entry holds the next free one.
union EntryCell {
    EntryCell* next;
    alignas(CallbackEntry) unsigned char bytes[sizeof(CallbackEntry)];
};

constexpr int cellsPerBlock = 4096 / sizeof(EntryCell);

// Removed entries are chained in freeCells; unusedCells to unusedEnd is the part of the newest
// block not handed out yet.
EntryCell* freeCells = nullptr;
EntryCell* unusedCells = nullptr;
EntryCell* unusedEnd = nullptr;
#endif

// Registered classes that have not copied their callbacks yet.
std::vector<TclClass*> pendingClasses;

// A null table counts as empty.
int tableLength(const TclMethodEntry* table) {
    int length = 0;
    while (table != nullptr && table[length].name != nullptr) {
        ++length;
    }
    return length;
}

} // namespace

// The sanitizers see each entry allocated on its own, so that they still
// catch a use after removal.
void* CallbackEntry::operator new([[maybe_unused]] std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
    return ::operator new(size);
#else
    if (EntryCell* cell = freeCells) {
        freeCells = cell->next;
        return cell;
    }
    // Both pointers start null, so the first entry allocates a block as well. Blocks are not
    // returned to the heap; their cells are reused through freeCells.
    if (unusedCells == unusedEnd) {
        unusedCells = static_cast<EntryCell*>(::operator new(sizeof(EntryCell) * cellsPerBlock));
        unusedEnd = unusedCells + cellsPerBlock;
    }
    return unusedCells++;
#endif
}

void CallbackEntry::operator delete(void* entry) {
#if defined(__SANITIZE_ADDRESS__)
    ::operator delete(entry);
#else
    auto* cell = static_cast<EntryCell*>(entry);
    // The link overwrites the start of the entry, so a removed entry must not be read again.
    cell->next = freeCells;
    freeCells = cell;
#endif
}

// Without a factory the class stays bare, and without a super list it gets only its constructor.
// Otherwise it joins pendingClasses, and settle() fills its tables later.
TclClass::TclClass(const char* name, TclFactory factory, const char* const* superNames,
                   const TclMethodEntry* methodTable, TclDeleteFunction deleteFunction)
    : TclObject(classClass_, name), deleteFunction_(deleteFunction), attributeNames_(0, -1),
      rootClass_(this), supers_(0, -1), ownCallbacks_(hashCharPtr, 2),
      keptCallbacks_(0, -1), keptNames_(0, -1) {
    if (classClass_ == nullptr) {
        // The class "Class" is its own class.
        setClass(this);
    }
    if (factory == nullptr) {
        return;
    }
    new TclStdCtor(this, factory);
    if (superNames == nullptr) {
        return;
    }
    for (const char* const* superName = superNames; *superName != nullptr; ++superName) {
        // A name that finds no class is left out without a message.
        if (TclClass* super = find(*superName, false)) {
            supers_.append(super);
        }
    }
    methodTable_ = methodTable;
    pendingIndex_ = static_cast<int>(pendingClasses.size());
    pendingClasses.push_back(this);
    for (int i = 0; i < supers_.count(); ++i) {
        // The count lets beforeChange() skip its search when no subclass waits. settle() takes it
        // back over the same list, so the two stay balanced.
        ++supers_[i]->waitingSubclasses_;
    }
}

// Removes the class in constant time by moving the last one into its place: with three pending,
// removing index 0 puts index 2 there. The class must be pending. Its own index is cleared last,
// because the class may itself be the last one.
void TclClass::leavePending() const {
    TclClass* last = pendingClasses.back();
    pendingClasses[pendingIndex_] = last;
    last->pendingIndex_ = pendingIndex_;
    pendingClasses.pop_back();
    pendingIndex_ = -1;
}

void TclClass::settle() const {
    if (pendingIndex_ < 0) {
        return;
    }
    // Leaving the list first makes a nested settle() on this class return at once.
    leavePending();
    for (int i = 0; i < supers_.count(); ++i) {
        --supers_[i]->waitingSubclasses_;
    }
    auto* self = const_cast<TclClass*>(this);
    // Nothing has entered a callback yet: any entry would have settled the
    // class first. The entries go in as registration would have put them.
    const int length = tableLength(methodTable_);
    // Inherited entries go in before the class's own, which then replace those of the same name.
    self->inheritCallbacks(length);
    allCallbacks_.reserve(allCallbacks_.count() + length);
    // Both tables keep pointers into this vector. Without the reserve, emplace_back could move the
    // callbacks and leave those pointers dangling.
    self->tableCallbacks_.reserve(length);
    for (const TclMethodEntry* entry = methodTable_; entry != methodTable_ + length; ++entry) {
        TclClassCB* callback = &self->tableCallbacks_.emplace_back(entry->handler);
        allCallbacks_.put(entry->name, callback);
        self->ownCallbacks_.put(CharPtr(entry->name), callback);
    }
}

// Must run before a callback table changes, so that waiting subclasses copy the old entries. Only
// direct subclasses are searched for: a class further down copies from its own superclass, which
// is not altered by this change.
void TclClass::beforeChange() {
    settle();
    for (size_t i = 0; waitingSubclasses_ > 0 && i < pendingClasses.size();) {
        TclClass* pending = pendingClasses[i];
        bool registeredOnThis = false;
        for (int k = 0; k < pending->supers_.count() && !registeredOnThis; ++k) {
            registeredOnThis = pending->supers_[k] == this;
        }
        if (registeredOnThis) {
            // Settling reorders the list.
            pending->settle();
            // One settle() can take several classes off the list, so the search starts over. It
            // ends because each restart follows at least one removal.
            i = 0;
        } else {
            ++i;
        }
    }
}

TclClass::~TclClass() {
    runDestructor(this);
    if (!pendingClasses.empty()) {
        Tcl_Interp* interp = TgTclGlobs::interp;
        if (interp != nullptr && Tcl_InterpDeleted(interp)) {
            // The interpreter goes with all its classes, and a class still
            // to settle has no object that could ask it: none settles on
            // superclasses that may be gone already.
            for (TclClass* pending : pendingClasses) {
                // With index -1 a later settle() returns at once and does not touch the emptied
                // list.
                pending->pendingIndex_ = -1;
            }
            pendingClasses.clear();
        } else {
            // Waiting subclasses copy while this class's table still exists, and the class itself
            // leaves the list, which would otherwise keep a pointer to it.
            beforeChange();
        }
    }
    // constructor_ may belong to another class, and then it is not deleted here.
    if (constructor_ != nullptr && constructor_->ctorClass() == this) {
        delete constructor_;
    }
    delete selfPromoter_;
    keptCallbacks_.deleteAll();
    keptNames_.deleteAll();
    attributeNames_.deleteAll();
}

TclClass* TclClass::find(const char* name, bool complain) {
    TclObject* object = TclObject::find(name, complain);
    if (object == nullptr) {
        return nullptr;
    }
    auto* cls = dynamic_cast<TclClass*>(object);
    // An object that is no class gives null either way; complain only decides whether a message is
    // posted.
    if (cls == nullptr && complain) {
        (TclError(210037) << tclToShown(name) << "Class").report();
    }
    return cls;
}

void TclClass::addCallback(const char* name, TclClassCB* callback) {
    beforeChange();
    allCallbacks_.put(name, callback);
    ownCallbacks_.put(CharPtr(name), callback);
}

// Leaves ownCallbacks_ alone, so the callback answers calls but is not listed among the class's
// own.
void TclClass::enterInAllCallbacks(const char* name, TclClassCB* callback) {
    beforeChange();
    allCallbacks_.put(name, callback);
}

TclClassCB* TclClass::callback(const char* name) const {
    settle();
    return allCallbacks_.find(name);
}

int TclClass::callMethod(TclObject* object, const char* method, int argc, Tcl_Obj* const args[],
                         bool complain) {
    TclClassCB* found = callback(method);
    if (found == nullptr) {
        if (!complain) {
            return TCL_OK;
        }
        return (TclError(210021) << tclToShown(method) << tclToShown(name())).report();
    }
    // The object's name and the method come before the arguments, so one argument makes three
    // words, the count an attribute accessor takes as a write.
    TclWords words(argc + 2);
    words.add(object->nameObj()).add(method).addAll(argc, args);
    return found->invoke(object, words.count(), words.words());
}

int TclClass::config(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    if (objc % 2 != 0) {
        return TclError(210010).report();
    }
    // All option words are checked before a method runs, so a malformed list changes nothing.
    for (int i = 0; i < objc; i += 2) {
        if (Tcl_GetString(objv[i])[0] != '-') {
            return TclError(210010).report();
        }
    }
    // The next pair is applied to it after the method of this one.
    const TclObject::InUse inUse(object);
    for (int i = 0; i < objc; i += 2) {
        // The + 1 skips the dash: "-width 5" calls the method "width" with "5". A failing pair
        // ends the loop, and the pairs before it stay applied.
        if (callMethod(object, Tcl_GetString(objv[i]) + 1, 1, objv + i + 1, true) != TCL_OK) {
            return TCL_ERROR;
        }
    }
    return TCL_OK;
}

bool TclClass::isA(const TclClass* other) const {
    if (this == other) {
        return true;
    }
    for (int i = 0; i < supers_.count(); ++i) {
        if (supers_[i]->isA(other)) {
            return true;
        }
    }
    return false;
}

bool TclClass::isA(const char* className) const {
    TclClass* other = find(className, false);
    return other != nullptr && isA(other);
}

// On a class that already has callbacks, inherited ones replace those of the same name in
// allCallbacks_, so the class's own must be entered afterwards.
void TclClass::inheritCallbacks() {
    beforeChange();
    inheritCallbacks(0);
}

void TclClass::inheritCallbacks(int room) {
    // Still empty, the table starts as a copy of the last superclass's.
    for (int i = supers_.count() - 1; i >= 0; --i) {
        // A superclass may itself still be pending with an empty table, so settling runs up the
        // hierarchy first.
        supers_[i]->settle();
        allCallbacks_.putAll(supers_[i]->allCallbacks_, static_cast<unsigned>(room));
    }
}

const String& TclClass::addAttributeName(const String& name) {
    // Stored on the heap, the string stays where it is when the list grows, so the returned
    // reference holds.
    auto* stored = new String(name);
    attributeNames_.append(stored);
    return *stored;
}

// Passes ownership to the class, whose destructor deletes the callback, so nothing else may delete
// it.
void TclClass::keepCallback(TclClassCB* callback) {
    keptCallbacks_.append(callback);
}

// The callback tables do not copy names, so a name built at run time is kept here before it is
// entered.
const char* TclClass::keepName(const String& name) {
    auto* stored = new String(name);
    keptNames_.append(stored);
    return stored->chars();
}

TclObject* abstractClassFactory(TclClass* cls, int, Tcl_Obj* const[]) {
    (TclError(210096) << tclToShown(cls != nullptr ? cls->name() : "")).report();
    return nullptr;
}
