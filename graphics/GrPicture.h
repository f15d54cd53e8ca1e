// `GrPicture`, the list of graphic objects that make one drawing, the device
// they draw on, and the areas waiting to be repainted. It lists its objects
// without owning them. Repainting damage is an idle task; with no idle-task
// manager damage is not collected at all, and only `drawIn` draws.
#pragma once

#include "context/IdleTask.h"
#include "foundation/CVList.h"
#include "graphics/Color.h"
#include "graphics/FRectangle.h"

#include <unordered_map>

class GrDevice;
class GrObject;
class GrText;

class GrPicture : public IdleTask {
public:
    GrPicture() = default;
    // The objects still listed are left without a picture.
    ~GrPicture() override;
    // Repaints every damaged rectangle, clipped to it; answers 1. Without a
    // device the damage is kept.
    int run() override;
    virtual void relayoutAll();

    void setDevice(GrDevice* newDevice) { device = newDevice; }
    void clearDevice() { device = nullptr; }

    void add(GrObject* object);
    void remove(GrObject* object);
    // Empties the list, leaving each object (and the selected text) without
    // a picture.
    void detachAll();
    // Between these, objects leaving the picture are taken out of the list
    // together at the end rather than each with a search and a shift: for
    // taking down a whole content. Nothing may walk the list meanwhile.
    void beginRemovals();
    void endRemovals();

    // In list order, each object that meets the rectangle; no clipping.
    void drawIn(const FRectangle& rectangle);
    void drawAll();
    // Of the visible objects; the empty rectangle at (0, 0) when none is.
    FRectangle boundingBox() const;

    // Merged into the first listed rectangle it meets, else listed.
    void addDamage(const FRectangle& rectangle);
    // Taken out of the list, not deleted.
    void removeDamage(FRectangle* rectangle) { damage.remove(rectangle); }

    void setSelectedText(GrText* text) { selectedText = text; }
    void clearSelectedText() { selectedText = nullptr; }

    Color color;
    // Erasing paints in this colour.
    Color backgroundColor;
    // Owned.
    CVList<FRectangle> damage;
    GrDevice* device = nullptr;
    // Drawing order.
    CVList<GrObject> objects;
    // The one text whose selected range is shown.
    GrText* selectedText = nullptr;

private:
    // The objects that left meanwhile out of the list.
    void dropLeaving();

    int removals = 0;
    // How often each object left while removals were deferred; an address
    // used again by a newer object counts for its earliest slots.
    std::unordered_map<const GrObject*, int> leaving;
};
