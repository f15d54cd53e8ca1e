// The steps of a load that the diagram content and the matrix content take
// alike: the narrowing of a repository reference, the finding of a part by
// its kind, the making of the labelled parts and the resolving of a loaded
// link.
#pragma once

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "content/FICompItemRef.h"
#include "content/FIComponent.h"
#include "content/FIFileInfo.h"
#include "content/FILabel.h"
#include "content/FIProperty.h"
#include "content/FIObject.h"
#include "content/ContentMessages.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/RTTI.h"
#include "repository/CompItemRef.h"
#include "repository/CompLabel.h"
#include "repository/Component.h"
#include "repository/DiagramPart.h"
#include "repository/PropertyValue.h"

namespace contentSteps {

// The proxy of the handle as the narrower proxy class P, or null.
template <class P, class H> P* narrowed(const H& handle) {
    return rttiCast<P>(handle.proxy());
}

// The component, label or item reference the handle names, found in that
// order of kinds; null for a nil handle or another kind.
inline FIPart* findLabelledPart(FIFileInfo& content, const DiagramPart& handle) {
    if (Component_proxy* component = narrowed<Component_proxy>(handle))
        return content.findComponent(Component(component));
    if (CompLabel_proxy* label = narrowed<CompLabel_proxy>(handle))
        return content.findLabel(CompLabel(label));
    if (CompItemRef_proxy* ref = narrowed<CompItemRef_proxy>(handle))
        return content.findItemRef(CompItemRef(ref));
    return nullptr;
}

// What a load makes after the components, each from the last element of its
// sequence: the labels, the item references, each then linked to the one
// that qualifies it, and the properties, whose parts all exist by then.
inline void makeLabelledParts(FIFileInfo& content, const ORB_Sequence<CompLabel>& labels,
                              const ORB_Sequence<CompItemRef>& itemRefs,
                              const ORB_Sequence<PropertyValue>& properties, int copy) {
    for (int i = labels.count - 1; i >= 0; --i)
        content.makeLabel(labels.at(i), copy);
    std::vector<FICompItemRef*> made;
    made.reserve(static_cast<size_t>(itemRefs.count));
    for (int i = itemRefs.count - 1; i >= 0; --i)
        made.push_back(content.makeItemRef(itemRefs.at(i), copy));
    for (auto ref = made.rbegin(); ref != made.rend(); ++ref)
        if (*ref)
            (*ref)->resolveQualifyingRef();
    for (int i = properties.count - 1; i >= 0; --i)
        content.makeProperty(properties.at(i), copy);
}

// The object a link's identifier names after a load, seen through the
// finder: the pointer, and the identifier of the object found (nil for none).
template <class T> void resolve(T*& pointer, OBID& id, T* found) {
    pointer = found;
    id = found ? found->id : OBID();
}

// The number of a part that is not finite: drawn, it would put "nan" or
// "inf" into every output.
inline constexpr int notFinite = 112321;

// Whether every number of the objects of a kind list is finite; for the
// first that is not, 112321 (the field, the object's identifier) and false.
template <class T>
bool finiteFields(const CVList<T>& objects, std::initializer_list<std::pair<const char*, float T::*>> fields) {
    for (int i = 0; i < objects.count(); ++i)
        for (const auto& [name, field] : fields)
            if (!std::isfinite(objects[i]->*field)) {
                postMessage(ERROR, notFinite) << name << objects[i]->id.text();
                return false;
            }
    return true;
}

// One bulk load into a content, and what the content held before it. A
// reply whose results cannot be read still answers the int it read first,
// and a part whose image cannot be read is still made: the errors the
// broker posts since the start tell both, and such a load did not read
// every record.
class BulkLoad {
public:
    explicit BulkLoad(FIFileInfo& content)
        : content_(content),
          components_(content.components.count()), unattached_(content.unattached.count()) {}

    // Whether the call answered -1 or the broker (or a number that is not
    // finite) has posted an error since the start. Other errors of a load
    // (the metrics of a font the drawable parts measure with) leave what was
    // read whole.
    bool failed(int result = 0) const {
        return result == -1 || start_.errorsSince(120) ||
               currentExceptionHandler().hasNumberSince(notFinite, start_.index());
    }

    // Destroys what the load made, newest first, so that the content is
    // what it was before, and posts 112149 after the load's own messages,
    // naming the object by its text, or by its identifier while its image
    // is not there (a server that has just failed is not asked again). -1.
    template <class H> int fail(const H& object) {
        while (content_.components.count() > components_)
            delete content_.components.last();
        while (content_.unattached.count() > unattached_)
            delete content_.unattached.last();
        auto* image = object.proxy();
        postMessage(ERROR, contentMessages::loadFailed)
            << (!image ? String("?") : image->state() == ORB_proxy::loaded ? image->text : image->obid().text());
        return -1;
    }

private:
    FIFileInfo& content_;
    const MessageMark start_;
    int components_;
    int unattached_;
};

} // namespace contentSteps
