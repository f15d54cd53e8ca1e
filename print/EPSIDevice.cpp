#include "print/EPSIDevice.h"

#include "platform/Bitmap.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// 312 pixels: each preview line stays within the 80 columns that EPS
// readers expect.
constexpr int bytesPerLine = 39;

// The two hexadecimal digits of each byte.
struct HexPairs {
    char digits[256][2];
    HexPairs() {
        static const char hex[] = "0123456789ABCDEF";
        for (int b = 0; b < 256; ++b) {
            digits[b][0] = hex[b >> 4];
            digits[b][1] = hex[b & 15];
        }
    }
};

// A row of `pixels` pixels in `(pixels + 7) / 8` bytes. A line breaks after
// every 39th whole byte, and the partly filled byte that may end the row
// comes after that: a row thus takes `pixels / 312 + 1` lines, the count the
// begin comment declares (a row of a multiple of 312 pixels ends with a line
// holding only "%").
void appendRow(std::string& out, const uint8_t* bytes, std::size_t pixels) {
    static const HexPairs pairs;
    const std::size_t whole = pixels / 8;
    const std::size_t count = (pixels + 7) / 8;
    const std::size_t at = out.size();
    out.resize(at + 2 + 2 * count + 2 * (whole / bytesPerLine));
    char* p = out.data() + at;
    *p++ = '%';
    for (std::size_t i = 0; i < count; i += bytesPerLine) {
        if (i > 0) {
            *p++ = '\n';
            *p++ = '%';
        }
        const std::size_t end = std::min(count, i + bytesPerLine);
        std::size_t k = i;
        // A preview is mostly white: eight white bytes at a time.
        for (; k + 8 <= end; k += 8, p += 16) {
            uint64_t word;
            std::memcpy(&word, bytes + k, sizeof word);
            if (word == 0) {
                std::memcpy(p, "0000000000000000", 16);
                continue;
            }
            for (std::size_t b = 0; b < 8; ++b)
                std::memcpy(p + 2 * b, pairs.digits[bytes[k + b]], 2);
        }
        for (; k < end; ++k, p += 2)
            std::memcpy(p, pairs.digits[bytes[k]], 2);
    }
    if (whole > 0 && whole % bytesPerLine == 0 && whole == count) {
        *p++ = '\n';
        *p++ = '%';
    }
    *p = '\n';
}

// The 8 x 8 bits of `in` (byte i the bits of row i, leftmost first) read by
// columns: byte c of the answer holds column c, row 0 leftmost.
uint64_t transposed(uint64_t x) {
    uint64_t t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAULL;
    x ^= t ^ (t << 7);
    t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCULL;
    x ^= t ^ (t << 14);
    t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ULL;
    x ^= t ^ (t << 28);
    return x;
}

} // namespace

int EPSIDevice::writeHeader(std::FILE* output) {
    std::fputs("%!PS-Adobe-3.0 EPSF-3.0\n", output);
    return 0;
}

void EPSIDevice::writePreview(std::FILE* output) {
    const int w = pixelWidth;
    const int h = pixelHeight;
    const bool turned = PreviewDevice::landscape != 0;
    const int rowPixels = turned ? h : w;
    const int rows = turned ? w : h;
    const platform::Bitmap* pixels = bitmap();

    std::string text = "%%BeginPreview: " + std::to_string(rowPixels) + " " + std::to_string(rows) +
                       " 1 " + std::to_string(rows * (rowPixels / 312 + 1)) + "\n";
    const std::size_t rowBytes = (static_cast<std::size_t>(rowPixels) + 7) / 8;
    const auto flush = [&] {
        if (text.size() > 65536) {
            std::fwrite(text.data(), 1, text.size(), output);
            text.clear();
        }
    };
    if (pixels == nullptr || !turned) {
        const std::vector<uint8_t> white(rowBytes);
        for (int r = 0; r < rows; ++r) {
            // The bitmap's rows are packed as the preview wants them.
            appendRow(text, pixels != nullptr ? pixels->row(r) : white.data(), static_cast<std::size_t>(rowPixels));
            flush();
        }
    } else {
        // Row r is the bitmap's column w - 1 - r, top down. Eight columns
        // share a byte of each bitmap row, so they are turned together in
        // blocks of 8 x 8 bits.
        std::vector<uint8_t> turnedRows(8 * rowBytes);
        for (int k = (w - 1) / 8; k >= 0; --k) {
            for (std::size_t j = 0; j < rowBytes; ++j) {
                uint64_t block = 0;
                for (int i = 0; i < 8; ++i) {
                    const int y = static_cast<int>(8 * j) + i;
                    const uint64_t byte = y < h ? pixels->row(y)[k] : 0;
                    block |= byte << (8 * (7 - i));
                }
                block = transposed(block);
                for (int c = 0; c < 8; ++c)
                    turnedRows[static_cast<std::size_t>(c) * rowBytes + j] = static_cast<uint8_t>(block >> (8 * (7 - c)));
            }
            for (int c = 7; c >= 0; --c) {
                if (8 * k + c >= w)
                    continue;
                appendRow(text, turnedRows.data() + static_cast<std::size_t>(c) * rowBytes,
                          static_cast<std::size_t>(rowPixels));
                flush();
            }
        }
    }
    text += "%%EndImage\n%%EndPreview\n";
    std::fwrite(text.data(), 1, text.size(), output);
}

void EPSIDevice::finishDocument(std::FILE*) {}
