// `RemoteFile_tcl`, the Tcl class "RemoteFile" over the interface
// RemoteFile (superclass "TclORB_Object"): scripts move a remote file's
// contents with
//
//     $file upLoad path ?transferMode? ?openMode?     (defaults text, "r")
//     $file downLoad path ?transferMode? ?openMode?   (defaults text, "w")
//
// where the transfer mode is a name of "FileTransferMode" ("binary",
// "text"); both answer 0, or -1 with the messages of the failure. The
// repository's file-version classes name "RemoteFile" as their superclass.
#pragma once

#include "orb/RemoteFile.h"
#include "orb/TclAlternatives.h"
#include "orb/TclORB_Object.h"

class RemoteFile_tcl : public TclORB_Object {
public:
    RemoteFile_tcl(TclClass* cls, const ORB_object& reference) : TclORB_Object(cls, reference) {}
    ~RemoteFile_tcl() override;

    // The constructor callback: {"RemoteFile", "new", identifier text}.
    static TclObject* construct(TclClass* cls, int objc, Tcl_Obj* const objv[]);
    // The object's handle: 0 (nil for the nil reference), or 1 after 210037.
    static int handleFromObject(TclObject* object, RemoteFile& out);
    // The same for the object of that name (210036 when there is none).
    static int handleFromName(const char* name, RemoteFile& out);

    // The names of the transfer modes, in the order "binary", "text".
    static const TclAlternative fileTransferModes[];
    // The name of a transfer mode, or null after 113003.
    static const char* transferModeName(int value);
    // The value of a name: 0, or 1 after 113002.
    static int transferModeOf(const char* text, int& value);

    // The class "RemoteFile" of the current registration, or null.
    static TclClass* tclClass() { return class_; }

private:
    friend void registerRemoteFileClass();
    static TclClass* class_;
};

// Registers the class "RemoteFile" and keeps it in its slot.
void registerRemoteFileClass();
