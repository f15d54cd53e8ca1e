// What the client halves of external file versions share with the other
// client halves that move their contents: the transfer mode of a version,
// and what a half knows of a version's local file.
#pragma once

#include "foundation/PathName.h"
#include "orb/RemoteFile.h"

class ConfigVersion;
class ExternalFileVersion;
class ExternalFileVersion_proxy;
class MessageMark;

// Binary for a version whose file is of class externalBinary, text for any
// other (a nil file included). Loads the images of the version and its file
// when they are not there.
RemoteFile::FileTransferMode transferMode(const ExternalFileVersion& version);

// What a client half knows of the version's local file: its path and its
// status. `found` is false when the path could not be had or the status not
// be read (which posts); the half then posts its own message and touches no
// file.
struct LocalFile {
    PathName path;
    bool found = false;
    int exists = 0;
    // The owner may write it (when it exists).
    int ownerWrite = 0;
};

// True for the empty path name, which would name the current directory:
// what `path` answers when it could not place the file.
bool isEmpty(const PathName& path);

// The path of the version in `configVersion` (nil: the version's own
// choice) and the file's status there; new messages since `mark` make it
// not found.
LocalFile localFile(ExternalFileVersion_proxy& version, const ConfigVersion& configVersion,
                    const MessageMark& mark);

// The same in the version's current context.
LocalFile workingFile(ExternalFileVersion_proxy& version, const MessageMark& mark);

// Creates the directory of the file with any missing parents.
int makeDirectoryOf(const PathName& path);
