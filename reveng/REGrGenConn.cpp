/*
 * Ties one subclass box to a rake and sees that its line is asked for only once. `write` starts a
 * walk from the rake, while a walk already under way calls `markForWriting` and handles the
 * returned rake itself.
 */
#include "reveng/REGrGenConn.h"

#include "reveng/REDefaults.h"
#include "reveng/REGrClass.h"
#include "reveng/REGrGen.h"
#include "reveng/RELink.h"

REGrGenConn::REGrGenConn(REGrClass* subBox, REGrGen* owner) {
    setCl(subBox);
    setRake(owner);
}

REGrGenConn::~REGrGenConn() {
    setCl(nullptr);
    setRake(nullptr);
}

const std::type_info& REGrGenConn::typeInfo() const {
    return typeid(REGrGenConn);
}

void* REGrGenConn::castTo(const std::type_info& type) {
    return RTTI::castThrough<REGrGenConn, REObject>(this, type);
}

String REGrGenConn::kindTag() const {
    return "conn";
}

int REGrGenConn::write(double x0, double y0, std::ostream& out) {
    REGrGen* owner = markForWriting();
    return owner ? owner->write(x0, y0, out, this) : 0;
}

// The mark is set before `NoCAD` is looked at, so a connection counts as written even when there
// is no output, and a second call gets null.
REGrGen* REGrGenConn::markForWriting() {
    if (written)
        return nullptr;
    markWritten();
    return REDefaults::NoCAD ? nullptr : rake;
}

void REGrGenConn::setCl(REGrClass* subBox) {
    RELink<REGrClass, REGrGenConn, &REGrClass::genConnSet, &REGrGenConn::box>::set(this, subBox);
}

void REGrGenConn::setRake(REGrGen* owner) {
    RELink<REGrGen, REGrGenConn, &REGrGen::genConns, &REGrGenConn::rake>::set(this, owner);
}
