// A content of the tests' own: a diagram handle, the finds of a diagram part
// over components, labels and item references, a save that sends nothing;
// and handles whose images are filled in by hand, so that loads run without
// a server.
#pragma once

#include "content/FICompItemRef.h"
#include "content/FIComponent.h"
#include "content/FIFileInfo.h"
#include "content/FILabel.h"
#include "content/FIProperty.h"
#include "orb/ORB_proxy.h"
#include "repository/Component.h"
#include "repository/Diagram.h"
#include "repository/DiagramPart.h"
#include "repository/PropertyObject.h"
#include "repository/PropertyValue.h"

class TestFileInfo : public FIFileInfo {
public:
    explicit TestFileInfo(const Diagram& held = Diagram()) : held(held) {}

    int save() override { return 0; }
    Diagram diagram() override { return held; }

    FIPart* findPart(const DiagramPart& handle) override {
        if (handle.isNil())
            return nullptr;
        const OBID& id = handle.proxy()->obid();
        if (FIComponent* component = findNamed(components, id))
            return component;
        for (int c = components.count() - 1; c >= 0; --c) {
            const CVList<FILabel>& labels = components[c]->labels;
            for (int l = labels.count() - 1; l >= 0; --l) {
                if (labels[l]->isNamedBy(id))
                    return labels[l];
                if (FICompItemRef* ref = findNamed(labels[l]->itemRefs, id))
                    return ref;
            }
        }
        return nullptr;
    }

    Diagram held;
};

// The handle of `id` with its image marked loaded, for filling by hand.
template <class H> H loadedHandle(const OBID& id) {
    H handle(id);
    handle.proxy()->setState(ORB_proxy::loaded);
    return handle;
}

inline Component loadedComponent(const OBID& id, const char* type) {
    Component handle = loadedHandle<Component>(id);
    handle.proxy()->type = type;
    return handle;
}

inline PropertyValue loadedProperty(const OBID& id, const char* name, const char* value, const OBID& owner) {
    PropertyValue handle = loadedHandle<PropertyValue>(id);
    handle.proxy()->name = name;
    handle.proxy()->value = value;
    handle.proxy()->object = PropertyObject(owner);
    return handle;
}

// How often the list holds the element.
template <class T> int entriesOf(const CVList<T>& list, const T* element) {
    int n = 0;
    for (int i = 0; i < list.count(); ++i)
        n += list[i] == element;
    return n;
}
