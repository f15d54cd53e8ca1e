// The crossing of text between the system and Tcl. The system's text is
// 8-bit Windows-1252 (as its peers and stored data are); Tcl holds UTF-8.
// The interpreter wrapper makes Windows-1252 Tcl's system encoding, so these
// conversions, Tcl's file names, process arguments and standard channels all
// agree, and every byte comes back as it went in. Every `String` that
// becomes a Tcl value, and every Tcl word kept as a `String`, passes through
// here, so that a character keeps its meaning on both sides.
#pragma once

#include "foundation/String.h"

#include <tcl.h>

// The text of a Tcl value as system text.
String tclToString(Tcl_Obj* value);
String tclToString(const char* text);
// A new Tcl value (reference count 0) holding system text.
Tcl_Obj* newTclString(const String& text);
Tcl_Obj* newTclString(const char* text);

// Native text in Tcl's form, valid while the object lives.
class TclText {
public:
    explicit TclText(const char* native) { Tcl_ExternalToUtfDString(nullptr, native, -1, &text_); }
    ~TclText() { Tcl_DStringFree(&text_); }
    TclText(const TclText&) = delete;
    TclText& operator=(const TclText&) = delete;

    const char* chars() { return Tcl_DStringValue(&text_); }
    // A new Tcl object holding the text.
    Tcl_Obj* object() {
        return Tcl_NewStringObj(Tcl_DStringValue(&text_), Tcl_DStringLength(&text_));
    }

private:
    Tcl_DString text_;
};

// Tcl's text in native form, valid while the object lives.
class NativeText {
public:
    explicit NativeText(const char* utf) { Tcl_UtfToExternalDString(nullptr, utf, -1, &text_); }
    ~NativeText() { Tcl_DStringFree(&text_); }
    NativeText(const NativeText&) = delete;
    NativeText& operator=(const NativeText&) = delete;

    const char* chars() { return Tcl_DStringValue(&text_); }

private:
    Tcl_DString text_;
};
