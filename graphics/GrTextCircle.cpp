/*
 * Keeps a circle's diameter at the square root of 2 times its text's larger side. The constructor
 * and relayout both pass through setRectangle, which fits the size, then resizes the circle and
 * centres the text in it.
 */
#include "graphics/GrTextCircle.h"

#include "graphics/GrArc.h"
#include "graphics/GrText.h"

#include <algorithm>
#include <cmath>
#include <numbers>

GrTextCircle::GrTextCircle(GrPicture* picture, const String& text, FontColor* fontColor, Pen* pen,
                           const FPoint& origin, float size)
    : GrComposite(picture, origin, size, size) {
    auto* circle = new GrArc(picture, origin, size, size);
    circle->setPen(pen);
    auto* label = new GrText(picture, origin, fontColor, fontColor);
    label->setText(text);
    // text() and arc() cast children 0 and 1 without a check, so this order must hold.
    addChild(label);
    addChild(circle);
    setRectangle(FRectangle(origin, size, size));
}

void GrTextCircle::relayout() {
    setRectangle(rectangle);
}

FPoint GrTextCircle::borderCrossing(const FLineSegment& segment) const {
    return arc()->borderCrossing(segment);
}

void GrTextCircle::setRectangle(const FRectangle& newRectangle) {
    const FRectangle& t = text()->rectangle;
    // Whole units of the text's larger side, so that a fraction of a unit
    // more text does not grow the circle.
    const float s = std::trunc(std::max(t.height, t.width)) * std::numbers::sqrt2_v<float>;
    // A 30.7 x 12 text counts as 30 and gives a diameter of about 42.4; the requested origin is
    // kept.
    FRectangle r = newRectangle;
    if (r.width != s) {
        r.width = s;
        r.height = s;
    }
    if (r == rectangle)
        return;
    GrPositional::setRectangle(r);
    arc()->setRectangle(r);
    text()->moveAlignedTo(r.center());
}

GrText* GrTextCircle::text() const {
    return static_cast<GrText*>(children[0]);
}

GrArc* GrTextCircle::arc() const {
    return static_cast<GrArc*>(children[1]);
}
