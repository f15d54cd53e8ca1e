/*
 * Lays out the boxes of one diagram on a grid of equal cells and bends the connectors between
 * them. `connect` comes before `layout`: it records the neighbours that placement follows and the
 * model that adopts the bends. The cell width and height must also be set by then. `layout`
 * assigns columns and rows, turns them into coordinates and then routes from those coordinates.
 */
#include "reveng/REGrid.h"

#include <cmath>

#include "reveng/REAlgorithm.h"
#include "reveng/REClass.h"
#include "reveng/REConn.h"
#include "reveng/REGrClass.h"
#include "reveng/REGrConn.h"
#include "reveng/REGrModel.h"
#include "reveng/REGrSegment.h"
#include "reveng/REGridClass.h"

REGrid::~REGrid() {
    // Each cell's destructor takes it out of `cells`, which is what ends this loop.
    while (cells.count() > 0)
        delete cells.last();
}

// The space keeps pairs apart: column 1, row 12 gives "1 12", while column 11, row 2 gives "11 2".
std::string REGrid::key(int column, int row) {
    return std::to_string(column) + " " + std::to_string(row);
}

REGridClass* REGrid::add(REGrClass* box) {
    if (find(box->cl))
        return nullptr;
    REGridClass* cell = new REGridClass(this, box);
    cellOf[box->cl] = cell;
    return cell;
}

bool REGrid::contains(const REClass* cls) const {
    return find(cls) != nullptr;
}

REGridClass* REGrid::find(const REClass* cls) const {
    const auto found = cellOf.find(cls);
    return found == cellOf.end() ? nullptr : found->second;
}

void REGrid::put(int column, int row) {
    occupied.insert(key(column, row));
}

bool REGrid::at(int column, int row) const {
    return occupied.count(key(column, row)) > 0;
}

void REGrid::connect(REGrModel* m) {
    model = m;
    for (int i = 0; i < cells.count(); ++i) {
        REGridClass* cell = cells[i];
        if (!cell->box || cell->box->folded || !cell->box->cl)
            continue;
        // Only start sets are read, so an association is not taken a second time from the class at
        // its end.
        const CVList<REConn>& assocs = cell->box->cl->assocStartSet;
        for (int j = 0; j < assocs.count(); ++j) {
            REConn* assoc = assocs[j];
            if (!REAlgorithm::joins(assoc))
                continue;
            REGridClass* end = find(assoc->end);
            if (!end)
                continue;
            m->adopt(new REGrConn(cell->box, end->box, assoc));
            // A class associated with itself gets a connector but is not its own neighbour. Both
            // directions are checked so that a pair is recorded once.
            if (end != cell && !cell->isNeighbour(end) && !end->isNeighbour(cell))
                cell->addNeighbour(end);
        }
    }
}

void REGrid::layout() {
    placeCells();
    computePositions();
    routeConnectors();
}

void REGrid::placeCells() {
    for (int i = 0; i < cells.count(); ++i) {
        REGridClass* cell = cells[i];
        if (cell->placed)
            continue;
        // This cell was not reached by expanding the earlier ones, so it starts a new group at a
        // free position round the first cell. Step 1 tries the spiral's positions without
        // skipping. The first cell itself keeps its initial column and row.
        if (i > 0) {
            REGridClass* first = cells[0];
            first->spiralStep = 1;
            int c, r, s;
            first->nextPosition(c, r, s);
            cell->column = c;
            cell->row = r;
            cell->side = s;
        }
        put(cell->column, cell->row);
        cell->placed = 1;
        cell->expand();
    }
}

void REGrid::computePositions() {
    for (int i = 0; i < cells.count(); ++i) {
        REGridClass* cell = cells[i];
        if (!cell->box)
            continue;
        cell->box->x = cellWidth * cell->column;
        cell->box->y = cellHeight * cell->row;
    }
}

void REGrid::routeConnectors() {
    for (int i = 0; i < cells.count(); ++i) {
        REGrClass* p = cells[i]->box;
        if (!p)
            continue;
        for (int j = 0; j < p->grConnSet.count(); ++j) {
            REGrConn* conn = p->grConnSet[j];
            REGrClass* e = conn->end;
            REGridClass* target = e ? e->gridCell : nullptr;
            if (!target)
                continue;
            // If the target was routed earlier and has a connector back to this box, counting
            // starts at 1. The earlier connector took the middle with 0, so this one bends away
            // from it.
            if (target->routed && target->connectorCounter == 0) {
                for (int k = 0; k < e->grConnSet.count(); ++k)
                    if (e->grConnSet[k]->end == p) {
                        target->connectorCounter = 1;
                        break;
                    }
            }
            conn->x1 = p->x + p->width / 2;
            conn->y1 = p->y + p->height / 2;
            conn->x2 = e->x + e->width / 2;
            conn->y2 = e->y + e->height / 2;
            const int a = target->connectorCounter;
            if (p != e)
                addStraightBend(p, e, a, conn);
            else
                addLoopBends(p, a, conn);
            ++target->connectorCounter;
        }
        // The counter tells apart the connectors from one box to one target, so it goes back to 0
        // before the next box is routed.
        for (int j = 0; j < p->grConnSet.count(); ++j)
            if (REGrClass* e = p->grConnSet[j]->end)
                if (e->gridCell)
                    e->gridCell->connectorCounter = 0;
        cells[i]->routed = 1;
    }
}

// Puts the bend at the middle of the line, moved sideways by 64 for each step of `a`. From (0, 0)
// to (300, 400) the length is 500: `a` 0 gives (150, 200) and `a` 1 gives (98.8, 238.4).
void REGrid::addStraightBend(REGrClass*, REGrClass*, int a, REGrConn* conn) {
    const double dx = conn->x2 - conn->x1;
    const double dy = conn->y2 - conn->y1;
    double len = std::sqrt(dx * dx + dy * dy);
    // Coinciding centres would divide by zero; with length 1 the bend falls on the shared centre.
    if (len == 0)
        len = 1;
    REGrSegment* bend = model->adopt(new REGrSegment(conn));
    bend->x = conn->x1 + dx / 2 - a * 64 * dy / len;
    bend->y = conn->y1 + dy / 2 + a * 64 * dx / len;
}

// Two bends to the right of the box carry a connector back to it. For a 100 by 80 box at (0, 0),
// `a` 0 gives (150, 60) and (150, 20); `a` 1 gives (166, 100) and (166, -20), a wider loop round
// the first.
void REGrid::addLoopBends(REGrClass* box, int a, REGrConn* conn) {
    const double cx = box->x + box->width / 2;
    const double cy = box->y + box->height / 2;
    const double x = cx + box->width + a * 16;
    REGrSegment* first = model->adopt(new REGrSegment(conn));
    first->x = x;
    first->y = cy + box->height / 4 + a * 40;
    REGrSegment* second = model->adopt(new REGrSegment(conn));
    second->x = x;
    second->y = cy - box->height / 4 - a * 40;
}
