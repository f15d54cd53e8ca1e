#include "reveng/RESimplePlacement.h"

#include <algorithm>

#include "reveng/REClass.h"
#include "reveng/REConn.h"
#include "reveng/REDefaults.h"
#include "reveng/REDiagram.h"
#include "reveng/REGen.h"
#include "reveng/REGrClass.h"
#include "reveng/REGrConn.h"
#include "reveng/REGrDiagram.h"
#include "reveng/REGrGen.h"
#include "reveng/REGrGenConn.h"
#include "reveng/REGrModel.h"
#include "reveng/RELabel.h"
#include "reveng/REProperty.h"

RESimplePlacement::~RESimplePlacement() = default;

void RESimplePlacement::place(REGrModel* m) {
    if (!m)
        return;
    model = m;
    placeTrees(m);
    placeClasses(m);
}

bool RESimplePlacement::foldedByProperty(REClass* cls) {
    const REProperty* property = cls->findProp("is_folded", "comp");
    return property && property->value == "1";
}

REGrClass* RESimplePlacement::newBox(REGrDiagram* diagram, REClass* cls, bool folded) {
    REGrClass* box = model->adopt(new REGrClass(diagram, cls));
    box->fold(folded);
    return box;
}

namespace {
bool hasOutgoing(const REClass* cls) {
    for (int i = 0; i < cls->assocStartSet.count(); ++i)
        if (REAlgorithm::joins(cls->assocStartSet[i]))
            return true;
    return false;
}
} // namespace

void RESimplePlacement::placeTrees(REGrModel* m) {
    for (REClass* cls : classesOf(m)) {
        if (cls->genSet.count() == 0 || cls->superGenSet.count() > 0)
            continue;
        double w, h;
        String suffix = cls->getName();
        suffix += "Tree";
        placeTree(newDiagram(m, suffix), 0, 0, cls, w, h, 0);
    }
}

REGrClass* RESimplePlacement::placeTree(REGrDiagram* diagram, double x, double y, REClass* cls,
                                        double& width, double& height, int isChild) {
    using D = REDefaults;
    REGrClass* box = newBox(diagram, cls, false);
    box->x = x;
    box->y = y;
    const bool folded = D::RefCAD || D::NoCDM || foldedByProperty(cls) ||
                        cls->width > D::MaxClassWidth || cls->height > D::MaxClassHeight ||
                        hasOutgoing(cls) || cls->grClassSet.count() > 1;
    box->fold(folded);
    const double w = box->width;
    const double h = box->height;
    width = w;
    height = h;
    String treeName = cls->getName();
    treeName += "Tree";

    // The first box of a fresh diagram is laid out whatever the limits:
    // continuing it in yet another fresh diagram would never end.
    const bool first = x == 0 && y == 0 && !isChild;
    if (!first && (x + w > D::MaxTreeWidth || y + h > D::MaxTreeHeight)) {
        if (cls->genSet.count() > 0) {
            double cw, ch;
            placeTree(newDiagram(model, treeName), 0, 0, cls, cw, ch, 0);
        }
        return box;
    }
    if (isChild && cls->grClassSet.count() > 1)
        return box;

    double total = 0;
    height = h + D::YSpace;
    double column = x;
    double row = y + h + D::YSpace;
    REGrGen* rake = nullptr;
    for (int i = 0; i < cls->genSet.count(); ++i) {
        REGen* gen = cls->genSet[i];
        if (gen->grGen)
            continue;
        if (!rake) {
            rake = model->adopt(new REGrGen(gen, box));
        } else {
            double cw, ch;
            placeTree(newDiagram(model, treeName), 0, 0, cls, cw, ch, 0);
        }
    }
    if (rake) {
        rake->x = x + w / 2;
        rake->y = y + h + D::YSpace;
        height += D::YSpace;
        row += D::YSpace;
        double tallest = 0;
        const CVList<REClass>& derived = rake->gen->derivedSet;
        // A subtree may add derived classes to nothing; the list is read as
        // it stands at each step.
        for (int i = 0; i < derived.count(); ++i) {
            double cw, ch;
            REGrClass* sub = placeTree(diagram, column, row, derived[i], cw, ch, 1);
            REGrGenConn* conn = model->adopt(new REGrGenConn(sub, rake));
            conn->x = column + cw / 2;
            conn->y = row;
            total += cw;
            column += cw + D::XSpace;
            tallest = std::max(tallest, ch);
        }
        if (derived.count() > 1)
            total += (derived.count() - 1) * D::XSpace;
        height += tallest;
    }
    if (total > w) {
        width = total;
        box->x = x + (total - w) / 2;
        if (rake)
            rake->x = x + total / 2;
    }
    return box;
}

void RESimplePlacement::placeClasses(REGrModel* m) {
    using D = REDefaults;
    for (REClass* cls : classesOf(m)) {
        const bool needs = D::RefCAD || cls->grClassSet.count() == 0 ||
                           (cls->genSet.count() == 0 && cls->superGenSet.count() == 0) ||
                           hasOutgoing(cls) || cls->width >= D::MaxClassWidth ||
                           cls->height >= D::MaxClassHeight;
        if (!needs || (foldedByProperty(cls) && cls->grClassSet.count() > 0))
            continue;
        placeClass(newDiagram(m, cls->getName()), cls);
    }
}

void RESimplePlacement::placeClass(REGrDiagram* diagram, REClass* cls) {
    REGrClass* box = newBox(diagram, cls, false);
    const double w = box->width;
    const double h = box->height;
    const double span = assocSpan(cls);
    double y = 0;
    for (int i = 0; i < cls->assocStartSet.count(); ++i) {
        REConn* assoc = cls->assocStartSet[i];
        if (!joins(assoc))
            continue;
        REGrClass* end = newBox(diagram, assoc->end, true);
        end->x = w + span;
        end->y = y;
        REGrConn* conn = model->adopt(new REGrConn(box, end, assoc));
        conn->x1 = w;
        conn->x2 = w + span;
        conn->y1 = conn->y2 = y + end->height / 2;
        y += end->height + REDefaults::YSpace;
    }
    if (y > h)
        box->height = y;
}

double RESimplePlacement::assocSpan(REClass* cls) {
    double span = 0;
    for (int i = 0; i < cls->assocStartSet.count(); ++i) {
        REConn* assoc = cls->assocStartSet[i];
        if (!joins(assoc))
            continue;
        double name = 0, qualifier = 0, start = 0, end = 0;
        bool qualified = false;
        for (int j = 0; j < assoc->reLabelSet.count(); ++j) {
            RELabel* label = assoc->reLabelSet[j];
            label->calcSize();
            const String& type = label->name();
            if (type == "qualifier") {
                if (!qualified)
                    qualifier = label->width;
                qualified = true;
            } else if (type == "role_start" || type == "constraint_start") {
                start = std::max(start, label->width);
            } else if (type == "role_end" || type == "constraint_end") {
                end = std::max(end, label->width);
            }
        }
        if (RELabel* label = assoc->findLabel("name"))
            name = label->width;
        span = std::max(span, name + qualifier + start + end + 2 * REDefaults::XSpace);
    }
    return span;
}
