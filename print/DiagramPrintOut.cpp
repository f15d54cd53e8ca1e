#include "print/DiagramPrintOut.h"

#include <cmath>

#include "content/ContentMessages.h"
#include "diagram/CompCollection.h"
#include "foundation/ConfigurationNames.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/MessageMark.h"
#include "foundation/K5UBEnvironment.h"
#include "graphics/GrObject.h"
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
    const bool brokerFailed = before.anyErrorSince(brokerModule);
    if (result != 0 || before.postedSince(contentMessages::loadFailed) || brokerFailed) {
        // A server whose replies were lost is not asked again.
        postMessage(ERROR, unreadMessage) << shownName(!brokerFailed);
        result = -1;
    } else if (!withinReach()) {
        result = -1;
    }
    if (result != 0)
        collection->unload();
    collection->setDevice(own);
    device.release();
    return result;
}

String DiagramPrintOut::shownName(bool mayAsk) {
    Graph_proxy* image = graph.proxy();
    if (!image)
        return "?";
    if (mayAsk) {
        // Images not read yet are read now; failing to read them only
        // shortens the name.
        const MessageMark mark;
        image->guardAccess();
        if (File_proxy* file = image->file.proxy())
            file->guardAccess();
        mark.discard();
    }
    const String name = image->text.length() == 0 ? image->obid().text() : image->text;
    const File_proxy* file = image->file.proxy();
    const String type = file && file->type.length() != 0 ? file->type : String(diagramType);
    if (type.length() == 0)
        return name;
    return name + " (" + type + ")";
}

bool DiagramPrintOut::withinReach() {
    // Beyond 2^24 points a float no longer holds every whole point, so the
    // drawing's own geometry is lost before any scale could fit it to a page.
    constexpr double reach = 16777216.0;
    // Each object is measured on its own: the union of far boxes overflows
    // where no single box does, and the message names a coordinate as the
    // server sent it rather than the overflow.
    double far = 0;
    bool beyond = false;
    for (int i = 0; i < collection->objects.count(); ++i) {
        const GrObject* object = collection->objects[i];
        if (!object->visible)
            continue;
        const FRectangle box = object->boundingBox();
        const double edges[] = {box.x(), box.y(), static_cast<double>(box.x()) + box.width,
                                static_cast<double>(box.y()) + box.height};
        for (const double edge : edges) {
            if (std::fabs(edge) <= reach)
                continue;
            if (std::isfinite(edge)) {
                postMessage(ERROR, farMessage) << shownName(true) << edge;
                return false;
            }
            if (!beyond)
                far = edge;
            beyond = true;
        }
    }
    if (beyond)
        postMessage(ERROR, farMessage) << shownName(true) << far;
    return !beyond;
}

void DiagramPrintOut::relayout() {
    if (collection)
        collection->refresh();
}

void DiagramPrintOut::setFont(const FontColor& font) {
    normalFont = font;
}
