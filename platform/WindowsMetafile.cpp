// Turning an enhanced metafile into a Windows metafile, record by record.
// Record numbers, layouts and stock objects are those of the published EMF
// and WMF formats; all numbers are little-endian.
#include "platform/Metafiles.h"

#include "platform/MetafileFormat.h"
#include "platform/Windows1252.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

namespace platform {

using namespace metafile_format;

// Converts an enhanced metafile into the bytes of a Windows metafile. windowsMetafileBits checks
// the header and builds a WmfWriter, whose constructor does the whole conversion: it writes the
// window records, then passes each source record to convert, which appends its counterpart to the
// output. The writer mirrors the object table, selections and modes a player would have, because
// object numbers are implied by the order of creation and state must be repeated after a clip
// ends. result then adds the end record and fills in the header, and is called once, last.
int toMetafileUnits(long long hundredthsOfMillimetre, int unitsPerInch) {
    double v = static_cast<double>(hundredthsOfMillimetre) * 0.39370078740157477;
    if (unitsPerInch != 1000)
        v = v * unitsPerInch / 1000;
    return static_cast<int>(std::clamp(std::trunc(v), double(INT_MIN), double(INT_MAX)));
}

namespace {

// A line of more dashes than this is drawn solid: no reader is given
// millions of records for one line.
constexpr double mostDashes = 100000;

// Writes the Windows metafile while reading the enhanced one record by
// record. Objects go to the lowest free slot of the object table, as
// playback puts them. A clip lives between a saved and a restored state;
// after the restore the current objects and modes are selected again, and
// objects deleted while the state was saved go only then, since the saved
// state may still hold them. A dashed pen becomes a solid one that draws
// each dash as a line of its own: readers draw a dashed pen wider than a
// unit solid, and some draw any dashed pen solid.
class WmfWriter {
public:
    WmfWriter(const std::vector<uint8_t>& emf, int unitsPerInch);
    std::vector<uint8_t> result();

private:
    enum Kind : char { pen, brush, font };

    // Clamped because the target format keeps coordinates in 16 bits; a far-off point lands on the
    // edge of the range instead of wrapping round.
    int16_t unit(double px) const {
        return static_cast<int16_t>(
            std::clamp(std::round(px * scale), double(INT16_MIN), double(INT16_MAX)));
    }
    void record(uint16_t function, const std::vector<int16_t>& params) {
        // The length counts 16-bit words and includes the head: two for the length itself and one
        // for the function. Two parameters thus give 5.
        const auto words = static_cast<uint32_t>(3 + params.size());
        out.u32(words);
        out.u16(function);
        for (int16_t p : params)
            out.u16(static_cast<uint16_t>(p));
        maxRecord = std::max(maxRecord, words);
    }
    // Splits the colour into low and high word and drops the top byte: 0x00336699 becomes 0x6699
    // and 0x0033.
    static void addColor(std::vector<int16_t>& params, uint32_t c) {
        params.push_back(static_cast<int16_t>(c & 0xffff));
        params.push_back(static_cast<int16_t>(c >> 16 & 0xff));
    }
    int createObject(Kind kind, uint16_t function, const std::vector<int16_t>& params);
    // Frees the slot but keeps it in the table, so that the numbers of the later objects do not
    // shift.
    void deleteObject(int index) {
        record(metaDeleteObject, {static_cast<int16_t>(index)});
        objects[index] = false;
    }
    void select(int index) {
        record(metaSelectObject, {static_cast<int16_t>(index)});
        selected[kinds[index]] = index;
    }
    // The dash length of the selected pen in enhanced-metafile units; 0
    // when it draws solid.
    double dashLength() const { return selected[pen] >= 0 ? dashes[selected[pen]] : 0; }
    // False, with nothing written, for a line of more dashes than a
    // reader can be given: it is drawn solid then.
    bool dashed(const std::vector<std::pair<double, double>>& pts, double length);
    bool dashedRectangle(std::size_t at, double length);
    // Remembers the latest parameters per function, so that restore can write them again.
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
    std::vector<int16_t> point(std::size_t at) const {
        return {unit(readI32(emf, at + 4)), unit(readI32(emf, at))};
    }
    void restore();

    // A reference, so the source bytes must outlive the writer.
    const std::vector<uint8_t>& emf;
    // Target units per source pixel; stays 1 when the header gives no usable device size.
    double scale = 1;
    // The output, with room for the file header at its front until result fills it in.
    Bytes out;
    // The longest record in words, which the file header states.
    uint32_t maxRecord = 0;
    // One flag per slot of the object table, true while it is in use; kinds and dashes run
    // parallel to it.
    std::vector<bool> objects;
    std::vector<Kind> kinds;
    std::vector<double> dashes;
    // The current position, in enhanced-metafile units.
    std::pair<double, double> position{0, 0};
    // From the source's object handles to slots in the object table.
    std::map<uint32_t, int> handles;
    // Slots of the stock pen and brush, made on first use and then shared; -1 until then.
    int nullPen = -1;
    int nullBrush = -1;
    // The selected slot for each Kind, used as the index; -1 before the first selection.
    int selected[3] = {-1, -1, -1};
    std::map<uint16_t, std::vector<int16_t>> modes;
    // True between a SaveDc record and its RestoreDc, that is, while a clip is in force.
    bool saved = false;
    // Slots whose deletion waits for restore. They stay occupied until then, so createObject does
    // not hand them out.
    std::vector<int> deferred;
    bool drawn = false;
};

int WmfWriter::createObject(Kind kind, uint16_t function, const std::vector<int16_t>& params) {
    record(function, params);
    // The slot found must be the one a player picks, since the record does not carry it. With 0, 1
    // and 2 in use and 1 deleted, the next object gets 1 again.
    auto free = std::find(objects.begin(), objects.end(), false);
    const auto index = static_cast<int>(free - objects.begin());
    if (free == objects.end()) {
        objects.push_back(true);
        kinds.push_back(kind);
        dashes.push_back(0);
    } else {
        *free = true;
        kinds[index] = kind;
        // The slot may have held a dashed pen before.
        dashes[index] = 0;
    }
    return index;
}

WmfWriter::WmfWriter(const std::vector<uint8_t>& bytes, int unitsPerInch) : emf(bytes) {
    // Keeps room for the 18-byte file header, whose sizes are known only at the end.
    out.data.resize(18);
    const int widthPx = readI32(emf, emfDevicePixelsAt);
    const int widthMm = readI32(emf, emfDeviceMillimetresAt);
    // A device 1920 pixels and 508 millimetres wide is 20 inches across; at 1000 units per inch
    // that makes 20000 / 1920, about 10.42 units per pixel.
    if (widthPx > 0 && widthMm > 0)
        scale = unitsPerInch * (widthMm / 25.4) / widthPx;
    const DeviceRect frame{readI32(emf, emfFrameAt), readI32(emf, emfFrameAt + 4),
                           readI32(emf, emfFrameAt + 8), readI32(emf, emfFrameAt + 12)};
    const auto units = [&](long long v) {
        return static_cast<int16_t>(
            std::clamp(toMetafileUnits(v, unitsPerInch), INT16_MIN + 0, INT16_MAX + 0));
    };
    const int16_t left = units(frame.left);
    const int16_t top = units(frame.top);
    // Subtracts in 64 bits, as the difference of two extreme 32-bit edges does not fit an int.
    const int16_t width = units(static_cast<long long>(frame.right) - frame.left);
    const int16_t height = units(static_cast<long long>(frame.bottom) - frame.top);
    record(metaSetMapMode, {mmAnisotropic});
    // The format takes y before x, and height before width.
    record(metaSetWindowOrg, {top, left});
    record(metaSetWindowExt, {height, width});

    std::size_t at = read32(emf, emfHeaderSizeAt);
    while (at + 8 <= emf.size()) {
        const uint32_t type = read32(emf, at);
        const uint32_t size = read32(emf, at + 4);
        // A size below 8 could stop the loop from advancing, and one past the end would read
        // beyond the data. Such a record ends the conversion, and what was written up to there is
        // kept.
        if (size < 8 || size % 4 != 0 || size > emf.size() - at || type == emrEof)
            break;
        convert(type, at, size);
        at += size;
    }
    // A clip still open at the end is closed, so that the saved state is matched and deferred
    // deletions are written.
    if (saved)
        restore();
    if (!drawn) {
        // Readers that size a picture by what it draws would find none: the
        // window is outlined with the null pen and filled with the null
        // brush, which shows nothing.
        const auto sum = [](int a, int b) {
            return static_cast<int16_t>(std::clamp(a + b, INT16_MIN + 0, INT16_MAX + 0));
        };
        select(createObject(pen, metaCreatePenIndirect, {psNull, 0, 0, 0, 0}));
        select(createObject(brush, metaCreateBrushIndirect, {bsNull, 0, 0, 0}));
        record(metaRectangle, {sum(top, height), sum(left, width), top, left});
    }
}

void WmfWriter::restore() {
    record(metaRestoreDc, {-1});
    saved = false;
    // Selections made since the save are lost in the player but still hold in the source, so the
    // current ones are written again.
    for (int index : selected)
        if (index >= 0)
            record(metaSelectObject, {static_cast<int16_t>(index)});
    for (const auto& [function, params] : modes)
        record(function, params);
    // Comes last: by now the player has the current objects selected instead of those the saved
    // state brought back.
    for (int index : deferred)
        deleteObject(index);
    deferred.clear();
}

// Dashes and gaps alike as long as `length`, the pattern running on
// across the corners.
bool WmfWriter::dashed(const std::vector<std::pair<double, double>>& pts, double length) {
    double total = 0;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
        total += std::hypot(pts[i + 1].first - pts[i].first, pts[i + 1].second - pts[i].second);
    // Written as a negation so that a length that is not a number also gives up, before anything
    // is written.
    if (!(total <= mostDashes * length))
        return false;
    // The first element counts the points that follow, which is the layout of a polyline record.
    std::vector<int16_t> dash{0};
    const auto add = [&](double x, double y) {
        dash.push_back(unit(x));
        dash.push_back(unit(y));
        ++dash[0];
    };
    const auto flush = [&] {
        // A dash of a single point has no extent and is dropped.
        if (dash[0] >= 2)
            record(metaPolyline, dash);
        dash.assign(1, 0);
    };
    bool on = true;
    // What remains of the current dash or gap; it carries over from one segment to the next.
    double left = length;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const auto [ax, ay] = pts[i];
        const auto [bx, by] = pts[i + 1];
        const double d = std::hypot(bx - ax, by - ay);
        // A segment without length has no direction, and the steps below divide by d.
        if (!(d > 0) || !std::isfinite(d))
            continue;
        if (on && dash[0] == 0)
            add(ax, ay);
        double t = 0;
        // With dashes of 3 and a segment of 10, the changes fall at 3, 6 and 9: lines run from 0
        // to 3 and from 6 to 9, and the gap begun at 9 has 2 left for the next segment.
        while (d - t > left) {
            t += left;
            const double x = ax + (bx - ax) * t / d, y = ay + (by - ay) * t / d;
            // The point ends a dash when the pen is on and starts the next one when it is off.
            add(x, y);
            if (on)
                flush();
            on = !on;
            left = length;
        }
        left -= d - t;
        // A dash that reaches a corner takes it as a point and bends round it.
        if (on)
            add(bx, by);
    }
    if (on)
        flush();
    return true;
}

// Filled with the null pen, then outlined dash by dash.
bool WmfWriter::dashedRectangle(std::size_t at, double length) {
    const double l = readI32(emf, at), t = readI32(emf, at + 4);
    // The right and bottom edges lie just outside the rectangle, so its outline runs one pixel
    // further in.
    const double r = readI32(emf, at + 8) - 1.0, b = readI32(emf, at + 12) - 1.0;
    // Tested before the filling is written, so that false leaves the output untouched and the
    // caller can draw the rectangle whole.
    if (!(2 * (std::fabs(r - l) + std::fabs(b - t)) <= mostDashes * length))
        return false;
    // Remembered because selecting the null pen replaces selected[pen], and the dashes need the
    // real one again.
    const int dashedPen = selected[pen];
    if (selected[brush] != nullBrush) {
        if (nullPen < 0)
            nullPen = createObject(pen, metaCreatePenIndirect, {psNull, 0, 0, 0, 0});
        select(nullPen);
        record(metaRectangle, rect(at));
        select(dashedPen);
    }
    // The first corner is repeated to close the outline.
    return dashed({{l, t}, {r, t}, {r, b}, {l, b}, {l, t}}, length);
}

void WmfWriter::polyPoints(uint16_t function, std::size_t at, uint32_t size, bool small,
                           bool bezier) {
    // The points start 28 bytes in, after type, size, bounding box and count.
    if (size < 28)
        return;
    const uint32_t count = read32(emf, at + 24);
    const std::size_t width = small ? 4 : 8;
    // Dividing the room instead of multiplying the count avoids an overflow. A record of 44 bytes
    // has room for 16 / 4 = 4 small points.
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
    // Curves are flattened into 16 straight lines each. Neighbouring curves share a point, hence
    // the step of 3: seven points are two curves and give 1 + 32 points. Points left over that
    // make no full curve are dropped.
    if (bezier && !pts.empty()) {
        std::vector<std::pair<double, double>> flat{pts[0]};
        constexpr int steps = 16;
        for (std::size_t i = 0; i + 3 < pts.size(); i += 3) {
            for (int s = 1; s <= steps; ++s) {
                const double t = double(s) / steps;
                const double u = 1 - t;
                // The cubic Bezier weights, which add up to 1; at the middle they are 1/8, 3/8,
                // 3/8 and 1/8.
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
    // Polygons do not go this way: they are written whole, and since the pen itself was created
    // solid, their outline is solid too.
    if (function == metaPolyline && dashLength() > 0 && dashed(pts, dashLength()))
        return;
    // A record counts its points in 16 bits; a long polyline goes in
    // pieces that share their end points.
    constexpr std::size_t piece = 8000;
    // A polyline of 20000 points gives the ranges 0 to 7999, 7999 to 15998 and 15998 to 19999. A
    // polygon closes itself and cannot be split this way, so it is one record of at most 32767
    // points.
    for (std::size_t first = 0; first < pts.size();) {
        const std::size_t last = function == metaPolygon
                                     ? std::min(pts.size(), std::size_t(INT16_MAX))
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
    // The head and the handle take 12 bytes; the fixed font description with its face name takes
    // 92.
    if (size < 12 + 92)
        return;
    const uint32_t ih = read32(emf, at + 8);
    const std::size_t f = at + 12;
    std::vector<int16_t> params{unit(readI32(emf, f)), unit(readI32(emf, f + 4)), 0, 0,
                                static_cast<int16_t>(readI32(emf, f + 16))};
    // Italic, underline, strike-out, character set, precisions, quality,
    // pitch: one byte each, two to a word.
    for (int i = 0; i < 8; i += 2)
        params.push_back(static_cast<int16_t>(read16(emf, f + 20 + i)));
    std::u16string face;
    for (int i = 0; i < faceNameLength; ++i) {
        const auto c = static_cast<char16_t>(read16(emf, f + 28 + 2 * i));
        if (c == 0)
            break;
        face += c;
    }
    std::string name = utf16ToWindows1252(face);
    // Conversion gives one byte per character, so this only pads: the name field is written at its
    // full length.
    name.resize(faceNameLength, '\0');
    for (int i = 0; i < faceNameLength; i += 2)
        params.push_back(static_cast<int16_t>(readLittleEndian16(name.data() + i)));
    handles[ih] = createObject(font, metaCreateFontIndirect, params);
}

void WmfWriter::text(std::size_t at, uint32_t size) {
    if (size < 76)
        return;
    const uint32_t chars = read32(emf, at + 44);
    const uint32_t offString = read32(emf, at + 48);
    // The string's offset counts from the start of the record. It is compared with the size first,
    // so that the subtraction cannot wrap.
    if (chars > size || offString > size || chars * 2 > size - offString)
        return;
    std::u16string wide;
    for (uint32_t i = 0; i < chars; ++i)
        wide += static_cast<char16_t>(read16(emf, at + offString + 2 * i));
    const std::string bytes = utf16ToWindows1252(wide);
    std::vector<int16_t> params = point(at + 36);
    // The count is that of the real characters, without the padding byte added below.
    params.push_back(static_cast<int16_t>(bytes.size()));
    // No options, so no rectangle; and no spacing array, with which
    // readers place every character on its own.
    params.push_back(0);
    std::string words = bytes;
    // Rounds up to whole words: 5 characters take 6 bytes, written as 3 parameters.
    words.resize((bytes.size() + 1) / 2 * 2, '\0');
    for (std::size_t i = 0; i < words.size(); i += 2)
        params.push_back(static_cast<int16_t>(readLittleEndian16(words.data() + i)));
    record(metaExtTextOut, params);
}

void WmfWriter::convert(uint32_t type, std::size_t at, uint32_t size) {
    // Reads the i-th 32-bit field after type and size without a check of its own; cases that need
    // more than the first field test the record's size before.
    const auto arg = [&](int i) { return readI32(emf, at + 8 + 4 * i); };
    const auto word = [&](int i) { return static_cast<int16_t>(arg(i)); };
    if (size < 12)
        return;
    // Notes whether the source holds a drawing record at all; without one the constructor adds the
    // invisible rectangle.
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
            // A thin pen may scale down to 0 and is kept at 1 unit at least.
            std::vector<int16_t> params{psSolid, std::max<int16_t>(unit(arg(6)), 1), 0};
            addColor(params, static_cast<uint32_t>(arg(8)));
            const int index = createObject(pen, metaCreatePenIndirect, params);
            // As the PostScript print dashes: three widths on, three off.
            if (style == psDash)
                dashes[index] = 3.0 * std::max(arg(6), 1);
            handles[static_cast<uint32_t>(arg(0))] = index;
        }
        break;
    case emrCreateBrushIndirect:
        if (size >= 24) {
            std::vector<int16_t> params{word(1)};
            addColor(params, static_cast<uint32_t>(arg(2)));
            params.push_back(0);
            handles[static_cast<uint32_t>(arg(0))] =
                createObject(brush, metaCreateBrushIndirect, params);
        }
        break;
    case emrExtCreateFontIndirectW:
        createFont(at, size);
        break;
    case emrSelectObject: {
        const auto ih = static_cast<uint32_t>(arg(0));
        // Stock objects are never created by a source record, so they are made here when first
        // selected. A handle that is neither stock nor known leaves the selection as it is.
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
            // The source may give the same handle to a later object.
            handles.erase(found);
        }
        break;
    case emrIntersectClipRect:
        if (size >= 24) {
            // Only the first clip saves the state; further ones narrow it inside the same save,
            // and one restore ends them all.
            if (!saved)
                record(metaSaveDc, {});
            saved = true;
            record(metaIntersectClipRect, rect(at + 8));
        }
        break;
    case emrExtSelectClipRgn:
        // Restoring the saved state is what lifts the clip; restore then repeats the selections
        // and modes made meanwhile.
        if (saved)
            restore();
        break;
    case emrMoveToEx:
        if (size >= 16) {
            record(metaMoveTo, point(at + 8));
            // Kept here as well, since a dashed line needs its starting point, which the source's
            // line record does not hold.
            position = {arg(0), arg(1)};
        }
        break;
    case emrLineTo:
        if (size >= 16) {
            const std::pair<double, double> to{arg(0), arg(1)};
            if (dashLength() > 0 && dashed({position, to}, dashLength())) {
                // The dashes are polylines, which leave the player's current position alone, so it
                // is moved to the line's end.
                record(metaMoveTo, point(at + 8));
            } else {
                record(metaLineTo, point(at + 8));
            }
            position = to;
        }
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
            // The pixel record takes its colour first, then y and x.
            const auto p = point(at + 8);
            params.insert(params.end(), p.begin(), p.end());
            record(metaSetPixel, params);
        }
        break;
    case emrRectangle:
        if (size >= 24) {
            if (!(dashLength() > 0 && dashedRectangle(at + 8, dashLength())))
                record(metaRectangle, rect(at + 8));
        }
        break;
    case emrRoundRect:
        if (size >= 32) {
            // Parameters run backwards compared with the source: the corner's height, its width,
            // then the rectangle from bottom to left.
            std::vector<int16_t> params{unit(arg(5)), unit(arg(4))};
            const auto r = rect(at + 8);
            params.insert(params.end(), r.begin(), r.end());
            record(metaRoundRect, params);
        }
        break;
    case emrArc:
    case emrPie:
        if (size >= 40) {
            // Here too the order is reversed: end point, start point, rectangle.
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
    // The header's own length in words, the 18 bytes set aside by the constructor.
    header.u16(9);
    header.u16(0x0300);
    // The whole file in words; the header counts, as its room is already part of the data.
    header.u32(static_cast<uint32_t>(out.data.size() / 2));
    // Slots are reused and never removed, so the table's size is the most objects that existed at
    // once.
    header.u16(static_cast<uint32_t>(objects.size()));
    header.u32(maxRecord);
    header.u16(0);
    std::copy(header.data.begin(), header.data.end(), out.data.begin());
    // Moves the bytes out, which leaves the writer empty.
    return std::move(out.data);
}

} // namespace

std::vector<uint8_t> windowsMetafileBits(const EnhancedMetafile& metafile, int unitsPerInch) {
    const std::vector<uint8_t>& bytes = metafile.bytes();
    // The length is tested first, so that the fields read here and in the constructor lie inside
    // the data. Anything but an enhanced metafile gives an empty result.
    if (bytes.size() < emfHeaderSize || read32(bytes, 0) != emrHeader ||
        read32(bytes, emfSignatureAt) != emfSignature)
        return {};
    WmfWriter writer(bytes, unitsPerInch);
    return writer.result();
}

} // namespace platform
