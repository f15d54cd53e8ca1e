// `REGrSegment`, a bend point of a connector.
#pragma once

#include <ostream>

#include "reveng/REObject.h"

class REGrConn;

class REGrSegment : public REObject {
public:
    // Appended to the connector's bend points.
    explicit REGrSegment(REGrConn* conn);
    ~REGrSegment() override;

    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;
    String kindTag() const override;
    int write(double x0, double y0, std::ostream& out);

    void setConn(REGrConn* conn);

    double x = 0;
    double y = 0;
    REGrConn* conn = nullptr;
};
