// `EPSIDevice`, the preview device of an EPS print: the drawing is painted
// once on its bitmap, and the PostScript device asks it for the document's
// first line and for the one-bit preview section written after the header
// comments.
#pragma once

#include "graphics/PreviewDevice.h"
#include "print/MsBitMapDevice.h"

class EPSIDevice : public MsBitMapDevice, public PreviewDevice {
public:
    // The EPS first line; 0.
    int writeHeader(std::FILE* output) override;
    // Rows of hexadecimal ink bits, at most 39 bytes to a line; turned a
    // quarter when the preview is landscape, so that the bitmap's rightmost
    // column is the first row.
    void writePreview(std::FILE* output) override;
    // Adds nothing.
    void finishDocument(std::FILE* output) override;
};
