// The configuration, path and message commands: see ConfigurationCommands.h.
#include "script/ConfigurationCommands.h"

#include "foundation/CVList.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/FileArg.h"
#include "foundation/K5FileEnvironment.h"
#include "foundation/K5UBEnvironment.h"
#include "foundation/K5_PathName.h"
#include "foundation/Location.h"
#include "foundation/Message.h"
#include "foundation/MessageMark.h"
#include "foundation/MessageModule.h"
#include "foundation/PathName.h"
#include "foundation/VersionInformation.h"
#include "script/CommandScope.h"
#include "script/TclErrorStack.h"
#include "script/TclException.h"
#include "script/TclText.h"

#include <cstdlib>
#include <cstring>

namespace {

bool is(Tcl_Obj* object, const char* text) {
    return std::strcmp(Tcl_GetString(object), text) == 0;
}

int answer(Tcl_Interp* interp, const String& text) {
    Tcl_SetObjResult(interp, newTclString(text));
    return TCL_OK;
}

int answer(Tcl_Interp* interp, const char* text) {
    Tcl_SetObjResult(interp, newTclString(text));
    return TCL_OK;
}

// For texts in the locale's bytes, such as paths; the answer functions above convert through
// newTclString instead.
int answerPath(Tcl_Interp* interp, const String& text) {
    Tcl_SetObjResult(interp, newTclLocal(text.chars()));
    return TCL_OK;
}

// For messages without arguments; those that take some build the TclException at the place of
// failure.
int raise(int number) {
    return TclException(number).raise();
}

// location ?part ...?
int locationCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc < 2) {
        return answer(interp, Location());
    }
    std::vector<String> parts;
    // A word that cannot be converted ends the command here, and the messages posted for it become
    // the Tcl error.
    if (!localWords(objc - 1, objv + 1, parts)) {
        return reportMessagesToTcl();
    }
    Location location(parts[0]);
    // parts[0] exists because at least one word was given; the others are appended in the order of
    // the call.
    for (size_t i = 1; i < parts.size(); ++i) {
        location.append(Location(parts[i]));
    }
    return answerPath(interp, location);
}

// isCommand name
int isCommandCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 2) {
        return raise(210065);
    }
    // Looks in the global namespace alone, so a command of another namespace needs its qualified
    // name. Without TCL_LEAVE_ERR_MSG a miss leaves no error text behind the answer "0".
    Tcl_Command command = Tcl_FindCommand(interp, Tcl_GetString(objv[1]), nullptr, TCL_GLOBAL_ONLY);
    return answer(interp, command != nullptr ? "1" : "0");
}

// Splits a file text at its last "." into base name and extension.
void splitFileName(const String& file, String& base, String& extension) {
    // The last dot decides: "a.b.c" gives "a.b" and "c", ".x" gives an empty base and "x", and
    // "a." gives "a" and an empty extension.
    int dot = file.lastIndexOf('.');
    if (dot < 0) {
        base = file;
        extension = String();
        return;
    }
    base = String(file.chars(), dot);
    extension = String(file.chars() + dot + 1);
}

// k5_path_name location file
int k5PathNameCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 3) {
        return raise(210039);
    }
    std::vector<String> names;
    if (!localWords(2, objv + 1, names)) {
        return reportMessagesToTcl();
    }
    Location location(names[0]);
    String base;
    String extension;
    splitFileName(names[1], base, extension);
    K5_PathName path(location, base, extension);
    // A file that was not found is a failure naming base, extension and location, so a script gets
    // no path that it would have to test.
    if (!path.found) {
        return (TclException(210040) << base << extension << location).raise();
    }
    return answerPath(interp, path.fullName());
}

// args_file list
int argsFileCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 2) {
        return raise(210041);
    }
    int count = 0;
    Tcl_Obj** elements = nullptr;
    // Given the interpreter, Tcl leaves its own text for a malformed list; finishCommand keeps
    // that text because no message was posted.
    if (Tcl_ListObjGetElements(interp, objv[1], &count, &elements) != TCL_OK) {
        return TCL_ERROR;
    }
    std::vector<String> arguments;
    if (!windowsWords(count, elements, arguments)) {
        return reportMessagesToTcl();
    }
    // Set before the list is created, so that the check below covers errors from appending the
    // arguments as well as from asking for the path.
    const MessageMark mark;
    // Once its path has been asked for, the list keeps the file on disk
    // when it goes; the file is the caller's from then on.
    auto* list = new FileArg;
    for (const String& argument : arguments) {
        list->append(argument);
    }
    PathName path = list->path();
    delete list;
    // A file that could not be made or written would hand the caller a path
    // to nothing, or to a part of the list.
    if (mark.anyErrorSince()) {
        return reportMessagesToTcl();
    }
    return answerPath(interp, path.fullName());
}

// Where "-context" stands among words[first .. count - 1]: its index, or -1.
// The word after it is the tool; -2 when "-context" is the last word.
int findContext(int first, int count, Tcl_Obj* const words[]) {
    // The index counts from the start of words, not from first. For {k5_var, get, N, -context, T}
    // and first 3 the result is 3; without T it is -2.
    for (int i = first; i < count; ++i) {
        if (is(words[i], "-context")) {
            return i + 1 < count ? i : -2;
        }
    }
    return -1;
}

// k5_var set name value ?-context tool? ?access?
int k5VarSet(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc < 4) {
        return raise(210042);
    }
    const int valueIndex = 3;
    // The search starts behind the value, so "k5_var set N -context" stores the text "-context" as
    // the value.
    int context = findContext(valueIndex + 1, objc, objv);
    if (context == -2) {
        return raise(210042);
    }
    // The access word may stand on either side of the context pair. In "set N V -context T PO" the
    // context is at 4 and the access at 6; in "set N V PO -context T" they are at 5 and 4. An
    // index equal to objc means that no access was given, and K5_PW stays.
    int accessIndex = context == valueIndex + 1 ? context + 2 : valueIndex + 1;
    int access = K5_PW;
    if (accessIndex < objc) {
        if (is(objv[accessIndex], "PW")) {
            access = K5_PW;
        } else if (is(objv[accessIndex], "PO")) {
            access = K5_PO;
        } else {
            return raise(210043);
        }
    }
    String name;
    String value;
    String tool;
    // All words are converted before the environment is touched, so a bad one changes nothing. The
    // tool is read only when a context was found, since context + 1 has no meaning for -1.
    if (!windowsText(objv[2], name) || !windowsText(objv[valueIndex], value) ||
        (context >= 0 && !windowsText(objv[context + 1], tool))) {
        return reportMessagesToTcl();
    }
    K5Environment& environment = globalEnvironment();
    int stored = context >= 0 ? environment.setForTool(name, tool, value, access)
                              : environment.set(name, value, access);
    // A negative result means that the value was not stored, and the script gets the variable's
    // name in the message.
    if (stored < 0) {
        return (TclException(210044) << name).raise();
    }
    // Success answers an empty result, whatever the interpreter held before.
    Tcl_ResetResult(interp);
    return TCL_OK;
}

// k5_var get name ?-context tool? ?accessVariable?
int k5VarGet(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc < 3 || objc > 6) {
        return raise(210042);
    }
    const int nameIndex = 2;
    int context = findContext(nameIndex + 1, objc, objv);
    if (context == -2) {
        return raise(210042);
    }
    // Same rule as in k5VarSet, one word earlier: "get N -context T v" has the variable at 5, "get
    // N v -context T" at 3.
    int accessIndex = context == nameIndex + 1 ? context + 2 : nameIndex + 1;
    String name;
    String tool;
    if (!windowsText(objv[nameIndex], name) ||
        (context >= 0 && !windowsText(objv[context + 1], tool))) {
        return reportMessagesToTcl();
    }
    K5Environment& environment = globalEnvironment();
    // An unknown variable is no failure: the script gets an empty value and the access text "RW".
    K5Var* var = context >= 0 ? environment.findForTool(name, tool) : environment.find(name);
    // Read before the access variable is set: its traces may replace the
    // store, and the variable with it.
    const String value = var != nullptr ? var->value : String();
    const bool personal = var != nullptr && var->personal;
    const char* access = var != nullptr ? accessKindText(var->access) : "RW";
    if (accessIndex < objc) {
        if (Tcl_ObjSetVar2(interp, objv[accessIndex], nullptr, Tcl_NewStringObj(access, -1),
                           TCL_LEAVE_ERR_MSG) == nullptr) {
            // Tcl's text about the failed assignment, from a trace for instance, stays as the
            // command's error.
            return TCL_ERROR;
        }
    }
    // A value the person gave holds the locale's bytes.
    return personal ? answerPath(interp, value) : answer(interp, value);
}

// k5_var foreach variable ?file? script
int k5VarForeach(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 4 && objc != 5) {
        return raise(210055);
    }
    K5FileEnvironment* file = nullptr;
    if (objc == 5) {
        String fileName;
        if (!fileNameText(objv[3], fileName)) {
            return reportMessagesToTcl();
        }
        // Owned by this function: deleted at once when loading fails, otherwise after the names
        // have been copied.
        file = new K5FileEnvironment(PathName(fileName.chars()));
        if (file->load() < 0) {
            delete file;
            return (TclException(210064) << tclToShown(objv[3])).raise();
        }
    }
    const K5Environment& environment = file != nullptr ? *file : globalEnvironment();
    // The names are taken before the first run of the script: a script that
    // sets configuration variables may make the table grow, which moves its
    // entries under a walk in progress.
    CVList<String> names(0, -1);
    K5EnvIter it(environment);
    for (K5Var* var = it.first(); var != nullptr; var = it.next()) {
        // The copies belong to the list and need the deleteAll below.
        names.append(new String(var->name));
    }
    // Nothing below uses the environment or the iterator, only the copied names. Without a file
    // argument the pointer is null and the delete does nothing.
    delete file;
    Tcl_Obj* script = objv[objc - 1];
    int code = TCL_OK;
    // Any code other than TCL_OK ends the loop. TCL_CONTINUE is turned into TCL_OK below, so it
    // skips just the rest of the script for that name.
    for (int i = 0; i < names.count() && code == TCL_OK; ++i) {
        if (Tcl_ObjSetVar2(interp, objv[2], nullptr, newTclString(*names[i]), TCL_LEAVE_ERR_MSG) ==
            nullptr) {
            code = TCL_ERROR;
            break;
        }
        // Runs in the caller's current scope, the same one in which the loop variable was set.
        code = Tcl_EvalObjEx(interp, script, 0);
        if (code == TCL_CONTINUE) {
            code = TCL_OK;
        }
    }
    // A break, an error or an unusual code also leaves the loop to this point, so the copies are
    // freed in those cases too.
    names.deleteAll();
    switch (code) {
    case TCL_OK:
        return TCL_OK;
    case TCL_BREAK:
        return TCL_OK;
    case TCL_ERROR:
        // Covers a failed assignment of the loop variable as well as an error in the script; the
        // result text is read before raise replaces the result.
        return (TclException(210048) << tclToShown(Tcl_GetObjResult(interp))).raise();
    default:
        // TCL_RETURN and codes of the script's own go on to the caller, so a "return" inside the
        // loop body leaves the calling procedure.
        return code;
    }
}

// k5_var saveStatus name ?boolean?
int k5VarSaveStatus(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 3 && objc != 4) {
        return raise(210056);
    }
    String name;
    if (!windowsText(objv[2], name)) {
        return reportMessagesToTcl();
    }
    K5Var* var = globalEnvironment().find(name);
    if (objc == 3) {
        // Three answers: "-1" for an unknown variable, "1" when changed is exactly 1, and "0" for
        // any other value.
        return answer(interp, var == nullptr ? "-1" : var->changed == 1 ? "1" : "0");
    }
    int mark = 0;
    // Takes Tcl's boolean words, such as "yes" or "off". The null interpreter suppresses Tcl's
    // text, so an unknown variable and a bad boolean both end in message 210056.
    if (var == nullptr || Tcl_GetBooleanFromObj(nullptr, objv[3], &mark) != TCL_OK) {
        return raise(210056);
    }
    // Stored as exactly 1 or 0, because the query above compares with 1.
    var->changed = mark ? 1 : 0;
    Tcl_ResetResult(interp);
    return TCL_OK;
}

int k5VarCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    // Seven words is the longest form: k5_var set name value -context tool access. The subcommands
    // check their own, narrower counts.
    if (objc < 2 || objc > 7) {
        return raise(210042);
    }
    if (is(objv[1], "set")) {
        return k5VarSet(interp, objc, objv);
    }
    if (is(objv[1], "get")) {
        return k5VarGet(interp, objc, objv);
    }
    if (is(objv[1], "foreach")) {
        return k5VarForeach(interp, objc, objv);
    }
    if (is(objv[1], "saveStatus")) {
        return k5VarSaveStatus(interp, objc, objv);
    }
    if (is(objv[1], "save")) {
        if (objc != 2) {
            return raise(210056);
        }
        if (globalEnvironment().save() < 0) {
            // Posted before 210057, so the script gets both the system's reason and the message
            // that the save failed.
            currentExceptionHandler().add(systemErrorMessage());
            return raise(210057);
        }
        Tcl_ResetResult(interp);
        return TCL_OK;
    }
    if (is(objv[1], "kadmoUserEnv")) {
        if (objc != 2) {
            return raise(210063);
        }
        return answerPath(interp, userEnvironmentFile().fullName());
    }
    return (TclException(210045) << tclToShown(objv[1])).raise();
}

// k5_msg get number
int k5MsgCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 3) {
        return raise(210088);
    }
    if (!is(objv[1], "get")) {
        return (TclException(210021) << tclToShown(objv[1]) << "k5_msg").raise();
    }
    // Text without a leading number counts as 0, and "12x" as 12; neither is reported as an error.
    int number = std::atoi(Tcl_GetString(objv[2]));
    // Looking up a number of a module without a message file posts why the
    // file could not be read; the answer "(Message not available)" already
    // says so, and the posted messages would stand in the next unrelated
    // error. That no message files were found at all is said once in the
    // run: it stays, and the command shows it.
    const MessageMark mark;
    Message message(ERROR, number);
    // Must come before the discard, which drops what the lookup posted; the text is a copy of its
    // own by then.
    String text = message.text();
    mark.discardBut(noMessageFilesMessage);
    return answer(interp, text);
}

// versionInfo key
int versionInfoCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 2) {
        return raise(210067);
    }
    // The table holds functions rather than texts, so only the fact asked for is fetched, at the
    // time of the call.
    static const struct {
        const char* key;
        const String& (*value)();
    } facts[] = {
        {"majorVersion", majorVersion},       {"minorVersion", minorVersion},
        {"maintVersion", maintenanceVersion}, {"dbmsInfo", dbmsLetter},
        {"versionLabel", versionString},      {"dateLabel", releaseDate},
    };
    for (const auto& fact : facts) {
        if (is(objv[1], fact.key)) {
            return answer(interp, fact.value());
        }
    }
    // An unknown key gets the same message as a wrong number of words.
    return raise(210067);
}

// path_name operation path ...
int pathNameCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc < 3 || objc > 5) {
        return raise(210046);
    }
    std::vector<String> words;
    if (!localWords(objc - 2, objv + 2, words)) {
        return reportMessagesToTcl();
    }
    // Handled before the path is built, because here the words are separate pieces: directory,
    // name and an optional third part. It needs at least two of them, as words[1] is read without
    // a further check.
    if (is(objv[1], "concat")) {
        if (objc < 4) {
            return raise(210046);
        }
        const String& directory = words[0];
        // An empty directory word becomes a default Location instead of one made from empty text.
        PathName path(directory.length() == 0 ? Location() : Location(directory), words[1],
                      objc == 5 ? words[2] : String());
        return answerPath(interp, path.fullName());
    }
    // The remaining operations take one piece out of the first path word.
    PathName path(words[0].chars());
    if (is(objv[1], "directory")) {
        return answerPath(interp, path.dir());
    }
    if (is(objv[1], "base")) {
        return answerPath(interp, path.base());
    }
    if (is(objv[1], "file")) {
        return answerPath(interp, path.fileName());
    }
    if (is(objv[1], "type")) {
        return answerPath(interp, path.ext());
    }
    return (TclException(210047) << tclToShown(objv[1])).raise();
}

// get variable ?default?
int getCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 2 && objc != 3) {
        return raise(210066);
    }
    // Without TCL_LEAVE_ERR_MSG a missing variable leaves no error. The name may also be an array
    // element such as "a(b)".
    Tcl_Obj* value = Tcl_ObjGetVar2(interp, objv[1], nullptr, 0);
    if (value == nullptr) {
        // A missing variable gives the default, or an empty object when there is none; the
        // interpreter's result takes over the new object.
        value = objc == 3 ? objv[2] : Tcl_NewObj();
    }
    Tcl_SetObjResult(interp, value);
    return TCL_OK;
}

// Going through createProgramCommand gives each command here its CommandScope, which turns posted
// messages into the error or prints them. No client data is passed, so the procedures leave that
// parameter unnamed.
void create(Tcl_Interp* interp, const char* name, Tcl_ObjCmdProc* procedure) {
    createProgramCommand(interp, name, procedure, nullptr, nullptr);
}

} // namespace

void registerLocationCommand(Tcl_Interp* interp) {
    create(interp, "location", locationCommand);
}

void registerIsCommandCommand(Tcl_Interp* interp) {
    create(interp, "isCommand", isCommandCommand);
}

void registerInstalledFileCommands(Tcl_Interp* interp) {
    create(interp, "k5_path_name", k5PathNameCommand);
    create(interp, "args_file", argsFileCommand);
}

void registerK5VarCommand(Tcl_Interp* interp) {
    create(interp, "k5_var", k5VarCommand);
}

void registerK5MsgCommand(Tcl_Interp* interp) {
    create(interp, "k5_msg", k5MsgCommand);
}

void registerVersionInfoCommand(Tcl_Interp* interp) {
    create(interp, "versionInfo", versionInfoCommand);
}

void registerPathNameCommand(Tcl_Interp* interp) {
    create(interp, "path_name", pathNameCommand);
}

void registerGetCommand(Tcl_Interp* interp) {
    create(interp, "get", getCommand);
}
