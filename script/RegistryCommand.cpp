// The command "registry": see RegistryCommand.h.
#include "script/RegistryCommand.h"

#include "foundation/FileErrorPosting.h"
#include "foundation/LocalNames.h"
#include "foundation/LocalText.h"
#include "foundation/String.h"
#include "platform/Registry.h"
#include "platform/SystemError.h"
#include "script/CommandScope.h"
#include "script/TclErrorStack.h"
#include "script/TclException.h"
#include "script/TclText.h"
#include "script/TgTclGlobs.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Carries out the script command that reads, writes, creates and deletes entries of the user's
// registry store. registryCommand checks the word count, then the root, converts the remaining
// words and only then picks the operation. Each handler opens the store anew, makes one call on it
// and sets the Tcl result; a nonzero code goes to raiseRegistryError. The handlers index their
// words unchecked and rely on the count tests made before them.
constexpr int wrongUsage = 210068;
constexpr int getUsage = 210069;
constexpr int setUsage = 210070;
constexpr int createUsage = 210071;
constexpr int deleteUsage = 210072;
constexpr int unknownRoot = 210073;
constexpr int registryFailure = 210074;

// The store, waiting for its lock as a save does.
platform::RegistryStore registry() {
    platform::RegistryStore store = platform::userRegistry();
    const std::string folder = store.directory();
    // The lambda keeps its own copy of folder: the store is returned with the callback inside it,
    // so a reference to the local would dangle.
    store.whileWaiting([folder] { file_errors::tellStillWaitingForLock(folder.c_str()); });
    return store;
}

// Message 210074 with the system's text of the error number; a store file
// that cannot be read is named with it, and a lock held too long by the
// message that says so.
int raiseRegistryError(int code, platform::RegistryRoot root) {
    // The lock message comes in addition: message 210074 is still raised below with the system's
    // text for the same code.
    if (code == EWOULDBLOCK) {
        file_errors::postLockNotTaken(platform::userRegistry().directory().c_str());
    }
    char text[256];
    if (!platform::systemErrorText(code, text, sizeof text)) {
        std::snprintf(text, sizeof text, "system error %d", code);
    }
    LocalText reason{tclToShown(text), {}};
    if (code == EUCLEAN) {
        reason.shown += ": ";
        LocalText file = shownLocalName(platform::userRegistry().fileOf(root).c_str());
        for (LocalRun& run : file.runs) {
            // The runs count from the start of the file name and have to move behind the text
            // before it: with 20 bytes already in reason.shown, a run at 3 becomes one at 23. This
            // must be done before the name is appended, as the length would then include it.
            run.start += static_cast<int>(reason.shown.length());
            reason.runs.push_back(run);
        }
        reason.shown += file.shown;
    }
    return (TclException(registryFailure) << reason).raise();
}

// The words after the root as the system's text: the key, then the value's
// name and the value.
using Words = std::vector<String>;

std::string text(const String& word) {
    // Built from pointer and length, so the copy does not depend on a terminator.
    return std::string(word.chars(), word.length());
}

std::string valueName(const String& word) {
    std::string name = text(word);
    // "(Default)", in exactly this spelling, stands for the unnamed value of a key, which the
    // store addresses by an empty name.
    return name == "(Default)" ? std::string() : name;
}

int registryGet(platform::RegistryRoot root, const Words& words) {
    platform::RegistryValue value;
    if (int code = registry().readValue(root, text(words[0]), valueName(words[1]), value)) {
        return raiseRegistryError(code, root);
    }
    // Only string values can be read; a value of another type exists but raises the same message
    // number with a fixed reason.
    if (value.type != platform::registryString) {
        return (TclException(registryFailure) << "no string type as result").raise();
    }
    // A text stored with its terminating NUL (as other writers do) ends there.
    Tcl_SetObjResult(TgTclGlobs::interp, newTclString(value.data.c_str()));
    return TCL_OK;
}

int registrySet(platform::RegistryRoot root, const Words& words) {
    // Every value is written as a string, even one that looks like a number, and without a
    // terminating NUL of its own.
    platform::RegistryValue value{platform::registryString, text(words[2])};
    if (int code = registry().writeValue(root, text(words[0]), valueName(words[1]), value)) {
        return raiseRegistryError(code, root);
    }
    Tcl_ResetResult(TgTclGlobs::interp);
    return TCL_OK;
}

int registryCreate(platform::RegistryRoot root, const Words& words) {
    if (int code = registry().createKey(root, text(words[0]))) {
        return raiseRegistryError(code, root);
    }
    Tcl_ResetResult(TgTclGlobs::interp);
    return TCL_OK;
}

// Removes a key, not a single value: the command accepts no value name for this operation.
int registryDelete(platform::RegistryRoot root, const Words& words) {
    if (int code = registry().deleteKey(root, text(words[0]))) {
        return raiseRegistryError(code, root);
    }
    Tcl_ResetResult(TgTclGlobs::interp);
    return TCL_OK;
}

// Message 210068 with the words given after "registry".
int raiseWrongUsage(int objc, Tcl_Obj* const objv[]) {
    // Built as a Tcl list, so a word with blanks shows up in braces and stays recognizable as one
    // word. "registry" alone gives an empty list.
    Tcl_Obj* given = Tcl_NewListObj(objc - 1, objv + 1);
    Tcl_IncrRefCount(given);
    String words = tclToShown(given);
    Tcl_DecrRefCount(given);
    return (TclException(wrongUsage) << words).raise();
}

// The root word is examined before the operation word.
int registryCommand(ClientData, Tcl_Interp*, int objc, Tcl_Obj* const objv[]) {
    if (objc < 4 || objc > 6) {
        return raiseWrongUsage(objc, objv);
    }
    platform::RegistryRoot root;
    // With a bad root and a bad operation together, the root's message 210073 is the one raised.
    if (!platform::findRegistryRoot(Tcl_GetString(objv[2]), root)) {
        return TclException(unknownRoot).raise();
    }
    Words words;
    // The words start after the root: for "set" words[0] is the key, words[1] the value's name and
    // words[2] the value.
    if (!windowsWords(objc - 3, objv + 3, words)) {
        return reportMessagesToTcl();
    }
    const char* operation = Tcl_GetString(objv[1]);
    if (std::strcmp(operation, "get") == 0) {
        // objc counts the command word too, so 5 means a key and a name. This test is what makes
        // words[1] valid in the handler.
        return objc == 5 ? registryGet(root, words) : TclException(getUsage).raise();
    }
    if (std::strcmp(operation, "set") == 0) {
        return objc == 6 ? registrySet(root, words) : TclException(setUsage).raise();
    }
    if (std::strcmp(operation, "create") == 0) {
        return objc == 4 ? registryCreate(root, words) : TclException(createUsage).raise();
    }
    if (std::strcmp(operation, "delete") == 0) {
        return objc == 4 ? registryDelete(root, words) : TclException(deleteUsage).raise();
    }
    // An unknown operation word with an acceptable count ends here, with the same message as a
    // wrong count.
    return raiseWrongUsage(objc, objv);
}

} // namespace

void registerRegistryCommand() {
    // TgTclGlobs::interp must be set before this call; the handlers write their results to the
    // same interpreter.
    createProgramCommand(TgTclGlobs::interp, "registry", registryCommand, nullptr, nullptr);
}
