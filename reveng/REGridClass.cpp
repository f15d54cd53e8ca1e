/*
 * Places cells round one another by following their neighbour links. `expand` has a cell place its
 * unplaced neighbours and then goes on to theirs; for each one `nextPosition` supplies a free spot
 * and `chooseNeighbour` decides who gets it. Sides 1 to 4 are the quadrants round a cell, and 0
 * means that no cell or spiral assigned one. Occupancy lives in the grid, so a position must be
 * put there before the next one is sought.
 */
#include "reveng/REGridClass.h"

#include "reveng/REGrClass.h"
#include "reveng/REGrid.h"

#include <utility>
#include <vector>

REGridClass::REGridClass(REGrid* owner, REGrClass* b) : grid(owner) {
    if (owner)
        owner->cells.append(this);
    if (b)
        b->setGridCell(this);
}

REGridClass::~REGridClass() {
    // A pair is recorded once, so each slot is sought from both ends: the
    // grid destroys its cells from the last.
    while (outgoing.count() > 0) {
        REGridClass* other = outgoing.last();
        outgoing.removeLast();
        other->incoming.removeNearEnd(this);
    }
    while (incoming.count() > 0) {
        REGridClass* other = incoming.last();
        incoming.removeLast();
        other->outgoing.removeNearEnd(this);
    }
    if (grid)
        grid->cells.removeNearEnd(this);
    if (box)
        box->setGridCell(nullptr);
}

template <class Visit> void REGridClass::forNeighbours(Visit visit) const {
    for (int i = 0; i < outgoing.count(); ++i)
        visit(outgoing[i]);
    for (int i = 0; i < incoming.count(); ++i)
        visit(incoming[i]);
}

void REGridClass::addNeighbour(REGridClass* other) {
    outgoing.append(other);
    other->incoming.append(this);
}

bool REGridClass::isNeighbour(const REGridClass* other) const {
    return outgoing.contains(other) || incoming.contains(other);
}

void REGridClass::expand() {
    // Each entry: a cell and the index of its next neighbour, outgoing ones
    // first.
    std::vector<std::pair<REGridClass*, int>> stack;
    if (placeNeighbours())
        stack.emplace_back(this, 0);
    while (!stack.empty()) {
        auto& [cell, next] = stack.back();
        const int out = cell->outgoing.count();
        REGridClass* neighbour = nullptr;
        while (!neighbour && next < out + cell->incoming.count()) {
            // One index runs through both lists: with two outgoing neighbours, index 2 is the
            // first incoming one.
            REGridClass* n = next < out ? cell->outgoing[next] : cell->incoming[next - out];
            ++next;
            if (!n->expanded)
                neighbour = n;
        }
        if (!neighbour)
            stack.pop_back();
        else if (neighbour->placeNeighbours())
            stack.emplace_back(neighbour, 0);
    }
}

bool REGridClass::placeNeighbours() {
    expanded = 1;
    pending = 0;
    forNeighbours([&](const REGridClass* n) { pending += !n->placed; });
    // Stopping here strands nobody: a neighbour placed by another cell is expanded from that cell,
    // which is on the stack for it.
    if (pending < 1)
        return false;
    // The limit is 6 for a cell with a side, because two of the eight spiral positions point back
    // and are refused. Dividing spreads few neighbours out: 2 pending of 8 gives step 4, so
    // indexes 0 and 4 put them in opposite quadrants.
    const int k = spiralLimit();
    if (pending < k)
        spiralStep = k / pending;
    while (pending > 0) {
        int c, r, s;
        nextPosition(c, r, s);
        REGridClass* chosen = chooseNeighbour(opposite(s));
        if (!chosen)
            break;
        chosen->column = c;
        chosen->row = r;
        chosen->side = s;
        chosen->placed = 1;
        // The index has already moved past the position just used. If 0 was used with step 4, it
        // is 4 now and the neighbour's own spiral starts at 6.
        chosen->spiralIndex = (spiralIndex + 2) % 8;
        grid->put(c, r);
        --pending;
    }
    return true;
}

// Walks eight positions per ring, two for each quadrant, with `b` as the ring's distance. Indexes
// 0 and 1 both mean one column and one row on; index 8 means one column and two rows on, index 9
// the reverse. The position is only reported, so the caller has to occupy it.
void REGridClass::nextPosition(int& c, int& r, int& s) {
    const int k = spiralLimit();
    for (;;) {
        const int index = spiralIndex;
        const int b = index / 8 + 1;
        switch (index % 8) {
        case 0:
            c = column + 1, r = row + b, s = 1;
            break;
        case 1:
            c = column + b, r = row + 1, s = 1;
            break;
        case 2:
            c = column + b, r = row - 1, s = 2;
            break;
        case 3:
            c = column + 1, r = row - b, s = 2;
            break;
        case 4:
            c = column - 1, r = row - b, s = 3;
            break;
        case 5:
            c = column - b, r = row - 1, s = 3;
            break;
        case 6:
            c = column - b, r = row + 1, s = 4;
            break;
        default:
            c = column - 1, r = row + b, s = 4;
            break;
        }
        // When the step would wrap into the next turn, it is refitted to what is still pending.
        // Four neighbours of a cell without a side start with step 2; at index 6 one is left, and
        // the step becomes 8.
        if (pending > 0 && (index + spiralStep) % 8 < index % 8 && pending < k)
            spiralStep = k / pending;
        spiralIndex += spiralStep;
        if (isFree(c, r, s))
            return;
    }
}

// A cell on side 1 of its placer refuses side 3, the quadrant that leads back. A cell with side 0
// refuses none.
bool REGridClass::isFree(int c, int r, int s) const {
    return opposite(s) != side && !grid->at(c, r);
}

REGridClass* REGridClass::chooseNeighbour(int q) {
    REGridClass* best = nullptr;
    int bestScore = 0, bestTie = 0;
    forNeighbours([&](const REGridClass* cn) {
        REGridClass* candidate = const_cast<REGridClass*>(cn);
        if (candidate->placed)
            return;
        int counts[5] = {0, 0, 0, 0, 0};
        candidate->sideCounts(this, counts);
        const int score = counts[q];
        const int tie = counts[1] + counts[2] + counts[3] + counts[4] - score;
        // The fewest placed neighbours on side `q` wins, then the most on the other sides; on a
        // full tie the first one found stays.
        if (!best || score < bestScore || (score == bestScore && tie > bestTie)) {
            best = candidate;
            bestScore = score;
            bestTie = tie;
        }
    });
    return best;
}

void REGridClass::sideCounts(const REGridClass* except, int counts[5]) const {
    forNeighbours([&](const REGridClass* n) {
        if (n == except || !n->placed)
            return;
        const int dx = n->column - column;
        const int dy = n->row - row;
        // Neighbours on an axis need a quadrant too: straight along the row (dx 2, dy 0) counts as
        // 2, straight along the column (dx 0, dy 3) as 4.
        const int s = dx > 0 ? (dy > 0 ? 1 : 2) : (dy < 0 ? 3 : 4);
        ++counts[s];
    });
}

int REGridClass::opposite(int s) {
    switch (s) {
    case 1:
        return 3;
    case 2:
        return 4;
    case 3:
        return 1;
    case 4:
        return 2;
    default:
        return 0;
    }
}
