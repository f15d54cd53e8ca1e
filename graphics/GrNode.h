// `GrNode`, the base of node shapes: a positional object drawn with a pen
// and a brush, both borrowed from its creator.
#pragma once

#include "graphics/GrPositional.h"

class Brush;
class Pen;

class GrNode : public GrPositional {
public:
    using GrPositional::GrPositional;

    void draw() override;
    // Drawn again with the pen's style and width and the brush's style, in
    // the picture's background colour.
    void erase() override;
    // Origin kept.
    virtual void setSize(float width, float height);
    // Called only with a device; either may be null.
    virtual void drawWith(const Pen* pen, const Brush* brush) = 0;

    // Nothing is redrawn.
    void setBrush(Brush* newBrush) { brush = newBrush; }
    void setPen(Pen* newPen) { pen = newPen; }
    void clearBrush() { brush = nullptr; }
    void clearPen() { pen = nullptr; }

    Brush* brush = nullptr;
    Pen* pen = nullptr;
};
