// `REGrClass`, a box of a class in a generated diagram, folded (the name
// compartment only) or not, with the connectors that start at it and the
// rake connections of which it is the subclass end.
#pragma once

#include <ostream>

#include "foundation/CVList.h"
#include "reveng/REObject.h"

class REClass;
class REGrConn;
class REGrDiagram;
class REGrGenConn;
class REGridClass;

class REGrClass : public REObject {
public:
    // At (0, 0), in the diagram's boxes and the class's; its size the
    // class's, folded when the class's own "is_folded" property says "1".
    REGrClass(REGrDiagram* diagram, REClass* cls);
    // Unlinks; its connectors keep no start box, its rake connections no
    // box.
    ~REGrClass() override;

    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;
    String kindTag() const override;
    // The box, then what its connectors and rake connections bring, each
    // once: a walk with a stack of its own, so chains of any length.
    int write(double x0, double y0, std::ostream& out);
    // The box's own lines, once; `walkOn` says whether its connectors and
    // rake connections follow.
    virtual int writeNode(double x0, double y0, std::ostream& out, bool& walkOn);

    // The class's folded size, or its unfolded one.
    void fold(bool folded);

    void setDiagram(REGrDiagram* diagram);
    void setCl(REClass* cls);
    void setGridCell(REGridClass* cell);
    void addGrConn(REGrConn* conn);
    void removeGrConn(REGrConn* conn);
    void addGenConn(REGrGenConn* conn);
    void removeGenConn(REGrGenConn* conn);

    double x = 0;
    double y = 0;
    int folded = 0;
    double width = 0;
    double height = 0;
    REGrDiagram* diagram = nullptr;
    REGridClass* gridCell = nullptr;
    CVList<REGrConn> grConnSet;
    REClass* cl = nullptr;
    CVList<REGrGenConn> genConnSet;
};
