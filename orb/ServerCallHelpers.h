// What the dispatch code of a server program uses to answer calls on the
// objects it serves; the client makes no call to these.
#pragma once

#include <memory>

#include "orb/ORB_Arg.h"
#include "orb/ORB_Args.h"
#include "orb/PackedObject.h"

class OBID;
class ORB_istream;

// The argument list of the image operation: one result holding a packed
// image of its own, which the list frees when it goes.
struct PackedImageArgs {
    PackedImageArgs();
    PackedImageArgs(const PackedImageArgs&) = delete;
    PackedImageArgs& operator=(const PackedImageArgs&) = delete;

    ORB_Arg<PackedObject> image{ORB_AbstractArgument::out};
    ORB_AbstractArgument* holders[2];
    ORB_Args args{holders, ORB_Args::freeValues};
};

// The image operation's arguments for an object: the image holds what the
// object's proxy (found or made) packs when its image is loaded, and nothing
// otherwise.
std::unique_ptr<PackedImageArgs> packImageArgs(const OBID& id);

// Makes a call on an object ready: finds or makes its proxy (none: ERROR
// 120015 with the identifier's text), unmarshals the in-arguments from the
// stream (a failure: ERROR 120018) and loads the image when it is not loaded.
// Answers the identifier, or, after any failure, the nil identifier with the
// argument values freed.
OBID prepareServerCall(const OBID& id, ORB_istream& s, ORB_Args& args);
