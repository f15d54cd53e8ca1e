// Device contexts: the surfaces the drawing devices paint on, in integer
// device units with y downward, and the values that pass through them
// (points, rectangles, colours, pens, brushes, fonts and their metrics).
//
// A context keeps what is selected into it (one pen, one brush, one font),
// the modes that text and lines are drawn with and one clip rectangle. Each
// selection and each mode setting answers what it replaces, so that a caller
// puts the earlier one back when it is done. One context is at once the
// handle that is queried and the one that is drawn on.
//
// Concrete contexts derive from `DeviceContext`: the screen context that
// only measures, the recording context, and those that paint a bitmap, a
// printer page or a metafile. Nothing here throws: a call that cannot be
// carried out does nothing, and a query that cannot be answered says so.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class FontFace;

struct DevicePoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const DevicePoint&) const = default;
};

// `fillRectangle` leaves its right column and bottom row unpainted.
struct DeviceRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool operator==(const DeviceRect&) const = default;
};

// A 24-bit colour: red | green << 8 | blue << 16.
using ColorValue = uint32_t;

// Each component is 0 to 255; higher bits are dropped.
constexpr ColorValue rgb(uint32_t red, uint32_t green, uint32_t blue) {
    return (red & 0xff) | (green & 0xff) << 8 | (blue & 0xff) << 16;
}
constexpr int redOf(ColorValue c) { return static_cast<int>(c & 0xff); }
constexpr int greenOf(ColorValue c) { return static_cast<int>(c >> 8 & 0xff); }
constexpr int blueOf(ColorValue c) { return static_cast<int>(c >> 16 & 0xff); }

enum class PenStyle { solid, dashed, null };

// Every pen has round caps and round joins. A width of 0 is the thinnest
// line the surface draws, one pixel wide.
struct PenDescription {
    PenStyle style = PenStyle::solid;
    int width = 0;
    ColorValue color = 0;
    bool operator==(const PenDescription&) const = default;
};

enum class BrushStyle { solid, none };

struct BrushDescription {
    BrushStyle style = BrushStyle::solid;
    ColorValue color = 0;
    bool operator==(const BrushDescription&) const = default;
};

// What a font is made for. The height is the character height (the em) in
// pixels; the weight is 400 or 700.
struct FontDescription {
    int height = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    std::string faceName;
};

// At the font's height, in pixels.
struct TextMetrics {
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int maxCharWidth = 0;
};

// The three widths of one character: how far its outline starts from the
// pen position (a), the outline's width (b), and the rest of the advance (c).
// a or c are negative where the outline reaches out of the character's cell.
struct CharWidths {
    int a = 0;
    int b = 0;
    int c = 0;
};

// A font made for a description by the font engine in use at that moment
// (Fonts.h); it measures with that engine for its whole life. Making one
// costs a lookup in the engine's cache; it owns no system resource.
// Text is bytes of Windows-1252.
class Font {
public:
    explicit Font(FontDescription description);
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font();

    const FontDescription& description() const { return description_; }
    const FontFace& face() const { return *face_; }
    // For caches that must keep the face while they hold what it drew.
    const std::shared_ptr<const FontFace>& sharedFace() const { return face_; }
    // Which choice of engine made the font (see `fontEngineSerial`).
    unsigned engineSerial() const { return engineSerial_; }

    TextMetrics metrics() const;
    int advance(unsigned char byte) const { return advances_[byte]; }
    // The sum of the advances, without kerning.
    int textExtent(const char* text, std::size_t length) const;
    // False when the engine cannot tell.
    bool charWidths(unsigned char byte, CharWidths& widths) const;

private:
    FontDescription description_;
    std::shared_ptr<const FontFace> face_;
    unsigned engineSerial_;
    // A face and a height never change, and layouts ask for these often.
    TextMetrics metrics_;
    // Every text measured or drawn asks for each of its characters.
    std::array<int, 256> advances_;
    // Every text drawn on a screen asks for its first and last character's,
    // each found once: 0 not yet asked, 1 known, 2 the engine cannot tell.
    mutable std::array<CharWidths, 256> charWidths_;
    mutable std::array<unsigned char, 256> charWidthsState_{};
};

enum class MixMode { copyPen };
enum class TextAlign { top, baseline };
enum class BackgroundMode { opaque, transparent };

class DeviceContext {
public:
    DeviceContext() = default;
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;
    virtual ~DeviceContext() = 0;

    // Selections and modes. Each answers what it replaces; an override
    // calls the base to keep the state. The font is not owned and must
    // outlive its selection; null selects no font, with which nothing is
    // measured or written.
    virtual PenDescription selectPen(const PenDescription& pen);
    virtual BrushDescription selectBrush(const BrushDescription& brush);
    virtual const Font* selectFont(const Font* font);
    virtual MixMode setMixMode(MixMode mode);
    virtual TextAlign setTextAlign(TextAlign align);
    virtual BackgroundMode setBackgroundMode(BackgroundMode mode);
    virtual ColorValue setTextColor(ColorValue color);
    // Drawing stays inside the rectangle until `clearClip`.
    virtual void setClipRectangle(const DeviceRect& clip);
    virtual void clearClip();

    // Drawing with what is selected. Lines use the pen and `lineTo` moves
    // the current position; outlines use the pen and fill their inside
    // with the brush; `fillRectangle` and `fillPolygon` (winding rule) use
    // the brush given and no pen; `textOut` writes with the selected font
    // in the text colour, at a baseline point when the alignment is
    // baseline, else at the top left of the characters' cells.
    virtual void moveTo(DevicePoint to);
    virtual void lineTo(DevicePoint to) = 0;
    virtual void polyline(const DevicePoint* points, int count) = 0;
    // A start point, then three points per curve piece.
    virtual void polyBezier(const DevicePoint* points, int count) = 0;
    virtual void setPixel(DevicePoint at, ColorValue color) = 0;
    virtual void rectangle(const DeviceRect& box) = 0;
    virtual void roundRectangle(const DeviceRect& box, int cornerWidth, int cornerHeight) = 0;
    // Counter-clockwise along the ellipse inscribed in `box`, from where
    // the ray from its centre through `start` meets it to where the ray
    // through `end` does; the pie adds the two radii and is filled.
    virtual void arc(const DeviceRect& box, DevicePoint start, DevicePoint end) = 0;
    virtual void pie(const DeviceRect& box, DevicePoint start, DevicePoint end) = 0;
    virtual void fillRectangle(const DeviceRect& box, const BrushDescription& brush) = 0;
    virtual void fillPolygon(const DevicePoint* points, int count, const BrushDescription& brush) = 0;
    virtual void textOut(DevicePoint at, const char* text, std::size_t length) = 0;

    // Queries on the selected font; false without one.
    virtual bool textMetrics(TextMetrics& metrics);
    virtual bool textExtent(const char* text, std::size_t length, int& width);
    virtual bool charWidths(unsigned char byte, CharWidths& widths);
    // The colour this surface shows for `color`: itself on a 24-bit one.
    virtual ColorValue nearestColor(ColorValue color);

    const PenDescription& pen() const { return pen_; }
    const BrushDescription& brush() const { return brush_; }
    const Font* font() const { return font_; }
    MixMode mixMode() const { return mixMode_; }
    TextAlign textAlign() const { return textAlign_; }
    BackgroundMode backgroundMode() const { return backgroundMode_; }
    ColorValue textColor() const { return textColor_; }
    // Null when nothing clips.
    const DeviceRect* clipRectangle() const { return hasClip_ ? &clip_ : nullptr; }
    DevicePoint position() const { return position_; }

protected:
    // For the `lineTo` of derived contexts.
    void setPosition(DevicePoint at) { position_ = at; }

private:
    // A new surface draws thin black lines and fills white, writes black
    // text on an opaque background and clips nothing.
    PenDescription pen_{PenStyle::solid, 0, 0};
    BrushDescription brush_{BrushStyle::solid, 0xffffff};
    const Font* font_ = nullptr;
    MixMode mixMode_ = MixMode::copyPen;
    TextAlign textAlign_ = TextAlign::top;
    BackgroundMode backgroundMode_ = BackgroundMode::opaque;
    ColorValue textColor_ = 0;
    DeviceRect clip_;
    bool hasClip_ = false;
    DevicePoint position_;
};

} // namespace platform
