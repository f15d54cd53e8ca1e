#include "print/MsBitMapDevice.h"

#include "platform/MemoryContext.h"

#include <algorithm>
#include <cmath>

void MsBitMapDevice::setSize(float w, float h) {
    float factor = 1;
    // A drawing w units wide touches the pixel columns 0 to round(w): its
    // left and right borders both land on a column, so the bitmap is one
    // pixel wider (and higher) than the rounded size.
    int edge = 1;
    if (!std::isfinite(w) || !std::isfinite(h) || w < 0 || h < 0) {
        w = 0;
        h = 0;
        edge = 0;
    } else if (std::max(w, h) > maxSide - 1) {
        factor = (maxSide - 1) / std::max(w, h);
    }
    // Zoom and origins set before the size follow the new reduction.
    zoom = zoom / reduction * factor;
    originX = originX / reduction * factor;
    originY = originY / reduction * factor;
    reduction = factor;
    GrDevice::setSize(w * factor, h * factor);
    pixelWidth = std::min(roundToDevice(w * factor) + edge, maxSide);
    pixelHeight = std::min(roundToDevice(h * factor) + edge, maxSide);

    if (dc != nullptr) {
        delete dc;
        clearDC();
    }
    memory = new platform::MemoryContext(pixelWidth, pixelHeight);
    setDC(memory);
    resetDrawingMode();
    memory->setBackgroundColor(platform::MemoryContext::white);
    memory->fillRectangle(
        platform::DeviceRect{0, 0, pixelWidth, pixelHeight},
        platform::BrushDescription{platform::BrushStyle::solid, platform::MemoryContext::white});
    background = memory->backgroundColor();
}

void MsBitMapDevice::setZoom(float value) {
    GrDevice::setZoom(value * reduction);
}

void MsBitMapDevice::setOriginX(float x) {
    GrDevice::setOriginX(x * reduction);
}

void MsBitMapDevice::setOriginY(float y) {
    GrDevice::setOriginY(y * reduction);
}

int MsBitMapDevice::isInk(int x, int y) const {
    if (memory == nullptr)
        return 0;
    return memory->pixel(x, y) != background ? 1 : 0;
}

const platform::Bitmap* MsBitMapDevice::bitmap() const {
    return memory ? memory->bitmap() : nullptr;
}
