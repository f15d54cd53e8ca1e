// `REProperty`, a name and value set on a component ("comp") or on a part
// of the item the component shows ("name", "type" or any other text). The
// component owns it.
#pragma once

#include <ostream>

#include "reveng/REObject.h"

class REComp;

class REProperty : public REObject {
public:
    REProperty();
    // Leaves its owner's properties.
    ~REProperty() override;

    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;
    String kindTag() const override;

    void setReComp(REComp* owner);

    // The property's line on `var`: a property of an item only the first
    // time, one of the component every time; answers 0.
    int write(std::ostream& out, const String& var);

    String name;
    String value;
    String item;
    REComp* reComp = nullptr;
};
