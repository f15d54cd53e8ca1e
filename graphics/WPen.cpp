// Pens for the device-context device.
#include "graphics/WPen.h"

#include "graphics/GrWDevice.h"
#include "graphics/Pen.h"

#include <algorithm>
#include <cmath>

// Scales a pen for one outline, passing the width through withinDeviceRange before the cast, since
// converting a float outside int's range is undefined; width 3 at factor 0.5 truncates to 1.
WPen::WPen(const Pen& pen, float widthFactor, int minWidth) {
    style = pen.style == 0 ? platform::PenStyle::solid : platform::PenStyle::dashed;
    const float scaled = pen.width == 0 ? widthFactor : static_cast<float>(pen.width) * widthFactor;
    width = std::max(static_cast<int>(std::trunc(GrWDevice::withinDeviceRange(scaled))), minWidth);
    color = GrWDevice::colorValue(pen.color);
}
