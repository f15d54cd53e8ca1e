// `REGrGen`, the rake of a generalization under its super box, with one
// connection per subclass box.
#pragma once

#include <ostream>

#include "foundation/CVList.h"
#include "reveng/REObject.h"

class REGen;
class REGrClass;
class REGrGenConn;

class REGrGen : public REObject {
public:
    // The generalization's rake.
    REGrGen(REGen* gen, REGrClass* superBox);
    ~REGrGen() override;

    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;
    String kindTag() const override;
    // The line of `conn`: the first written makes the rake, after its super
    // box; every later one joins it.
    int write(double x0, double y0, std::ostream& out, REGrGenConn* conn);
    // The line of `conn` when the rake is written already; otherwise marks
    // it written and answers, in `superFirst`, that its super box and then
    // `writeRake` follow.
    void writeJoin(double x0, double y0, std::ostream& out, REGrGenConn* conn, bool& superFirst);
    // The rake with the line of `conn`, once its super box is written.
    void writeRake(double x0, double y0, std::ostream& out, REGrGenConn* conn);

    void setGen(REGen* gen);
    void setSuperBox(REGrClass* box);
    void addGenConn(REGrGenConn* conn);
    void removeGenConn(REGrGenConn* conn);

    double x = 0;
    double y = 0;
    CVList<REGrGenConn> genConns;
    REGen* gen = nullptr;
    REGrClass* superBox = nullptr;
};
