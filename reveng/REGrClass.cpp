/*
 * Places one class in a generated diagram and writes its script lines. Links to the diagram,
 * class, connectors and rake connections go through RELink, while the grid cell is linked by hand.
 * During a walk, writeNode writes the class's CDM and then the addNode line, which sets the
 * variable that connector lines refer to.
 */
#include "reveng/REGrClass.h"

#include "reveng/REClass.h"
#include "reveng/REDefaults.h"
#include "reveng/REGrConn.h"
#include "reveng/REGrDiagram.h"
#include "reveng/REGrGenConn.h"
#include "reveng/REGrWriteWalk.h"
#include "reveng/REGridClass.h"
#include "reveng/RELabel.h"
#include "reveng/RELink.h"
#include "reveng/REProperty.h"
#include "reveng/REScriptText.h"

namespace {
using ConnLink = RELink<REGrClass, REGrConn, &REGrClass::grConnSet, &REGrConn::start>;
using GenConnLink = RELink<REGrClass, REGrGenConn, &REGrClass::genConnSet, &REGrGenConn::box>;
using ClassBoxLink = RELink<REClass, REGrClass, &REClass::grClassSet, &REGrClass::cl>;
} // namespace

REGrClass::REGrClass(REGrDiagram* owner, REClass* cls) {
    if (owner)
        owner->addBox(this);
    // The link comes before fold, which reads its sizes from cl. Without a class the box keeps
    // size 0 and stays unfolded.
    if (cls) {
        ClassBoxLink::add(cls, this);
        const REProperty* property = cls->findProp("is_folded", "comp");
        fold(property && property->value == "1");
    }
}

REGrClass::~REGrClass() {
    ConnLink::clear(this);
    GenConnLink::clear(this);
    setGridCell(nullptr);
    setCl(nullptr);
    setDiagram(nullptr);
}

const std::type_info& REGrClass::typeInfo() const {
    return typeid(REGrClass);
}

void* REGrClass::castTo(const std::type_info& type) {
    return RTTI::castThrough<REGrClass, REObject>(this, type);
}

String REGrClass::kindTag() const {
    return "clss";
}

void REGrClass::fold(bool fold) {
    folded = fold ? 1 : 0;
    if (!cl)
        return;
    width = fold ? cl->foldedWidth : cl->width;
    height = fold ? cl->foldedHeight : cl->height;
}

int REGrClass::write(double x0, double y0, std::ostream& out) {
    return REGrWriteWalk::fromBox(this, x0, y0, out);
}

int REGrClass::writeNode(double x0, double y0, std::ostream& out, bool& walkOn) {
    walkOn = false;
    if (written || !cl)
        return 0;
    // Marked before anything is written, so a box reached again through another connector adds
    // nothing.
    markWritten();
    const RELabel* label = cl->findLabel("name");
    const String name = label ? label->value() : String("NoName");
    out << "\n#------------------------ Class: " << commentText(name) << " ----\n";
    out << "if [info exists debug] {puts \"addClass " << traceText(name) << "\"}\n";
    // Comes before the NoCAD test, so a run without diagrams still reaches the class's CDM. A
    // non-zero answer ends the box with walkOn false.
    if (const int answer = cl->writeCDM(out))
        return answer;
    if (REDefaults::NoCAD || !diagram)
        return 0;
    const String var = uniqueId();
    // Positions are relative to the diagram's corner: x 150 with x0 100 is written as 50.
    out << "set " << var << " [ $" << diagram->uniqueId() << " addNode cad_class "
        << scriptNumber(x - x0) << " " << scriptNumber(y - y0) << " " << scriptNumber(width) << " "
        << scriptNumber(height) << " ]\n";
    cl->writeLabels(out, var);
    if (folded)
        out << "$" << var << " setProp is_folded 1\n";
    cl->writeProps(out, var);
    // Set only here because the connector lines need the variable made above.
    walkOn = true;
    return 0;
}

void REGrClass::setDiagram(REGrDiagram* owner) {
    RELink<REGrDiagram, REGrClass, &REGrDiagram::boxes, &REGrClass::diagram>::set(this, owner);
}

void REGrClass::setCl(REClass* cls) {
    ClassBoxLink::set(this, cls);
}

void REGrClass::setGridCell(REGridClass* cell) {
    // A cell and a box point at each other one to one. The old cell is released first, and a box
    // displaced from the new cell loses its pointer to it, so neither keeps a stale link.
    if (gridCell && gridCell->box == this)
        gridCell->box = nullptr;
    gridCell = cell;
    if (cell) {
        if (cell->box && cell->box != this)
            cell->box->gridCell = nullptr;
        cell->box = this;
    }
}

void REGrClass::addGrConn(REGrConn* conn) {
    ConnLink::add(this, conn);
}

void REGrClass::removeGrConn(REGrConn* conn) {
    ConnLink::remove(this, conn);
}

void REGrClass::addGenConn(REGrGenConn* conn) {
    GenConnLink::add(this, conn);
}

void REGrClass::removeGenConn(REGrGenConn* conn) {
    GenConnLink::remove(this, conn);
}
