// The image request of proxies.
#include "orb/ImageRequest.h"

#include "foundation/ExceptionHandler.h"
#include "orb/InterfaceDescriptor.h"

// Sets up a call that carries no arguments and whose one result is read into the caller's image,
// so the image must live until the reply has been read.
ImageRequest::ImageRequest(const OBID& target, const InterfaceDescriptor& descriptor,
                           PackedObject& image)
    : ORB_Request(target, descriptor, 0, imageArgs_) {
    result_.value = &image;
}

void ImageRequest::reportFailure(int code) {
    reportRequestFailure(code, code == 0 ? nullptr : knownImplementation(), String());
    if (namesTheCall(code))
        currentExceptionHandler().add(ERROR, 120050) << descriptor_->name;
}
