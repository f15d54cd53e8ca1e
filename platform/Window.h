// A window a drawing device can scroll and invalidate. The system draws on
// no window of its own: nothing in it implements this, and devices hold none.
#pragma once

#include "platform/DeviceContext.h"

namespace platform {

class Window {
public:
    virtual ~Window() = default;
    // Moves the window's contents by (dx, dy) pixels; what is uncovered
    // is to be repainted.
    virtual void scroll(int dx, int dy) = 0;
    // Repaints what is to be repainted, now.
    virtual void update() = 0;
    // Marks the rectangle to be repainted, erasing its background first
    // when `erase` is set.
    virtual void invalidate(const DeviceRect& box, bool erase) = 0;
};

} // namespace platform
