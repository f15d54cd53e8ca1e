// The layout writer's walk: a box brings its rake connections and its
// connectors, a connector its two boxes, a rake its super box, each written
// once and in the order of a depth-first walk. It keeps its own stack, so
// that an inheritance chain or a chain of associated boxes of any length
// is written; the first answer other than 0 ends it and is answered.
#pragma once

#include <ostream>

class REGrClass;
class REGrConn;
class REGrGen;
class REGrGenConn;

namespace REGrWriteWalk {
int fromBox(REGrClass* box, double x0, double y0, std::ostream& out);
int fromConn(REGrConn* conn, double x0, double y0, std::ostream& out);
// The line of `conn` from its rake.
int fromRake(REGrGen* rake, REGrGenConn* conn, double x0, double y0, std::ostream& out);
} // namespace REGrWriteWalk
