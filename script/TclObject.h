// `TclObject`, the base of every object that scripts can call: the object is
// a Tcl command of its name, and calling that command with a method word
// invokes a callback of the object's `TclClass`. An object also keeps string
// attribute values. The class "Object", the root of script objects, is made
// here too, as is the command procedure that dispatches every method call.
//
// An object keeps its own copy of its name (as a Tcl value, so that results
// and words that carry the name share it). When a script deletes or renames
// the command, or a new object takes the same name, Tcl deletes the old
// command and the object is detached: it stays alive for its owner, but no
// command reaches it any more.
#pragma once

#include "foundation/Dictionary.h"
#include "foundation/String.h"
#include "script/TgTclGlobs.h"

#include <tcl.h>

#include <functional>

class TclClass;
class GCMarks;
template <class T> class CVList;

class TclObject : public TgTclGlobs {
public:
    // Counts the creation with the garbage collector (which may collect
    // right here, before the new command exists), then creates the
    // object's command. A command of that name that exists already is
    // replaced.
    TclObject(TclClass* cls, const char* name);
    TclObject(const TclObject&) = delete;
    TclObject& operator=(const TclObject&) = delete;
    // Runs the script destructor for script objects (whose class's root is
    // "Object"); every native wrapper runs it first thing in its own
    // destructor. Deletes the command if it is still there.
    ~TclObject() override;

    // Marks every collectable object named in the attribute values.
    virtual void markReferences(GCMarks& marked);
    virtual bool isCollectable() const { return false; }

    const char* name() const { return Tcl_GetString(name_); }
    // The name as the Tcl value the object holds (results share it).
    Tcl_Obj* nameObj() const { return name_; }
    // Whether the name is one name as the collector finds names in texts
    // (see isOneName).
    bool hasOneName() const { return hasOneName_; }
    // Null once the object has been detached by runDestructor.
    TclClass* objectClass() const { return class_; }
    void setClass(TclClass* cls);
    // False once the command is gone.
    bool hasCommand() const { return command_ != nullptr; }
    // Makes the command of the object's name again after a script deleted
    // it (a command of that name that exists already is replaced); nothing
    // while the object has its command.
    void restoreCommand();
    Tcl_Command command() const { return command_; }

    Dictionary<String, String>& attributes() { return attributes_; }
    const Dictionary<String, String>& attributes() const { return attributes_; }
    // The value stored under key, or null.
    const String* attribute(const String& key) const;
    // Assigns the value, adding the entry when the key is missing.
    void setAttribute(const String& key, const String& value);
    // Adds the entry; a key that is present keeps its value.
    void addAttribute(const String& key, const String& value);
    // Removes key and value when present.
    void removeAttribute(const String& key);

    // The object whose command is named name; null when there is none (with
    // complain set, message 210036 is posted).
    static TclObject* find(const char* name, bool complain);
    // runDestructor, then the class's delete function or the virtual
    // destructor. An object without class, or whose destruction has begun
    // (a destroy reached from its own destructor method), is left alone; an
    // object that its destructor method had freed (by its owner) is not
    // freed again.
    static void destroy(TclObject* object);
    // Calls the object's "destructor" method (an error in progress survives
    // a destructor that succeeds), deletes the command and detaches the
    // object from its class. Once only: a call reached from the destructor
    // method itself does nothing.
    static void runDestructor(TclObject* object);
    // While one lasts, native code goes on with the object after the script
    // it runs (a promoter, a configuration's methods): a script's "delete"
    // of the object is refused (isInUse).
    class InUse {
    public:
        explicit InUse(TclObject* object);
        ~InUse();
        InUse(const InUse&) = delete;
        InUse& operator=(const InUse&) = delete;

    private:
        friend class TclObject;
        TclObject* object_;
        InUse* outer_;
    };
    static bool isInUse(const TclObject* object);
    // Runs the class's selfPromoter on the object, if it has one; 0, or the
    // selfPromoter's error code.
    static int selfPromote(TclObject* object);
    // The factory of the class "Object": exactly {class, "new", name}
    // makes a plain object of the class named name; other counts post
    // message 210023.
    static TclObject* factory(TclClass* cls, int objc, Tcl_Obj* const objv[]);
    // Appends every object of the interpreter, in the order of the
    // interpreter's command table (global commands first, then those of
    // each namespace in turn).
    static void listObjects(CVList<TclObject>& objects);
    // The same walk, handing each object to objectFound and every other
    // command to otherCommand, when given. Neither may change the command
    // tables.
    static void visitCommands(const std::function<void(TclObject*)>& objectFound,
                              const std::function<void(Tcl_Command)>& otherCommand = {});

private:
    friend class GCMarks;

    static void commandDeleted(ClientData clientData);
    void createCommand();
    // runDestructor; false when the object was freed while its destructor
    // method ran, and must not be touched any more.
    static bool runDestructorOnce(TclObject* object);
    static void callDestructorMethod(TclObject* object);

    // One object whose destructor method is running, and whether the
    // object was freed meanwhile; the innermost first.
    struct DestructorRun {
        TclObject* object;
        bool freed;
        DestructorRun* outer;
    };
    static DestructorRun* destructorRuns_;
    static InUse* inUse_;

    // The stamps of the marking that last reached the object and of the
    // collection that last listed it, at listIndex_ (see GCMarks); first,
    // beside the object's virtual table pointer, which the collector reads
    // anyway.
    unsigned markStamp_ = 0;
    unsigned listStamp_ = 0;
    int listIndex_ = 0;
    bool hasOneName_;
    bool destructionBegun_ = false;
    Tcl_Obj* name_;
    TclClass* class_;
    Dictionary<String, String> attributes_;
    Tcl_Command command_ = nullptr;

    // Every object is on one process-wide list from construction to
    // destruction, so that objects whose command went with the interpreter
    // are still owned by the process rather than lost.
    TclObject* previousLive_ = nullptr;
    TclObject* nextLive_ = nullptr;
    static TclObject* firstLive_;
};

// The command procedure of every object: dispatches objv[1] to a callback
// of the object's class (see TclObject.cpp for the rules).
int objectCommandProc(ClientData object, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);

// Evaluates the attribute key of the object as a script at global level
// when it is present and not empty; a failure is reported as a background
// error.
void evalAttributeScript(TclObject* object, const String& key);

// Registers the root class "Object".
void registerObjectClass();
