// The program's version facts and its start-up and closing lines. They are
// built once, at the first request, from the version constant, the release
// date and the database-system letter of "K5_dbms", and never change after.
#pragma once

#include "foundation/String.h"

// The database systems that "K5_dbms" names.
inline constexpr char ingresName[] = "ingres";
inline constexpr char informixName[] = "informix";
inline constexpr char sybaseName[] = "sybase";
inline constexpr char oracleName[] = "oracle";
inline constexpr char sqlanyName[] = "sqlany";

// The parts of "V7.1.1": "7", "1", "1".
const String& majorVersion();
const String& minorVersion();
const String& maintenanceVersion();
// "A" ingres, "B" informix, "D" sybase, "E" oracle, "F" sqlany (exact
// names), "?" when "K5_dbms" is not set, empty for any other value.
const String& dbmsLetter();
// "V7.1.1", followed by "-" and the letter when the letter is not empty.
const String& versionString();
// "Fri Nov 28 19:32:56  1997".
const String& releaseDate();

// program, " ", the version, a tab and the release date, the first letter
// made upper case. Remembers `program` (the caller's text, which must stay
// valid) for finishedLine.
String bannerLine(const char* program);

// program, " ", the version and " finished", the first letter made upper
// case. Null stands for the name given to bannerLine (nothing before it).
String finishedLine(const char* program = nullptr);
