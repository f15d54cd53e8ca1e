// `PreviewDevice`, the role of a device that renders a bitmap preview into a
// document another device writes. It derives virtually from `GrDevice` (see
// `PrintDevice`).
#pragma once

#include "graphics/GrDevice.h"

#include <cstdio>

class PreviewDevice : public virtual GrDevice {
public:
    ~PreviewDevice() override = default;
    // Writes the document's first line, which the print device then leaves
    // out; what it returns is not used.
    virtual int writeHeader(std::FILE* output) = 0;
    // The preview itself, after the header comments.
    virtual void writePreview(std::FILE* output) = 0;
    // After the document's last line.
    virtual void finishDocument(std::FILE* output) = 0;
    virtual void setLandscape(int value) { landscape = value; }

    // The orientation of the preview: 0 portrait, 1 landscape.
    int landscape = 0;
};
