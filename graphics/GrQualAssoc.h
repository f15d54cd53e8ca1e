// `GrQualAssoc`, a qualified association: a box around a qualifier text
// between the class node and the line's start. The node attaches at
// `attachPoint`; the box sits on one side of it (0 above, 1 below, 2 right,
// 3 left) and the line starts on the box's far side.
#pragma once

#include "graphics/GrCadAssoc.h"
#include "graphics/GrRectangle.h"

class GrQualAssoc : public GrCadAssoc {
public:
    explicit GrQualAssoc(GrPicture* picture);

    // The box and the qualifier text are drawn here unless the line's
    // picture lists them and so draws them on its own: each once.
    void draw() override;
    void relayout() override;
    // Show also gives the box the line's pen.
    void show() override;
    void hide() override;
    // Moving the first vertex moves the attach point; the vertex follows
    // the box.
    void movePoint(FPoint* vertex, const FPoint& to) override;
    FPoint* insertPoint(const FPoint& at, int index) override;
    void removePoint(FPoint* vertex) override;

    // Borrowed; placed at once, on the side it is given.
    void setQualifierSide(int side);
    void setQualifierText(GrText* text);
    // Sizes the box around the text on its side of the attach point and
    // puts the first vertex on the box. Nothing without a text or a
    // segment.
    void placeQualifier();

    GrRectangle qualifierBox;
    FPoint attachPoint;
    int qualifierSide = 2;
    GrText* qualifierText = nullptr;
};
