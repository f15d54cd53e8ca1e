/*
 * Divides a run's classes among diagrams and lays out each grid. Folded and oversized classes are
 * dealt with first; the rest fill grids of limited size, one class at a time, each time taking the
 * one with the most associations into the grid so far. `standings` holds each class's counts and
 * `ranking` the candidates in order. `followGrid` updates both from newly added cells, so the
 * counts are not redone for every choice. A rank must be erased before the counts behind it
 * change.
 */
#include "reveng/REGridPlacement.h"

#include <algorithm>
#include <unordered_set>

#include "reveng/REClass.h"
#include "reveng/REConn.h"
#include "reveng/REDefaults.h"
#include "reveng/REDiagram.h"
#include "reveng/REGrClass.h"
#include "reveng/REGrDiagram.h"
#include "reveng/REGrModel.h"
#include "reveng/REGrid.h"
#include "reveng/REGridClass.h"

REGridPlacement::REGridPlacement() = default;

REGridPlacement::~REGridPlacement() = default;

void REGridPlacement::markPlaced(REClass* cls) {
    // The index keeps the list free of duplicates, as its length tells `placeClasses` when to
    // stop.
    if (placedIndex.insert(cls).second)
        placedClasses.append(cls);
    unrank(cls);
}

REGridPlacement::Rank REGridPlacement::rankOf(const Standing& standing) {
    // Negated counts put the best candidate first: inner 2, total 5, order 7 gives (-2, -5, 7),
    // ahead of (-1, -9, 0). The order settles ties and leads back to the class.
    return {-standing.inner, -standing.total, standing.order};
}

void REGridPlacement::rankClasses() {
    rankedModel = model;
    runClasses = classesOf(model);
    standings.clear();
    ranking.clear();
    raised.clear();
    celled.clear();
    followedGrid = nullptr;
    followedCells = 0;
    // Every association counts in the total, whatever the grid holds.
    REGrid empty;
    for (int i = 0; i < static_cast<int>(runClasses.size()); ++i) {
        REClass* cls = runClasses[i];
        const auto [entry, fresh] = standings.try_emplace(cls);
        // A class listed twice keeps the standing and order of its first entry.
        if (!fresh)
            continue;
        Standing& standing = entry->second;
        standing.order = i;
        standing.total = countAssociations(cls, empty, false);
        if (!placedIndex.count(cls)) {
            standing.ranked = true;
            ranking.insert(rankOf(standing));
        }
    }
}

void REGridPlacement::unrank(const REClass* cls) {
    const auto found = standings.find(cls);
    if (found == standings.end() || !found->second.ranked)
        return;
    ranking.erase(rankOf(found->second));
    found->second.ranked = false;
}

void REGridPlacement::raise(const REClass* cls) {
    const auto found = standings.find(cls);
    if (found == standings.end() || !found->second.ranked)
        return;
    Standing& standing = found->second;
    // The entry is found by its value, so it has to go while `inner` still has the old count.
    ranking.erase(rankOf(standing));
    // Only the first raise records the class, so the reset for the next grid visits it once.
    if (standing.inner++ == 0)
        raised.push_back(cls);
    ranking.insert(rankOf(standing));
}

void REGridPlacement::followGrid(const REGrid& grid) {
    const int cells = grid.cells.count();
    // The address alone does not prove it is the same grid, since grids are locals and a later one
    // may reuse it. A grid without cells therefore counts as new, and so does one with fewer cells
    // than were followed.
    if (followedGrid != &grid || cells == 0 || cells < followedCells) {
        for (const REClass* cls : raised) {
            Standing& standing = standings[cls];
            if (standing.ranked)
                ranking.erase(rankOf(standing));
            standing.inner = 0;
            if (standing.ranked)
                ranking.insert(rankOf(standing));
        }
        raised.clear();
        // A class that had a cell of an earlier grid without being placed
        // is a candidate again.
        for (const REClass* cls : celled) {
            Standing& standing = standings[cls];
            if (!standing.ranked && !placedIndex.count(cls)) {
                standing.ranked = true;
                ranking.insert(rankOf(standing));
            }
        }
        celled.clear();
        followedGrid = &grid;
        followedCells = 0;
    }
    for (; followedCells < cells; ++followedCells) {
        const REGrClass* box = grid.cells[followedCells]->box;
        const REClass* cls = box ? box->cl : nullptr;
        if (!cls)
            continue;
        // Done before the partners are raised, so an association of the class with itself finds it
        // unranked and changes nothing.
        unrank(cls);
        celled.push_back(cls);
        // Each joining association raises its partner by one, so two associations with the same
        // class add 2 to its inner count.
        for (int i = 0; i < cls->assocStartSet.count(); ++i)
            if (joins(cls->assocStartSet[i]))
                raise(cls->assocStartSet[i]->end);
        for (int i = 0; i < cls->assocEndSet.count(); ++i)
            if (joins(cls->assocEndSet[i]))
                raise(cls->assocEndSet[i]->start);
    }
}

void REGridPlacement::placeClasses(REGrModel* m) {
    if (!m || !m->run)
        return;
    model = m;
    const std::vector<REClass*> all = classesOf(m);
    const int classes = static_cast<int>(all.size());
    // Forces a new ranking at the first choice, even when the same model is placed again.
    rankedModel = nullptr;
    for (REClass* cls : all) {
        if (cls->grClassSet.count() == 0)
            continue;
        if (foldedByProperty(cls)) {
            // Marked without a diagram of its own, which also keeps it from being chosen for a
            // grid.
            markPlaced(cls);
        } else if (cls->width > REDefaults::MaxClassWidth ||
                   cls->height > REDefaults::MaxClassHeight) {
            // Without `RefCAD` an oversized class gets no diagram, yet it is marked below and
            // stays out of the grids. A size equal to the limit is not oversized.
            if (REDefaults::RefCAD)
                placeClass(newDiagram(m, cls->getName()), cls);
            markPlaced(cls);
        }
    }
    while (placedClasses.count() < classes) {
        const int before = placedClasses.count();
        placeGridDiagram(m);
        // A round that placed nothing would repeat for ever, so the loop gives up.
        if (placedClasses.count() == before)
            break;
    }
}

void REGridPlacement::placeGridDiagram(REGrModel* m) {
    REGrid grid;
    // A setting of 0 or less still gives one class per diagram, so each round can make progress.
    const int n = std::max(REDefaults::ClassesPerCAD, 1);
    REGrDiagram* diagram = nullptr;
    for (int i = 0; i < n; ++i) {
        REClass* cls = selectClass(grid);
        if (!cls)
            break;
        // The diagram is made only once a class is found, and takes that class's name, so no empty
        // one is left behind.
        if (!diagram)
            diagram = newDiagram(m, cls->getName());
        addClassBox(diagram, cls, grid);
    }
    if (!diagram)
        return;
    // Marked before the neighbour boxes join the grid: a class shown only as a neighbour here
    // stays available for a later grid.
    for (int i = 0; i < grid.cells.count(); ++i)
        markPlaced(grid.cells[i]->box->cl);
    addNeighbourBoxes(diagram, grid);
    grid.connect(m);
    computeCellSize(grid);
    grid.layout();
}

REClass* REGridPlacement::selectClass(REGrid& grid) {
    if (rankedModel != model || !model)
        rankClasses();
    followGrid(grid);
    if (ranking.empty())
        return nullptr;
    return runClasses[static_cast<std::size_t>(std::get<2>(*ranking.begin()))];
}

// With `inner` true it counts the associations whose other class has a cell in the grid, with
// false those whose other class has none.
int REGridPlacement::countAssociations(REClass* cls, REGrid& grid, bool inner) {
    int count = 0;
    for (int i = 0; i < cls->assocStartSet.count(); ++i) {
        const REConn* assoc = cls->assocStartSet[i];
        if (joins(assoc) && grid.contains(assoc->end) == inner)
            ++count;
    }
    for (int i = 0; i < cls->assocEndSet.count(); ++i) {
        const REConn* assoc = cls->assocEndSet[i];
        if (joins(assoc) && grid.contains(assoc->start) == inner)
            ++count;
    }
    return count;
}

REGrClass* REGridPlacement::addClassBox(REGrDiagram* diagram, REClass* cls, REGrid& grid) {
    REGrClass* box = newBox(diagram, cls, false);
    grid.add(box);
    return box;
}

void REGridPlacement::addNeighbourBoxes(REGrDiagram* diagram, REGrid& grid) {
    std::unordered_set<const REClass*> pendingClasses;
    for (int i = 0; i < grid.cells.count(); ++i) {
        REGrClass* box = grid.cells[i]->box;
        if (!box || box->folded || !box->cl)
            continue;
        const CVList<REConn>& assocs = box->cl->assocStartSet;
        for (int j = 0; j < assocs.count(); ++j) {
            REConn* assoc = assocs[j];
            // New boxes are not in the grid yet, so `contains` cannot see them; the set stops a
            // second box for the same class.
            if (!joins(assoc) || grid.contains(assoc->end) || pendingClasses.count(assoc->end))
                continue;
            pendingClasses.insert(assoc->end);
            pendingBoxes.append(newBox(diagram, assoc->end, true));
        }
    }
    // Added only after the loop over the cells has ended. Added inside it, they would be visited
    // as well and bring in neighbours of neighbours.
    for (int i = 0; i < pendingBoxes.count(); ++i)
        grid.add(pendingBoxes[i]);
    pendingBoxes.clear();
}

// One size serves all cells: the widest box and the tallest box, each plus the largest association
// span. Widths 120 and 200, heights 80 and 60 and a span of 50 give cells of 250 by 130.
void REGridPlacement::computeCellSize(REGrid& grid) {
    double span = 0, w = 0, h = 0;
    for (int i = 0; i < grid.cells.count(); ++i) {
        REGrClass* box = grid.cells[i]->box;
        if (!box)
            continue;
        if (box->cl)
            span = std::max(span, assocSpan(box->cl));
        w = std::max(w, box->width);
        h = std::max(h, box->height);
    }
    grid.cellWidth = span + w;
    grid.cellHeight = span + h;
}
