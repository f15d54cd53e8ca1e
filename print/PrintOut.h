// `PrintOut`, the page layout of one printed document: the settings a script
// sees as the attributes of the Tcl class "PrintOut", and the loop that lays
// a picture out over one or more sheets. What it prints is a `GrPicture`
// supplied by a subclass; it knows nothing of diagrams.
#pragma once

#include "foundation/RTTI.h"
#include "foundation/String.h"

class FRectangle;
class GrDevice;
class GrPicture;
class PreviewDevice;
class PrintDevice;

class PrintOut : public virtual RTTI {
public:
    enum InfoBoxLocation { TOP = 0, BOTTOM = 1, LEFT = 2, RIGHT = 3 };

    // Reads the settings from the global configuration.
    PrintOut();
    ~PrintOut() override;
    PrintOut(const PrintOut&) = delete;
    PrintOut& operator=(const PrintOut&) = delete;

    const std::type_info& typeInfo() const override { return typeid(*this); }
    void* castTo(const std::type_info& type) override { return RTTI::castThrough<PrintOut, RTTI>(this, type); }

    // Readies the content for the device: 0, or non-zero after posting
    // messages, when nothing may be printed.
    virtual int prepare(PrintDevice& device);
    // Lays the content out again for the device's current zoom.
    virtual void relayout();
    // Draws the whole picture once, at the device's own zoom.
    virtual void printSinglePage(PreviewDevice& device);
    // The same for the drawing units of `area`.
    void printSinglePage(PreviewDevice& device, const FRectangle& area);
    // Scales the picture, spreads it over pages and prints them.
    virtual void printPages(PrintDevice& device);
    // Drawn in unscaled device units on every page before the drawing.
    virtual void printInfoBox(GrDevice& device);

    void setPicture(GrPicture* newPicture) { picture = newPicture; }

    int landscape = 0;
    int autoScale = 0;
    float scale = 0;
    int horNumPages = 0;
    int verNumPages = 0;
    // 0 until the first print.
    int currentPageNo = 0;
    String title;
    float margin = 20.0f;
    int doInfoBox = 0;
    float infoBoxSize = 0.0f;
    InfoBoxLocation infoBoxLocation = BOTTOM;
    // Set by the subclass; never owned.
    GrPicture* picture = nullptr;

private:
    void printInfoBoxUnscaled(GrDevice& device);
};
