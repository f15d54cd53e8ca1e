// `GrPSDevice`, the print device that writes a PostScript (or, with a
// preview device, an Encapsulated PostScript) document with structuring
// comments. Every drawing call becomes one call of a procedure of the
// installation's prolog (etc/prolog.ps); line width, dash, gray and font
// are written only when they change on the page. Text is measured with
// `CompPSFont`, so it prints as large as it shows on the screen.
//
// The bounding box of a one-page document holds every mark the device
// made, as far as the metric files and PostScript's default joins tell.
//
// Numbers are written in the C convention whatever the process locale.
// The device never opens or closes its stream.
#pragma once

#include "graphics/FontSpec.h"
#include "graphics/PrintDevice.h"
#include "print/CompPSFont.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class Brush;
class Color;
class Pen;

class GrPSDevice final : public PrintDevice {
public:
    GrPSDevice();
    ~GrPSDevice() override;

    // 0, or -1 after a FATAL message when the prolog is missing or
    // unreadable; what was written before stays in the stream.
    int beginDocument(const String& title, std::FILE* output, PreviewDevice* preview) override;
    void endDocument(PreviewDevice* preview) override;
    void beginPage() override;
    void endPage() override;
    void setLandscape(int value) override;

    void drawArc(const FRectangle& bounds, float start, float sweep, const Pen& pen) override;
    void drawBezier(const CVList<FPoint>& points, const Pen& pen) override;
    void drawLine(const FPoint& from, const FPoint& to, const Pen& pen) override;
    void drawLines(const CVList<FPoint>& points, const Pen& pen) override;
    void drawPoint(const FPoint& point, const Pen& pen) override;
    void drawPoints(const CVList<FPoint>& points, const Pen& pen) override;
    void drawRectangle(const FRectangle& rectangle, const Pen& pen) override;
    void drawSegments(const CVList<FLineSegment>& segments, const Pen& pen) override;
    void drawString(const FPoint& at, const SubString& text, const FontSpec& font,
                    const Color& foreground, const Color& background) override;
    void fillArc(const FRectangle& bounds, float start, float sweep, const Brush& brush) override;
    void fillPolygon(const CVList<FPoint>& points, const Brush& brush) override;
    void fillRectangle(const FRectangle& rectangle, const Brush& brush) override;
    void fillRectangles(const CVList<FRectangle>& rectangles, const Brush& brush) override;

    // 0 when no font could be made for the font.
    float fontHeight(const FontSpec& font) override;
    float fontAscentNoLeading(const FontSpec& font) override;
    float fontAscent(const FontSpec& font) override;
    float fontDescent(const FontSpec& font) override;
    float fontMaxDescent(const FontSpec& font) override;
    FontMetrics fontMetrics(const FontSpec& font) override;
    float maxCharWidth(const FontSpec& font) override;
    float textWidth(const SubString& text, const FontSpec& font) override;
    // Not held: the clip is written even while drawing is suppressed.
    void clip(const FRectangle& rectangle) override;
    void unclip() override;

    void setZoom(float zoom) override;
    void setSize(float width, float height) override;
    void setOriginX(float x) override;
    void setOriginY(float y) override;

    // Makes `fontSpec` the current font, writing its selection unless held.
    // Every metric asks for its font, nearly always the current one.
    void selectFont(const FontSpec& fontSpec) {
        if (!(fontSpec == currentFontSpec))
            selectOtherFont(fontSpec);
    }

    // The bounding box of a one-page document in points (llx, lly, urx,
    // ury), as its trailer gives it: the page rectangle grown to enclose
    // every mark the page makes, rounded outward. False for any other
    // number of pages.
    bool documentBox(int box[4]) const;
    // A box in points as the rectangle of drawing units it shows under the
    // current transformation.
    FRectangle drawingArea(const int box[4]) const;
    // The box comment line of `box`.
    static std::string boxComment(const int box[4]);
    // The header's comments that the trailer answers, and what stands in
    // their place when the header answers them itself.
    static constexpr std::string_view lateComments = "%%BoundingBox: (atend)\n%%Pages: (atend)\n";
    static std::string headerComments(const int box[4], int pages);

    // Where the header's `lateComments` start in the stream, for a printer
    // that writes the box and page count there once they are known; -1
    // before a document began.
    long lateCommentsAt = -1;
    // The box and page count stand in the header: the trailer repeats
    // neither.
    bool commentsInHeader = false;
    int pageCount = 0;
    int lineWidth = -1;
    int dashStyle = -1;
    int grayLevel = -1;
    FontSpec currentFontSpec;
    int transformPending = 0;
    std::FILE* output = nullptr;
    // Null when no font could be made for `currentFontSpec`.
    CompPSFont* currentFont = nullptr;

private:
    void selectOtherFont(const FontSpec& fontSpec);

    struct FontSpecHash {
        std::size_t operator()(const FontSpec& font) const {
            return static_cast<std::size_t>(font.hash());
        }
    };
    // A font made once, and the line that selects it, written at every
    // change of font.
    struct MadeFont {
        std::unique_ptr<CompPSFont> font;
        std::string selection;
    };
    std::unordered_map<FontSpec, MadeFont, FontSpecHash> fonts;
    using Fonts = std::unordered_map<FontSpec, MadeFont, FontSpecHash>;
    // The entries of the current font and of the one before it (entries
    // stay where they are while the table grows). Texts mostly take turns
    // between two fonts: the one before is tried before the table.
    Fonts::value_type* currentEntry = nullptr;
    Fonts::value_type* previousEntry = nullptr;

    void write(std::string_view text) const;
    // The transformation, when a size, origin, zoom or orientation changed.
    void writeTransformation();
    void applyPen(const Pen& pen);
    // False while held; otherwise the transformation and the pen's state or
    // the fill's gray are written.
    bool startOutline(const Pen& pen);
    bool startFill(const Color& color);
    void applyGray(const Color& color);
    // fillRectangle in `color`.
    void fill(const FRectangle& rectangle, const Color& color);
    void writePoints(const CVList<FPoint>& points, const char* procedure);
    int copyProlog();

    // A rectangle in points; empty until something is added.
    struct Extent {
        double llx = 0, lly = 0, urx = 0, ury = 0;
        bool empty = true;
        void add(double x, double y);
        // What lies inside `other` as well.
        void cutTo(const Extent& other);
    };
    // A point in drawing units under the current transformation.
    void toPoints(double x, double y, double& px, double& py) const;
    // What painted the drawing units from (x0, y0) to (x1, y1), grown by
    // the pads, leaves inside the clip.
    void markInk(double x0, double y0, double x1, double y1, double padX, double padY);
    // The mitre of the join at b of the lines from a and to c, if it has
    // one.
    void markJoin(const FPoint& a, const FPoint& b, const FPoint& c, double half);
    // The ink of an open stroke through `points` with the pen's width: butt
    // ends and mitred joins, as PostScript draws them by default.
    void markStroke(const FPoint* points, std::size_t count, const Pen& pen);
    // Where drawLines copies its points for markStroke, kept from one
    // call to the next: a drawing draws a polyline for every connector.
    std::vector<FPoint> strokePoints;
    void markText(const FPoint& at, const SubString& text);

    // Since the document began.
    Extent ink;
    // The clips in force, innermost last.
    std::vector<Extent> clips;
};
