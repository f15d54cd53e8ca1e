// Installed files (message files, customization files, Tcl libraries,
// bitmaps, report templates, programs) are found by name under the
// installation roots, the first of which is the directory in "K5_home".
// A K5_PathName searches the roots in a fixed sub-directory and remembers
// whether the file was found; when it was not, the path stays relative
// ("etc/prolog") and the caller decides what that means.
#pragma once

#include "foundation/CVList.h"
#include "foundation/Location.h"
#include "foundation/PathName.h"

// Sub-directories of an installation root.
inline constexpr char bitmapsDirectoryName[] = "bitmaps";
inline constexpr char binDirectoryName[] = "bin";
inline constexpr char etcDirectoryName[] = "etc";
inline constexpr char reportsDirectoryName[] = "reports";
inline constexpr char templatesDirectoryName[] = "templates";
inline constexpr char tclDirectoryName[] = "tcl";
// Below "etc".
inline constexpr char messageDirectoryName[] = "message";

// Base name of the message files ("message.11").
inline constexpr char messageBaseName[] = "message";

// Extensions of the installation's bitmap, template and program files.
inline constexpr char bitmapExtension[] = "bm";
inline constexpr char templateExtension[] = "tpl";
inline constexpr char programExtension[] = "exe";

class K5_PathName : public PathName {
public:
    // Searches every installation root, in order, for subDirectory/base.ext;
    // the first root that has it gives the path and found 1. When the roots
    // list is empty, the directory in "K5_home" becomes its only root.
    K5_PathName(const Location& subDirectory, const String& base, const String& extension);

    // 1 when the file exists under one of the installation roots.
    int found = 0;
};

class K5_BmName : public K5_PathName {
public:
    K5_BmName(const String& base, const String& extension);
};

class K5_BinName : public K5_PathName {
public:
    K5_BinName(const String& base, const String& extension);
};

class K5_EtcName : public K5_PathName {
public:
    K5_EtcName(const String& base, const String& extension);
};

class K5_RepName : public K5_PathName {
public:
    K5_RepName(const String& base, const String& extension);
};

class K5_TplName : public K5_PathName {
public:
    K5_TplName(const String& base, const String& extension);
};

class K5_TclName : public K5_PathName {
public:
    K5_TclName(const String& base, const String& extension);
};

// The message file of a module: etc/message/message.<module>.
class K5_MsgName : public K5_PathName {
public:
    explicit K5_MsgName(int module);
};

// Replaces the installation roots by the locations of `roots`, in its order.
// The old roots are deleted; from then on the roots list owns the given
// Location objects (the caller's list keeps its pointers but not their
// ownership).
void setInstallationRoots(const CVList<Location>& roots);

// The current roots, in search order (the customization readers compare and
// copy them).
const CVList<Location>& installationRoots();

// Forgets every directory read so far, so that files created since are seen.
void flushInstallationDirCache();
