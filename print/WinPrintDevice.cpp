// The printer document's device: paper choice, settings, page setup, pages
// and the end of the document.
#include "print/WinPrintDevice.h"

#include "foundation/ExceptionHandler.h"
#include "foundation/LocalNames.h"
#include "foundation/Message.h"
#include "graphics/Pen.h"
#include "platform/PrinterContext.h"
#include "platform/Spooler.h"
#include "platform/SystemError.h"
#include "print/MsTPrintDC.h"

#include <vector>

namespace {

// Tenths of a millimetre to inches.
constexpr double inchesPerTenth = 0.003937007874015748;
constexpr double inchesPerMillimetre = 0.03937007874015748;

// The stored error is made the current one first, because systemErrorMessage takes no argument and
// reports the current one. The system's text precedes the message that names the path.
void postFileFailure(const platform::PrinterContext::Failure& failure) {
    platform::setLastSystemError(failure.error);
    ExceptionHandler& handler = currentExceptionHandler();
    handler.add(systemErrorMessage());
    handler.add(ERROR, 10202) << shownLocalName(failure.path.c_str());
}

// The spool is needed for a document on the printer itself only.
void postSpoolFailure(const platform::PrinterContext::Failure& failure) {
    ExceptionHandler& handler = currentExceptionHandler();
    // A failure without a path has no file to name, so 260029 stands alone, without a system
    // error.
    if (failure.path.empty()) {
        handler.add(ERROR, 260029);
        return;
    }
    platform::setLastSystemError(failure.error);
    handler.add(systemErrorMessage());
    handler.add(ERROR, 260028) << shownLocalName(failure.path.c_str());
}

// Turns the context's failure into messages, one branch for each kind, with files as the remaining
// case. The result is -1 in every case, so endDocument can store it directly as endResult.
int postFailure(const platform::PrinterContext::Failure& failure) {
    using Kind = platform::PrinterContext::Failure::Kind;
    ExceptionHandler& handler = currentExceptionHandler();
    // A queue failure with a start error is reported through the system's error and 260019. With a
    // start error of 0 the exit status is what tells the cause, so 260014 carries that instead.
    if (failure.kind == Kind::queue && failure.startError != 0) {
        platform::setLastSystemError(failure.startError);
        handler.add(systemErrorMessage());
        handler.add(ERROR, 260019) << String(failure.queue.c_str());
    } else if (failure.kind == Kind::queue) {
        handler.add(ERROR, 260014) << String(failure.queue.c_str()) << failure.exitStatus;
    }
    else if (failure.kind == Kind::spool)
        postSpoolFailure(failure);
    else if (failure.kind == Kind::library)
        handler.add(ERROR, 260088) << String(failure.library.c_str()) << String(failure.reason.c_str());
    else if (failure.kind == Kind::text)
        handler.add(ERROR, 260089) << String(failure.font.c_str()) << String(failure.reason.c_str());
    else
        postFileFailure(failure);
    return -1;
}

} // namespace

WinPrintDevice::WinPrintDevice(const String& printerName) : printerName(printerName) {}

WinPrintDevice::~WinPrintDevice() = default;

// Null when there is no context or it is of another kind; the callers test for this before using
// it.
platform::PrinterContext* WinPrintDevice::printerContext() const {
    return dynamic_cast<platform::PrinterContext*>(dc);
}

// Afterwards setLandscape finds neither settings nor handle and leaves the context's settings
// alone.
void WinPrintDevice::releasePrinter() {
    devMode.reset();
    printerHandle.reset();
}

int WinPrintDevice::beginDocument(const String& title, std::FILE*, PreviewDevice*) {
    useInstalledPrinters();
    const std::string name(printerName.chars());
    std::vector<platform::PaperSize> sizes;
    std::vector<int> numbers;
    const int n = platform::paperCount(name);
    // The three answers must agree in length, since one index below picks both a size and its
    // paper number.
    if (n < 0 || platform::paperSizes(name, sizes) != n || platform::paperNumbers(name, numbers) != n) {
        currentExceptionHandler().add(ERROR, 260007);
        return -1;
    }
    // Hundredths of an inch.
    const double wantedWidth = paperWidth * 100.0 / 72.0;
    // 72 points make 100 hundredths, so a wanted 595 x 842 becomes about 826.4 x 1169.4. A paper
    // of 2100 x 2970 tenths of a millimetre gives about 826.8 x 1169.3, within 2 on both sides,
    // and is chosen.
    const double wantedHeight = paperHeight * 100.0 / 72.0;
    int chosen = -1;
    // The first paper that fits wins. Width is compared with width only, so a size given sideways
    // finds no match.
    for (int i = 0; i < n && chosen < 0; ++i) {
        const double w = sizes[i].width * 100 * inchesPerTenth;
        const double h = sizes[i].height * 100 * inchesPerTenth;
        if (wantedWidth - 2 < w && w < wantedWidth + 2 && wantedHeight - 2 < h && h < wantedHeight + 2)
            chosen = i;
    }
    if (chosen < 0) {
        currentExceptionHandler().add(ERROR, 260008) << String("K5_ps_page_w") << String("K5_ps_page_h") << printerName;
        return -1;
    }
    // Drops what an earlier document may have left before the printer is opened again.
    releasePrinter();
    printerHandle = platform::openPrinter(name);
    if (printerHandle == nullptr) {
        currentExceptionHandler().add(ERROR, 260009) << printerName;
        return -1;
    }
    if (platform::settingsSize(*printerHandle) < 0) {
        releasePrinter();
        return -1;
    }
    devMode = std::make_unique<platform::PrinterSettings>();
    if (platform::currentSettings(*printerHandle, *devMode) != 0) {
        currentExceptionHandler().add(ERROR, 260007);
        releasePrinter();
        return -1;
    }
    devMode->paper = numbers[chosen];
    // Marks the paper as the one field to merge; the orientation is added later by setLandscape.
    devMode->fields = platform::PrinterSettings::paperField;
    if (platform::mergeSettings(*printerHandle, *devMode) != 0) {
        currentExceptionHandler().add(ERROR, 260007);
        releasePrinter();
        return -1;
    }
    // Returns without a message when there is no printer context, which is why the context is
    // tested right after it.
    setupPage();
    platform::PrinterContext* context = printerContext();
    if (context == nullptr) {
        currentExceptionHandler().add(ERROR, 260007);
        releasePrinter();
        return -1;
    }
    const std::string documentName = title.length() == 0 ? std::string("<untitled>") : std::string(title.chars());
    if (context->startDocument(documentName, std::string(outputFile.chars())) != 0) {
        postFailure(context->failure());
        releasePrinter();
        return -1;
    }
    return 0;
}

// Works out size and resolution from what the context reports now, so it has to run again after
// each reset. In portrait, 200 mm across gives about 566.9 points; with 4724 pixels across, the
// resolution is about 8.33 pixels per point.
void WinPrintDevice::setupPage() {
    resetDrawingMode();
    platform::PrinterContext* context = printerContext();
    if (context == nullptr)
        return;
    const int horizontalSize = context->capability(platform::PrinterContext::horizontalSize);
    const int verticalSize = context->capability(platform::PrinterContext::verticalSize);
    const int horizontalPixels = context->capability(platform::PrinterContext::horizontalResolution);
    const int verticalPixels = context->capability(platform::PrinterContext::verticalResolution);
    const float across = static_cast<float>(horizontalSize * 72 * inchesPerMillimetre);
    const float down = static_cast<float>(verticalSize * 72 * inchesPerMillimetre);
    // In landscape the context's vertical extent becomes the width, which keeps the size in
    // portrait terms. The resolution below takes the vertical pixels to match.
    if (landscape)
        setSize(down, across);
    else
        setSize(across, down);
    // With no printable width the resolution keeps its former value instead of dividing by zero.
    if (width > 0)
        resolution = static_cast<float>(landscape ? verticalPixels : horizontalPixels) / width;
}

void WinPrintDevice::setLandscape(int value) {
    PrintDevice::setLandscape(value);
    platform::PrinterContext* context = printerContext();
    // Before a document is open there is nothing to merge, and only the orientation and the page
    // setup change.
    if (devMode != nullptr && printerHandle != nullptr && context != nullptr) {
        devMode->orientation = value ? platform::PrinterSettings::landscape : platform::PrinterSettings::portrait;
        // The paper is marked along with the orientation, so that the merge carries the paper
        // chosen in beginDocument too.
        devMode->fields = platform::PrinterSettings::orientationField | platform::PrinterSettings::paperField;
        platform::mergeSettings(*printerHandle, *devMode);
        context->reset(*devMode);
    }
    setupPage();
}

void WinPrintDevice::beginPage() {
    ++pagesBegun;
    if (platform::PrinterContext* context = printerContext()) {
        // Taken before the page starts, so that endPage can put back the pen, brush and font that
        // drawing replaces.
        beforePage = Selection{context->pen(), context->brush(), context->font()};
        context->startPage();
    }
}

void WinPrintDevice::endPage() {
    if (platform::PrinterContext* context = printerContext()) {
        context->selectPen(beforePage.pen);
        context->selectBrush(beforePage.brush);
        context->selectFont(beforePage.font);
        context->endPage();
    }
}

void WinPrintDevice::endDocument(PreviewDevice*) {
    // Clears the result of an earlier document; it stays 0 when there is no context to end.
    endResult = 0;
    if (platform::PrinterContext* context = printerContext())
        if (context->endDocument() != 0)
            endResult = postFailure(context->failure());
    releasePrinter();
}

WPen WinPrintDevice::makeWPen(const Pen& pen, float scale) {
    return WPen(pen, scale, pen.style == 1 ? 1 : 0);
}
