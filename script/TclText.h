// Text crossing between the system's own 8-bit text (Windows-1252, as its
// peers and stored data are) and Tcl's UTF-8 form. The interpreter wrapper
// makes Windows-1252 Tcl's system encoding, so these conversions, Tcl's file
// names, process arguments and standard channels all agree, and every byte
// comes back as it went in.
#pragma once

#include <tcl.h>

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
