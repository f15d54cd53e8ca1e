/*
 * Places and sizes a node's shape and carries what hangs on it along. Geometry changes from the
 * model, from another node or from a move end in `moveTo` or `setRect`, which change the shape
 * first and then update labels, connector ends and connected nodes from the new rectangle. The
 * context fact's modes steer resizing, attachment and snapping. Changing `shape` directly would
 * leave those dependents behind.
 */
#include "diagram/EGraphNode.h"
#include "diagram/ComponentCast.h"

#include "content/FIConnectedNode.h"
#include "content/FIConnector.h"
#include "content/FIGraph.h"
#include "content/FILabel.h"
#include "content/FINode.h"
#include "content/FISegment.h"
#include "context/NodeConoFact.h"
#include "diagram/CompCollection.h"
#include "diagram/EditorConnector.h"
#include "diagram/EditorLabel.h"
#include "diagram/EditorSegment.h"
#include "graphics/GrNode.h"
#include "graphics/GrSelection.h"

#include <cmath>

namespace {

// Device rounding: half away from zero, a little less on the negative side.
// Rounded in float, since a position far out has no int count of steps;
// without a grid the value stays.
float roundedToGrid(float value, int grid) {
    if (grid == 0)
        return value;
    const float q = value / static_cast<float>(grid);
    // With a grid of 10, 25 gives 3.0 after the addition and so 30, while -25 gives -2.9999, which
    // is cut to -2 and so -20. -26 goes to -30.
    return std::trunc(q >= 0 ? q + 0.5f : q - 0.4999f) * static_cast<float>(grid);
}

float clamped(float value, float low, float high) {
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}

} // namespace

// The shape must exist and already have its size, which is kept as the base for later scaling. The
// node owns it from here on. `nodeFact` stays null for a fact of another class, and the modes then
// fall back to defaults.
EGraphNode::EGraphNode(CompFact* fact, GrNode* shape)
    : EditorComponent(fact), shape(shape), nodeFact(dynamic_cast<NodeConoFact*>(fact)) {
    initialWidth = shape->rectangle.width;
    initialHeight = shape->rectangle.height;
}

EGraphNode::~EGraphNode() {
    delete shape;
}

const std::type_info& EGraphNode::typeInfo() const {
    return typeid(EGraphNode);
}

void* EGraphNode::castTo(const std::type_info& type) {
    return RTTI::castThrough<EGraphNode, EditorComponent>(this, type);
}

int EGraphNode::resizeMode() {
    return nodeFact ? nodeFact->sizeMode : 0;
}

int EGraphNode::attachMode() {
    return nodeFact ? nodeFact->attachMode : 0;
}

float EGraphNode::width() {
    return shape->rectangle.width;
}

float EGraphNode::height() {
    return shape->rectangle.height;
}

// An existing selection is kept, so selecting twice does not make a second selection object.
void EGraphNode::select() {
    if (selection)
        return;
    EditorComponent::select();
    setSelection(new GrNodeSelection(shape, selectionBrush(), 1));
}

void EGraphNode::show() {
    setVisible(1);
    shape->show();
    showLabels();
    placementChanged();
}

void EGraphNode::hide() {
    setVisible(0);
    shape->hide();
    hideLabels();
    placementChanged();
}

void EGraphNode::redraw() {
    if (!visible)
        return;
    shape->draw();
    redrawLabels();
}

int EGraphNode::contains(const FPoint& point) {
    return visible && shape->contains(point) ? 1 : 0;
}

// Label texts are committed first, then the shape's position and size go to the model;
// `loadFromModel` is the way back.
void EGraphNode::storeIntoModel() {
    commitLabelTexts();
    setModelPosition(origin());
    setModelSize(width(), height());
}

void EGraphNode::loadFromModel() {
    EditorComponent::loadFromModel();
    FRectangle target = shape->rectangle;
    target.origin = modelPosition();
    const float w = modelWidth(), h = modelHeight();
    // Mode 0 takes only the position from the model. Mode 3 takes the size only if it keeps the
    // initial proportions; the remaining modes take it as it is.
    switch (resizeMode()) {
    case 0:
        break;
    case 3:
        // A size of 0 scales by nothing: the initial size stays.
        if (w != 0 && h != 0) {
            // Compares the scale of both directions. From an initial 100 by 50, a stored 200 by
            // 100 gives 0.5 - 0.5 = 0 and is accepted, while 200 by 120 gives about 0.083 and the
            // shape keeps its size.
            const float d = initialWidth / w - initialHeight / h;
            if (d > -0.0001f && d < 0.0001f) {
                target.width = w;
                target.height = h;
            }
        }
        break;
    default:
        target.width = w;
        target.height = h;
    }
    setRect(target);
}

FPoint EGraphNode::borderPoint(const FLineSegment& segment) {
    // In this mode the segment's start is itself the attachment, so no crossing with the outline
    // is worked out.
    if (attachMode() == 2)
        return segment.start;
    return shape->borderCrossing(segment);
}

// For a node at (10, 20) of 80 by 40, mode 1 gives the center (50, 40). Mode 2 gives (50, 20) with
// the flag set and (50, 60) without. Otherwise the point is pulled into the rectangle: (200, 30)
// becomes (90, 30), and a point inside stays.
FPoint EGraphNode::attachPoint(const FPoint& point, int flag) {
    const FRectangle r = shape->rectangle;
    switch (attachMode()) {
    case 1:
        return center();
    case 2:
        return origin() + FPoint(r.width * 0.5f, flag ? 0.0f : r.height);
    default:
        return FPoint(clamped(point.x, r.x(), r.x() + r.width), clamped(point.y, r.y(), r.y() + r.height));
    }
}

int EGraphNode::handleAt(const FPoint& point) {
    // Modes 0 and 1 offer no handles, so -1 is the answer even when the node is selected.
    const int mode = resizeMode();
    if (mode == 0 || mode == 1 || !visible || !shape->selection)
        return -1;
    return static_cast<GrSelection*>(shape->selection)->handleAt(point);
}

// With start 100, size 40 and a label gap of 5, modes 0, 1, 3 and 4 give 95, 105, 135 and 145:
// just outside and inside the near edge, then inside and outside the far one. Other modes give the
// middle, 120.
float EGraphNode::placementCoordinate(float start, float size, int mode) {
    const float g = labelGap();
    switch (mode) {
    case 0:
        return start - g;
    case 1:
        return start + g;
    case 3:
        return start + size - g;
    case 4:
        return start + size + g;
    default:
        return start + size / 2;
    }
}

void EGraphNode::arrangeLabels() {
    CVList<FILabel>& labels = labelOwner()->labels;
    if (labels.isEmpty())
        return;
    const FPoint at = origin();
    // One anchor serves every label of the node; `moveAlignedTo` gets the same point for each.
    const FPoint anchor(placementCoordinate(at.x, width(), hLabelPlacement),
                        placementCoordinate(at.y, height(), vLabelPlacement));
    for (int i = labels.count() - 1; i >= 0; --i)
        if (EditorLabel* label = drawable(labels[i]))
            label->moveAlignedTo(anchor);
}

FPoint EGraphNode::origin() {
    return shape->rectangle.origin;
}

FPoint EGraphNode::center() {
    return shape->rectangle.center();
}

// Takes over the other node's position and its growth relative to its initial size, not the size
// itself. If the other went from width 50 to 100 and this one began at 80, it becomes 160 wide. An
// initial size of 0 in the other gives 0 instead of a division by zero.
int EGraphNode::copyGeometryFrom(EGraphNode* other) {
    FRectangle target = shape->rectangle;
    target.origin = other->origin();
    switch (resizeMode()) {
    case 1:
    case 2:
    case 4:
    case 5:
        target.width = other->initialWidth == 0 ? 0 : other->width() * initialWidth / other->initialWidth;
        target.height = other->initialHeight == 0 ? 0 : other->height() * initialHeight / other->initialHeight;
        break;
    case 3:
        target.width = other->initialWidth == 0 ? 0 : other->width() * initialWidth / other->initialWidth;
        // The height follows from the new width, not from the other node's height, so this node's
        // own proportions hold: 160 wide from an initial 80 by 40 gives 80.
        target.height = initialWidth == 0 ? 0 : target.width * initialHeight / initialWidth;
        break;
    default:
        break;
    }
    setRect(target);
    copyLabelTexts(other);
    return 0;
}

// Moves nothing at this level; it only hands the call down the connected nodes, so the connections
// must not form a circle.
void EGraphNode::followOwner() {
    FIGraphComponent* part = graphPart();
    if (!part)
        return;
    for (int i = part->connectedNodes.count() - 1; i >= 0; --i)
        if (auto* node = componentCast<EGraphNode>(part->connectedNodes[i]))
            node->followOwner();
}

void EGraphNode::moveTo(const FPoint& point) {
    // The old origin is taken before the shape moves, because the connector ends are shifted by
    // the difference.
    const FPoint old = origin();
    if (point == old)
        return;
    shape->moveTo(point);
    placementChanged();
    arrangeLabels();
    moveConnectorEnds(point - old);
    relocateConnectedNodes();
}

void EGraphNode::setRect(const FRectangle& rectangle) {
    shape->setRectangle(rectangle);
    placementChanged();
    arrangeLabels();
    // The offset is zero even if the origin changed: each end is set again at the point it already
    // has, unlike in `moveTo`.
    moveConnectorEnds(FPoint(0, 0));
    relocateConnectedNodes();
}

// This is the shape's bounding box, while `origin`, `width` and `height` read its plain rectangle,
// so the two need not agree.
FRectangle EGraphNode::rect() {
    return shape->boundingBox();
}

void EGraphNode::moveConnectorEnds(const FPoint& offset) {
    FIGraphComponent* part = graphPart();
    if (!part)
        return;
    for (int i = part->connectorsIn.count() - 1; i >= 0; --i) {
        auto* connector = componentCast<EditorConnector>(part->connectorsIn[i]);
        // Incoming connectors have their end at this node and outgoing ones their start. A
        // connector in both lists gets both ends moved by the offset.
        if (connector && connector->visible)
            connector->setEnd(connector->endPoint() + offset);
    }
    for (int i = part->connectorsOut.count() - 1; i >= 0; --i) {
        auto* connector = componentCast<EditorConnector>(part->connectorsOut[i]);
        if (connector && connector->visible)
            connector->setStart(connector->startPoint() + offset);
    }
}

// Adds to the sets without clearing them, so a caller can gather over several nodes; what is
// already in a set is not added twice.
void EGraphNode::collectEnclosed(IdentSet<EGraphNode>& nodes, IdentSet<EditorSegment>& segments) {
    CompCollection* owner = collection();
    if (!owner)
        return;
    for (int i = owner->nodes.count() - 1; i >= 0; --i) {
        auto* node = componentCast<EGraphNode>(owner->nodes[i]);
        if (node && node->visible && enclosesNode(node) && !nodes.contains(node))
            nodes.add(node);
    }
    for (int i = owner->segments.count() - 1; i >= 0; --i) {
        auto* segment = componentCast<EditorSegment>(owner->segments[i]);
        if (segment && segment->visible && enclosesSegment(segment) && !segments.contains(segment))
            segments.add(segment);
    }
}

FPoint EGraphNode::snapToGrid(const FPoint& point, int gridSize) {
    FPoint offset(0, 0);
    // Chooses which point of the node lands on the grid: the center for 0, half the height at the
    // left for 2, half the width at the top for 3. Otherwise, and without a node fact, it is the
    // origin.
    switch (nodeFact ? nodeFact->snapAnchor : 1) {
    case 0:
        offset = FPoint(width() / 2, height() / 2);
        break;
    case 2:
        offset = FPoint(0, height() / 2);
        break;
    case 3:
        offset = FPoint(width() / 2, 0);
        break;
    default:
        break;
    }
    const FPoint q = point + offset;
    // The offset is added for rounding and taken off again, so the result is an origin. For an 80
    // by 40 node with anchor 0 and grid 10, (13, 8) has its center at (53, 28), which rounds to
    // (50, 30) and gives (10, 10).
    return FPoint(roundedToGrid(q.x, gridSize), roundedToGrid(q.y, gridSize)) - offset;
}
