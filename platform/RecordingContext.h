// A device context that keeps every call made on it, in order, and
// measures like the screen context. Tests read what a drawing device asked
// of its surface from it.
//
// Selections, mode and clip changes are records of their own; each drawing
// record also carries the pen, brush and font selected when it was made;
// queries are recorded too, marked as such.
#pragma once

#include "platform/DeviceContext.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

class RecordingContext : public DeviceContext {
public:
    enum class Operation {
        selectPen,
        selectBrush,
        selectFont,
        setMixMode,
        setTextAlign,
        setBackgroundMode,
        setTextColor,
        setClipRectangle,
        clearClip,
        moveTo,
        lineTo,
        polyline,
        polyBezier,
        setPixel,
        rectangle,
        roundRectangle,
        arc,
        pie,
        fillRectangle,
        fillPolygon,
        textOut,
        textMetrics,
        textExtent,
        charWidths,
        nearestColor,
    };

    // Arguments, in order: a pen its style (0 solid, 1 dashed, 2 null),
    // width and colour; a brush its style (0 solid, 1 none) and colour; a
    // font its height, weight, italic and underline flags, with the face
    // name as the text (no arguments for no font); modes their enumerator's
    // number; points x then y; rectangles left, top, right, bottom. The
    // fills put their brush before the points or the rectangle.
    struct Record {
        Operation operation;
        std::vector<int32_t> arguments;
        // The bytes of `textOut` and `textExtent`, the face of `selectFont`.
        std::string text;
        // What was selected when a drawing call was made.
        PenDescription pen;
        BrushDescription brush;
        std::optional<FontDescription> font;

        bool isDrawing() const { return operation >= Operation::moveTo && operation <= Operation::textOut; }
        bool isQuery() const { return operation >= Operation::textMetrics; }
        // The operation's name, its arguments and its text in quotes.
        std::string describe() const;
    };

    static const char* name(Operation operation);

    // The answer of every `nearestColor` when set.
    std::optional<ColorValue> nearestColorAnswer;
    std::vector<Record> records;

    PenDescription selectPen(const PenDescription& pen) override;
    BrushDescription selectBrush(const BrushDescription& brush) override;
    const Font* selectFont(const Font* font) override;
    MixMode setMixMode(MixMode mode) override;
    TextAlign setTextAlign(TextAlign align) override;
    BackgroundMode setBackgroundMode(BackgroundMode mode) override;
    ColorValue setTextColor(ColorValue color) override;
    void setClipRectangle(const DeviceRect& clip) override;
    void clearClip() override;

    void moveTo(DevicePoint to) override;
    void lineTo(DevicePoint to) override;
    void polyline(const DevicePoint* points, int count) override;
    void polyBezier(const DevicePoint* points, int count) override;
    void setPixel(DevicePoint at, ColorValue color) override;
    void rectangle(const DeviceRect& box) override;
    void roundRectangle(const DeviceRect& box, int cornerWidth, int cornerHeight) override;
    void arc(const DeviceRect& box, DevicePoint start, DevicePoint end) override;
    void pie(const DeviceRect& box, DevicePoint start, DevicePoint end) override;
    void fillRectangle(const DeviceRect& box, const BrushDescription& brush) override;
    void fillPolygon(const DevicePoint* points, int count, const BrushDescription& brush) override;
    void textOut(DevicePoint at, const char* text, std::size_t length) override;

    bool textMetrics(TextMetrics& metrics) override;
    bool textExtent(const char* text, std::size_t length, int& width) override;
    bool charWidths(unsigned char byte, CharWidths& widths) override;
    ColorValue nearestColor(ColorValue color) override;

private:
    Record& add(Operation operation, std::vector<int32_t> arguments = {});
    Record& draw(Operation operation, std::vector<int32_t> arguments);
};

} // namespace platform
