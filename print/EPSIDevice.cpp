#include "print/EPSIDevice.h"

#include "platform/Bitmap.h"

#include <string>
#include <vector>

namespace {

// 312 pixels: each preview line stays within the 80 columns that EPS
// readers expect.
constexpr int bytesPerLine = 39;

void appendRow(std::string& out, const uint8_t* bytes, std::size_t count) {
    static const char hex[] = "0123456789ABCDEF";
    out += '%';
    for (std::size_t i = 0; i < count; ++i) {
        out += hex[bytes[i] >> 4];
        out += hex[bytes[i] & 15];
        if ((i + 1) % bytesPerLine == 0)
            out += "\n%";
    }
    out += '\n';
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
    std::vector<uint8_t> row(rowBytes);
    for (int r = 0; r < rows; ++r) {
        std::fill(row.begin(), row.end(), 0);
        if (pixels != nullptr && !turned) {
            // The bitmap's rows are packed as the preview wants them.
            std::copy(pixels->row(r), pixels->row(r) + rowBytes, row.begin());
        } else if (pixels != nullptr) {
            const int x = w - 1 - r;
            const uint8_t mask = static_cast<uint8_t>(0x80 >> (x & 7));
            for (int y = 0; y < h; ++y)
                if (pixels->row(y)[x >> 3] & mask)
                    row[y >> 3] |= static_cast<uint8_t>(0x80 >> (y & 7));
        }
        appendRow(text, row.data(), rowBytes);
        if (text.size() > 65536) {
            std::fwrite(text.data(), 1, text.size(), output);
            text.clear();
        }
    }
    text += "%%EndImage\n%%EndPreview\n";
    std::fwrite(text.data(), 1, text.size(), output);
}

void EPSIDevice::finishDocument(std::FILE*) {}
