// The published EMF and WMF formats as the two metafile sources need them:
// record numbers, header offsets, stock objects and GDI numbers, and a
// record writer and readers over platform/LittleEndianWord.h. Private to
// platform/Metafiles.cpp and platform/WindowsMetafile.cpp.
#pragma once

#include "platform/DeviceContext.h"
#include "platform/LittleEndianWord.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform::metafile_format {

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
// Where the header keeps what the readers look at.
constexpr std::size_t emfHeaderSizeAt = 4;
constexpr std::size_t emfBoundsAt = 8;
constexpr std::size_t emfFrameAt = 24;
constexpr std::size_t emfSignatureAt = 40;
constexpr std::size_t emfDevicePixelsAt = 72;
constexpr std::size_t emfDeviceMillimetresAt = 80;
// An EMR_EXTTEXTOUTW up to its string: record type and size, bounds, mode,
// two scales and the EMRTEXT (reference point, length, offset, options,
// rectangle, offset of the advances).
constexpr std::size_t extTextOutFixedPart = 76;
// The end-of-file record: no palette entries, their offset, its own size.
constexpr uint32_t eofPaletteOffset = 16;
constexpr uint32_t eofRecordSize = 20;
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

inline uint32_t colorref(int32_t color) {
    return static_cast<uint32_t>(color) & 0xffffff;
}

inline long long floorDiv(long long a, long long b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

inline int32_t clampToInt(long long v) {
    return static_cast<int32_t>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

inline bool fits16(int32_t v) {
    return v >= INT16_MIN && v <= INT16_MAX;
}

class Bytes {
public:
    void u8(uint8_t v) { data.push_back(v); }
    void u16(uint32_t v) { appendLittleEndian16(data, static_cast<uint16_t>(v)); }
    void u32(uint32_t v) { appendLittleEndian32(data, v); }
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
    void patch32(std::size_t at, uint32_t v) { writeLittleEndian32(&data[at], v); }
    std::vector<uint8_t> data;
};

inline uint16_t read16(const std::vector<uint8_t>& b, std::size_t at) {
    return readLittleEndian16(&b[at]);
}

inline uint32_t read32(const std::vector<uint8_t>& b, std::size_t at) {
    return readLittleEndian32(&b[at]);
}

inline int32_t readI32(const std::vector<uint8_t>& b, std::size_t at) {
    return static_cast<int32_t>(read32(b, at));
}

inline int16_t readI16(const std::vector<uint8_t>& b, std::size_t at) {
    return static_cast<int16_t>(read16(b, at));
}

} // namespace platform::metafile_format
