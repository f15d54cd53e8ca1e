// The pen and brush that paint a shape over: its own pen's style and width
// and its brush's style, in the picture's background colour; none where the
// shape has none.
#pragma once

#include "graphics/Brush.h"
#include "graphics/GrPicture.h"
#include "graphics/Pen.h"

class ErasingLook {
public:
    ErasingLook(const Pen* shapePen, const Brush* shapeBrush, const Color& background)
        : pen_(shapePen ? shapePen->style : 0, shapePen ? shapePen->width : 0, background),
          brush_(shapeBrush ? shapeBrush->style : 0, background), hasPen_(shapePen), hasBrush_(shapeBrush) {}

    const Pen* pen() const { return hasPen_ ? &pen_ : nullptr; }
    const Brush* brush() const { return hasBrush_ ? &brush_ : nullptr; }

private:
    Pen pen_;
    Brush brush_;
    bool hasPen_;
    bool hasBrush_;
};

// For shapes drawn with a borrowed pen and brush (drawWith(pen, brush)):
// paints a visible shape over, then records it as damage.
template <class Shape> void eraseShape(Shape& shape) {
    if (!shape.visible)
        return;
    if (shape.device()) {
        const ErasingLook look(shape.pen, shape.brush, shape.picture->backgroundColor);
        shape.drawWith(look.pen(), look.brush());
    }
    shape.invalidate();
}
