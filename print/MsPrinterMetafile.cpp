// The metafile prints: the whole picture recorded once into an enhanced
// metafile on the screen as reference, then written as it is or, behind
// the placeable header, as a Windows metafile. The bytes are made in
// memory and written beside the target, which they replace only when all
// of them are on the disk: a failure leaves an old file as it was. The file
// beside is made first, so that a target that cannot be written is reported
// before anything is drawn.
#include "print/MsPrinter.h"

#include "foundation/ExceptionHandler.h"
#include "foundation/Message.h"
#include "graphics/FRectangle.h"
#include "graphics/GrPicture.h"
#include "platform/FileDescriptor.h"
#include "platform/FileReplacement.h"
#include "platform/Metafiles.h"
#include "platform/ScreenContext.h"
#include "print/EMFDevice.h"
#include "print/PlaceableHeader.h"
#include "print/PrintOut.h"

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

namespace {

// The whole picture at its bounding box: no zoom, no relayout, no page.
void drawWhole(GrPicture& picture, EMFDevice& device) {
    GrDevice* own = picture.device;
    picture.setDevice(&device);
    const FRectangle box = picture.boundingBox();
    device.setSize(box.width, box.height);
    device.setOriginX(box.x());
    device.setOriginY(box.y());
    picture.drawIn(box);
    picture.setDevice(own);
}

} // namespace

int MsPrinter::printMetafile(PrintOut& printOut, const String& title, const PathName& file, int enhanced) {
    const StandInWatch faces;
    platform::BesideFile output(file.fullName(), 0666);
    if (output.descriptor() < 0)
        return reportUnwritable(errno, file);
    const platform::ScreenContext screen;
    auto* recording = new platform::TEnhMetaFileDC(screen);
    EMFDevice device;
    device.setDC(recording);
    device.prepareContext();
    if (printOut.prepare(device) != 0)
        return -1;
    device.beginDocument(title, nullptr, nullptr);
    if (printOut.picture != nullptr)
        drawWhole(*printOut.picture, device);
    device.endDocument(nullptr);
    if (faces.failed())
        return -1;

    std::unique_ptr<platform::EnhancedMetafile> metafile = recording->close();
    platform::DeviceRect frame = metafile->frame();
    if (frame.right < frame.left || frame.bottom < frame.top) {
        // Nothing was drawn: an empty metafile one inch square.
        platform::TEnhMetaFileDC inch(screen, platform::DeviceRect{0, 0, 2540, 2540});
        metafile = inch.close();
        frame = metafile->frame();
    }

    // Straight from the metafile's bytes, or from the conversion's, to the
    // disk: a large drawing is held once.
    const auto write = [&](const void* bytes, std::size_t size) {
        return platform::writeFile(output.descriptor(), bytes, size) >= 0;
    };
    bool written;
    if (enhanced) {
        written = write(metafile->bytes().data(), metafile->bytes().size());
    } else {
        const PlaceableHeader header = PlaceableHeader::forFrame(static_cast<long long>(frame.right) - frame.left,
                                                                 static_cast<long long>(frame.bottom) - frame.top);
        const std::vector<uint8_t> bits = platform::windowsMetafileBits(*metafile, header.unitsPerInch);
        metafile.reset();
        const std::string head = header.bytes();
        written = write(head.data(), head.size()) && write(bits.data(), bits.size());
    }
    if (!written || output.commit() != 0)
        return reportUnwritable(errno, file);
    return 0;
}
