// The parts of the device interface every device shares: the stored
// mapping parameters and the hold count.
#include "graphics/GrDevice.h"

void GrDevice::setFactors(float x, float y) {
    factorX = x;
    factorY = y;
}

void GrDevice::setSize(float w, float h) {
    width = w;
    height = h;
}

void GrDevice::setOriginX(float x) {
    originX = x;
}

void GrDevice::setOriginY(float y) {
    originY = y;
}

void GrDevice::setZoom(float z) {
    zoom = z;
}

void GrDevice::hold() {
    ++holdCount;
}

void GrDevice::release() {
    // Callers always pair hold and release; an extra release must not leave
    // the device unable to draw.
    if (holdCount > 0)
        --holdCount;
}

GrDevice::FontMetrics GrDevice::fontMetrics(const FontSpec& font) {
    FontMetrics metrics;
    metrics.ascent = fontAscent(font);
    metrics.ascentNoLeading = fontAscentNoLeading(font);
    metrics.maxDescent = fontMaxDescent(font);
    metrics.descent = fontDescent(font);
    metrics.height = fontHeight(font);
    return metrics;
}

float GrDevice::leftOverhang(const SubString&, const FontSpec&) {
    return 0.0f;
}

float GrDevice::rightOverhang(const SubString&, const FontSpec&) {
    return 0.0f;
}

