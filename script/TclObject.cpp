// Objects, their command procedure and the root class "Object".
#include "script/TclObject.h"

#include "foundation/CVList.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/MessageMark.h"
#include "script/BackgroundError.h"
#include "script/CommandScope.h"
#include "script/GarbageCollector.h"
#include "script/MethodName.h"
#include "script/ResultSaver.h"
#include "script/TclClass.h"
#include "script/TclError.h"
#include "script/TclErrorStack.h"
#include "script/TclHandlerSupport.h"
#include "script/TclInternals.h"
#include "script/TclSelfPromoter.h"
#include "script/TclText.h"
#include "script/TclWords.h"

// Ties each object to a Tcl command of the same name: objectCommandProc takes the object from the
// command's client data and passes the call to a callback of its class, or to dispatchMissing when
// there is none. Objects are linked from firstLive_ between construction and destruction.
// Destruction through destroy() or a C++ destructor meets in runDestructorOnce, which calls the
// script destructor at most once and learns from destructorRuns_ whether the object was freed
// meanwhile. The inUse_ chain makes the "delete" method refuse an object that native code still
// needs. The methods of the class "Object" close the code.
TclObject* TclObject::firstLive_ = nullptr;
// Heads a chain of records that live on the stack of runDestructorOnce, innermost first, so each
// must be unlinked before its function returns.
TclObject::DestructorRun* TclObject::destructorRuns_ = nullptr;
TclObject::InUse* TclObject::inUse_ = nullptr;

TclObject::TclObject(TclClass* cls, const char* name) : class_(cls), attributes_(hashString, 2) {
    // A class with objects has its callbacks ready: the destruction of an
    // object asks for them, possibly after its class's superclasses are gone.
    if (cls != nullptr) {
        cls->settle();
    }
    GarbageCollector::instance.objectCreated();
    name_ = Tcl_NewStringObj(name, -1);
    Tcl_IncrRefCount(name_);
    int length = 0;
    const char* text = Tcl_GetStringFromObj(name_, &length);
    hasOneName_ = isOneName(text, length);
    // New objects go to the head of a doubly linked list, which lets the destructor unlink an
    // object without a search.
    nextLive_ = firstLive_;
    if (firstLive_ != nullptr) {
        firstLive_->previousLive_ = this;
    }
    firstLive_ = this;
    createCommand();
}

void TclObject::createCommand() {
    // Without an interpreter the object still exists, but it has no command, and find() cannot
    // reach it.
    if (interp == nullptr) {
        return;
    }
    // Tcl first deletes a command that already has this name. If that was another object's
    // command, commandDeleted clears the other object's token, and that object lives on without a
    // command.
    command_ = Tcl_CreateObjCommand(interp, name(), objectCommandProc, this, commandDeleted);
    // The name value resolved to the command at once, as Tcl would at the
    // first call through it: the collector then finds the object from any
    // variable holding the value without a search by name.
    Tcl_GetCommandFromObj(interp, name_);
}

// Gives an object a command again after a script deleted it, for example by renaming it to an
// empty name. A command that was merely renamed still has its token and is left alone.
void TclObject::restoreCommand() {
    if (command_ == nullptr) {
        createCommand();
    }
}

void TclObject::setClass(TclClass* cls) {
    if (cls != nullptr) {
        cls->settle();
    }
    // Null is accepted and leaves the object without a class: method calls on it then answer
    // 210021, and destroy() ignores it.
    class_ = cls;
}

TclObject::~TclObject() {
    GarbageCollector::instance.objectDestroyed(this);
    // Reaches objects that are deleted directly instead of through destroy(). After a completed
    // run class_ is null, and during a run destructionBegun_ is set, so the method is not called
    // twice.
    if (class_ != nullptr && class_->rootClass() == TclClass::objectClass()) {
        runDestructor(this);
    }
    // The whole chain is searched, not just its head. If the destructor of A destroys B, and B's
    // destructor deletes A, the record of A lies outside that of B and must still learn that A is
    // gone.
    for (DestructorRun* run = destructorRuns_; run != nullptr; run = run->outer) {
        if (run->object == this) {
            run->freed = true;
        }
    }
    // The command must go while the object still exists, because Tcl passes this object to
    // commandDeleted. The token is cleared first so that nothing run during the deletion can
    // delete it again.
    if (command_ != nullptr && interp != nullptr) {
        Tcl_Command command = command_;
        command_ = nullptr;
        Tcl_DeleteCommandFromToken(interp, command);
    }
    if (previousLive_ != nullptr) {
        previousLive_->nextLive_ = nextLive_;
    } else {
        firstLive_ = nextLive_;
    }
    if (nextLive_ != nullptr) {
        nextLive_->previousLive_ = previousLive_;
    }
    attributes_.clear(2);
    Tcl_DecrRefCount(name_);
}

// Tcl calls this whenever the command goes, whoever deleted it. Only the token is dropped, so
// deleting a command does not destroy its object.
void TclObject::commandDeleted(ClientData clientData) {
    static_cast<TclObject*>(clientData)->command_ = nullptr;
}

void TclObject::markReferences(GCMarks& marked) {
    // Most objects keep no attributes: their table's slots are not read.
    if (attributes_.isEmpty()) {
        return;
    }
    DictIter<String, String> entries(attributes_);
    for (Assoc<String, String>* entry = entries.first(); entry != nullptr; entry = entries.next()) {
        markNamesIn(marked, entry->value->chars());
    }
}

// Answers the stored value itself, not a copy, or null when the key is absent. setAttribute writes
// into the same String, so a pointer that is kept shows later values.
const String* TclObject::attribute(const String& key) const {
    return attributes_.find(key);
}

void TclObject::setAttribute(const String& key, const String& value) {
    if (String* stored = attributes_.find(key)) {
        *stored = value;
    } else {
        attributes_.put(key, new String(value));
    }
}

// Unlike setAttribute, this keeps a value that is already there: adding x and then y under one key
// leaves x.
void TclObject::addAttribute(const String& key, const String& value) {
    if (attributes_.find(key) == nullptr) {
        attributes_.put(key, new String(value));
    }
}

void TclObject::removeAttribute(const String& key) {
    attributes_.remove(key, 2);
}

TclObject* TclObject::find(const char* name, bool complain) {
    Tcl_CmdInfo info;
    // The command's procedure tells an object from any other command, so a Tcl procedure with the
    // given name is not taken for one. An object whose command was renamed is found under the new
    // name only.
    if (interp != nullptr && Tcl_GetCommandInfo(interp, name, &info) != 0 &&
        info.objProc == objectCommandProc) {
        return static_cast<TclObject*>(info.objClientData);
    }
    if (complain) {
        (TclError(210036) << tclToShown(name)).report();
    }
    return nullptr;
}

void TclObject::destroy(TclObject* object) {
    if (object->class_ == nullptr || object->destructionBegun_) {
        return;
    }
    // Read before the destructor runs, because runDestructorOnce sets class_ to null.
    TclDeleteFunction deleteFunction = object->class_->deleteFunction();
    // False means that the object was already freed during its own destructor, so neither way of
    // deleting it may follow.
    if (!runDestructorOnce(object)) {
        return;
    }
    if (deleteFunction != nullptr) {
        deleteFunction(object);
    } else {
        delete object;
    }
}

void TclObject::runDestructor(TclObject* object) {
    // The answer is not needed: the callers are C++ destructors, which are already freeing the
    // object.
    runDestructorOnce(object);
}

// Answers whether the caller still has an object to free. That is also true when no method was
// called, for want of a class or an interpreter or because destruction had already begun.
bool TclObject::runDestructorOnce(TclObject* object) {
    if (object->class_ == nullptr || interp == nullptr || object->destructionBegun_) {
        return true;
    }
    // The method may delete the object again (itself, through a partner or
    // through the owner that frees it): that finds the destruction begun,
    // and what the owner frees is not touched after.
    object->destructionBegun_ = true;
    DestructorRun run{object, false, destructorRuns_};
    destructorRuns_ = &run;
    callDestructorMethod(object);
    // From here until run.freed has been tested, only the local record may be read, since the
    // object may no longer exist.
    destructorRuns_ = run.outer;
    if (run.freed) {
        return false;
    }
    // The command outlasts the method so that the script destructor can still call the object by
    // name. The interpreter is tested again because a script has run since the first test.
    if (object->command_ != nullptr && interp != nullptr) {
        Tcl_Command command = object->command_;
        object->command_ = nullptr;
        Tcl_DeleteCommandFromToken(interp, command);
    }
    object->class_ = nullptr;
    return true;
}

void TclObject::callDestructorMethod(TclObject* object) {
    TclClass* cls = object->class_;
    // With no error pending there is nothing to preserve, and whatever the method leaves in the
    // interpreter stays.
    if (!tclErrorInProgress(interp)) {
        cls->callMethod(object, "destructor", 0, nullptr, false);
        return;
    }
    // The pending error is the caller's: a destructor that succeeds must
    // leave it exactly as it found it.
    Tcl_Obj* result = Tcl_GetObjResult(interp);
    // The reset below drops the interpreter's own reference, so the result needs one of ours to
    // survive until it is put back.
    Tcl_IncrRefCount(result);
    Tcl_Obj* options = Tcl_GetReturnOptions(interp, TCL_ERROR);
    Tcl_IncrRefCount(options);
    // The global variables are saved apart from the return options, because scripts can set them
    // and the destructor may overwrite them. Either may be unset, which gives null.
    Tcl_Obj* errorInfo = Tcl_GetVar2Ex(interp, "errorInfo", nullptr, TCL_GLOBAL_ONLY);
    Tcl_Obj* errorCode = Tcl_GetVar2Ex(interp, "errorCode", nullptr, TCL_GLOBAL_ONLY);
    if (errorInfo != nullptr) {
        Tcl_IncrRefCount(errorInfo);
    }
    if (errorCode != nullptr) {
        Tcl_IncrRefCount(errorCode);
    }
    // This bit tells Tcl that the failing command is already in the error's trace. The reset
    // clears it, and losing it would let the same command be added again.
    int loggedFlags = reinterpret_cast<Interp*>(interp)->flags & ERR_ALREADY_LOGGED;

    // Starts the destructor with no error in progress. Otherwise an error that it raises and
    // catches itself would add to the trace of the pending one.
    Tcl_ResetResult(interp);
    int code = cls->callMethod(object, "destructor", 0, nullptr, false);
    // When the destructor fails, its own error takes the place of the pending one, and the saved
    // values are just released.
    if (code != TCL_ERROR) {
        Tcl_ResetResult(interp);
        Tcl_SetReturnOptions(interp, options);
        Interp* iPtr = reinterpret_cast<Interp*>(interp);
        // Done after the options are put back, because that can set the bit itself. The old bit
        // replaces the current one: if it was clear before, it ends clear.
        iPtr->flags = (iPtr->flags & ~ERR_ALREADY_LOGGED) | loggedFlags;
        Tcl_SetObjResult(interp, result);
        if (errorInfo != nullptr) {
            Tcl_SetVar2Ex(interp, "errorInfo", nullptr, errorInfo, TCL_GLOBAL_ONLY);
        }
        if (errorCode != nullptr) {
            Tcl_SetVar2Ex(interp, "errorCode", nullptr, errorCode, TCL_GLOBAL_ONLY);
        }
    }
    Tcl_DecrRefCount(result);
    Tcl_DecrRefCount(options);
    if (errorInfo != nullptr) {
        Tcl_DecrRefCount(errorInfo);
    }
    if (errorCode != nullptr) {
        Tcl_DecrRefCount(errorCode);
    }
}

TclObject::InUse::InUse(TclObject* object) : object_(object), outer_(inUse_) {
    inUse_ = this;
}

// Restores the outer record without a check, so these guards must end in the reverse order of
// their making, as local variables do.
TclObject::InUse::~InUse() {
    inUse_ = outer_;
}

// Compares addresses without reading the objects. An object guarded twice stays in use until both
// guards have ended.
bool TclObject::isInUse(const TclObject* object) {
    for (const InUse* use = inUse_; use != nullptr; use = use->outer_) {
        if (use->object_ == object) {
            return true;
        }
    }
    return false;
}

int TclObject::selfPromote(TclObject* object) {
    TclClass* cls = object->class_;
    if (cls == nullptr || cls->selfPromoter() == nullptr) {
        return 0;
    }
    // Whoever made the object goes on with it after the promoters.
    const InUse inUse(object);
    ResultSaver saver;
    saver.save();
    // Zero means that creation goes on with the caller's earlier result restored. Any other code
    // keeps what the failing promoter left and is passed to the caller.
    int code = TclSelfPromoter::run(cls->selfPromoter(), object);
    if (code != 0) {
        saver.discard();
        return code;
    }
    saver.restore();
    return 0;
}

TclObject* TclObject::factory(TclClass* cls, int objc, Tcl_Obj* const objv[]) {
    // The words are the class, the method word and the new object's name. The error reads the
    // first two, so callers must pass at least those.
    if (objc != 3) {
        wrongArgsError(Tcl_GetString(objv[0]), Tcl_GetString(objv[1]));
        return nullptr;
    }
    return new TclObject(cls, Tcl_GetString(objv[2]));
}

namespace {

void visitCommandsIn(Namespace* ns, const std::function<void(TclObject*)>& objectFound,
                     const std::function<void(Tcl_Command)>& otherCommand) {
    // With 3 stages, the head of bucket 20 is fetched at bucket 11, its command at 14 and its
    // object at 17. The callbacks must not create or delete commands, because that would change
    // the table under the walk.
    walkHashTable<3>(
        ns->cmdTable,
        [&](Tcl_HashEntry* entry) {
            auto* command = static_cast<Command*>(Tcl_GetHashValue(entry));
            // otherCommand may be an empty function, in which case commands that are not objects'
            // are passed over.
            if (command->objProc == objectCommandProc) {
                objectFound(static_cast<TclObject*>(command->objClientData));
            } else if (otherCommand) {
                otherCommand(reinterpret_cast<Tcl_Command>(command));
            }
        },
        // The entry, its command, then the object, which the collector reads
        // as it lists the object.
        [](Tcl_HashEntry* entry, int stage) {
            if (stage == 3) {
                __builtin_prefetch(entry);
                return;
            }
            prefetchCommandAhead(static_cast<Command*>(Tcl_GetHashValue(entry)), stage);
        });
    Tcl_HashSearch search;
    for (Tcl_HashEntry* entry = Tcl_FirstHashEntry(&ns->childTable, &search); entry != nullptr;
         entry = Tcl_NextHashEntry(&search)) {
        visitCommandsIn(static_cast<Namespace*>(Tcl_GetHashValue(entry)), objectFound,
                        otherCommand);
    }
}

} // namespace

void TclObject::visitCommands(const std::function<void(TclObject*)>& objectFound,
                              const std::function<void(Tcl_Command)>& otherCommand) {
    if (interp != nullptr) {
        visitCommandsIn(reinterpret_cast<Namespace*>(Tcl_GetGlobalNamespace(interp)), objectFound,
                        otherCommand);
    }
}

void TclObject::listObjects(CVList<TclObject>& objects) {
    // Finds objects by their commands, so an object whose command was deleted is not listed,
    // although it is still linked from firstLive_.
    visitCommands([&objects](TclObject* object) { objects.append(object); });
}

// Dispatch of a method word that the object's class has no callback for: a
// plain word goes to the class's "unknown" callback, with the words
// {"unknown", object, method, args...}; a qualified word "A::m" calls the
// callback m of the base class A with the words as they are.
static int dispatchMissing(TclObject* object, TclClass* cls, int objc, Tcl_Obj* const objv[]) {
    const char* word = Tcl_GetString(objv[1]);
    MethodName method(word);
    if (method.isPlain()) {
        TclClassCB* unknown = cls->callback("unknown");
        if (unknown == nullptr) {
            return (TclError(210021) << tclToShown(word) << tclToShown(cls->name())).report();
        }
        // One word more than the call had: "obj foo 1" becomes {unknown obj foo 1}, 4 words from
        // 3.
        TclWords words(objc + 1);
        words.add("unknown").addAll(objc, objv);
        return unknown->invoke(object, words.count(), words.words());
    }
    TclClass* base = TclClass::find(method.classPart().chars(), false);
    if (base == nullptr) {
        return (TclError(210020) << tclToShown(method.classPart().chars())).report();
    }
    // Without this test a qualified word could run a native handler on an object of an unrelated
    // class.
    if (!cls->isA(base)) {
        return (TclError(210032) << tclToShown(method.classPart().chars())
                                 << tclToShown(cls->name()))
            .report();
    }
    // The search starts at the named class instead of the object's own, which is how a script
    // reaches a base method that a subclass overrides. The "unknown" callback is not tried here.
    TclClassCB* callback = base->callback(method.methodPart().chars());
    if (callback == nullptr) {
        return (TclError(210021) << tclToShown(method.methodPart().chars())
                                 << tclToShown(base->name()))
            .report();
    }
    return callback->invoke(object, objc, objv);
}

int objectCommandProc(ClientData clientData, Tcl_Interp*, int objc, Tcl_Obj* const objv[]) {
    CommandScope scope;
    auto* object = static_cast<TclObject*>(clientData);
    GarbageCollector::CallGuard inCall(object);
    // Read before the call because finishMethod needs the class afterwards, when the object may be
    // gone.
    TclClass* cls = object->objectClass();
    int code;
    if (objc < 2) {
        code = TclError(210022).report();
    } else if (cls == nullptr) {
        code = (TclError(210021) << tclToShown(objv[1]) << "").report();
    } else if (TclClassCB* callback = cls->callback(Tcl_GetString(objv[1]))) {
        // The callback may destroy the object: nothing of it is used after.
        code = callback->invoke(object, objc, objv);
    } else {
        code = dispatchMissing(object, cls, objc, objv);
    }
    return scope.finishMethod(code, cls, objc, objv);
}

void evalAttributeScript(TclObject* object, const String& key) {
    const String* script = object->attribute(key);
    if (script == nullptr || script->length() == 0 || TgTclGlobs::interp == nullptr) {
        return;
    }
    // The script is copied into a Tcl value before it runs, since it may change this attribute or
    // destroy the object that holds the text.
    Tcl_Obj* text = newTclString(*script);
    Tcl_IncrRefCount(text);
    // Runs at global level, so it does not see the variables of whatever procedure is active. A
    // failure goes to the background error report, and the caller is not told.
    if (Tcl_EvalObjEx(TgTclGlobs::interp, text, TCL_EVAL_GLOBAL) == TCL_ERROR) {
        reportBackgroundError();
    }
    Tcl_DecrRefCount(text);
}

// The methods of the class "Object".

static int objectConfig(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    if (objc < 4) {
        return TclError(210010).report();
    }
    if (object->objectClass()->config(object, objc - 2, objv + 2) != 0) {
        return TCL_ERROR;
    }
    Tcl_ResetResult(TgTclGlobs::interp);
    return TCL_OK;
}

static int objectDelete(TclObject* object, int objc, Tcl_Obj* const /*objv*/[]) {
    if (objc != 2) {
        return TclError(210011).report();
    }
    // Objects that the collector manages are refused, so a script cannot free them with this
    // method.
    if (object->isCollectable()) {
        return TclError(210012).report();
    }
    if (TclObject::isInUse(object)) {
        return (TclError(210095) << object->name()).report();
    }
    // A failing destructor method leaves its messages: they are this
    // call's error rather than a stale part of some later one.
    const MessageMark mark;
    TclObject::destroy(object);
    // The object must not be touched after destroy(). An error here tells of the destructor's
    // messages and does not mean that the object still exists.
    if (mark.anyErrorSince()) {
        return TCL_ERROR;
    }
    Tcl_ResetResult(TgTclGlobs::interp);
    return TCL_OK;
}

static int objectIsA(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    if (objc != 3) {
        return TclError(210013).report();
    }
    bool isA = object->objectClass()->isA(Tcl_GetString(objv[2]));
    Tcl_SetObjResult(TgTclGlobs::interp, Tcl_NewStringObj(isA ? "1" : "0", 1));
    return TCL_OK;
}

static int objectObjType(TclObject* object, int objc, Tcl_Obj* const /*objv*/[]) {
    if (objc != 2) {
        return TclError(210014).report();
    }
    Tcl_SetObjResult(TgTclGlobs::interp, object->objectClass()->nameObj());
    return TCL_OK;
}

void registerObjectClass() {
    static const char* const noSupers[] = {nullptr};
    static const TclMethodEntry methods[] = {
        {"config", objectConfig},   {"delete", objectDelete}, {"isA", objectIsA},
        {"objType", objectObjType}, {nullptr, nullptr},
    };
    // Cleared first because the assignment below happens only after the constructor has finished:
    // while the class is being built, the pointer is null and not a class from an earlier
    // registration.
    TclClass::objectClass_ = nullptr;
    TclClass::objectClass_ = new TclClass("Object", TclObject::factory, noSupers, methods);
}
