// `REMethod`, a method of a class with its parameters. Its "name_type"
// label gives it its name and type; the detection before a save may find
// it to be an accessor, which hides it from the box and the matrix.
#pragma once

#include <ostream>

#include "reveng/REComp.h"

class REClass;
class REParam;

class REMethod : public REComp {
public:
    explicit REMethod(REDiagram* diagram);
    // Leaves its class's methods; its parameters belong to no method then.
    ~REMethod() override;

    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;
    String kindTag() const override;
    int kindCode() const override;
    // The label's size, wider by each parameter and a ", " after it.
    void calcSize() override;
    RELabel* setLabel(const String& name, const String& value) override;
    virtual int writeRow(std::ostream& out, const String& suffix);
    virtual int isAccessor();

    REParam* addParam(const String& text);
    void setReClass(REClass* owner);
    void addReParam(REParam* param);
    void removeReParam(REParam* param);

    int visible = 1;
    String section;
    String name;
    String type;
    String typeKind;
    REClass* reClass = nullptr;
    CVList<REParam> reParamSet;
};
