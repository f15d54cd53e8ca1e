#include "diagram/EvTraceNode.h"

#include <algorithm>
#include <cmath>

#include "content/FICompItemRef.h"
#include "content/FIConnectedNode.h"
#include "content/FIConnector.h"
#include "diagram/ComponentCast.h"
#include "diagram/DiagramLook.h"
#include "diagram/EditorConnector.h"
#include "diagram/EditorLabel.h"
#include "diagram/LabToken.h"
#include "graphics/GrComposite.h"

namespace {

FPoint centreOf(const FRectangle& r) {
    return FPoint(r.origin.x + r.width / 2, r.origin.y + r.height / 2);
}

} // namespace

const std::type_info& EvTraceNode::typeInfo() const {
    return typeid(EvTraceNode);
}

void* EvTraceNode::castTo(const std::type_info& type) {
    return RTTI::castThrough<EvTraceNode, NameTypeNode>(this, type);
}

GrComposite* EvTraceNode::composite() {
    return dynamic_cast<GrComposite*>(shape);
}

GrNode* EvTraceNode::line() {
    GrComposite* c = composite();
    return c && c->children.count() > 0 ? dynamic_cast<GrNode*>(c->children[0]) : nullptr;
}

GrNode* EvTraceNode::head() {
    GrComposite* c = composite();
    return c && c->children.count() > 1 ? dynamic_cast<GrNode*>(c->children[1]) : nullptr;
}

FRectangle EvTraceNode::labelRect() {
    EditorLabel* shown = drawable(nameTypeLabel());
    return shown ? shown->rectangle : FRectangle(origin(), 0, 0);
}

String EvTraceNode::displayText() {
    FILabel* label = nameTypeLabel();
    if (!label)
        return String();
    const String text = label->value;
    if (label->itemRefs.isEmpty() || !(label->itemRefs[0]->initialType == "cl"))
        return text;
    unsigned position = 0;
    LabIdent name(1, ":/");
    name.parse(text, position);
    LabPunctuation colon(1, ':');
    if (position >= text.length() || colon.parse(text, position) != 0) {
        String shown(":");
        shown += text;
        return shown;
    }
    return text;
}

void EvTraceNode::refreshLabelTexts() {
    if (EditorLabel* shown = drawable(nameTypeLabel()))
        shown->GrText::setText(displayText());
}

void EvTraceNode::knowBoxes() {
    boxes.clear();
    for (int i = 0; i < connectedNodes.count(); ++i) {
        auto* box = componentCast<EGraphNode>(EditorComponent::of(static_cast<FIComponent*>(connectedNodes[i])));
        if (!box || !box->visible)
            continue;
        const FRectangle r = box->rect();
        // Wider than any shape's hit area reaches: the smallest shapes are
        // hit within 20 points, and containment allows for a share of the
        // coordinates' size.
        const float margin =
            21.0f + 0.0002f * (std::fabs(r.origin.y) + std::fabs(r.origin.y + r.height) + r.height);
        boxes.push_back({r.origin.y - margin, r.origin.y + r.height + margin, i, box});
    }
    std::stable_sort(boxes.begin(), boxes.end(), [](const Reach& a, const Reach& b) { return a.top < b.top; });
    lowestBefore.resize(boxes.size());
    float lowest = 0;
    for (size_t k = 0; k < boxes.size(); ++k)
        lowestBefore[k] = lowest = k == 0 ? boxes[k].bottom : std::max(lowest, boxes[k].bottom);
    boxesOf = connectedNodes.count();
    boxesKnown = true;
}

EGraphNode* EvTraceNode::boxAt(const FPoint& point) {
    if (!boxesKnown || boxesOf != connectedNodes.count())
        knowBoxes();
    // The entries that begin at or above the point, from the lowest up,
    // while one of them may still reach down to it.
    auto k = std::upper_bound(boxes.begin(), boxes.end(), point.y,
                              [](float y, const Reach& r) { return y < r.top; }) -
             boxes.begin();
    const Reach* found = nullptr;
    while (k-- > 0 && lowestBefore[k] >= point.y) {
        const Reach& r = boxes[k];
        if (point.y <= r.bottom && (!found || r.index > found->index) && r.node->contains(point))
            found = &r;
    }
    return found ? found->node : nullptr;
}

FPoint EvTraceNode::lineBorderPoint(const FLineSegment& segment) {
    const FPoint p = EGraphNode::borderPoint(segment);
    EGraphNode* box = boxAt(p);
    if (!box)
        return p;
    const float x0 = box->origin().x, x1 = x0 + box->width();
    const FPoint b = box->borderPoint(segment);
    return FPoint(x0 < b.x && b.x < x1 ? center().x : b.x, p.y);
}

FPoint EvTraceNode::borderPoint(const FLineSegment& segment) {
    return lineBorderPoint(segment);
}

FPoint EvTraceNode::lineAttachPoint(const FPoint& point) {
    GrNode* drawn = line();
    const FRectangle r = drawn ? drawn->rectangle : rect();
    return FPoint(r.origin.x + r.width / 2, std::min(std::max(point.y, r.origin.y), r.origin.y + r.height));
}

FPoint EvTraceNode::attachPoint(const FPoint& point, int) {
    return lineAttachPoint(point);
}

void EvTraceNode::show() {
    arrange();
    EGraphNode::show();
}

void EvTraceNode::labelTextChanged(FILabel* label) {
    NameTypeNode::labelTextChanged(label);
    arrange();
}

void EvTraceNode::remeasure() {
    NameTypeNode::remeasure();
    arrange();
}

void EvTraceNode::setRect(const FRectangle& rectangle) {
    if (GrNode* drawn = line())
        drawn->setRectangle(rectangle);
    EGraphNode::setRect(rectangle);
    arrange();
}

const std::type_info& EvTraceInitiator::typeInfo() const {
    return typeid(EvTraceInitiator);
}

void* EvTraceInitiator::castTo(const std::type_info& type) {
    return RTTI::castThrough<EvTraceInitiator, EvTraceNode>(this, type);
}

void EvTraceInitiator::arrange() {
    GrNode* figure = head();
    if (!figure)
        return;
    const FRectangle label = labelRect();
    const FPoint c = centreOf(label);
    const FRectangle f = figure->rectangle;
    figure->setRectangle(FRectangle(FPoint(c.x - f.width / 2, c.y - labelGap() - label.height / 2 - f.height),
                                    f.width, f.height));
}

String EvTraceInitiator::displayText() {
    const String text = EvTraceNode::displayText();
    namePrefix = String();
    if (!(diagramLook() == "UML"))
        return text;
    unsigned position = 0;
    LabIdent name(1, ":/");
    name.parse(text, position);
    LabPunctuation colon(1, ':');
    if (position < text.length() && colon.parse(text, position) == 0) {
        namePrefix = String(text.chars(), static_cast<int>(position));
        return String(text.chars() + position);
    }
    namePrefix = text;
    return String();
}

int EvTraceInitiator::parse(const String& text, unsigned& position, int build) {
    if (!(diagramLook() == "UML"))
        return EvTraceNode::parse(text, position, build);
    unsigned q = position;
    LabIdent name(1, ":/");
    const int found = q < text.length() ? name.parse(text, q) : -1;
    if (q < text.length())
        return -1;
    if (build) {
        if (FILabel* label = nameTypeLabel()) {
            clearRefs(label);
            if (found == 0 && name.compactText(text).length() > 0 && namePrefix.indexOf(':') < 0)
                namePrefix += ':';
            String stored = namePrefix;
            stored += String(text.chars() + position);
            label->setValue(stored);
            if (found == 0)
                refer(label, "cl", name.start - static_cast<int>(position) + static_cast<int>(namePrefix.length()),
                      name.length);
        }
    }
    position = q;
    return 0;
}

const std::type_info& EvTraceObject::typeInfo() const {
    return typeid(EvTraceObject);
}

void* EvTraceObject::castTo(const std::type_info& type) {
    return RTTI::castThrough<EvTraceObject, EvTraceNode>(this, type);
}

FRectangle EvTraceObject::headBox() {
    if (GrNode* box = head())
        return box->rectangle;
    FRectangle r = labelRect();
    r.height += headMargin();
    return r;
}

int EvTraceObject::inHead(const FRectangle& box, const FPoint& p) {
    return box.origin.x - 1 < p.x && p.x < box.origin.x + box.width + 1 && p.y <= box.origin.y + box.height - 1
               ? 1
               : 0;
}

void EvTraceObject::dragHeadConnectors(const FRectangle& box) {
    const FRectangle old = lastHeadBox;
    const FPoint d(centreOf(box).x - centreOf(old).x, (box.origin.y + box.height) - (old.origin.y + old.height));
    for (int i = connectorsIn.count() - 1; i >= 0; --i) {
        auto* c = rttiCast<EditorConnector>(connectorsIn[i]);
        if (c && c->visible && inHead(old, c->endPoint()))
            c->setEnd(c->endPoint() + d);
    }
    for (int i = connectorsOut.count() - 1; i >= 0; --i) {
        auto* c = rttiCast<EditorConnector>(connectorsOut[i]);
        if (c && c->visible && inHead(old, c->startPoint()))
            c->setStart(c->startPoint() + d);
    }
    lastHeadBox = box;
}

void EvTraceObject::arrange() {
    GrNode* box = head();
    if (!box) {
        dragHeadConnectors(headBox());
        return;
    }
    const FRectangle label = labelRect();
    const float m = headMargin();
    const float w = std::max(label.width + 16, 120.0f);
    const FRectangle placed(FPoint(centreOf(label).x - w / 2, label.origin.y - m), w, label.height + 2 * m);
    box->setRectangle(placed);
    dragHeadConnectors(placed);
}

FPoint EvTraceObject::borderPoint(const FLineSegment& segment) {
    const FRectangle box = headBox();
    if (inHead(box, segment.start) || inHead(box, segment.end))
        return box.borderCrossing(segment);
    return lineBorderPoint(segment);
}

FPoint EvTraceObject::attachPoint(const FPoint& point, int) {
    if (!settled)
        return inHead(lastHeadBox, point) ? point : lineAttachPoint(point);
    const FRectangle box = headBox();
    if (inHead(box, point)) {
        const FRectangle label = labelRect();
        return FPoint(centreOf(box).x,
                      std::min(std::max(point.y, label.origin.y), label.origin.y + label.height + headMargin()));
    }
    return lineAttachPoint(point);
}

void EvTraceObject::setRect(const FRectangle& rectangle) {
    lastHeadBox = headBox();
    if (GrNode* drawn = line())
        drawn->setRectangle(rectangle);
    settled = 0;
    EGraphNode::setRect(rectangle);
    settled = 1;
    arrange();
}
