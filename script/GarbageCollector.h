// `GarbageCollector`, the one collector of `TclGCObject`s, and the command
// "GCControl" that scripts steer it with.
//
// Scripts pass object names around as text, so the collector works on names:
// an object is reachable when its name ("@" ... "&") stands in a variable of
// an active call frame or of a namespace, in the words of a command in
// progress, in the interpreter result, in a Tcl value that still holds the
// object's own name value, or in the contents of a reachable or
// non-collectable object. Every other collectable object is destroyed. What
// the interpreter's records give to the search for those names is read in
// GCRootScanner.cpp, the one place that knows them.
//
// A collection runs after every collectInterval creations while the collector
// is not held, or on request. Native code that makes collectable objects
// nobody names yet holds the collector meanwhile.
#pragma once

#include "foundation/CVList.h"
#include "foundation/String.h"
#include "script/TclObject.h"
#include "script/TgTclGlobs.h"

#include <cstddef>
#include <vector>

template <class T> class IdentSet;

// The objects that one marking has reached. The mark is a stamp in the
// object rather than an entry in a set: marking then touches only the objects
// it reaches, wherever they lie, and nothing grows as it goes. Each marking
// takes a new stamp, so one marking counts at a time: the marks of an earlier
// one are not seen by a later one.
//
// A collection also lists its objects here, in command-table order; marks
// are then kept beside the listing as well, so that the sweep reads the
// listing rather than every object again.
class GCMarks {
public:
    GCMarks();
    GCMarks(const GCMarks&) = delete;
    GCMarks& operator=(const GCMarks&) = delete;

    // Marks the object; false when it was marked already.
    bool add(TclObject* object) {
        if (object->markStamp_ == stamp_) {
            return false;
        }
        object->markStamp_ = stamp_;
        ++count_;
        if (object->listStamp_ == stamp_) {
            listed_[static_cast<std::size_t>(object->listIndex_)] |= markedBit;
        }
        return true;
    }
    bool contains(const TclObject* object) const { return object->markStamp_ == stamp_; }
    unsigned count() const { return count_; }

    // Lists the object as the next one; a collectable object stays a
    // candidate for the sweep until it is marked.
    void list(TclObject* object, bool collectable) {
        object->listStamp_ = stamp_;
        object->listIndex_ = static_cast<int>(listed_.size());
        listed_.push_back(static_cast<unsigned char>((collectable ? collectableBit : 0) |
                                                     (contains(object) ? markedBit : 0)));
    }
    // Whether the listed object at index is collectable and not marked.
    bool isCandidate(int index) const {
        return listed_[static_cast<std::size_t>(index)] == collectableBit;
    }

private:
    static constexpr unsigned char collectableBit = 1;
    static constexpr unsigned char markedBit = 2;

    unsigned stamp_;
    unsigned count_ = 0;
    std::vector<unsigned char> listed_;
};

class GarbageCollector : public TgTclGlobs {
public:
    static GarbageCollector instance;

    // Counts one creation (of any object, before its command exists); when
    // the count passes the interval and the collector is not held, the
    // count starts again and a collection runs.
    void objectCreated();
    // Told by every object as it goes, so that a collection never destroys
    // an object that an earlier destruction of the same sweep took along.
    void objectDestroyed(TclObject* object);
    // One collection; nothing while held (and so nothing inside a collection,
    // which holds the collector from its start script to its end script).
    // Answers 0.
    int collect();
    void hold() { ++holdCount_; }
    void release() { --holdCount_; }
    // Holds the collector for its own lifetime: objects made meanwhile are
    // named by nothing yet and must survive until something names them.
    class Hold {
    public:
        Hold() { instance.hold(); }
        ~Hold() { instance.release(); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };
    bool isHeld() const { return holdCount_ != 0; }
    // Sets the interval; one below the creations counted so far starts the
    // count again and collects at once, unless the collector is held.
    void setCollectInterval(int interval);

    int collectInterval() const { return collectInterval_; }
    int creationCount() const { return creationCount_; }
    const String& startScript() const { return startScript_; }
    const String& endScript() const { return endScript_; }
    int nrOfCollections() const { return nrOfCollections_; }
    int totalCollectTime() const { return totalCollectTime_; }
    int totalDestructTime() const { return totalDestructTime_; }
    int totalNrOfCollected() const { return totalNrOfCollected_; }
    int lastCollectTime() const { return lastCollectTime_; }
    int lastDestructTime() const { return lastDestructTime_; }
    int lastNrOfCollected() const { return lastNrOfCollected_; }

    // Notes, for as long as it lives, that an object's method runs: an
    // object in a call is a root whatever names it, so that a collection
    // inside the method never destroys the object under it. (Only the
    // address is kept: a method may destroy its own object.)
    class CallGuard {
    public:
        explicit CallGuard(TclObject* object) { instance.objectsInCall_.append(object); }
        ~CallGuard() { instance.objectsInCall_.removeLast(); }
        CallGuard(const CallGuard&) = delete;
        CallGuard& operator=(const CallGuard&) = delete;
    };

    // Adds object to marked unless it is marked; a newly marked object has
    // what it names marked in turn (during a collection through a work list
    // rather than by recursion, so that long chains of objects naming each
    // other cannot exhaust the stack).
    void markObject(GCMarks& marked, TclObject* object);

private:
    friend int gcControlCommand(ClientData, Tcl_Interp*, int, Tcl_Obj* const[]);

    // Evaluates a start or end script at global level; a failure is
    // reported as a background error.
    void runScript(const String& script);
    // Lists the objects in command-table order, in objects and in marked,
    // and marks every root and everything the roots name.
    void markRoots(GCMarks& marked, Tcl_Obj* result, CVList<TclObject>& objects);
    // Asks every object marked but not yet asked what it names.
    void markQueued(GCMarks& marked);
    // Destroys the garbage in list order, reporting what each destructor
    // left on the exception handler as a background error.
    void destroyGarbage(const CVList<TclObject>& garbage);

    int collectInterval_ = 1024;
    int creationCount_ = 0;
    String startScript_;
    String endScript_;
    int nrOfCollections_ = 0;
    int totalCollectTime_ = 0;
    int totalDestructTime_ = 0;
    int totalNrOfCollected_ = 0;
    int lastCollectTime_ = 0;
    int lastDestructTime_ = 0;
    int lastNrOfCollected_ = 0;
    int holdCount_ = 0;

    // The objects whose methods run, innermost last.
    CVList<TclObject> objectsInCall_;
    // While marking: the objects marked and not yet asked what they name
    // (from markQueueDone_ on), and whether they are being asked.
    CVList<TclObject>* markQueue_ = nullptr;
    int markQueueDone_ = 0;
    bool markingQueued_ = false;
    // While destroying: the listed objects not yet destroyed.
    IdentSet<TclObject>* pendingGarbage_ = nullptr;
};

// Marks the objects named in text (system text): every "@" ... "&", read
// from the last "@" before each "&", that names an object not yet marked is
// marked and has its own references marked in turn.
void markNamesIn(GCMarks& marked, const char* text);
// The same for Tcl text (UTF-8) of the given length.
void markNamesInTclText(GCMarks& marked, const char* text, int length);
// The same for a Tcl value whose text is exactly one object's name, with the
// command that Tcl has resolved for it (its "cmdName" form) still valid:
// that object is marked, without a search by name. False, and nothing
// marked, for any other value.
bool markNameValue(GCMarks& marked, Tcl_Obj* value);
// Fetches ahead what the search for the object named by text, when text
// starts with a name, will read: for stage 4 the place to start in the
// command table, then at each lower stage a step further (entry, command,
// object), each stage taking what the one before fetched. A hint only: it
// reads nothing that is not there, and changes nothing.
void prefetchNamedObject(const char* text, int stage);
// Whether text[0 .. length) holds one name and nothing else: the one name
// that markNamesIn would find there spans the whole text.
bool isOneName(const char* text, int length);

// Registers the command "GCControl" in the program's interpreter.
void registerGCControlCommand();
