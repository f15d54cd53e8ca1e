// The tree and the grid placement, read from the layout model a save made;
// every class is given its sizes, so the numbers are the placement's own.
#include "reveng/REClass.h"
#include "reveng/REConn.h"
#include "reveng/REGen.h"
#include "reveng/REGrClass.h"
#include "reveng/REGrConn.h"
#include "reveng/REGrDiagram.h"
#include "reveng/REGrGen.h"
#include "reveng/REGrGenConn.h"
#include "reveng/REGrModel.h"
#include "reveng/REGrSegment.h"
#include "reveng/REGrid.h"
#include "reveng/REGridClass.h"
#include "tests/reveng/SavedRun.h"

#include <pthread.h>
#include <tcl.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace {

// Places classes of known size and looks up the boxes that result. A test adds its classes and
// relations to run first, then calls place(), then asks model; what is added later is not in that
// layout. Some tests save a diagram of their own instead and point model at it themselves.
class PlacementTest : public SaveTest {
protected:
    // A class of the given sizes, unfolded and folded.
    REClass* sized(const char* name, double w, double h, double fw = 100, double fh = 20) {
        REClass* cls = run.addClass(name, "");
        cls->width = w, cls->height = h, cls->foldedWidth = fw, cls->foldedHeight = fh;
        return cls;
    }
    // The common size, 100 by 50 unfolded and 100 by 20 folded, on which the cell size used by
    // cellOf() depends.
    REClass* sized(const char* name) { return sized(name, 100, 50); }
    void place(const char* algo) {
        REDefaults::setAlgo(algo);
        // The layout model is made by the save, so it is fetched afterwards. A failed assertion
        // ends this helper and not the calling test; model then keeps its former value.
        ASSERT_EQ(save(run), 0);
        model = run.grModel;
    }
    REGrDiagram* diagram(const char* name) const {
        for (int i = 0; i < model->diagrams.count(); ++i)
            if (model->diagrams[i]->name == name)
                return model->diagrams[i];
        return nullptr;
    }
    std::vector<std::string> diagramNames() const {
        std::vector<std::string> names;
        for (int i = 0; i < model->diagrams.count(); ++i)
            names.push_back(model->diagrams[i]->name.chars());
        return names;
    }
    // Answers null for a null diagram as well, so shown() can ask about a diagram that was not
    // made. If a class has several boxes, the first is found.
    static REGrClass* box(REGrDiagram* d, const REClass* cls) {
        for (int i = 0; d && i < d->boxes.count(); ++i)
            if (d->boxes[i]->cl == cls)
                return d->boxes[i];
        return nullptr;
    }
    // Whether each diagram shows a box of its class.
    std::vector<bool> shown(std::vector<std::pair<const char*, const REClass*>> pairs) const {
        std::vector<bool> answers;
        for (const auto& [name, cls] : pairs)
            answers.push_back(box(diagram(name), cls) != nullptr);
        return answers;
    }
    static int unfoldedBoxes(REGrDiagram* d) {
        int n = 0;
        for (int i = 0; i < d->boxes.count(); ++i)
            n += d->boxes[i]->folded == 0;
        return n;
    }

    REDiagram run;
    // Points into the diagram saved last and must not be used once that diagram is gone, which is
    // why the loops over fresh diagrams set it back to null.
    REGrModel* model = nullptr;
};

// --- Trees ---------------------------------------------------------------

TEST_F(PlacementTest, ARootCentredOverThreeSubclasses) {
    REClass* root = sized("R", 120, 40);
    REClass* subs[] = {sized("A", 100, 40), sized("B", 60, 40), sized("C", 80, 40)};
    for (REClass* s : subs)
        s->addGeneralization(root, 0);
    place("Simple");
    REGrDiagram* tree = diagram("RTree");
    ASSERT_NE(tree, nullptr);
    // Subclasses of 100, 60 and 80 with gaps of 32 make a row of 304, so the root, 120 wide,
    // stands at (304 - 120) / 2 = 92.
    EXPECT_EQ(box(tree, root)->x, 92);
    EXPECT_EQ(box(tree, root)->y, 0);
    // A box starts 32 after the end of the one before: 0 + 100 + 32 = 132 and 132 + 60 + 32 = 224.
    // The connection points are the middles of the top edges: 50, 132 + 30 and 224 + 40.
    const double xs[] = {0, 132, 224}, points[] = {50, 162, 264};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        REGrClass* b = box(tree, subs[i]);
        EXPECT_EQ(b->x, xs[i]);
        EXPECT_EQ(b->y, 104);
        ASSERT_EQ(b->genConnSet.count(), 1);
        EXPECT_EQ(b->genConnSet[0]->x, points[i]);
        EXPECT_EQ(b->genConnSet[0]->y, 104);
    }
    // The rake stands under the root's middle, 92 + 60 = 152, and halfway between the root's
    // bottom at 40 and the subclasses' top at 104.
    REGrGen* rake = root->genSet[0]->grGen;
    EXPECT_EQ(rake->x, 152);
    EXPECT_EQ(rake->y, 72);
}

// Generalizations a script closes into loops below a root: the tree's walk
// ends, each class of a loop shown again once, folded.
TEST_F(PlacementTest, GeneralizationsInALoopEndTheirTree) {
    REClass* root = sized("Q");
    REClass* a = sized("A");
    REClass* b = sized("B");
    REClass* self = sized("S");
    a->addGeneralization(root, 0);
    b->addGeneralization(a, 0);
    a->addGeneralization(b, 0);
    self->addGeneralization(self, 0);
    self->addGeneralization(root, 0);
    place("Simple");
    REGrDiagram* tree = diagram("QTree");
    ASSERT_NE(tree, nullptr);
    std::vector<int> boxes;
    // Counts boxes by hand, because box() stops at the first one and could not tell one showing
    // from two.
    for (const REClass* cls : {root, a, b, self}) {
        boxes.push_back(0);
        for (int i = 0; i < tree->boxes.count(); ++i)
            boxes.back() += tree->boxes[i]->cl == cls;
    }
    // From Q the walk goes to A, then B, then A again, where it stops: A has two boxes and B one.
    // S stands below Q and once more below itself, which makes two.
    EXPECT_EQ(boxes, (std::vector<int>{1, 2, 1, 2}));
}

TEST_F(PlacementTest, AClassOfTwoTreesIsExpandedInTheFirst) {
    REClass* r1 = sized("R1");
    REClass* r2 = sized("R2");
    REClass* c = sized("C");
    REClass* s = sized("S");
    c->addGeneralization(r1, 0);
    c->addGeneralization(r2, 0);
    s->addGeneralization(c, 0);
    place("Simple");
    REGrDiagram* first = diagram("R1Tree");
    REGrDiagram* second = diagram("R2Tree");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(box(first, c)->folded, 0);
    EXPECT_NE(box(first, s), nullptr);
    // The second tree shows C folded, as a mere reference, and leaves its subclass out; S is drawn
    // below C in the first tree.
    EXPECT_EQ(box(second, c)->folded, 1);
    EXPECT_EQ(box(second, s), nullptr);
}

TEST_F(PlacementTest, ASecondGeneralizationContinuesInANumberedTree) {
    // The prefix leads the diagram name: P, Shape and Tree give PShapeTree, and the further tree
    // of the same root adds a number.
    run.namePrefix = "P";
    REClass* shape = sized("Shape");
    REClass* a = sized("A");
    REClass* b = sized("B");
    a->addGeneralization(shape, 0);
    // The 1 puts B into another generalization of Shape than A's 0, so B is missing from the first
    // tree and Shape is shown again above it in the second.
    b->addGeneralization(shape, 1);
    place("Simple");
    EXPECT_EQ(
        shown({{"PShapeTree", a}, {"PShapeTree", b}, {"PShapeTree1", shape}, {"PShapeTree1", b}}),
        (std::vector<bool>{true, false, true, true}));
}

TEST_F(PlacementTest, ASubclassPastTheTreeWidthContinuesInItsOwnTree) {
    REDefaults::MaxTreeWidth = 300;
    REClass* root = sized("R", 120, 40);
    sized("A", 100, 40)->addGeneralization(root, 0);
    REClass* wide = sized("W", 200, 40);
    // Side by side with the gap of 32, A and W need 100 + 32 + 200 = 332, more than the 300
    // allowed. W keeps its box in the root's tree, but its subclass S appears in WTree alone,
    // where W is shown again.
    wide->addGeneralization(root, 0);
    REClass* sub = sized("S");
    sub->addGeneralization(wide, 0);
    place("Simple");
    EXPECT_EQ(shown({{"RTree", wide}, {"RTree", sub}, {"WTree", wide}, {"WTree", sub}}),
              (std::vector<bool>{true, false, true, true}));
}

TEST_F(PlacementTest, AnAssociatingClassIsFoldedAndGetsItsOwnDiagram) {
    for (bool foldedByProperty : {false, true}) {
        SCOPED_TRACE(foldedByProperty);
        REDiagram fresh;
        REClass* root = fresh.addClass("R", "");
        REClass* c = fresh.addClass("C", "");
        REClass* d = fresh.addClass("D", "");
        c->addGeneralization(root, 0);
        fresh.addConn("assoc", c, d);
        // The association alone makes C folded in the tree and gives it a diagram of its own. With
        // is_folded set, the box is folded just the same, but that diagram is not made.
        if (foldedByProperty)
            c->setProp("is_folded", "1", "comp");
        ASSERT_EQ(save(fresh), 0);
        model = fresh.grModel;
        EXPECT_EQ(box(diagram("RTree"), c)->folded, 1);
        EXPECT_EQ(diagram("C") != nullptr, !foldedByProperty);
        // D is in no generalization: a diagram of its own either way.
        EXPECT_NE(diagram("D"), nullptr);
        model = nullptr;
    }
}

TEST_F(PlacementTest, RefCadFoldsTreesAndGivesEveryClassADiagram) {
    REDefaults::RefCAD = 1;
    REClass* root = sized("R");
    sized("A")->addGeneralization(root, 0);
    place("Simple");
    REGrDiagram* tree = diagram("RTree");
    for (int i = 0; i < tree->boxes.count(); ++i)
        EXPECT_EQ(tree->boxes[i]->folded, 1);
    // The order counts too: the tree comes first, then a diagram for each class in the order they
    // were added, though neither has an association.
    EXPECT_EQ(diagramNames(), (std::vector<std::string>{"RTree", "R", "A"}));
}

TEST_F(PlacementTest, AssociatedClassesStandInAColumnBesideTheClass) {
    REClass* c = sized("C", 100, 50);
    REClass* e1 = sized("E1", 100, 50, 90, 30);
    REClass* e2 = sized("E2", 100, 50, 90, 40);
    run.addConn("assoc", c, e1);
    run.addConn("assoc", c, e2);
    place("Simple");
    REGrDiagram* own = diagram("C");
    ASSERT_NE(own, nullptr);
    REGrClass* main = box(own, c);
    // The class is stretched beside the column: each folded box adds its height and 32, so 30 + 32
    // + 40 + 32 = 134 in place of its own 50. E2 therefore starts at 30 + 32 = 62.
    EXPECT_EQ(main->height, 134);
    EXPECT_EQ(box(own, e1)->y, 0);
    EXPECT_EQ(box(own, e2)->y, 62);
    EXPECT_EQ(box(own, e1)->x, 100 + 64);
    ASSERT_EQ(main->grConnSet.count(), 2);
    // A connection leaves at the middle of the box it leads to, 30 / 2 = 15 and 62 + 40 / 2 = 82.
    // Both ends have the same height, so the line is straight and needs no bend points.
    EXPECT_EQ(main->grConnSet[0]->y1, 15);
    EXPECT_EQ(main->grConnSet[1]->y1, 82);
    EXPECT_EQ(main->grConnSet[1]->y2, 82);
    EXPECT_EQ(main->grConnSet[0]->segments.count(), 0);
}

// --- The grid ------------------------------------------------------------

// The grid cell of a box: its position over the cell size (sizes of 100 by
// 50 and no labels make cells of 164 by 114).
std::pair<int, int> cellOf(const REGrClass* b) {
    // Rounding instead of cutting off keeps a position that lies a hair below a multiple in its
    // own cell: 327.9999 / 164 still gives column 2.
    return {static_cast<int>(std::lround(b->x / 164)), static_cast<int>(std::lround(b->y / 114))};
}

TEST_F(PlacementTest, FewerThanOneClassPerDiagramCountsOne) {
    for (int perCad : {0, -3}) {
        SCOPED_TRACE(perCad);
        REDefaults::ClassesPerCAD = perCad;
        REDiagram fresh;
        REClass* a = fresh.addClass("A", "");
        fresh.addConn("assoc", a, fresh.addClass("B", ""));
        fresh.addClass("C", "");
        REDefaults::setAlgo("Grid");
        ASSERT_EQ(save(fresh), 0);
        model = fresh.grModel;
        ASSERT_EQ(diagramNames(), (std::vector<std::string>{"A", "B", "C"}));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(unfoldedBoxes(model->diagrams[i]), 1);
        EXPECT_EQ(model->diagrams[0]->boxes.count(), 2);
        // A's second box is its associated class B, shown folded, so it does not count towards the
        // one class the diagram may hold. B gets its unfolded box in its own diagram.
        EXPECT_EQ(model->diagrams[0]->boxes[1]->folded, 1);
        model = nullptr;
    }
}

TEST_F(PlacementTest, TheFirstCellsNeighboursGoToTheDiagonals) {
    using Cells = std::vector<std::pair<int, int>>;
    // Offsets are column and row counted from A's cell. Two neighbours take opposite corners; with
    // three, the second goes to (1, -1) and (-1, -1) is left for the third.
    const std::pair<int, Cells> cases[] = {{2, {{1, 1}, {-1, -1}}},
                                           {3, {{1, 1}, {1, -1}, {-1, -1}}}};
    for (const auto& [n, expected] : cases) {
        SCOPED_TRACE(n);
        REDiagram fresh;
        auto sizedIn = [&](const char* name) {
            REClass* cls = fresh.addClass(name, "");
            cls->width = 100, cls->height = 50, cls->foldedWidth = 100, cls->foldedHeight = 20;
            return cls;
        };
        REClass* a = sizedIn("A");
        std::vector<REClass*> ends;
        for (const char* name : {"E0", "E1", "E2"}) {
            if (static_cast<int>(ends.size()) == n)
                break;
            ends.push_back(sizedIn(name));
            fresh.addConn("assoc", a, ends.back());
        }
        REDefaults::setAlgo("Grid");
        ASSERT_EQ(save(fresh), 0);
        model = fresh.grModel;
        REGrDiagram* d = diagram("A");
        ASSERT_NE(d, nullptr);
        const auto origin = cellOf(box(d, a));
        Cells got;
        for (REClass* e : ends) {
            const auto at = cellOf(box(d, e));
            got.push_back({at.first - origin.first, at.second - origin.second});
        }
        EXPECT_EQ(got, expected);
        model = nullptr;
    }
}

TEST_F(PlacementTest, ACellPutsNoNeighbourTowardsTheCellThatPlacedIt) {
    // Drives expand() directly, without a save, so that the cells can be given an exact starting
    // state.
    REGrModel layout(&run);
    auto* d = layout.adopt(new REGrDiagram(&layout));
    REGrid grid;
    auto cellFor = [&](const char* name) {
        return grid.add(layout.adopt(new REGrClass(d, sized(name))));
    };
    REGridClass* parent = cellFor("P");
    REGridClass* child = cellFor("C");
    parent->placed = 1;
    grid.put(0, 0);
    parent->addNeighbour(child);
    child->column = 1, child->row = 1, child->side = 1, child->placed = 1;
    grid.put(1, 1);
    std::vector<REGridClass*> grandChildren;
    for (const char* name : {"G1", "G2", "G3", "G4", "G5", "G6"}) {
        grandChildren.push_back(cellFor(name));
        child->addNeighbour(grandChildren.back());
    }
    child->expand();
    std::set<std::pair<int, int>> seen;
    for (REGridClass* g : grandChildren) {
        EXPECT_EQ(g->placed, 1);
        // Seen from the child at (1, 1), its parent at (0, 0) lies at a lower column and a lower
        // row. A cell such as (0, 2) is allowed, being lower in one direction; (0, 0) or (-1, 0)
        // is not.
        EXPECT_FALSE(g->column < 1 && g->row < 1) << g->column << " " << g->row;
        EXPECT_TRUE(seen.insert({g->column, g->row}).second);
    }
    // The layout is a local and ends before run, which belongs to the fixture, so run must not be
    // left holding a pointer to it.
    run.grModel = nullptr;
}

TEST_F(PlacementTest, TwoWayAssociationsBendApart) {
    REClass* a = sized("A");
    REClass* b = sized("B");
    run.addConn("assoc", a, b);
    run.addConn("assoc", b, a);
    place("Grid");
    REGrDiagram* d = diagram("A");
    ASSERT_NE(d, nullptr);
    REGrConn* first = box(d, a)->grConnSet[0];
    REGrConn* second = box(d, b)->grConnSet[0];
    for (auto [conn, offset] : {std::pair{first, 0.0}, std::pair{second, 64.0}}) {
        ASSERT_EQ(conn->segments.count(), 1);
        // The bend is measured from the middle of the straight line between the two ends. The
        // first connection bends there, at distance 0, and so looks straight; the second is pushed
        // 64 aside and does not cover it.
        const double mx = (conn->x1 + conn->x2) / 2, my = (conn->y1 + conn->y2) / 2;
        const double off = std::hypot(conn->segments[0]->x - mx, conn->segments[0]->y - my);
        EXPECT_NEAR(off, offset, 1e-9);
    }
}

TEST_F(PlacementTest, ASelfAssociationLoopsRightOfTheBox) {
    REClass* a = sized("A");
    run.addConn("assoc", a, a);
    place("Grid");
    REGrClass* b = box(diagram("A"), a);
    ASSERT_EQ(b->grConnSet.count(), 1);
    REGrConn* loop = b->grConnSet[0];
    ASSERT_EQ(loop->segments.count(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_GT(loop->segments[i]->x, b->x + b->width);
    // y grows downwards, so the loop's first bend is the lower one and the line comes back to the
    // box above it.
    EXPECT_GT(loop->segments[0]->y, loop->segments[1]->y);
}

TEST_F(PlacementTest, AClassWithoutAssociationsJoinsTheCurrentDiagram) {
    REClass* a = sized("A");
    REClass* b = sized("B");
    REClass* lone = sized("L");
    run.addConn("assoc", a, b);
    place("Grid");
    ASSERT_EQ(diagramNames(), std::vector<std::string>{"A"});
    REGrDiagram* d = diagram("A");
    EXPECT_EQ(unfoldedBoxes(d), 3);
    // B took the first cell's first diagonal; the group goes on along the
    // first cell's spiral, into its second ring.
    const auto origin = cellOf(box(d, a));
    const auto at = cellOf(box(d, lone));
    EXPECT_EQ(cellOf(box(d, b)), std::make_pair(origin.first + 1, origin.second + 1));
    EXPECT_EQ(at, std::make_pair(origin.first + 1, origin.second + 2));
}

TEST_F(PlacementTest, ATreeClassIsShownAgainInAGrid) {
    REClass* root = sized("R");
    REClass* sub = sized("S");
    sub->addGeneralization(root, 0);
    place("Grid");
    ASSERT_GE(model->diagrams.count(), 2);
    EXPECT_TRUE(model->diagrams[0]->name == "RTree");
    // One box comes from the tree and one from the grid: being placed in a tree does not use a
    // class up.
    EXPECT_EQ(root->grClassSet.count(), 2);
    EXPECT_EQ(sub->grClassSet.count(), 2);
}

TEST_F(PlacementTest, TwentyAssociatedClassesTakeDistinctCells) {
    REClass* a = sized("A");
    for (int i = 0; i < 20; ++i)
        run.addConn("assoc", a, sized(std::string("E").append(std::to_string(i)).c_str()));
    place("Grid");
    REGrDiagram* d = diagram("A");
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->boxes.count(), 21);
    std::set<std::pair<double, double>> corners;
    for (int i = 0; i < d->boxes.count(); ++i)
        corners.insert({d->boxes[i]->x, d->boxes[i]->y});
    EXPECT_EQ(corners.size(), 21u);
}

// The first class of a grid is the most associated one left, the next ones
// the most associated with the grid, then the most associated in all, ties
// going to the earlier class; a grid begun anew counts afresh.
TEST_F(PlacementTest, TheGridChoosesByItsAssociationCounts) {
    REDefaults::ClassesPerCAD = 3;
    std::map<std::string, REClass*> classes;
    for (const char* name : {"A", "B", "C", "D", "E", "F", "G"})
        classes[name] = sized(name);
    // Counting ends, C has 3, A, D and E have 2, and B and G have 1. F also has 3, because its
    // association with itself counts at both ends.
    for (const auto& [from, to] : std::vector<std::pair<const char*, const char*>>{
             {"A", "B"}, {"C", "D"}, {"C", "E"}, {"C", "F"}, {"D", "E"}, {"G", "A"}, {"F", "F"}})
        run.addConn("assoc", classes[from], classes[to]);
    place("Grid");
    std::vector<std::vector<std::string>> chosen;
    for (int i = 0; i < model->diagrams.count(); ++i) {
        std::vector<std::string> names;
        REGrDiagram* d = model->diagrams[i];
        // Folded boxes stand for classes shown in full elsewhere, so they are left out; the others
        // come in the order they were chosen.
        for (int j = 0; j < d->boxes.count(); ++j)
            if (!d->boxes[j]->folded)
                names.push_back(d->boxes[j]->cl->getName().chars());
        chosen.push_back(names);
    }
    // C leads with 3. D, E and F each have one association with it, and F wins by its total of 3;
    // D then beats E as the earlier class. In the second grid A comes before E, both having 2, and
    // B and G follow because they are tied to A. E's associations with the first grid no longer
    // count, so it is left for the third.
    EXPECT_EQ(chosen,
              (std::vector<std::vector<std::string>>{{"C", "F", "D"}, {"A", "B", "G"}, {"E"}}));
}

// Runs `work` on a thread of its own with a stack of `bytes`, so that a
// walk that recursed once a level overflows it whatever the stack limit of
// the process.
template <class Work> void onSmallStack(std::size_t bytes, Work work) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, bytes);
    pthread_t thread;
    // pthread_create takes a plain function, so the lambda captures nothing and gets the work
    // through its void pointer. That points to a local of this function, which stays valid because
    // the thread is joined before returning.
    auto run = [](void* w) -> void* {
        (*static_cast<Work*>(w))();
        // What the interpreter's library keeps for the thread.
        Tcl_FinalizeThread();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, run, &work), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

// Chains deep enough to overflow a walk that recursed once a level on a
// stack of 512 KB: the tree placement down an inheritance chain, the grid's
// expansion and the writer along a chain of associated classes in one grid
// diagram, and the run's destruction.
TEST_F(PlacementTest, DeepChainsArePlacedAndWritten) {
    // With 5000 levels on 512 KB, a walk that recursed would have about 104 bytes for each level,
    // too little for ordinary call frames.
    const int depth = 5000;
    for (const char* algo : {"Simple", "Grid"}) {
        SCOPED_TRACE(algo);
        const bool tree = algo == std::string("Simple");
        // Lets the whole chain fit into one grid diagram, so the expansion has to follow it from
        // end to end.
        REDefaults::ClassesPerCAD = depth;
        REDefaults::setAlgo(algo);
        onSmallStack(512 * 1024, [&] {
            // Declared inside the work, so the diagram is also destroyed on the small stack and
            // its destructor is put to the same test.
            REDiagram chain;
            REClass* previous = nullptr;
            for (int i = 0; i < depth; ++i) {
                const std::string name = std::string("C").append(std::to_string(i));
                REClass* cls = chain.addClass(name.c_str(), "");
                cls->width = 100, cls->height = 50, cls->foldedWidth = 100, cls->foldedHeight = 20;
                if (previous && tree)
                    cls->addGeneralization(previous, 0);
                else if (previous)
                    chain.addConn("assoc", previous, cls);
                previous = cls;
            }
            ASSERT_EQ(save(chain), 0);
            const std::string written = script();
            int boxes = 0;
            for (std::size_t at = written.find("addNode cad_class"); at != std::string::npos;
                 at = written.find("addNode cad_class", at + 1))
                ++boxes;
            int modelBoxes = 0;
            for (int i = 0; i < chain.grModel->diagrams.count(); ++i)
                modelBoxes += chain.grModel->diagrams[i]->boxes.count();
            EXPECT_EQ(boxes, modelBoxes);
            // previous is now the last class of the chain; a box for it shows that the placement
            // reached the far end.
            EXPECT_GT(previous->grClassSet.count(), 0);
            if (tree) {
                // Down the chain, and again at the top of each continuation.
                EXPECT_GT(modelBoxes, depth);
                return;
            }
            ASSERT_EQ(chain.grModel->diagrams.count(), 1);
            EXPECT_EQ(boxes, depth);
            std::set<std::pair<double, double>> corners;
            REGrDiagram* d = chain.grModel->diagrams[0];
            for (int i = 0; i < d->boxes.count(); ++i)
                corners.insert({d->boxes[i]->x, d->boxes[i]->y});
            // As many distinct corners as classes means that no two boxes of the long chain landed
            // in the same place.
            EXPECT_EQ(corners.size(), static_cast<std::size_t>(depth));
        });
    }
}

} // namespace
