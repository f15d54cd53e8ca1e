#include "print/DiagramPrintOut.h"

#include <cmath>

#include "content/ContentMessages.h"
#include "diagram/CompCollection.h"
#include "foundation/ConfigurationNames.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/MessageMark.h"
#include "foundation/K5UBEnvironment.h"
#include "graphics/PrintDevice.h"
#include "repository/File.h"
#include "repository/Graph.h"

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
    const MessageMark before;
    // The layout loads what the symbols show (a class box its definition
    // matrix); a content that could not be read whole, or a look-up whose
    // reply was lost, leaves the drawing short of what the repository holds,
    // and that is not printed either. Other errors (a font's metrics) leave
    // the drawing whole.
    int result = collection->load(graph);
    if (result == 0)
        collection->layoutAll();
    if (result != 0 || before.postedSince(contentMessages::loadFailed) || before.errorsSince(brokerModule)) {
        postMessage(ERROR, unreadMessage) << shownName();
        result = -1;
    } else if (!withinReach(collection->boundingBox())) {
        result = -1;
    }
    if (result != 0)
        collection->unload();
    collection->setDevice(own);
    device.release();
    return result;
}

String DiagramPrintOut::shownName() const {
    const Graph_proxy* image = graph.proxy();
    if (!image)
        return "?";
    // What the image held when it was last read; a server that has just
    // failed is not asked again.
    if (image->text.length() == 0)
        return image->obid().text();
    const File_proxy* file = image->file.proxy();
    if (!file || file->type.length() == 0)
        return image->text;
    return image->text + " (" + file->type + ")";
}

bool DiagramPrintOut::withinReach(const FRectangle& box) const {
    // Beyond 2^24 points a float no longer holds every whole point, so the
    // drawing's own geometry is lost before any scale could fit it to a page.
    constexpr double reach = 16777216.0;
    const double edges[] = {box.x(), box.y(), static_cast<double>(box.x()) + box.width,
                            static_cast<double>(box.y()) + box.height};
    for (const double edge : edges)
        if (!(std::fabs(edge) <= reach)) {
            postMessage(ERROR, farMessage) << shownName() << edge;
            return false;
        }
    return true;
}

void DiagramPrintOut::relayout() {
    if (collection)
        collection->refresh();
}

void DiagramPrintOut::setFont(const FontColor& font) {
    normalFont = font;
}
