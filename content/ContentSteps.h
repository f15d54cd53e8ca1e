// The steps of a load that the diagram content and the matrix content take
// alike: the narrowing of a repository reference, the finding of a part by
// its kind, the making of the labelled parts and the resolving of a loaded
// link. How a failed load is told and taken back is content/BulkLoad.h.
#pragma once

#include <vector>

#include "content/FICompItemRef.h"
#include "content/FIComponent.h"
#include "content/FIFileInfo.h"
#include "content/FILabel.h"
#include "content/FIProperty.h"
#include "content/FIObject.h"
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

// The proxies of a loaded chain (rows, cells, segments) name their
// neighbours in their images, so each keeps the next alive for as long as
// the program runs. Once the content holds the links by identifier the
// proxies let go of them; one asked again reads its image anew.
template <class H> void releaseChainLinks(const ORB_Sequence<H>& handles) {
    for (int i = 0; i < handles.count; ++i) {
        auto* image = handles.at(i).proxy();
        if (!image || (image->previous.isNil() && image->next.isNil()))
            continue;
        image->previous = {};
        image->next = {};
        if (image->state() == ORB_proxy::loaded)
            image->setState(ORB_proxy::notLoaded);
    }
}

// The object a link's identifier names after a load, seen through the
// finder: the pointer, and the identifier of the object found (nil for none).
template <class T> void resolve(T*& pointer, OBID& id, T* found) {
    pointer = found;
    id = found ? found->id : OBID();
}

} // namespace contentSteps
