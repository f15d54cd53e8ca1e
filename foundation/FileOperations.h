// Whole-file work: existence, directories, permission bits, copies, renames,
// removals, and reading or writing a file's whole text. The rest of the
// system does such work only through these helpers. Each reports a failure
// as a system error followed by a numbered ERROR (paths as parameters) to the
// process-wide exception handler, and returns 0 for success, -1 for failure,
// unless it says otherwise.
#pragma once

#include "foundation/Location.h"
#include "foundation/PathName.h"
#include "foundation/String.h"

// 1 when `path` exists, 0 when the system says no such file (nothing is
// posted), -1 when the test itself failed (the system error is posted).
int fileExists(const char* path);
int fileExists(const String& path);

// Sets the modification time of the file to now. ERROR 11034.
int touchFile(const PathName& path);

// Creates one directory. ERROR 11022.
int makeDirectory(const Location& location);

// Creates a directory and every missing parent. A parent that cannot be
// written into gives ERROR 11023 (the parent); every failing level adds
// ERROR 11022 (its path). An existing directory is success; an existing file
// of that name is not.
int makeDirectories(const String& path);

// The permission bits of an existing file or directory; -1 when it does not
// exist (ERROR 11014 for a location, 11013 for a path name) or when its
// status cannot be read.
int fileMode(const Location& location);
int fileMode(const PathName& path);

// Sets the permission bits. ERROR 11016.
int changeMode(const Location& location, int mode);
int changeMode(const PathName& path, int mode);

// Clears the write bits of owner, group and others, and nothing else.
int makeReadOnly(const Location& location);
int makeReadOnly(const PathName& path);

// Adds read and write permission for the owner.
int makeWritable(const Location& location);
int makeWritable(const PathName& path);

// Copies the bytes of `from` over `to`, written as every output is
// (platform/FileReplacement.h): into a new file beside the file `to` leads
// to, which takes its place, with its permission bits, only once the copy is
// complete, so that a failure leaves an existing `to` as it was; a device or
// FIFO is written in place. Opening fails with ERROR 11017 (from) or 11018
// (to); reading, writing and putting the copy in place with 11019 (from),
// 11020 (to) and 11021 (to); every failure then adds ERROR 11029 (from, to).
// Copying a file onto itself is refused (11018).
int copyFile(const PathName& from, const PathName& to);

// `copyFile` that takes a file copied onto itself as done: the file stays
// as it was.
int copyFileInPlace(const PathName& from, const PathName& to);

// `copyFile` into directory `dir` under the same file name.
int copyFileToLocation(const PathName& from, const Location& dir);

// Renames a file or a directory. An existing target is never replaced: that
// is a failure like any other. ERROR 11028 and 11025 (from, to).
int renameFile(const PathName& from, const PathName& to);
int renameDirectory(const Location& from, const Location& to);

// Removes a file (a symbolic link itself, never its target). With
// `makeWritableFirst` the file is made writable first; when that fails the
// result is -1, unless `force` is set, which discards those messages and
// goes on. A missing file is success with `missingIsOk`; with `force` every
// failure is success and nothing is posted. ERROR 11027.
int removeFile(const PathName& path, int missingIsOk = 0, int force = 0, int makeWritableFirst = 0);

// The same for an empty directory. ERROR 11024.
int removeDirectory(const Location& location, int missingIsOk = 0, int force = 0,
                    int makeWritableFirst = 0);

// Removes a directory and everything below it, entry by entry in listing
// order; the first failure ends the walk. Symbolic links are removed as
// links and never followed. A directory that cannot be listed gives ERROR
// 11026 (the directory), an entry whose status cannot be read 11015 (the
// entry); removals fail as `removeFile` and `removeDirectory` do. With
// `force` an unlistable directory is success and an unreadable entry ends
// the walk, after which the directory itself is still removed.
int removeDirectoryTree(const Location& location, int missingIsOk = 0, int force = 0,
                        int makeWritableFirst = 0);

// Replaces `text` by the whole text of the file. ERROR 11017 when it cannot
// be opened, 11019 on a read error (`text` then holds what was read).
int readFileText(const PathName& path, String& text);

// Replaces the file's contents by exactly `text`, written as every output
// is (see `copyFile`). ERROR 11018 when it cannot be opened, 11020 on a write
// error, 11021 and then 11020 when the text cannot be put in place.
int writeFileText(const PathName& path, const String& text);

// Opens the file for writing (creating it empty, or emptying it in place)
// and closes it again. ERROR 11018 (open), 11021 (close).
int checkCreate(const PathName& path);

// A new empty temporary file in the temporary directory, default prefix;
// a default `PathName` when it cannot be made (the messages of
// `checkCreate`).
PathName createTemporaryFile();

// The owner's account name; the empty text when the status cannot be read,
// and also, after ERROR 11013 (path), when the file does not exist.
String fileOwner(const char* path);
