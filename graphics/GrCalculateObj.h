// `GrCalculateObj`, the base of nodes whose outline is computed from their
// rectangle: every change of the rectangle goes through `setRectangle`,
// which recomputes the outline in place.
#pragma once

#include "foundation/CVList.h"
#include "graphics/GrNode.h"

class GrCalculateObj : public GrNode {
public:
    using GrNode::GrNode;

    // The bounding box moved to the point.
    void moveTo(const FPoint& point) override;
    // An equal rectangle changes nothing and draws nothing.
    void setRectangle(const FRectangle& newRectangle) override;
    // The bounding box's origin kept.
    void setSize(float width, float height) override;
    virtual void recomputeOutline() = 0;

protected:
    // Default points or segments, for the outline to compute.
    template <class T> static void addNew(CVList<T>& list, int count) {
        for (int i = 0; i < count; ++i)
            list.append(new T);
    }
};
