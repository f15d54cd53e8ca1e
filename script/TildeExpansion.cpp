// File names that begin with "~": "~" alone (or "~/...") is the user's home
// directory, and "~" followed by a user name is refused, since the program
// looks up no other accounts.
//
// Tcl 8.6 expands tildes deep inside its path handling, before any filesystem
// is asked and in a dozen commands of its own ("file" and its subcommands,
// "glob", "open", "cd", "source", "load", the redirections of "exec"), so
// neither a filesystem of ours nor wrapped commands could catch every case.
// All of them, though, take the home directory from Tcl's environment lookup
// of "HOME" and a user's directory from Tcl's user lookup. The program
// defines both lookups itself; the dynamic linker then binds the Tcl
// library's calls to these definitions, and Tcl reports the failures with
// its own texts ("couldn't find HOME environment variable to expand path",
// "user "NAME" doesn't exist").
#include "foundation/ProcessEnvironment.h"

#include <string>
#include <string_view>
#include <tcl.h>

namespace {

// The home directory at this moment: "HOMEDRIVE" and "HOMEPATH" together when
// both are set (scripts of the original platform set them), else "HOME".
bool homeDirectory(std::string& home) {
    const char* drive = lookupProcessEnvironment("HOMEDRIVE");
    const char* path = lookupProcessEnvironment("HOMEPATH");
    if (drive != nullptr && path != nullptr) {
        home = std::string(drive) + path;
        return true;
    }
    if (const char* value = lookupProcessEnvironment("HOME")) {
        home = value;
        return true;
    }
    return false;
}

} // namespace

// Tcl's lookup of an environment variable for its own use: the value in
// Tcl's form in a dynamic string it initialises, or null. It reads the
// program's copy of the environment, and answers the home directory for
// "HOME", which Tcl asks only to expand a "~".
extern "C" const char* TclGetEnv(const char* name, Tcl_DString* valuePtr) {
    std::string home;
    const char* value = nullptr;
    if (std::string_view(name) == "HOME") {
        if (homeDirectory(home)) {
            value = home.c_str();
        }
    } else {
        value = lookupProcessEnvironment(name);
    }
    if (value == nullptr) {
        return nullptr;
    }
    return Tcl_ExternalToUtfDString(nullptr, value, -1, valuePtr);
}

// Tcl's lookup of another user's home directory: there is none.
extern "C" const char* TclpGetUserHome(const char*, Tcl_DString*) {
    return nullptr;
}
