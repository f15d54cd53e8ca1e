/*
 * Writes one diagram as a creation line, its boxes with what they bring, and a closing save line.
 * write computes the upper-left corner first and passes it to the boxes, which subtract it from
 * their positions, so the drawing starts at the origin. Boxes join and leave through BoxLink,
 * which ties the list to their diagram pointer.
 */
#include "reveng/REGrDiagram.h"

#include <algorithm>
#include <cfloat>

#include "reveng/REDefaults.h"
#include "reveng/REDiagram.h"
#include "reveng/REGrClass.h"
#include "reveng/REGrConn.h"
#include "reveng/REGrGen.h"
#include "reveng/REGrGenConn.h"
#include "reveng/REGrModel.h"
#include "reveng/REGrSegment.h"
#include "reveng/RELink.h"
#include "reveng/REScriptText.h"

namespace {
using BoxLink = RELink<REGrDiagram, REGrClass, &REGrDiagram::boxes, &REGrClass::diagram>;
} // namespace

REGrDiagram::REGrDiagram(REGrModel* owner) {
    if (owner)
        owner->addDiagram(this);
}

REGrDiagram::~REGrDiagram() {
    BoxLink::clear(this);
    setModel(nullptr);
}

const std::type_info& REGrDiagram::typeInfo() const {
    return typeid(REGrDiagram);
}

void* REGrDiagram::castTo(const std::type_info& type) {
    return RTTI::castThrough<REGrDiagram, REObject>(this, type);
}

String REGrDiagram::kindTag() const {
    return "diag";
}

// Connectors are reached through the box they start at, and rakes through the rake connections of
// their subclass boxes. A box at (40, 60) whose connector has a bend at (25, 80) gives at most
// (25, 60). Without boxes both values stay DBL_MAX.
void REGrDiagram::computeUpperLeft() {
    double x = DBL_MAX;
    double y = DBL_MAX;
    auto take = [&](double px, double py) {
        x = std::min(x, px);
        y = std::min(y, py);
    };
    for (int i = 0; i < boxes.count(); ++i) {
        REGrClass* box = boxes[i];
        take(box->x, box->y);
        for (int j = 0; j < box->genConnSet.count(); ++j) {
            REGrGenConn* conn = box->genConnSet[j];
            take(conn->x, conn->y);
            if (conn->rake)
                take(conn->rake->x, conn->rake->y);
        }
        for (int j = 0; j < box->grConnSet.count(); ++j) {
            REGrConn* conn = box->grConnSet[j];
            take(conn->x1, conn->y1);
            take(conn->x2, conn->y2);
            for (int k = 0; k < conn->segments.count(); ++k)
                take(conn->segments[k]->x, conn->segments[k]->y);
        }
    }
    upperLeftX = x;
    upperLeftY = y;
}

int REGrDiagram::write(std::ostream& out) {
    if (written)
        return 0;
    markWritten();
    // Without content the boxes are still walked, since their classes' CDMs are written from
    // there; the corner is then 0.
    const bool content = !REDefaults::NoCAD && model && model->run;
    const String var = uniqueId();
    if (content) {
        computeUpperLeft();
        out << "\n#====================== Diagram: " << commentText(name)
            << " ==== upperLeft:" << scriptNumber(upperLeftX) << ", " << scriptNumber(upperLeftY)
            << "\n";
        // Has to come before the boxes, whose addNode lines use the variable it sets.
        if (const int answer = model->run->writeNew(out, "CAD", var, name))
            return answer;
    } else {
        upperLeftX = 0;
        upperLeftY = 0;
    }
    for (int i = 0; i < boxes.count(); ++i)
        if (const int answer = boxes[i]->write(upperLeftX, upperLeftY, out))
            return answer;
    // Reached only if no box gave a non-zero answer, so a diagram that stopped early gets no save
    // line.
    if (content)
        out << "$" << var << " save\n\n";
    return 0;
}

void REGrDiagram::setModel(REGrModel* owner) {
    RELink<REGrModel, REGrDiagram, &REGrModel::diagrams, &REGrDiagram::model>::set(this, owner);
}

void REGrDiagram::addBox(REGrClass* box) {
    BoxLink::add(this, box);
}

void REGrDiagram::removeBox(REGrClass* box) {
    BoxLink::remove(this, box);
}
