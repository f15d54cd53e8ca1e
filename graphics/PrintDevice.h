// `PrintDevice`, the role of a device that produces a printed document:
// beginDocument, then per page beginPage, drawing and endPage, then
// endDocument. It derives virtually from `GrDevice` so that a device can
// also be a `PreviewDevice` or a screen device and still hold one
// `GrDevice` part.
#pragma once

#include "graphics/FRectangle.h"
#include "graphics/GrDevice.h"

#include <cstdio>

class PreviewDevice;
class String;

class PrintDevice : public virtual GrDevice {
public:
    ~PrintDevice() override = default;
    // Starts the document on the open `output`, with its preview when one is
    // given: 0, or -1 after posting messages when it cannot start.
    virtual int beginDocument(const String& title, std::FILE* output, PreviewDevice* preview) = 0;
    virtual void endDocument(PreviewDevice* preview) = 0;
    virtual void beginPage() {}
    virtual void endPage() {}
    virtual void setLandscape(int value) { landscape = value; }
    virtual void setPageRectangle(const FRectangle& rectangle) { pageRectangle = rectangle; }

    // 0 portrait, 1 landscape.
    int landscape = 0;
    FRectangle pageRectangle;
};
