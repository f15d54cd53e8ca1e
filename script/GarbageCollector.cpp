// The collector: counting and holding, one collection (start script, marking,
// sweep in command-table order, destruction, statistics, end script), the
// search for names in texts, and the command "GCControl".
//
// Besides the roots that GCRootScanner reads from the interpreter, three come
// from the object model itself:
//  - every object that is not collectable, with what its contents name;
//  - every object whose method is running (the command in progress names
//    it, and the method holds it);
//  - every object whose own name value (the Tcl value the object keeps and
//    hands out as the result of "new") is referenced by anything else: a
//    variable anywhere, a list, a scheduled script, a word or operand on any
//    stack, the parked stacks of a coroutine. Such a value can still reach a
//    script as the name, wherever it is kept.
#include "script/GarbageCollector.h"

#include "foundation/CVList.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/IdentSet.h"
#include "platform/Clock.h"
#include "script/BackgroundError.h"
#include "script/CommandScope.h"
#include "script/GCRootScanner.h"
#include "script/TclErrorStack.h"
#include "script/TclException.h"
#include "script/TclInternals.h"
#include "script/TclObject.h"
#include "script/TclText.h"

#include <cstdint>
#include <cstring>

GarbageCollector GarbageCollector::instance;

namespace {

unsigned lastMarkStamp = 0;

} // namespace

GCMarks::GCMarks() : stamp_(++lastMarkStamp) {
    // After 2^32 markings the stamps come round again: every object's stamps
    // are cleared, so that no old one passes for the new marking's.
    if (stamp_ == 0) {
        for (TclObject* object = TclObject::firstLive_; object != nullptr;
             object = object->nextLive_) {
            object->markStamp_ = 0;
            object->listStamp_ = 0;
        }
        stamp_ = ++lastMarkStamp;
    }
}

namespace {

// Milliseconds from start to end: whole seconds times 1000 plus the
// microsecond difference divided by 1000.
int millisecondsBetween(const platform::WallTime& start, const platform::WallTime& end) {
    return static_cast<int>((end.seconds - start.seconds) * 1000 +
                            (end.microseconds - start.microseconds) / 1000);
}

// The object whose command is named by the Tcl text name[0 .. length).
TclObject* findNamed(const char* name, int length) {
    char buffer[128];
    if (length < static_cast<int>(sizeof buffer)) {
        std::memcpy(buffer, name, static_cast<std::size_t>(length));
        buffer[length] = '\0';
        return TclObject::find(buffer, false);
    }
    String copy(name, length);
    return TclObject::find(copy.chars(), false);
}

// The same for system text, which differs from Tcl text only in characters
// beyond ASCII.
TclObject* findNamedBySystemText(const char* name, int length) {
    for (int i = 0; i < length; ++i) {
        if (static_cast<unsigned char>(name[i]) >= 0x80) {
            Tcl_Obj* tclName = newTclString(String(name, length));
            Tcl_IncrRefCount(tclName);
            TclObject* object = TclObject::find(Tcl_GetString(tclName), false);
            Tcl_DecrRefCount(tclName);
            return object;
        }
    }
    return findNamed(name, length);
}

// Calls found(start, length) for every candidate name of text[0 .. length):
// from the most recent "@" through the next "&".
template <class Found> void forEachCandidate(const char* text, int length, Found found) {
    const char* end = text + length;
    const void* firstAt = std::memchr(text, '@', static_cast<std::size_t>(length));
    if (firstAt == nullptr) {
        return;
    }
    const char* at = nullptr;
    for (const char* c = static_cast<const char*>(firstAt); c < end; ++c) {
        if (*c == '@') {
            at = c;
        } else if (*c == '&' && at != nullptr) {
            found(at, static_cast<int>(c - at + 1));
            at = nullptr;
        }
    }
}

} // namespace

void prefetchNamedObject(const char* text, int stage) {
    if (text[0] != '@' || TgTclGlobs::interp == nullptr) {
        return;
    }
    // Tcl's hash of a string key, up to the name's end; the search starts
    // in the global namespace's table when it is the current one.
    unsigned hash = static_cast<unsigned char>(text[0]);
    for (const char* c = text + 1; *c != '\0'; ++c) {
        hash += (hash << 3) + static_cast<unsigned char>(*c);
        if (*c == '&') {
            break;
        }
    }
    const Tcl_HashTable& table =
        reinterpret_cast<Interp*>(TgTclGlobs::interp)->globalNsPtr->cmdTable;
    Tcl_HashEntry* const* slot = &table.buckets[hash & static_cast<unsigned>(table.mask)];
    if (stage == 4) {
        __builtin_prefetch(slot);
        return;
    }
    Tcl_HashEntry* entry = *slot;
    if (entry == nullptr) {
        return;
    }
    if (stage == 3) {
        __builtin_prefetch(entry);
        return;
    }
    if (static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(entry->hash)) != hash) {
        return;
    }
    prefetchCommandAhead(static_cast<Command*>(Tcl_GetHashValue(entry)), stage);
}

bool isOneName(const char* text, int length) {
    int found = 0;
    bool whole = false;
    forEachCandidate(text, length, [&](const char* name, int nameLength) {
        ++found;
        whole = name == text && nameLength == length;
    });
    return found == 1 && whole;
}

bool markNameValue(GCMarks& marked, Tcl_Obj* value) {
    static const Tcl_ObjType* const commandName = Tcl_GetObjType("cmdName");
    if (value->typePtr != commandName || commandName == nullptr || TgTclGlobs::interp == nullptr) {
        return false;
    }
    // Tcl checks the command it resolved for the value against renames,
    // deletions and the namespaces in between, and resolves again when it
    // is out of date: the command is the one the name's search would find.
    Tcl_Command command = Tcl_GetCommandFromObj(TgTclGlobs::interp, value);
    Tcl_CmdInfo info;
    if (command == nullptr || Tcl_GetCommandInfoFromToken(command, &info) == 0 ||
        info.objProc != objectCommandProc) {
        return false;
    }
    // The object's own name value holds the object's name, and no other
    // text.
    auto* object = static_cast<TclObject*>(info.objClientData);
    if (object->nameObj() != value || !object->hasOneName()) {
        return false;
    }
    GarbageCollector::instance.markObject(marked, object);
    return true;
}

void markNamesIn(GCMarks& marked, const char* text) {
    forEachCandidate(text, static_cast<int>(std::strlen(text)), [&](const char* name, int length) {
        if (TclObject* object = findNamedBySystemText(name, length)) {
            GarbageCollector::instance.markObject(marked, object);
        }
    });
}

void markNamesInTclText(GCMarks& marked, const char* text, int length) {
    forEachCandidate(text, length, [&](const char* name, int nameLength) {
        if (TclObject* object = findNamed(name, nameLength)) {
            GarbageCollector::instance.markObject(marked, object);
        }
    });
}

void GarbageCollector::markObject(GCMarks& marked, TclObject* object) {
    if (!marked.add(object)) {
        return;
    }
    if (markQueue_ == nullptr) {
        object->markReferences(marked);
        return;
    }
    // Asked at once, while the object is at hand, unless the queue is being
    // worked through already (further out on the stack).
    markQueue_->append(object);
    if (!markingQueued_) {
        markQueued(marked);
    }
}

void GarbageCollector::objectCreated() {
    ++creationCount_;
    if (!isHeld() && creationCount_ > collectInterval_) {
        creationCount_ = 0;
        collect();
    }
}

void GarbageCollector::objectDestroyed(TclObject* object) {
    if (pendingGarbage_ != nullptr) {
        pendingGarbage_->remove(object);
    }
}

void GarbageCollector::setCollectInterval(int interval) {
    collectInterval_ = interval;
    if (interval < creationCount_ && !isHeld()) {
        creationCount_ = 0;
        collect();
    }
}

int GarbageCollector::collect() {
    // An interpreter being deleted takes its objects' commands with it; its
    // records are no longer walked.
    if (isHeld() || interp == nullptr || Tcl_InterpDeleted(interp)) {
        return 0;
    }
    Tcl_Interp* interpreter = interp;
    // The result goes back at the end, with the rest of the interpreter's
    // state (an error in progress, its information and code): the scripts
    // and background errors of the collection must not change what the
    // command that it interrupted answers.
    Tcl_Obj* result = Tcl_GetObjResult(interpreter);
    Tcl_IncrRefCount(result);
    Tcl_InterpState state = Tcl_SaveInterpState(interpreter, TCL_OK);
    // Messages that the interrupted operation has collected stay its own:
    // they are set aside, so that only what the collection's scripts and
    // destructors leave is reported as their background errors.
    ExceptionHandler& handler = currentExceptionHandler();
    ExceptionHandler earlier;
    earlier = handler;
    handler.clear();
    // Held from the start script to the end script: neither those scripts
    // nor a destructor can start a collection inside this one.
    hold();

    runScript(startScript_);

    lastCollectTime_ = 0;
    lastDestructTime_ = 0;
    lastNrOfCollected_ = 0;
    platform::WallTime start = platform::wallClockNow();

    CVList<TclObject> objects;
    GCMarks marked;
    markRoots(marked, result, objects);
    CVList<TclObject> garbage;
    for (int i = 0; i < objects.count(); ++i) {
        // The listing's marks pass over every object marked after it was
        // listed; the object's own mark decides the rest.
        if (marked.isCandidate(i) && !marked.contains(objects[i])) {
            garbage.append(objects[i]);
        }
    }
    platform::WallTime markedEnd = platform::wallClockNow();
    lastCollectTime_ = millisecondsBetween(start, markedEnd);

    destroyGarbage(garbage);
    lastDestructTime_ = millisecondsBetween(markedEnd, platform::wallClockNow());
    nrOfCollections_ += 1;
    lastNrOfCollected_ = garbage.count();
    totalCollectTime_ += lastCollectTime_;
    totalDestructTime_ += lastDestructTime_;
    totalNrOfCollected_ += lastNrOfCollected_;

    runScript(endScript_);
    release();

    ExceptionHandler left;
    left = handler;
    handler = earlier;
    handler.appendMessages(left);
    Tcl_RestoreInterpState(interpreter, state);
    Tcl_DecrRefCount(result);
    return 0;
}

void GarbageCollector::markRoots(GCMarks& marked, Tcl_Obj* result, CVList<TclObject>& objects) {
    CVList<TclObject> queue;
    markQueue_ = &queue;
    markQueueDone_ = 0;
    IdentSet<TclObject> inCall;
    for (int i = 0; i < objectsInCall_.count(); ++i) {
        inCall.add(objectsInCall_[i]);
    }
    bool anyInCall = objectsInCall_.count() > 0;
    // Each object is read as it is listed; one that is not collectable is a
    // root, and what it names is marked at once (the order of marking
    // changes nothing of what is marked).
    GCRootScanner scanner(interp, marked, [&](TclObject* object) {
        objects.append(object);
        bool collectable = object->isCollectable();
        marked.list(object, collectable);
        if (!collectable) {
            markObject(marked, object);
        }
    });
    scanner.markFrameVariables();
    scanner.markNamespaceVariables();
    scanner.markWordsInProgress();
    scanner.markValue(result);
    // Whether an object's own name value is held elsewhere, or its method
    // runs, is asked last, and only of the objects nothing has reached:
    // marking takes and drops no reference to any value, so the answer is
    // the one the listing would have had, and most objects are reached by
    // now.
    for (int i = 0; i < objects.count(); ++i) {
        if (marked.isCandidate(i) && (Tcl_IsShared(objects[i]->nameObj()) ||
                                      (anyInCall && inCall.contains(objects[i])))) {
            markObject(marked, objects[i]);
        }
    }
    markQueue_ = nullptr;
}

void GarbageCollector::markQueued(GCMarks& marked) {
    // The queue grows while it is worked through; done, it starts again
    // empty, and so stays small.
    markingQueued_ = true;
    while (markQueueDone_ < markQueue_->count()) {
        (*markQueue_)[markQueueDone_++]->markReferences(marked);
    }
    markQueue_->clear();
    markQueueDone_ = 0;
    markingQueued_ = false;
}

void GarbageCollector::destroyGarbage(const CVList<TclObject>& garbage) {
    IdentSet<TclObject> pending;
    for (int i = 0; i < garbage.count(); ++i) {
        pending.add(garbage[i]);
    }
    // A destruction may take listed objects along (a native destructor that
    // destroys what it owns); each object leaves the pending set as it goes
    // (objectDestroyed), so the sweep never reaches it again.
    pendingGarbage_ = &pending;
    ExceptionHandler& handler = currentExceptionHandler();
    for (int i = 0; i < garbage.count(); ++i) {
        TclObject* object = garbage[i];
        if (!pending.remove(object)) {
            continue;
        }
        TclObject::destroy(object);
        if (handler.count() > 0) {
            reportMessagesToTcl();
            reportBackgroundError();
        }
    }
    pendingGarbage_ = nullptr;
}

void GarbageCollector::runScript(const String& script) {
    if (script.length() == 0) {
        return;
    }
    Tcl_Obj* text = newTclString(script);
    Tcl_IncrRefCount(text);
    // The script's result is no root: the result that counts is the one
    // kept when the collection began, and it comes back at the end.
    if (Tcl_EvalObjEx(interp, text, TCL_EVAL_GLOBAL) == TCL_OK) {
        Tcl_ResetResult(interp);
    } else {
        reportBackgroundError();
        // Messages that the script collected without failing through them.
        if (currentExceptionHandler().count() > 0) {
            reportMessagesToTcl();
            reportBackgroundError();
        }
    }
    Tcl_DecrRefCount(text);
}

namespace {

int misuse() {
    return TclException(210062).raise();
}

bool is(Tcl_Obj* word, const char* text) {
    return std::strcmp(Tcl_GetString(word), text) == 0;
}

} // namespace

// "GCControl" word ?value?: see the table of words in the collector's
// description; every misuse is message 210062.
int gcControlCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    GarbageCollector& gc = GarbageCollector::instance;
    if (objc < 2 || objc > 3) {
        return misuse();
    }
    Tcl_Obj* word = objv[1];
    bool setting = objc == 3;
    if (is(word, "collect")) {
        if (setting) {
            return misuse();
        }
        gc.collect();
        Tcl_ResetResult(interp);
        return TCL_OK;
    }
    if (is(word, "collectInterval")) {
        if (!setting) {
            Tcl_SetObjResult(interp, Tcl_NewIntObj(gc.collectInterval_));
            return TCL_OK;
        }
        int interval = 0;
        if (Tcl_GetIntFromObj(interp, objv[2], &interval) != TCL_OK) {
            return TCL_ERROR;
        }
        gc.collectInterval_ = interval;
        Tcl_ResetResult(interp);
        return TCL_OK;
    }
    if (is(word, "startScript") || is(word, "endScript")) {
        String& script = is(word, "startScript") ? gc.startScript_ : gc.endScript_;
        if (setting) {
            if (!windowsText(objv[2], script)) {
                return reportMessagesToTcl();
            }
            Tcl_ResetResult(interp);
        } else {
            Tcl_SetObjResult(interp, newTclString(script));
        }
        return TCL_OK;
    }
    static const struct {
        const char* word;
        int GarbageCollector::*figure;
    } figures[] = {
        {"nrOfCollections", &GarbageCollector::nrOfCollections_},
        {"totalCollectTime", &GarbageCollector::totalCollectTime_},
        {"totalDestructTime", &GarbageCollector::totalDestructTime_},
        {"totalNrOfCollected", &GarbageCollector::totalNrOfCollected_},
        {"lastCollectTime", &GarbageCollector::lastCollectTime_},
        {"lastDestructTime", &GarbageCollector::lastDestructTime_},
        {"lastNrOfCollected", &GarbageCollector::lastNrOfCollected_},
    };
    for (const auto& figure : figures) {
        if (is(word, figure.word)) {
            if (setting) {
                return misuse();
            }
            Tcl_SetObjResult(interp, Tcl_NewIntObj(gc.*figure.figure));
            return TCL_OK;
        }
    }
    return misuse();
}

void registerGCControlCommand() {
    if (TgTclGlobs::interp == nullptr) {
        return;
    }
    createProgramCommand(TgTclGlobs::interp, "GCControl", gcControlCommand, nullptr, nullptr);
    GCRootScanner::learnInterpreter(TgTclGlobs::interp);
}
