// `REAttrib`, an attribute of a class. Its "name_type" label gives it its
// name and type; the detection before a save may find it to be an
// association attribute, which hides it from the box and the matrix.
#pragma once

#include <ostream>

#include "reveng/REComp.h"

class REClass;

class REAttrib : public REComp {
public:
    explicit REAttrib(REDiagram* diagram);
    // Leaves its class's attributes.
    ~REAttrib() override;

    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;
    String kindTag() const override;
    int kindCode() const override;
    void calcSize() override;
    RELabel* setLabel(const String& name, const String& value) override;
    // The row of the class's matrix, its labels with `suffix`, its
    // properties; nothing when written before or without a class.
    virtual int writeRow(std::ostream& out, const String& suffix);
    virtual int isAssocAttr();

    void setReClass(REClass* owner);

    int visible = 1;
    String section;
    String name;
    String type;
    String typeKind;
    REClass* reClass = nullptr;
};
