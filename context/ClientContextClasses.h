// The Tcl classes "LevelPath", "ClientContext" and "ClContextSubscriber", the
// command "ClientContext::global", and the two factories through which the
// client context makes its paths and its global instance as Tcl objects.
//
// Each wrapper is its native class and a `TclObject` at once; as the object
// model's part has no RTTI base, the casts between the two parts are
// dynamic_casts. Wrappers are named "@<class><counter>&" like collectable
// objects but are not collectable: each lives until the script deletes it.
// The global context cannot be deleted at all ("delete" on it fails with
// 210012): other subsystems hold it for the rest of the run.
#pragma once

#include "context/ClContextSubscriber.h"
#include "context/ClientContext.h"
#include "context/LevelPath.h"
#include "script/TclObject.h"

class TclLevelPath : public LevelPath, public TclObject {
public:
    // The path parsed from the text (a bad text posts 115002).
    TclLevelPath(TclClass* cls, const String& text);
    ~TclLevelPath() override;
    void* castTo(const std::type_info& type) override;
};

class TclClientContext : public ClientContext, public TclObject {
public:
    explicit TclClientContext(TclClass* cls);
    ~TclClientContext() override;
    void* castTo(const std::type_info& type) override;
};

// Told of a move, it runs its "notify" script at global level; an error of
// the script is a background error and the other subscribers are still told.
class TclClContextSubscriber : public ClContextSubscriber, public TclObject {
public:
    explicit TclClContextSubscriber(TclClass* cls);
    ~TclClContextSubscriber() override;
    void* castTo(const std::type_info& type) override;

    void notify() override;
};

// Installs the factories and registers the three classes (superclass
// "Object") and the command; run for every new interpreter.
void registerClientContextClasses();
