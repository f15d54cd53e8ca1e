// The state every device context keeps, the measuring it shares, and fonts.
#include "platform/DeviceContext.h"

#include "platform/Fonts.h"

#include <algorithm>
#include <utility>

namespace platform {

// Measures text from per-font tables and keeps the drawing state that concrete contexts build on.
// A Font resolves its face once, then stores metrics and 256 advances, so later measuring rarely
// goes back to the face. A DeviceContext borrows a Font and forwards queries to it, while its
// setters swap in a new value and return the old one for the caller to restore.
Font::Font(FontDescription description)
    : description_(std::move(description)), face_(fontEngine().resolve(description_.faceName, description_.weight,
                                                                       description_.italic)),
      engineSerial_(fontEngineSerial()) {
    // Must come before the measuring below: a height of -12 becomes 0 here, and the metrics,
    // advances and later width queries all use that.
    description_.height = std::max(description_.height, 0);
    metrics_ = face_->metrics(description_.height);
    for (int byte = 0; byte < 256; ++byte)
        advances_[static_cast<std::size_t>(byte)] = face_->advance(static_cast<unsigned char>(byte), description_.height);
}

Font::~Font() = default;

TextMetrics Font::metrics() const {
    return metrics_;
}

int Font::textExtent(const char* text, std::size_t length) const {
    // Saturates: a long text at a huge height must not overflow.
    constexpr long long limit = 1LL << 30;
    long long sum = 0;
    // Stops once the sum reaches 2^30, so two advances of 600,000,000 give 1,073,741,824 rather
    // than overflowing the int result.
    for (std::size_t i = 0; i < length && sum < limit; ++i)
        sum += advance(static_cast<unsigned char>(text[i]));
    return static_cast<int>(std::clamp(sum, -limit, limit));
}

bool Font::charWidths(unsigned char byte, CharWidths& widths) const {
    unsigned char& state = charWidthsState_[byte];
    // A failure is remembered as 2, so the face is asked at most once per byte either way.
    if (state == 0)
        state = face_->charWidths(byte, description_.height, charWidths_[byte]) ? 1 : 2;
    if (state == 2)
        return false;
    widths = charWidths_[byte];
    return true;
}

// Pure virtual, yet it needs this body because every derived destructor calls it.
DeviceContext::~DeviceContext() = default;

PenDescription DeviceContext::selectPen(const PenDescription& pen) {
    return std::exchange(pen_, pen);
}

BrushDescription DeviceContext::selectBrush(const BrushDescription& brush) {
    return std::exchange(brush_, brush);
}

const Font* DeviceContext::selectFont(const Font* font) {
    return std::exchange(font_, font);
}

MixMode DeviceContext::setMixMode(MixMode mode) {
    return std::exchange(mixMode_, mode);
}

TextAlign DeviceContext::setTextAlign(TextAlign align) {
    return std::exchange(textAlign_, align);
}

BackgroundMode DeviceContext::setBackgroundMode(BackgroundMode mode) {
    return std::exchange(backgroundMode_, mode);
}

ColorValue DeviceContext::setTextColor(ColorValue color) {
    // Drops the top byte, so 0xff123456 is stored as 0x123456.
    return std::exchange(textColor_, color & 0xffffff);
}

void DeviceContext::setClipRectangle(const DeviceRect& clip) {
    clip_ = clip;
    hasClip_ = true;
}

void DeviceContext::clearClip() {
    // The old rectangle stays in clip_, but clipRectangle() answers null while the flag is false.
    hasClip_ = false;
}

void DeviceContext::moveTo(DevicePoint to) {
    position_ = to;
}

bool DeviceContext::textMetrics(TextMetrics& metrics) {
    if (font_ == nullptr)
        return false;
    metrics = font_->metrics();
    return true;
}

bool DeviceContext::textExtent(const char* text, std::size_t length, int& width) {
    if (font_ == nullptr)
        return false;
    width = font_->textExtent(text, length);
    return true;
}

bool DeviceContext::charWidths(unsigned char byte, CharWidths& widths) {
    // The null test comes first, so without a font widths is left untouched.
    return font_ != nullptr && font_->charWidths(byte, widths);
}

ColorValue DeviceContext::nearestColor(ColorValue color) {
    return color & 0xffffff;
}

} // namespace platform
