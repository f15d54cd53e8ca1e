#include "graphics/GrPicture.h"

#include "context/IdleTaskManager.h"
#include "graphics/GrDevice.h"
#include "graphics/GrObject.h"

namespace {

void fetchObject(const GrObject* object) {
    const char* start = reinterpret_cast<const char*>(object);
    __builtin_prefetch(start);
    __builtin_prefetch(start + 64);
    __builtin_prefetch(start + 128);
}

// A walk over every object of a large drawing waits on memory more than it
// works: each object is fetched a few steps before its turn, and what it
// keeps apart once the object itself has come.
void fetchAhead(const CVList<GrObject>& objects, int i) {
    constexpr int ahead = 8;
    const int count = objects.count();
    if (i + ahead < count)
        fetchObject(objects[i + ahead]);
    if (i + ahead / 2 < count)
        objects[i + ahead / 2]->fetchParts();
}

} // namespace

GrPicture::~GrPicture() {
    detachAll();
    damage.deleteAll();
    if (manager)
        manager->remove(this);
}

int GrPicture::run() {
    if (!device)
        return 1;
    for (int i = 0; i < damage.count(); ++i) {
        const FRectangle rectangle = *damage[i];
        device->clip(rectangle);
        for (int j = 0; j < objects.count(); ++j)
            objects[j]->drawIfIntersects(rectangle);
        device->unclip();
    }
    damage.deleteAll();
    return 1;
}

void GrPicture::relayoutAll() {
    for (int i = 0; i < objects.count(); ++i) {
        fetchAhead(objects, i);
        objects[i]->relayout();
    }
}

void GrPicture::add(GrObject* object) {
    objects.append(object);
    object->picture = this;
}

void GrPicture::detachAll() {
    dropLeaving();
    for (int i = objects.count() - 1; i >= 0; --i)
        objects[i]->picture = nullptr;
    objects.clear();
    selectedText = nullptr;
}

void GrPicture::remove(GrObject* object) {
    if (removals > 0)
        ++leaving[object];
    else
        objects.removeLastOf(object);
    object->picture = nullptr;
}

void GrPicture::beginRemovals() {
    if (removals++ == 0)
        leaving.reserve(static_cast<std::size_t>(objects.count()));
}

void GrPicture::endRemovals() {
    if (removals > 0 && --removals == 0)
        dropLeaving();
}

void GrPicture::dropLeaving() {
    if (!leaving.empty()) {
        int kept = 0;
        for (int i = 0; i < objects.count(); ++i) {
            GrObject* object = objects[i];
            const auto found = leaving.find(object);
            if (found != leaving.end() && found->second > 0)
                --found->second;
            else
                objects.set(kept++, object);
        }
        if (kept < objects.count())
            objects.removeRange(kept, objects.count() - 1);
        // A content taken down leaves few objects; the slots of the many
        // would stay with the picture.
        objects.shrinkToFit();
    }
    decltype(leaving)().swap(leaving);
}

void GrPicture::drawIn(const FRectangle& rectangle) {
    for (int i = 0; i < objects.count(); ++i) {
        fetchAhead(objects, i);
        objects[i]->drawIfIntersects(rectangle);
    }
}

void GrPicture::drawAll() {
    for (int i = 0; i < objects.count(); ++i)
        objects[i]->draw();
}

FRectangle GrPicture::boundingBox() const {
    FRectangle box;
    bool found = false;
    // Too short a step for the objects' parts to come in time; they are
    // not needed for the box of most.
    constexpr int ahead = 16;
    for (int i = 0; i < objects.count(); ++i) {
        if (i + ahead < objects.count())
            fetchObject(objects[i + ahead]);
        const GrObject* object = objects[i];
        if (!object->visible)
            continue;
        if (found) {
            box.unite(object->boundingBox());
        } else {
            box = object->boundingBox();
            found = true;
        }
    }
    return box;
}

void GrPicture::addDamage(const FRectangle& rectangle) {
    IdleTaskManager* idle = IdleTaskManager::instance();
    if (!idle)
        return;
    if (damage.count() == 0)
        idle->add(this);
    for (int i = 0; i < damage.count(); ++i) {
        if (damage[i]->intersects(rectangle)) {
            damage[i]->unite(rectangle);
            return;
        }
    }
    damage.append(new FRectangle(rectangle));
}
