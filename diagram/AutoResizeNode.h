// `AutoResizeNode`, the node that sizes itself to its contents whenever a
// label text changes, the texts are measured again, or it is moved or given
// a rectangle. How it fits is the subclasses' business.
#pragma once

#include "diagram/EditorNode.h"

class AutoResizeNode : public EditorNode {
public:
    using EditorNode::EditorNode;
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    // 0 grow only, 1 fit the contents and the attached connector ends, 2 fit
    // the contents into the current rectangle.
    virtual void resize(int mode) = 0;

    void labelTextChanged(FILabel*) override { resize(1); }
    void remeasure() override { resize(1); }
    // The resize places the labels.
    void arrangeLabels() override {}
    void moveTo(const FPoint& point) override;
    void setRect(const FRectangle& rectangle) override;

    // At least the fact's default size, then by mode; the graph node's own
    // setRect, so no resize follows.
    void resizeTo(int mode, const FPoint& origin, float width, float height, float marginX, float marginY);
    // From the origin, grown to hold the ends of the attached connectors that
    // have a visible segment, shown or not.
    FRectangle connectorBounds(float marginX, float marginY);
};
