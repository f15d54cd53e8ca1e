// `WPen`, the pen a device on a device context draws an outline with, made
// from a `Pen` for one drawing call.
#pragma once

#include "platform/DeviceContext.h"

class Pen;

class WPen : public platform::PenDescription {
public:
    // Dashed for every style but 0, in the pen's colour. The width is the
    // pen's width times `widthFactor` truncated toward zero (the factor
    // itself for a pen of width 0), and at least `minWidth`.
    WPen(const Pen& pen, float widthFactor, int minWidth);
};
