#include "diagram/EventConnector.h"

#include <cmath>

#include "diagram/CompCollection.h"
#include "diagram/EditorLabel.h"
#include "diagram/EditorSegment.h"
#include "diagram/EvTraceNode.h"
#include "foundation/ExceptionHandler.h"
#include "graphics/GrEtdEvent.h"
#include "graphics/GrLineSymbol.h"

const std::type_info& EventConnector::typeInfo() const {
    return typeid(EventConnector);
}

void* EventConnector::castTo(const std::type_info& type) {
    return RTTI::castThrough<EventConnector, EditorConnector>(this, type);
}

void EventConnector::labelAdded(FILabel* label) {
    auto* event = dynamic_cast<GrEtdEvent*>(line);
    EditorLabel* shown = drawable(label);
    if (!event || !shown)
        return;
    if (label->type == "timing_mark_start")
        event->setStartText(shown);
    else if (label->type == "timing_mark_end")
        event->setEndText(shown);
}

void EventConnector::applyMessageKind() {
    if (kindApplied)
        return;
    kindApplied = 1;
    CompCollection* owner = collection();
    if (!owner)
        return;
    const String kind = getPropertyValue("msg_type");
    GrLineSymbol* symbol = nullptr;
    if (kind.length() == 0 || kind == "nested")
        symbol = new GrTriangle(owner, 10, 10);
    else if (kind == "flat" || kind == "return")
        symbol = new GrFullStickArrow(owner, 10, 10);
    else if (kind == "asynchronous")
        symbol = new GrHalfStickArrow(owner, 10, 10);
    line->setPen(kind == "return" ? owner->dashedPen : owner->solidPen);
    if (symbol) {
        symbol->setBrush(owner->fillBrush);
        symbol->setPen(owner->solidPen);
        line->setEndSymbol(symbol);
    }
}

void EventConnector::loadFromModel() {
    EditorConnector::loadFromModel();
    applyMessageKind();
}

int EventConnector::createsObject() {
    auto* object = rttiCast<EvTraceObject>(toComponent());
    return object && object->componentType() == "etd_object" &&
                   EvTraceObject::inHead(object->headBox(), endPoint())
               ? 1
               : 0;
}

int EventConnector::destroysObject() {
    EditorComponent* end = toComponent();
    return end && end->componentType() == "object_termination" ? 1 : 0;
}

void EventConnector::storeIntoModel() {
    EditorConnector::storeIntoModel();
    if (createsObject())
        setProperty("msg_action", "create");
    else if (destroysObject())
        setProperty("msg_action", "destroy");
    else
        removeProperty("msg_action");
}

FILabel* EventConnector::eventLabel() {
    for (int i = 0; i < segments.count(); ++i)
        if (!segments[i]->labels.isEmpty())
            return segments[i]->labels[0];
    return nullptr;
}

FILabel* EventConnector::markLabel(bool atEnd) {
    auto* event = dynamic_cast<GrEtdEvent*>(line);
    if (!event)
        return nullptr;
    const GrText* mark = atEnd ? event->endText : event->startText;
    for (int i = 0; i < labels.count(); ++i)
        if (EditorComponent::drawable(labels[i]) == mark && mark)
            return labels[i];
    return nullptr;
}

FILabel* EventConnector::nameLabel(FILabel* label) {
    if (!label || label == eventLabel())
        return markLabel(true);
    if (label == markLabel(true))
        return markLabel(false);
    return eventLabel();
}

FILabel* EventConnector::otherLabel(FILabel* label) {
    if (!label || label == markLabel(true))
        return eventLabel();
    if (label == markLabel(false))
        return markLabel(true);
    return markLabel(false);
}

const std::type_info& ObjectTermination::typeInfo() const {
    return typeid(ObjectTermination);
}

void* ObjectTermination::castTo(const std::type_info& type) {
    return RTTI::castThrough<ObjectTermination, EdNodeNode>(this, type);
}

FPoint ObjectTermination::home() {
    EGraphNode* owner = ownerNode();
    if (!owner)
        return origin();
    return FPoint(owner->center().x - width() / 2, owner->origin().y + owner->height());
}

void ObjectTermination::reattachWaitingEnds() {
    if (CompCollection* placing = collection())
        placing->reattachTakenNow();
}

void ObjectTermination::show() {
    reattachWaitingEnds();
    EGraphNode::show();
    EditorCoNode::moveTo(home());
    placed = 1;
}

void ObjectTermination::moveTo(const FPoint& point) {
    if (!placed)
        return;
    // A move that comes back here before it has ended: loaded owners form a
    // cycle. The owner's own move relocating this node is no such return,
    // unless it would hand the move to the owner again.
    const auto cycle = [this](bool& flag) {
        if (!flag)
            return false;
        postMessage(WARNING, 251014) << componentType();
        return true;
    };
    auto same = [](const FPoint& a, const FPoint& b) {
        return std::fabs(a.x - b.x) < 0.0001f && std::fabs(a.y - b.y) < 0.0001f;
    };
    const FPoint h = home(), o = origin();
    if (same(point, h) || same(point, o)) {
        if (cycle(placing))
            return;
        placing = true;
        reattachWaitingEnds();
        EditorCoNode::moveTo(same(point, h) ? point : h);
        placing = false;
        requestedOrigin = point;
    } else if (EGraphNode* owner = ownerNode()) {
        if (cycle(onTheWay))
            return;
        onTheWay = true;
        owner->moveTo(owner->origin() + (point - h));
        onTheWay = false;
    }
}

void ObjectTermination::ownerMoved() {
    if (onTheWay) {
        postMessage(WARNING, 251014) << componentType();
        return;
    }
    onTheWay = true;
    if (EGraphNode* owner = ownerNode())
        owner->ownerMoved();
    onTheWay = false;
    EdNodeNode::ownerMoved();
}
