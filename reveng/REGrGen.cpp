/*
 * Writes the script commands for a generalization rake, the shape that joins subclass boxes to one
 * super box, and keeps its links. The first connection to arrive marks the rake, and once the
 * super box is written `writeRake` emits the `addRake` command; later connections go through
 * `writeJoin`, which emits an `addConn` command naming the rake's variable. `RELink` keeps both
 * ends of the links to the connections, while the one-to-one link to the `REGen` is kept by hand
 * in `setGen`.
 */
#include "reveng/REGrGen.h"

#include "reveng/REDefaults.h"
#include "reveng/REGen.h"
#include "reveng/REGrClass.h"
#include "reveng/REGrDiagram.h"
#include "reveng/REGrGenConn.h"
#include "reveng/REGrWriteWalk.h"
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
    return REGrWriteWalk::fromRake(this, conn, x0, y0, out);
}

namespace {
// Four coordinates relative to the origin: the rake's x, the super box's y plus its height, and
// the connection's x and y. With `x0` 10, a rake at x 50 gives 40. The super box must be set,
// which `writeJoin` checks first.
String rakePoints(const REGrGen* rake, const REGrGenConn* conn, double x0, double y0) {
    const REGrClass* superBox = rake->superBox;
    return scriptNumber(rake->x - x0) + " " + scriptNumber(superBox->y + superBox->height - y0) +
           " " + scriptNumber(conn->x - x0) + " " + scriptNumber(conn->y - y0);
}

const char* rakeKind(const REGrGen* rake) {
    return rake->gen && rake->gen->overlapping ? "overlap_gen" : "generalization";
}
} // namespace

void REGrGen::writeJoin(double x0, double y0, std::ostream& out, REGrGenConn* conn,
                        bool& superFirst) {
    // Cleared before any return, so a caller that gets no `true` knows that neither the super box
    // nor `writeRake` is due.
    superFirst = false;
    REGrClass* sub = conn->box;
    if (REDefaults::NoCAD || !superBox || !superBox->diagram || !sub)
        return;
    if (written) {
        out << "$" << superBox->diagram->uniqueId() << " addConn " << rakeKind(this) << "_conn $"
            << uniqueId() << " $" << sub->uniqueId() << " " << rakePoints(this, conn, x0, y0)
            << "\n";
        return;
    }
    markWritten();
    superFirst = true;
}

void REGrGen::writeRake(double x0, double y0, std::ostream& out, REGrGenConn* conn) {
    const String var = uniqueId();
    out << "set " << var << " [ $" << superBox->diagram->uniqueId() << " addRake " << rakeKind(this)
        << " $" << superBox->uniqueId() << " $" << conn->box->uniqueId() << " "
        << rakePoints(this, conn, x0, y0) << " " << scriptNumber(y - y0) << " ]\n";
    // These calls take the variable that the command above sets, so they have to follow it.
    if (gen && !gen->written) {
        gen->writeLabels(out, var);
        gen->writeProps(out, var);
    }
}

// Keeps at most one rake per generalization and the reverse. The old generalization forgets this
// rake only if it still points here, and a rake displaced from the new one loses its `gen`. Null
// only unlinks, as the destructor needs.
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
