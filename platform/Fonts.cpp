// The font engines: the choice of the one in use, fixed metrics, and the
// system's fonts through fontconfig and FreeType.
#include "platform/Fonts.h"

#include "platform/FontLibraries.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

FontEngine* chosenEngine = nullptr;
unsigned engineSerial = 0;
unsigned standIns = 0;
StandIn lastStandInFace;

// Sizes stay well inside int, so that sums and edges built from them do
// not overflow either.
constexpr double sizeLimit = 1 << 30;

int roundPixels(double v) {
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::round(std::clamp(v, -sizeLimit, sizeLimit)));
}

// round(h * numerator / denominator) for the fixed metrics, h >= 0.
int fraction(int h, int numerator, int denominator) {
    return roundPixels(static_cast<double>(h) * numerator / denominator);
}

class FixedFace : public FontFace {
public:
    explicit FixedFace(const FixedFontEngine::Settings& settings, std::string standIn = std::string())
        : settings_(settings), standIn_(std::move(standIn)) {}

    std::string standInReason() const override { return standIn_; }

    std::string familyName() const override { return std::string(); }
    std::string styleName() const override { return std::string(); }
    std::string filePath() const override { return std::string(); }

    TextMetrics metrics(int h) const override {
        TextMetrics m;
        m.ascent = fraction(h, 8, 10);
        m.descent = fraction(h, 2, 10);
        m.internalLeading = fraction(h, 1, 10);
        m.maxCharWidth = settings_.maxCharWidth >= 0 ? settings_.maxCharWidth : fraction(h, 6, 10);
        return m;
    }
    int advance(unsigned char, int h) const override { return fraction(h, 6, 10); }
    bool charWidths(unsigned char byte, int h, CharWidths& widths) const override {
        if (settings_.charWidthsFail)
            return false;
        widths = CharWidths();
        if (byte == settings_.overhangByte) {
            widths.a = settings_.a;
            widths.c = settings_.c;
        }
        widths.b = advance(byte, h) - widths.a - widths.c;
        return true;
    }
    bool outline(unsigned char, int, GlyphOutline& outline) const override {
        outline.clear();
        return false;
    }
    UnderlineMetrics underline(int h) const override {
        return UnderlineMetrics{fraction(h, 1, 10), std::max(1, fraction(h, 1, 20))};
    }

private:
    FixedFontEngine::Settings settings_;
    std::string standIn_;
};

// Windows-1252 code points of the bytes 0x80 to 0x9F; 0 where the code
// page has no character.
constexpr char32_t high1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

// The character of a byte, 0 for none (control bytes included).
char32_t characterOf(unsigned char byte) {
    if (byte < 0x20 || byte == 0x7f)
        return 0;
    if (byte >= 0x80 && byte < 0xa0)
        return high1252[byte - 0x80];
    return byte;
}

// Null, with the reason, while FreeType cannot be loaded or started.
FT_Library sharedFreeType(std::string& reason) {
    // Kept for the process: faces cached by fonts that outlive everything
    // else still point into it.
    static FT_Library library = nullptr;
    if (library == nullptr && loadFreeType(reason) != nullptr) {
        const FT_Error error = FT_Init_FreeType(&library);
        if (error != 0) {
            library = nullptr;
            reason = "FreeType cannot start (error " + std::to_string(error) + ")";
        }
    }
    return library;
}

// A face of a file with its design-unit tables for the 256 bytes, each
// byte's read from the file when first asked for: its advance from the
// metrics table, its outline's box, which means loading the outline, only
// for its widths or its outline.
class FreeTypeFace : public FontFace {
public:
    // False, with the reason, when the file cannot serve: not openable, or
    // without outlines to scale.
    bool open(const std::string& path, int index, std::string& reason) {
        FT_Library library = sharedFreeType(reason);
        if (library == nullptr)
            return false;
        errno = 0;
        const FT_Error error = FT_New_Face(library, path.c_str(), index, &face_);
        if (error != 0) {
            face_ = nullptr;
            reason = path + ": " + (errno != 0 ? std::strerror(errno) : "FreeType error " + std::to_string(error));
            return false;
        }
        if (!FT_IS_SCALABLE(face_) || face_->units_per_EM == 0) {
            reason = path + ": no outlines to scale";
            return false;
        }
        path_ = path;
        index_ = index;
        unitsPerEm_ = face_->units_per_EM;
        readVerticalMetrics();
        FT_Select_Charmap(face_, FT_ENCODING_UNICODE);
        return true;
    }

    ~FreeTypeFace() override {
        if (face_ != nullptr)
            FT_Done_Face(face_);
    }

    std::string familyName() const override { return face_->family_name ? face_->family_name : ""; }
    std::string styleName() const override { return face_->style_name ? face_->style_name : ""; }
    std::string filePath() const override { return path_; }
    int faceIndex() const override { return index_; }
    unsigned glyphIndex(unsigned char byte) const override { return glyph(byte).index; }

    TextMetrics metrics(int h) const override {
        TextMetrics m;
        m.ascent = scaled(ascent_, h);
        m.descent = scaled(descent_, h);
        m.internalLeading = std::max(0, m.ascent + m.descent - h);
        m.maxCharWidth = scaled(maxAdvance_, h);
        return m;
    }

    int advance(unsigned char byte, int h) const override { return scaled(glyph(byte).advance, h); }

    bool charWidths(unsigned char byte, int h, CharWidths& widths) const override {
        const Glyph& glyph = boxedGlyph(byte);
        const int advance = scaled(glyph.advance, h);
        widths = CharWidths();
        if (glyph.hasOutline) {
            widths.a = scaled(glyph.xMin, h);
            widths.b = scaled(glyph.xMax - glyph.xMin, h);
        } else {
            widths.b = advance;
        }
        widths.c = advance - widths.a - widths.b;
        return true;
    }

    // A drawing repeats few glyphs at few heights: each is decomposed once.
    bool outline(unsigned char byte, int h, GlyphOutline& outline) const override {
        const auto key = std::make_pair(byte, h);
        auto known = outlines_.find(key);
        if (known == outlines_.end()) {
            known = outlines_.emplace(key, GlyphOutline()).first;
            decompose(byte, h, known->second);
        }
        outline = known->second;
        return !outline.empty();
    }

    UnderlineMetrics underline(int h) const override {
        // The file gives the bar's centre, upward from the baseline.
        const long thickness = face_->underline_thickness;
        return UnderlineMetrics{roundPixels((-2.0 * face_->underline_position - thickness) * h / (2.0 * unitsPerEm_)),
                                std::max(1, scaled(thickness, h))};
    }

private:
    void decompose(unsigned char byte, int h, GlyphOutline& outline) const {
        outline.clear();
        const Glyph& glyph = boxedGlyph(byte);
        if (!glyph.hasOutline || FT_Load_Glyph(face_, glyph.index, FT_LOAD_NO_SCALE) != 0 ||
            face_->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
            return;
        Decomposition d{outline, static_cast<double>(h) / unitsPerEm_};
        FT_Outline_Funcs funcs{};
        funcs.move_to = [](const FT_Vector* to, void* user) {
            return static_cast<Decomposition*>(user)->add(OutlineStep::move, {to});
        };
        funcs.line_to = [](const FT_Vector* to, void* user) {
            return static_cast<Decomposition*>(user)->add(OutlineStep::line, {to});
        };
        funcs.conic_to = [](const FT_Vector* control, const FT_Vector* to, void* user) {
            return static_cast<Decomposition*>(user)->add(OutlineStep::conic, {control, to});
        };
        funcs.cubic_to = [](const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
            return static_cast<Decomposition*>(user)->add(OutlineStep::cubic, {c1, c2, to});
        };
        if (FT_Outline_Decompose(&face_->glyph->outline, &funcs, &d) != 0)
            outline.clear();
    }

    struct Glyph {
        bool read = false;
        bool boxed = false;
        FT_UInt index = 0;
        long advance = 0;
        long xMin = 0;
        long xMax = 0;
        bool hasOutline = false;
    };

    struct Decomposition {
        GlyphOutline& outline;
        double scale;
        int add(OutlineStep::Kind kind, std::initializer_list<const FT_Vector*> points) {
            OutlineStep step;
            step.kind = kind;
            int i = 0;
            for (const FT_Vector* p : points)
                step.points[i++] = OutlinePoint{p->x * scale, -p->y * scale};
            outline.push_back(step);
            return 0;
        }
    };

    int scaled(long units, int h) const { return roundPixels(static_cast<double>(units) * h / unitsPerEm_); }

    // The Windows ascent and descent of the OS/2 table, which the
    // system's text boxes were measured with; the horizontal header's
    // where a font has no such table.
    void readVerticalMetrics() {
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
        const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face_, FT_SFNT_HHEA));
        if (os2 != nullptr && os2->version != 0xffff) {
            ascent_ = os2->usWinAscent;
            descent_ = os2->usWinDescent;
        } else if (hhea != nullptr) {
            ascent_ = hhea->Ascender;
            descent_ = -hhea->Descender;
        } else {
            ascent_ = face_->ascender;
            descent_ = -face_->descender;
        }
        maxAdvance_ = hhea != nullptr ? hhea->advance_Width_Max : face_->max_advance_width;
    }

    const Glyph& glyph(unsigned char byte) const {
        Glyph& glyph = glyphs_[byte];
        if (glyph.read)
            return glyph;
        glyph.read = true;
        const char32_t c = characterOf(byte);
        glyph.index = c != 0 ? FT_Get_Char_Index(face_, c) : 0;
        FT_Fixed advance = 0;
        if (FT_Get_Advance(face_, glyph.index, FT_LOAD_NO_SCALE, &advance) == 0)
            glyph.advance = advance;
        return glyph;
    }

    const Glyph& boxedGlyph(unsigned char byte) const {
        glyph(byte);
        Glyph& glyph = glyphs_[byte];
        if (glyph.boxed)
            return glyph;
        glyph.boxed = true;
        if (FT_Load_Glyph(face_, glyph.index, FT_LOAD_NO_SCALE) != 0)
            return glyph;
        const FT_GlyphSlot slot = face_->glyph;
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_points > 0) {
            FT_BBox box;
            FT_Outline_Get_CBox(&slot->outline, &box);
            glyph.xMin = box.xMin;
            glyph.xMax = box.xMax;
            glyph.hasOutline = true;
        }
        return glyph;
    }

    FT_Face face_ = nullptr;
    std::string path_;
    int index_ = 0;
    long unitsPerEm_ = 1;
    long ascent_ = 0;
    long descent_ = 0;
    long maxAdvance_ = 0;
    mutable Glyph glyphs_[256];
    mutable std::map<std::pair<unsigned char, int>, GlyphOutline> outlines_;
};

// The most descriptors fontconfig holds at once while it reads its
// configuration and caches.
constexpr int configurationDescriptors = 8;

// Whether n more descriptors can be opened now.
bool descriptorsToSpare(int n) {
    std::vector<int> opened;
    while (static_cast<int>(opened.size()) < n) {
        const int descriptor = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (descriptor < 0)
            break;
        opened.push_back(descriptor);
    }
    const bool enough = static_cast<int>(opened.size()) == n;
    for (int descriptor : opened)
        ::close(descriptor);
    return enough;
}

// Fontconfig does not check its own allocations: short of memory it would
// crash in the middle of a match. It is asked only while this much is left.
constexpr std::size_t matchHeadroom = 1 << 20;
// A cache it cannot map it takes for missing: it scans the directory again
// and writes what it found, also what a scan cut short by memory found,
// over the cache every later program reads. Its configuration is loaded
// only with room for every cache.
constexpr std::size_t configurationHeadroom = 8 << 20;

// Whether n more bytes can be had now.
bool memoryToSpare(std::size_t n) {
    static void* volatile probe;
    probe = std::malloc(n);
    const bool enough = probe != nullptr;
    std::free(probe);
    probe = nullptr;
    return enough;
}

// Whether the configuration names a directory for fontconfig's caches.
bool namesCacheDirectory(FcConfig* config) {
    FcStrList* directories = FcConfigGetCacheDirs(config);
    if (directories == nullptr)
        return false;
    const bool any = FcStrListNext(directories) != nullptr;
    FcStrListDone(directories);
    return any;
}

} // namespace

FcPattern* facePattern(FcConfig* config, const char* family, int weight, bool italic) {
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr)
        return nullptr;
    // One family value: a name holding ":" or "," stays one name.
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return pattern;
}

// Fontconfig's own start also parses every file of its template directory,
// only for the descriptions its listing tools show: over a third of its work.
// The user's files are read here as that start reads them. Where it would do
// more than read them (debug output, no file, no cache directory named, a
// file that does not parse: its complaints then come twice), it runs itself.
FcConfig* readFontConfiguration() {
    if (std::getenv("FC_DEBUG") != nullptr)
        return FcInitLoadConfigAndFonts();
    FcConfig* config = FcConfigCreate();
    if (config == nullptr)
        return FcInitLoadConfigAndFonts();
    FcChar8* file = FcConfigGetFilename(config, nullptr);
    bool read = file != nullptr;
    if (read) {
        FcStrFree(file);
        read = FcConfigParseAndLoad(config, nullptr, FcTrue) && namesCacheDirectory(config);
    }
    if (!read) {
        FcConfigDestroy(config);
        return FcInitLoadConfigAndFonts();
    }
    if (!FcConfigBuildFonts(config)) {
        FcConfigDestroy(config);
        return nullptr;
    }
    return config;
}

namespace {

// Fontconfig holds parts of its configuration through offsets that leak
// checkers cannot follow, so the configuration goes back at exit instead
// of staying to the end like the faces.
struct Fontconfig {
    FcConfig* config = nullptr;
    bool tried = false;
    ~Fontconfig() {
        if (config != nullptr)
            FcConfigDestroy(config);
        config = nullptr;
    }
} fontconfig;

class FreeTypeFontEngine : public FontEngine {
public:
    std::shared_ptr<const FontFace> resolve(const std::string& faceName, int weight, bool italic) override {
        const Key key{faceName, weight, italic};
        auto known = resolutions_.find(key);
        if (known != resolutions_.end())
            return known->second;
        std::string reason;
        std::shared_ptr<const FontFace> face = match(faceName, weight, italic, reason);
        if (face == nullptr)
            face = match("DejaVu Sans", weight, italic, reason);
        // A stand-in is not kept: the files may open the next time.
        if (face == nullptr)
            return standIn(faceName, reason);
        resolutions_.emplace(key, face);
        return face;
    }

private:
    using Key = std::tuple<std::string, int, bool>;

    FcConfig* config(std::string& reason) {
        if (!fontconfig.tried) {
            if (loadFontconfig(reason) == nullptr)
                return nullptr;
            // A configuration read while its files cannot all be opened is
            // not an error to fontconfig: it would choose other fonts, for
            // the whole process.
            if (!descriptorsToSpare(configurationDescriptors)) {
                reason = std::string("fontconfig cannot read its configuration: ") + std::strerror(EMFILE);
                return nullptr;
            }
            if (!memoryToSpare(configurationHeadroom)) {
                reason = std::string("fontconfig cannot read its configuration: ") + std::strerror(ENOMEM);
                return nullptr;
            }
            fontconfig.tried = true;
            fontconfig.config = readFontConfiguration();
        }
        if (fontconfig.config == nullptr)
            reason = "fontconfig has no configuration";
        return fontconfig.config;
    }

    // The file fontconfig chooses for the family, opened; null, with the
    // reason, when there is none or it does not open.
    std::shared_ptr<const FontFace> match(const std::string& family, int weight, bool italic, std::string& reason) {
        if (!memoryToSpare(matchHeadroom)) {
            reason = "fontconfig: " + std::string(std::strerror(ENOMEM));
            return nullptr;
        }
        FcConfig* fc = config(reason);
        if (fc == nullptr)
            return nullptr;
        FcPattern* pattern = facePattern(fc, family.c_str(), weight, italic);
        if (pattern == nullptr) {
            reason = "fontconfig: " + std::string(std::strerror(ENOMEM));
            return nullptr;
        }
        FcResult result = FcResultNoMatch;
        FcPattern* found = FcFontMatch(fc, pattern, &result);
        FcPatternDestroy(pattern);
        if (found == nullptr) {
            reason = "fontconfig finds no font for " + family;
            return nullptr;
        }
        std::shared_ptr<const FontFace> face;
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) {
            if (FcPatternGetInteger(found, FC_INDEX, 0, &index) != FcResultMatch)
                index = 0;
            face = open(reinterpret_cast<const char*>(file), index, reason);
        } else {
            reason = "fontconfig names no file for " + family;
        }
        FcPatternDestroy(found);
        return face;
    }

    std::shared_ptr<const FontFace> open(const std::string& path, int index, std::string& reason) {
        const auto key = std::make_pair(path, index);
        auto known = files_.find(key);
        if (known != files_.end())
            return known->second;
        auto face = std::make_shared<FreeTypeFace>();
        if (!face->open(path, index, reason))
            return nullptr;
        files_.emplace(key, face);
        return face;
    }

    std::shared_ptr<const FontFace> standIn(const std::string& faceName, const std::string& reason) {
        ++standIns;
        lastStandInFace = StandIn{faceName, reason};
        return std::make_shared<FixedFace>(FixedFontEngine::Settings(), reason);
    }

    std::map<Key, std::shared_ptr<const FontFace>> resolutions_;
    std::map<std::pair<std::string, int>, std::shared_ptr<const FontFace>> files_;
};

} // namespace

std::shared_ptr<const FontFace> FixedFontEngine::resolve(const std::string&, int, bool) {
    return std::make_shared<FixedFace>(settings);
}

FontEngine& freeTypeFontEngine() {
    // Never destroyed: fonts in process-wide caches keep its faces.
    static FreeTypeFontEngine* engine = new FreeTypeFontEngine;
    return *engine;
}

FontEngine& fontEngine() {
    return chosenEngine != nullptr ? *chosenEngine : freeTypeFontEngine();
}

FontEngine* setFontEngine(FontEngine* engine) {
    ++engineSerial;
    return std::exchange(chosenEngine, engine);
}

unsigned standInCount() {
    return standIns;
}

const StandIn& lastStandIn() {
    return lastStandInFace;
}

unsigned fontEngineSerial() {
    return engineSerial;
}

} // namespace platform
