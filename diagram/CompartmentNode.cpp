/*
 * Stacks labels from top to bottom in one node and draws a line above each visible compartment but
 * the first. Font margins are measured when a label is attached and again on `remeasure`; `resize`
 * turns them and the text sizes into compartment tops, label positions, the node's rectangle and
 * the ends of the lines. Drawing and finding the label at a point rely on those results, so a
 * layout has to run after labels or visibility change. The compartments and lines belong to the
 * node, the labels do not.
 */
#include "diagram/CompartmentNode.h"

#include <algorithm>

#include "context/NodeConoFact.h"
#include "diagram/EditorLabel.h"
#include "graphics/FontColor.h"
#include "graphics/GrDevice.h"
#include "graphics/GrNode.h"
#include "graphics/GrZigZagLine.h"

// Keeps the back pointer and the node's list in step; null only leaves the old list. Setting the
// same node again moves the compartment to the end and so changes its index.
void CompartInfo::setOwner(CompartmentNode* node) {
    if (owner)
        owner->compartments.remove(this);
    owner = node;
    if (owner)
        owner->compartments.append(this);
}

void CompartInfo::detach() {
    setOwner(nullptr);
}

CompartmentNode::~CompartmentNode() {
    // The back pointers go first, so no compartment refers to the dying node. The labels are left
    // alone because they are only borrowed.
    for (int i = compartments.count() - 1; i >= 0; --i)
        compartments[i]->owner = nullptr;
    for (int i = 0; i < compartments.count(); ++i)
        delete compartments[i];
    for (int i = 0; i < separators.count(); ++i)
        delete separators[i];
    // Emptied so that the lists keep no pointers to deleted objects.
    compartments.clear();
    separators.clear();
}

const std::type_info& CompartmentNode::typeInfo() const {
    return typeid(CompartmentNode);
}

void* CompartmentNode::castTo(const std::type_info& type) {
    return RTTI::castThrough<CompartmentNode, AutoResizeNode>(this, type);
}

void CompartmentNode::createCompartments() {
    // Starts at the present count, so a second call adds only what is missing. A count of 3 gives
    // three compartments and two separators.
    for (int i = compartments.count(); i < compartmentCount; ++i) {
        addCompartment(new CompartInfo);
        if (i == 0)
            continue;
        auto* separator = new GrZigZagLine(shape->picture);
        separator->setPen(shape->pen);
        // The two points are placeholders that must exist, because `placeSeparators` moves points
        // 0 and 1 and adds none.
        separator->appendPoint(FPoint(0, 0));
        separator->appendPoint(FPoint(0, 0));
        separators.append(separator);
    }
    showAllCompartments();
}

// Sets flags only; sizes and positions follow at the next `resize`.
void CompartmentNode::showAllCompartments() {
    for (int i = 0; i < compartmentCount && i < compartments.count(); ++i)
        compartments[i]->visible = 1;
}

float CompartmentNode::layoutMinWidth() {
    return nodeFact ? static_cast<float>(nodeFact->width) : 0.0f;
}

bool CompartmentNode::separatorInUse(int i) const {
    return i + 1 < compartments.count() && compartments[i + 1]->visible;
}

// Reads the tops that `resize` has just stored, so it must run after them. Separators of hidden
// compartments keep their old place.
void CompartmentNode::placeSeparators(float left, float right) {
    for (int i = 0; i <= compartmentCount - 2 && i < separators.count(); ++i) {
        if (!separatorInUse(i))
            continue;
        GrZigZagLine* line = separators[i];
        const float y = compartments[i + 1]->top;
        line->movePoint(line->points[0], FPoint(left, y));
        line->movePoint(line->points[1], FPoint(right, y));
    }
}

// Mode 0 keeps the present size where it exceeds the need, mode 1 fits the node to its need and to
// the connector bounds, and another mode keeps the box and only places the contents.
void CompartmentNode::resize(int mode) {
    const FRectangle box = shape->boundingBox();
    const float left = box.x();
    // The extra height is kept free above the compartments, while the extra width ends up on the
    // right, since `left` is the edge of the box.
    const float top = box.y() + extraHeight;
    float needWidth = 0, needHeight = 0, hMargin = 0, vMargin = 0;
    const int count = std::min(compartmentCount, compartments.count());
    for (int i = 0; i < count; ++i) {
        CompartInfo* c = compartments[i];
        if (!c->visible)
            continue;
        // Taken before this compartment's height is added, so it is the sum of the visible ones
        // above.
        c->top = top + needHeight;
        // Without a label the compartment counts with the width and height it already has.
        if (c->label) {
            hMargin = c->hMargin;
            vMargin = c->vMargin;
            const FRectangle text = c->label->rectangle;
            c->width = text.width + c->hMargin;
            // An empty text still gets room: with a margin of 12, a text 30 high needs 42 and an
            // empty one 24.
            c->height = text.height + (text.height == 0.0f ? 2 * c->vMargin : c->vMargin);
        }
        needHeight += c->height + (i != 0 ? compartmentGap : 0.0f);
        needWidth = std::max(needWidth, c->width);
    }
    needWidth = std::max(needWidth, layoutMinWidth());
    needHeight = std::max(needHeight, layoutMinHeight());
    bool grow = false;
    if (mode == 0) {
        // Width and height are judged separately. With a box 100 wide and 10 extra, a need of 80
        // becomes 90; a need of 95 stays and makes the box 105 wide.
        if (box.width - extraWidth > needWidth)
            needWidth = box.width - extraWidth;
        else
            grow = true;
        if (box.height - extraHeight > needHeight)
            needHeight = box.height - extraHeight;
        else
            grow = true;
    } else if (mode == 1) {
        grow = true;
        // Uses half the margins of the last visible compartment with a label, or 0 when there is
        // none.
        const FRectangle r = connectorBounds(hMargin * 0.5f, vMargin * 0.5f);
        needWidth = std::max(needWidth, r.width);
        needHeight = std::max(needHeight, r.height);
    } else {
        needWidth = box.width - extraWidth;
        needHeight = box.height - extraHeight;
    }
    for (int i = 0; i < count; ++i) {
        CompartInfo* c = compartments[i];
        if (!c->visible || !c->label)
            continue;
        const float y = c->top + c->vMargin * 0.5f + (i != 0 ? compartmentGap : 0.0f);
        float x;
        switch (c->label->labelHAlign()) {
        case 0:
            x = left + c->hMargin * 0.5f;
            break;
        case 2:
            x = left + needWidth - c->hMargin * 0.5f - c->label->rectangle.width;
            break;
        default:
            // The width includes the margin, so adding the margin back centres the bare text: with
            // 100 available, a text of 40 and a margin of 10, the offset is (100 + 10 - 50) / 2 =
            // 30.
            x = left + (needWidth + c->hMargin - c->width) * 0.5f;
        }
        c->label->moveTo(FPoint(x, y));
    }
    // The origin stays, so the positions worked out above still fit the larger or smaller box.
    if (grow)
        EGraphNode::setRect(FRectangle(box.origin, needWidth + extraWidth, needHeight + extraHeight));
    // A zoom of 0 would put the end at infinity: it counts as 1.
    const GrDevice* device = shape->device();
    const float zoom = device && device->zoom != 0.0f ? device->zoom : 1.0f;
    // Ends one device unit short of the content's right side: at zoom 2 that is 0.5.
    placeSeparators(left, left + needWidth - 1.0f / zoom);
}

void CompartmentNode::show() {
    EGraphNode::show();
    for (int i = 0; i < separators.count(); ++i)
        if (separatorInUse(i))
            separators[i]->show();
}

void CompartmentNode::hide() {
    EGraphNode::hide();
    for (int i = 0; i < separators.count(); ++i)
        if (separatorInUse(i))
            separators[i]->hide();
}

void CompartmentNode::redraw() {
    EGraphNode::redraw();
    // A hidden node must not leave its lines on the screen.
    if (!visible)
        return;
    for (int i = 0; i < separators.count(); ++i)
        if (separatorInUse(i))
            separators[i]->draw();
}

void CompartmentNode::showLabels() {
    for (int i = 0; i < compartments.count(); ++i)
        if (compartments[i]->visible && compartments[i]->label)
            compartments[i]->label->GrText::show();
}

// Searches from the bottom, y growing downwards. With separators at 20 and 40, a point at 30 fails
// against 40, passes 20 and gives compartment 1. A point on a line belongs above it, and a hit
// without a label falls back to the first compartment.
FILabel* CompartmentNode::singleLabel(const FPoint& point) {
    for (int i = compartments.count() - 1; i >= 1; --i) {
        if (!compartments[i]->visible || i - 1 >= separators.count())
            continue;
        if (point.y > separators[i - 1]->points[0]->y) {
            if (compartments[i]->label)
                return compartments[i]->label;
            break;
        }
    }
    return compartments.isEmpty() ? nullptr : compartments[0]->label;
}

// The label must not be null. Without a device or font the earlier margins stay.
void CompartmentNode::measure(CompartInfo* info) {
    GrDevice* device = info->label->device();
    if (!device || !info->label->fontColor)
        return;
    info->hMargin = device->maxCharWidth(info->label->fontColor->font);
    info->vMargin = device->fontHeight(info->label->fontColor->font);
}

void CompartmentNode::remeasure() {
    for (int i = 0; i < compartments.count(); ++i)
        if (compartments[i]->label)
            measure(compartments[i]);
    // The margins feed the sizes, so the layout follows them, in the fitting mode.
    resize(1);
}

// The compartment at the index must exist already. Nothing is laid out here; null just takes the
// label away.
void CompartmentNode::attachLabel(int index, EditorLabel* label) {
    CompartInfo* info = compartments[index];
    info->setLabel(label);
    if (label)
        measure(info);
}

void CompartmentNode::addCompartment(CompartInfo* info) {
    info->setOwner(this);
}

// A compartment of another node is left alone. A removed one is no longer deleted with this node,
// so the caller has to take care of it.
void CompartmentNode::removeCompartment(CompartInfo* info) {
    if (info->owner == this)
        info->detach();
}

// Gives the count, one past the last index, when the label is not found.
int CompartmentNode::indexOfLabel(FILabel* label) const {
    for (int i = 0; i < compartments.count(); ++i)
        if (static_cast<FILabel*>(compartments[i]->label) == label)
            return i;
    return compartments.count();
}

FILabel* CompartmentNode::stepToLabel(FILabel* label, int step) const {
    const int count = compartments.count();
    if (count == 0)
        return nullptr;
    const int start = indexOfLabel(label);
    int i = start;
    for (int k = 0; k < count; ++k) {
        // Adding the count keeps a backward step in range: with 3 compartments, 0 and step -1 give
        // 2. The walk reaches the starting compartment last, so a lone label finds itself.
        i = ((i + step) % count + count) % count;
        if (compartments[i]->visible && compartments[i]->label)
            return compartments[i]->label;
    }
    // No visible label exists: the given one comes back if it is in the node, otherwise null.
    return start < count ? compartments[start]->label : nullptr;
}

// Goes upward and wraps from the first compartment to the last; `otherLabel` goes the opposite
// way.
FILabel* CompartmentNode::nameLabel(FILabel* label) {
    return stepToLabel(label, -1);
}

FILabel* CompartmentNode::otherLabel(FILabel* label) {
    return stepToLabel(label, 1);
}
