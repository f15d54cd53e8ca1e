// `WinPrintDevice`, the device of a printer document: the drawing device on
// the printer's device context (`MsTPrintDC`), working in points. Its size
// is the printable area of the sheet in portrait terms and its resolution
// turns points into printer pixels.
//
// The printer gives it the wanted paper size, and the output file when the
// document goes to a file; `beginDocument` chooses the printer's paper
// that matches the size within 0.02 inch (portrait only), merges it into
// the printer's settings and starts the document; `setLandscape` resets
// the context in the orientation. A document that cannot be started or
// put in place is reported with the system's error and 10202, or 260014
// for a queue that refused it; `endResult` tells the printer.
#pragma once

#include "foundation/String.h"
#include "graphics/GrWDevice.h"
#include "graphics/PrintDevice.h"
#include "platform/DeviceContext.h"

#include <memory>

namespace platform {
class OpenPrinter;
class PrinterContext;
struct PrinterSettings;
} // namespace platform

class WinPrintDevice : public PrintDevice, public GrWDevice {
public:
    explicit WinPrintDevice(const String& printerName);
    ~WinPrintDevice() override;

    // The stream and the preview are not used.
    int beginDocument(const String& title, std::FILE* stream, PreviewDevice* preview) override;
    // Sets `endResult`.
    void endDocument(PreviewDevice* preview) override;
    void beginPage() override;
    void endPage() override;
    void setLandscape(int value) override;
    // In the pen's own colour; at least 1 wide for dashed pens only, so a
    // solid pen may be the thinnest line the printer draws.
    WPen makeWPen(const Pen& pen, float scale) override;

    // The size from the context's printable millimetres, the resolution
    // from its pixels along the width.
    void setupPage();

    String printerName;
    std::unique_ptr<platform::OpenPrinter> printerHandle;
    std::unique_ptr<platform::PrinterSettings> devMode;
    // Empty: the printer's own destination.
    String outputFile;
    // Wanted, in points.
    float paperWidth = 0;
    float paperHeight = 0;
    // 0 when the last document was put in place, -1 after its messages.
    int endResult = 0;
    // A print into the open document failed; with no page begun the
    // document is not written.
    bool printFailed = false;
    int pagesBegun = 0;

private:
    platform::PrinterContext* printerContext() const;
    void releasePrinter();

    // What the context held when the page began.
    struct Selection {
        platform::PenDescription pen;
        platform::BrushDescription brush;
        const platform::Font* font = nullptr;
    } beforePage;
};
