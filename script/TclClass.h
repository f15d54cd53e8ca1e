// `TclClass`, one class of the object model. A class is itself an object,
// named by the class name, whose class is the class "Class". It answers
// method words through its table of callbacks (its own and those copied from
// its superclasses at registration), makes its objects through its
// constructor, and may carry a script selfPromoter.
//
// A native class is registered once with `TclClass::TclClass` (a factory,
// the names of its superclasses and a table of {method name, handler});
// script classes are made by the "Class" command. Classes live for the whole
// run (the "Class" command removes a class only when its definition fails).
#pragma once

#include "foundation/CVList.h"
#include "foundation/Dictionary.h"
#include "foundation/String.h"
#include "script/CharPtr.h"
#include "script/TclCallbackTable.h"
#include "script/TclClassCB.h"
#include "script/TclObject.h"

#include <cstddef>
#include <vector>

class TclCtor;
class TclSelfPromoter;

// An entry of the classes' callback tables. Every class copies its
// superclasses' entries, so the start-up makes thousands of them; they come
// from shared blocks instead of one allocation each, which halves the memory
// (and the pages first touched) they take.
template <> struct Assoc<CharPtr, TclClassCB> {
    CharPtr key;
    TclClassCB* value;

    static void* operator new(std::size_t size);
    static void operator delete(void* entry);
};

// Makes a new object of the class from {class name, "new", arguments...}
// (or, through a "<Class>::constructor" command, {command, class,
// arguments...}); null, with the messages posted, when it cannot.
using TclFactory = TclObject* (*)(TclClass* cls, int objc, Tcl_Obj* const objv[]);
// Destroys an object in place of its virtual destructor.
using TclDeleteFunction = void (*)(TclObject* object);

// One entry of a registration's method table; a null name ends the table.
struct TclMethodEntry {
    const char* name;
    TclMethodHandler handler;
};

class TclClass : public TclObject {
public:
    // Makes and registers a class. With a factory the class gets a
    // `TclStdCtor` (and the command "<name>::constructor"); with a factory
    // and a super list (null-ended, possibly empty) it also inherits its
    // superclasses' callbacks and adds a `FuncCommand` for each entry of the
    // method table. Superclass names must name registered classes.
    TclClass(const char* name, TclFactory factory, const char* const* superNames,
             const TclMethodEntry* methodTable, TclDeleteFunction deleteFunction = nullptr);
    ~TclClass() override;

    // The object named name, if it is a class. With complain set, a missing
    // object posts 210036 and an object that is no class 210037.
    static TclClass* find(const char* name, bool complain);
    // The classes "Class" and "Object" of the current interpreter.
    static TclClass* classClass() { return classClass_; }
    static TclClass* objectClass() { return objectClass_; }

    // Enters the callback under name in both callback tables. The name text
    // must outlive the class.
    void addCallback(const char* name, TclClassCB* callback);
    // The callback that answers name, inherited ones included, or null.
    TclClassCB* callback(const char* name) const;
    // Calls the method on object with {object name, method, args...}. A
    // method the class lacks answers 0, or with complain set posts 210021
    // (method, class) and answers 1.
    int callMethod(TclObject* object, const char* method, int argc, Tcl_Obj* const args[],
                   bool complain);
    // Applies pairs of an option word ("-" and a name) and a value, each as
    // a call of the method or attribute of that name with the value. An odd
    // count or an option word without "-" fails with 210010 before any pair
    // is applied. 0 or 1.
    int config(TclObject* object, int objc, Tcl_Obj* const objv[]);
    // True when this class is other, or a superclass (depth first, in
    // declaration order) is other in turn.
    bool isA(const TclClass* other) const;
    // The same by name; a name that names no class gives false.
    bool isA(const char* className) const;
    // Copies the superclasses' callbacks, last superclass first, so that the
    // first superclass wins; later callbacks win over the copied ones.
    void inheritCallbacks();
    // A registered class copies its superclasses' callbacks and enters its
    // method table's when it is first asked for a callback, when it gets an
    // object, or before a superclass changes, whichever comes first: the
    // answers are those of the copy at registration, and a start-up that
    // uses few classes builds few tables. The method table must live as
    // long as the class (method tables are static).
    void settle() const;

    TclDeleteFunction deleteFunction() const { return deleteFunction_; }
    void setDeleteFunction(TclDeleteFunction function) { deleteFunction_ = function; }
    const CVList<String>& attributeNames() const { return attributeNames_; }
    // Declares an attribute of a script class and returns its stored name,
    // whose text lives as long as the class.
    const String& addAttributeName(const String& name);
    TclSelfPromoter* selfPromoter() const { return selfPromoter_; }
    void setSelfPromoter(TclSelfPromoter* promoter) { selfPromoter_ = promoter; }
    TclCtor* constructor() const { return constructor_; }
    void setConstructor(TclCtor* constructor) { constructor_ = constructor; }
    TclClass* rootClass() const { return rootClass_; }
    void setRootClass(TclClass* root) { rootClass_ = root; }
    const CVList<TclClass>& supers() const { return supers_; }
    void addSuper(TclClass* super) { supers_.append(super); }
    const Dictionary<CharPtr, TclClassCB>& ownCallbacks() const {
        settle();
        return ownCallbacks_;
    }
    void enterInAllCallbacks(const char* name, TclClassCB* callback);

    // The class keeps callbacks and names it made for itself until it goes.
    void keepCallback(TclClassCB* callback);
    const char* keepName(const String& name);

private:
    friend void registerClassClass();
    friend void registerObjectClass();

    // The same, with room for that many callbacks of the class's own.
    void inheritCallbacks(int room);
    // Settles the class, and the classes registered on it that are still to
    // copy its callbacks, before its callbacks change.
    void beforeChange();
    void leavePending() const;

    TclDeleteFunction deleteFunction_;
    CVList<String> attributeNames_;
    TclSelfPromoter* selfPromoter_ = nullptr;
    TclCtor* constructor_ = nullptr;
    TclClass* rootClass_;
    CVList<TclClass> supers_;
    mutable TclCallbackTable allCallbacks_;
    // Its place among the classes still to settle, or -1.
    mutable int pendingIndex_ = -1;
    // The registration's method table, entered when the class settles.
    const TclMethodEntry* methodTable_ = nullptr;
    // How many classes registered on this one are still to settle.
    int waitingSubclasses_ = 0;
    Dictionary<CharPtr, TclClassCB> ownCallbacks_;
    CVList<TclClassCB> keptCallbacks_;
    // The callbacks of the registration's method table, in one block.
    std::vector<FuncCommand> tableCallbacks_;
    CVList<String> keptNames_;

    static TclClass* classClass_;
    static TclClass* objectClass_;
};

// A factory that makes nothing and says so (210096, the class): classes that
// cannot be instantiated pass it to have their method table registered.
TclObject* abstractClassFactory(TclClass* cls, int objc, Tcl_Obj* const objv[]);
