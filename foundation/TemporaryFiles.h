// Names of new temporary files and the directory for temporary work files.
// A temporary name is the directory, a prefix of at most five characters
// ("bravi" by default), the process id in eight hexadecimal digits, "_", a
// counter in hexadecimal and ".tmp". The counter is shared by the whole
// process and the process id tells processes apart; each name is also taken
// on the disk at once: the file is created empty, exclusively and readable
// by its owner only, so no other process can slip in between.
#pragma once

#include "foundation/Location.h"
#include "foundation/PathName.h"
#include "foundation/String.h"

// A newly created temporary file in `dir` (null or empty: the system's
// temporary directory, "TEMP", else "TMPDIR", else "/tmp") with `prefix`
// (null: "bravi"; cut to five characters). Names that are taken are stepped
// past with the next counter value. When the file cannot be created for
// another reason (a missing directory, say), the name is answered anyway and
// whoever opens it meets that failure.
String makeTemporaryName(const char* dir, const char* prefix);

// `makeTemporaryName`, kept in a process-wide text that stays valid until
// the next call.
const char* temporaryName(const char* dir, const char* prefix);

// The `PathName` of a new temporary file in the system's temporary
// directory, or in `dir`.
PathName temporaryFileName(const char* prefix = nullptr);
PathName temporaryFileName(const Location& dir, const char* prefix = nullptr);

// The directory for temporary work files: "TEMP", else "TMPDIR", else "/tmp"
// when it is a writable directory, else the current directory when it is
// writable, else "$K5_HOME/temp" when that is writable, else ".". Found once
// and kept; while nothing is found, every call searches again.
Location temporaryDirectory();

// The search of `temporaryDirectory` itself, made afresh on every call.
Location findTemporaryDirectory();
