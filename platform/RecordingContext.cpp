// Recording every call on a context.
#include "platform/RecordingContext.h"

#include <utility>

namespace platform {

namespace {

using Arguments = std::vector<int32_t>;

// Every colour goes through this one cast, so that it fits the signed 32-bit argument list next to
// coordinates and enumerator numbers.
int32_t number(ColorValue color) {
    return static_cast<int32_t>(color);
}

void addRectangle(Arguments& arguments, const DeviceRect& box) {
    arguments.insert(arguments.end(), {box.left, box.top, box.right, box.bottom});
}

// Coordinates are appended behind whatever the list already holds, so three points add six
// numbers. A count of zero or less adds nothing and leaves the pointer unread.
void addPoints(Arguments& arguments, const DevicePoint* points, int count) {
    for (int i = 0; i < count; ++i)
        arguments.insert(arguments.end(), {points[i].x, points[i].y});
}

// Yields eight numbers: the box at indices 0 to 3, the start point at 4 and 5, the end point at 6
// and 7.
void addArc(Arguments& arguments, const DeviceRect& box, DevicePoint start, DevicePoint end) {
    addRectangle(arguments, box);
    arguments.insert(arguments.end(), {start.x, start.y, end.x, end.y});
}

// Always two numbers, so the geometry of a fill that starts its list with them begins at index 2.
Arguments brushArguments(const BrushDescription& brush) {
    return {static_cast<int32_t>(brush.style), number(brush.color)};
}

} // namespace

const char* RecordingContext::name(Operation operation) {
    // Indexed by the enumerator's number, unchecked, so the table must keep the enum's order and
    // length: moveTo is number 9 and finds names[9]. A new operation needs its entry at the same
    // place in both.
    static const char* const names[] = {
        "selectPen",   "selectBrush", "selectFont", "setMixMode",     "setTextAlign", "setBackgroundMode",
        "setTextColor", "setClipRectangle", "clearClip", "moveTo",    "lineTo",       "polyline",
        "polyBezier",  "setPixel",    "rectangle",  "roundRectangle", "arc",          "pie",
        "fillRectangle", "fillPolygon", "textOut",  "textMetrics",    "textExtent",   "charWidths",
        "nearestColor",
    };
    return names[static_cast<int>(operation)];
}

std::string RecordingContext::Record::describe() const {
    // This local hides the record's own text, hence the this-> below.
    std::string text = name(operation);
    for (int32_t argument : arguments) {
        text += ' ';
        text += std::to_string(argument);
    }
    // Text calls show their quotes even when empty, so a textOut of no bytes at (3, 4) reads:
    // textOut 3 4 "". Other operations show quotes only when they carry text; quotes inside the
    // text are not escaped.
    if (!this->text.empty() || operation == Operation::textOut || operation == Operation::textExtent)
        text += " \"" + this->text + "\"";
    return text;
}

RecordingContext::Record& RecordingContext::add(Operation operation, Arguments arguments) {
    // The initialisers are positional and must follow the field order of Record.
    records.push_back(Record{operation, std::move(arguments), std::string(), PenDescription(), BrushDescription(),
                             std::nullopt});
    // The reference points into the vector and is good only until the next record is added, which
    // may move the storage. Callers finish filling it in before that.
    return records.back();
}

// The selection is read back from the base class, which is why the select overrides must forward
// their calls as well as record them. With no font selected the record's font stays empty.
RecordingContext::Record& RecordingContext::draw(Operation operation, Arguments arguments) {
    Record& record = add(operation, std::move(arguments));
    record.pen = pen();
    record.brush = brush();
    if (font() != nullptr)
        record.font = font()->description();
    return record;
}

PenDescription RecordingContext::selectPen(const PenDescription& pen) {
    add(Operation::selectPen, {static_cast<int32_t>(pen.style), pen.width, number(pen.color)});
    return DeviceContext::selectPen(pen);
}

BrushDescription RecordingContext::selectBrush(const BrushDescription& brush) {
    add(Operation::selectBrush, brushArguments(brush));
    return DeviceContext::selectBrush(brush);
}

const Font* RecordingContext::selectFont(const Font* font) {
    // A null font still leaves a record, with no arguments and no text, and is passed on to the
    // base class like any other.
    Record& record = add(Operation::selectFont);
    if (font != nullptr) {
        const FontDescription& d = font->description();
        record.arguments = {d.height, d.weight, d.italic, d.underline};
        record.text = d.faceName;
    }
    return DeviceContext::selectFont(font);
}

MixMode RecordingContext::setMixMode(MixMode mode) {
    add(Operation::setMixMode, {static_cast<int32_t>(mode)});
    return DeviceContext::setMixMode(mode);
}

TextAlign RecordingContext::setTextAlign(TextAlign align) {
    add(Operation::setTextAlign, {static_cast<int32_t>(align)});
    return DeviceContext::setTextAlign(align);
}

BackgroundMode RecordingContext::setBackgroundMode(BackgroundMode mode) {
    add(Operation::setBackgroundMode, {static_cast<int32_t>(mode)});
    return DeviceContext::setBackgroundMode(mode);
}

ColorValue RecordingContext::setTextColor(ColorValue color) {
    add(Operation::setTextColor, {number(color)});
    return DeviceContext::setTextColor(color);
}

void RecordingContext::setClipRectangle(const DeviceRect& clip) {
    addRectangle(add(Operation::setClipRectangle).arguments, clip);
    DeviceContext::setClipRectangle(clip);
}

void RecordingContext::clearClip() {
    add(Operation::clearClip);
    DeviceContext::clearClip();
}

void RecordingContext::moveTo(DevicePoint to) {
    draw(Operation::moveTo, {to.x, to.y});
    DeviceContext::moveTo(to);
}

void RecordingContext::lineTo(DevicePoint to) {
    draw(Operation::lineTo, {to.x, to.y});
    // Only the position is updated, so that it follows the line's end as it follows moveTo;
    // polyline and polyBezier leave it alone.
    setPosition(to);
}

void RecordingContext::polyline(const DevicePoint* points, int count) {
    addPoints(draw(Operation::polyline, {}).arguments, points, count);
}

void RecordingContext::polyBezier(const DevicePoint* points, int count) {
    addPoints(draw(Operation::polyBezier, {}).arguments, points, count);
}

void RecordingContext::setPixel(DevicePoint at, ColorValue color) {
    draw(Operation::setPixel, {at.x, at.y, number(color)});
}

void RecordingContext::rectangle(const DeviceRect& box) {
    addRectangle(draw(Operation::rectangle, {}).arguments, box);
}

void RecordingContext::roundRectangle(const DeviceRect& box, int cornerWidth, int cornerHeight) {
    Arguments& arguments = draw(Operation::roundRectangle, {}).arguments;
    addRectangle(arguments, box);
    arguments.insert(arguments.end(), {cornerWidth, cornerHeight});
}

void RecordingContext::arc(const DeviceRect& box, DevicePoint start, DevicePoint end) {
    addArc(draw(Operation::arc, {}).arguments, box, start, end);
}

void RecordingContext::pie(const DeviceRect& box, DevicePoint start, DevicePoint end) {
    addArc(draw(Operation::pie, {}).arguments, box, start, end);
}

void RecordingContext::fillRectangle(const DeviceRect& box, const BrushDescription& brush) {
    // The brush given here goes into the arguments, while the record's brush field holds the
    // selected one; the two may differ.
    addRectangle(draw(Operation::fillRectangle, brushArguments(brush)).arguments, box);
}

void RecordingContext::fillPolygon(const DevicePoint* points, int count, const BrushDescription& brush) {
    addPoints(draw(Operation::fillPolygon, brushArguments(brush)).arguments, points, count);
}

void RecordingContext::textOut(DevicePoint at, const char* text, std::size_t length) {
    // Exactly length bytes are copied, so the text needs no terminator, may contain zero bytes and
    // outlives the caller's buffer.
    draw(Operation::textOut, {at.x, at.y}).text.assign(text, length);
}

bool RecordingContext::textMetrics(TextMetrics& metrics) {
    // Queries use add rather than draw, so their pen, brush and font fields keep their defaults,
    // and the answer itself is not recorded.
    add(Operation::textMetrics);
    return DeviceContext::textMetrics(metrics);
}

bool RecordingContext::textExtent(const char* text, std::size_t length, int& width) {
    add(Operation::textExtent).text.assign(text, length);
    return DeviceContext::textExtent(text, length, width);
}

bool RecordingContext::charWidths(unsigned char byte, CharWidths& widths) {
    // The byte is unsigned, so 0xe9 is recorded as 233 and not as a negative number.
    add(Operation::charWidths, {byte});
    return DeviceContext::charWidths(byte, widths);
}

ColorValue RecordingContext::nearestColor(ColorValue color) {
    add(Operation::nearestColor, {number(color)});
    // The test is whether an answer is set, not its value, so black (0) works as one. The mask
    // keeps the low 24 bits: 0x02123456 is answered as 0x123456.
    return nearestColorAnswer ? *nearestColorAnswer & 0xffffff : DeviceContext::nearestColor(color);
}

} // namespace platform
