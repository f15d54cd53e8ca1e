/*
 * Ties two classes together as a connection and keeps its link to the drawn connector. The
 * constructor enters it in the start class's and the end class's lists, and the destructor undoes
 * all three links.
 */
#include "reveng/REConn.h"

#include "reveng/REClass.h"
#include "reveng/REComponentWriting.h"
#include "reveng/REGrConn.h"
#include "reveng/RELink.h"

REConn::REConn(REDiagram* diagram, const String& type, REClass* from, REClass* to)
    : REComp(diagram), connType(type) {
    setStart(from);
    setEnd(to);
}

REConn::~REConn() {
    // Setting null takes the connection out of each class's list, so no class keeps a pointer to
    // it.
    setStart(nullptr);
    setEnd(nullptr);
    setGrConn(nullptr);
}

const std::type_info& REConn::typeInfo() const {
    return typeid(REConn);
}

void* REConn::castTo(const std::type_info& type) {
    return RTTI::castThrough<REConn, REComp>(this, type);
}

String REConn::kindTag() const {
    return "conn";
}

int REConn::kindCode() const {
    return 9;
}

void REConn::setStart(REClass* cls) {
    RELink<REClass, REConn, &REClass::assocStartSet, &REConn::start>::set(this, cls);
}

void REConn::setEnd(REClass* cls) {
    RELink<REClass, REConn, &REClass::assocEndSet, &REConn::end>::set(this, cls);
}

int REConn::writeLabels(std::ostream& out, const String& var) {
    // Writing stops at the first non-zero answer, which is passed on, unlike for a class.
    return REComponentWriting::labels(this, out, var, true);
}

int REConn::writeProps(std::ostream& out, const String& var) {
    return REComponentWriting::properties(this, out, var, true, nullptr);
}

// Both sides, so neither outlives the other with a pointer to it.
void REConn::setGrConn(REGrConn* connector) {
    // The connector's setConn does the work in both cases; null with no connector held does
    // nothing.
    if (connector)
        connector->setConn(this);
    else if (grConn)
        grConn->setConn(nullptr);
}
