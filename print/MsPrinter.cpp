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
#include "platform/Fonts.h"
#include "print/EPSIDevice.h"
#include "print/GrPSDevice.h"
#include "print/PrintOut.h"
#include "print/RealSetting.h"


#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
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

// A document held until its header can be written: in a file without a
// name in the temporary directory, so that a large drawing's PostScript
// does not stay in memory beside the drawing, or in memory where no such
// file can be made.
class HeldDocument {
public:
    HeldDocument() {
        stream = platform::openNamelessFile(temporaryDirectory().chars());
        if (!stream) {
            stream = open_memstream(&data, &size);
        } else {
            onDisk = true;
            // The page comes a line at a time: one write for 64 KB of
            // lines rather than one for every 4 KB.
            std::setvbuf(stream, buffer.get(), _IOFBF, bufferSize);
        }
    }
    ~HeldDocument() {
        if (stream)
            std::fclose(stream);
        std::free(data);
    }
    HeldDocument(const HeldDocument&) = delete;
    HeldDocument& operator=(const HeldDocument&) = delete;

    // Ends the writing, its size known; false when the text could not be
    // kept.
    bool close() {
        if (!onDisk) {
            const bool ok = stream != nullptr && std::fclose(stream) == 0;
            stream = nullptr;
            return ok && data != nullptr;
        }
        errno = 0;
        const long end = std::fflush(stream) == 0 && !std::ferror(stream) ? std::ftell(stream) : -1;
        if (end < 0) {
            error = errno ? errno : EIO;
            return false;
        }
        size = static_cast<std::size_t>(end);
        return true;
    }

    // Copies the bytes [from, to) of the closed document to the output:
    // false when they could not be read back.
    bool copy(std::size_t from, std::size_t to, std::FILE* output) {
        if (!onDisk) {
            std::fwrite(data + from, 1, to - from, output);
            return true;
        }
        errno = 0;
        if (std::fseek(stream, static_cast<long>(from), SEEK_SET) != 0) {
            error = errno ? errno : EIO;
            return false;
        }
        char piece[65536];
        while (from < to) {
            const std::size_t wanted = to - from < sizeof piece ? to - from : sizeof piece;
            const std::size_t got = std::fread(piece, 1, wanted, stream);
            if (got == 0) {
                error = errno ? errno : EIO;
                return false;
            }
            std::fwrite(piece, 1, got, output);
            from += got;
        }
        return true;
    }

    std::FILE* stream;
    char* data = nullptr;
    std::size_t size = 0;
    // Why close or copy failed: memory ran out unless the file says.
    int error = ENOMEM;

private:
    static constexpr std::size_t bufferSize = 65536;
    // Freed after the stream is closed.
    std::unique_ptr<char[]> buffer{new char[bufferSize]};
    bool onDisk = false;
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
    HeldDocument document;
    if (document.stream == nullptr)
        return reportUnwritable(errno, file);
    GrPSDevice device;
    device.setSize(pageWidth * 72, pageHeight * 72);
    if (printOut.prepare(device) != 0)
        return -1;
    if (device.beginDocument(title, document.stream, &preview) != 0)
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
        static_cast<std::size_t>(preview.at) > document.size)
        return reportUnwritable(document.error, file);
    const std::size_t commentsAt = static_cast<std::size_t>(device.lateCommentsAt);
    const std::size_t at = static_cast<std::size_t>(preview.at);
    const std::string comments = GrPSDevice::headerComments(box, 1);
    bool copied = document.copy(0, commentsAt, output.stream);
    std::fwrite(comments.data(), 1, comments.size(), output.stream);
    copied = copied && document.copy(commentsAt + late, at, output.stream);
    preview.writeLate(output.stream);
    copied = copied && document.copy(at, document.size, output.stream);
    if (!copied)
        return reportUnwritable(document.error, file);
    if (output.commit() != 0)
        return reportUnwritable(errno, file);
    return 0;
}
