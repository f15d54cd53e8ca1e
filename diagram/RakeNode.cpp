/*
 * Keeps a generalization's bar as wide as the lines that meet it. Showing or hiding a line, or
 * moving its end segment, leads through fit to the nodes at both ends, where fitToConnectors works
 * out the bar's span and labelX from the visible segments. The labels are then placed from labelX.
 * In return a line at a rake reports end points that stand square to the bar, so bar and lines
 * must be updated in that order: ends first, then the fit.
 */
#include "diagram/RakeNode.h"

#include "content/FIConnector.h"
#include "content/FILabel.h"
#include "diagram/DiagramLook.h"
#include "diagram/EditorLabel.h"
#include "diagram/EditorSegment.h"
#include "graphics/GrNode.h"
#include "graphics/GrSegmentObj.h"
#include "graphics/GrText.h"
#include "graphics/GrZigZagLine.h"

String stereotypeText(const String& name) {
    // An empty name gives an empty text, so no bare pair of guillemets is shown.
    if (name.length() == 0)
        return String();
    String text("\xAB");
    text += name;
    text += '\xBB';
    return text;
}

RakeNode::RakeNode(FIGraph* content, CompFact* fact, GrNode* shape) : EditorNode(content, fact, shape) {
    labelX = origin().x;
}

RakeNode::RakeNode(FIGraph* content, const Node& record, int copy, CompFact* fact, GrNode* shape)
    : EditorNode(content, record, copy, fact, shape) {
    labelX = x;
}

const std::type_info& RakeNode::typeInfo() const {
    return typeid(RakeNode);
}

void* RakeNode::castTo(const std::type_info& type) {
    return RTTI::castThrough<RakeNode, EditorNode>(this, type);
}

namespace {

EditorConnector* visibleConnector(FIConnector* connector) {
    auto* drawn = rttiCast<EditorConnector>(connector);
    return drawn && drawn->visible ? drawn : nullptr;
}

// Where a line to a subclass leaves the bar; false without a visible
// segment.
bool leavesAt(EditorConnector* connector, float& x) {
    EditorSegment* first = connector->firstVisibleSegment();
    if (!first)
        return false;
    x = first->nextStoredPoint().x;
    return true;
}

} // namespace

void RakeNode::fitToConnectors() {
    const float w = initialWidth;
    float left = 0, right = 0;
    EditorConnector* incoming = connectorsIn.isEmpty() ? nullptr : visibleConnector(connectorsIn[0]);
    EditorSegment* last = incoming ? incoming->lastVisibleSegment() : nullptr;
    // The bar starts centred under the superclass line: a line at 100 and an initial width of 40
    // give 80 to 120, with the labels at 120.
    if (last) {
        left = last->vertex.x - w * 0.5f;
        right = left + w;
        labelX = right;
    } else {
        // Without a superclass line the span starts with no width at one visible subclass line,
        // which also sets the labels' place.
        bool found = false;
        for (int i = connectorsOut.count() - 1; i >= 0 && !found; --i) {
            EditorConnector* out = visibleConnector(connectorsOut[i]);
            float at;
            if (out && leavesAt(out, at)) {
                left = right = labelX = at;
                found = true;
            }
        }
        // With no visible line to go by, the bar keeps its place and size.
        if (!found) {
            labelX = origin().x;
            arrangeLabels();
            return;
        }
    }
    // The span can only grow here: 80 to 120 with a line at 150 becomes 80 to 150, while labelX
    // stays where it was set.
    for (int i = connectorsOut.count() - 1; i >= 0; --i) {
        EditorConnector* out = visibleConnector(connectorsOut[i]);
        float at;
        if (!out || !leavesAt(out, at))
            continue;
        if (at < left)
            left = at;
        else if (at > right)
            right = at;
    }
    // A span that is too narrow is widened evenly about its middle: 100 to 110 with an initial
    // width of 40 becomes 85 to 125.
    if (right - left < w) {
        left = (left + right - w) * 0.5f;
        right = left + w;
    }
    // The bar already fits, but labelX may have changed, so the labels are still arranged.
    if (origin().x == left && width() == right - left) {
        arrangeLabels();
        return;
    }
    FRectangle r = rect();
    r.origin.x = left;
    r.width = right - left;
    setRect(r);
}

void RakeNode::arrangeLabels() {
    const float offset = diagramLook() == "UML" ? 8.0f : 0.0f;
    const FPoint anchor(labelX + offset, origin().y);
    for (int i = labels.count() - 1; i >= 0; --i)
        if (EditorLabel* label = drawable(labels[i]))
            label->moveAlignedTo(anchor);
}

FPoint RakeNode::attachPoint(const FPoint& point, int flag) {
    // A shape that is not made of segments falls back to the general attachment of nodes.
    auto* bar = dynamic_cast<GrSegmentObj*>(shape);
    if (!bar || bar->segments.isEmpty())
        return EditorNode::attachPoint(point, flag);
    return bar->segments[0]->nearestPoint(point);
}

int RakeNode::contains(const FPoint& point) {
    if (!visible)
        return 0;
    if (EGraphNode::contains(point))
        return 1;
    // The first incoming connector is taken as the superclass line, as in fitToConnectors.
    if (connectorsIn.isEmpty())
        return 0;
    auto* incoming = rttiCast<EditorConnector>(connectorsIn[0]);
    GrText* text = incoming && incoming->line ? incoming->line->label : nullptr;
    return text && text->contains(point) ? 1 : 0;
}

const std::type_info& RakeConnector::typeInfo() const {
    return typeid(RakeConnector);
}

void* RakeConnector::castTo(const std::type_info& type) {
    return RTTI::castThrough<RakeConnector, EditorConnector>(this, type);
}

void RakeConnector::fit(EditorComponent* end) {
    // Only nodes fit their bars; an end of another kind is left alone.
    if (auto* node = rttiCast<EditorNode>(end))
        node->fitToConnectors();
}

void RakeConnector::show() {
    EditorConnector::show();
    // The stored ends need not stand square to the bar: a shown line meets
    // a rake vertically from the start.
    if (rttiCast<RakeNode>(toComponent()))
        setEnd(endPoint());
    if (rttiCast<RakeNode>(fromComponent()))
        setStart(startPoint());
    // Comes after the ends are set, so that the rakes fit themselves to the corrected line.
    endSegmentMoved();
}

void RakeConnector::hide() {
    // The line is hidden first; fitToConnectors skips lines that are not visible, so the bars
    // close up without it.
    EditorConnector::hide();
    endSegmentMoved();
}

void RakeConnector::redraw() {
    EditorConnector::redraw();
    // The label is drawn after the line and so lies on top of it.
    if (line && line->label)
        line->label->draw();
}

void RakeConnector::endSegmentMoved() {
    fit(fromComponent());
    fit(toComponent());
}

FPoint RakeConnector::startPoint() {
    // The x comes from the segment's far point and the y from its own vertex, which makes the
    // first segment vertical. Without a visible segment the stored start is used.
    if (rttiCast<RakeNode>(fromComponent()))
        if (EditorSegment* first = firstVisibleSegment())
            return FPoint(first->nextStoredPoint().x, first->vertex.y);
    return EditorConnector::startPoint();
}

FPoint RakeConnector::endPoint() {
    if (rttiCast<RakeNode>(toComponent()))
        if (EditorSegment* last = lastVisibleSegment())
            return FPoint(last->vertex.x, endPt.y);
    return EditorConnector::endPoint();
}

void RakeConnector::setFirstEnd(EditorComponent* component, const FPoint& point) {
    // The old end is fetched before the base call replaces it; afterwards the rake that lost the
    // line could no longer be reached from here.
    EditorComponent* left = fromComponent();
    EditorConnector::setFirstEnd(component, point);
    if (left && left != component)
        fit(left);
}

const std::type_info& GeneralizationConnector::typeInfo() const {
    return typeid(GeneralizationConnector);
}

void* GeneralizationConnector::castTo(const std::type_info& type) {
    return RTTI::castThrough<GeneralizationConnector, EditorConnector>(this, type);
}

void GeneralizationConnector::redraw() {
    EditorConnector::redraw();
    if (line && line->label)
        line->label->draw();
}

void GeneralizationConnector::loadFromModel() {
    // The stereotype is a property of the component, so it is read once the base has loaded the
    // model's data.
    EditorConnector::loadFromModel();
    updateStereotype();
}

void GeneralizationConnector::updateStereotype() {
    if (line && line->label)
        line->label->setText(stereotypeText(getPropertyValue("gen_stereotype")));
}
