// The printer context: a device context whose document is a PostScript
// file for one printer of the spooler's table (Spooler.h), written by cairo.
//
// Drawing is in printer pixels at the printer's resolution, with (0, 0) at
// the top left of the printable area: the paper less the printer's margin
// all round. The capabilities answer that area in millimetres and in
// pixels. After a reset to landscape they answer it turned (the long side
// across) and the drawing is turned onto the sheet with it, the landscape
// frame's top along the sheet's left edge; the sheet itself stays portrait,
// so every page of a document has its paper's size in points.
//
// Lines, outlines and fills go through the pixel centres, as the memory
// context paints them (MemoryContext.h): pens of width 0 are one pixel
// wide, dashes and gaps three times the width; ellipses lie in
// [left, right - 1] x [top, bottom - 1]. Text is set in the font engine's
// own face files through cairo's FreeType binding, each character at the
// advance the engine measured, so a printed text is exactly as wide as it
// was measured. A face without a file (fixed metrics) prints no characters.
// Opaque text is written on white.
//
// A document with an output file is written over it as every output is
// (FileReplacement.h): beside the file it leads to and renamed over it when
// complete, or straight into a device or FIFO. Without one it is written
// into a new temporary file in the printer's spool directory and, when
// complete, moved there as "<number>-<title>.ps", or given to
// `lp -d QUEUE -t TITLE -- FILE` (started from its words, no shell) and
// removed. A document that is not ended is removed with the context. A
// document without a page holds none (cairo would end it with a blank
// one): its file has the header comments and nothing else.
// Each page says its orientation (%%PageOrientation), so that viewers turn
// a landscape page upright, and the header's %%BoundingBox holds the boxes
// of all pages. Cairo hands the whole document over only when it is
// finished, header first; it passes through memory then, so that the
// header can be given the box of the pages after it.
// The title is used without its control characters; in the spool file name
// only letters, digits, "-" and "_" stay, every other byte becoming "_".
#pragma once

#include "platform/DeviceContext.h"
#include "platform/FileReplacement.h"
#include "platform/Spooler.h"

#include <cstdio>
#include <map>
#include <string>
#include <utility>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_font_face cairo_font_face_t;

namespace platform {

class PrinterContext : public DeviceContext {
public:
    enum Capability {
        // The printable area in millimetres, rounded.
        horizontalSize,
        verticalSize,
        // The printable area in pixels.
        horizontalResolution,
        verticalResolution,
    };

    // Why starting or ending a document failed.
    struct Failure {
        enum class Kind { none, file, spool, queue, library, text } kind = Kind::none;
        // For a file: the errno value and the path that could not be
        // written, renamed or moved; for the spool: the errno value and the
        // directory that could not be made (empty when none is named).
        int error = 0;
        std::string path;
        // For a queue: its name and `lp`'s exit status, or the error
        // number that kept `lp` from starting (the status then 0).
        std::string queue;
        int exitStatus = 0;
        int startError = 0;
        // For a library: its file name; for text: the font's face name.
        // Either way the system's reason.
        std::string library;
        std::string font;
        std::string reason;
    };

    // On the printer of that name in the spooler's table, with its default
    // paper (the first one when the table does not hold it) in portrait.
    explicit PrinterContext(const std::string& printerName);
    ~PrinterContext() override;

    // False when the table has no such printer: the context then answers
    // every capability 0 and starts no document.
    bool isOpen() const { return open_; }
    const PrinterEntry& printer() const { return printer_; }

    int capability(Capability which) const;
    // Takes the marked paper and orientation for the pages started from
    // now on: false, with nothing changed, for a paper the printer lacks.
    bool reset(const PrinterSettings& settings);

    // 0, or -1 with `failure` telling why; output empty: the printer's
    // destination.
    int startDocument(const std::string& title, const std::string& output);
    void startPage();
    void endPage();
    // Finishes the document and puts it in place: 0, or -1 with `failure`
    // telling why; no file is left behind but an output file of before. A
    // document with text that could not be drawn (its font has no file, or
    // cairo cannot use it) is not put in place.
    int endDocument();
    const Failure& failure() const { return failure_; }
    // Where the last ended document went: the output file or the spool
    // file; empty for a queue.
    const std::string& deliveredPath() const { return delivered_; }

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

    // What the document is written to.
    struct Stream {
        std::FILE* file = nullptr;
        // The first failed write's errno.
        int error = 0;
        // What cairo writes is dropped.
        bool discard = false;
        // What cairo writes is kept in `held` rather than written.
        bool hold = false;
        std::string held;
    };

private:

    const PrinterEntry::Paper& paper() const;
    bool landscape() const { return settings_.orientation == PrinterSettings::landscape; }
    // Printable size in tenths of a millimetre, portrait.
    PaperSize printable() const;
    // Null outside a page; with the clip rectangle applied and the state
    // saved, to be ended by `finish`.
    cairo_t* begin();
    void finish(cairo_t* cr);
    // Sets the pen as the source and line style; false for no pen.
    bool usePen(cairo_t* cr);
    bool useBrush(cairo_t* cr, const BrushDescription& brush);
    void closedFigure(cairo_t* cr, const BrushDescription& brush);
    void ellipsePath(cairo_t* cr, const DeviceRect& box, DevicePoint start, DevicePoint end, bool pie);
    // Null, with the text noted as lost, when the font cannot be drawn.
    cairo_font_face_t* faceFor(const Font& font);
    void loseText(const Font& font, const std::string& reason);
    void dropDocument();
    // Finishes cairo's document, or writes one without pages: whether the
    // writes succeeded.
    bool finishDocument();
    // Keeps errno as the stream's error when a cairo status of `status`
    // says a write failed and the stream recorded no cause of its own.
    void noteOwnWriteError(int status);
    int deliver();
    int fail(Failure::Kind kind, int error, const std::string& path);
    // Cairo and fontconfig loaded: 0, or -1 with `failure` naming the
    // library that cannot be.
    int loadLibraries();

    bool open_ = false;
    PrinterEntry printer_;
    PrinterSettings settings_;
    Stream stream_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* page_ = nullptr;
    std::string title_;
    int pages_ = 0;
    std::string output_;
    BesideFile file_;
    PendingFile spool_;
    std::string delivered_;
    Failure failure_;
    // The first text of the document that could not be drawn.
    Failure lostText_;
    std::map<std::pair<std::string, int>, cairo_font_face_t*> faces_;
};

} // namespace platform
