// `RELabel`, a named text of a component (its name, its name and type, a
// role, ...), itself a component of the run. It has no labels of its own:
// those requests go to its owner, as do properties of the item "comp".
#pragma once

#include <ostream>

#include "reveng/REComp.h"

class RELabel : public REComp {
public:
    explicit RELabel(REDiagram* diagram);
    // Leaves its owner's labels.
    ~RELabel() override;

    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;
    String kindTag() const override;
    int kindCode() const override;
    void calcSize() override;
    RELabel* setLabel(const String& name, const String& value) override;
    REProperty* setProp(const String& name, const String& value, const String& item) override;
    RELabel* findLabel(const String& name) override;
    REProperty* findProp(const String& name, const String& item) override;

    const String& name() const { return name_; }
    const String& value() const { return value_; }
    void setName(const String& name);
    void setValue(const String& value);
    void setReComp(REComp* owner);

    // The label's line on `var`, its text followed by `suffix`, then its own
    // properties; 0 or the first non-zero answer of a property.
    int write(std::ostream& out, const String& var, const String& suffix);

    REComp* reComp = nullptr;

private:
    String name_;
    String value_;
};
