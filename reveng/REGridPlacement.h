// `REGridPlacement`, the grid placement: the tree diagrams of the tree
// placement, then diagrams of up to ClassesPerCAD classes each, chosen by
// how they are associated, placed on a grid round each other with the end
// classes of their associations as folded neighbour boxes.
#pragma once

#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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
    // The classes to choose from, ranked as the choice goes: the most
    // associations with the grid's classes, then the most in all, then the
    // first in component order. Built once a save; a class leaves when it is
    // placed or gets a cell, and its associated classes move up as it does.
    struct Standing {
        int inner = 0;
        int total = 0;
        int order = 0;
        bool ranked = false;
    };
    using Rank = std::tuple<int, int, int>;
    static Rank rankOf(const Standing& standing);
    void rankClasses();
    void unrank(const REClass* cls);
    void raise(const REClass* cls);
    // Brings the ranking up to the grid's cells: the new ones leave it and
    // raise their associated classes; a grid begun anew lowers them again.
    void followGrid(const REGrid& grid);

    std::unordered_set<const REClass*> placedIndex;
    std::vector<REClass*> runClasses;
    std::unordered_map<const REClass*, Standing> standings;
    std::set<Rank> ranking;
    const REGrModel* rankedModel = nullptr;
    const REGrid* followedGrid = nullptr;
    int followedCells = 0;
    std::vector<const REClass*> raised;
    std::vector<const REClass*> celled;
};
