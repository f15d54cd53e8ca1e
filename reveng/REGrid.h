// `REGrid`, the cells of one grid diagram: their occupancy by column and
// row, their placement round each other, their positions and the routing
// of the connectors between their boxes.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "foundation/CVList.h"

class REClass;
class REGrClass;
class REGridClass;
class REGrModel;

class REGrid {
public:
    REGrid() = default;
    // Destroys its cells.
    ~REGrid();
    REGrid(const REGrid&) = delete;
    REGrid& operator=(const REGrid&) = delete;

    // A cell for the box, unless the box's class has one already.
    REGridClass* add(REGrClass* box);
    bool contains(const REClass* cls) const;
    REGridClass* find(const REClass* cls) const;
    void put(int column, int row);
    bool at(int column, int row) const;
    // Connectors between the boxes of the associations within the grid;
    // the cells they join become neighbours.
    void connect(REGrModel* model);
    void layout();
    void placeCells();
    void computePositions();
    void routeConnectors();
    void addStraightBend(REGrClass* from, REGrClass* to, int a, class REGrConn* conn);
    void addLoopBends(REGrClass* box, int a, class REGrConn* conn);

    double cellWidth = 0;
    double cellHeight = 0;
    CVList<REGridClass> cells;

private:
    static std::string key(int column, int row);
    std::unordered_set<std::string> occupied;
    std::unordered_map<const REClass*, REGridClass*> cellOf;
    REGrModel* model = nullptr;
};
