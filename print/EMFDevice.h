// `EMFDevice`, the drawing device of the metafile print formats: the device
// on a device context, with the printing role of a document that has no
// pages and no spooler. The printer attaches a metafile recording context
// (platform/Metafiles.h), which the device then owns, draws the whole
// diagram once at its bounding box and closes the recording itself.
#pragma once

#include "graphics/GrWDevice.h"
#include "graphics/PrintDevice.h"

class EMFDevice : public GrWDevice, public PrintDevice {
public:
    // After attaching the context: copy-pen mix mode, no fill brush,
    // resolution 1, so that one metafile unit is one drawing unit.
    void prepareContext() { resetDrawingMode(); }

    // Nothing is written for a metafile: 0.
    int beginDocument(const String& title, std::FILE* output, PreviewDevice* preview) override;
    void endDocument(PreviewDevice* preview) override;
    // A metafile is always drawn unturned.
    void beginPage() override;
    void endPage() override;
};
