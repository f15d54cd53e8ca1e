// The options of "copy" of the Tcl class "SystemVersion" that copy a set of
// file versions: the set and the specifications come as Tcl lists, and the
// copies go back through a Tcl variable of the caller, which is touched only
// once the copy has succeeded.
#include "repository/tcl/SystemVersion_tcl.h"

#include "foundation/PathName.h"
#include "orb/tcl/TclArgumentHelpers.h"
#include "orb/tcl/TclListResults.h"
#include "orb/tcl/TclResultHelpers.h"
#include "repository/ConfigVersion.h"
#include "repository/FileVersion.h"
#include "repository/tcl/ConfigVersion_tcl.h"
#include "repository/tcl/FileVersion_tcl.h"
#include "script/TclError.h"
#include "script/TgTclGlobs.h"

namespace {

// The file versions a Tcl list names, in list order; the empty word is the
// empty set.
int fileVersionsArgument(Tcl_Obj* word, ORB_Sequence<FileVersion>& out) {
    ORB_Sequence<String> names;
    if (stringsArgument(word, names) != 0)
        return 1;
    ORB_Sequence<FileVersion> versions(names.count);
    for (int i = 0; i < names.count; ++i)
        if (FileVersion_tcl::handleFromName(names.at(i).chars(), versions.at(i, 0)) != 0)
            return 1;
    out = versions;
    return 0;
}

// The words after the lists: the conflict rule where the form has one, the
// variable (not looked at here) and the configuration version.
int ruleAndContext(Tcl_Obj* const rest[], bool withRule, int& rule, ConfigVersion& configVersion) {
    if (withRule && SystemVersion_tcl::conflictFromName(Tcl_GetString(rest[0]), rule) != 0)
        return 1;
    return ConfigVersion_tcl::handleFromName(Tcl_GetString(rest[withRule ? 2 : 1]), configVersion);
}

// The end of every form: the operation's int, the copies in the variable.
int copiedInto(Tcl_Obj* variable, int result, const ORB_Sequence<FileVersion>& copied) {
    if (commandHasErrors())
        return TCL_ERROR;
    Tcl_Interp* interp = TgTclGlobs::interp;
    const char* name = Tcl_GetString(variable);
    if (Tcl_SetVar2(interp, name, nullptr, "", TCL_LEAVE_ERR_MSG) == nullptr) {
        // The copies are made: only the script's variable is wrong.
        TclError().report();
        return TCL_ERROR;
    }
    for (int i = 0; i < copied.count; ++i) {
        const String element =
            getObjectWrapperName(objectReference(copied.at(i)), FileVersion_tcl::tclClass());
        Tcl_SetVar2(interp, name, nullptr, element.chars(), TCL_APPEND_VALUE | TCL_LIST_ELEMENT);
    }
    return returnLong(result);
}

SystemVersion::Conflict asConflict(int rule) {
    return static_cast<SystemVersion::Conflict>(rule);
}

int pathsArgument(Tcl_Obj* word, ORB_Sequence<PathName>& out) {
    ORB_Sequence<String> names;
    if (stringsArgument(word, names) != 0)
        return 1;
    ORB_Sequence<PathName> paths(names.count);
    for (int i = 0; i < names.count; ++i)
        paths.at(i, 0) = PathName(names.at(i).chars());
    out = paths;
    return 0;
}

// The forms that name their specifications, by path or by text: the set, the
// list, the rule, the variable, the configuration version.
template <class Specification>
int copyBySpecifications(const SystemVersion& self, Tcl_Obj* const words[],
                         int (*specifications)(Tcl_Obj*, ORB_Sequence<Specification>&)) {
    ORB_Sequence<FileVersion> fileVers;
    ORB_Sequence<Specification> specs;
    int rule = 0;
    ConfigVersion configVersion;
    if (fileVersionsArgument(words[0], fileVers) != 0 || specifications(words[1], specs) != 0 ||
        ruleAndContext(words + 2, true, rule, configVersion) != 0)
        return TCL_ERROR;
    ORB_Sequence<FileVersion> copied;
    const int result = self->copy(fileVers, specs, asConflict(rule), copied, configVersion);
    return copiedInto(words[3], result, copied);
}

} // namespace

int SystemVersion_tcl::copy_fileVersionSet(TclObject*, const SystemVersion& self, int,
                                           Tcl_Obj* const words[]) {
    ORB_Sequence<FileVersion> fileVers;
    int rule = 0;
    ConfigVersion configVersion;
    if (fileVersionsArgument(words[0], fileVers) != 0 ||
        ruleAndContext(words + 1, false, rule, configVersion) != 0)
        return TCL_ERROR;
    ORB_Sequence<FileVersion> copied;
    const int result = self->copy(fileVers, copied, configVersion);
    return copiedInto(words[1], result, copied);
}

int SystemVersion_tcl::copy_specified(TclObject*, const SystemVersion& self, int,
                                      Tcl_Obj* const words[]) {
    ORB_Sequence<FileVersion> fileVers;
    int rule = 0;
    ConfigVersion configVersion;
    if (fileVersionsArgument(words[0], fileVers) != 0 ||
        ruleAndContext(words + 1, true, rule, configVersion) != 0)
        return TCL_ERROR;
    ORB_Sequence<FileVersion> copied;
    const int result = self->copy(fileVers, asConflict(rule), copied, configVersion);
    return copiedInto(words[2], result, copied);
}

int SystemVersion_tcl::copy_specifiedByName(TclObject*, const SystemVersion& self, int,
                                            Tcl_Obj* const words[]) {
    return copyBySpecifications(self, words, pathsArgument);
}

int SystemVersion_tcl::copy_specifiedByContents(TclObject*, const SystemVersion& self, int,
                                                Tcl_Obj* const words[]) {
    return copyBySpecifications(self, words, stringsArgument);
}
