#include "reveng/REGrGen.h"

#include "reveng/REDefaults.h"
#include "reveng/REGen.h"
#include "reveng/REGrClass.h"
#include "reveng/REGrDiagram.h"
#include "reveng/REGrGenConn.h"
#include "reveng/RELink.h"
#include "reveng/REScriptText.h"

namespace {
using GenConnLink = RELink<REGrGen, REGrGenConn, &REGrGen::genConns, &REGrGenConn::rake>;
} // namespace

REGrGen::REGrGen(REGen* generalization, REGrClass* box) : superBox(box) {
    setGen(generalization);
}

REGrGen::~REGrGen() {
    GenConnLink::clear(this);
    setGen(nullptr);
}

const std::type_info& REGrGen::typeInfo() const {
    return typeid(REGrGen);
}

void* REGrGen::castTo(const std::type_info& type) {
    return RTTI::castThrough<REGrGen, REObject>(this, type);
}

String REGrGen::kindTag() const {
    return "gen";
}

int REGrGen::write(double x0, double y0, std::ostream& out, REGrGenConn* conn) {
    REGrClass* sub = conn->box;
    if (REDefaults::NoCAD || !superBox || !superBox->diagram || !sub)
        return 0;
    const char* kind = gen && gen->overlapping ? "overlap_gen" : "generalization";
    const String points = scriptNumber(x - x0) + " " +
                          scriptNumber(superBox->y + superBox->height - y0) + " " +
                          scriptNumber(conn->x - x0) + " " + scriptNumber(conn->y - y0);
    const String diagram = superBox->diagram->uniqueId();
    if (written) {
        out << "$" << diagram << " addConn " << kind << "_conn $" << uniqueId() << " $"
            << sub->uniqueId() << " " << points << "\n";
        return 0;
    }
    markWritten();
    if (const int answer = superBox->write(x0, y0, out))
        return answer;
    const String var = uniqueId();
    out << "set " << var << " [ $" << diagram << " addRake " << kind << " $" << superBox->uniqueId()
        << " $" << sub->uniqueId() << " " << points << " " << scriptNumber(y - y0) << " ]\n";
    if (gen && !gen->written) {
        gen->writeLabels(out, var);
        gen->writeProps(out, var);
    }
    return 0;
}

void REGrGen::setGen(REGen* generalization) {
    if (gen && gen->grGen == this)
        gen->grGen = nullptr;
    gen = generalization;
    if (generalization) {
        if (generalization->grGen && generalization->grGen != this)
            generalization->grGen->gen = nullptr;
        generalization->grGen = this;
    }
}

void REGrGen::setSuperBox(REGrClass* box) {
    superBox = box;
}

void REGrGen::addGenConn(REGrGenConn* conn) {
    GenConnLink::add(this, conn);
}

void REGrGen::removeGenConn(REGrGenConn* conn) {
    GenConnLink::remove(this, conn);
}
