// The `env` binding: see TclEnvironment.h.
//
// One subscriber to the environment copy updates every bound interpreter; a
// write trace on each interpreter's `env` passes script changes to the copy.
// The exchange ends after one pass: the copy notifies nobody when a value is
// set to what it already is, and Tcl does not run a variable's traces again
// while they run.
//
// Tcl 8.6 has no hook for the creation of an interpreter, so the command
// "interp" of every bound interpreter is wrapped: after a successful
// "interp create" the new slave is bound, and its own "interp" is wrapped in
// turn. Tcl's own `env` of a new interpreter is dropped first; unsetting the
// array as a whole leaves the process environment alone.
#include "script/TclEnvironment.h"

#include "foundation/ProcessEnvironment.h"
#include "foundation/String.h"
#include "script/TclInternals.h"
#include "script/TclText.h"

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// The interpreters whose `env` is bound, newest first.
struct EnvInterp {
    Tcl_Interp* interp;
    EnvInterp* next;
};
EnvInterp* envInterpList = nullptr;

void forgetInterp(Tcl_Interp* interp) {
    for (EnvInterp** link = &envInterpList; *link != nullptr; link = &(*link)->next) {
        if ((*link)->interp == interp) {
            EnvInterp* gone = *link;
            *link = gone->next;
            delete gone;
            return;
        }
    }
}

std::vector<Tcl_Interp*> boundInterps() {
    std::vector<Tcl_Interp*> interps;
    for (EnvInterp* entry = envInterpList; entry != nullptr; entry = entry->next) {
        interps.push_back(entry->interp);
    }
    return interps;
}

// Sets env(name) of each interpreter to the value (both in the locale's
// encoding, as the environment is the person's).
void setElement(const std::vector<Tcl_Interp*>& interps, const char* name, const char* value) {
    Tcl_Obj* array = Tcl_NewStringObj("env", 3);
    Tcl_Obj* element = newTclLocal(name);
    Tcl_Obj* text = newTclLocal(value);
    for (Tcl_Obj* held : {array, element, text}) {
        Tcl_IncrRefCount(held);
    }
    for (Tcl_Interp* interp : interps) {
        Tcl_ObjSetVar2(interp, array, element, text, TCL_GLOBAL_ONLY);
    }
    for (Tcl_Obj* held : {array, element, text}) {
        Tcl_DecrRefCount(held);
    }
}

// Tcl keeps the expansion of a "~" with the file name it was made for; a
// change of the variables the home directory comes from makes it expand again.
void noteHomeChange(const char* name) {
    if (std::strcmp(name, "HOME") == 0 || std::strcmp(name, "HOMEDRIVE") == 0 ||
        std::strcmp(name, "HOMEPATH") == 0) {
        Tcl_FSMountsChanged(nullptr);
    }
}

// Tcl's clock looks at TZ again at once only when Tcl itself has seen the
// environment change; an assignment without a name changes nothing else.
void noteClockZoneChange(const char* name) {
    if (std::strcmp(name, "TZ") == 0) {
        Tcl_PutEnv("=");
    }
}

class TclEnvironSubscriber : public EnvironSubscriber {
public:
    void changed(const char* name) override {
        noteHomeChange(name);
        noteClockZoneChange(name);
        const char* value = lookupProcessEnvironment(name);
        if (value == nullptr) {
            return;
        }
        setElement(boundInterps(), name, value);
    }

    void removed(const char* name) override {
        noteHomeChange(name);
        noteClockZoneChange(name);
        Tcl_Obj* element = newTclLocal(name);
        Tcl_IncrRefCount(element);
        for (Tcl_Interp* interp : boundInterps()) {
            Tcl_UnsetVar2(interp, "env", Tcl_GetString(element), TCL_GLOBAL_ONLY);
        }
        Tcl_DecrRefCount(element);
    }
};

// Made at the first binding and kept for the whole run: it serves every
// bound interpreter, so one is enough however many come and go.
TclEnvironSubscriber* subscriber = nullptr;

char* envTrace(ClientData, Tcl_Interp* interp, const char*, const char* element, int flags) {
    if (element == nullptr) {
        if (flags & TCL_TRACE_UNSETS) {
            forgetInterp(interp);
        }
        return nullptr;
    }
    if (flags & TCL_INTERP_DESTROYED) {
        return nullptr;
    }
    String name = tclToLocal(element);
    if (flags & TCL_TRACE_WRITES) {
        if (Tcl_Obj* value = Tcl_GetVar2Ex(interp, "env", element, TCL_GLOBAL_ONLY)) {
            setProcessEnvironment(name.chars(), tclToLocal(value).chars());
        }
    } else if (flags & TCL_TRACE_UNSETS) {
        if (lookupProcessEnvironment(name.chars()) != nullptr) {
            unsetProcessEnvironment(name.chars());
        }
    }
    return nullptr;
}

// Whether the word names the subcommand "create" (Tcl accepts any unique
// abbreviation; "c" alone is also "cancel").
bool isCreate(const char* word) {
    size_t length = std::strlen(word);
    return length >= 2 && std::strncmp(word, "create", length) == 0;
}

// Tcl's own "interp", run without growing the C stack (as Tcl runs it), so
// that a coroutine may yield inside "interp invokehidden".
struct OriginalInterp {
    Tcl_ObjCmdProc* nreProc;
    ClientData data;
};

int afterInterp(ClientData data[], Tcl_Interp* interp, int code) {
    auto* subcommand = static_cast<Tcl_Obj*>(data[0]);
    if (code == TCL_OK && isCreate(Tcl_GetString(subcommand))) {
        Tcl_Interp* slave = Tcl_GetSlave(interp, Tcl_GetStringResult(interp));
        if (slave != nullptr && !Tcl_IsSafe(slave)) {
            bindTclEnvironment(slave);
        }
    }
    Tcl_DecrRefCount(subcommand);
    return code;
}

int interpNre(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    auto* original = static_cast<OriginalInterp*>(data);
    if (objc >= 2) {
        Tcl_IncrRefCount(objv[1]);
        Tcl_NRAddCallback(interp, afterInterp, objv[1], nullptr, nullptr, nullptr);
    }
    return original->nreProc(original->data, interp, objc, objv);
}

int interpCommand(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    return Tcl_NRCallObjProc(interp, interpNre, data, objc, objv);
}

void freeOriginal(ClientData data) {
    delete static_cast<OriginalInterp*>(data);
}

void wrapInterpCommand(Tcl_Interp* interp) {
    auto* command = reinterpret_cast<Command*>(Tcl_FindCommand(interp, "::interp", nullptr, 0));
    if (command == nullptr || command->nreProc == nullptr) {
        return;
    }
    auto* original = new OriginalInterp{command->nreProc, command->objClientData};
    Tcl_NRCreateCommand(interp, "::interp", interpCommand, interpNre, original, freeOriginal);
}

} // namespace

void bindTclEnvironment(Tcl_Interp* interp) {
    envInterpList = new EnvInterp{interp, envInterpList};
    Tcl_UnsetVar2(interp, "env", nullptr, TCL_GLOBAL_ONLY);
    Tcl_Eval(interp, "array set ::env {}");
    EnvironIter entries;
    for (const char* entry = entries.first(); entry != nullptr; entry = entries.next()) {
        const char* equals = std::strchr(entry, '=');
        if (equals == nullptr) {
            continue;
        }
        setElement({interp}, std::string(entry, equals).c_str(), equals + 1);
    }
    Tcl_TraceVar2(interp, "env", nullptr, TCL_GLOBAL_ONLY | TCL_TRACE_WRITES | TCL_TRACE_UNSETS,
                  envTrace, nullptr);
    if (subscriber == nullptr) {
        subscriber = new TclEnvironSubscriber;
        subscribeEnvironment(subscriber);
    }
    wrapInterpCommand(interp);
}
