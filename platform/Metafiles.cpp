// Recording into an enhanced metafile. Record numbers, layouts and stock
// objects are those of the published EMF format; all numbers are
// little-endian.
#include "platform/Metafiles.h"

#include "platform/MetafileFormat.h"
#include "platform/ScreenContext.h"
#include "platform/Windows1252.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>

namespace platform {

using namespace metafile_format;

namespace {

// The bounds of what was drawn: inclusive, empty until the first extent.
class Bounds {
public:
    // Both edges are inclusive, so right == left is one pixel wide and an inverted box is ignored.
    void add(long long left, long long top, long long right, long long bottom) {
        if (right < left || bottom < top)
            return;
        // The first extent replaces the box instead of widening it; otherwise the initial box
        // would be drawn into the bounds.
        if (empty_) {
            box_ = DeviceRect{clampToInt(left), clampToInt(top), clampToInt(right),
                              clampToInt(bottom)};
            empty_ = false;
            return;
        }
        box_.left = std::min(box_.left, clampToInt(left));
        box_.top = std::min(box_.top, clampToInt(top));
        box_.right = std::max(box_.right, clampToInt(right));
        box_.bottom = std::max(box_.bottom, clampToInt(bottom));
    }
    // `widen` is a long long, so widening points near the ends of int does not overflow before
    // add() clamps the result.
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

inline long long ceilDiv(long long a, long long b) {
    // Rounding up is rounding the negated value down: for 7 / 2, floorDiv(-7, 2) is -4 and the
    // answer 4. The divisor is positive in every call here.
    return -floorDiv(-a, b);
}

// What was drawn, on the plane that readers draw on, in half pixels: a line
// of width w covers w / 2 on either side of its points, its round caps and
// joins included. Empty until the first extent.
class DrawnExtent {
public:
    // Unlike Bounds::add, this takes the edges as they come and does not clamp them; clamping
    // waits until they are converted back to pixels or hundredths.
    void add(long long left, long long top, long long right, long long bottom) {
        if (empty_) {
            left_ = left, top_ = top, right_ = right, bottom_ = bottom;
            empty_ = false;
            return;
        }
        left_ = std::min(left_, left);
        top_ = std::min(top_, top);
        right_ = std::max(right_, right);
        bottom_ = std::max(bottom_, bottom);
    }
    // Points each widened by `width` half pixels on every side.
    void addPoints(const DevicePoint* xy, int count, long long width) {
        // Half pixels keep odd widths exact: a point at 10 with width 3 covers 17 to 23, that is
        // 8.5 to 11.5, which pixels() rounds outwards to 8 and 12.
        for (int i = 0; i < count; ++i)
            add(2LL * xy[i].x - width, 2LL * xy[i].y - width, 2LL * xy[i].x + width, 2LL * xy[i].y + width);
    }
    // The smallest rectangle of whole pixels around it; (0, 0, -1, -1) when
    // empty, as the platform answers for an empty metafile.
    DeviceRect pixels() const {
        if (empty_)
            return DeviceRect{0, 0, -1, -1};
        return DeviceRect{clampToInt(floorDiv(left_, 2)), clampToInt(floorDiv(top_, 2)),
                          clampToInt(ceilDiv(right_, 2)), clampToInt(ceilDiv(bottom_, 2))};
    }
    // In hundredths of a millimetre at `pixelsPerInch`, rounded outwards;
    // (0, 0, -1, -1) when empty.
    DeviceRect hundredths(int pixelsPerInch) const {
        if (empty_)
            return DeviceRect{0, 0, -1, -1};
        // An inch is 2540 hundredths of a millimetre, hence 1270 for a half pixel. At 96 pixels
        // per inch, 192 half pixels give 192 * 1270 / 96 = 2540. Multiplying before dividing keeps
        // the rounding to one step.
        return DeviceRect{clampToInt(floorDiv(left_ * 1270, pixelsPerInch)),
                          clampToInt(floorDiv(top_ * 1270, pixelsPerInch)),
                          clampToInt(ceilDiv(right_ * 1270, pixelsPerInch)),
                          clampToInt(ceilDiv(bottom_ * 1270, pixelsPerInch))};
    }

private:
    long long left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    bool empty_ = true;
};

// These are the five fields that realiseFont writes, so fonts equal here would give the same
// record. A field added to the record must be added here too, or a change in it would go
// unwritten.
bool sameFont(const FontDescription& a, const FontDescription& b) {
    return a.height == b.height && a.weight == b.weight && a.italic == b.italic &&
           a.underline == b.underline && a.faceName == b.faceName;
}

} // namespace

// Writes the enhanced metafile's records as the calls come, object handles
// and bounds included; the header is filled in last.
class EmfWriter {
public:
    EmfWriter() {
        // Room for the header is set aside first, so that the records land at their final offsets
        // and finish() can copy the header over it. The header counts as a record, hence the 1.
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
    // The clip record intersects with whatever clip is in force, so the earlier one has to be
    // lifted first; without that a second clip could only shrink the first.
    void clip(const DeviceRect& box) {
        unclip();
        rectangleRecord(emrIntersectClipRect, box, {});
        clipped = true;
    }
    void unclip() {
        // A region of no bytes with the copy mode removes the clip. The record is skipped when no
        // clip was written.
        if (clipped)
            simple(emrExtSelectClipRgn, {0, rgnCopy});
        clipped = false;
    }

    // The move is written with the line that follows it, after the line's
    // pen: some readers lose a line whose pen comes between the two.
    void moveTo(DevicePoint to) {
        // Several moves in a row leave one record, for the last of them.
        position = to;
        movePending = true;
    }
    void lineTo(DevicePoint to, const PenDescription& pen) {
        realisePen(pen);
        if (movePending)
            simple(emrMoveToEx, {uint32_t(position.x), uint32_t(position.y)});
        movePending = false;
        // `position` follows the end of the line, as the reader's own current position does, so
        // connected lines need no further move record.
        const DevicePoint ends[] = {position, to};
        drawn_.addPoints(ends, 2, width(pen));
        position = to;
        simple(emrLineTo, {uint32_t(to.x), uint32_t(to.y)});
    }
    void polyline(uint32_t type32, uint32_t type16, const DevicePoint* xy, int count,
                  const PenDescription& pen) {
        if (count <= 0)
            return;
        realisePen(pen);
        points(type32, type16, xy, count, width(pen));
    }
    void setPixel(DevicePoint at, ColorValue color) {
        // A pixel is a square of two half pixels a side, from its left top corner.
        drawn_.add(2LL * at.x, 2LL * at.y, 2LL * at.x + 2, 2LL * at.y + 2);
        simple(emrSetPixelV, {uint32_t(at.x), uint32_t(at.y), color & 0xffffff});
    }
    // A rectangle, a rounded one or a pie: outlined with the pen and filled
    // with the brush; an arc only outlined.
    void shape(uint32_t type, const DeviceRect& box, std::initializer_list<int32_t> more,
               const PenDescription& pen, const BrushDescription* brush) {
        // Pen and brush records have to stand before the record that draws with them, and must be
        // complete before begin() opens it, since records do not nest.
        realisePen(pen);
        if (brush != nullptr)
            realiseBrush(*brush);
        const long long w = width(pen);
        drawn_.add(2LL * box.left - w, 2LL * box.top - w, 2LL * box.right + w, 2LL * box.bottom + w);
        rectangleRecord(type, box, more);
    }
    // A fill from 0 to 10 is written as a rectangle from 0 to 11, which covers pixels 0 to 9 under
    // the null pen. The 1LL makes the sum a long long, so an edge at the largest int is clamped
    // instead of wrapping.
    void fillRectangle(const DeviceRect& box, const BrushDescription& brush) {
        realisePen(PenDescription{PenStyle::null, 0, 0});
        realiseBrush(brush);
        // With the null pen a rectangle leaves its right column and bottom
        // row unpainted; the context's fill covers up to the edge before.
        const DeviceRect written{box.left, box.top, clampToInt(box.right + 1LL), clampToInt(box.bottom + 1LL)};
        drawn_.add(2LL * written.left, 2LL * written.top, 2LL * written.right, 2LL * written.bottom);
        rectangleRecord(emrRectangle, written, {});
    }
    void fillPolygon(const DevicePoint* xy, int count, const BrushDescription& brush) {
        if (count <= 0)
            return;
        realisePen(PenDescription{PenStyle::null, 0, 0});
        realiseBrush(brush);
        // The fill mode is written once, before the first polygon, because mode() drops repeats
        // and no other value is used.
        mode(polyFill, emrSetPolyFillMode, winding);
        points(emrPolygon, emrPolygon16, xy, count, 0);
    }
    // Measured with the font the context has selected.
    void text(DevicePoint at, const char* bytes, std::size_t length, const Font& font);

    std::vector<uint8_t> finish(const DeviceRect& frame, int widthPx, int heightPx, int widthMm,
                                int heightMm);
    // In hundredths of a millimetre, the whole width of every line in it.
    DeviceRect frame(int pixelsPerInch) const { return drawn_.hundredths(pixelsPerInch); }

private:
    // Opens a record with its type and a size of 0, and answers its offset. The caller appends the
    // fields and passes the offset to end(), which fills in the size once it is known.
    std::size_t begin(uint32_t type) {
        const std::size_t at = out.data.size();
        out.u32(type);
        out.u32(0);
        return at;
    }
    void end(std::size_t at) {
        // EMF records are multiples of four bytes long. The padding comes before the size is
        // patched and so is counted in it.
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
        // `current` is empty at first, so the first setting is written even when it equals the
        // reader's default.
        if (current == value)
            return;
        current = value;
        simple(type, {value});
    }

    uint32_t allocateHandle() {
        // Entry 0 stands for the metafile itself and stays taken, so the search starts at 1 and
        // takes the lowest free handle. The index is computed before push_back, which may
        // invalidate the iterator.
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
        // The new object is selected before the old one is deleted, because a selected object must
        // not be deleted. The old handle is still taken while the new one is allocated, so
        // successive pens alone use handles 1, 2, 1, 2.
        simple(emrSelectObject, {handle});
        if (selected != 0) {
            simple(emrDeleteObject, {selected});
            handles[selected] = false;
        }
        // Stock objects have the top bit set and are not ours to delete; they are kept as 0, which
        // the test above passes over.
        selected = handle & 0x80000000 ? 0 : handle;
    }

    void realisePen(const PenDescription& pen);
    void realiseBrush(const BrushDescription& brush);
    void realiseFont(const FontDescription& font);
    // A point list: the 16-bit form when every coordinate fits.
    void points(uint32_t type32, uint32_t type16, const DevicePoint* xy, int count,
                long long width);
    void rectangleRecord(uint32_t type, const DeviceRect& box, std::initializer_list<int32_t> more);

    // Matches realisePen, which writes a width of at least 1, so that the recorded extent covers
    // what the pen paints. The null pen adds nothing.
    static long long width(const PenDescription& pen) {
        return pen.style == PenStyle::null ? 0 : std::max(pen.width, 1);
    }

    Bytes out;
    uint32_t records = 0;
    // One flag per handle, true while taken. The table does not shrink, so its size at the end is
    // the highest handle used plus one, which the header states.
    std::vector<bool> handles{true};
    DrawnExtent drawn_;
    DevicePoint position;
    bool movePending = false;

    // What the reader has selected at this point of the file; empty until the first use. The
    // handle beside it is 0 when there is no object of ours to delete.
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
    // Pens are written when something is drawn with them and not when they are selected, so a pen
    // that draws nothing leaves no records.
    if (pen == wanted)
        return;
    pen = wanted;
    if (wanted.style == PenStyle::null) {
        replace(penHandle, stockNullPen);
        return;
    }
    const uint32_t handle = allocateHandle();
    // After the handle come the offsets and sizes of a brush bitmap, then style, width, brush
    // style, colour, hatch and the count of dash entries. The field order is fixed by the format.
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
    // The stock null brush needs no create record, and replace() still deletes the brush selected
    // before.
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
    // Other than pen and brush, the font has no stock case: a changed description creates a new
    // object each time.
    font = wanted;
    const uint32_t handle = allocateHandle();
    const std::size_t at = begin(emrExtCreateFontIndirectW);
    out.u32(handle);
    out.i32(-wanted.height); // a character height, not a cell height
    // Cell width, escapement and orientation: 0 leaves the width to the font and the text level.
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
    // The name field is 32 UTF-16 units long whatever the name. resize() cuts a longer name to 31
    // or pads a shorter one with zeros, which also makes face[i] valid for the whole loop, and the
    // last unit is the closing zero.
    face.resize(faceNameLength - 1);
    for (int i = 0; i < faceNameLength; ++i)
        out.u16(i < faceNameLength - 1 ? face[i] : 0);
    end(at);
    replace(fontHandle, handle);
}

void EmfWriter::points(uint32_t type32, uint32_t type16, const DevicePoint* xy, int count,
                       long long width) {
    // One coordinate outside -32768 to 32767 puts the whole list in the 32-bit form, since the
    // record type fixes the size of all its points.
    const bool small = std::all_of(xy, xy + count,
                                   [](const DevicePoint& p) { return fits16(p.x) && fits16(p.y); });
    // The record states the bounds of the bare points, while the drawing's extent is widened by
    // the pen.
    Bounds own;
    own.addPoints(xy, count, 0);
    drawn_.addPoints(xy, count, width);
    const std::size_t at = begin(small ? type16 : type32);
    out.rect(own.box());
    out.u32(static_cast<uint32_t>(count));
    for (int i = 0; i < count; ++i) {
        if (small) {
            // Negative coordinates keep their two's complement bits: -1 is written as 0xFFFF, and
            // a reader takes it as signed.
            out.u16(static_cast<uint16_t>(xy[i].x));
            out.u16(static_cast<uint16_t>(xy[i].y));
        } else {
            out.i32(xy[i].x);
            out.i32(xy[i].y);
        }
    }
    end(at);
}

void EmfWriter::rectangleRecord(uint32_t type, const DeviceRect& box,
                                std::initializer_list<int32_t> more) {
    const std::size_t at = begin(type);
    out.rect(box);
    for (int32_t v : more)
        out.i32(v);
    end(at);
}

void EmfWriter::text(DevicePoint at, const char* bytes, std::size_t length, const Font& measuring) {
    // The font record is finished before the text record is opened below.
    realiseFont(measuring.description());
    const std::u16string wide = windows1252ToUtf16(std::string(bytes, length));
    advances.clear();
    long long extent = 0;
    for (std::size_t i = 0; i < length; ++i) {
        // There is one advance per input byte, while the string length below is that of the
        // converted text. The two must agree, so the conversion has to yield one UTF-16 unit for
        // each byte.
        advances.push_back(measuring.advance(static_cast<unsigned char>(bytes[i])));
        extent += advances.back();
    }
    const TextMetrics m = measuring.metrics();
    // Uses the alignment last written to the file. Under baseline alignment at y 100 with an
    // ascent of 12 the text's top is 88; under top alignment, or none written yet, it is y itself.
    const long long top =
        align == uint32_t(taBaseline) ? static_cast<long long>(at.y) - m.ascent : at.y;
    Bounds own;
    // An empty string still gets its record, with empty bounds, but adds nothing to the drawing's
    // extent.
    if (length > 0) {
        // The record's bounds are inclusive, hence the two subtractions of 1; the extent on the
        // next line is kept by its outer edges and takes none.
        own.add(at.x, top, at.x + extent - 1, top + m.ascent + m.descent - 1);
        drawn_.add(2LL * at.x, 2 * top, 2 * (at.x + extent), 2 * (top + m.ascent + m.descent));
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
    const std::size_t fixedPart = extTextOutFixedPart;
    // The string is padded to a multiple of four so that the advances are aligned: 3 characters
    // take 6 bytes, padded to 8, and the advances start at 76 + 8 = 84 from the start of the
    // record.
    const std::size_t stringBytes = (wide.size() * 2 + 3) / 4 * 4;
    out.u32(static_cast<uint32_t>(fixedPart));
    out.u32(0); // no options
    out.rect(DeviceRect{0, 0, -1, -1});
    out.u32(static_cast<uint32_t>(fixedPart + stringBytes));
    for (char16_t c : wide)
        out.u16(c);
    // Must add as many bytes as stringBytes allowed for, or the offset written above would miss
    // the advances. It does, as the fixed part is itself a multiple of four.
    while ((out.data.size() - start) % 4 != 0)
        out.u8(0);
    for (int32_t advance : advances)
        out.i32(advance);
    end(start);
}

std::vector<uint8_t> EmfWriter::finish(const DeviceRect& frame, int widthPx, int heightPx,
                                       int widthMm, int heightMm) {
    // The end record comes before the header is built, so that the total size and record count
    // below include it.
    const std::size_t eof = begin(emrEof);
    out.u32(0);
    out.u32(eofPaletteOffset);
    // The last word repeats the record's size: 8 bytes of type and size and three words make 20.
    out.u32(eofRecordSize);
    end(eof);

    // The fields below add up to the 88 bytes the constructor set aside. A field added or dropped
    // would shift the ones the readers find by fixed offset, or overwrite the first record.
    Bytes header;
    header.u32(emrHeader);
    header.u32(emfHeaderSize);
    header.rect(drawn_.pixels());
    header.rect(frame);
    header.u32(emfSignature);
    header.u32(emfVersion);
    header.u32(static_cast<uint32_t>(out.data.size()));
    header.u32(records);
    // The size of the handle table, counting the reserved entry 0.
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
    // The bytes are moved out, so the writer is spent after this call.
    return std::move(out.data);
}

DeviceRect EnhancedMetafile::rectangleAt(std::size_t offset) const {
    // The callers' offsets are 8 and 24, so a full header of 88 bytes is enough for the four
    // numbers read here. Shorter data answers the empty rectangle.
    if (bytes_.size() < emfHeaderSize)
        return DeviceRect{0, 0, -1, -1};
    return DeviceRect{readI32(bytes_, offset), readI32(bytes_, offset + 4),
                      readI32(bytes_, offset + 8), readI32(bytes_, offset + 12)};
}

DeviceRect EnhancedMetafile::bounds() const {
    return rectangleAt(emfBoundsAt);
}

DeviceRect EnhancedMetafile::frame() const {
    return rectangleAt(emfFrameAt);
}

// The reference context itself is not read: the device measures are ScreenContext's constants,
// copied here for use at close().
TEnhMetaFileDC::TEnhMetaFileDC(const ScreenContext&)
    : pixelsPerInch_(ScreenContext::pixelsPerInch), widthInPixels_(ScreenContext::widthInPixels),
      heightInPixels_(ScreenContext::heightInPixels),
      widthInMillimetres_(ScreenContext::widthInMillimetres),
      heightInMillimetres_(ScreenContext::heightInMillimetres),
      writer_(std::make_unique<EmfWriter>()) {}

TEnhMetaFileDC::TEnhMetaFileDC(const ScreenContext& reference, const DeviceRect& frame)
    : TEnhMetaFileDC(reference) {
    hasFrame_ = true;
    frame_ = frame;
}

// Defined here because destroying the writer needs the complete type of EmfWriter.
TEnhMetaFileDC::~TEnhMetaFileDC() = default;

// In this and the methods below, writer_ is null once close() has run. State setters then still
// update the base class and answer the earlier value, while drawing calls write nothing.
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
    // Keeps the context's position in step with the writer's own, so position() answers the same
    // whether or not anything is recorded.
    setPosition(to);
}

// The context's pen goes along with each drawing call, and the writer decides whether it needs new
// records.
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
    // The numbers after the box are the start and end points in the order the arc and pie records
    // hold them. An arc passes no brush, so none is written for it.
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

void TEnhMetaFileDC::fillPolygon(const DevicePoint* points, int count,
                                 const BrushDescription& brush) {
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
    // Taking the writer out of the member is what marks the context closed: a second close()
    // answers null.
    const std::unique_ptr<EmfWriter> writer = std::move(writer_);
    DeviceRect frame = frame_;
    // Without a frame from the constructor, the frame is the extent of what was drawn, known now
    // that recording has ended. An empty drawing then gets (0, 0, -1, -1).
    if (!hasFrame_) {
        frame = writer->frame(pixelsPerInch_);
    }
    return std::make_unique<EnhancedMetafile>(writer->finish(
        frame, widthInPixels_, heightInPixels_, widthInMillimetres_, heightInMillimetres_));
}

} // namespace platform
