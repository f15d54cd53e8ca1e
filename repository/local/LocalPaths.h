// What the client halves that put repository levels and files on the local
// disk share: how a name from repository data becomes a directory or file
// name (once, in the locale's encoding: a local path is the person's, and
// a script is answered the same bytes the program uses on disk), the checks
// that keep such names and "fileSystemPath" values inside the directory they
// are joined to, and the rule that turns a level's property and own name into
// its directory; the mark its client halves read their errors against is
// MessageMark.
#pragma once

#include "foundation/Location.h"
#include "foundation/MessageMark.h"
#include "foundation/String.h"

class File;
class FileVersion;
class PropertyObject_proxy;
class VersionNumber;

// The property that names the local directory of a level or the local file
// of an external file version; the empty text counts as absent.
extern const char* const fileSystemPathProperty;

// The name with every blank, tab and newline replaced by "_".
String sanitisedName(const String& name);

// The version's text with every "." replaced by "_" ("1.2" gives "1_2").
String versionText(const VersionNumber& version);

// 0 when `name` can stand as one directory or file name: not empty, not "."
// or "..", and without "/" or "\". Otherwise ERROR 112290 (the name) and -1.
int checkSingleName(const String& name);

// `name` (repository text) as one directory or file name on this machine:
// checked as checkSingleName does, then in the locale's encoding in
// `local`. -1 after 112290 or the conversion's refusal, `local` untouched.
int singleLocalName(const String& name, String& local);

// 0 when the relative `value`, appended to a directory, stays within it:
// no ".." climbs above the point where it is appended ("a/.." is the
// directory itself and passes). Otherwise ERROR 112290 (the value) and -1.
// An absolute value passes: it replaces the directory, it does not climb.
int checkStaysBelowBase(const Location& value);

// The value of the object's "fileSystemPath", the empty text when it has
// none. One "findProperty" request, and the value's image when the reply did
// not bring it; a failure leaves its messages, which the caller's mark shows.
String fileSystemPathOf(PropertyObject_proxy& object);

// The directory rule of every level, `parent` a local path and the other
// texts repository text. With a non-empty `fileSystemPath` V:
// "." gives `parent`; a relative V gives `parent` with V appended; an
// absolute V gives V alone. Without V: `parent` with `ownName` appended, or
// `parent` itself when `ownName` is null (the level has no name of its own).
// An own name that is not a single name, or a relative V that climbs above
// `parent`, is refused with ERROR 112290, and a name or value the locale
// cannot hold with the conversion's message: -1 and `directory` untouched.
// Otherwise 0 with the directory in `directory`.
int levelDirectory(const Location& parent, const String& fileSystemPath, const String* ownName,
                   Location& directory);

// The file of the version when that file is external, else nil (also for a
// nil version). Loads the images it reads; a failed load leaves its messages.
File externalFileOf(const FileVersion& version);

