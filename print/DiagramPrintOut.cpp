#include "print/DiagramPrintOut.h"

#include "content/ContentMessages.h"
#include "diagram/CompCollection.h"
#include "foundation/ConfigurationNames.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/K5UBEnvironment.h"
#include "graphics/PrintDevice.h"

namespace {

FontColor printFont(const char* name) {
    const K5Var* var = globalEnvironment().findForTool(name, "ude");
    return FontColor(FontSpec(var ? var->value : String()), Color(0, 0, 0), Color(255, 255, 255));
}

} // namespace

FontColor underlinedFontOf(const FontColor& font) {
    FontColor underlined = font;
    underlined.font.underline = 1;
    return underlined;
}

DiagramPrintOut::DiagramPrintOut()
    : normalFont(printFont(K5_font)), boldFont(printFont(K5_font_bold)),
      annotationFont(printFont(K5_font_annotation)) {}

DiagramPrintOut::~DiagramPrintOut() {
    dropCollection();
}

void DiagramPrintOut::dropCollection() {
    delete collection;
    collection = nullptr;
    setPicture(nullptr);
}

void DiagramPrintOut::setCollection(CompCollection* newCollection) {
    collection = newCollection;
    setPicture(newCollection);
}

int DiagramPrintOut::prepare(PrintDevice& device) {
    if (!collection) {
        postMessage(ERROR, 260003);
        return -1;
    }
    if (graph.isNil()) {
        postMessage(ERROR, 260004);
        return -1;
    }
    // Nothing is drawn while the components are built, but their texts are
    // measured with the device's fonts.
    device.hold();
    GrDevice* own = collection->device;
    collection->setDevice(&device);
    const int before = currentExceptionHandler().count();
    // The layout loads what the symbols show (a class box its definition
    // matrix); a content that could not be read whole leaves the drawing
    // short of what the repository holds, and that is not printed either.
    int result = collection->load(graph);
    if (result == 0)
        collection->layoutAll();
    if (result == 0 && currentExceptionHandler().hasNumberSince(contentMessages::loadFailed, before))
        result = -1;
    if (result != 0)
        collection->unload();
    collection->setDevice(own);
    device.release();
    return result;
}

void DiagramPrintOut::relayout() {
    if (collection)
        collection->refresh();
}

void DiagramPrintOut::setFont(const FontColor& font) {
    normalFont = font;
}
