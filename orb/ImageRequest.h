// ImageRequest: the request for an object's state image, operation 0
// "_packObject()" of the interface whose name it carries. It sends no
// arguments; the result is the image as one opaque, read into the caller's
// PackedObject.
#pragma once

#include "orb/ORB_Arg.h"
#include "orb/ORB_Args.h"
#include "orb/ORB_Request.h"
#include "orb/PackedObject.h"

class ImageRequest : public ORB_Request {
public:
    ImageRequest(const OBID& target, const InterfaceDescriptor& descriptor, PackedObject& image);

    // reportRequestFailure, then for codes 0 and 1 ERROR 120050 (interface).
    void reportFailure(int code) override;

private:
    ORB_Arg<PackedObject> result_{ORB_AbstractArgument::out};
    ORB_AbstractArgument* holders_[2] = {&result_, nullptr};
    ORB_Args imageArgs_{holders_, 0};
};
