// A one-bit bitmap: W x H pixels, each black or white, in rows packed eight
// pixels to a byte with the first pixel in the most significant bit and a
// set bit black. Row padding bits stay 0. This is the layout the EPS
// preview writes, so its reader can take a packed row as it is.
//
// A value type: the pixels are one allocation of ceil(W / 8) x H bytes,
// which a copy duplicates. Pixels outside the bitmap read white and ignore
// writes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class Bitmap {
public:
    // White. A width or height below 1 makes an empty bitmap (0 x 0);
    // callers that take sizes from data bound them first (MemoryContext).
    Bitmap(int width, int height)
        : width_(width > 0 && height > 0 ? width : 0), height_(width > 0 && height > 0 ? height : 0),
          rowBytes_((static_cast<std::size_t>(width_) + 7) / 8),
          bits_(rowBytes_ * static_cast<std::size_t>(height_), 0) {}

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0; }
    std::size_t rowBytes() const { return rowBytes_; }

    bool isBlack(int x, int y) const {
        if (!contains(x, y))
            return false;
        return (bits_[index(x, y)] & mask(x)) != 0;
    }

    void set(int x, int y, bool black) {
        if (!contains(x, y))
            return;
        uint8_t& byte = bits_[index(x, y)];
        byte = black ? byte | mask(x) : byte & ~mask(x);
    }

    // The pixels x0 <= x < x1 of row y, clipped to the bitmap; a whole
    // byte at a time where the span covers one.
    void fillSpan(int y, int x0, int x1, bool black) {
        if (y < 0 || y >= height_)
            return;
        fillBox(y, y + 1, x0, x1, black);
    }

    // The pixels x0 <= x < x1 of each row y0 <= y < y1, clipped to the
    // bitmap.
    void fillBox(int y0, int y1, int x0, int x1, bool black) {
        y0 = std::max(y0, 0);
        y1 = std::min(y1, height_);
        x0 = std::max(x0, 0);
        x1 = std::min(x1, width_);
        if (y0 >= y1 || x0 >= x1)
            return;
        const int firstByte = x0 >> 3;
        const int lastByte = (x1 - 1) >> 3;
        const uint8_t head = static_cast<uint8_t>(0xff >> (x0 & 7));
        const uint8_t tail = static_cast<uint8_t>(0xff << (7 - ((x1 - 1) & 7)));
        uint8_t* row = bits_.data() + static_cast<std::size_t>(y0) * rowBytes_;
        for (int y = y0; y < y1; ++y, row += rowBytes_) {
            if (firstByte == lastByte) {
                paint(row[firstByte], head & tail, black);
                continue;
            }
            paint(row[firstByte], head, black);
            std::fill(row + firstByte + 1, row + lastByte, black ? 0xff : 0x00);
            paint(row[lastByte], tail, black);
        }
    }

    // Paints pixel x + i of row y + r for each set bit i of row r of
    // `bits`, `rows` rows of `count` bytes packed as a row is, `stride`
    // bytes apart; the set bits must land inside the rows.
    void paintBits(int y, int x, const uint8_t* bits, std::size_t count, std::size_t stride, int rows, bool black) {
        if (black)
            paintRows<true>(y, x, bits, count, stride, rows);
        else
            paintRows<false>(y, x, bits, count, stride, rows);
    }

    // `rowBytes` bytes; y must lie inside the bitmap.
    const uint8_t* row(int y) const { return bits_.data() + static_cast<std::size_t>(y) * rowBytes_; }
    uint8_t* row(int y) { return bits_.data() + static_cast<std::size_t>(y) * rowBytes_; }

private:
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * rowBytes_ + (x >> 3); }
    static uint8_t mask(int x) { return static_cast<uint8_t>(0x80 >> (x & 7)); }
    static void paint(uint8_t& byte, uint8_t bits, bool black) {
        byte = black ? byte | bits : byte & static_cast<uint8_t>(~bits);
    }
    // A glyph's few narrow rows: the colour and the row step are worked out
    // once, not for every byte.
    template <bool black>
    void paintRows(int y, int x, const uint8_t* bits, std::size_t count, std::size_t stride, int rows) {
        uint8_t* row = bits_.data() + index(x, y);
        const int shift = x & 7;
        const auto paintByte = [shift](uint8_t* at, uint8_t b) {
            if (b == 0)
                return;
            paint(at[0], static_cast<uint8_t>(b >> shift), black);
            const uint8_t spill = static_cast<uint8_t>(b << (8 - shift));
            if (shift != 0 && spill != 0)
                paint(at[1], spill, black);
        };
        // Most glyphs of a preview are at most eight pixels wide.
        if (count == 1) {
            for (int r = 0; r < rows; ++r, row += rowBytes_, bits += stride)
                paintByte(row, bits[0]);
            return;
        }
        for (int r = 0; r < rows; ++r, row += rowBytes_, bits += stride)
            for (std::size_t j = 0; j < count; ++j)
                paintByte(row + j, bits[j]);
    }

    int width_;
    int height_;
    std::size_t rowBytes_;
    std::vector<uint8_t> bits_;
};

} // namespace platform
