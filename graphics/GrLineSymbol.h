// `GrLineSymbol` and its family: the small figures at the ends of lines
// (arrow heads, triangles, diamonds, circles, stick arrows). The line that
// owns a symbol aligns it on its end vertex (the tip) and the neighbouring
// vertex (the direction); `width` runs across the line, `length` along it
// back from the tip.
#pragma once

#include "foundation/CVList.h"
#include "graphics/FPoint.h"
#include "graphics/GrObject.h"

class Brush;
class Pen;

class GrLineSymbol : public GrObject {
public:
    GrLineSymbol(GrPicture* picture, float width, float length);

    void draw() override;
    // Drawn again in the picture's background colour with the pen's style
    // and width and the brush's style.
    void erase() override;
    // A tip equal to `toward` gives no direction: the symbol is aimed from
    // tip + (32, 32) instead.
    virtual void alignTo(const FPoint& tip, const FPoint& toward);
    virtual void computeGeometry(const FPoint& tip, const FPoint& toward) = 0;
    // Called only with a device; either may be null.
    virtual void drawWith(const Pen* withPen, const Brush* withBrush) = 0;

    // Borrowed.
    void setPen(Pen* newPen) { pen = newPen; }
    void setBrush(Brush* newBrush) { brush = newBrush; }
    void clearPen() { pen = nullptr; }
    void clearBrush() { brush = nullptr; }

    float width;
    float length;
    Pen* pen = nullptr;
    Brush* brush = nullptr;
};

// A closed polygon: the last entry of `points` is the first point again.
class GrLinePolygon : public GrLineSymbol {
public:
    GrLinePolygon(GrPicture* picture, float width, float length, int corners);
    ~GrLinePolygon() override;

    bool contains(const FPoint& point) const override;
    // Around every point but the repeated first one.
    FRectangle boundingBox() const override;
    void drawWith(const Pen* withPen, const Brush* withBrush) override;

    CVList<FPoint> points;
};

// Apex at the tip.
class GrTriangle : public GrLinePolygon {
public:
    GrTriangle(GrPicture* picture, float width, float length) : GrLinePolygon(picture, width, length, 3) {}
    void computeGeometry(const FPoint& tip, const FPoint& toward) override;
};

// Base at the tip.
class GrUsdTriangle : public GrLinePolygon {
public:
    GrUsdTriangle(GrPicture* picture, float width, float length) : GrLinePolygon(picture, width, length, 3) {}
    void computeGeometry(const FPoint& tip, const FPoint& toward) override;
};

class GrLineDiamond : public GrLinePolygon {
public:
    GrLineDiamond(GrPicture* picture, float width, float length) : GrLinePolygon(picture, width, length, 4) {}
    void computeGeometry(const FPoint& tip, const FPoint& toward) override;
};

// Of diameter `length`, its far side touching the tip; `width` is unused.
class GrLineCircle : public GrLineSymbol {
public:
    using GrLineSymbol::GrLineSymbol;

    bool contains(const FPoint& point) const override;
    FRectangle boundingBox() const override { return bounds; }
    void computeGeometry(const FPoint& tip, const FPoint& toward) override;
    void drawWith(const Pen* withPen, const Brush* withBrush) override;

    FRectangle bounds;
};

// One barb and the shaft from the tip back to `length`; outline only.
class GrHalfStickArrow : public GrLineSymbol {
public:
    GrHalfStickArrow(GrPicture* picture, float width, float length);
    ~GrHalfStickArrow() override;

    bool contains(const FPoint& point) const override;
    FRectangle boundingBox() const override;
    void computeGeometry(const FPoint& tip, const FPoint& toward) override;
    void drawWith(const Pen* withPen, const Brush* withBrush) override;

    CVList<FPoint> points;
};

// Both barbs: the tip is listed twice.
class GrFullStickArrow : public GrHalfStickArrow {
public:
    GrFullStickArrow(GrPicture* picture, float width, float length);
    ~GrFullStickArrow() override;

    void computeGeometry(const FPoint& tip, const FPoint& toward) override;
};

// Two symbols one behind the other, both owned.
class Gr2LineSym : public GrLineSymbol {
public:
    Gr2LineSym(GrLineSymbol* first, GrLineSymbol* second);
    ~Gr2LineSym() override;

    void show() override;
    void hide() override;
    bool contains(const FPoint& point) const override;
    FRectangle boundingBox() const override;
    // The second sits behind the first, aimed so that it keeps its shape on
    // a line shorter than the first symbol.
    void alignTo(const FPoint& tip, const FPoint& toward) override;
    void computeGeometry(const FPoint&, const FPoint&) override {}
    // Each symbol with its own pen and brush.
    void drawWith(const Pen* withPen, const Brush* withBrush) override;

    void setFirst(GrLineSymbol* symbol) { first = symbol; }
    void setSecond(GrLineSymbol* symbol) { second = symbol; }

    GrLineSymbol* second;
    GrLineSymbol* first;
};
