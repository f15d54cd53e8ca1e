/*
 * Keeps one segment of a connector in step with its point in the connector's shared line. The
 * stored vertex is the uncut position, while lineVertex is the drawn point, present only while the
 * segment is shown. Changes pass through route, which cuts the line's ends at the joined
 * components and then calls stretch to carry along what is attached to the segment. When a segment
 * is split, redistribute must run before show, as it does nothing for a visible segment; hide
 * merges the attachments back into the previous visible segment.
 */
#include "diagram/EditorSegment.h"
#include "diagram/ComponentCast.h"

#include <algorithm>
#include <cmath>

#include "content/FIConnectedNode.h"
#include "content/FIConnector.h"
#include "content/FIGraph.h"
#include "content/FILabel.h"
#include "context/CompFact.h"
#include "context/CompKnowledgeDB.h"
#include "context/LabelFact.h"
#include "diagram/CompCollection.h"
#include "diagram/EdSegmNode.h"
#include "diagram/EditorConnector.h"
#include "diagram/EditorLabel.h"
#include "foundation/ExceptionHandler.h"
#include "graphics/GrSelection.h"
#include "graphics/GrZigZagLine.h"

namespace {

FPoint scaled(const FPoint& d, float f) {
    return FPoint(d.x * f, d.y * f);
}

// The first point of the connector's line.
FPoint* startVertexOf(EditorConnector* connector) {
    return connector->line->points.isEmpty() ? nullptr : connector->line->points[0];
}

CompFact* vertexFact() {
    static const String vertex("Vertex");
    return CompKnowledgeDB::findFact(vertex);
}

} // namespace

// stretchFlag 1 makes the first show carry the previous segment's attachments along. A loaded
// segment starts with 0, so that showing it leaves loaded attachments where they are; show then
// sets the flag to 1.
EditorSegment::EditorSegment(FIGraph* content, const String& type, const FPoint& point, FIConnector* connector,
                             FISegment* previous)
    : EditorComponent(vertexFact()), FISegment(content, type, connector, previous),
      vertex(point), stretchFlag(1) {}

EditorSegment::EditorSegment(FIGraph* content, const Segment& record, int copy)
    : EditorComponent(vertexFact()), FISegment(content, record, copy),
      vertex(startX, startY), stretchFlag(0) {}

EditorSegment::~EditorSegment() {
    deselect();
    // The line would delete a label it holds; the labels are the model's.
    if (EditorConnector* owner = drawnConnector()) {
        for (int i = 0; i < labels.count(); ++i)
            if (EditorLabel* label = drawable(labels[i]); label && owner->line->label == label)
                owner->line->setLabel(nullptr);
        // The point belongs to the line and would stay in it as a corner without a segment.
        if (lineVertex)
            owner->line->removePoint(lineVertex);
    }
    lineVertex = nullptr;
}

const std::type_info& EditorSegment::typeInfo() const {
    return typeid(EditorSegment);
}

void* EditorSegment::castTo(const std::type_info& type) {
    return RTTI::castThrough<EditorSegment, EditorComponent, FISegment>(this, type);
}

EditorConnector* EditorSegment::drawnConnector() {
    return componentCast<EditorConnector>(connector);
}

GrLabeledLine* EditorSegment::line() {
    EditorConnector* owner = drawnConnector();
    return owner ? owner->line : nullptr;
}

EditorSegment* EditorSegment::visibleAlong(FISegment* FISegment::*link) {
    // At most as many steps as the connector has segments, so links that form a cycle still end in
    // null.
    int bound = connector ? connector->segments.count() : 0;
    for (FISegment* s = this->*link; s && bound-- > 0; s = s->*link)
        if (auto* segment = componentCast<EditorSegment>(s); segment && segment->visible)
            return segment;
    return nullptr;
}

EditorSegment* EditorSegment::previousVisible() {
    return visibleAlong(&FISegment::previous);
}

EditorSegment* EditorSegment::nextVisible() {
    return visibleAlong(&FISegment::next);
}

// A segment ends where the next visible one starts; the last ends at the connector's end vertex.
// The result points into the line, so it must be fetched again after points are removed.
FPoint* EditorSegment::nextVertex() {
    if (EditorSegment* following = nextVisible())
        return following->lineVertex;
    EditorConnector* owner = drawnConnector();
    return owner ? owner->endVertex : nullptr;
}

// The uncut counterpart of nextVertex: it reads stored positions, which do not shift when the line
// is cut at a border.
FPoint EditorSegment::nextStoredPoint() {
    if (EditorSegment* following = nextVisible())
        return following->vertex;
    EditorConnector* owner = drawnConnector();
    return owner ? owner->endPt : vertex;
}

FPoint EditorSegment::startClip() {
    EditorConnector* owner = drawnConnector();
    EditorComponent* from = owner ? owner->fromComponent() : nullptr;
    // Only the first visible segment of a connector with a start component is cut; other segments
    // start at their stored vertex.
    if (previousVisible() || !from)
        return vertex;
    return from->borderPoint(FLineSegment(owner->startPoint(), nextStoredPoint()));
}

FPoint EditorSegment::endClip() {
    EditorConnector* owner = drawnConnector();
    EditorComponent* to = owner ? owner->toComponent() : nullptr;
    if (nextVisible() || !to)
        return nextStoredPoint();
    // The cut follows the direction from the connector's end back to the last visible vertex. A
    // hidden segment no longer has a drawn corner, so the one before it supplies the direction.
    FPoint q = vertex;
    if (!visible)
        if (EditorSegment* before = previousVisible())
            q = before->vertex;
    return to->borderPoint(FLineSegment(owner->endPt, q));
}

// Hidden segments have no point in the line and are not counted: in a chain of visible, hidden,
// visible, the third segment has index 1.
int EditorSegment::visibleIndex() {
    EditorConnector* owner = drawnConnector();
    if (!owner)
        return 0;
    CVList<EditorSegment> all = owner->chain();
    int index = 0;
    for (int i = 0; i < all.count() && all[i] != this; ++i)
        if (all[i]->visible)
            ++index;
    return index;
}

void EditorSegment::select() {
    // The first visible segment gets no vertex mark, since its point is the start of the line
    // rather than a corner.
    if (!previousVisible() || selection || !lineVertex)
        return;
    EditorComponent::select();
    setSelection(new GrVertexSelection(line(), lineVertex, selectionBrush()));
}

void EditorSegment::show() {
    EditorConnector* owner = drawnConnector();
    if (visible || !owner)
        return;
    setVisible(1);
    EditorSegment* before = previousVisible();
    // The new point goes behind that of the previous visible segment; null stands for no
    // predecessor.
    lineVertex = owner->line->insertPointAfter(vertex, before ? before->lineVertex : nullptr);
    if (selection)
        selection->show();
    if (hasLabels())
        placeLabels();
    route();
    if (before) {
        // The previous segment now ends at this vertex. Passing its present start and length keeps
        // each attached point's distance from the start and only swings it onto the new direction:
        // 30 along a length of 60 gives share 0.5, which is 30 again.
        if (stretchFlag == 1)
            before->stretch(*before->lineVertex, before->lineVertex->distanceTo(*lineVertex));
        rerouteLineStart(before);
    }
    stretchFlag = 1;
}

void EditorSegment::hide() {
    EditorConnector* owner = drawnConnector();
    if (!visible || !owner)
        return;
    EditorSegment* before = previousVisible();
    // Points and lengths are taken before the vertex leaves the line, because the shares below
    // refer to the old bent course.
    const FPoint v = *lineVertex, n = *nextVertex();
    FPoint p;
    float l1 = 0, l2 = 0, merged = 0;
    if (before) {
        p = *before->lineVertex;
        l1 = p.distanceTo(v);
        l2 = v.distanceTo(n);
        merged = l1 + l2;
        if (hasLabels())
            labels[0]->setComponent(before);
    }
    setVisible(0);
    owner->line->removePoint(lineVertex);
    lineVertex = nullptr;
    if (selection)
        selection->hide();
    if (before) {
        // With the flag at 0 route moves the line without stretching; the attachments are placed
        // below by their share of the merged length, and stretching first would shift the points
        // they are measured from.
        before->stretchFlag = 0;
        before->route();
        before->stretchFlag = 1;
        const FPoint d = *before->nextVertex() - *before->lineVertex;
        // A merged length of 0 puts everything attached at the middle.
        auto share = [merged](float length) { return merged == 0 ? 0.5f : length / merged; };
        // Copies, because setSecondEnd and setFirstEnd re-attach connectors and may change the
        // lists being walked.
        const CVList<FIConnector> endingBefore = before->connectorsIn, endingHere = connectorsIn;
        const CVList<FIConnector> startingBefore = before->connectorsOut, startingHere = connectorsOut;
        for (int i = 0; i < endingBefore.count(); ++i)
            if (auto* c = componentCast<EditorConnector>(endingBefore[i]))
                c->setEnd(p + scaled(d, share(c->endVertex->distanceTo(p))));
        // Attachments of the hidden segment are measured back from its far end: with lengths 30
        // and 10, a connector ending 4 before that end has share 0.1 and lands a tenth of the new
        // segment before it.
        for (int i = 0; i < endingHere.count(); ++i)
            if (auto* c = componentCast<EditorConnector>(endingHere[i]))
                c->setSecondEnd(before, n - scaled(d, share(c->endVertex->distanceTo(n))));
        for (int i = 0; i < startingBefore.count(); ++i)
            if (auto* c = componentCast<EditorConnector>(startingBefore[i]); c && startVertexOf(c))
                c->setStart(p + scaled(d, share(startVertexOf(c)->distanceTo(p))));
        for (int i = 0; i < startingHere.count(); ++i)
            if (auto* c = componentCast<EditorConnector>(startingHere[i]); c && startVertexOf(c))
                c->setFirstEnd(before, n - scaled(d, share(startVertexOf(c)->distanceTo(n))));
        const CVList<FIConnectedNode> onBefore = before->connectedNodes, onHere = connectedNodes;
        for (int i = 0; i < onBefore.count(); ++i)
            if (auto* node = componentCast<EdSegmNode>(onBefore[i])) {
                // Node positions are fractions of their segment. With lengths 30 and 10, position
                // 0.5 on the previous segment becomes 0.5 * 0.75 = 0.375.
                node->position *= share(l1);
                node->relocate();
            }
        for (int i = 0; i < onHere.count(); ++i) {
            onHere[i]->setFrom(before);
            if (auto* node = componentCast<EdSegmNode>(onHere[i])) {
                // Here the previous segment's length comes first: position 0.5 becomes (0.5 * 10 +
                // 30) / 40 = 0.875.
                node->position = share(node->position * l2 + l1);
                node->relocate();
            }
        }
    }
    // Still needed though hidden: if this was the first segment, the next one now starts the line
    // and has to be cut at the start component; if it was the last, the end is cut anew.
    route();
}

void EditorSegment::route() {
    EditorConnector* owner = drawnConnector();
    FPoint* following = nextVertex();
    if (!owner || !following)
        return;
    GrLabeledLine* drawn = owner->line;
    EditorSegment* before = previousVisible();
    EditorSegment* after = nextVisible();
    // Start and length are noted before any point moves, as stretch needs the old course to work
    // out the shares.
    const FPoint old = visible && lineVertex ? *lineVertex : *following;
    const float length = old.distanceTo(*following);
    bool moved = false;
    if (visible && lineVertex) {
        const FPoint clip = startClip();
        if (!(clip == old)) {
            drawn->movePoint(lineVertex, clip);
            moved = true;
        }
    }
    // The end is set for the last segment, and also for the first when nothing is stretched. If
    // the next segment is the last, its end is cut again too.
    if ((!before && stretchFlag == 0) || !after) {
        drawn->movePoint(following, endClip());
        if (after && !after->nextVisible())
            drawn->movePoint(after->nextVertex(), after->endClip());
    }
    if (!before || !after)
        owner->endSegmentMoved();
    if (stretchFlag == 1) {
        if (visible)
            stretch(old, length);
        // If the next point is not drawn at its stored place, the next segment routes itself. That
        // brings the two together, so the calls back and forth come to an end.
        if (!before && after && !(endClip() == *nextVertex()))
            after->route();
    }
    // The previous segment ends at the moved point, so its attachments follow, measured against
    // its length up to the old position.
    if (before && moved) {
        if (stretchFlag == 1)
            before->stretch(*before->lineVertex, before->lineVertex->distanceTo(old));
        rerouteLineStart(before);
    }
}

void EditorSegment::rerouteLineStart(EditorSegment* before) {
    // Only the line's first segment has a start cut that depends on the direction to this vertex.
    if (before->previousVisible())
        return;
    const int kept = before->stretchFlag;
    // A segment that must not stretch passes this on for the one call; the flag is restored
    // afterwards.
    if (stretchFlag == 0)
        before->stretchFlag = 0;
    before->route();
    before->stretchFlag = kept;
}

// Each attached point keeps its share of the length: 10 from the start of an old length of 40 is
// share 0.25, so on a new length of 80 it lands 20 from the new start. An old length of 0 puts it
// at the middle.
void EditorSegment::stretch(const FPoint& oldStart, float oldLength) {
    FPoint* following = nextVertex();
    if (!lineVertex || !following)
        return;
    // Moving an attached connector can lead back to this segment; the nested call is reported and
    // dropped instead of recursing without end.
    if (stretching) {
        postMessage(WARNING, 251014) << componentType();
        return;
    }
    stretching = true;
    const FPoint d = *following - *lineVertex;
    const FPoint start = *lineVertex;
    auto share = [&](const FPoint& attached) {
        return oldLength == 0 ? 0.5f : oldStart.distanceTo(attached) / oldLength;
    };
    for (int i = connectorsIn.count() - 1; i >= 0; --i)
        if (auto* c = componentCast<EditorConnector>(connectorsIn[i]); c && c->visible)
            c->setEnd(start + scaled(d, share(*c->endVertex)));
    for (int i = connectorsOut.count() - 1; i >= 0; --i)
        if (auto* c = componentCast<EditorConnector>(connectorsOut[i]); c && c->visible && startVertexOf(c))
            c->setStart(start + scaled(d, share(*startVertexOf(c))));
    relocateConnectedNodes();
    stretching = false;
}

void EditorSegment::setVertex(const FPoint& point) {
    vertex = point;
    // A hidden segment only remembers the point; show puts it into the line later.
    if (visible)
        route();
}

int EditorSegment::isHorizontal() {
    // Judged by the stored points, so a cut at a component's border does not change the answer.
    return std::fabs(nextStoredPoint().y - vertex.y) < 0.0001f ? 1 : 0;
}

int EditorSegment::isVertical() {
    return std::fabs(nextStoredPoint().x - vertex.x) < 0.0001f ? 1 : 0;
}

int EditorSegment::contains(const FPoint& point) {
    GrLabeledLine* drawn = line();
    if (!drawn || !lineVertex)
        return 0;
    const int index = drawn->segmentAt(point);
    // The line's segment with a given index starts at the point with that index, so the hit is
    // ours if that point is our own vertex.
    return index >= 0 && drawn->points[index] == lineVertex ? 1 : 0;
}

void EditorSegment::labelAdded(FILabel* label) {
    placeLabels();
    if (EditorConnector* owner = drawnConnector())
        owner->labelAdded(label);
}

void EditorSegment::placeLabels() {
    GrLabeledLine* drawn = line();
    if (!visible || !drawn || labels.isEmpty())
        return;
    // The line shows a single label, the segment's first, and needs the index among visible
    // segments to place it.
    drawn->setLabelSegment(visibleIndex());
    drawn->setLabel(drawable(labels[0]));
}

void EditorSegment::createMissingLabels() {
    EditorConnector* owner = drawnConnector();
    CompCollection* held = collection();
    if (!owner || !owner->fact || !held)
        return;
    CVList<EditorSegment> all = owner->chain();
    // One segment carries the labels for the chain: if the first labelled one is another segment,
    // nothing is created here.
    for (int i = 0; i < all.count(); ++i)
        if (all[i]->hasLabels()) {
            if (all[i] != this)
                return;
            break;
        }
    DictIter<String, LabelFact> it = owner->fact->labelFactIter();
    for (Assoc<String, LabelFact>* entry = it.first(); entry; entry = it.next()) {
        LabelFact* labelFact = entry->value;
        // Facts with onSegment 0 are not meant for segments.
        if (labelFact->onSegment == 0)
            continue;
        bool present = false;
        for (int i = 0; i < labels.count() && !present; ++i)
            present = labels[i]->type == labelFact->type;
        if (!present)
            held->createLabel(this, labelFact);
    }
}

void EditorSegment::storeIntoModel() {
    commitLabelTexts();
    // The uncut vertex is stored, not the drawn point at a component's border.
    setStart(vertex.x, vertex.y);
}

FPoint EditorSegment::attachPoint(const FPoint& point, int) {
    FPoint* following = nextVertex();
    if (!visible || !lineVertex || !following)
        return point;
    return FLineSegment(*lineVertex, *following).nearestPoint(point);
}

FILabel* EditorSegment::nameLabel(FILabel* label) {
    // Null asks for the first label, which is the segment's own if it has one; otherwise the
    // connector carries on from the label given.
    if (label || !hasLabels()) {
        EditorConnector* owner = drawnConnector();
        return owner ? owner->nameLabel(label) : nullptr;
    }
    return labels[0];
}

FILabel* EditorSegment::otherLabel(FILabel* label) {
    if (label || !hasLabels()) {
        EditorConnector* owner = drawnConnector();
        return owner ? owner->otherLabel(label) : nullptr;
    }
    return labels[0];
}

void EditorSegment::enlistSelected() {
    if (CompCollection* owner = collection())
        owner->selectedSegments.append(this);
}

void EditorSegment::delistSelected() {
    if (CompCollection* owner = collection())
        owner->selectedSegments.remove(this);
}

void EditorSegment::takeLabelsFrom(EditorSegment* other) {
    EditorLabel* first = other->hasLabels() ? drawable(other->labels[0]) : nullptr;
    EditorConnector* owner = drawnConnector();
    if (!first || first->text.length() == 0 || !owner)
        return;
    CVList<EditorSegment> all = owner->chain();
    for (int i = 0; i < all.count(); ++i)
        if (all[i]->hasLabels()) {
            // The chain's present label moves here before the texts are copied, so that the copy
            // finds a label to fill.
            all[i]->labels[0]->setComponent(this);
            break;
        }
    copyLabelTexts(other);
}

void EditorSegment::redistribute() {
    EditorSegment* before = previousVisible();
    if (visible || !before || !before->lineVertex)
        return;
    // The label goes to the new segment, which is still hidden; show places it in the line.
    if (before->hasLabels())
        before->labels[0]->setComponent(this);
    FPoint* following = before->nextVertex();
    if (!following)
        return;
    const FPoint start = *before->lineVertex;
    const float whole = start.distanceTo(*following);
    // Of a segment of no length nothing lies beyond the split.
    if (whole == 0)
        return;
    // The share of the split segment before this vertex: what lies beyond
    // it is at least that share of the whole length away from the start.
    const float share = std::min(1.0f, start.distanceTo(vertex) / whole);
    // Share 0 is settled first, as classifyByFactor divides by it; everything then lies beyond the
    // split.
    const auto beyond = [&](const FPoint& point) { return share == 0 || before->classifyByFactor(point, share) == 2; };
    const CVList<FIConnector> ending = before->connectorsIn, starting = before->connectorsOut;
    // The points are copied: re-attaching moves the vertices they are read from.
    for (int i = 0; i < ending.count(); ++i)
        if (auto* c = componentCast<EditorConnector>(ending[i]); c && c->endVertex && beyond(*c->endVertex)) {
            const FPoint at = *c->endVertex;
            c->setSecondEnd(this, at);
        }
    for (int i = 0; i < starting.count(); ++i)
        if (auto* c = componentCast<EditorConnector>(starting[i]); c && startVertexOf(c) && beyond(*startVertexOf(c))) {
            const FPoint at = *startVertexOf(c);
            c->setFirstEnd(this, at);
        }
    const CVList<FIConnectedNode> on = before->connectedNodes;
    for (int i = 0; i < on.count(); ++i) {
        auto* node = componentCast<EdSegmNode>(on[i]);
        if (!node)
            continue;
        // Positions are rescaled to the part they fall in: with share 0.75, 0.9 moves here as 0.15
        // / 0.25 = 0.6, and 0.3 stays as 0.3 / 0.75 = 0.4. The tests on share also keep both
        // divisors from being 0.
        if (share < 1 && node->position >= share) {
            node->setFrom(this);
            node->position = (node->position - share) / (1 - share);
        } else if (share > 0) {
            node->position /= share;
        }
    }
}

int EditorSegment::classifyPoint(const FPoint& point) {
    FPoint* following = nextVertex();
    if (!lineVertex || !following)
        return 1;
    const float b = lineVertex->distanceTo(point), a = following->distanceTo(point);
    // On the line these are the outer quarters: for a length of 40, less than 10 from the start
    // gives 0, more than 30 gives 2, and the rest 1. A segment that is not drawn also gives 1.
    if (3 * b < a)
        return 0;
    return b > 3 * a ? 2 : 1;
}

int EditorSegment::classifyByFactor(const FPoint& point, float factor) {
    FPoint* following = nextVertex();
    if (!lineVertex || !following)
        return 0;
    const float b = lineVertex->distanceTo(point), a = following->distanceTo(point);
    // For a point on the segment a + b is its length, so the test asks whether the point lies at
    // or past that fraction of it. The factor must not be 0.
    return b / factor >= a + b ? 2 : 0;
}

void EditorSegment::setNextPoint(const FPoint& point) {
    // The end point is not the segment's own: it is the next visible segment's vertex or, for the
    // last, the connector's end.
    if (EditorSegment* following = nextVisible())
        following->setVertex(point);
    else if (EditorConnector* owner = drawnConnector())
        owner->setEnd(point);
}

int EditorSegment::hasLineVertex(int index) {
    GrLabeledLine* drawn = line();
    return drawn && lineVertex && index >= 0 && index < drawn->points.count() && drawn->points[index] == lineVertex
               ? 1
               : 0;
}
