// `GrSelection`, the small filled squares (handles) that show a shape is
// selected: `GrNodeSelection`, 4 or 8 around a positional object, which owns
// it; `GrLineSelection`, four per segment of a line, which owns it;
// `GrVertexSelection`, four around one vertex of a line, owned by its
// creator. Selection and shape point to each other; the destructors unlink.
#pragma once

#include "foundation/CVList.h"
#include "graphics/GrObject.h"

class Brush;
class GrPositional;
class GrZigZagLine;

class GrSelection : public GrObject {
public:
    // No handles yet; the brush is borrowed.
    GrSelection(GrPicture* picture, Brush* brush);
    ~GrSelection() override;

    void draw() override;
    void erase() override;
    // Nothing to repaint without handles.
    void invalidate() override;
    bool contains(const FPoint& point) const override;
    // The union of the handles; empty when there are none.
    FRectangle boundingBox() const override;
    virtual void placeHandles() = 0;

    void update();
    void setBrush(Brush* newBrush) { brush = newBrush; }
    // A new handle is a 5 x 5 square at (0, 0).
    void addHandle(FRectangle* handle) { handles.append(handle); }
    void removeHandle(FRectangle* handle) { handles.remove(handle); }
    void clearHandles() { handles.deleteAll(); }
    // The first handle containing the point, or -1.
    int handleAt(const FPoint& point) const;

    // Owned.
    CVList<FRectangle> handles;
    Brush* brush = nullptr;

protected:
    void addHandles(int n);
};

class GrNodeSelection : public GrSelection {
public:
    // 8 handles when `eight`, else 4; becomes the node's selection and is
    // shown when the node is.
    GrNodeSelection(GrPositional* node, Brush* brush, int eight);
    ~GrNodeSelection() override;

    void placeHandles() override;

    GrPositional* node = nullptr;
};

class GrLineSelection : public GrSelection {
public:
    // Becomes the line's selection and is shown when the line is.
    GrLineSelection(GrZigZagLine* line, Brush* brush);
    ~GrLineSelection() override;

    // Two handles 20 in from each end of every segment, 5 to either side;
    // rebuilt when the vertex count has changed.
    void placeHandles() override;
    void rebuildHandles();

    GrZigZagLine* line = nullptr;
};

class GrVertexSelection : public GrSelection {
public:
    // Registers with the line and is shown when the line is.
    GrVertexSelection(GrZigZagLine* line, FPoint* vertex, Brush* brush);
    ~GrVertexSelection() override;

    // Around an 8 x 8 box on the vertex; nothing once the line is gone.
    void placeHandles() override;

    GrZigZagLine* line = nullptr;
    FPoint* vertex = nullptr;
};
