// A small reader of enhanced and Windows metafiles, written from the
// published record layouts and independent of the writers: header fields,
// the record list with sizes and offsets, and the decoding of the records
// the tests look at. Every read is bounds-checked, so a broken file fails
// a test instead of the run.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace metafile_reader {

// Bytes are joined lowest first, so the result doesn't depend on the host's byte order or on
// alignment; some WMF fields lie at offsets that aren't multiples of four.
inline uint32_t u32(const std::vector<uint8_t>& b, std::size_t at) {
    if (at + 4 > b.size())
        throw std::out_of_range("read past the end at " + std::to_string(at));
    // Only the top byte needs the cast: a uint8_t promotes to int, and shifting 0x80 or more by 24
    // would reach the sign bit.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
inline int32_t i32(const std::vector<uint8_t>& b, std::size_t at) {
    return static_cast<int32_t>(u32(b, at));
}
inline uint16_t u16(const std::vector<uint8_t>& b, std::size_t at) {
    if (at + 2 > b.size())
        throw std::out_of_range("read past the end at " + std::to_string(at));
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
inline int16_t i16(const std::vector<uint8_t>& b, std::size_t at) {
    // Values of 0x8000 and above turn negative, so 0xFFFB reads as -5.
    return static_cast<int16_t>(u16(b, at));
}

struct Rect {
    int32_t left, top, right, bottom;
};

// EMF.
enum EmfType : uint32_t {
    EMR_HEADER = 1,
    EMR_POLYBEZIER = 2,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_EOF = 14,
    EMR_SETPIXELV = 15,
    EMR_SETBKMODE = 18,
    EMR_SETPOLYFILLMODE = 19,
    EMR_SETROP2 = 20,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_MOVETOEX = 27,
    EMR_INTERSECTCLIPRECT = 30,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_RECTANGLE = 43,
    EMR_ROUNDRECT = 44,
    EMR_ARC = 45,
    EMR_PIE = 47,
    EMR_LINETO = 54,
    EMR_EXTSELECTCLIPRGN = 75,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTW = 84,
    EMR_POLYBEZIER16 = 85,
    EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87,
    EMR_EXTCREATEPEN = 95,
};

// The size is in bytes and includes the eight of type and size; the offset counts from the start
// of the file, so a copied record still finds its data in Emf::bytes.
struct EmfRecord {
    uint32_t type;
    uint32_t size;
    std::size_t offset;
};

struct Emf {
    std::vector<uint8_t> bytes;
    std::vector<EmfRecord> records;
    Rect bounds, frame;
    uint32_t signature, version, nBytes, nRecords;
    uint16_t nHandles;
    int32_t devicePx[2], deviceMm[2];
    // Where the walk stopped short, or empty.
    std::string fault;

    // Fewer than 88 bytes throw here, while a bad record size found later only sets fault and
    // keeps the records before it.
    explicit Emf(std::vector<uint8_t> data) : bytes(std::move(data)) {
        bounds = rect(8);
        frame = rect(24);
        signature = u32(bytes, 40);
        version = u32(bytes, 44);
        nBytes = u32(bytes, 48);
        nRecords = u32(bytes, 52);
        nHandles = u16(bytes, 56);
        devicePx[0] = i32(bytes, 72);
        devicePx[1] = i32(bytes, 76);
        deviceMm[0] = i32(bytes, 80);
        deviceMm[1] = i32(bytes, 84);
        // The header is itself a record, so the walk starts at 0 and records[0] is the header. It
        // runs to the last byte and doesn't stop at EMR_EOF.
        for (std::size_t at = 0; at < bytes.size();) {
            const uint32_t size = u32(bytes, at + 4);
            // A size of 0 would keep the walk in place forever. Passing all three tests means the
            // record lies wholly inside the file and the next one starts on a multiple of four.
            if (size < 8 || size % 4 != 0 || at + size > bytes.size()) {
                fault = "bad record size " + std::to_string(size) + " at " + std::to_string(at);
                break;
            }
            records.push_back({u32(bytes, at), size, at});
            at += size;
        }
    }
    // The offset is absolute: for a rectangle that opens a record's data, pass r.offset + 8.
    Rect rect(std::size_t at) const { return {i32(bytes, at), i32(bytes, at + 4), i32(bytes, at + 8), i32(bytes, at + 12)}; }
    // The record's 32-bit field number i after type and size.
    int32_t field(const EmfRecord& r, int i) const { return i32(bytes, r.offset + 8 + 4 * i); }
    // Copies in file order, so the offsets of two results tell which was written first; empty when
    // there is none.
    std::vector<EmfRecord> ofType(uint32_t type) const {
        std::vector<EmfRecord> found;
        for (const EmfRecord& r : records)
            if (r.type == type)
                found.push_back(r);
        return found;
    }
    // x, y pairs of a polyline, polygon or Bezier record of either width.
    std::vector<int32_t> points(const EmfRecord& r) const {
        // The count follows type, size and a 16-byte bounding rectangle, 8 + 16 = 24, and the
        // points start at 28.
        const uint32_t count = u32(bytes, r.offset + 24);
        // Works only for the six point-list types: the 16-bit forms are 85 to 87, the 32-bit ones
        // 2 to 4.
        const bool small = r.type >= EMR_POLYBEZIER16;
        std::vector<int32_t> xy;
        for (uint32_t i = 0; i < 2 * count; ++i)
            xy.push_back(small ? i16(bytes, r.offset + 28 + 2 * i) : i32(bytes, r.offset + 28 + 4 * i));
        return xy;
    }
    // The UTF-16 text of EMR_EXTTEXTOUTW, characters below 256 as bytes.
    std::string text(const EmfRecord& r) const {
        const uint32_t chars = u32(bytes, r.offset + 44);
        // Counted from the start of the record, not of the file.
        const uint32_t off = u32(bytes, r.offset + 48);
        std::string s;
        for (uint32_t i = 0; i < chars; ++i) {
            const uint16_t c = u16(bytes, r.offset + off + 2 * i);
            // 0xE9 stays one byte, while the euro sign, 0x20AC, becomes a question mark.
            s += c < 256 ? static_cast<char>(c) : '?';
        }
        return s;
    }
};

// WMF, with or without the placeable header.
enum WmfFunction : uint16_t {
    META_EOF = 0x0000,
    META_SAVEDC = 0x001E,
    META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103,
    META_SETROP2 = 0x0104,
    META_SETPOLYFILLMODE = 0x0106,
    META_RESTOREDC = 0x0127,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_DELETEOBJECT = 0x01F0,
    META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_INTERSECTCLIPRECT = 0x0416,
    META_RECTANGLE = 0x041B,
    META_ROUNDRECT = 0x061C,
    META_ARC = 0x0817,
    META_PIE = 0x081A,
    META_EXTTEXTOUT = 0x0A32,
};

// Here the size counts 16-bit words, including three for size and function, so params holds words
// - 3 values. Many calls store their arguments last first: a rectangle reads bottom, right, top,
// left.
struct WmfRecord {
    uint16_t function;
    uint32_t words;
    std::vector<int16_t> params;
};

struct Wmf {
    std::vector<uint8_t> bytes;
    bool placeable = false;
    // The placeable header's words, when there is one.
    uint32_t key = 0;
    // Left, top, right, bottom.
    int16_t box[4] = {};
    uint16_t unitsPerInch = 0, checksum = 0;
    uint16_t type = 0, headerWords = 0, version = 0, objects = 0, members = 0;
    uint32_t sizeWords = 0, maxRecord = 0;
    std::vector<WmfRecord> records;
    std::string fault;

    explicit Wmf(std::vector<uint8_t> data) : bytes(std::move(data)) {
        std::size_t at = 0;
        // Without this key the file starts directly with the metafile header, and the placeable
        // fields keep their zeros.
        if (u32(bytes, 0) == 0x9AC6CDD7) {
            placeable = true;
            key = u32(bytes, 0);
            for (int i = 0; i < 4; ++i)
                box[i] = i16(bytes, 6 + 2 * i);
            unitsPerInch = u16(bytes, 14);
            // Kept as stored; comparing it with the XOR of the ten words before it is left to the
            // caller.
            checksum = u16(bytes, 20);
            at = 22;
        }
        type = u16(bytes, at);
        headerWords = u16(bytes, at + 2);
        version = u16(bytes, at + 4);
        sizeWords = u32(bytes, at + 6);
        objects = u16(bytes, at + 10);
        maxRecord = u32(bytes, at + 12);
        members = u16(bytes, at + 16);
        // headerWords is in words, hence the doubling: 9 words are 18 bytes, so records start at
        // 18, or at 40 behind a placeable header.
        for (at += 2 * headerWords; at < bytes.size();) {
            const uint32_t words = u32(bytes, at);
            // Three words are the least a record can have, and a zero would never advance.
            // Widening before doubling keeps a huge count from wrapping in 32 bits and passing as
            // small.
            if (words < 3 || at + 2 * std::size_t(words) > bytes.size()) {
                fault = "bad record size " + std::to_string(words) + " at " + std::to_string(at);
                break;
            }
            WmfRecord r{u16(bytes, at + 4), words, {}};
            // Word 3, at byte 6, is the first after the size (two words) and the function (one).
            for (uint32_t i = 3; i < words; ++i)
                r.params.push_back(i16(bytes, at + 2 * i));
            records.push_back(r);
            at += 2 * std::size_t(words);
        }
    }
    std::vector<WmfRecord> ofFunction(uint16_t function) const {
        std::vector<WmfRecord> found;
        for (const WmfRecord& r : records)
            if (r.function == function)
                found.push_back(r);
        return found;
    }
    // The bytes of META_EXTTEXTOUT (no rectangle: options 0).
    static std::string text(const WmfRecord& r) {
        std::string s;
        // params holds y, x, the character count and the options, then the string from index 4.
        for (int i = 0; i < r.params[2]; ++i) {
            const auto word = static_cast<uint16_t>(r.params[4 + i / 2]);
            // Two characters share a word, low byte first: character 3 is the high byte of
            // params[5]. With an odd count the last high byte is left out.
            s += static_cast<char>(i % 2 == 0 ? word & 0xff : word >> 8);
        }
        return s;
    }
};

} // namespace metafile_reader
