// The screen context: what a drawing device without a surface of its own
// measures text on. It measures with the font engine, draws nothing, and
// shows every colour as it is (a 24-bit screen). No screen resolution
// enters any measure: a font of character height h is an em of h pixels.
// The fixed size below is what a metafile recorded with the screen as its
// reference takes from it (Metafiles.h): 96 pixels per inch, the
// millimetres worked out from the pixels at that resolution.
//
// Making one allocates nothing, so a device may make one for every metric
// call.
#pragma once

#include "platform/DeviceContext.h"

namespace platform {

class ScreenContext : public DeviceContext {
public:
    static constexpr int pixelsPerInch = 96;
    static constexpr int widthInPixels = 1920;
    static constexpr int heightInPixels = 1440;
    static constexpr int widthInMillimetres = 508;
    static constexpr int heightInMillimetres = 381;

    void lineTo(DevicePoint to) override { setPosition(to); }
    void polyline(const DevicePoint*, int) override {}
    void polyBezier(const DevicePoint*, int) override {}
    void setPixel(DevicePoint, ColorValue) override {}
    void rectangle(const DeviceRect&) override {}
    void roundRectangle(const DeviceRect&, int, int) override {}
    void arc(const DeviceRect&, DevicePoint, DevicePoint) override {}
    void pie(const DeviceRect&, DevicePoint, DevicePoint) override {}
    void fillRectangle(const DeviceRect&, const BrushDescription&) override {}
    void fillPolygon(const DevicePoint*, int, const BrushDescription&) override {}
    void textOut(DevicePoint, const char*, std::size_t) override {}
};

} // namespace platform
