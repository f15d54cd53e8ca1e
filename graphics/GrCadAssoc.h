// `GrCadAssoc`, the association line of class diagrams: a role and a
// constraint text beside each end segment, placed when the line is
// recomputed. The texts are borrowed.
#pragma once

#include "graphics/GrZigZagLine.h"

class GrCadAssoc : public GrLabeledLine {
public:
    using GrLabeledLine::GrLabeledLine;

    void show() override;
    void hide() override;
    // Along a horizontal end segment the role goes below and the
    // constraint above, along a vertical one right and left of it.
    void recompute() override;

    // Placed at the next recompute.
    void setStartRole(GrText* text) { startRole = text; }
    void setStartConstraint(GrText* text) { startConstraint = text; }
    void setEndRole(GrText* text) { endRole = text; }
    void setEndConstraint(GrText* text) { endConstraint = text; }
    void clearStartRole() { startRole = nullptr; }
    void clearStartConstraint() { startConstraint = nullptr; }
    void clearEndRole() { endRole = nullptr; }
    void clearEndConstraint() { endConstraint = nullptr; }

    GrText* startRole = nullptr;
    GrText* startConstraint = nullptr;
    GrText* endRole = nullptr;
    GrText* endConstraint = nullptr;
};
