// The printer's settings and the prints that make a file of their own in one
// call. An EPS file is written beside its target and renamed over it only
// when the whole print succeeded, so a failure leaves an old file as it was.
#include "print/MsPrinter.h"

#include "foundation/ConfigurationNames.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/K5UBEnvironment.h"
#include "foundation/LocalNames.h"
#include "foundation/Message.h"
#include "foundation/TemporaryFiles.h"
#include "platform/FileDescriptor.h"
#include "platform/FileReplacement.h"
#include "platform/HeldStream.h"
#include "platform/Fonts.h"
#include "print/EPSIDevice.h"
#include "print/GrPSDevice.h"
#include "print/PrintOut.h"
#include "print/RealSetting.h"


#include <cerrno>
#include <cstdio>
#include <string>

namespace {

// The printers table is the suite's text; a name the person gave is read
// into it.
String printerName() {
    const K5Var* var = globalEnvironment().find(K5_ps_printer);
    return var ? suiteText(*var) : String();
}

float settingReal(const char* name) {
    return static_cast<float>(realSetting(name, 0));
}

std::FILE* openDuplicate(int descriptor) {
    return platform::openStream(platform::duplicateDescriptor(descriptor), "w");
}

// The new file beside the target while an EPS print writes it.
class EPSOutput {
public:
    explicit EPSOutput(const PathName& file) : beside(file.fullName(), 0666) {}
    ~EPSOutput() { discard(); }

    // 0, or -1 with the cause in errno.
    int open() {
        if (beside.descriptor() < 0)
            return -1;
        stream = openDuplicate(beside.descriptor());
        if (!stream) {
            const int cause = errno;
            discard();
            errno = cause;
            return -1;
        }
        return 0;
    }

    // Puts the written file in the target's place: 0, or -1 with the cause
    // in errno and the target untouched.
    int commit() {
        int cause = 0;
        if (std::fflush(stream) != 0 || std::ferror(stream))
            cause = errno ? errno : EIO;
        if (std::fclose(stream) != 0 && cause == 0)
            cause = errno ? errno : EIO;
        stream = nullptr;
        if (cause != 0) {
            discard();
            errno = cause;
            return -1;
        }
        return beside.commit();
    }

    std::FILE* stream = nullptr;

private:
    void discard() {
        if (stream)
            std::fclose(stream);
        stream = nullptr;
        beside.discard();
    }

    platform::BesideFile beside;
};

// The preview is drawn after the page, over the box its marks need, and
// put in its place before the prolog when the document is copied out.
class LatePreview : public EPSIDevice {
public:
    void writePreview(std::FILE* output) override { at = std::ftell(output); }
    void writeLate(std::FILE* output) { EPSIDevice::writePreview(output); }

    long at = -1;
};

} // namespace

MsPrinter::StandInWatch::StandInWatch() : before(platform::standInCount()) {}

bool MsPrinter::StandInWatch::failed() const {
    if (platform::standInCount() == before)
        return false;
    const platform::StandIn& standIn = platform::lastStandIn();
    postMessage(ERROR, 260089) << String(standIn.faceName.c_str()) << String(standIn.reason.c_str());
    return true;
}

int MsPrinter::reportUnwritable(int error, const PathName& file) {
    errno = error;
    ExceptionHandler& handler = currentExceptionHandler();
    handler.add(systemErrorMessage());
    handler.add(ERROR, 10202) << shownLocalName(file.fullName());
    return -1;
}

MsPrinter::MsPrinter()
    : id(printerName()), pageWidth(settingReal(K5_ps_page_w)), pageHeight(settingReal(K5_ps_page_h)) {}

int MsPrinter::printEncapsulated(PrintOut& printOut, const String& title, const PathName& file,
                                 EncapsulatedFormat format) {
    switch (format) {
    case NONE:
        return printToFile(printOut, title, file);
    case EPSI:
        return printEPSI(printOut, title, file);
    case WMF:
        return printMetafile(printOut, title, file, 0);
    case EMF:
        return printMetafile(printOut, title, file, 1);
    case TIFF:
    case ILEAF:
    case FMAKER:
        break;
    }
    postMessage(ERROR, 260013);
    return -1;
}

int MsPrinter::printEPSI(PrintOut& printOut, const String& title, const PathName& file) {
    const StandInWatch faces;
    LatePreview preview;
    EPSOutput output(file);
    if (output.open() != 0)
        return reportUnwritable(errno, file);
    // The document is held until its header can be written.
    platform::HeldStream document(temporaryDirectory().chars());
    if (document.stream() == nullptr)
        return reportUnwritable(errno, file);
    GrPSDevice device;
    device.setSize(pageWidth * 72, pageHeight * 72);
    if (printOut.prepare(device) != 0)
        return -1;
    if (device.beginDocument(title, document.stream(), &preview) != 0)
        return -1;
    printOut.printPages(device);
    // An EPS holds one page; readers place the first of several and show a
    // piece of the drawing.
    int box[4];
    if (!device.documentBox(box)) {
        postMessage(ERROR, 260018) << title << device.pageCount;
        return -1;
    }
    device.commentsInHeader = true;
    device.endDocument(nullptr);
    device.output = nullptr;
    printOut.printSinglePage(preview, device.drawingArea(box));
    if (faces.failed())
        return -1;
    // The box and the page count go where the header kept their place, as
    // readers that place the file look for them there.
    const std::size_t late = GrPSDevice::lateComments.size();
    if (!document.close() || device.lateCommentsAt < 0 ||
        preview.at < device.lateCommentsAt + static_cast<long>(late) ||
        static_cast<std::size_t>(preview.at) > document.size())
        return reportUnwritable(document.error(), file);
    const std::size_t commentsAt = static_cast<std::size_t>(device.lateCommentsAt);
    const std::size_t at = static_cast<std::size_t>(preview.at);
    const std::string comments = GrPSDevice::headerComments(box, 1);
    bool copied = document.copy(0, commentsAt, output.stream);
    std::fwrite(comments.data(), 1, comments.size(), output.stream);
    copied = copied && document.copy(commentsAt + late, at, output.stream);
    preview.writeLate(output.stream);
    copied = copied && document.copy(at, document.size(), output.stream);
    if (!copied)
        return reportUnwritable(document.error(), file);
    if (output.commit() != 0)
        return reportUnwritable(errno, file);
    return 0;
}
