#include "graphics/GrCadAssoc.h"

#include "graphics/FAngle.h"
#include "graphics/GrText.h"

namespace {

constexpr float textOffset = 8;

// A text's alignment and the corner of the square of side 2 x textOffset
// around the end vertex where its anchor goes.
struct EndPlace {
    int hAlign, vAlign;
    float dx, dy;
};

struct EndTexts {
    EndPlace role, constraint;
};

// By compass direction of the end segment (up, down, right, left), seen
// from the start and from the end.
constexpr EndTexts startTexts[4] = {
    {{0, 2, 1, -1}, {2, 2, -1, -1}},
    {{0, 0, 1, 1}, {2, 0, -1, 1}},
    {{0, 0, 1, 1}, {0, 2, 1, -1}},
    {{2, 0, -1, 1}, {2, 2, -1, -1}},
};
constexpr EndTexts endTexts[4] = {
    {{0, 0, 1, 1}, {2, 0, -1, 1}},
    {{0, 2, 1, -1}, {2, 2, -1, -1}},
    {{2, 0, -1, 1}, {2, 2, -1, -1}},
    {{0, 0, 1, 1}, {0, 2, 1, -1}},
};

void place(GrText* text, const EndPlace& at, const FPoint& vertex) {
    if (!text)
        return;
    text->setAlignment(at.hAlign, at.vAlign);
    text->moveAlignedTo(FPoint(vertex.x + at.dx * textOffset, vertex.y + at.dy * textOffset));
}

} // namespace

void GrCadAssoc::show() {
    GrLabeledLine::show();
    showEach({startRole, startConstraint, endRole, endConstraint});
}

void GrCadAssoc::hide() {
    GrLabeledLine::hide();
    hideEach({startRole, startConstraint, endRole, endConstraint});
}

void GrCadAssoc::recompute() {
    GrLabeledLine::recompute();
    const int n = points.count();
    if (n < 2)
        return;
    const EndTexts& atStart = startTexts[FAngle(*points[0], *points[1]).direction()];
    place(startRole, atStart.role, *points[0]);
    place(startConstraint, atStart.constraint, *points[0]);
    const EndTexts& atEnd = endTexts[FAngle(*points[n - 2], *points[n - 1]).direction()];
    place(endRole, atEnd.role, *points[n - 1]);
    place(endConstraint, atEnd.constraint, *points[n - 1]);
}
