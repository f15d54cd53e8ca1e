// The program's own copy of the process environment. Every change made
// through this module goes to the operating system's block (so child
// processes inherit it) and to the copy together, and subscribers (the Tcl
// `env` binding) are told. Names keep their case and compare exactly.
#pragma once

// Told when a variable of the process environment is set or removed. The
// destructor does not unsubscribe: owners call unsubscribeEnvironment first.
class EnvironSubscriber {
public:
    virtual ~EnvironSubscriber() = default;
    virtual void changed(const char* name);
    virtual void removed(const char* name);
};

// Kept in the operating system's block exactly while the copy is empty, with
// the value "1", so that the block handed to child processes is never empty.
// It never appears in the copy.
inline constexpr char environmentMarkerName[] = "__CORVANE_PROCESS__";

// Sets a variable in the block and in the copy. Subscribers are told unless
// the copy already held that very value. An empty name or one containing "="
// cannot be a variable and is ignored.
void setProcessEnvironment(const char* name, const char* value);

// The value of a variable in the copy (pointing into the copy, valid until
// the next change), or null.
const char* lookupProcessEnvironment(const char* name);

// Removes a variable from the block and the copy; a missing one is ignored.
void unsetProcessEnvironment(const char* name);

void subscribeEnvironment(EnvironSubscriber* subscriber);
// Removes the first occurrence of the subscriber.
void unsubscribeEnvironment(EnvironSubscriber* subscriber);

// Walks the entries ("name=value") of the copy. Any change of the
// environment invalidates the texts returned so far.
class EnvironIter {
public:
    // The first entry, or null when the copy is empty.
    const char* first();
    // The next entry, or null at the end (and again on every later call).
    const char* next();

private:
    int index = 0;
};
