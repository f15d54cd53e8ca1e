// ORB_Args: the argument list of one remote call, and the nil check of object
// arguments.
//
// The list is a null-terminated array of holders owned by the caller (a stub
// builds it on its stack, or once in static storage for calls made often).
// The request marshals the holders whose direction has the in bit and
// unmarshals those with the out bit; the first stream failure stops the walk.
#pragma once

#include "orb/ORB_AbstractArgument.h"

class ORB_istream;
class ORB_ostream;

class ORB_Args {
public:
    // Flag bit: free every holder's value when the list is destroyed.
    static constexpr int freeValues = 4;

    ORB_Args(ORB_AbstractArgument** holders, int flags) : flags(flags), holders(holders) {}
    ~ORB_Args();
    ORB_Args(const ORB_Args&) = delete;
    ORB_Args& operator=(const ORB_Args&) = delete;

    // Runs marshal (unmarshal) on every holder whose direction shares a bit
    // with mask, in array order, while the stream is good.
    void marshal(ORB_ostream& s, int mask);
    void unmarshal(ORB_istream& s, int mask);

    int flags;
    ORB_AbstractArgument** holders;
};

// 0 when the reference is not nil; for a nil one ERROR 120039 naming the
// parameter ("?" without a name), the stream's fail flag, and -1. The object
// reference types call it with their nil test.
int checkNilArgument(ORB_ostream& s, bool isNil, const char* name);
