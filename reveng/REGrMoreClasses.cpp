/*
 * Writes a box as a bare `more_classes` node, sized from the registered node fact and not from the
 * box itself. The other behaviour comes from `REGrClass`.
 */
#include "reveng/REGrMoreClasses.h"

#include "context/CompKnowledgeDB.h"
#include "context/DiagramTypeFacts.h"
#include "context/NodeConoFact.h"
#include "reveng/REDefaults.h"
#include "reveng/REGrDiagram.h"
#include "reveng/REScriptText.h"

REGrMoreClasses::REGrMoreClasses(REGrDiagram* diagram, REClass* cls) : REGrClass(diagram, cls) {}

REGrMoreClasses::~REGrMoreClasses() = default;

const std::type_info& REGrMoreClasses::typeInfo() const {
    return typeid(REGrMoreClasses);
}

void* REGrMoreClasses::castTo(const std::type_info& type) {
    return RTTI::castThrough<REGrMoreClasses, REGrClass>(this, type);
}

String REGrMoreClasses::kindTag() const {
    return "mcls";
}

int REGrMoreClasses::writeNode(double x0, double y0, std::ostream& out, bool& walkOn) {
    // Stays false on every path, so the write walk drops this box at once and follows neither its
    // rake connections nor its connectors.
    walkOn = false;
    if (written)
        return 0;
    markWritten();
    if (REDefaults::NoCAD || !diagram)
        return 0;
    registerCadFacts();
    // The fact may be absent; the node is then written with width and height 0.
    const NodeConoFact* fact = CompKnowledgeDB::findNodeFact("more_classes");
    out << "set " << uniqueId() << " [ $" << diagram->uniqueId() << " addNode more_classes "
        << scriptNumber(x - x0) << " " << scriptNumber(y - y0) << " " << (fact ? fact->width : 0)
        << " " << (fact ? fact->height : 0) << " ]\n";
    return 0;
}
