// Tables of configuration variables: named texts whose names begin "K5_",
// each with an access kind that decides which later source may still change
// it. Lookups and stores normalize the name ("K5_" and lower case), so
// "K5_PS_MODE" and "K5_ps_mode" are one variable. The process configuration
// is a K5UBEnvironment (K5UBEnvironment.h).
#pragma once

#include "foundation/HashTable.h"
#include "foundation/String.h"

class PathName;

// Access kinds of a variable.
enum K5Access : int {
    K5_RW = 0, // changed by every later put
    K5_RO = 1, // never changed once it exists
    K5_PW = 2, // changed by a direct set, not by a source (file, environment)
    K5_PO = 3, // never changed once it exists
};

// "RO", "PW", "PO" for 1, 2, 3 and "RW" for anything else.
const char* accessKindText(int kind);
// 0..3 for exactly "RW", "RO", "PW", "PO"; 0 for any other text.
int accessKindOf(const char* text);

// Normalizes a configuration name: when it is longer than three characters and
// begins exactly "K5_", what follows up to the end or the first "=" is lower
// case. Other names are returned unchanged.
String normalizedVariableName(const String& name);

// One configuration variable. The name comes first: a variable is its own key.
struct K5Var {
    String name;
    String value;
    int access = K5_RW;
    // 1 when set directly (not loaded) since the variable was created.
    int changed = 0;
    // The value came from the person's side (the process environment or
    // the command line): it holds the locale's bytes, not the suite's
    // Windows-1252, and goes on to child processes as it is.
    bool personal = false;

    // The value read as a long (leading digits; 0 when none).
    long intValue() const;
    // The value read as a double.
    double realValue() const;
};

class K5Environment : public HashTable {
public:
    K5Environment();
    K5Environment(const K5Environment& other);
    K5Environment& operator=(const K5Environment& other);
    ~K5Environment() override;

    // Stores a variable as a direct set: on success it is marked changed and
    // the result is 0; -1 when the store refuses (RO or PO variable).
    virtual int set(const String& name, const String& value, int access);
    // set (name + "__" + tool, ...): the variable that overrides name for tool.
    virtual int setForTool(const String& name, const String& tool, const String& value, int access);
    virtual int setInt(const String& name, int value, int access);
    virtual int setIntForTool(const String& name, const String& tool, int value, int access);
    // Fills the table from its sources; 0 or -1.
    virtual int load() = 0;
    // Writes the changed variables into the user file; 0 or -1.
    virtual int save();

    // The variable of that name, or null.
    K5Var* find(const String& name) const;
    // With a tool: the variable name + "__" + tool when it exists, else the
    // plain name. With an empty tool: find (name).
    K5Var* findForTool(const String& name, const String& tool) const;

    // The store rule. An existing RO or PO variable is never changed; an
    // existing PW variable is not changed by a source (fromSource 1).
    // Otherwise the value, access and side are replaced (the changed mark is
    // kept), or a new variable is added. Returns the variable, or null when
    // refused.
    K5Var* put(const String& name, const String& value, int access, int fromSource, bool personal = false);

    // Reads a configuration file as a source: every line "K5_x=value;flags"
    // is put with its kind and fromSource 1. -1 when the file cannot be
    // opened, else 0.
    int readFile(const PathName& path);

    // Splits one line into name, value and flags (see the .cpp for the
    // grammar); -1 when it is not a setting.
    static int parseLine(const char* line, String& name, String& value, String& flags);

protected:
    int32_t hash(const void* key) const override;
    const void* key(const void* entry) const override;
    bool equal(const void* entryKey, const void* key) const override;
    void* copy(const void* entry, int depth) const override;
    void destroy(void* entry, int depth) const override;
};

// The variable's value as the suite's text (a name the suite's tables
// hold): a value of the person's side read from the locale's encoding.
String suiteText(const K5Var& var);

// Walks the variables of one table in slot order.
class K5EnvIter : public HashTableIter {
public:
    explicit K5EnvIter(const K5Environment& environment);
    K5Var* first() { return static_cast<K5Var*>(HashTableIter::first()); }
    K5Var* next() { return static_cast<K5Var*>(HashTableIter::next()); }
    K5Var* current() const { return static_cast<K5Var*>(HashTableIter::current()); }
};
