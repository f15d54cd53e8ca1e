// Metafiles: drawings kept as the list of calls that make them, in the two
// published formats other programs open. `TEnhMetaFileDC` writes the
// records of an enhanced metafile (EMF) as the calls are made on it and
// ends it when closed (platform/Metafiles.cpp); `windowsMetafileBits` turns
// an enhanced metafile into the older Windows metafile (WMF) that a
// placeable metafile file carries (platform/WindowsMetafile.cpp).
//
// A recording measures like the screen it is made on, and its coordinates
// are pixels of that screen (ScreenContext: 96 per inch). The metafile's
// frame, in hundredths of a millimetre, is either given or worked out from
// the bounds of what was drawn; nothing drawn leaves bounds and frame with
// their right below their left.
//
// The enhanced metafile holds its header (88 bytes: bounds, frame,
// signature, version, size, record and handle counts, the reference's size
// in pixels and millimetres), one record per drawing call or mode change in
// call order, every record 4-byte aligned, and the end-of-file record.
// Pens, brushes and fonts are created when a drawing call first needs them
// and deleted once another takes their place; a fill has the null pen; text
// is written as UTF-16; point lists use the 16-bit record forms unless a
// coordinate does not fit them.
#pragma once

#include "platform/DeviceContext.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class EmfWriter;
class ScreenContext;

// The bytes of one enhanced metafile, header first. Copying copies them.
class EnhancedMetafile {
public:
    explicit EnhancedMetafile(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    // From the header; both inclusive.
    DeviceRect bounds() const;
    DeviceRect frame() const;

private:
    DeviceRect rectangleAt(std::size_t offset) const;

    std::vector<uint8_t> bytes_;
};

// Holds the bytes written so far and what the header and the next records
// need (bounds, object table, selected objects and modes), nothing of the
// calls themselves; queries measure with the selected font and write
// nothing.
class TEnhMetaFileDC : public DeviceContext {
public:
    // Recording in memory, with no file, no description and the frame of
    // what gets drawn. It measures like `reference`; every screen here is
    // the same (ScreenContext's fixed sizes), so only its type is used.
    explicit TEnhMetaFileDC(const ScreenContext& reference);
    // The same with a frame of its own, in hundredths of a millimetre.
    TEnhMetaFileDC(const ScreenContext& reference, const DeviceRect& frame);
    // An open recording is closed and its metafile dropped.
    ~TEnhMetaFileDC() override;

    // Ends the recording and yields its metafile; null once closed. Calls
    // made afterwards change the context's state and write nothing.
    std::unique_ptr<EnhancedMetafile> close();
    bool isOpen() const { return writer_ != nullptr; }

    MixMode setMixMode(MixMode mode) override;
    TextAlign setTextAlign(TextAlign align) override;
    BackgroundMode setBackgroundMode(BackgroundMode mode) override;
    ColorValue setTextColor(ColorValue color) override;
    void setClipRectangle(const DeviceRect& clip) override;
    void clearClip() override;

    void moveTo(DevicePoint to) override;
    void lineTo(DevicePoint to) override;
    void polyline(const DevicePoint* points, int count) override;
    void polyBezier(const DevicePoint* points, int count) override;
    void setPixel(DevicePoint at, ColorValue color) override;
    void rectangle(const DeviceRect& box) override;
    void roundRectangle(const DeviceRect& box, int cornerWidth, int cornerHeight) override;
    void arc(const DeviceRect& box, DevicePoint start, DevicePoint end) override;
    void pie(const DeviceRect& box, DevicePoint start, DevicePoint end) override;
    void fillRectangle(const DeviceRect& box, const BrushDescription& brush) override;
    void fillPolygon(const DevicePoint* points, int count, const BrushDescription& brush) override;
    void textOut(DevicePoint at, const char* text, std::size_t length) override;

private:
    int pixelsPerInch_;
    int widthInPixels_;
    int heightInPixels_;
    int widthInMillimetres_;
    int heightInMillimetres_;
    bool hasFrame_ = false;
    DeviceRect frame_;
    // Null once closed.
    std::unique_ptr<EmfWriter> writer_;
};

// Hundredths of a millimetre in units of which `unitsPerInch` make an inch,
// truncated toward zero; at 1000 units the factor is 0.39370078740157477,
// so that 2540 gives 999.
int toMetafileUnits(long long hundredthsOfMillimetre, int unitsPerInch);

// The Windows metafile of `metafile` in mapping mode MM_ANISOTROPIC, with
// the window spanning its frame, in logical units of which `unitsPerInch`
// make an inch on the reference: the 9-word header, the mapping records,
// the drawing records with 16-bit coordinates (each cut to that range),
// objects created, selected and deleted, Bezier curves as polylines, text
// in Windows-1252 bytes, and the end-of-file record. What it cannot read
// is left out. Empty for bytes that are no enhanced metafile.
std::vector<uint8_t> windowsMetafileBits(const EnhancedMetafile& metafile, int unitsPerInch);

} // namespace platform
