/*
 * Draws a connector as one line whose vertices come from a chain of segments plus an end vertex of
 * its own. The connector's start is the vertex of its first visible segment, while its end is kept
 * in `endPt`. Methods that need the segments go through `walkChain`, which also ends on a broken
 * chain. `setStart` and `setEnd` let the component at that end adjust the point and then route the
 * segment there. `moveBy` builds on both and measures a move from `previousStart`, which
 * `resetStart` sets anew.
 */
#include "diagram/EditorConnector.h"
#include "diagram/ComponentCast.h"

#include "content/FIGraph.h"
#include "content/FILabel.h"
#include "content/FIProperty.h"
#include "context/CompFact.h"
#include "diagram/CompCollection.h"
#include "diagram/EdNodeNode.h"
#include "diagram/EditorCoNode.h"
#include "diagram/EditorLabel.h"
#include "diagram/EditorNode.h"
#include "diagram/EditorSegment.h"
#include "foundation/ExceptionHandler.h"
#include "graphics/GrLineSymbol.h"
#include "graphics/GrSelection.h"
#include "graphics/GrZigZagLine.h"

namespace {

// The attach mode of a node end; other ends take the point as it is.
int attachModeOf(EditorComponent* end) {
    auto* node = componentCast<EGraphNode>(end);
    return node ? node->attachMode() : 0;
}

// Whether a node on a node of the group drags the connector's start (end)
// along, so that the owner does not hold that end.
bool draggedByNodeOnNode(IdentSet<EditorCoNode>& connectedNodes, EditorConnector* connector, bool atStart) {
    IdentSetIter<EditorCoNode> it(connectedNodes);
    for (EditorCoNode* walked = it.first(); walked; walked = it.next())
        if (auto* attached = rttiCast<EdNodeNode>(walked))
            if ((atStart ? attached->startConnectors : attached->endConnectors).contains(connector))
                return true;
    return false;
}

} // namespace

EditorConnector::EditorConnector(FIGraph* content, CompFact* fact, GrLabeledLine* line, const FPoint& point,
                                 FIGraphComponent* from, FIGraphComponent* to)
    : FIConnector(content, fact->type, from, to), EditorComponent(fact), endPt(point), line(line) {
    // One point comes in for both ends; each attached component turns it into its own place, so
    // start and end may differ from the outset.
    if (EditorComponent* end = toComponent())
        endPt = end->attachPoint(point, 1);
    endVertex = line->appendPoint(endPt);
    FPoint p = point;
    if (EditorComponent* start = fromComponent())
        p = start->attachPoint(point, 0);
    if (CompCollection* owner = collection())
        if (auto* first = componentCast<EditorSegment>(owner->newSegment("Segment", p, this, nullptr)))
            first->show();
    // Equal at first, so that the first `moveBy` measures its offset from the true start.
    startPt = previousStart = p;
}

EditorConnector::EditorConnector(FIGraph* content, const Connector& record, int copy, CompFact* fact,
                                 GrLabeledLine* line)
    : FIConnector(content, record, copy), EditorComponent(fact), endPt(endX, endY), line(line) {
    endVertex = line->appendPoint(endPt);
}

EditorConnector::~EditorConnector() {
    // The handles were built on `line`, so they have to go before it is deleted.
    deselect();
    // The segments' vertices go with the line.
    for (int i = 0; i < segments.count(); ++i)
        if (auto* segment = componentCast<EditorSegment>(segments[i]))
            segment->lineVertex = nullptr;
    // An `EditorLabel` is taken off, so that the line no longer holds it when deleted; any other
    // label stays with the line.
    if (dynamic_cast<EditorLabel*>(line->label))
        line->setLabel(nullptr);
    delete line;
}

const std::type_info& EditorConnector::typeInfo() const {
    return typeid(EditorConnector);
}

void* EditorConnector::castTo(const std::type_info& type) {
    return RTTI::castThrough<EditorConnector, FIConnector, EditorComponent>(this, type);
}

template <class Visit> void EditorConnector::walkChain(Visit visit) {
    FISegment* s = firstSegment();
    // Takes at most as many steps as there are segments, so a chain that loops still ends. With
    // three segments and the second linked back to the first, the visits are first, second, first;
    // the link left over then brings the warning, once per connector.
    for (int steps = 0; s && steps < segments.count(); ++steps, s = s->next)
        if (auto* segment = componentCast<EditorSegment>(s))
            visit(segment);
    if (s && !cycleReported) {
        cycleReported = 1;
        postMessage(WARNING, 251014) << type;
    }
}

CVList<EditorSegment> EditorConnector::chain() {
    CVList<EditorSegment> walked;
    walkChain([&walked](EditorSegment* segment) { walked.append(segment); });
    return walked;
}

EditorSegment* EditorConnector::firstVisibleSegment() {
    EditorSegment* first = nullptr;
    walkChain([&first](EditorSegment* segment) {
        if (!first && segment->visible)
            first = segment;
    });
    return first;
}

EditorSegment* EditorConnector::lastVisibleSegment() {
    EditorSegment* last = nullptr;
    walkChain([&last](EditorSegment* segment) {
        if (segment->visible)
            last = segment;
    });
    return last;
}

void EditorConnector::select() {
    if (selection)
        return;
    EditorComponent::select();
    setSelection(new GrLineSelection(line, selectionBrush()));
}

void EditorConnector::show() {
    setVisible(1);
    line->show();
}

void EditorConnector::hide() {
    setVisible(0);
    line->hide();
}

void EditorConnector::redraw() {
    if (!visible)
        return;
    line->draw();
    if (line->startSymbol)
        line->startSymbol->draw();
    if (line->endSymbol)
        line->endSymbol->draw();
    redrawLabels();
    CVList<EditorSegment> all = chain();
    for (int i = 0; i < all.count(); ++i)
        if (all[i]->visible)
            all[i]->redraw();
}

int EditorConnector::contains(const FPoint& point) {
    return visible && line->contains(point) ? 1 : 0;
}

int EditorConnector::hasLabels() {
    CVList<EditorSegment> all = chain();
    for (int i = 0; i < all.count(); ++i)
        if (all[i]->hasLabels())
            return 1;
    return EditorComponent::hasLabels();
}

FILabel* EditorConnector::singleLabel(const FPoint& point) {
    CVList<EditorSegment> all = chain();
    // The first segment with labels answers, even with null; the connector's own labels count only
    // when no segment has any.
    for (int i = 0; i < all.count(); ++i)
        if (all[i]->hasLabels())
            return all[i]->singleLabel(point);
    return EditorComponent::singleLabel(point);
}

// Hidden segments are passed over with what hangs on them. The sets are the caller's, so the walk
// goes on from what was already collected.
void EditorConnector::collectRelated(IdentSet<EditorConnector>& connectors, IdentSet<EditorCoNode>& connectedNodes) {
    CVList<EditorSegment> all = chain();
    for (int i = 0; i < all.count(); ++i)
        if (all[i]->visible)
            all[i]->collectRelated(connectors, connectedNodes);
}

void EditorConnector::storeIntoModel() {
    commitLabelTexts();
    // The content model's own setter; `setEnd` of this class would attach the point and route
    // instead.
    FIConnector::setEnd(endPt.x, endPt.y);
    CVList<EditorSegment> all = chain();
    for (int i = 0; i < all.count(); ++i)
        all[i]->storeIntoModel();
}

void EditorConnector::loadFromModel() {
    CVList<EditorSegment> all = chain();
    for (int i = 0; i < all.count(); ++i) {
        all[i]->loadFromModel();
        all[i]->show();
    }
    EditorComponent::loadFromModel();
}

// The argument is ignored, and labels on the connector itself are not looked at, unlike in
// `singleLabel`.
FILabel* EditorConnector::nameLabel(FILabel*) {
    CVList<EditorSegment> all = chain();
    for (int i = 0; i < all.count(); ++i)
        if (all[i]->hasLabels())
            return all[i]->singleLabel(FPoint(0, 0));
    return nullptr;
}

FILabel* EditorConnector::otherLabel(FILabel* label) {
    return nameLabel(label);
}

void EditorConnector::enlistSelected() {
    if (CompCollection* owner = collection())
        owner->selectedConnectors.append(this);
}

void EditorConnector::delistSelected() {
    if (CompCollection* owner = collection())
        owner->selectedConnectors.remove(this);
}

void EditorConnector::copyFrom(EditorConnector* other) {
    copyLabelTexts(other);
    for (int i = other->properties.count() - 1; i >= 0; --i) {
        FIProperty* property = other->properties[i];
        // Properties present here keep their values; only missing names are added.
        if (!findProperty(property->name))
            newProperty(property->name, property->value);
    }
}

FPoint EditorConnector::startPoint() {
    EditorSegment* first = firstVisibleSegment();
    return first ? first->vertex : startPt;
}

void EditorConnector::setFirstEnd(EditorComponent* component, const FPoint& point) {
    // The end has to be set first, because `setStart` asks `fromComponent` to adjust the point.
    setFrom(component ? component->graphPart() : nullptr);
    setStart(point);
}

void EditorConnector::setSecondEnd(EditorComponent* component, const FPoint& point) {
    setTo(component ? component->graphPart() : nullptr);
    setEnd(point);
}

EditorComponent* EditorConnector::fromComponent() {
    return EditorComponent::of(from);
}

EditorComponent* EditorConnector::toComponent() {
    return EditorComponent::of(to);
}

// Writes only the first visible segment's vertex: `startPt` and `previousStart` stay, and without
// a visible segment nothing is stored.
void EditorConnector::setStart(const FPoint& point) {
    EditorComponent* start = fromComponent();
    const FPoint p = start ? start->attachPoint(point, 0) : point;
    if (EditorSegment* first = firstVisibleSegment()) {
        first->vertex = p;
        first->route();
    }
}

void EditorConnector::setEnd(const FPoint& point) {
    EditorComponent* end = toComponent();
    endPt = end ? end->attachPoint(point, 1) : point;
    if (EditorSegment* last = lastVisibleSegment())
        last->route();
}

EditorSegment* EditorConnector::segmentAt(const FPoint& point) {
    int index = line->segmentAt(point);
    if (index < 0)
        return nullptr;
    CVList<EditorSegment> all = chain();
    // The line's index counts visible segments only. For a visible, a hidden and a visible
    // segment, index 1 drops to 0 at the first, skips the second and picks the third.
    for (int i = 0; i < all.count(); ++i)
        if (all[i]->visible && index-- == 0)
            return all[i];
    return nullptr;
}

// Moves the connector along with a group, given as four sets. A component outside the group holds
// its end, which may only go where that component attaches it. With the last start at (10, 10) and
// a new one at (15, 10) the offset is (5, 0); a fixed start that attaches at (12, 10) cuts it to
// (2, 0), and with a free end the inner vertices then shift by 2.
void EditorConnector::moveBy(const FPoint& newStart, IdentSet<EditorNode>& nodes,
                             IdentSet<EditorConnector>& connectors, IdentSet<EditorCoNode>& connectedNodes,
                             IdentSet<EditorSegment>& segments) {
    startPt = newStart;
    FPoint offset = startPt - previousStart;
    // A missing end is not fixed: nothing holds it.
    auto fixed = [&](EditorComponent* end, bool atStart, bool& stop) {
        stop = false;
        if (auto* segment = componentCast<EditorSegment>(end)) {
            // An end on a segment outside the group drops the whole move; a segment inside it
            // moves along and holds nothing.
            stop = !segments.contains(segment) && !connectors.contains(segment->drawnConnector());
            return false;
        }
        return end && !nodes.contains(componentCast<EditorNode>(end)) &&
               !connectedNodes.contains(componentCast<EditorCoNode>(end)) &&
               !draggedByNodeOnNode(connectedNodes, this, atStart);
    };
    bool stop = false;
    EditorComponent* start = fromComponent();
    const bool fixedStart = fixed(start, true, stop);
    if (stop)
        return;
    if (fixedStart) {
        // A fixed node with an attach mode other than 0 stops the move altogether.
        if (attachModeOf(start) != 0)
            return;
        offset = start->attachPoint(startPt, 0) - previousStart;
    }
    EditorComponent* end = toComponent();
    const bool fixedEnd = fixed(end, false, stop);
    if (stop)
        return;
    if (fixedEnd) {
        if (attachModeOf(end) != 0)
            return;
        // The end has the last word: it takes the offset the start left and may change it again,
        // and the result is used for everything below.
        offset = end->attachPoint(endPt + offset, 1) - endPt;
    }
    // The returns above come before this line, so after a dropped move the next offset still
    // counts from the last start applied.
    previousStart = previousStart + offset;
    if (fixedStart)
        setStart(previousStart);
    CVList<EditorSegment> all = chain();
    bool afterFirst = false;
    for (int i = 0; i < all.count(); ++i) {
        if (!all[i]->visible)
            continue;
        // The first visible vertex is the connector's start, which is left to `setStart`, so only
        // later ones shift here.
        if (afterFirst)
            all[i]->setVertex(all[i]->vertex + offset);
        afterFirst = true;
    }
    if (fixedEnd)
        setEnd(endPt + offset);
}

void EditorConnector::resetStart() {
    if (EditorSegment* first = firstVisibleSegment())
        startPt = previousStart = first->vertex;
}

EditorSegment* EditorConnector::segmentOfVertex(int index) {
    if (index < 0 || index >= line->points.count())
        return nullptr;
    CVList<EditorSegment> all = chain();
    // Compared by pointer, so vertices at the same place stay distinct.
    for (int i = 0; i < all.count(); ++i)
        if (all[i]->visible && all[i]->lineVertex == line->points[index])
            return all[i];
    return nullptr;
}

// Only a label whose displayed text is empty moves, and only when the point hits a segment of the
// line.
void EditorConnector::moveLabelToSegmentAt(const FPoint& point) {
    FILabel* label = singleLabel(point);
    EditorLabel* text = drawable(label);
    if (!text || text->text.length() != 0)
        return;
    if (EditorSegment* segment = segmentAt(point))
        label->setComponent(segment);
}
