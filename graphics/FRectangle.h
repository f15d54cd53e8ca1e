// `FRectangle`, an axis-parallel rectangle: its top-left origin (y grows
// downward), a width and a height. A plain value; the operations that grow
// or merge it change it in place.
#pragma once

#include "graphics/FLineSegment.h"
#include "graphics/FPoint.h"

#include <array>

class FRectangle {
public:
    FRectangle() : width(0), height(0) {}
    FRectangle(const FPoint& origin, float width, float height) : origin(origin), width(width), height(height) {}
    // Spanned by two opposite corners, in any order.
    FRectangle(const FPoint& a, const FPoint& b);

    // Near-zero differences in size are ignored; origins compare exactly.
    bool operator==(const FRectangle& other) const;

    float x() const { return origin.x; }
    float y() const { return origin.y; }
    FPoint center() const;

    // Inside, on the border, or outside by less than 0.0001 of the scale of
    // the coordinates involved (see the definition).
    bool contains(const FPoint& p) const;
    // The closed ranges overlap on both axes: touching counts.
    bool intersects(const FRectangle& other) const;

    // Becomes the smallest rectangle holding both.
    void unite(const FRectangle& other);
    // Grows toward p: right of the rectangle up to p.x + margin, left of it
    // exactly to p.x.
    void extendX(const FPoint& p, float margin);
    void extendY(const FPoint& p, float margin);
    void extendTo(const FPoint& p);
    // Grows by dx on the left and on the right, by dy above and below.
    void inflate(float dx, float dy);

    // Left (upward), top, right and bottom (each running clockwise).
    std::array<FLineSegment, 4> sides() const;
    // The first side, in the order of `sides`, where the line through the
    // segment meets the border nearer the segment's start than its end;
    // the centre when there is none.
    FPoint lineCrossing(const FLineSegment& segment) const;
    // The first side where the segment crosses the border elsewhere than at
    // its start; else the start when it lies inside, else the centre.
    FPoint borderCrossing(const FLineSegment& segment) const;

    FPoint origin;
    float width;
    float height;
};
