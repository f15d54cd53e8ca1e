// A diagram or matrix version that a renaming of references replaced, and
// the version that takes its place.
#pragma once

#include "orb/OBID.h"

class ORB_istream;
class ORB_ostream;

class FileChange {
public:
    OBID oldVersion;
    OBID newVersion;
};

ORB_ostream& operator<<(ORB_ostream& s, const FileChange& r);
ORB_istream& operator>>(ORB_istream& s, FileChange& r);
