#include "reveng/REGen.h"

#include "context/CompKnowledgeDB.h"
#include "context/DiagramTypeFacts.h"
#include "context/NodeConoFact.h"
#include "reveng/REClass.h"
#include "reveng/REComponentWriting.h"
#include "reveng/REGrGen.h"
#include "reveng/RELink.h"

REGen::REGen(REDiagram* diagram) : REComp(diagram) {}

REGen::~REGen() {
    // Every slot goes, so which of a class's slots leaves first does not
    // matter: the last, and its entry nearest an end of the class's list.
    while (derivedSet.count() > 0) {
        REClass* cls = derivedSet.last();
        derivedSet.removeLast();
        cls->superGenSet.removeNearEnd(this);
    }
    if (super)
        super->removeGen(this);
    setGrGen(nullptr);
}

const std::type_info& REGen::typeInfo() const {
    return typeid(REGen);
}

void* REGen::castTo(const std::type_info& type) {
    return RTTI::castThrough<REGen, REComp>(this, type);
}

String REGen::kindTag() const {
    return "gen";
}

int REGen::kindCode() const {
    return 7;
}

void REGen::calcSize() {
    registerCadFacts();
    const NodeConoFact* fact = CompKnowledgeDB::findNodeFact("generalization");
    width = fact ? fact->width : 0;
    height = fact ? fact->height : 0;
}

void REGen::setSuper(REClass* cls) {
    RELink<REClass, REGen, &REClass::genSet, &REGen::super>::set(this, cls);
}

void REGen::addDerived(REClass* cls) {
    derivedSet.append(cls);
    cls->superGenSet.append(this);
}

void REGen::removeDerived(REClass* cls) {
    derivedSet.remove(cls);
    cls->superGenSet.remove(this);
}

int REGen::writeLabels(std::ostream& out, const String& var) {
    REComponentWriting::labels(this, out, var, false);
    return 0;
}

int REGen::writeProps(std::ostream& out, const String& var) {
    REComponentWriting::properties(this, out, var, false, nullptr);
    return 0;
}

// Both sides, so neither outlives the other with a pointer to it.
void REGen::setGrGen(REGrGen* rake) {
    if (rake)
        rake->setGen(this);
    else if (grGen)
        grGen->setGen(nullptr);
}
