// Whether a customization file is there to be read: a missing file at any
// place is no error, so nothing is posted.
#pragma once

class PathName;

bool isReadableFile(const PathName& path);
