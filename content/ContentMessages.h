// The refusals that the content and property models share: why an operation
// was refused, then which operation, naming the object by its text.
#pragma once

#include "foundation/ExceptionHandler.h"
#include "foundation/MessageMark.h"
#include "foundation/String.h"

namespace contentMessages {

// The message number of each refused operation, after the one that says why.
inline constexpr int loadFailed = 112149;
inline constexpr int editFailed = 112141;
inline constexpr int saveFailed = 112162;
inline constexpr int quitFailed = 112278;
inline constexpr int noObject = 112258;
inline constexpr int notEditing = 112259;

// The object's printable text (its image loaded first), "?" without one.
template <class H> String textOf(const H& object) {
    auto* image = object.proxy();
    if (!image)
        return "?";
    image->guardAccess();
    return image->text;
}

// Posts the reason, then the operation with the object's text; -1.
template <class H> int refuse(int reason, int operation, const H& object) {
    postMessage(ERROR, reason);
    postMessage(ERROR, operation) << textOf(object);
    return -1;
}

// The failure of an operation whose inner call answered -1: when that call
// posted no error of its own, the operation's message names the object, so
// that no failure goes without a reason. -1.
template <class H> int failedOperation(const MessageMark& mark, int operation, const H& object) {
    if (!mark.anyErrorSince())
        postMessage(ERROR, operation) << textOf(object);
    return -1;
}

} // namespace contentMessages
