// `REGridClass`, the cell of one box in a grid diagram: its column and
// row, the quadrant it was put in relative to the cell that placed it, its
// walk round the spiral of free positions, and its neighbours (each pair
// recorded once: outgoing on one side, incoming on the other).
#pragma once

#include "foundation/CVList.h"

class REGrClass;
class REGrid;

class REGridClass {
public:
    // Appended to the grid's cells; the box's cell.
    REGridClass(REGrid* grid, REGrClass* box);
    // Leaves its neighbours, its grid and its box.
    ~REGridClass();
    REGridClass(const REGridClass&) = delete;
    REGridClass& operator=(const REGridClass&) = delete;

    void addNeighbour(REGridClass* other);
    bool isNeighbour(const REGridClass* other) const;
    // Places the neighbours not yet placed round this cell, then expands
    // them, depth first, with a stack of its own: chains of any length.
    void expand();
    // The next free position of the spiral round this cell.
    void nextPosition(int& column, int& row, int& side);
    bool isFree(int column, int row, int side) const;
    // The unplaced neighbour that fits best on side `side`.
    REGridClass* chooseNeighbour(int side);
    // Per side 1 to 4, this cell's placed neighbours other than `except`.
    void sideCounts(const REGridClass* except, int counts[5]) const;
    static int opposite(int side);

    int column = 0;
    int row = 0;
    int connectorCounter = 0;
    int placed = 0;
    int side = 0;
    int pending = 0;
    int spiralIndex = 0;
    int spiralStep = 1;
    int expanded = 0;
    int routed = 0;
    CVList<REGridClass> outgoing;
    REGrid* grid = nullptr;
    REGrClass* box = nullptr;
    CVList<REGridClass> incoming;

private:
    // Marks the cell expanded and places its unplaced neighbours round it;
    // whether its neighbours are to be expanded in turn.
    bool placeNeighbours();
    int spiralLimit() const { return side != 0 ? 6 : 8; }
    template <class Visit> void forNeighbours(Visit visit) const;
};
