// `NodeConoFact`, the fact of a node type (kinds 1, 2, 3 and 7): the default
// size of its shape and how it resizes, takes connector ends and sits on the
// grid.
#pragma once

#include "context/CompFact.h"

#include <cstdint>

class NodeConoFact : public CompFact {
public:
    ~NodeConoFact() override;

    // 0 and 1 no resize handles; 2 free; 3 keeps the default size's aspect
    // ratio; 4 a horizontal bar; 5 a vertical bar (an attached node of mode
    // 4 keeps its vertical centre on its owner's, of mode 5 its horizontal
    // centre).
    int32_t sizeMode = 0;
    // Default size of the shape, in drawing units.
    int32_t width = 0;
    int32_t height = 0;
    // Where connector ends attach: 0 the nearest point of the rectangle,
    // 1 the centre, 2 the middle of the top or bottom side.
    int32_t attachMode = 0;
    // The point grid alignment puts on the grid: 0 centre, 1 top-left
    // corner, 2 middle of the left side, 3 middle of the top side.
    int32_t snapAnchor = 0;
};
