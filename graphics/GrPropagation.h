// `GrPropagation`, an arrow (a labelled line with an optional end triangle
// as wide as the node is high) whose node rectangle wraps it; it turns
// about its start.
#pragma once

#include "graphics/GrDirectedNode.h"
#include "graphics/GrZigZagLine.h"

class GrPropagation : public GrDirectedNode {
public:
    // A horizontal arrow to the right from `start`.
    GrPropagation(GrPicture* picture, const FPoint& start, int length, int height, int symbolLength,
                  Pen* pen, Brush* brush, bool triangle);

    void show() override;
    void hide() override;
    void moveTo(const FPoint& point) override;
    // The line draws itself.
    void drawWith(const Pen*, const Brush*) override {}
    // Keeps the arrow's length; pi/2 points down.
    void setDirection(const FPoint& point, const FAngle& angle) override;
    // The arrow's start.
    FPoint anchor() const override;

    GrLabeledLine line;
};
