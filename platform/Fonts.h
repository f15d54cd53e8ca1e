// The font engine: what turns a face name, a weight and an italic flag into
// a face that measures text at a character height, and the outlines the
// painting contexts fill.
//
// The FreeType engine resolves names through fontconfig, so the system's
// configuration and its metric-compatible aliases choose the file ("Arial"
// becomes Liberation Sans where that is installed). Metrics are worked out
// from the font's design units, so they do not move with hinting, with the
// FreeType version or with the sizes a font's bitmaps come in. Text is bytes
// of Windows-1252; a byte with no character there, and a control byte, is
// the font's missing glyph, both measured and drawn.
//
// The fixed-metrics engine gives numbers that do not depend on any file:
// tests measure with it, and the FreeType engine falls back on it when the
// system has no font file at all.
//
// One engine is in use for the whole process; a font keeps the face of the
// engine that made it.
#pragma once

#include "platform/DeviceContext.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

// A point of an outline in pixels from the pen position on the baseline,
// with y downward.
struct OutlinePoint {
    double x = 0;
    double y = 0;
};

// One step of an outline. A contour starts with `move` and closes back to
// it; `conic` has a control point and an end, `cubic` two and an end.
// Contours are filled by the winding rule.
struct OutlineStep {
    enum Kind { move, line, conic, cubic } kind = move;
    OutlinePoint points[3];
};
using GlyphOutline = std::vector<OutlineStep>;

// Where an underlined font draws its bar: the top edge's distance below the
// baseline and the bar's thickness, at least 1, in pixels.
struct UnderlineMetrics {
    int position = 0;
    int thickness = 1;
};

// One resolved face. Heights are character heights (the em) in pixels;
// every answer is in pixels at that height.
class FontFace {
public:
    virtual ~FontFace() = default;

    // As the font file names itself; empty for fixed metrics.
    virtual std::string familyName() const = 0;
    virtual std::string styleName() const = 0;
    virtual std::string filePath() const = 0;
    // Which face of the file, for files that hold several.
    virtual int faceIndex() const { return 0; }
    // The file's glyph of a byte: 0, its missing glyph, where it has none.
    virtual unsigned glyphIndex(unsigned char) const { return 0; }

    virtual TextMetrics metrics(int height) const = 0;
    virtual int advance(unsigned char byte, int height) const = 0;
    // False when the widths cannot be told.
    virtual bool charWidths(unsigned char byte, int height, CharWidths& widths) const = 0;
    // Replaces `outline`; false, with it empty, for a glyph without one.
    virtual bool outline(unsigned char byte, int height, GlyphOutline& outline) const = 0;
    virtual UnderlineMetrics underline(int height) const = 0;
    // Why this face stands in for the one the system has (a library or a
    // font file that could not be loaded); empty for a face of its own.
    virtual std::string standInReason() const { return std::string(); }
};

class FontEngine {
public:
    virtual ~FontEngine() = default;
    // Always a face: an engine that finds nothing better answers a
    // fallback. The weight is 400 or 700.
    virtual std::shared_ptr<const FontFace> resolve(const std::string& faceName, int weight, bool italic) = 0;
};

// The engine in use; the FreeType engine unless another was chosen.
FontEngine& fontEngine();
// Chooses the engine in use (not owned; null goes back to the FreeType
// engine) and answers the earlier choice, null for the FreeType engine.
FontEngine* setFontEngine(FontEngine* engine);
// Grows with every choice, so that a font can tell whether the engine in
// use is the one that made it.
unsigned fontEngineSerial();

// Fontconfig and FreeType. Resolutions are kept by (face name, weight,
// italic) and files are opened once, so resolving again touches no file.
// The face name is looked up as one family name, never read as a
// fontconfig pattern. When nothing matches it falls back to DejaVu Sans,
// and when no font file can be opened at all to fixed metrics; such a face
// tells why (`standInReason`), which a print reports as its own message,
// and a later resolution of the same name tries the files again.
FontEngine& freeTypeFontEngine();

// The stand-ins the FreeType engine has answered so far, and the last one's
// face name and reason: a print that measured or drew text with one is not
// the drawing.
struct StandIn {
    std::string faceName;
    std::string reason;
};
unsigned standInCount();
const StandIn& lastStandIn();

// At character height h: ascent round(0.8h), descent round(0.2h), internal
// leading round(0.1h), every advance and the widest character round(0.6h),
// a and c 0, no outlines, an underline round(0.1h) below the baseline and
// round(0.05h) thick. A change of the settings reaches only the faces
// resolved after it.
class FixedFontEngine : public FontEngine {
public:
    struct Settings {
        // In pixels, whatever the height; -1 for round(0.6h).
        int maxCharWidth = -1;
        // The byte whose a and c widths are `a` and `c`; -1 for none.
        int overhangByte = -1;
        int a = 0;
        int c = 0;
        // Every character-width query fails.
        bool charWidthsFail = false;
    };

    std::shared_ptr<const FontFace> resolve(const std::string& faceName, int weight, bool italic) override;

    Settings settings;
};

} // namespace platform
