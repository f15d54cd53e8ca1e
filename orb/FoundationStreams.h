// The broker stream operators of the foundation's value types, so that remote
// calls can carry dates, locations, path names and version numbers as
// arguments, results and image fields.
//
// Wire forms: a Date is its seconds as one 32-bit XDR integer (a date outside
// that range goes out as the nearest value it can hold); a Location and a
// VersionNumber their text as one XDR string; a PathName its directory, base
// name and extension as three XDR strings. A read that fails leaves the
// target as it was.
#pragma once

#include "orb/ORB_streamBase.h"

class Date;
class Location;
class PathName;
class VersionNumber;

ORB_ostream& operator<<(ORB_ostream& s, const Date& v);
ORB_istream& operator>>(ORB_istream& s, Date& v);

// An empty text read back becomes the location ".".
ORB_ostream& operator<<(ORB_ostream& s, const Location& v);
ORB_istream& operator>>(ORB_istream& s, Location& v);

// The path is replaced only when all three parts arrived.
ORB_ostream& operator<<(ORB_ostream& s, const PathName& v);
ORB_istream& operator>>(ORB_istream& s, PathName& v);

// The text read is normalised as VersionNumber::set does (white space
// removed, at most 20 characters).
ORB_ostream& operator<<(ORB_ostream& s, const VersionNumber& v);
ORB_istream& operator>>(ORB_istream& s, VersionNumber& v);
