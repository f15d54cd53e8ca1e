// `ShellLink`: the fields of one shortcut file (target, arguments,
// description, hot key, icon, show command, working directory) and the
// writing of the file. The Tcl class "ShellLink" (TclShellLink.h) lets
// scripts fill and write one.
#pragma once

#include "foundation/Location.h"
#include "foundation/PathName.h"
#include "foundation/String.h"

class ShellLink {
public:
    ShellLink() = default;
    virtual ~ShellLink() = default;

    // Writes the link file (platform/ShellLinkFile.h) from the fields that
    // are set: 0, or -1 after message 210094 with the system's text; a
    // failure writes no file and leaves any old one as it was. The hot key
    // is Control and Alt with the first character of hotkey as the key
    // code. The icon is iconLocation with iconIndex, or, while iconLocation
    // names no file, the target's own icon (path with iconIndex).
    int create(const PathName& linkFile);

    String arguments;
    String description;
    String hotkey; // only its first character counts
    PathName iconLocation;
    int iconIndex = 0;
    PathName path;   // the target
    int showCmd = 1; // 1 normal, 2 minimized, 3 maximized
    Location workingDirectory;
};
