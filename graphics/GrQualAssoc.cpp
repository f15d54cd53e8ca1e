/*
 * Keeps three things aligned to one attach point: the qualifier box, its text and the line's first
 * vertex. Changes to the first vertex, the text or the side end in `placeQualifier`, which
 * measures the text, asks `placement` for the positions and applies them. The other vertices are
 * left to the base class.
 */
#include "graphics/GrQualAssoc.h"

#include "graphics/GrText.h"

#include <algorithm>

namespace {

constexpr float margin = 3;
constexpr float minWidth = 36;
constexpr float minHeight = 24;

// Where things go for one side: the box's top left corner, the line's first vertex, the point the
// text is aligned to, and the alignments that make the text grow away from the node.
struct Placement {
    FPoint box;
    FPoint vertex;
    FPoint text;
    int hAlign, vAlign;
};

// For a box of w x h on `side` of the attach point a.
Placement placement(int side, const FPoint& a, float w, float h) {
    switch (side) {
    // With a = (100, 50) and a box of 36 x 24, the box starts at (82, 26), the line at (100, 26),
    // and the text's bottom centre sits at (100, 47).
    case 0:
        return {FPoint(a.x - w / 2, a.y - h), FPoint(a.x, a.y - h), FPoint(a.x, a.y - margin), 1,
                2};
    case 1:
        return {FPoint(a.x - w / 2, a.y), FPoint(a.x, a.y + h), FPoint(a.x, a.y + margin), 1, 0};
    case 3:
        return {FPoint(a.x - w, a.y - h / 2), FPoint(a.x - w, a.y), FPoint(a.x - margin, a.y), 2,
                1};
    default:
        return {FPoint(a.x, a.y - h / 2), FPoint(a.x + w, a.y), FPoint(a.x + margin, a.y), 0, 1};
    }
}

} // namespace

GrQualAssoc::GrQualAssoc(GrPicture* picture)
    : GrCadAssoc(picture), qualifierBox(picture, FPoint(0, 0), minWidth, minHeight) {}

void GrQualAssoc::draw() {
    GrCadAssoc::draw();
    qualifierBox.setPen(pen);
    // Drawn twice, a text would read twice to whoever extracts it ("idid").
    const auto drawnByPicture = [this](const GrObject& part) { return picture && part.picture == picture; };
    if (!drawnByPicture(qualifierBox))
        qualifierBox.draw();
    if (qualifierText && !drawnByPicture(*qualifierText))
        qualifierText->draw();
}

void GrQualAssoc::relayout() {
    GrCadAssoc::relayout();
    if (!qualifierText)
        return;
    qualifierText->relayout();
    // The text may have a new size after its relayout, and the box is sized from it.
    placeQualifier();
}

void GrQualAssoc::show() {
    GrCadAssoc::show();
    qualifierBox.setPen(pen);
    showEach({&qualifierBox, qualifierText});
}

void GrQualAssoc::hide() {
    GrCadAssoc::hide();
    hideEach({&qualifierBox, qualifierText});
}

void GrQualAssoc::movePoint(FPoint* vertex, const FPoint& to) {
    // Only the first vertex is tied to the box; it is recognised by address, not by position.
    if (points.count() == 0 || vertex != points[0]) {
        GrCadAssoc::movePoint(vertex, to);
        return;
    }
    attachPoint = to;
    placeQualifier();
}

FPoint* GrQualAssoc::insertPoint(const FPoint& at, int index) {
    FPoint* vertex = GrCadAssoc::insertPoint(at, index);
    if (index == 0) {
        attachPoint = at;
        placeQualifier();
    }
    return vertex;
}

void GrQualAssoc::removePoint(FPoint* vertex) {
    // Asked before the removal, since afterwards `points[0]` is a different vertex.
    const bool first = points.count() > 0 && vertex == points[0];
    GrCadAssoc::removePoint(vertex);
    if (!first || points.count() == 0)
        return;
    // The next vertex is now the first, and where it stood becomes the attach point.
    attachPoint = *points[0];
    placeQualifier();
}

void GrQualAssoc::setQualifierSide(int side) {
    if (side == qualifierSide)
        return;
    qualifierSide = side;
    if (!qualifierText)
        return;
    // Only the alignments are used here, and they do not depend on the box's size, so zero will
    // do.
    const Placement at = placement(side, attachPoint, 0, 0);
    qualifierText->setAlignment(at.hAlign, at.vAlign);
    placeQualifier();
}

void GrQualAssoc::setQualifierText(GrText* text) {
    qualifierText = text;
    const int side = qualifierSide;
    // Any other side, so that the one kept is applied.
    qualifierSide = side == 0 ? 3 : 0;
    setQualifierSide(side);
}

void GrQualAssoc::placeQualifier() {
    if (!qualifierText || points.count() < 2)
        return;
    const FRectangle t = qualifierText->boundingBox();
    // A text of 50 x 14 gives 56 x 24: the margins make it 56 x 20, and the height is raised to
    // the minimum.
    const float w = std::max(t.width + 2 * margin, minWidth);
    const float h = std::max(t.height + 2 * margin, minHeight);
    const Placement at = placement(qualifierSide, attachPoint, w, h);
    qualifierText->moveAlignedTo(at.text);
    qualifierBox.setRectangle(FRectangle(at.box, w, h));
    // Calls the base version by name. The override would take the vertex for a new attach point
    // and place the qualifier again, pushing both outwards without end.
    if (at.vertex != *points[0])
        GrZigZagLine::movePoint(points[0], at.vertex);
}
