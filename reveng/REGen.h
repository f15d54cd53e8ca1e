// `REGen`, a generalization: one super class, the classes derived from it
// with one overlapping flag, and the rake drawn for it by a save.
#pragma once

#include <ostream>

#include "reveng/REComp.h"

class REClass;
class REGrGen;

class REGen : public REComp {
public:
    explicit REGen(REDiagram* diagram);
    // Leaves its derived classes, its super class and its rake.
    ~REGen() override;

    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;
    String kindTag() const override;
    int kindCode() const override;
    // Every time: the default size of a generalization.
    void calcSize() override;

    void setSuper(REClass* cls);
    // Both on both sides.
    void addDerived(REClass* cls);
    void removeDerived(REClass* cls);
    void setGrGen(REGrGen* rake);

    int writeLabels(std::ostream& out, const String& var);
    int writeProps(std::ostream& out, const String& var);

    int overlapping = 0;
    CVList<REClass> derivedSet;
    REClass* super = nullptr;
    REGrGen* grGen = nullptr;
};
