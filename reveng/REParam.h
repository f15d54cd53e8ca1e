// `REParam`, a parameter of a method, named and typed by its "name_type"
// label.
#pragma once

#include <ostream>

#include "reveng/REComp.h"

class REMethod;

class REParam : public REComp {
public:
    explicit REParam(REDiagram* diagram);
    // Leaves its method's parameters.
    ~REParam() override;

    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;
    String kindTag() const override;
    int kindCode() const override;
    void calcSize() override;
    RELabel* setLabel(const String& name, const String& value) override;

    // The parameter's line on its method, its labels with `separator`, its
    // properties; nothing when written before or without a method.
    int write(std::ostream& out, const String& separator);
    void setReMethod(REMethod* owner);

    String name;
    String type;
    String typeKind;
    REMethod* reMethod = nullptr;
};
