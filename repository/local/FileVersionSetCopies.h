// How a copy of a set of file versions finds the texts that tell the
// repository how to copy each file version. The texts live in custom files of
// type "gdr"; the custom file "copyspecs" (of type "copyspecs") names the one
// that serves a file type. Each custom file is looked for anew on every call:
// the repository's file of the source system version first, else the client
// context's copy when the installation has one.
#pragma once

#include "foundation/PathName.h"
#include "foundation/String.h"

class ConfigVersion;
class SystemVersion;

// The name that "copyspecs" gives for `fileType`: the first record whose key
// is the type exactly, else the last "*" record before the end of the
// reading (a refused record ends it, its messages stay). 0 with the name in
// `specName`; -1 after ERROR 115022 ("copyspecs", "copyspecs") when there is
// no such file, or 112301 ("for type ", the type) when it has no answer.
int findCopySpecName(const String& fileType, PathName& specName, const SystemVersion& source,
                     const ConfigVersion& configVersion);

// The whole text of the "gdr" custom file named by the file name part of
// `specName`. 0 with the text in `text`; -1 after ERROR 112301 (the name,
// "gdr") when there is no such file, or 115022 (the name, "gdr") when it
// could not be read.
int readCopySpec(const PathName& specName, String& text, const SystemVersion& source,
                 const ConfigVersion& configVersion);
