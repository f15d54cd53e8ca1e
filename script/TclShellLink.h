// `TclShellLink`, the Tcl class "ShellLink": a collectable shortcut that a
// script fills and writes.
//     set link [ShellLink new]
//     $link path /opt/tool/bin/tool
//     $link showCmd MAXIMIZED
//     $link createIt ~/Desktop/Tool.lnk
// Each attribute method answers the value with no further word and sets it
// from one.
#pragma once

#include "script/ShellLink.h"
#include "script/TclGCObject.h"

class TclShellLink : public TclGCObject, public ShellLink {
public:
    explicit TclShellLink(TclClass* cls) : TclGCObject(cls) {}
    ~TclShellLink() override;
};

// Registers the class "ShellLink" (superclass "GCObject").
void registerShellLinkClass();
