// The printer document: the default printer, opening a document on a
// printer or into a file, printing print-outs into it and ending it. One
// document is open at a time; a second open is refused rather than losing
// the first, and a printer destroyed with a document open ends it.
#include "print/MsPrinter.h"

#include "foundation/ExceptionHandler.h"
#include "foundation/Message.h"
#include "platform/Spooler.h"
#include "platform/SystemError.h"
#include "print/MsTPrintDC.h"
#include "print/PrintOut.h"
#include "print/WinPrintDevice.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Tenths of a millimetre to inches.
constexpr double inchesPerTenth = 0.003937007874015748;

// Fills `id`, `width` and `height` (inches) from the system's default
// printer; `id` empty when there is none, the size kept when the printer
// lists no size for its default paper.
void lookUpDefaultPrinter(String& id, float& width, float& height) {
    useInstalledPrinters();
    std::string name;
    platform::PrinterSettings settings;
    if (!platform::defaultPrinter(name, settings)) {
        id = String();
        return;
    }
    id = name.c_str();
    std::vector<int> numbers;
    std::vector<platform::PaperSize> sizes;
    const int n = platform::paperNumbers(name, numbers);
    if (n <= 0 || platform::paperSizes(name, sizes) != n)
        return;
    for (int i = 0; i < n; ++i) {
        if (numbers[i] == settings.paper) {
            width = static_cast<float>(sizes[i].width * inchesPerTenth);
            height = static_cast<float>(sizes[i].height * inchesPerTenth);
            return;
        }
    }
}

// Why no printer was found, where a table could not be read.
void postUnreadableTable() {
    std::string table;
    if (const int cause = platform::unreadablePrinterTable(table)) {
        platform::setLastSystemError(cause);
        currentExceptionHandler().add(systemErrorMessage());
        postMessage(ERROR, 260030) << String(table.c_str());
    }
}

// Opens the document on `id`, its output going to `file` when one is given.
// Without an id the default printer is looked up and becomes the printer's
// own id and page size, which later prints use.
int openDocument(MsPrinter& printer, const String& title, const PathName* file) {
    if (printer.device != nullptr) {
        postMessage(ERROR, 260011);
        return -1;
    }
    if (printer.id.length() == 0)
        printer.findDefaultPrinter();
    const String& id = printer.id;
    if (id.length() == 0) {
        postUnreadableTable();
        postMessage(ERROR, 260005);
        return -1;
    }
    auto context = std::make_unique<MsTPrintDC>(id);
    if (!context->isOpen()) {
        postUnreadableTable();
        postMessage(ERROR, 260006) << id << "K5_ps_printer";
        return -1;
    }
    auto device = std::make_unique<WinPrintDevice>(id);
    device->setDC(context.release());
    device->paperWidth = printer.pageWidth * 72;
    device->paperHeight = printer.pageHeight * 72;
    if (file != nullptr)
        device->outputFile = file->fullName();
    if (device->beginDocument(title, nullptr, nullptr) != 0)
        return -1;
    printer.device = device.release();
    return 0;
}

} // namespace

MsPrinter::~MsPrinter() {
    if (device != nullptr)
        close();
}

void MsPrinter::findDefaultPrinter() {
    lookUpDefaultPrinter(id, pageWidth, pageHeight);
}

int MsPrinter::openPrinter(const String& title) {
    return openDocument(*this, title, nullptr);
}

int MsPrinter::openFile(const String& title, const PathName& file) {
    return openDocument(*this, title, &file);
}

int MsPrinter::print(PrintOut& printOut) {
    if (device == nullptr) {
        postMessage(ERROR, 260010);
        return -1;
    }
    // Each print-out is laid out as if it were the document's only one, not
    // at the zoom and origin the one before left on the device.
    device->setZoom(1);
    device->setOriginX(0);
    device->setOriginY(0);
    if (printOut.prepare(*device) != 0) {
        device->printFailed = true;
        return -1;
    }
    printOut.printPages(*device);
    return 0;
}

int MsPrinter::close() {
    if (device == nullptr) {
        postMessage(ERROR, 260010);
        return -1;
    }
    if (device->printFailed && device->pagesBegun == 0) {
        // Its prints failed, as they said, and left no page: it is dropped
        // unended, so that what stood at its output stays and no printer
        // is sent an empty document. Pages that printed are kept.
        delete device;
        device = nullptr;
        postMessage(ERROR, 260020);
        return -1;
    }
    device->endDocument(nullptr);
    const int result = device->endResult;
    device->outputFile = String();
    delete device;
    device = nullptr;
    return result;
}

int MsPrinter::printToFile(PrintOut& printOut, const String& title, const PathName& file) {
    if (openFile(title, file) != 0)
        return -1;
    if (print(printOut) != 0) {
        // Its only print-out failed, which says it all.
        delete device;
        device = nullptr;
        return -1;
    }
    return close();
}
