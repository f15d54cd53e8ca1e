// `REGrMoreClasses`, a box that stands for further classes: written as a
// "more_classes" node of its default size, nothing else.
#pragma once

#include "reveng/REGrClass.h"

class REGrMoreClasses : public REGrClass {
public:
    REGrMoreClasses(REGrDiagram* diagram, REClass* cls);
    ~REGrMoreClasses() override;

    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;
    String kindTag() const override;
    int writeNode(double x0, double y0, std::ostream& out, bool& walkOn) override;
};
