#include "graphics/GrEtdEvent.h"

#include "graphics/GrText.h"

namespace {

constexpr float textOffset = 8;

// Beyond `end`, left or right of it.
void placeBeyond(GrText* text, const FPoint& end, bool left) {
    if (!text)
        return;
    text->setAlignment(left ? 2 : 0, text->vAlign);
    text->moveAlignedTo(FPoint(left ? end.x - textOffset : end.x + textOffset, end.y));
}

} // namespace

void GrEtdEvent::show() {
    GrLabeledLine::show();
    showEach({startText, endText});
}

void GrEtdEvent::hide() {
    GrLabeledLine::hide();
    hideEach({startText, endText});
}

void GrEtdEvent::recompute() {
    GrLabeledLine::recompute();
    const int n = points.count();
    if (n < 2)
        return;
    // On a vertical end segment the start text goes left, the end text right.
    placeBeyond(startText, *points[0], points[1]->x >= points[0]->x);
    placeBeyond(endText, *points[n - 1], points[n - 1]->x < points[n - 2]->x);
}

void GrEtdEvent::setStartText(GrText* text) {
    startText = text;
    recompute();
}

void GrEtdEvent::setEndText(GrText* text) {
    endText = text;
    recompute();
}
