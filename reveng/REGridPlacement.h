// `REGridPlacement`, the grid placement: the tree diagrams of the tree
// placement, then diagrams of up to ClassesPerCAD classes each, chosen by
// how they are associated, placed on a grid round each other with the end
// classes of their associations as folded neighbour boxes.
#pragma once

#include <unordered_set>

#include "foundation/CVList.h"
#include "reveng/RESimplePlacement.h"

class REGrid;

class REGridPlacement : public RESimplePlacement {
public:
    REGridPlacement();
    ~REGridPlacement() override;
    void placeClasses(REGrModel* model) override;

    void placeGridDiagram(REGrModel* model);
    REClass* selectClass(REGrid& grid);
    // The associations of the class whose other class has a cell in the
    // grid (`inner`), or has none.
    int countAssociations(REClass* cls, REGrid& grid, bool inner);
    REGrClass* addClassBox(REGrDiagram* diagram, REClass* cls, REGrid& grid);
    void addNeighbourBoxes(REGrDiagram* diagram, REGrid& grid);
    void computeCellSize(REGrid& grid);

    CVList<REClass> placedClasses;
    CVList<REClass> candidates;
    CVList<REClass> bestCandidates;
    CVList<REGrClass> pendingBoxes;

private:
    void markPlaced(REClass* cls);
    std::unordered_set<const REClass*> placedIndex;
};
