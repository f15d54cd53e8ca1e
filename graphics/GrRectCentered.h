// `GrRectCentered`, an outer node with an inner node kept inside it at a
// margin; both are its children.
#pragma once

#include "graphics/GrComposite.h"

class GrRectCentered : public GrComposite {
public:
    // Takes the outer node's rectangle.
    GrRectCentered(GrPicture* picture, GrNode* outer, GrNode* inner, float margin);

    // The outer node takes the rectangle, the inner one the rectangle less
    // the margin.
    void setRectangle(const FRectangle& newRectangle) override;

    float margin;

private:
    void layout();
};
