// `GrEtdEvent`, the event arrow of sequence diagrams, with a text beyond
// each of its ends. The texts are borrowed.
#pragma once

#include "graphics/GrZigZagLine.h"

class GrEtdEvent : public GrLabeledLine {
public:
    using GrLabeledLine::GrLabeledLine;

    void show() override;
    void hide() override;
    // Each text is aligned horizontally away from the line; its vertical
    // alignment is kept.
    void recompute() override;

    // Placed at once.
    void setStartText(GrText* text);
    void setEndText(GrText* text);

    GrText* startText = nullptr;
    GrText* endText = nullptr;
};
