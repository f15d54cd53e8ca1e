// `REGrConn`, a connector between two boxes for one connection, with its
// bend points in order.
#pragma once

#include <ostream>

#include "foundation/CVList.h"
#include "reveng/REObject.h"

class REConn;
class REGrClass;
class REGrSegment;

class REGrConn : public REObject {
public:
    // In the start box's connectors; the connection's connector.
    REGrConn(REGrClass* start, REGrClass* end, REConn* conn);
    ~REGrConn() override;

    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;
    String kindTag() const override;
    // Its two boxes first, then its own lines.
    int write(double x0, double y0, std::ostream& out);
    // Marks it written; whether its boxes and its lines are to be written
    // (not when it was written already or has nothing to join).
    bool markForWriting();
    // Its own lines, once its boxes are written.
    int writeLines(double x0, double y0, std::ostream& out);

    void setStart(REGrClass* box);
    void setEnd(REGrClass* box);
    void setConn(REConn* conn);
    void addSegment(REGrSegment* segment);
    void removeSegment(REGrSegment* segment);

    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    REGrClass* start = nullptr;
    REGrClass* end = nullptr;
    CVList<REGrSegment> segments;
    REConn* conn = nullptr;
};
