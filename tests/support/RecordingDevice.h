// A drawing device for tests: each drawing and clipping call is recorded as
// one line of text (the operation's name and its arguments), and the font
// metrics are fixed numbers a test may change. Like every device it draws
// nothing while held. It derives virtually from GrDevice, so a test device
// can add the printing and preview roles and still hold one GrDevice part.
//
// Record forms: a point "x,y", a rectangle "x,y wxh", a pen
// "pen style/width/colour", a brush "brush style/colour", a font its text
// form, a text in double quotes, a list its elements in brackets.
#pragma once

#include "foundation/CVList.h"
#include "foundation/SubString.h"
#include "graphics/Brush.h"
#include "graphics/Color.h"
#include "graphics/FLineSegment.h"
#include "graphics/FPoint.h"
#include "graphics/FRectangle.h"
#include "graphics/FontSpec.h"
#include "graphics/GrDevice.h"
#include "graphics/Pen.h"

#include <cstdio>
#include <string>
#include <vector>

class RecordingDevice : public virtual GrDevice {
public:
    struct Metrics {
        float fontHeight = 12;
        float fontAscentNoLeading = 9;
        float fontAscent = 10;
        float fontDescent = 3;
        float fontMaxDescent = 3;
        float maxCharWidth = 8;
        // textWidth is this times the number of characters.
        float charWidth = 6;
    };

    std::vector<std::string> calls;
    Metrics metrics;

    static std::string number(double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", v);
        return text;
    }
    static std::string text(const FPoint& p) { return number(p.x) + "," + number(p.y); }
    static std::string text(const FRectangle& r) {
        return text(r.origin) + " " + number(r.width) + "x" + number(r.height);
    }
    static std::string text(const FLineSegment& s) { return text(s.start) + "-" + text(s.end); }
    static std::string text(const Pen& pen) {
        return "pen " + std::to_string(pen.style) + "/" + std::to_string(pen.width) + "/" + pen.color.text().chars();
    }
    static std::string text(const Brush& brush) {
        return std::string("brush ").append(std::to_string(brush.style)).append("/").append(brush.color.text().chars());
    }
    template <class T> static std::string text(const CVList<T>& list) {
        std::string result = "[";
        for (int i = 0; i < list.count(); ++i) {
            if (i)
                result += ' ';
            result += text(*list[i]);
        }
        return result + "]";
    }

    void drawArc(const FRectangle& bounds, float start, float sweep, const Pen& pen) override {
        draw("drawArc " + text(bounds) + " " + number(start) + " " + number(sweep) + " " + text(pen));
    }
    void drawBezier(const CVList<FPoint>& points, const Pen& pen) override {
        draw("drawBezier " + text(points) + " " + text(pen));
    }
    void drawLine(const FPoint& from, const FPoint& to, const Pen& pen) override {
        draw("drawLine " + text(from) + " " + text(to) + " " + text(pen));
    }
    void drawLines(const CVList<FPoint>& points, const Pen& pen) override {
        draw("drawLines " + text(points) + " " + text(pen));
    }
    void drawPoint(const FPoint& point, const Pen& pen) override {
        draw("drawPoint " + text(point) + " " + text(pen));
    }
    void drawPoints(const CVList<FPoint>& points, const Pen& pen) override {
        draw("drawPoints " + text(points) + " " + text(pen));
    }
    void drawRectangle(const FRectangle& rectangle, const Pen& pen) override {
        draw("drawRectangle " + text(rectangle) + " " + text(pen));
    }
    void drawSegments(const CVList<FLineSegment>& segments, const Pen& pen) override {
        draw(std::string("drawSegments ").append(text(segments)).append(" ").append(text(pen)));
    }
    void drawString(const FPoint& at, const SubString& string, const FontSpec& font, const Color& foreground,
                    const Color& background) override {
        draw("drawString " + text(at) + " \"" + std::string(string.chars(), string.length()) + "\" " +
             font.text().chars() + " " + foreground.text().chars() + " " + background.text().chars());
    }
    void fillArc(const FRectangle& bounds, float start, float sweep, const Brush& brush) override {
        draw("fillArc " + text(bounds) + " " + number(start) + " " + number(sweep) + " " + text(brush));
    }
    void fillPolygon(const CVList<FPoint>& points, const Brush& brush) override {
        draw("fillPolygon " + text(points) + " " + text(brush));
    }
    void fillRectangle(const FRectangle& rectangle, const Brush& brush) override {
        draw("fillRectangle " + text(rectangle) + " " + text(brush));
    }
    void fillRectangles(const CVList<FRectangle>& rectangles, const Brush& brush) override {
        draw("fillRectangles " + text(rectangles) + " " + text(brush));
    }

    float fontHeight(const FontSpec&) override { return metrics.fontHeight; }
    float fontAscentNoLeading(const FontSpec&) override { return metrics.fontAscentNoLeading; }
    float fontAscent(const FontSpec&) override { return metrics.fontAscent; }
    float fontDescent(const FontSpec&) override { return metrics.fontDescent; }
    float fontMaxDescent(const FontSpec&) override { return metrics.fontMaxDescent; }
    float maxCharWidth(const FontSpec&) override { return metrics.maxCharWidth; }
    float textWidth(const SubString& string, const FontSpec&) override {
        return metrics.charWidth * static_cast<float>(string.length());
    }
    void clip(const FRectangle& rectangle) override { calls.push_back("clip " + text(rectangle)); }
    void unclip() override { calls.push_back("unclip"); }

private:
    void draw(const std::string& call) {
        if (!isHeld())
            calls.push_back(call);
    }
};
