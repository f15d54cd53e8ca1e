// Template expansion as "expand_text" does it, with a Tcl interpreter: the
// input is a template (read as the system's 8-bit text) expanded into a text
// section, so that its variable references, command substitutions, escapes
// and nested expansions all run through the real scanner and Tcl.
//
// A template runs Tcl commands, so the expansion happens in an interpreter
// of the target's own that can do no harm and always ends: it has only the
// commands below, every word given to one of them is at most 1024 bytes (so
// that no value can double and redouble), nesting stops at 100 levels, and
// without loops, procedures or "catch" every expansion is bounded by the
// template's length. The text section itself lives in the program's
// interpreter and is reached through a command that passes on its harmless
// methods only (no "write", small indentations).
#include "tests/fuzz/FuzzSupport.h"

#include "script/GarbageCollector.h"
#include "script/TemplateExpansion.h"
#include "script/TgTclGlobs.h"
#include "script/TgTclInterp.h"

#include <tcl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int longestWord = 1024;
constexpr int deepestNesting = 100;
constexpr long largestIndentation = 16;

// The commands the expansion interpreter keeps; each is wrapped by
// `checkedCommand`.
const char* const keptCommands[] = {"set",     "incr",     "append",      "list",
                                    "llength", "lindex",   "error",       "return",
                                    "break",   "continue", "expand_text", nullptr};

struct WrappedCommand {
    Tcl_ObjCmdProc* proc;
    ClientData data;
    // The command's first word names a variable it may create.
    bool writesVariable;
};

TgTclInterp* wrapper = nullptr;  // kept for the whole run
Tcl_Interp* program = nullptr;   // the program's interpreter
Tcl_Interp* expansion = nullptr; // the target's
std::vector<WrappedCommand*> wrapped;
// The variables the commands of one input may have created.
std::vector<std::string> written;

int refuse(Tcl_Interp* interp, const char* why) {
    Tcl_SetObjResult(interp, Tcl_NewStringObj(why, -1));
    return TCL_ERROR;
}

bool wordsFit(int objc, Tcl_Obj* const objv[]) {
    for (int i = 0; i < objc; ++i) {
        int length = 0;
        Tcl_GetStringFromObj(objv[i], &length);
        if (length > longestWord)
            return false;
    }
    return true;
}

int checkedCommand(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    const auto* command = static_cast<const WrappedCommand*>(data);
    if (!wordsFit(objc, objv))
        return refuse(interp, "word too long for the fuzz target");
    if (command->writesVariable && objc >= 2) {
        // An array element goes with its array.
        std::string name = Tcl_GetString(objv[1]);
        written.push_back(name.substr(0, name.find('(')));
    }
    return command->proc(command->data, interp, objc, objv);
}

// The section of the program's interpreter, its harmless methods passed on.
int sectionCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc < 2 || !wordsFit(objc, objv))
        return refuse(interp, "bad section call in the fuzz target");
    const char* method = Tcl_GetString(objv[1]);
    static const char* const allowed[] = {"append",     "appendSect", "contents",
                                          "lineNr",     "columnNr",   "popIndent",
                                          "pushIndent", "indent",     nullptr};
    bool known = false;
    for (const char* const* name = allowed; *name; ++name)
        known = known || std::strcmp(method, *name) == 0;
    if (!known)
        return refuse(interp, "section method not in the fuzz target");
    if (std::strcmp(method, "pushIndent") == 0 || std::strcmp(method, "indent") == 0) {
        long n = 0;
        if (objc != 3 || Tcl_GetLongFromObj(nullptr, objv[2], &n) != TCL_OK ||
            n < -largestIndentation || n > largestIndentation)
            return refuse(interp, "indentation not in the fuzz target");
    }
    const int code = Tcl_EvalObjv(program, objc, objv, TCL_EVAL_GLOBAL);
    Tcl_SetObjResult(interp, Tcl_GetObjResult(program));
    Tcl_ResetResult(program);
    return code;
}

int evalOrDie(Tcl_Interp* interp, const char* script) {
    if (Tcl_Eval(interp, script) != TCL_OK) {
        std::fprintf(stderr, "%s: %s\n", script, Tcl_GetStringResult(interp));
        std::exit(1);
    }
    return TCL_OK;
}

// The expansion interpreter: a child of the program's, stripped to the kept
// commands (no namespace but the global one is left either).
void makeExpansionInterpreter() {
    expansion = Tcl_CreateSlave(program, "fuzz", 0);
    registerTemplateCommands(expansion);
    Tcl_SetRecursionLimit(expansion, deepestNesting);
    // Without its "env" array a template cannot change the process
    // environment.
    Tcl_UnsetVar(expansion, "env", TCL_GLOBAL_ONLY);
    evalOrDie(expansion, "set ::commands [info commands]");
    std::vector<std::string> commands;
    {
        Tcl_Obj* list = Tcl_GetVar2Ex(expansion, "commands", nullptr, TCL_GLOBAL_ONLY);
        int n = 0;
        Tcl_Obj** items = nullptr;
        Tcl_ListObjGetElements(nullptr, list, &n, &items);
        for (int i = 0; i < n; ++i)
            commands.emplace_back(Tcl_GetString(items[i]));
    }
    Tcl_UnsetVar(expansion, "commands", TCL_GLOBAL_ONLY);
    evalOrDie(expansion, "foreach n [namespace children ::] {namespace delete $n}");
    for (const std::string& name : commands) {
        bool kept = false;
        for (const char* const* k = keptCommands; *k; ++k)
            kept = kept || name == *k;
        Tcl_CmdInfo info;
        if (!kept || !Tcl_GetCommandInfo(expansion, name.c_str(), &info) || !info.objProc) {
            Tcl_DeleteCommand(expansion, name.c_str());
            continue;
        }
        // The original stays, hidden, so that its data lives on; the
        // wrapper of the same name calls it.
        const bool writes = name == "set" || name == "incr" || name == "append";
        wrapped.push_back(new WrappedCommand{info.objProc, info.objClientData, writes});
        Tcl_HideCommand(expansion, name.c_str(), ("kept_" + name).c_str());
        Tcl_CreateObjCommand(expansion, name.c_str(), checkedCommand, wrapped.back(), nullptr);
    }
}

// Drops the variables the input's commands created.
void clearVariables() {
    for (const std::string& name : written)
        Tcl_UnsetVar(expansion, name.c_str(), TCL_GLOBAL_ONLY);
    written.clear();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Tcl keeps freed memory in caches of its own, so nearly every input
    // ends with more blocks than it began with, and the leak check that
    // follows such an input would slow the target down thirty times.
    fuzz::addDefaultFlag(argc, argv, "-detect_leaks=0");
    fuzz::initialize();
    wrapper = new TgTclInterp();
    program = TgTclGlobs::interp;
    makeExpansionInterpreter();
    fuzz::endInput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The template as the system's text reaches Tcl.
    Tcl_DString utf;
    Tcl_Encoding encoding = Tcl_GetEncoding(nullptr, "cp1252");
    Tcl_ExternalToUtfDString(encoding, reinterpret_cast<const char*>(data), static_cast<int>(size),
                             &utf);
    Tcl_FreeEncoding(encoding);
    Tcl_Obj* text = Tcl_NewStringObj(Tcl_DStringValue(&utf), Tcl_DStringLength(&utf));
    Tcl_DStringFree(&utf);

    // A fresh section, indented once so that a failing command has an
    // indentation to take back.
    evalOrDie(program, "set ::fuzzSection [TextSection new]; $::fuzzSection pushIndent 2");
    evalOrDie(program, "set ::fuzzSection");
    Tcl_Obj* name = Tcl_GetObjResult(program);
    Tcl_IncrRefCount(name);
    Tcl_ResetResult(program);
    Tcl_CreateObjCommand(expansion, Tcl_GetString(name), sectionCommand, nullptr, nullptr);

    Tcl_Obj* words[3] = {Tcl_NewStringObj("expand_text", -1), name, text};
    for (Tcl_Obj* w : words)
        Tcl_IncrRefCount(w);
    Tcl_EvalObjv(expansion, 3, words, TCL_EVAL_GLOBAL);
    for (Tcl_Obj* w : words)
        Tcl_DecrRefCount(w);
    Tcl_ResetResult(expansion);

    Tcl_DeleteCommand(expansion, Tcl_GetString(name));
    Tcl_DecrRefCount(name);
    clearVariables();
    evalOrDie(program, "$::fuzzSection contents; unset ::fuzzSection");
    Tcl_ResetResult(program);
    // The section goes with its input, not with the collection after 1024
    // more, so that no input seems to keep memory.
    GarbageCollector::instance.collect();
    fuzz::endInput();
    return 0;
}
