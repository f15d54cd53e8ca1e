// `GrTextCircle`, a short text centred in a circle just large enough for
// it; its children are the text and then the circle.
#pragma once

#include "graphics/GrComposite.h"

class FontColor;
class GrArc;
class GrText;
class Pen;
class String;

class GrTextCircle : public GrComposite {
public:
    // The font colour serves for both of the text's colours.
    GrTextCircle(GrPicture* picture, const String& text, FontColor* fontColor, Pen* pen,
                 const FPoint& origin, float size);

    // Refits the circle to the text as measured now.
    void relayout() override;
    FPoint borderCrossing(const FLineSegment& segment) const override;
    // A width other than the fitted diameter is replaced, and the height
    // with it.
    void setRectangle(const FRectangle& newRectangle) override;

private:
    GrText* text() const;
    GrArc* arc() const;
};
