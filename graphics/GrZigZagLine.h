// `GrZigZagLine`, an open polyline drawn with one pen, which keeps its line
// and vertex handles in step with its vertices; `GrLabeledLine` adds a label
// beside one segment and symbols at its two ends, all three owned.
#pragma once

#include "foundation/CVList.h"
#include "graphics/FPoint.h"
#include "graphics/GrObject.h"

#include <initializer_list>

class GrLineSelection;
class GrLineSymbol;
class GrText;
class GrVertexSelection;
class Pen;

class GrZigZagLine : public GrObject {
public:
    explicit GrZigZagLine(GrPicture* picture) : GrObject(picture) {}
    // Deletes the line selection and the vertices; vertex selections are
    // only unlinked.
    ~GrZigZagLine() override;

    // Without a pen nothing is drawn or erased.
    void draw() override;
    void erase() override;
    void show() override;
    void hide() override;
    bool contains(const FPoint& point) const override { return segmentAt(point) >= 0; }
    // At least 1 thick; empty at (0, 0) without vertices.
    FRectangle boundingBox() const override;
    virtual void movePoint(FPoint* vertex, const FPoint& to);
    // Index `count` appends.
    virtual FPoint* insertPoint(const FPoint& at, int index);
    // Vertex selections of the vertex are unlinked first.
    virtual void removePoint(FPoint* vertex);
    // Brings the handles up to date.
    virtual void recompute();
    virtual void drawWith(const Pen& withPen);
    // The first vertex within 10, the two ends excepted, or null.
    virtual FPoint* vertexNear(const FPoint& point) const;
    // The first segment within 10, or -1.
    virtual int segmentAt(const FPoint& point) const;

    FPoint* appendPoint(const FPoint& at) { return insertPoint(at, points.count()); }
    // After `vertex`, or first for null.
    FPoint* insertPointAfter(const FPoint& at, FPoint* vertex);
    void moveBy(const FPoint& offset);
    // Borrowed.
    void setPen(Pen* newPen) { pen = newPen; }
    void clearPen() { pen = nullptr; }

    GrLineSelection* selection = nullptr;
    Pen* pen = nullptr;
    // Not owned: each registers and unregisters itself.
    CVList<GrVertexSelection> vertexSelections;
    // Owned; segment i runs from vertex i to vertex i + 1.
    CVList<FPoint> points;
};

class GrLabeledLine : public GrZigZagLine {
public:
    explicit GrLabeledLine(GrPicture* picture) : GrZigZagLine(picture) {}
    ~GrLabeledLine() override;

    void relayout() override;
    void show() override;
    void hide() override;
    // The label keeps to its segment.
    FPoint* insertPoint(const FPoint& at, int index) override;
    void removePoint(FPoint* vertex) override;
    // Also places the label and aligns the symbols.
    void recompute() override;

    // Only within 0 to count - 2, and only on lines of more than two
    // vertices.
    void setLabelSegment(int segment);
    // Null takes the label away without deleting it.
    void setLabel(GrText* text);
    void setStartSymbol(GrLineSymbol* symbol);
    void setEndSymbol(GrLineSymbol* symbol);
    // Beside the middle of the label segment, less what the end symbols
    // cover of it.
    void placeLabel();

    int labelSegment = 0;
    GrLineSymbol* endSymbol = nullptr;
    GrLineSymbol* startSymbol = nullptr;
    GrText* label = nullptr;

protected:
    // Each of the objects that is set, in order.
    static void showEach(std::initializer_list<GrObject*> objects);
    static void hideEach(std::initializer_list<GrObject*> objects);
};
