// Recording into an enhanced metafile and turning one into a Windows
// metafile. Record numbers, layouts and stock objects are those of the
// published EMF and WMF formats; all numbers are little-endian.
#include "platform/Metafiles.h"

#include "platform/ScreenContext.h"
#include "platform/Windows1252.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>

namespace platform {

namespace {

// Enhanced-metafile record types.
enum : uint32_t {
    emrHeader = 1,
    emrPolyBezier = 2,
    emrPolygon = 3,
    emrPolyline = 4,
    emrEof = 14,
    emrSetPixelV = 15,
    emrSetBkMode = 18,
    emrSetPolyFillMode = 19,
    emrSetRop2 = 20,
    emrSetTextAlign = 22,
    emrSetTextColor = 24,
    emrMoveToEx = 27,
    emrIntersectClipRect = 30,
    emrSelectObject = 37,
    emrCreateBrushIndirect = 39,
    emrDeleteObject = 40,
    emrRectangle = 43,
    emrRoundRect = 44,
    emrArc = 45,
    emrPie = 47,
    emrLineTo = 54,
    emrExtSelectClipRgn = 75,
    emrExtCreateFontIndirectW = 82,
    emrExtTextOutW = 84,
    emrPolyBezier16 = 85,
    emrPolygon16 = 86,
    emrPolyline16 = 87,
    emrExtCreatePen = 95,
};

constexpr uint32_t emfSignature = 0x464D4520; // " EMF"
constexpr uint32_t emfVersion = 0x00010000;
constexpr std::size_t emfHeaderSize = 88;
constexpr uint32_t stockNullBrush = 0x80000005;
constexpr uint32_t stockNullPen = 0x80000008;

// GDI numbers shared by both formats.
constexpr int r2CopyPen = 13;
constexpr int transparent = 1;
constexpr int opaque = 2;
constexpr int winding = 2;
constexpr int taTop = 0;
constexpr int taBaseline = 24;
constexpr int psSolid = 0;
constexpr int psDash = 1;
constexpr int psNull = 5;
constexpr uint32_t psGeometric = 0x00010000;
constexpr int bsSolid = 0;
constexpr int bsNull = 1;
constexpr int rgnCopy = 5;
constexpr int gmCompatible = 1;
constexpr uint8_t defaultCharset = 1;
constexpr uint8_t outTtOnlyPrecision = 7;
constexpr uint8_t proofQuality = 2;
constexpr int faceNameLength = 32;

// Windows-metafile record functions.
enum : uint16_t {
    metaEof = 0x0000,
    metaSaveDc = 0x001E,
    metaSetBkMode = 0x0102,
    metaSetMapMode = 0x0103,
    metaSetRop2 = 0x0104,
    metaSetPolyFillMode = 0x0106,
    metaRestoreDc = 0x0127,
    metaSelectObject = 0x012D,
    metaSetTextAlign = 0x012E,
    metaDeleteObject = 0x01F0,
    metaSetTextColor = 0x0209,
    metaSetWindowOrg = 0x020B,
    metaSetWindowExt = 0x020C,
    metaLineTo = 0x0213,
    metaMoveTo = 0x0214,
    metaCreatePenIndirect = 0x02FA,
    metaCreateFontIndirect = 0x02FB,
    metaCreateBrushIndirect = 0x02FC,
    metaPolygon = 0x0324,
    metaPolyline = 0x0325,
    metaIntersectClipRect = 0x0416,
    metaRectangle = 0x041B,
    metaSetPixel = 0x041F,
    metaRoundRect = 0x061C,
    metaArc = 0x0817,
    metaPie = 0x081A,
    metaExtTextOut = 0x0A32,
};
constexpr int mmAnisotropic = 8;

uint32_t colorref(int32_t color) {
    return static_cast<uint32_t>(color) & 0xffffff;
}

long long floorDiv(long long a, long long b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

int32_t clampToInt(long long v) {
    return static_cast<int32_t>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

bool fits16(int32_t v) {
    return v >= INT16_MIN && v <= INT16_MAX;
}

class Bytes {
public:
    void u8(uint8_t v) { data.push_back(v); }
    void u16(uint32_t v) { put(v, 2); }
    void u32(uint32_t v) { put(v, 4); }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void f32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        u32(bits);
    }
    void rect(const DeviceRect& r) {
        for (int32_t v : {r.left, r.top, r.right, r.bottom})
            i32(v);
    }
    void patch32(std::size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            data[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    std::vector<uint8_t> data;

private:
    void put(uint32_t v, std::size_t width) {
        const std::size_t at = data.size();
        data.resize(at + width);
        for (std::size_t i = 0; i < width; ++i)
            data[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
};

uint32_t read32(const std::vector<uint8_t>& b, std::size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

int32_t readI32(const std::vector<uint8_t>& b, std::size_t at) {
    return static_cast<int32_t>(read32(b, at));
}

int16_t readI16(const std::vector<uint8_t>& b, std::size_t at) {
    return static_cast<int16_t>(b[at] | b[at + 1] << 8);
}

// The bounds of what was drawn: inclusive, empty until the first extent.
class Bounds {
public:
    void add(long long left, long long top, long long right, long long bottom) {
        if (right < left || bottom < top)
            return;
        if (empty_) {
            box_ = DeviceRect{clampToInt(left), clampToInt(top), clampToInt(right), clampToInt(bottom)};
            empty_ = false;
            return;
        }
        box_.left = std::min(box_.left, clampToInt(left));
        box_.top = std::min(box_.top, clampToInt(top));
        box_.right = std::max(box_.right, clampToInt(right));
        box_.bottom = std::max(box_.bottom, clampToInt(bottom));
    }
    void addPoints(const DevicePoint* xy, int count, long long widen) {
        for (int i = 0; i < count; ++i)
            add(xy[i].x - widen, xy[i].y - widen, xy[i].x + widen, xy[i].y + widen);
    }
    bool empty() const { return empty_; }
    // (0, 0, -1, -1) when empty, as the platform answers for an empty
    // metafile.
    DeviceRect box() const { return empty_ ? DeviceRect{0, 0, -1, -1} : box_; }

private:
    DeviceRect box_;
    bool empty_ = true;
};

bool sameFont(const FontDescription& a, const FontDescription& b) {
    return a.height == b.height && a.weight == b.weight && a.italic == b.italic && a.underline == b.underline &&
           a.faceName == b.faceName;
}

} // namespace

// Writes the enhanced metafile's records as the calls come, object handles
// and bounds included; the header is filled in last.
class EmfWriter {
public:
    EmfWriter() {
        out.data.resize(emfHeaderSize);
        records = 1;
    }

    void mixMode() { mode(rop2, emrSetRop2, r2CopyPen); }
    void textAlign(TextAlign wanted) {
        mode(align, emrSetTextAlign, wanted == TextAlign::baseline ? taBaseline : taTop);
    }
    void backgroundMode(BackgroundMode wanted) {
        mode(bkMode, emrSetBkMode, wanted == BackgroundMode::transparent ? transparent : opaque);
    }
    void textColor(ColorValue color) { mode(textColor_, emrSetTextColor, color & 0xffffff); }
    void clip(const DeviceRect& box) {
        unclip();
        rectangleRecord(emrIntersectClipRect, box, {});
        clipped = true;
    }
    void unclip() {
        if (clipped)
            simple(emrExtSelectClipRgn, {0, rgnCopy});
        clipped = false;
    }

    void moveTo(DevicePoint to) {
        position = to;
        simple(emrMoveToEx, {uint32_t(to.x), uint32_t(to.y)});
    }
    void lineTo(DevicePoint to, const PenDescription& pen) {
        realisePen(pen);
        const DevicePoint ends[] = {position, to};
        bounds_.addPoints(ends, 2, halfWidth(pen));
        position = to;
        simple(emrLineTo, {uint32_t(to.x), uint32_t(to.y)});
    }
    void polyline(uint32_t type32, uint32_t type16, const DevicePoint* xy, int count, const PenDescription& pen) {
        if (count <= 0)
            return;
        realisePen(pen);
        points(type32, type16, xy, count, halfWidth(pen));
    }
    void setPixel(DevicePoint at, ColorValue color) {
        bounds_.add(at.x, at.y, at.x, at.y);
        simple(emrSetPixelV, {uint32_t(at.x), uint32_t(at.y), color & 0xffffff});
    }
    // A rectangle, a rounded one or a pie: outlined with the pen and filled
    // with the brush; an arc only outlined.
    void shape(uint32_t type, const DeviceRect& box, std::initializer_list<int32_t> more, const PenDescription& pen,
               const BrushDescription* brush) {
        realisePen(pen);
        if (brush != nullptr)
            realiseBrush(*brush);
        const long long w = halfWidth(pen);
        bounds_.add(box.left - w, box.top - w, box.right - 1LL + w, box.bottom - 1LL + w);
        rectangleRecord(type, box, more);
    }
    void fillRectangle(const DeviceRect& box, const BrushDescription& brush) {
        realisePen(PenDescription{PenStyle::null, 0, 0});
        realiseBrush(brush);
        bounds_.add(box.left, box.top, box.right - 1LL, box.bottom - 1LL);
        // With the null pen a rectangle leaves its right column and bottom
        // row unpainted; the context's fill covers up to the edge before.
        rectangleRecord(emrRectangle,
                        DeviceRect{box.left, box.top, clampToInt(box.right + 1LL), clampToInt(box.bottom + 1LL)}, {});
    }
    void fillPolygon(const DevicePoint* xy, int count, const BrushDescription& brush) {
        if (count <= 0)
            return;
        realisePen(PenDescription{PenStyle::null, 0, 0});
        realiseBrush(brush);
        mode(polyFill, emrSetPolyFillMode, winding);
        points(emrPolygon, emrPolygon16, xy, count, 0);
    }
    // Measured with the font the context has selected.
    void text(DevicePoint at, const char* bytes, std::size_t length, const Font& font);

    std::vector<uint8_t> finish(const DeviceRect& frame, int widthPx, int heightPx, int widthMm, int heightMm);
    DeviceRect bounds() const { return bounds_.box(); }

private:
    std::size_t begin(uint32_t type) {
        const std::size_t at = out.data.size();
        out.u32(type);
        out.u32(0);
        return at;
    }
    void end(std::size_t at) {
        while (out.data.size() % 4 != 0)
            out.u8(0);
        out.patch32(at + 4, static_cast<uint32_t>(out.data.size() - at));
        ++records;
    }
    void simple(uint32_t type, std::initializer_list<uint32_t> values) {
        const std::size_t at = begin(type);
        for (uint32_t v : values)
            out.u32(v);
        end(at);
    }
    // A mode record, only when the value changes.
    void mode(std::optional<uint32_t>& current, uint32_t type, uint32_t value) {
        if (current == value)
            return;
        current = value;
        simple(type, {value});
    }

    uint32_t allocateHandle() {
        auto free = std::find(handles.begin() + 1, handles.end(), false);
        const auto index = static_cast<uint32_t>(free - handles.begin());
        if (free == handles.end())
            handles.push_back(true);
        else
            *free = true;
        return index;
    }
    // Selects `handle` (a new object or a stock one) and deletes `old`.
    void replace(uint32_t& selected, uint32_t handle) {
        simple(emrSelectObject, {handle});
        if (selected != 0) {
            simple(emrDeleteObject, {selected});
            handles[selected] = false;
        }
        selected = handle & 0x80000000 ? 0 : handle;
    }

    void realisePen(const PenDescription& pen);
    void realiseBrush(const BrushDescription& brush);
    void realiseFont(const FontDescription& font);
    // A point list: the 16-bit form when every coordinate fits.
    void points(uint32_t type32, uint32_t type16, const DevicePoint* xy, int count, long long widen);
    void rectangleRecord(uint32_t type, const DeviceRect& box, std::initializer_list<int32_t> more);

    static long long halfWidth(const PenDescription& pen) {
        return pen.style == PenStyle::null ? 0 : std::max(pen.width, 1) / 2;
    }

    Bytes out;
    uint32_t records = 0;
    std::vector<bool> handles{true};
    Bounds bounds_;
    DevicePoint position;

    std::optional<PenDescription> pen;
    uint32_t penHandle = 0;
    std::optional<BrushDescription> brush;
    uint32_t brushHandle = 0;
    std::optional<FontDescription> font;
    uint32_t fontHandle = 0;
    // The last text's advances, kept for their capacity.
    std::vector<int32_t> advances;

    std::optional<uint32_t> rop2, align, bkMode, textColor_, polyFill;
    bool clipped = false;
};

void EmfWriter::realisePen(const PenDescription& wanted) {
    if (pen == wanted)
        return;
    pen = wanted;
    if (wanted.style == PenStyle::null) {
        replace(penHandle, stockNullPen);
        return;
    }
    const uint32_t handle = allocateHandle();
    const std::size_t at = begin(emrExtCreatePen);
    out.u32(handle);
    for (int i = 0; i < 4; ++i)
        out.u32(0); // no brush bitmap
    out.u32(psGeometric | (wanted.style == PenStyle::dashed ? psDash : psSolid));
    out.u32(static_cast<uint32_t>(std::max(wanted.width, 1)));
    out.u32(bsSolid);
    out.u32(colorref(wanted.color));
    out.u32(0);
    out.u32(0);
    end(at);
    replace(penHandle, handle);
}

void EmfWriter::realiseBrush(const BrushDescription& wanted) {
    if (brush == wanted)
        return;
    brush = wanted;
    if (wanted.style == BrushStyle::none) {
        replace(brushHandle, stockNullBrush);
        return;
    }
    const uint32_t handle = allocateHandle();
    simple(emrCreateBrushIndirect, {handle, bsSolid, colorref(wanted.color), 0});
    replace(brushHandle, handle);
}

void EmfWriter::realiseFont(const FontDescription& wanted) {
    if (font && sameFont(*font, wanted))
        return;
    font = wanted;
    const uint32_t handle = allocateHandle();
    const std::size_t at = begin(emrExtCreateFontIndirectW);
    out.u32(handle);
    out.i32(-wanted.height); // a character height, not a cell height
    out.i32(0);
    out.i32(0);
    out.i32(0);
    out.i32(wanted.weight);
    out.u8(wanted.italic);
    out.u8(wanted.underline);
    out.u8(0);
    out.u8(defaultCharset);
    out.u8(outTtOnlyPrecision);
    out.u8(0);
    out.u8(proofQuality);
    out.u8(0);
    std::u16string face = windows1252ToUtf16(wanted.faceName);
    face.resize(faceNameLength - 1);
    for (int i = 0; i < faceNameLength; ++i)
        out.u16(i < faceNameLength - 1 ? face[i] : 0);
    end(at);
    replace(fontHandle, handle);
}

void EmfWriter::points(uint32_t type32, uint32_t type16, const DevicePoint* xy, int count, long long widen) {
    const bool small =
        std::all_of(xy, xy + count, [](const DevicePoint& p) { return fits16(p.x) && fits16(p.y); });
    Bounds own;
    own.addPoints(xy, count, 0);
    bounds_.addPoints(xy, count, widen);
    const std::size_t at = begin(small ? type16 : type32);
    out.rect(own.box());
    out.u32(static_cast<uint32_t>(count));
    for (int i = 0; i < count; ++i) {
        if (small) {
            out.u16(static_cast<uint16_t>(xy[i].x));
            out.u16(static_cast<uint16_t>(xy[i].y));
        } else {
            out.i32(xy[i].x);
            out.i32(xy[i].y);
        }
    }
    end(at);
}

void EmfWriter::rectangleRecord(uint32_t type, const DeviceRect& box, std::initializer_list<int32_t> more) {
    const std::size_t at = begin(type);
    out.rect(box);
    for (int32_t v : more)
        out.i32(v);
    end(at);
}

void EmfWriter::text(DevicePoint at, const char* bytes, std::size_t length, const Font& measuring) {
    realiseFont(measuring.description());
    const std::u16string wide = windows1252ToUtf16(std::string(bytes, length));
    advances.clear();
    long long extent = 0;
    for (std::size_t i = 0; i < length; ++i) {
        advances.push_back(measuring.advance(static_cast<unsigned char>(bytes[i])));
        extent += advances.back();
    }
    const TextMetrics m = measuring.metrics();
    const long long top = align == uint32_t(taBaseline) ? static_cast<long long>(at.y) - m.ascent : at.y;
    Bounds own;
    if (length > 0)
        own.add(at.x, top, at.x + extent - 1, top + m.ascent + m.descent - 1);
    if (!own.empty()) {
        const DeviceRect b = own.box();
        bounds_.add(b.left, b.top, b.right, b.bottom);
    }

    const std::size_t start = begin(emrExtTextOutW);
    out.rect(own.box());
    out.u32(gmCompatible);
    // Page units to hundredths of a millimetre, at 96 pixels per inch.
    out.f32(2540.0f / ScreenContext::pixelsPerInch);
    out.f32(2540.0f / ScreenContext::pixelsPerInch);
    out.i32(at.x);
    out.i32(at.y);
    out.u32(static_cast<uint32_t>(wide.size()));
    const std::size_t fixedPart = 76;
    const std::size_t stringBytes = (wide.size() * 2 + 3) / 4 * 4;
    out.u32(static_cast<uint32_t>(fixedPart));
    out.u32(0); // no options
    out.rect(DeviceRect{0, 0, -1, -1});
    out.u32(static_cast<uint32_t>(fixedPart + stringBytes));
    for (char16_t c : wide)
        out.u16(c);
    while ((out.data.size() - start) % 4 != 0)
        out.u8(0);
    for (int32_t advance : advances)
        out.i32(advance);
    end(start);
}

std::vector<uint8_t> EmfWriter::finish(const DeviceRect& frame, int widthPx, int heightPx, int widthMm,
                                       int heightMm) {
    const std::size_t eof = begin(emrEof);
    out.u32(0);
    out.u32(16);
    out.u32(20);
    end(eof);

    Bytes header;
    header.u32(emrHeader);
    header.u32(emfHeaderSize);
    header.rect(bounds_.box());
    header.rect(frame);
    header.u32(emfSignature);
    header.u32(emfVersion);
    header.u32(static_cast<uint32_t>(out.data.size()));
    header.u32(records);
    header.u16(static_cast<uint32_t>(handles.size()));
    header.u16(0);
    header.u32(0); // no description
    header.u32(0);
    header.u32(0); // no palette
    header.i32(widthPx);
    header.i32(heightPx);
    header.i32(widthMm);
    header.i32(heightMm);
    std::copy(header.data.begin(), header.data.end(), out.data.begin());
    return std::move(out.data);
}

DeviceRect EnhancedMetafile::rectangleAt(std::size_t offset) const {
    if (bytes_.size() < emfHeaderSize)
        return DeviceRect{0, 0, -1, -1};
    return DeviceRect{readI32(bytes_, offset), readI32(bytes_, offset + 4), readI32(bytes_, offset + 8),
                      readI32(bytes_, offset + 12)};
}

DeviceRect EnhancedMetafile::bounds() const {
    return rectangleAt(8);
}

DeviceRect EnhancedMetafile::frame() const {
    return rectangleAt(24);
}

TEnhMetaFileDC::TEnhMetaFileDC(const ScreenContext&)
    : pixelsPerInch_(ScreenContext::pixelsPerInch), widthInPixels_(ScreenContext::widthInPixels),
      heightInPixels_(ScreenContext::heightInPixels), widthInMillimetres_(ScreenContext::widthInMillimetres),
      heightInMillimetres_(ScreenContext::heightInMillimetres), writer_(std::make_unique<EmfWriter>()) {}

TEnhMetaFileDC::TEnhMetaFileDC(const ScreenContext& reference, const DeviceRect& frame)
    : TEnhMetaFileDC(reference) {
    hasFrame_ = true;
    frame_ = frame;
}

TEnhMetaFileDC::~TEnhMetaFileDC() = default;

MixMode TEnhMetaFileDC::setMixMode(MixMode mode) {
    if (writer_)
        writer_->mixMode();
    return DeviceContext::setMixMode(mode);
}

TextAlign TEnhMetaFileDC::setTextAlign(TextAlign align) {
    if (writer_)
        writer_->textAlign(align);
    return DeviceContext::setTextAlign(align);
}

BackgroundMode TEnhMetaFileDC::setBackgroundMode(BackgroundMode mode) {
    if (writer_)
        writer_->backgroundMode(mode);
    return DeviceContext::setBackgroundMode(mode);
}

ColorValue TEnhMetaFileDC::setTextColor(ColorValue color) {
    if (writer_)
        writer_->textColor(color);
    return DeviceContext::setTextColor(color);
}

void TEnhMetaFileDC::setClipRectangle(const DeviceRect& clip) {
    if (writer_)
        writer_->clip(clip);
    DeviceContext::setClipRectangle(clip);
}

void TEnhMetaFileDC::clearClip() {
    if (writer_)
        writer_->unclip();
    DeviceContext::clearClip();
}

void TEnhMetaFileDC::moveTo(DevicePoint to) {
    if (writer_)
        writer_->moveTo(to);
    DeviceContext::moveTo(to);
}

void TEnhMetaFileDC::lineTo(DevicePoint to) {
    if (writer_)
        writer_->lineTo(to, pen());
    setPosition(to);
}

void TEnhMetaFileDC::polyline(const DevicePoint* points, int count) {
    if (writer_)
        writer_->polyline(emrPolyline, emrPolyline16, points, count, pen());
}

void TEnhMetaFileDC::polyBezier(const DevicePoint* points, int count) {
    if (writer_)
        writer_->polyline(emrPolyBezier, emrPolyBezier16, points, count, pen());
}

void TEnhMetaFileDC::setPixel(DevicePoint at, ColorValue color) {
    if (writer_)
        writer_->setPixel(at, color);
}

void TEnhMetaFileDC::rectangle(const DeviceRect& box) {
    if (writer_)
        writer_->shape(emrRectangle, box, {}, pen(), &brush());
}

void TEnhMetaFileDC::roundRectangle(const DeviceRect& box, int cornerWidth, int cornerHeight) {
    if (writer_)
        writer_->shape(emrRoundRect, box, {cornerWidth, cornerHeight}, pen(), &brush());
}

void TEnhMetaFileDC::arc(const DeviceRect& box, DevicePoint start, DevicePoint end) {
    if (writer_)
        writer_->shape(emrArc, box, {start.x, start.y, end.x, end.y}, pen(), nullptr);
}

void TEnhMetaFileDC::pie(const DeviceRect& box, DevicePoint start, DevicePoint end) {
    if (writer_)
        writer_->shape(emrPie, box, {start.x, start.y, end.x, end.y}, pen(), &brush());
}

void TEnhMetaFileDC::fillRectangle(const DeviceRect& box, const BrushDescription& brush) {
    if (writer_)
        writer_->fillRectangle(box, brush);
}

void TEnhMetaFileDC::fillPolygon(const DevicePoint* points, int count, const BrushDescription& brush) {
    if (writer_)
        writer_->fillPolygon(points, count, brush);
}

void TEnhMetaFileDC::textOut(DevicePoint at, const char* text, std::size_t length) {
    // No font writes nothing.
    if (writer_ && font() != nullptr)
        writer_->text(at, text, length, *font());
}

std::unique_ptr<EnhancedMetafile> TEnhMetaFileDC::close() {
    if (!writer_)
        return nullptr;
    const std::unique_ptr<EmfWriter> writer = std::move(writer_);
    DeviceRect frame = frame_;
    if (!hasFrame_) {
        // Inclusive pixels to inclusive hundredths of a millimetre at the
        // reference's resolution.
        const DeviceRect b = writer->bounds();
        const auto x = [&](long long px) { return clampToInt(floorDiv(px * 2540, pixelsPerInch_)); };
        frame = DeviceRect{x(b.left), x(b.top), clampToInt(x(b.right + 1LL) - 1LL),
                           clampToInt(x(b.bottom + 1LL) - 1LL)};
    }
    return std::make_unique<EnhancedMetafile>(
        writer->finish(frame, widthInPixels_, heightInPixels_, widthInMillimetres_, heightInMillimetres_));
}

int toMetafileUnits(long long hundredthsOfMillimetre, int unitsPerInch) {
    double v = static_cast<double>(hundredthsOfMillimetre) * 0.39370078740157477;
    if (unitsPerInch != 1000)
        v = v * unitsPerInch / 1000;
    return static_cast<int>(std::clamp(std::trunc(v), double(INT_MIN), double(INT_MAX)));
}


namespace {

// Writes the Windows metafile while reading the enhanced one record by
// record. Objects go to the lowest free slot of the object table, as
// playback puts them. A clip lives between a saved and a restored state;
// after the restore the current objects and modes are selected again, and
// objects deleted while the state was saved go only then, since the saved
// state may still hold them.
class WmfWriter {
public:
    WmfWriter(const std::vector<uint8_t>& emf, int unitsPerInch);
    std::vector<uint8_t> result();

private:
    enum Kind : char { pen, brush, font };

    int16_t unit(double px) const {
        return static_cast<int16_t>(std::clamp(std::round(px * scale), double(INT16_MIN), double(INT16_MAX)));
    }
    void record(uint16_t function, const std::vector<int16_t>& params) {
        const auto words = static_cast<uint32_t>(3 + params.size());
        out.u32(words);
        out.u16(function);
        for (int16_t p : params)
            out.u16(static_cast<uint16_t>(p));
        maxRecord = std::max(maxRecord, words);
    }
    static void addColor(std::vector<int16_t>& params, uint32_t c) {
        params.push_back(static_cast<int16_t>(c & 0xffff));
        params.push_back(static_cast<int16_t>(c >> 16 & 0xff));
    }
    int createObject(Kind kind, uint16_t function, const std::vector<int16_t>& params);
    void deleteObject(int index) {
        record(metaDeleteObject, {static_cast<int16_t>(index)});
        objects[index] = false;
    }
    void select(int index) {
        record(metaSelectObject, {static_cast<int16_t>(index)});
        selected[kinds[index]] = index;
    }
    void setMode(uint16_t function, std::vector<int16_t> params) {
        modes[function] = params;
        record(function, params);
    }
    void convert(uint32_t type, std::size_t at, uint32_t size);
    void polyPoints(uint16_t function, std::size_t at, uint32_t size, bool small, bool bezier);
    void text(std::size_t at, uint32_t size);
    void createFont(std::size_t at, uint32_t size);
    // Bottom, right, top, left: the order the format keeps.
    std::vector<int16_t> rect(std::size_t at) const {
        return {unit(readI32(emf, at + 12)), unit(readI32(emf, at + 8)), unit(readI32(emf, at + 4)),
                unit(readI32(emf, at))};
    }
    // y then x.
    std::vector<int16_t> point(std::size_t at) const { return {unit(readI32(emf, at + 4)), unit(readI32(emf, at))}; }
    void restore();

    const std::vector<uint8_t>& emf;
    double scale = 1;
    Bytes out;
    uint32_t maxRecord = 0;
    std::vector<bool> objects;
    std::vector<Kind> kinds;
    std::map<uint32_t, int> handles;
    int nullPen = -1;
    int nullBrush = -1;
    int selected[3] = {-1, -1, -1};
    std::map<uint16_t, std::vector<int16_t>> modes;
    bool saved = false;
    std::vector<int> deferred;
    bool drawn = false;
};

int WmfWriter::createObject(Kind kind, uint16_t function, const std::vector<int16_t>& params) {
    record(function, params);
    auto free = std::find(objects.begin(), objects.end(), false);
    const auto index = static_cast<int>(free - objects.begin());
    if (free == objects.end()) {
        objects.push_back(true);
        kinds.push_back(kind);
    } else {
        *free = true;
        kinds[index] = kind;
    }
    return index;
}

WmfWriter::WmfWriter(const std::vector<uint8_t>& bytes, int unitsPerInch) : emf(bytes) {
    out.data.resize(18);
    const int widthPx = readI32(emf, 72);
    const int widthMm = readI32(emf, 80);
    if (widthPx > 0 && widthMm > 0)
        scale = unitsPerInch * (widthMm / 25.4) / widthPx;
    const DeviceRect frame{readI32(emf, 24), readI32(emf, 28), readI32(emf, 32), readI32(emf, 36)};
    const auto units = [&](long long v) {
        return static_cast<int16_t>(std::clamp(toMetafileUnits(v, unitsPerInch), INT16_MIN + 0, INT16_MAX + 0));
    };
    const int16_t left = units(frame.left);
    const int16_t top = units(frame.top);
    const int16_t width = units(static_cast<long long>(frame.right) - frame.left);
    const int16_t height = units(static_cast<long long>(frame.bottom) - frame.top);
    record(metaSetMapMode, {mmAnisotropic});
    record(metaSetWindowOrg, {top, left});
    record(metaSetWindowExt, {height, width});

    std::size_t at = read32(emf, 4);
    while (at + 8 <= emf.size()) {
        const uint32_t type = read32(emf, at);
        const uint32_t size = read32(emf, at + 4);
        if (size < 8 || size % 4 != 0 || size > emf.size() - at || type == emrEof)
            break;
        convert(type, at, size);
        at += size;
    }
    if (saved)
        restore();
    if (!drawn) {
        // Readers that size a picture by what it draws would find none: the
        // window is outlined with the null pen and filled with the null
        // brush, which shows nothing.
        const auto sum = [](int a, int b) { return static_cast<int16_t>(std::clamp(a + b, INT16_MIN + 0, INT16_MAX + 0)); };
        select(createObject(pen, metaCreatePenIndirect, {psNull, 0, 0, 0, 0}));
        select(createObject(brush, metaCreateBrushIndirect, {bsNull, 0, 0, 0}));
        record(metaRectangle, {sum(top, height), sum(left, width), top, left});
    }
}

void WmfWriter::restore() {
    record(metaRestoreDc, {-1});
    saved = false;
    for (int index : selected)
        if (index >= 0)
            record(metaSelectObject, {static_cast<int16_t>(index)});
    for (const auto& [function, params] : modes)
        record(function, params);
    for (int index : deferred)
        deleteObject(index);
    deferred.clear();
}

void WmfWriter::polyPoints(uint16_t function, std::size_t at, uint32_t size, bool small, bool bezier) {
    if (size < 28)
        return;
    const uint32_t count = read32(emf, at + 24);
    const std::size_t width = small ? 4 : 8;
    if (count > (size - 28) / width)
        return;
    std::vector<std::pair<double, double>> pts;
    for (uint32_t i = 0; i < count; ++i) {
        const std::size_t p = at + 28 + i * width;
        if (small)
            pts.emplace_back(readI16(emf, p), readI16(emf, p + 2));
        else
            pts.emplace_back(readI32(emf, p), readI32(emf, p + 4));
    }
    if (bezier && !pts.empty()) {
        std::vector<std::pair<double, double>> flat{pts[0]};
        constexpr int steps = 16;
        for (std::size_t i = 0; i + 3 < pts.size(); i += 3) {
            for (int s = 1; s <= steps; ++s) {
                const double t = double(s) / steps;
                const double u = 1 - t;
                const double w[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
                double x = 0, y = 0;
                for (int k = 0; k < 4; ++k) {
                    x += w[k] * pts[i + k].first;
                    y += w[k] * pts[i + k].second;
                }
                flat.emplace_back(x, y);
            }
        }
        pts = std::move(flat);
    }
    // A record counts its points in 16 bits; a long polyline goes in
    // pieces that share their end points.
    constexpr std::size_t piece = 8000;
    for (std::size_t first = 0; first < pts.size();) {
        const std::size_t last = function == metaPolygon ? std::min(pts.size(), std::size_t(INT16_MAX))
                                                         : std::min(pts.size(), first + piece);
        std::vector<int16_t> params{static_cast<int16_t>(last - first)};
        for (std::size_t i = first; i < last; ++i) {
            params.push_back(unit(pts[i].first));
            params.push_back(unit(pts[i].second));
        }
        record(function, params);
        if (last == pts.size() || function == metaPolygon)
            break;
        first = last - 1;
    }
}

void WmfWriter::createFont(std::size_t at, uint32_t size) {
    if (size < 12 + 92)
        return;
    const uint32_t ih = read32(emf, at + 8);
    const std::size_t f = at + 12;
    std::vector<int16_t> params{unit(readI32(emf, f)), unit(readI32(emf, f + 4)), 0, 0,
                                static_cast<int16_t>(readI32(emf, f + 16))};
    // Italic, underline, strike-out, character set, precisions, quality,
    // pitch: one byte each, two to a word.
    for (int i = 0; i < 8; i += 2)
        params.push_back(static_cast<int16_t>(emf[f + 20 + i] | emf[f + 21 + i] << 8));
    std::u16string face;
    for (int i = 0; i < faceNameLength; ++i) {
        const auto c = static_cast<char16_t>(emf[f + 28 + 2 * i] | emf[f + 29 + 2 * i] << 8);
        if (c == 0)
            break;
        face += c;
    }
    std::string name = utf16ToWindows1252(face);
    name.resize(faceNameLength, '\0');
    for (int i = 0; i < faceNameLength; i += 2)
        params.push_back(
            static_cast<int16_t>(static_cast<uint8_t>(name[i]) | static_cast<uint8_t>(name[i + 1]) << 8));
    handles[ih] = createObject(font, metaCreateFontIndirect, params);
}

void WmfWriter::text(std::size_t at, uint32_t size) {
    if (size < 76)
        return;
    const uint32_t chars = read32(emf, at + 44);
    const uint32_t offString = read32(emf, at + 48);
    if (chars > size || offString > size || chars * 2 > size - offString)
        return;
    std::u16string wide;
    for (uint32_t i = 0; i < chars; ++i)
        wide += static_cast<char16_t>(emf[at + offString + 2 * i] | emf[at + offString + 2 * i + 1] << 8);
    const std::string bytes = utf16ToWindows1252(wide);
    std::vector<int16_t> params = point(at + 36);
    params.push_back(static_cast<int16_t>(bytes.size()));
    // No options, so no rectangle; and no spacing array, with which
    // readers place every character on its own.
    params.push_back(0);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const auto low = static_cast<uint8_t>(bytes[i]);
        const uint8_t high = i + 1 < bytes.size() ? static_cast<uint8_t>(bytes[i + 1]) : 0;
        params.push_back(static_cast<int16_t>(low | high << 8));
    }
    record(metaExtTextOut, params);
}

void WmfWriter::convert(uint32_t type, std::size_t at, uint32_t size) {
    const auto arg = [&](int i) { return readI32(emf, at + 8 + 4 * i); };
    const auto word = [&](int i) { return static_cast<int16_t>(arg(i)); };
    if (size < 12)
        return;
    switch (type) {
    case emrLineTo:
    case emrPolyline:
    case emrPolyline16:
    case emrPolyBezier:
    case emrPolyBezier16:
    case emrPolygon:
    case emrPolygon16:
    case emrSetPixelV:
    case emrRectangle:
    case emrRoundRect:
    case emrArc:
    case emrPie:
    case emrExtTextOutW:
        drawn = true;
        break;
    default:
        break;
    }
    switch (type) {
    case emrSetRop2:
        setMode(metaSetRop2, {word(0)});
        break;
    case emrSetBkMode:
        setMode(metaSetBkMode, {word(0)});
        break;
    case emrSetPolyFillMode:
        setMode(metaSetPolyFillMode, {word(0)});
        break;
    case emrSetTextAlign:
        setMode(metaSetTextAlign, {word(0)});
        break;
    case emrSetTextColor: {
        std::vector<int16_t> params;
        addColor(params, static_cast<uint32_t>(arg(0)));
        setMode(metaSetTextColor, params);
        break;
    }
    case emrExtCreatePen:
        if (size >= 52) {
            const uint32_t style = static_cast<uint32_t>(arg(5)) & 0xf;
            std::vector<int16_t> params{static_cast<int16_t>(style == psDash ? psDash : psSolid),
                                        std::max<int16_t>(unit(arg(6)), 1), 0};
            addColor(params, static_cast<uint32_t>(arg(8)));
            handles[static_cast<uint32_t>(arg(0))] = createObject(pen, metaCreatePenIndirect, params);
        }
        break;
    case emrCreateBrushIndirect:
        if (size >= 24) {
            std::vector<int16_t> params{word(1)};
            addColor(params, static_cast<uint32_t>(arg(2)));
            params.push_back(0);
            handles[static_cast<uint32_t>(arg(0))] = createObject(brush, metaCreateBrushIndirect, params);
        }
        break;
    case emrExtCreateFontIndirectW:
        createFont(at, size);
        break;
    case emrSelectObject: {
        const auto ih = static_cast<uint32_t>(arg(0));
        if (ih == stockNullPen) {
            if (nullPen < 0)
                nullPen = createObject(pen, metaCreatePenIndirect, {psNull, 0, 0, 0, 0});
            select(nullPen);
        } else if (ih == stockNullBrush) {
            if (nullBrush < 0)
                nullBrush = createObject(brush, metaCreateBrushIndirect, {bsNull, 0, 0, 0});
            select(nullBrush);
        } else if (auto found = handles.find(ih); found != handles.end()) {
            select(found->second);
        }
        break;
    }
    case emrDeleteObject:
        if (auto found = handles.find(static_cast<uint32_t>(arg(0))); found != handles.end()) {
            if (saved)
                deferred.push_back(found->second);
            else
                deleteObject(found->second);
            handles.erase(found);
        }
        break;
    case emrIntersectClipRect:
        if (size >= 24) {
            if (!saved)
                record(metaSaveDc, {});
            saved = true;
            record(metaIntersectClipRect, rect(at + 8));
        }
        break;
    case emrExtSelectClipRgn:
        if (saved)
            restore();
        break;
    case emrMoveToEx:
        if (size >= 16)
            record(metaMoveTo, point(at + 8));
        break;
    case emrLineTo:
        if (size >= 16)
            record(metaLineTo, point(at + 8));
        break;
    case emrPolyline:
    case emrPolyline16:
        polyPoints(metaPolyline, at, size, type == emrPolyline16, false);
        break;
    case emrPolyBezier:
    case emrPolyBezier16:
        polyPoints(metaPolyline, at, size, type == emrPolyBezier16, true);
        break;
    case emrPolygon:
    case emrPolygon16:
        polyPoints(metaPolygon, at, size, type == emrPolygon16, false);
        break;
    case emrSetPixelV:
        if (size >= 20) {
            std::vector<int16_t> params;
            addColor(params, static_cast<uint32_t>(arg(2)));
            const auto p = point(at + 8);
            params.insert(params.end(), p.begin(), p.end());
            record(metaSetPixel, params);
        }
        break;
    case emrRectangle:
        if (size >= 24)
            record(metaRectangle, rect(at + 8));
        break;
    case emrRoundRect:
        if (size >= 32) {
            std::vector<int16_t> params{unit(arg(5)), unit(arg(4))};
            const auto r = rect(at + 8);
            params.insert(params.end(), r.begin(), r.end());
            record(metaRoundRect, params);
        }
        break;
    case emrArc:
    case emrPie:
        if (size >= 40) {
            std::vector<int16_t> params = point(at + 32);
            const auto start = point(at + 24);
            const auto r = rect(at + 8);
            params.insert(params.end(), start.begin(), start.end());
            params.insert(params.end(), r.begin(), r.end());
            record(type == emrArc ? metaArc : metaPie, params);
        }
        break;
    case emrExtTextOutW:
        text(at, size);
        break;
    default:
        break;
    }
}

std::vector<uint8_t> WmfWriter::result() {
    record(metaEof, {});
    Bytes header;
    header.u16(1); // in memory
    header.u16(9);
    header.u16(0x0300);
    header.u32(static_cast<uint32_t>(out.data.size() / 2));
    header.u16(static_cast<uint32_t>(objects.size()));
    header.u32(maxRecord);
    header.u16(0);
    std::copy(header.data.begin(), header.data.end(), out.data.begin());
    return std::move(out.data);
}

} // namespace

std::vector<uint8_t> windowsMetafileBits(const EnhancedMetafile& metafile, int unitsPerInch) {
    const std::vector<uint8_t>& bytes = metafile.bytes();
    if (bytes.size() < emfHeaderSize || read32(bytes, 0) != emrHeader || read32(bytes, 40) != emfSignature)
        return {};
    WmfWriter writer(bytes, unitsPerInch);
    return writer.result();
}

} // namespace platform
