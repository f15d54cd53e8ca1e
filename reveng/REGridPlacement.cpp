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
    if (placedIndex.insert(cls).second)
        placedClasses.append(cls);
}

void REGridPlacement::placeClasses(REGrModel* m) {
    if (!m || !m->run)
        return;
    model = m;
    const std::vector<REClass*> all = classesOf(m);
    const int classes = static_cast<int>(all.size());
    for (REClass* cls : all) {
        if (cls->grClassSet.count() == 0)
            continue;
        if (foldedByProperty(cls)) {
            markPlaced(cls);
        } else if (cls->width > REDefaults::MaxClassWidth ||
                   cls->height > REDefaults::MaxClassHeight) {
            if (REDefaults::RefCAD)
                placeClass(newDiagram(m, cls->getName()), cls);
            markPlaced(cls);
        }
    }
    while (placedClasses.count() < classes) {
        const int before = placedClasses.count();
        placeGridDiagram(m);
        if (placedClasses.count() == before)
            break;
    }
}

void REGridPlacement::placeGridDiagram(REGrModel* m) {
    REGrid grid;
    const int n = std::max(REDefaults::ClassesPerCAD, 1);
    REGrDiagram* diagram = nullptr;
    for (int i = 0; i < n; ++i) {
        REClass* cls = selectClass(grid);
        if (!cls)
            break;
        if (!diagram)
            diagram = newDiagram(m, cls->getName());
        addClassBox(diagram, cls, grid);
    }
    if (!diagram)
        return;
    for (int i = 0; i < grid.cells.count(); ++i)
        markPlaced(grid.cells[i]->box->cl);
    addNeighbourBoxes(diagram, grid);
    grid.connect(m);
    computeCellSize(grid);
    grid.layout();
}

REClass* REGridPlacement::selectClass(REGrid& grid) {
    candidates.clear();
    for (REClass* cls : classesOf(model)) {
        if (!placedIndex.count(cls) && !grid.contains(cls))
            candidates.append(cls);
    }
    REClass* chosen = nullptr;
    if (grid.cells.count() == 0) {
        int best = -1;
        for (int i = 0; i < candidates.count(); ++i) {
            const int total = countAssociations(candidates[i], grid, true) +
                              countAssociations(candidates[i], grid, false);
            if (total > best) {
                best = total;
                chosen = candidates[i];
            }
        }
    } else {
        int bestInner = -1;
        for (int i = 0; i < candidates.count(); ++i) {
            const int inner = countAssociations(candidates[i], grid, true);
            if (inner > bestInner) {
                bestInner = inner;
                bestCandidates.clear();
            }
            if (inner == bestInner)
                bestCandidates.append(candidates[i]);
        }
        int best = -1;
        for (int i = 0; i < bestCandidates.count(); ++i) {
            const int total = countAssociations(bestCandidates[i], grid, true) +
                              countAssociations(bestCandidates[i], grid, false);
            if (total > best) {
                best = total;
                chosen = bestCandidates[i];
            }
        }
    }
    candidates.clear();
    bestCandidates.clear();
    return chosen;
}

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
            if (!joins(assoc) || grid.contains(assoc->end) || pendingClasses.count(assoc->end))
                continue;
            pendingClasses.insert(assoc->end);
            pendingBoxes.append(newBox(diagram, assoc->end, true));
        }
    }
    for (int i = 0; i < pendingBoxes.count(); ++i)
        grid.add(pendingBoxes[i]);
    pendingBoxes.clear();
}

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
