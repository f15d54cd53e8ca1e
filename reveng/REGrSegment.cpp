/*
 * Holds one bend point of a connector and writes it as an `addSegm` command on that connector's
 * variable, relative to the given origin.
 */
#include "reveng/REGrSegment.h"

#include "reveng/REGrConn.h"
#include "reveng/RELink.h"
#include "reveng/REScriptText.h"

REGrSegment::REGrSegment(REGrConn* connector) {
    setConn(connector);
}

REGrSegment::~REGrSegment() {
    setConn(nullptr);
}

const std::type_info& REGrSegment::typeInfo() const {
    return typeid(REGrSegment);
}

void* REGrSegment::castTo(const std::type_info& type) {
    return RTTI::castThrough<REGrSegment, REObject>(this, type);
}

String REGrSegment::kindTag() const {
    return "segm";
}

// A segment without a connector returns before it is marked, so it can still be written once it
// has one. With `x0` 10, x 30 is written as 20.
int REGrSegment::write(double x0, double y0, std::ostream& out) {
    if (written || !conn)
        return 0;
    markWritten();
    out << "$" << conn->uniqueId() << " addSegm " << scriptNumber(x - x0) << " "
        << scriptNumber(y - y0) << "\n";
    return 0;
}

void REGrSegment::setConn(REGrConn* connector) {
    RELink<REGrConn, REGrSegment, &REGrConn::segments, &REGrSegment::conn>::set(this, connector);
}
