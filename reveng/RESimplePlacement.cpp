/*
 * Lays a model out in two passes: inheritance trees first, then single diagrams for the classes
 * that still need one. The tree pass walks each hierarchy with an explicit stack, where a finished
 * step hands its extent to the step below it. The class pass decides by the boxes a class already
 * has, so it has to run second. Both passes create their boxes through newBox, which needs the
 * model that place has stored.
 */
#include "reveng/RESimplePlacement.h"

#include <algorithm>
#include <vector>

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

// A null model is ignored. The member is set before the passes because newBox and placeTree adopt
// new objects through it.
void RESimplePlacement::place(REGrModel* m) {
    if (!m)
        return;
    model = m;
    placeTrees(m);
    placeClasses(m);
}

// A missing property counts as not folded, and so does any value other than exactly "1".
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

// A root has generalizations of its own but is derived from nothing. Classes with neither are left
// to placeClasses.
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

namespace {

// One class of the tree being placed: its box and extent so far, and how
// far its generalizations and subclasses have come.
struct TreeStep {
    REGrDiagram* diagram;
    // Top left corner of the subtree's area; the box itself may move right of x when it is
    // centred.
    double x, y;
    REClass* cls;
    int isChild;
    REGrClass* box = nullptr;
    // w and h are the size of the box alone, width and height the extent reported for the whole
    // subtree.
    double w = 0, h = 0, width = 0, height = 0;
    // total sums the widths of the derived subtrees and the gaps, column and row say where the
    // next one goes, and tallest is the greatest height among them.
    double total = 0, column = 0, row = 0, tallest = 0;
    REGrGen* rake = nullptr;
    const CVList<REClass>* derived = nullptr;
    // Derived classes that left their run, which the rake does not show.
    int leftOut = 0;
    enum Stage { Start, Generalizations, Subclasses, Finish } stage = Start;
    // Counts generalizations first, then starts again at 0 for the derived classes.
    int index = 0;
    // What this class's caller does with its box: nothing when it is a
    // continuation of the class in a fresh diagram.
    bool subclass = false;
};

} // namespace

// Each level of the tree is a step on a stack of the placement's own, taken
// in the order a recursion over the levels would take them.
REGrClass* RESimplePlacement::placeTree(REGrDiagram* diagram, double x, double y, REClass* cls,
                                        double& width, double& height, int isChild) {
    using D = REDefaults;
    std::vector<TreeStep> stack;
    stack.push_back(TreeStep{diagram, x, y, cls, isChild});
    // Lays the class out again as the first box of a fresh diagram. The step has subclass false,
    // so its result is dropped when it ends.
    auto continuation = [&](REClass* of) {
        String treeName = of->getName();
        treeName += "Tree";
        stack.push_back(TreeStep{newDiagram(model, treeName), 0, 0, of, 0});
    };
    for (;;) {
        // Fetched anew each round, because a push may move the steps in memory. For the same
        // reason each push is followed by a new round, with stage and index already updated.
        TreeStep& t = stack.back();
        if (t.stage == TreeStep::Start) {
            t.box = newBox(t.diagram, t.cls, false);
            t.box->x = t.x;
            t.box->y = t.y;
            const bool folded = D::RefCAD || D::NoCDM || foldedByProperty(t.cls) ||
                                t.cls->width > D::MaxClassWidth ||
                                t.cls->height > D::MaxClassHeight || hasOutgoing(t.cls) ||
                                t.cls->grClassSet.count() > 1;
            t.box->fold(folded);
            t.w = t.box->width;
            t.h = t.box->height;
            t.width = t.w;
            t.height = t.h;
            // The first box of a fresh diagram is laid out whatever the
            // limits: continuing it in yet another fresh diagram would never
            // end.
            const bool first = t.x == 0 && t.y == 0 && !t.isChild;
            // A box past the limits stays, but its subtree moves to a fresh diagram. With a
            // MaxTreeWidth of 1000, a box 120 wide at x 900 ends at 1020 and is cut off here. The
            // stage is set before the push, so this step resumes at Finish.
            if (!first && (t.x + t.w > D::MaxTreeWidth || t.y + t.h > D::MaxTreeHeight)) {
                t.stage = TreeStep::Finish;
                t.total = 0;
                if (t.cls->genSet.count() > 0)
                    continuation(t.cls);
                continue;
            }
            // A derived class that has more than one box is shown here as a box alone, without its
            // subtree.
            if (t.isChild && t.cls->grClassSet.count() > 1) {
                t.stage = TreeStep::Finish;
                continue;
            }
            t.height = t.h + D::YSpace;
            t.column = t.x;
            t.row = t.y + t.h + D::YSpace;
            t.stage = TreeStep::Generalizations;
        }
        if (t.stage == TreeStep::Generalizations) {
            bool continued = false;
            // One diagram shows one rake per box. The first generalization without a grGen gets
            // it; a further one sends the class to a fresh diagram, after which this loop goes on
            // at the next index.
            while (t.index < t.cls->genSet.count()) {
                REGen* gen = t.cls->genSet[t.index++];
                if (gen->grGen)
                    continue;
                if (!t.rake) {
                    t.rake = model->adopt(new REGrGen(gen, t.box));
                } else {
                    continuation(t.cls);
                    continued = true;
                    break;
                }
            }
            if (continued)
                continue;
            if (t.rake) {
                t.rake->x = t.x + t.w / 2;
                t.rake->y = t.y + t.h + D::YSpace;
                t.height += D::YSpace;
                // With h 50 and YSpace 20 the rake lies at y + 70 and the derived classes start at
                // y + 90.
                t.row += D::YSpace;
                // A subtree may add derived classes to nothing; the list is
                // read as it stands at each step.
                t.derived = &t.rake->gen->derivedSet;
                t.index = 0;
                t.stage = TreeStep::Subclasses;
            } else {
                t.stage = TreeStep::Finish;
            }
        }
        if (t.stage == TreeStep::Subclasses) {
            if (t.index < t.derived->count() && !placeable((*t.derived)[t.index])) {
                ++t.index;
                ++t.leftOut;
                continue;
            }
            if (t.index < t.derived->count()) {
                TreeStep sub{t.diagram, t.column, t.row, (*t.derived)[t.index++], 1};
                sub.subclass = true;
                stack.push_back(sub);
                continue;
            }
            // Gaps lie only between shown classes: four derived with one left out give two gaps.
            if (const int shown = t.derived->count() - t.leftOut; shown > 1)
                t.total += (shown - 1) * D::XSpace;
            t.height += t.tallest;
            t.stage = TreeStep::Finish;
        }
        // Centres the box over wider subtrees: with w 100 and total 260 the box moves 80 to the
        // right and the rake to x + 130. Narrower subtrees stay aligned at the left.
        if (t.total > t.w) {
            t.width = t.total;
            t.box->x = t.x + (t.total - t.w) / 2;
            if (t.rake)
                t.rake->x = t.x + t.total / 2;
        }
        // Copied, since the pop ends the life of t.
        const TreeStep done = t;
        stack.pop_back();
        if (stack.empty()) {
            width = done.width;
            height = done.height;
            return done.box;
        }
        if (!done.subclass)
            continue;
        TreeStep& parent = stack.back();
        REGrGenConn* conn = model->adopt(new REGrGenConn(done.box, parent.rake));
        // The middle of the subtree's extent is also the middle of its box. This uses column
        // before it advances: at column 50 and width 120 the line meets x 110.
        conn->x = parent.column + done.width / 2;
        conn->y = parent.row;
        parent.total += done.width;
        parent.column += done.width + D::XSpace;
        parent.tallest = std::max(parent.tallest, done.height);
    }
}

void RESimplePlacement::placeClasses(REGrModel* m) {
    using D = REDefaults;
    for (REClass* cls : classesOf(m)) {
        // The size tests include the limit itself, unlike those in placeTree: a class exactly
        // MaxClassWidth wide is not folded for its width there, yet gets a diagram here.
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
        // The connector runs level through the middle of the end box. With heights of 40 and
        // YSpace 20, the first lies at y 20, the second at 80.
        conn->y1 = conn->y2 = y + end->height / 2;
        y += end->height + REDefaults::YSpace;
    }
    // Stretches the box so that each connector starts on its right edge.
    if (y > h)
        box->height = y;
}

// Answers the room the most demanding association needs for its labels, or 0 when there is none to
// show.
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
            // Only the first qualifier counts, whereas for each end the widest role or constraint
            // label does.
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
        // Name 60, qualifier 20, start 30, end 40 and XSpace 10 make 170.
        span = std::max(span, name + qualifier + start + end + 2 * REDefaults::XSpace);
    }
    return span;
}
