// The printer context: cairo's PostScript surface, its page transform, the
// drawing calls and the delivery of a finished document.
#include "platform/PrinterContext.h"

#include "platform/Directories.h"
#include "platform/DocumentComments.h"
#include "platform/FileDescriptor.h"
#include "platform/FileOperations.h"
#include "platform/FileReplacement.h"
#include "platform/Fonts.h"
#include "platform/Processes.h"
#include "platform/Windows1252.h"

#include "platform/CairoLibrary.h"
#include "platform/FontLibraries.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// PostScript counts 72 points to the inch and paper sizes come in tenths of a millimetre, 254 to
// the inch: a sheet 2100 wide is 595.28 points.
constexpr double pointsPerTenth = 72.0 / 254.0;
constexpr double pi = std::numbers::pi;
constexpr std::size_t longestTitle = 200;
constexpr std::size_t longestFileTitle = 64;

// A printer whose table line has no readable paper prints on A4.
const PrinterEntry::Paper fallbackPaper{9, {2100, 2970}};


// Control bytes have to go because the title ends up on a single PostScript comment line, which a
// line break would cut short. The limit counts the bytes kept, not the bytes read. The loop
// variable is unsigned so that bytes from 0x80 up pass as letters instead of comparing as
// negative.
std::string withoutControls(const std::string& text, std::size_t longest) {
    std::string out;
    for (unsigned char c : text)
        if (c >= 0x20 && c != 0x7f && out.size() < longest)
            out += static_cast<char>(c);
    return out;
}

// Each byte outside ASCII letters, digits, '-' and '_' becomes one '_', so no slash or dot from
// the title gets into the spool file's name: "Report 3/4" gives "Report_3_4".
std::string fileTitle(const std::string& title) {
    std::string out;
    for (unsigned char c : title.substr(0, longestFileTitle)) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '_';
        out += kept ? static_cast<char>(c) : '_';
    }
    return out;
}

// The highest number a spool file name starts with; 0 for none.
long highestJobNumber(const std::string& directory) {
    std::vector<std::string> names;
    listDirectoryNames(directory, names);
    long highest = 0;
    for (const std::string& name : names) {
        char* end = nullptr;
        const long number = std::strtol(name.c_str(), &end, 10);
        // A number counts only when digits were read and a '-' follows directly: "12-Report.ps"
        // gives 12, while "12.ps" and "notes-1" are passed over.
        if (end != name.c_str() && *end == '-' && number > highest)
            highest = number;
    }
    return highest;
}

void setColor(cairo_t* cr, ColorValue color) {
    cairo_set_source_rgb(cr, redOf(color) / 255.0, greenOf(color) / 255.0, blueOf(color) / 255.0);
}

// Through the pixel's centre.
double centre(int32_t v) {
    return v + 0.5;
}

// Callers may give the corners in either order; the drawing code subtracts left from right and top
// from bottom and relies on the result not being negative.
DeviceRect normalised(const DeviceRect& box) {
    return DeviceRect{std::min(box.left, box.right), std::min(box.top, box.bottom), std::max(box.left, box.right),
                      std::max(box.top, box.bottom)};
}

// A quarter of the ellipse with radii rx, ry around (cx, cy), clockwise on
// the page from `from` radians.
void ellipseQuarter(cairo_t* cr, double cx, double cy, double rx, double ry, double from) {
    // The scale applies only while the arc is added to the path. Restoring before the caller
    // strokes keeps the pen equally wide all round, and cairo_restore leaves the path itself in
    // place. The arc is joined to an existing current point by a straight line, which
    // roundRectangle uses for its sides.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, from, from + pi / 2);
    cairo_restore(cr);
}

// Cairo's output arrives here and goes one of three ways: dropped, gathered in memory, or written
// to the file. The closure is the address of the context's own stream_, so that member must stay
// in place for as long as the surface lives.
cairo_status_t writeToStream(void* closure, const unsigned char* data, unsigned int length) {
    auto* stream = static_cast<PrinterContext::Stream*>(closure);
    if (stream->discard)
        return CAIRO_STATUS_SUCCESS;
    if (stream->hold) {
        stream->held.append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    }
    if (std::fwrite(data, 1, length, stream->file) != length) {
        // The first cause is kept, since later writes may fail for a different reason. EIO stands
        // in when the library left no errno.
        if (stream->error == 0)
            stream->error = errno != 0 ? errno : EIO;
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

// The starting paper is taken from paper() so that the settings hold the number of the sheet
// really in use, fallbacks included.
PrinterContext::PrinterContext(const std::string& printerName) {
    open_ = findPrinter(printerName, printer_);
    settings_.paper = paper().number;
    settings_.orientation = PrinterSettings::portrait;
    settings_.fields = PrinterSettings::paperField | PrinterSettings::orientationField;
}

// A document still open is abandoned here, not delivered. Each entry of faces_ holds the one
// reference that faceFor created, which is released here.
PrinterContext::~PrinterContext() {
    dropDocument();
    for (auto& known : faces_)
        cairo_font_face_destroy(known.second);
}

// The sheet is looked up in order: the chosen paper, the printer's default, the first one listed,
// then A4. The caller therefore gets a sheet even when the settings name a number the printer
// lacks.
const PrinterEntry::Paper& PrinterContext::paper() const {
    if (const PrinterEntry::Paper* chosen = printer_.paper(settings_.paper))
        return *chosen;
    if (const PrinterEntry::Paper* byDefault = printer_.paper(printer_.defaultPaper))
        return *byDefault;
    return printer_.papers.empty() ? fallbackPaper : printer_.papers.front();
}

PaperSize PrinterContext::printable() const {
    const PaperSize sheet = paper().size;
    // The margin is in millimetres and lies on both opposite edges, hence 20 tenths for each
    // millimetre: a margin of 5 takes 100, leaving 2000 by 2870 of an A4 sheet. A margin wider
    // than the sheet gives 0, not a negative size.
    const int edges = static_cast<int>(std::lround(printer_.margin * 20));
    return PaperSize{std::max(0, sheet.width - edges), std::max(0, sheet.height - edges)};
}

// The printable area is kept upright and swapped here for landscape. With A4, a margin of 5 and a
// resolution of 600, portrait answers 200 by 287 millimetres and 4724 by 6780 pixels; landscape
// answers the same numbers exchanged. A printer that was not found answers 0 throughout.
int PrinterContext::capability(Capability which) const {
    if (!open_)
        return 0;
    const PaperSize area = printable();
    const int across = landscape() ? area.height : area.width;
    const int down = landscape() ? area.width : area.height;
    const auto pixels = [this](int tenths) {
        return static_cast<int>(std::lround(static_cast<double>(tenths) * printer_.resolution / 254.0));
    };
    switch (which) {
    case horizontalSize:
        return static_cast<int>(std::lround(across / 10.0));
    case verticalSize:
        return static_cast<int>(std::lround(down / 10.0));
    case horizontalResolution:
        return pixels(across);
    case verticalResolution:
        return pixels(down);
    }
    return 0;
}

bool PrinterContext::reset(const PrinterSettings& settings) {
    // Changes are made to a copy, so a paper the printer does not have leaves the current settings
    // whole, orientation included. Only fields flagged in the argument are taken over, and an
    // orientation other than landscape counts as portrait.
    PrinterSettings next = settings_;
    if (settings.fields & PrinterSettings::paperField) {
        if (printer_.paper(settings.paper) == nullptr)
            return false;
        next.paper = settings.paper;
    }
    if (settings.fields & PrinterSettings::orientationField)
        next.orientation =
            settings.orientation == PrinterSettings::landscape ? PrinterSettings::landscape : PrinterSettings::portrait;
    settings_ = next;
    return true;
}

// The old failure is wiped before the new one is filled in, so callers that add further details
// must do so after this call. The constant -1 lets them return the result directly.
int PrinterContext::fail(Failure::Kind kind, int error, const std::string& path) {
    failure_ = Failure();
    failure_.kind = kind;
    failure_.error = error;
    failure_.path = path;
    return -1;
}

int PrinterContext::loadLibraries() {
    std::string reason;
    const char* library = nullptr;
    // Fontconfig is tried only once cairo has loaded, so the reason belongs to the library named.
    if (loadCairo(reason) == nullptr)
        library = "libcairo.so.2";
    else if (loadFontconfig(reason) == nullptr)
        library = "libfontconfig.so.1";
    if (library == nullptr)
        return 0;
    fail(Failure::Kind::library, 0, std::string());
    failure_.library = library;
    failure_.reason = reason;
    return -1;
}

// Prepares the target file, the stream and the surface in that order, and undoes what was already
// made when a later step fails. The printer must be known and no other document may be open. Pages
// are begun separately with startPage.
int PrinterContext::startDocument(const std::string& title, const std::string& output) {
    failure_ = Failure();
    lostText_ = Failure();
    delivered_.clear();
    if (!open_)
        return fail(Failure::Kind::file, ENODEV, output);
    if (surface_ != nullptr)
        return fail(Failure::Kind::file, EBUSY, output);
    // This has to come before the first cairo call, which is the creation of the surface below.
    if (loadLibraries() != 0)
        return -1;
    title_ = withoutControls(title, longestTitle);
    pages_ = 0;
    output_ = output;
    const std::string spool = printer_.spoolDirectory();
    if (output.empty() && makeSpoolDirectory(printer_) != 0)
        return fail(Failure::Kind::spool, errno, spool);
    // An output file is written as every output is (FileReplacement.h);
    // the spool's file is moved into place by delivery itself.
    int descriptor = -1;
    if (output.empty()) {
        // The job is written under a temporary name inside the spool directory itself, so delivery
        // can later rename it within the same directory.
        descriptor = createBeside(spool + "/job", 0600, spool_);
    } else if (file_.open(output, 0666) == 0) {
        // The stream gets a descriptor of its own: closing the stream then leaves file_ with the
        // one it still needs for its commit.
        descriptor = duplicateDescriptor(file_.descriptor());
    }
    if (descriptor < 0) {
        // The cause is saved first because the clean-up makes system calls that can overwrite
        // errno.
        const int error = errno;
        dropDocument();
        return fail(Failure::Kind::file, error, output.empty() ? spool : output);
    }
    // A fresh Stream clears the error and held text of the previous document. It must happen
    // before the surface is created, as the surface writes through this object.
    stream_ = Stream();
    stream_.file = openStream(descriptor, "wb");
    if (stream_.file == nullptr) {
        const int error = errno;
        dropDocument();
        return fail(Failure::Kind::file, error, output.empty() ? spool : output);
    }
    const PaperSize sheet = paper().size;
    // The surface is measured in points and stays upright for landscape too; startPage turns the
    // drawing instead.
    surface_ = cairo_ps_surface_create_for_stream(writeToStream, &stream_, sheet.width * pointsPerTenth,
                                                  sheet.height * pointsPerTenth);
    // Cairo reports a failed creation through the surface's status and not by a null pointer.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        dropDocument();
        return fail(Failure::Kind::file, ENOMEM, output.empty() ? spool : output);
    }
    // Added before the first page set-up begins, so that cairo puts the title in the document's
    // header.
    cairo_ps_surface_dsc_comment(surface_, commentLine("%%Title:", title_).c_str());
    return 0;
}

// Does nothing without a document or while a page is open. The sheet and orientation are read
// afresh, so a reset between pages takes effect on the next one.
void PrinterContext::startPage() {
    if (surface_ == nullptr || page_ != nullptr)
        return;
    const PaperSize sheet = paper().size;
    // Cairo accepts a new size only before anything is drawn on the page.
    cairo_ps_surface_set_size(surface_, sheet.width * pointsPerTenth, sheet.height * pointsPerTenth);
    cairo_ps_surface_dsc_begin_page_setup(surface_);
    cairo_ps_surface_dsc_comment(surface_, landscape() ? "%%PageOrientation: Landscape" : "%%PageOrientation: Portrait");
    page_ = cairo_create(surface_);
    const double margin = printer_.margin * 10 * pointsPerTenth;
    // Moves the origin to the corner of the printable area, then makes one unit one printer pixel:
    // at a resolution of 600 a pixel is 0.12 points. The order matters, because the margin is in
    // points.
    cairo_translate(page_, margin, margin);
    cairo_scale(page_, 72.0 / printer_.resolution, 72.0 / printer_.resolution);
    if (landscape()) {
        // The landscape frame's top edge along the sheet's left edge.
        const int portraitHeight = capability(horizontalResolution);
        // In landscape the horizontal resolution is the long side, which is the height of the
        // upright page. With 6780 pixels, the landscape point (x, y) lands at (y, 6780 - x) on the
        // sheet, so the origin sits at the lower left.
        cairo_translate(page_, 0, portraitHeight);
        cairo_rotate(page_, -pi / 2);
    }
}

void PrinterContext::endPage() {
    if (page_ == nullptr)
        return;
    // Cleared so that a value found after cairo_show_page comes from that call; it must be noted
    // before cairo_destroy can change it.
    errno = 0;
    cairo_show_page(page_);
    noteOwnWriteError(cairo_surface_status(surface_));
    cairo_destroy(page_);
    page_ = nullptr;
    ++pages_;
}

// Cairo writes each page into a temporary file of its own before it hands
// the document to the stream; a failed write there leaves its cause in errno
// alone, and only until the next failing call.
void PrinterContext::noteOwnWriteError(int status) {
    // A cause already recorded by writeToStream has precedence.
    if (stream_.error == 0 && errno != 0 && status == CAIRO_STATUS_WRITE_ERROR)
        stream_.error = errno;
}

// Works from whatever state the document has reached, since each part is checked and then set to
// null. The surface is finished before the file is closed because finishing still writes through
// the stream.
void PrinterContext::dropDocument() {
    if (page_ != nullptr) {
        cairo_destroy(page_);
        page_ = nullptr;
    }
    if (surface_ != nullptr) {
        cairo_surface_finish(surface_);
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
    }
    if (stream_.file != nullptr) {
        std::fclose(stream_.file);
        stream_.file = nullptr;
    }
    file_.discard();
    spool_.remove();
}

// Ends an open page, writes the document out, closes the file and only then delivers it. A failure
// at a step before delivery drops the document, so no partial file is handed on.
int PrinterContext::endDocument() {
    failure_ = Failure();
    delivered_.clear();
    if (surface_ == nullptr)
        return fail(Failure::Kind::file, EINVAL, output_);
    endPage();
    const bool written = finishDocument();
    int error = written ? 0 : (stream_.error != 0 ? stream_.error : EIO);
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    // The output file is flushed to the disk when it is put in place.
    bool closed = std::fflush(stream_.file) == 0 && (!output_.empty() || fsync(fileno(stream_.file)) == 0);
    // Only the first error is reported; a later failure to flush or close does not replace it.
    if (!closed && error == 0)
        error = errno;
    // The fclose stands first in the condition so that it runs even when the flush has failed.
    closed = std::fclose(stream_.file) == 0 && closed;
    if (!closed && error == 0)
        error = errno;
    stream_.file = nullptr;
    if (!written || !closed) {
        // Copied before dropDocument, which removes the spool file the name belongs to.
        const std::string where = output_.empty() ? spool_.name() : output_;
        dropDocument();
        return fail(Failure::Kind::file, error, where);
    }
    // Text that could not be drawn fails the whole document, even though the file was written
    // well.
    if (lostText_.kind != Failure::Kind::none) {
        dropDocument();
        failure_ = lostText_;
        return -1;
    }
    const int result = deliver();
    // After a queued job lp has already read the file, so it can go. A job renamed into the spool
    // was forgotten by spool_ in deliver and stays.
    spool_.remove();
    return result;
}

bool PrinterContext::finishDocument() {
    if (pages_ > 0) {
        errno = 0;
        // Cairo hands over the document while finishing, so it is gathered in memory, passed
        // through withDocumentBox as one string and then written. While holding, writeToStream
        // does not fail, so a write error here comes from cairo's own temporary file.
        stream_.hold = true;
        cairo_surface_finish(surface_);
        stream_.hold = false;
        noteOwnWriteError(cairo_surface_status(surface_));
        const std::string document = withDocumentBox(std::move(stream_.held));
        // A string that has been moved from has no defined content, so it is set to empty
        // explicitly.
        stream_.held = std::string();
        if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
            return false;
        if (std::fwrite(document.data(), 1, document.size(), stream_.file) != document.size()) {
            stream_.error = errno != 0 ? errno : EIO;
            return false;
        }
        return true;
    }
    // With no page shown, what cairo writes on finishing is thrown away and a minimal document
    // that states zero pages takes its place.
    stream_.discard = true;
    cairo_surface_finish(surface_);
    stream_.discard = false;
    const std::string empty = "%!PS-Adobe-3.0\n" + commentLine("%%Title:", title_) + "\n%%Pages: 0\n%%EndComments\n%%EOF\n";
    if (std::fwrite(empty.data(), 1, empty.size(), stream_.file) != empty.size()) {
        stream_.error = errno != 0 ? errno : EIO;
        return false;
    }
    return true;
}

// Delivers in one of three ways: commits the chosen output file, feeds the spool file to lp, or
// renames it to a numbered file in the spool directory. delivered_ names the final file and stays
// empty for a queue.
int PrinterContext::deliver() {
    if (!output_.empty()) {
        if (file_.commit() != 0)
            return fail(Failure::Kind::file, errno, output_);
        delivered_ = output_;
        return 0;
    }
    if (printer_.destination == PrinterEntry::Destination::queue) {
        // lp takes the person's text in the locale's encoding, and the
        // document on its input, so that neither the job nor the document
        // is named after the spool file.
        std::string title = windows1252ToLocale(title_);
        std::vector<char*> words;
        // The command is lp -d queue -t title. The list holds pointers into these local strings,
        // so they must outlive runProgram, and the null entry marks its end.
        std::string lp = "lp", d = "-d", t = "-t";
        for (std::string* word : {&lp, &d, &printer_.where, &t, &title})
            words.push_back(word->data());
        words.push_back(nullptr);
        const int input = openFile(spool_.name().c_str(), fileRead);
        if (input < 0)
            return fail(Failure::Kind::file, errno, spool_.name());
        int status = 0;
        const int startError = runProgram(words.data(), status, input);
        closeFile(input);
        if (startError != 0 || status != 0) {
            // fail wipes the record, so the queue's details follow it. The start error and the
            // exit status are kept apart to tell an lp that never ran from one that refused the
            // job.
            fail(Failure::Kind::queue, 0, std::string());
            failure_.queue = printer_.where;
            failure_.exitStatus = status;
            failure_.startError = startError;
            return -1;
        }
        return 0;
    }
    const std::string spool = printer_.spoolDirectory();
    const std::string name = fileTitle(title_);
    // Another job may take a number between the look and the rename.
    long number = highestJobNumber(spool);
    // A name already taken moves on to the next number: with 12 the highest, it tries
    // 13-Report.ps, then 14-Report.ps. Another kind of error ends the loop at once, and so do 100
    // taken names.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string target = spool + "/" + std::to_string(++number) + "-" + name + ".ps";
        if (renameWithoutReplacing(spool_.name(), target) == 0) {
            // The temporary name no longer exists, so spool_ must let go of it before endDocument
            // calls remove.
            spool_.forget();
            delivered_ = target;
            return 0;
        }
        if (errno != EEXIST)
            break;
    }
    return fail(Failure::Kind::file, errno, spool);
}

// Gives null when no page is open, and the drawing calls then draw nothing. Otherwise the state is
// saved, and the caller must pair the call with finish so that clip, colour and pen do not reach
// the next figure.
cairo_t* PrinterContext::begin() {
    if (page_ == nullptr)
        return nullptr;
    cairo_save(page_);
    if (const DeviceRect* clip = clipRectangle()) {
        const DeviceRect c = normalised(*clip);
        // The right and bottom edges are exclusive: a clip from 10 to 20 lets pixels 10 to 19
        // through.
        cairo_rectangle(page_, c.left, c.top, c.right - c.left, c.bottom - c.top);
        cairo_clip(page_);
    }
    return page_;
}

void PrinterContext::finish(cairo_t* cr) {
    // The path is not part of the state that cairo_restore brings back. Without this, an outline
    // kept by closedFigure or left unstroked would join the next figure.
    cairo_new_path(cr);
    cairo_restore(cr);
}

// False tells the caller not to stroke. Widths below 1 are drawn as 1. Round caps lengthen each
// dash by half the width at both ends: at width 4, dashes and gaps of 12 show as marks of 16 with
// 8 between.
bool PrinterContext::usePen(cairo_t* cr) {
    const PenDescription& p = pen();
    if (p.style == PenStyle::null)
        return false;
    const double width = std::max(1, p.width);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (p.style == PenStyle::dashed) {
        const double dashes[2] = {3 * width, 3 * width};
        cairo_set_dash(cr, dashes, 2, 0);
    } else {
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    setColor(cr, p.color);
    return true;
}

bool PrinterContext::useBrush(cairo_t* cr, const BrushDescription& b) {
    if (b.style != BrushStyle::solid)
        return false;
    setColor(cr, b.color);
    return true;
}

// The fill comes first so that the outline covers its edge. Both calls preserve the path: the
// stroke needs it after the fill, and finish clears it.
void PrinterContext::closedFigure(cairo_t* cr, const BrushDescription& b) {
    if (useBrush(cr, b))
        cairo_fill_preserve(cr);
    if (usePen(cr))
        cairo_stroke_preserve(cr);
}

void PrinterContext::lineTo(DevicePoint to) {
    if (cairo_t* cr = begin()) {
        if (usePen(cr)) {
            cairo_move_to(cr, centre(position().x), centre(position().y));
            cairo_line_to(cr, centre(to.x), centre(to.y));
            cairo_stroke(cr);
        }
        finish(cr);
    }
    // The position moves even when there is no page or the pen is null, so the next line starts
    // from the right place.
    setPosition(to);
}

void PrinterContext::polyline(const DevicePoint* points, int count) {
    if (points == nullptr || count < 2)
        return;
    if (cairo_t* cr = begin()) {
        if (usePen(cr)) {
            cairo_move_to(cr, centre(points[0].x), centre(points[0].y));
            for (int i = 1; i < count; ++i)
                cairo_line_to(cr, centre(points[i].x), centre(points[i].y));
            cairo_stroke(cr);
        }
        finish(cr);
    }
}

void PrinterContext::polyBezier(const DevicePoint* points, int count) {
    // One starting point is followed by three points for each curve, so 4, 7 or 10 points are
    // accepted and 5 draw nothing. Each further curve starts where the one before ended.
    if (points == nullptr || count < 4 || (count - 1) % 3 != 0)
        return;
    if (cairo_t* cr = begin()) {
        if (usePen(cr)) {
            cairo_move_to(cr, centre(points[0].x), centre(points[0].y));
            for (int i = 1; i + 2 < count; i += 3)
                cairo_curve_to(cr, centre(points[i].x), centre(points[i].y), centre(points[i + 1].x),
                               centre(points[i + 1].y), centre(points[i + 2].x), centre(points[i + 2].y));
            cairo_stroke(cr);
        }
        finish(cr);
    }
}

void PrinterContext::setPixel(DevicePoint at, ColorValue color) {
    if (cairo_t* cr = begin()) {
        // Covers the pixel's full square, so it uses the corner and not the centre, and takes
        // neither pen nor brush.
        cairo_rectangle(cr, at.x, at.y, 1, 1);
        setColor(cr, color);
        cairo_fill(cr);
        finish(cr);
    }
}

void PrinterContext::rectangle(const DeviceRect& box) {
    if (cairo_t* cr = begin()) {
        const DeviceRect b = normalised(box);
        // The right and bottom edges are exclusive and the line runs through pixel centres: a box
        // from 10 to 20 is outlined from 10.5 to 19.5, a width of 9. An empty box would give -1,
        // hence the lower bound of 0.
        cairo_rectangle(cr, centre(b.left), centre(b.top), std::max(0, b.right - b.left - 1),
                        std::max(0, b.bottom - b.top - 1));
        closedFigure(cr, brush());
        finish(cr);
    }
}

void PrinterContext::roundRectangle(const DeviceRect& box, int cornerWidth, int cornerHeight) {
    if (cairo_t* cr = begin()) {
        const DeviceRect b = normalised(box);
        const double left = centre(b.left), top = centre(b.top);
        const double right = std::max(left, b.right - 0.5), bottom = std::max(top, b.bottom - 0.5);
        // The corner sizes are full diameters, so they are halved, and capped at half the outline
        // so that opposite corners cannot overlap. A zero in either direction gives square
        // corners.
        const double rx = std::min(std::abs(cornerWidth) / 2.0, (right - left) / 2);
        const double ry = std::min(std::abs(cornerHeight) / 2.0, (bottom - top) / 2);
        if (rx <= 0 || ry <= 0) {
            cairo_rectangle(cr, left, top, right - left, bottom - top);
        } else {
            // The quarters run clockwise from the top right corner. Each arc draws the straight
            // side leading to it, and closing the path adds the top edge.
            cairo_new_sub_path(cr);
            ellipseQuarter(cr, right - rx, top + ry, rx, ry, -pi / 2);
            ellipseQuarter(cr, right - rx, bottom - ry, rx, ry, 0);
            ellipseQuarter(cr, left + rx, bottom - ry, rx, ry, pi / 2);
            ellipseQuarter(cr, left + rx, top + ry, rx, ry, pi);
            cairo_close_path(cr);
        }
        closedFigure(cr, brush());
        finish(cr);
    }
}

void PrinterContext::ellipsePath(cairo_t* cr, const DeviceRect& box, DevicePoint start, DevicePoint end, bool pie) {
    const DeviceRect b = normalised(box);
    const double cx = (b.left + b.right) / 2.0, cy = (b.top + b.bottom) / 2.0;
    // The curve runs through pixel centres as in rectangle: a box from 10 to 20 has its centre at
    // 15 and a radius of 4.5. A box too thin for a radius leaves the path empty.
    const double rx = (b.right - b.left - 1) / 2.0, ry = (b.bottom - b.top - 1) / 2.0;
    if (rx <= 0 || ry <= 0)
        return;
    // The start and end points only give directions from the centre and need not lie on the
    // ellipse. Dividing by the radii turns them into angles on the unit circle that is scaled
    // below. From 0 to -pi/2 is the upper right quarter; the other way round, the end drops to -2
    // pi and three quarters are drawn.
    const double from = std::atan2((centre(start.y) - cy) / ry, (centre(start.x) - cx) / rx);
    double to = std::atan2((centre(end.y) - cy) / ry, (centre(end.x) - cx) / rx);
    // Counter-clockwise on the page is toward smaller angles with y down;
    // the same ray twice is the whole ellipse.
    while (to >= from)
        to -= 2 * pi;
    // Starting at the centre makes the arc draw the first radius; closing the path draws the
    // second.
    if (pie)
        cairo_move_to(cr, cx, cy);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc_negative(cr, 0, 0, 1, from, to);
    cairo_restore(cr);
    if (pie)
        cairo_close_path(cr);
}

void PrinterContext::arc(const DeviceRect& box, DevicePoint start, DevicePoint end) {
    if (cairo_t* cr = begin()) {
        ellipsePath(cr, box, start, end, false);
        if (usePen(cr))
            cairo_stroke(cr);
        finish(cr);
    }
}

void PrinterContext::pie(const DeviceRect& box, DevicePoint start, DevicePoint end) {
    if (cairo_t* cr = begin()) {
        ellipsePath(cr, box, start, end, true);
        closedFigure(cr, brush());
        finish(cr);
    }
}

void PrinterContext::fillRectangle(const DeviceRect& box, const BrushDescription& b) {
    if (cairo_t* cr = begin()) {
        const DeviceRect r = normalised(box);
        // Whole pixels are filled without the half-pixel shift, so two boxes sharing an edge meet
        // with no gap or overlap.
        cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
        if (useBrush(cr, b))
            cairo_fill(cr);
        finish(cr);
    }
}

void PrinterContext::fillPolygon(const DevicePoint* points, int count, const BrushDescription& b) {
    if (points == nullptr || count < 3)
        return;
    if (cairo_t* cr = begin()) {
        cairo_move_to(cr, centre(points[0].x), centre(points[0].y));
        for (int i = 1; i < count; ++i)
            cairo_line_to(cr, centre(points[i].x), centre(points[i].y));
        cairo_close_path(cr);
        // With the winding rule, parts that an outline circles twice in the same direction are
        // filled rather than left as holes. The setting ends with finish.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        if (useBrush(cr, b))
            cairo_fill(cr);
        finish(cr);
    }
}

// Only the first loss in a document is kept. Drawing carries on, and endDocument reports the loss
// in place of delivering.
void PrinterContext::loseText(const Font& font, const std::string& reason) {
    if (lostText_.kind != Failure::Kind::none)
        return;
    lostText_.kind = Failure::Kind::text;
    lostText_.font = font.description().faceName;
    lostText_.reason = reason;
}

cairo_font_face_t* PrinterContext::faceFor(const Font& font) {
    const std::string path = font.face().filePath();
    auto lost = [&](const std::string& reason) -> cairo_font_face_t* {
        loseText(font, reason);
        return nullptr;
    };
    if (path.empty()) {
        const std::string why = font.face().standInReason();
        return lost(why.empty() ? "the font has no file" : why);
    }
    // One file can hold several faces, so the index is part of the key. Faces stay cached across
    // documents until the context is destroyed.
    const auto key = std::make_pair(path, font.face().faceIndex());
    auto known = faces_.find(key);
    if (known != faces_.end())
        return known->second;
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr)
        return lost(path + ": " + std::strerror(ENOMEM));
    FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(path.c_str()));
    FcPatternAddInteger(pattern, FC_INDEX, key.second);
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(pattern);
    // Cairo keeps its own hold on the pattern, so this one can be released straight away.
    FcPatternDestroy(pattern);
    // A face that failed is not kept: the next document tries again.
    if (const cairo_status_t status = cairo_font_face_status(face); status != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        return lost(path + ": " + cairo_status_to_string(status));
    }
    faces_.emplace(key, face);
    return face;
}

void PrinterContext::textOut(DevicePoint at, const char* text, std::size_t length) {
    // The local variable hides the method of the same name, hence the explicit this.
    const Font* font = this->font();
    if (font == nullptr || text == nullptr || length == 0)
        return;
    cairo_t* cr = begin();
    if (cr == nullptr)
        return;
    const TextMetrics metrics = font->metrics();
    const int height = font->description().height;
    const double x = at.x;
    // Glyphs are placed by their baseline. With top alignment, a y of 100 and an ascent of 40 put
    // it at 140; otherwise y already is the baseline.
    const double baseline = at.y + (textAlign() == TextAlign::top ? metrics.ascent : 0);
    const double extent = font->textExtent(text, length);
    // The white cell must be painted before the glyphs, which it would otherwise cover. The text
    // colour is set afterwards and serves the underline too.
    if (backgroundMode() == BackgroundMode::opaque) {
        cairo_rectangle(cr, x, baseline - metrics.ascent, extent, metrics.ascent + metrics.descent);
        setColor(cr, 0xffffff);
        cairo_fill(cr);
    }
    setColor(cr, textColor());
    if (cairo_font_face_t* face = faceFor(*font)) {
        cairo_set_font_face(cr, face);
        cairo_set_font_size(cr, height);
        cairo_font_options_t* options = cairo_font_options_create();
        // Hinting is off so that the outlines are not fitted to a pixel grid and match the
        // positions worked out below.
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_set_font_options(cr, options);
        cairo_font_options_destroy(options);
        // Each byte is one glyph, placed by the font's own advances and not by cairo's: from 100
        // with advances of 30 and 28, the glyphs stand at 100 and 130 and the pen ends at 158.
        std::vector<cairo_glyph_t> glyphs(length);
        double penX = x;
        for (std::size_t i = 0; i < length; ++i) {
            const unsigned char byte = static_cast<unsigned char>(text[i]);
            glyphs[i].index = font->face().glyphIndex(byte);
            glyphs[i].x = penX;
            glyphs[i].y = baseline;
            penX += font->advance(byte);
        }
        cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
        // Cairo reads the glyphs from the file only now.
        if (const cairo_status_t status = cairo_status(cr); status != CAIRO_STATUS_SUCCESS)
            loseText(*font, font->face().filePath() + ": " + cairo_status_to_string(status));
    }
    if (font->description().underline) {
        const UnderlineMetrics bar = font->face().underline(height);
        // The bar's position is measured downward from the baseline, and it spans the same extent
        // as the background cell.
        cairo_rectangle(cr, x, baseline + bar.position, extent, bar.thickness);
        cairo_fill(cr);
    }
    finish(cr);
}

} // namespace platform
