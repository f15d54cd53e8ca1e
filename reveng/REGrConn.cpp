/*
 * Writes one connection between two boxes as an addConn line followed by labels, properties and
 * bends. The order is markForWriting, then both boxes, then writeLines, because the addConn line
 * names the variables that the boxes' own lines set. A connector and its connection point at each
 * other, which setConn maintains.
 */
#include "reveng/REGrConn.h"

#include "reveng/REConn.h"
#include "reveng/REDefaults.h"
#include "reveng/REGrClass.h"
#include "reveng/REGrDiagram.h"
#include "reveng/REGrSegment.h"
#include "reveng/REGrWriteWalk.h"
#include "reveng/RELabel.h"
#include "reveng/RELink.h"
#include "reveng/REScriptText.h"

namespace {
using SegmentLink = RELink<REGrConn, REGrSegment, &REGrConn::segments, &REGrSegment::conn>;
} // namespace

REGrConn::REGrConn(REGrClass* from, REGrClass* to, REConn* connection) {
    setStart(from);
    setEnd(to);
    setConn(connection);
}

REGrConn::~REGrConn() {
    SegmentLink::clear(this);
    setConn(nullptr);
    setStart(nullptr);
}

const std::type_info& REGrConn::typeInfo() const {
    return typeid(REGrConn);
}

void* REGrConn::castTo(const std::type_info& type) {
    return RTTI::castThrough<REGrConn, REObject>(this, type);
}

String REGrConn::kindTag() const {
    return "conn";
}

int REGrConn::write(double x0, double y0, std::ostream& out) {
    return REGrWriteWalk::fromConn(this, x0, y0, out);
}

bool REGrConn::markForWriting() {
    if (written)
        return false;
    // Marked even when the answer turns out false, so a refused connector is not considered again
    // while the mark stands.
    markWritten();
    // A connector left without a box or a connection has nothing to join.
    return !REDefaults::NoCAD && start && end && conn && start->diagram;
}

// Needs a true answer from markForWriting first: conn, start, end and the start box's diagram are
// used unchecked.
int REGrConn::writeLines(double x0, double y0, std::ostream& out) {
    const RELabel* label = conn->findLabel("name");
    const String name = label ? label->value() : String("NoName");
    const String var = uniqueId();
    out << "\n#--------------------- Connector: " << commentText(name) << " ----\n";
    // Both end points are shifted by the corner: x1 130 with x0 100 is written as 30.
    out << "set " << var << " [ $" << start->diagram->uniqueId() << " addConn "
        << scriptWord(conn->connType) << " $" << start->uniqueId() << " $" << end->uniqueId() << " "
        << scriptNumber(x1 - x0) << " " << scriptNumber(y1 - y0) << " " << scriptNumber(x2 - x0)
        << " " << scriptNumber(y2 - y0) << " ]\n";
    if (const int answer = conn->writeLabels(out, var))
        return answer;
    conn->writeProps(out, var);
    for (int i = 0; i < segments.count(); ++i)
        if (const int answer = segments[i]->write(x0, y0, out))
            return answer;
    out << "\n";
    return 0;
}

void REGrConn::setStart(REGrClass* box) {
    RELink<REGrClass, REGrConn, &REGrClass::grConnSet, &REGrConn::start>::set(this, box);
}

// One side only: a box lists the connectors that start at it, not those that end at it.
void REGrConn::setEnd(REGrClass* box) {
    end = box;
}

void REGrConn::setConn(REConn* connection) {
    // The old connection is released only if it still points here. Taking a connection over from
    // another connector clears that connector's conn, so markForWriting then refuses it.
    if (conn && conn->grConn == this)
        conn->grConn = nullptr;
    conn = connection;
    if (connection) {
        if (connection->grConn && connection->grConn != this)
            connection->grConn->conn = nullptr;
        connection->grConn = this;
    }
}

void REGrConn::addSegment(REGrSegment* segment) {
    SegmentLink::add(this, segment);
}

void REGrConn::removeSegment(REGrSegment* segment) {
    SegmentLink::remove(this, segment);
}
