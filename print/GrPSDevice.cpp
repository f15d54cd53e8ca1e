// The prolog defines the procedures; this file only decides what to call.
// Lines are built in a string and written with one fwrite each: numbers go
// through appendOneDecimal and std::to_chars, which ignore the locale, and
// text through the escaping below without a formatting call per byte.
#include "print/GrPSDevice.h"

#include "foundation/CharacterClass.h"
#include "foundation/Date.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/K5_PathName.h"
#include "foundation/SubString.h"
#include "foundation/UserInformation.h"
#include "graphics/Brush.h"
#include "graphics/FAngle.h"
#include "graphics/FBezier.h"
#include "graphics/FLineSegment.h"
#include "graphics/Pen.h"
#include "graphics/PreviewDevice.h"
#include "print/PostScriptNumbers.h"
#include "platform/DocumentComments.h"
#include "platform/FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <memory>
#include <string_view>

namespace {

// The bytes of a line, written through a pointer: an append costs a store
// or a copy, not a call. Grown by doubling and never shrunk.
class LineText {
public:
    // Room for n more bytes at the end.
    char* room(std::size_t n) {
        // Never a null pointer, even for no bytes.
        if (capacity - size <= n)
            grow(n);
        return bytes.get() + size;
    }
    // The bytes up to `end`, a pointer into the last room, are the line's.
    void endAt(const char* end) { size = static_cast<std::size_t>(end - bytes.get()); }
    void put(char c) {
        *room(1) = c;
        ++size;
    }
    void put(const char* text, std::size_t length) {
        std::memcpy(room(length), text, length);
        size += length;
    }
    void put(std::string_view text) { put(text.data(), text.size()); }
    void clear() { size = 0; }
    char& back() { return bytes[size - 1]; }
    std::string_view view() const { return {bytes.get(), size}; }

private:
    void grow(std::size_t n) {
        const std::size_t wanted = std::max({size + n, capacity * 2, std::size_t{256}});
        auto grown = std::make_unique_for_overwrite<char[]>(wanted);
        if (size != 0)
            std::memcpy(grown.get(), bytes.get(), size);
        bytes = std::move(grown);
        capacity = wanted;
    }
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    std::size_t capacity = 0;
};

// The buffer every line is built in, unless another line is being built
// in it: a line reuses what the last one grew instead of allocating its
// own. Never destroyed: a device may write its last line during exit.
struct SharedLineBuffer {
    LineText text;
    bool inUse = false;
};

// Made before main, so that a line need not ask whether it was made yet.
SharedLineBuffer* const sharedLine = new SharedLineBuffer;

// "%.1f", "%g" and "%d" of printf, in the C locale.
struct Line {
    // Only for a line begun while another is in the shared buffer.
    LineText own;
    bool borrowed;
    LineText& text;

    Line() : borrowed(!sharedLine->inUse), text(borrowed ? sharedLine->text : own) {
        if (borrowed) {
            sharedLine->inUse = true;
            text.clear();
        }
    }
    explicit Line(std::string_view start) : Line() { text.put(start); }
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;
    ~Line() {
        if (borrowed)
            sharedLine->inUse = false;
    }

    Line& fixed(double v) {
        char* end = writeOneDecimal(text.room(oneDecimalMost + 1), v);
        *end++ = ' ';
        text.endAt(end);
        return *this;
    }
    Line& general(double v) {
        constexpr std::size_t most = 64;
        char* at = text.room(most + 1);
        char* end = std::to_chars(at, at + most, v, std::chars_format::general, 6).ptr;
        *end++ = ' ';
        text.endAt(end);
        return *this;
    }
    Line& integer(int v) {
        constexpr std::size_t most = 16;
        char* at = text.room(most + 1);
        char* end = std::to_chars(at, at + most, v).ptr;
        *end++ = ' ';
        text.endAt(end);
        return *this;
    }
    Line& rectangle(const FRectangle& r) {
        return fixed(r.x()).fixed(r.y()).fixed(r.width).fixed(r.height);
    }
    Line& word(std::string_view w) {
        text.put(w);
        text.put(' ');
        return *this;
    }
    // The last word ends the line.
    std::string_view end(std::string_view w) {
        text.put(w);
        text.put('\n');
        return text.view();
    }
};

bool isControl(unsigned char c) {
    return c < 32 || c == 127;
}

// A PostScript string body: delimiters escaped, bytes the system's
// character table does not class as printable in octal.
// Runs of characters that stand as they are go in whole.
void appendEscaped(LineText& out, const char* text, unsigned length) {
    static const char octal[] = "01234567";
    if (length == 0)
        return;
    // Each byte is written as at most four.
    char* const start = out.room(std::size_t{length} * 4);
    char* at = start;
    unsigned plain = 0;
    for (unsigned i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool delimiter = c == '(' || c == ')' || c == '\\';
        if (!delimiter && isLocalePrint(c) && !isControl(c))
            continue;
        std::memcpy(at, text + plain, i - plain);
        at += i - plain;
        plain = i + 1;
        *at++ = '\\';
        if (delimiter) {
            *at++ = static_cast<char>(c);
        } else {
            *at++ = octal[c >> 6];
            *at++ = octal[(c >> 3) & 7];
            *at++ = octal[c & 7];
        }
    }
    std::memcpy(at, text + plain, length - plain);
    out.endAt(at + (length - plain));
}

// A comment line carries its text on that line alone, in 7 bits, and
// within the line's length.
std::string commentLine(const char* keyword, const String& text) {
    return platform::commentLine(keyword, std::string(text.chars(), text.length()));
}

// A name with a blank or a delimiter cannot be written as a literal name.
bool needsNameString(const String& name) {
    for (unsigned i = 0; i < name.length(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name.chars()[i]);
        if (c <= ' ' || c >= 127 ||
            std::string_view("()<>[]{}/%").find(static_cast<char>(c)) != std::string_view::npos)
            return true;
    }
    return name.length() == 0;
}

// The start and end of an arc in degrees; a full turn ends at 360.
struct ArcDegrees {
    ArcDegrees(float start, float sweep)
        : start(FAngle(start).degrees()), end(FAngle(start + sweep).degrees()) {}
    double start;
    double end;
};

// A prolog is some hundred procedures; a file this large is not one.
constexpr std::size_t largestProlog = 16 * 1024 * 1024;

// The prolog is there but cannot be read.
int postUnreadable(const PathName& path) {
    ExceptionHandler& handler = currentExceptionHandler();
    handler.add(systemErrorMessage());
    handler.add(FATAL, 10201) << path;
    return -1;
}

// A named colour is never the unnamed white.
bool isWhite(const Color& color) {
    return color.name.length() == 0 && color.red == 255 && color.green == 255 && color.blue == 255;
}

// Coordinates are written to one decimal, a width beside its origin.
constexpr double writtenError = 0.1;
// The fonts a renderer draws may differ from the metric files by this part
// of an em.
constexpr double fontTolerance = 0.05;
// A renderer paints every pixel a mark touches: up to a pixel of a fine
// device beyond the mark's outline.
constexpr double rendererPixel = 0.05;
// PostScript's default: a sharper join is bevelled.
constexpr double miterLimit = 10;

double halfWidth(const Pen& pen) {
    return (pen.width != 0 ? pen.width : 1) * 0.5;
}

} // namespace

void GrPSDevice::Extent::add(double x, double y) {
    if (empty) {
        llx = urx = x;
        lly = ury = y;
        empty = false;
        return;
    }
    llx = std::min(llx, x);
    lly = std::min(lly, y);
    urx = std::max(urx, x);
    ury = std::max(ury, y);
}

void GrPSDevice::Extent::cutTo(const Extent& other) {
    llx = std::max(llx, other.llx);
    lly = std::max(lly, other.lly);
    urx = std::min(urx, other.urx);
    ury = std::min(ury, other.ury);
    empty = empty || other.empty || llx > urx || lly > ury;
}

void GrPSDevice::toPoints(double x, double y, double& px, double& py) const {
    const double z = zoom;
    if (landscape) {
        px = z * y - originY;
        py = z * x - originX;
    } else {
        px = z * x - originX;
        py = static_cast<double>(height) + originY - z * y;
    }
}

void GrPSDevice::markInk(double x0, double y0, double x1, double y1, double padX, double padY) {
    if (!(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1)))
        return;
    padX += writtenError;
    padY += writtenError;
    Extent mark;
    double px, py;
    toPoints(std::min(x0, x1) - padX, std::min(y0, y1) - padY, px, py);
    mark.add(px, py);
    toPoints(std::max(x0, x1) + padX, std::max(y0, y1) + padY, px, py);
    mark.add(px, py);
    if (!clips.empty()) {
        mark.cutTo(clips.back());
        if (mark.empty)
            return;
    }
    ink.add(mark.llx, mark.lly);
    ink.add(mark.urx, mark.ury);
}

void GrPSDevice::markJoin(const FPoint& a, const FPoint& b, const FPoint& c, double half) {
    const double ux = b.x - a.x, uy = b.y - a.y;
    const double vx = c.x - b.x, vy = c.y - b.y;
    const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    if (lu == 0 || lv == 0)
        return;
    // sin of half the angle between the segments; the miter reaches
    // half / sin from the corner, away from the angle.
    const double sine = std::sqrt(std::max(0.0, (1 + (ux * vx + uy * vy) / (lu * lv)) * 0.5));
    const double dx = ux / lu - vx / lv, dy = uy / lu - vy / lv;
    const double d = std::hypot(dx, dy);
    if (sine * miterLimit < 1 || d < 1e-9)
        return;
    const double reach = half / sine / d;
    const double x = b.x + dx * reach, y = b.y + dy * reach;
    markInk(x, y, x, y, 0, 0);
}

void GrPSDevice::markStroke(const FPoint* points, std::size_t n, const Pen& pen) {
    const double half = halfWidth(pen);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const FPoint& a = points[i];
        const FPoint& b = points[i + 1];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (length == 0)
            continue;
        // Butt ends: the stroke reaches half its width across the line.
        markInk(a.x, a.y, b.x, b.y, std::fabs(b.y - a.y) / length * half,
                std::fabs(b.x - a.x) / length * half);
    }
    for (std::size_t i = 1; i + 1 < n; ++i)
        markJoin(points[i - 1], points[i], points[i + 1], half);
}

void GrPSDevice::markText(const FPoint& at, const SubString& text) {
    long long box[4];
    if (currentFont == nullptr || !currentFont->afm.inkBox(text, box))
        return;
    const double sx = currentFont->xScale * 0.001, sy = currentFont->yScale * 0.001;
    // Drawing y grows downwards, the font's upwards.
    markInk(at.x + box[0] * sx, at.y - box[3] * sy, at.x + box[2] * sx, at.y - box[1] * sy,
            fontTolerance * 1000 * sx, fontTolerance * 1000 * sy);
}

bool GrPSDevice::documentBox(int box[4]) const {
    if (pageCount != 1)
        return false;
    const FRectangle& r = pageRectangle;
    double llx, lly, urx, ury;
    // The drawing's y axis runs down the sheet, in landscape up it.
    if (landscape) {
        toPoints(r.x(), r.y(), llx, lly);
        toPoints(r.x() + r.width, r.y() + r.height, urx, ury);
    } else {
        toPoints(r.x(), r.y() + r.height, llx, lly);
        toPoints(r.x() + r.width, r.y(), urx, ury);
    }
    box[0] = roundToDevice(llx);
    box[1] = roundToDevice(lly);
    box[2] = roundToDevice(urx);
    box[3] = roundToDevice(ury);
    if (!ink.empty) {
        box[0] = std::min(box[0], roundToDevice(std::floor(ink.llx - rendererPixel)));
        box[1] = std::min(box[1], roundToDevice(std::floor(ink.lly - rendererPixel)));
        box[2] = std::max(box[2], roundToDevice(std::ceil(ink.urx + rendererPixel)));
        box[3] = std::max(box[3], roundToDevice(std::ceil(ink.ury + rendererPixel)));
    }
    return true;
}

FRectangle GrPSDevice::drawingArea(const int box[4]) const {
    const double z = zoom;
    double x0, x1, y0, y1;
    if (landscape) {
        x0 = (box[1] + originX) / z;
        x1 = (box[3] + originX) / z;
        y0 = (box[0] + originY) / z;
        y1 = (box[2] + originY) / z;
    } else {
        x0 = (box[0] + originX) / z;
        x1 = (box[2] + originX) / z;
        y0 = (static_cast<double>(height) + originY - box[3]) / z;
        y1 = (static_cast<double>(height) + originY - box[1]) / z;
    }
    return FRectangle(FPoint(static_cast<float>(x0), static_cast<float>(y0)), static_cast<float>(x1 - x0),
                      static_cast<float>(y1 - y0));
}

GrPSDevice::GrPSDevice() = default;
GrPSDevice::~GrPSDevice() = default;

// A device writes its stream from one thread only: the stream's lock would
// be taken for nothing at every line.
void GrPSDevice::write(std::string_view text) const {
    if (output != nullptr)
        fwrite_unlocked(text.data(), 1, text.size(), output);
}

int GrPSDevice::beginDocument(const String& title, std::FILE* stream, PreviewDevice* preview) {
    output = stream;
    pageCount = 0;
    ink = Extent();
    clips.clear();
    if (preview != nullptr) {
        preview->writeHeader(output);
    } else {
        write("%!\n");
    }
    lateCommentsAt = output != nullptr ? std::ftell(output) : -1;
    std::string header(lateComments);
    // The prolog's rectangle operators need level 2.
    header += "%%LanguageLevel: 2\n";
    header += commentLine("%%Creator:", currentRealName());
    header += "\n";
    header += commentLine("%%Title:", title);
    header += "\n";
    header += commentLine("%%CreationDate:", Date(currentTime()).asString());
    header += "\n%%EndComments\n";
    write(header);
    if (preview != nullptr) {
        preview->writePreview(output);
    }
    write("%%BeginProlog\n");
    if (copyProlog() != 0)
        return -1;
    AfmInfo::writeEncodingVector(output);
    write("%%EndProlog\n");
    return 0;
}

int GrPSDevice::copyProlog() {
    const K5_EtcName path("prolog", "ps");
    if (!path.found) {
        currentExceptionHandler().add(FATAL, 10200) << path;
        return -1;
    }
    // Read whole before a byte of it is written, so that a FIFO, a device
    // or a file of no prolog's size in its place is refused, and a read that
    // fails (a directory in the file's place) does not pass for an empty
    // prolog: the document would stop at its first procedure.
    std::string prolog;
    if (const int cause = platform::readWholeFile(path.fullName(), prolog, largestProlog)) {
        errno = cause;
        return postUnreadable(path);
    }
    std::fwrite(prolog.data(), 1, prolog.size(), output);
    return 0;
}

void GrPSDevice::endDocument(PreviewDevice* preview) {
    std::string text = "%%Trailer\n";
    int box[4];
    if (!commentsInHeader && documentBox(box))
        text += boxComment(box);
    if (!commentsInHeader)
        text += "%%Pages: " + std::to_string(pageCount) + "\n";
    text += "%%EOF\n";
    write(text);
    if (preview != nullptr) {
        preview->finishDocument(output);
    }
}

std::string GrPSDevice::boxComment(const int box[4]) {
    Line line{"%%BoundingBox: "};
    line.integer(box[0]).integer(box[1]).integer(box[2]);
    return std::string(line.end(std::to_string(box[3])));
}

std::string GrPSDevice::headerComments(const int box[4], int pages) {
    return boxComment(box) + "%%Pages: " + std::to_string(pages) + "\n";
}

void GrPSDevice::beginPage() {
    lineWidth = -1;
    dashStyle = -1;
    grayLevel = -1;
    currentFontSpec.family = "-- none --";
    ++pageCount;
    const std::string number = std::to_string(pageCount);
    write("%%Page: " + number + " " + number +
          "\n%%PageOrientation: " + (landscape ? "Landscape" : "Portrait") +
          "\n%%BeginPageSetup\n/ostrelSaveObj save def\n/startMatrix matrix currentmatrix "
          "def\n%%EndPageSetup\n");
}

void GrPSDevice::endPage() {
    write("ostrelSaveObj restore\nshowpage\n");
}

void GrPSDevice::setLandscape(int value) {
    PrintDevice::setLandscape(value);
    transformPending = 1;
}

void GrPSDevice::setZoom(float value) {
    GrDevice::setZoom(value);
    transformPending = 1;
}

void GrPSDevice::setSize(float w, float h) {
    GrDevice::setSize(w, h);
    transformPending = 1;
}

void GrPSDevice::setOriginX(float x) {
    GrDevice::setOriginX(x);
    transformPending = 1;
}

void GrPSDevice::setOriginY(float y) {
    GrDevice::setOriginY(y);
    transformPending = 1;
}

void GrPSDevice::writeTransformation() {
    if (!transformPending)
        return;
    transformPending = 0;
    Line line{"startMatrix setmatrix\n[ "};
    if (landscape)
        line.word("0").general(zoom).general(zoom).word("0").fixed(-originY).fixed(-originX);
    else
        line.general(zoom).word("0 0").general(-zoom).fixed(-originX).fixed(
            static_cast<double>(height) + originY);
    write(line.end("] concat"));
}

void GrPSDevice::applyGray(const Color& color) {
    const int gray = isWhite(color) ? 1 : 0;
    if (gray != grayLevel) {
        grayLevel = gray;
        write(gray ? "1 setgray\n" : "0 setgray\n");
    }
}

void GrPSDevice::applyPen(const Pen& pen) {
    const int w = pen.width != 0 ? pen.width : 1;
    if (w != lineWidth) {
        lineWidth = w;
        write(Line{}.integer(w).end("setlinewidth"));
    }
    if (pen.style != dashStyle) {
        dashStyle = pen.style;
        if (pen.style == 0)
            write("[] 0 setdash\n");
        else if (pen.style == 1)
            write("[3] 0 setdash\n");
    }
    applyGray(pen.color);
}

bool GrPSDevice::startOutline(const Pen& pen) {
    if (isHeld())
        return false;
    writeTransformation();
    applyPen(pen);
    return true;
}

bool GrPSDevice::startFill(const Color& color) {
    if (isHeld())
        return false;
    writeTransformation();
    applyGray(color);
    return true;
}

void GrPSDevice::selectOtherFont(const FontSpec& fontSpec) {
    currentFontSpec = fontSpec;
    Fonts::value_type* entry = previousEntry;
    if (entry == nullptr || !(entry->first == fontSpec)) {
        const auto found = fonts.find(fontSpec);
        entry = found != fonts.end() ? &*found : nullptr;
    }
    previousEntry = currentEntry;
    currentEntry = entry;
    if (entry == nullptr) {
        auto font = std::make_unique<CompPSFont>();
        if (font->setFontSpec(fontSpec) != 0) {
            currentFont = nullptr;
            return;
        }
        Line line;
        // To six digits: the scales rounded to one decimal print a text up to
        // half a percent wider or narrower than it was measured.
        line.general(font->xScale).general(font->yScale);
        const String& name = font->name();
        if (needsNameString(name)) {
            line.text.put('(');
            appendEscaped(line.text, name.chars(), name.length());
            line.text.put(") cvn ");
        } else {
            line.text.put('/');
            line.word(name.chars());
        }
        const std::string selection(line.end("selectEncodedScaledFont"));
        entry = &*fonts.emplace(fontSpec, MadeFont{std::move(font), selection}).first;
        currentEntry = entry;
    }
    currentFont = entry->second.font.get();
    if (isHeld())
        return;
    write(entry->second.selection);
    if (grayLevel == 1) {
        grayLevel = 0;
        write("0 setgray\n");
    }
}

void GrPSDevice::drawArc(const FRectangle& bounds, float start, float sweep, const Pen& pen) {
    if (!startOutline(pen))
        return;
    const FPoint c = bounds.center();
    const ArcDegrees arc(start, sweep);
    Line line;
    line.fixed(c.x).fixed(c.y).fixed(bounds.width * 0.5).fixed(bounds.height * 0.5);
    line.fixed(360 - arc.end).fixed(360 - arc.start);
    write(line.end("DrawArc"));
    const double half = halfWidth(pen);
    markInk(bounds.x(), bounds.y(), bounds.x() + bounds.width, bounds.y() + bounds.height, half, half);
}

void GrPSDevice::drawBezier(const CVList<FPoint>& points, const Pen& pen) {
    if (!startOutline(pen))
        return;
    const FBezier bezier(points, 5);
    const CVList<FPoint>& control = bezier.controlPoints;
    if (control.count() == 0)
        return;
    Line line;
    line.fixed(control[0]->x).fixed(control[0]->y).end("moveto");
    for (int i = 1; i + 2 < control.count(); i += 3) {
        for (int k = i; k < i + 3; ++k)
            line.fixed(control[k]->x).fixed(control[k]->y);
        line.end("curveto");
    }
    write(line.end("stroke"));
    // The curves lie within their control points; the stroke reaches half
    // its width off them in any direction, and mitres where pieces meet.
    const double half = halfWidth(pen);
    for (int i = 0; i < control.count(); ++i)
        markInk(control[i]->x, control[i]->y, control[i]->x, control[i]->y, half, half);
    for (int i = 3; i + 1 < control.count(); i += 3)
        markJoin(*control[i - 1], *control[i], *control[i + 1], half);
}

void GrPSDevice::drawLine(const FPoint& from, const FPoint& to, const Pen& pen) {
    if (!startOutline(pen))
        return;
    write(Line{}.fixed(from.x).fixed(from.y).fixed(to.x).fixed(to.y).end("DrawLine"));
    const FPoint ends[] = {from, to};
    markStroke(ends, 2, pen);
}

void GrPSDevice::writePoints(const CVList<FPoint>& points, const char* procedure) {
    Line line{"[\n"};
    for (int i = 0; i < points.count(); ++i) {
        line.fixed(points[i]->x).fixed(points[i]->y);
        line.text.back() = '\n';
    }
    line.word("]").integer(points.count());
    write(line.end(procedure));
}

void GrPSDevice::drawLines(const CVList<FPoint>& points, const Pen& pen) {
    if (!startOutline(pen))
        return;
    writePoints(points, "DrawLines");
    strokePoints.clear();
    for (int i = 0; i < points.count(); ++i)
        strokePoints.push_back(*points[i]);
    markStroke(strokePoints.data(), strokePoints.size(), pen);
}

void GrPSDevice::drawPoint(const FPoint& point, const Pen& pen) {
    if (!startOutline(pen))
        return;
    write(Line{}.fixed(point.x).fixed(point.y).end("DrawPoint"));
    markInk(point.x, point.y, point.x + 1, point.y + 1, 0, 0);
}

void GrPSDevice::drawPoints(const CVList<FPoint>& points, const Pen& pen) {
    if (!startOutline(pen))
        return;
    writePoints(points, "DrawPoints");
    for (int i = 0; i < points.count(); ++i)
        markInk(points[i]->x, points[i]->y, points[i]->x + 1, points[i]->y + 1, 0, 0);
}

void GrPSDevice::drawRectangle(const FRectangle& r, const Pen& pen) {
    if (!startOutline(pen))
        return;
    write(Line{}.rectangle(r).end("DrawRectangle"));
    const double half = halfWidth(pen);
    markInk(r.x(), r.y(), r.x() + r.width, r.y() + r.height, half, half);
}

void GrPSDevice::drawSegments(const CVList<FLineSegment>& segments, const Pen& pen) {
    if (!startOutline(pen))
        return;
    Line line{"[\n"};
    for (int i = 0; i < segments.count(); ++i) {
        const FLineSegment& s = *segments[i];
        line.fixed(s.start.x).fixed(s.start.y).fixed(s.end.x).fixed(s.end.y);
        line.text.back() = '\n';
    }
    line.word("]").integer(segments.count());
    write(line.end("DrawSegments"));
    for (int i = 0; i < segments.count(); ++i) {
        const FPoint ends[] = {segments[i]->start, segments[i]->end};
        markStroke(ends, 2, pen);
    }
}

void GrPSDevice::drawString(const FPoint& at, const SubString& text, const FontSpec& font,
                            const Color& foreground, const Color& background) {
    if (isHeld())
        return;
    writeTransformation();
    // The font is selected once, by its metrics.
    const FontMetrics metrics = fontMetrics(font);
    const float w = currentFont ? currentFont->textWidth(text) : 0;
    fill(FRectangle(FPoint(at.x, at.y - metrics.ascentNoLeading), w, metrics.height), background);
    applyGray(foreground);
    Line line;
    line.fixed(at.x).fixed(at.y).text.put('(');
    appendEscaped(line.text, text.chars(), text.length());
    write(line.end(") DrawString"));
    markText(at, text);
    if (font.underline) {
        const float y = at.y + roundToDevice(fontDescent(font) * 0.5);
        // Truncated in float: a text far out has no int position.
        const float x2 = std::trunc(at.x + static_cast<float>(roundToDevice(w)));
        drawLine(FPoint(at.x, y), FPoint(x2, y), Pen(0, font.size / 25 + 1, foreground));
    }
}

void GrPSDevice::fillArc(const FRectangle& bounds, float start, float sweep, const Brush& brush) {
    if (!startFill(brush.color))
        return;
    const FPoint c = bounds.center();
    const ArcDegrees arc(start, sweep);
    write(Line{}
              .fixed(c.x)
              .fixed(c.y)
              .fixed(bounds.width * 0.5)
              .fixed(arc.start)
              .fixed(arc.end)
              .end("FillArc"));
    const double r = bounds.width * 0.5;
    markInk(c.x - r, c.y - r, c.x + r, c.y + r, 0, 0);
}

void GrPSDevice::fillPolygon(const CVList<FPoint>& points, const Brush& brush) {
    if (!startFill(brush.color))
        return;
    writePoints(points, "FillPolygon");
    for (int i = 0; i < points.count(); ++i)
        markInk(points[i]->x, points[i]->y, points[i]->x, points[i]->y, 0, 0);
}

void GrPSDevice::fillRectangle(const FRectangle& r, const Brush& brush) {
    fill(r, brush.color);
}

void GrPSDevice::fill(const FRectangle& r, const Color& color) {
    if (!startFill(color))
        return;
    write(Line{}.rectangle(r).end("FillRectangle"));
    markInk(r.x(), r.y(), r.x() + r.width, r.y() + r.height, 0, 0);
}

void GrPSDevice::fillRectangles(const CVList<FRectangle>& rectangles, const Brush& brush) {
    for (int i = 0; i < rectangles.count(); ++i)
        fillRectangle(*rectangles[i], brush);
}

float GrPSDevice::fontHeight(const FontSpec& font) {
    return fontMetrics(font).height;
}

float GrPSDevice::fontAscentNoLeading(const FontSpec& font) {
    return fontMetrics(font).ascentNoLeading;
}

float GrPSDevice::fontAscent(const FontSpec& font) {
    return fontAscentNoLeading(font);
}

float GrPSDevice::fontDescent(const FontSpec& font) {
    return fontMetrics(font).descent;
}

float GrPSDevice::fontMaxDescent(const FontSpec& font) {
    return fontDescent(font);
}

GrDevice::FontMetrics GrPSDevice::fontMetrics(const FontSpec& font) {
    selectFont(font);
    FontMetrics metrics;
    if (currentFont == nullptr)
        return metrics;
    metrics.height = currentFont->height();
    metrics.ascentNoLeading = metrics.ascent = currentFont->ascent();
    metrics.descent = metrics.maxDescent = currentFont->descent();
    return metrics;
}

float GrPSDevice::maxCharWidth(const FontSpec& font) {
    selectFont(font);
    return currentFont ? currentFont->charWidth('W') : 0;
}

float GrPSDevice::textWidth(const SubString& text, const FontSpec& font) {
    selectFont(font);
    return currentFont ? currentFont->textWidth(text) : 0;
}

void GrPSDevice::clip(const FRectangle& r) {
    writeTransformation();
    write(Line{}.rectangle(r).end("ClipRectangle"));
    // Nested clips narrow each other.
    Extent area;
    double px, py;
    toPoints(r.x(), r.y(), px, py);
    area.add(px, py);
    toPoints(r.x() + r.width, r.y() + r.height, px, py);
    area.add(px, py);
    if (!clips.empty())
        area.cutTo(clips.back());
    clips.push_back(area);
}

void GrPSDevice::unclip() {
    write("undo_clip\n");
    if (!clips.empty())
        clips.pop_back();
}
