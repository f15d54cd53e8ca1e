// The process configuration: a base part (built-in defaults, then the process
// environment, then the installation file) under a user part (the user file),
// merged into one table. Settings made by the program go into the merged table
// and the user part and are exported to the process environment with their
// kind, so child processes inherit them. Precedence, earliest first:
// defaults, environment, installation file, user file, command line; a RO or
// PO value is never replaced, a PW value only by a PW or PO one of a later
// part or by a direct set.
#pragma once

#include "foundation/K5FileEnvironment.h"

class K5UBEnvironment;

// Built-in defaults, "K5_" variables of the process environment and the
// installation file "etc/k5env.k5env" under "K5_home".
class K5BaseEnvPart : public K5Environment {
public:
    explicit K5BaseEnvPart(K5UBEnvironment& owner);
    int load() override;

    K5UBEnvironment* owner;
    // The installation's file the last load read, or tried to.
    PathName file;
};

// The user file; a successful set is also exported to the process
// environment as the value, ";" and the kind ("60;PW").
class K5UserEnvPart : public K5FileEnvironment {
public:
    K5UserEnvPart();
    int set(const String& name, const String& value, int access) override;
};

class K5UBEnvironment : public K5Environment {
public:
    // Empty tables: nothing is read until load.
    K5UBEnvironment();
    K5UBEnvironment(const K5UBEnvironment& other);
    K5UBEnvironment& operator=(const K5UBEnvironment& other);

    // Sets in the merged table and, when that succeeds, in the user part.
    int set(const String& name, const String& value, int access) override;
    // Loads the user part, then the base part (so "K5_home" may come from the
    // user file), and merges base, then user. -1 only when both loads failed.
    int load() override;

    // Puts every variable of `part` into the merged table; RW and RO ones
    // count as coming from a source, so they do not replace PW or PO ones.
    void merge(const K5Environment& part);

    K5BaseEnvPart basePart;
    K5UserEnvPart userPart;
};

// The path of the user file: the process environment variable
// "KadmoUserEnv", else "KadmoUserEnv.txt" in the user's home directory.
PathName userEnvironmentFile();

// The process configuration, created and loaded on first use; then
// "LC_CTYPE" and "LC_COLLATE" of the process environment are set from
// "K5_lc_ctype" and "K5_lc_collate" when those exist.
K5Environment& globalEnvironment();

// Makes `store` the process configuration and returns the previous one (null
// when there was none); the caller owns both.
K5Environment* setGlobalEnvironment(K5Environment* store);
