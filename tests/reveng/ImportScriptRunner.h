// Runs a generated import script in a fresh interpreter whose import
// commands only log: "CAD" and "CDM" make objects that log every call, and
// "puts" logs its text. The script is read as cp1252, so its texts arrive
// byte for byte.
#pragma once

#include <tcl.h>

#include <string>
#include <vector>

struct ImportScriptRun {
    bool ok = false;
    std::string error;
    // One Tcl list per call: the object (or "CAD", "CDM", "puts",
    // "importTool"), the method, the arguments.
    std::vector<std::string> calls;
    // Set by a script that broke out of its quoting.
    bool pwned = false;
};

inline ImportScriptRun runImportScript(const std::string& path, bool debug) {
    static const char* stubs = R"TCL(
        set ::log {}
        set ::count 0
        namespace eval CVShRegister {}
        proc CVShRegister::importTool {} { lappend ::log importTool }
        proc stubObject {} {
            set o stub[incr ::count]
            proc $o {method args} "stubCall $o \$method \$args"
            return $o
        }
        proc stubNew {cls how words} {
            if {$how ne "new" || [llength $words] != 9} { error "$cls $how with [llength $words] words" }
            lappend ::log [list $cls new {*}$words]
            return [stubObject]
        }
        proc CAD {how args} { stubNew CAD $how $args }
        proc CDM {how args} { stubNew CDM $how $args }
        proc stubCall {o method words} {
            if {$method ni {addNode addConn addRake addSegm addRow addParam addCell setLabel setProp save}} {
                error "$o: no method $method"
            }
            lappend ::log [list $o $method {*}$words]
            return [stubObject]
        }
        proc puts {args} { lappend ::log [list puts {*}$args] }
    )TCL";
    ImportScriptRun run;
    Tcl_Interp* interp = Tcl_CreateInterp();
    Tcl_Eval(interp, stubs);
    if (debug)
        Tcl_SetVar(interp, "debug", "1", TCL_GLOBAL_ONLY);
    Tcl_Obj* command = Tcl_NewListObj(0, nullptr);
    Tcl_ListObjAppendElement(interp, command, Tcl_NewStringObj("source", -1));
    Tcl_ListObjAppendElement(interp, command, Tcl_NewStringObj("-encoding", -1));
    Tcl_ListObjAppendElement(interp, command, Tcl_NewStringObj("cp1252", -1));
    Tcl_ListObjAppendElement(interp, command, Tcl_NewStringObj(path.c_str(), -1));
    Tcl_IncrRefCount(command);
    run.ok = Tcl_EvalObjEx(interp, command, TCL_EVAL_GLOBAL) == TCL_OK;
    Tcl_DecrRefCount(command);
    if (!run.ok)
        run.error = Tcl_GetStringResult(interp);
    run.pwned = Tcl_GetVar(interp, "::pwned", TCL_GLOBAL_ONLY) != nullptr;
    Tcl_Obj* log = Tcl_GetVar2Ex(interp, "::log", nullptr, TCL_GLOBAL_ONLY);
    int n = 0;
    Tcl_Obj** items = nullptr;
    Tcl_Encoding cp1252 = Tcl_GetEncoding(nullptr, "cp1252");
    if (log && Tcl_ListObjGetElements(interp, log, &n, &items) == TCL_OK)
        for (int i = 0; i < n; ++i) {
            // Back to the script's own bytes.
            Tcl_DString bytes;
            Tcl_UtfToExternalDString(cp1252, Tcl_GetString(items[i]), -1, &bytes);
            run.calls.emplace_back(Tcl_DStringValue(&bytes), Tcl_DStringLength(&bytes));
            Tcl_DStringFree(&bytes);
        }
    Tcl_FreeEncoding(cp1252);
    Tcl_DeleteInterp(interp);
    return run;
}
