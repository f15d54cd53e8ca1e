// `REConn`, a connection from a start class to an end class, of the
// connector type its import-script line names.
#pragma once

#include <ostream>

#include "reveng/REComp.h"

class REClass;
class REGrConn;

class REConn : public REComp {
public:
    REConn(REDiagram* diagram, const String& connType, REClass* start, REClass* end);
    // Leaves both classes and its connector.
    ~REConn() override;

    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;
    String kindTag() const override;
    int kindCode() const override;

    void setStart(REClass* cls);
    void setEnd(REClass* cls);
    void setGrConn(REGrConn* connector);

    // Each stops at the first non-zero answer.
    int writeLabels(std::ostream& out, const String& var);
    int writeProps(std::ostream& out, const String& var);

    String connType;
    REClass* start = nullptr;
    REClass* end = nullptr;
    REGrConn* grConn = nullptr;
};
