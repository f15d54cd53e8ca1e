// What the client halves of external file versions share with the other
// client halves that move their contents: the transfer mode of a version.
#pragma once

#include "orb/RemoteFile.h"

class ExternalFileVersion;

// Binary for a version whose file is of class externalBinary, text for any
// other (a nil file included). Loads the images of the version and its file
// when they are not there.
RemoteFile::FileTransferMode transferMode(const ExternalFileVersion& version);
