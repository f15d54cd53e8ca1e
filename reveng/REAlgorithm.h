// `REAlgorithm`, a placement that fills a save's layout model with
// generated diagrams.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "foundation/String.h"

class REClass;
class REConn;
class REGrDiagram;
class REGrModel;

class REAlgorithm {
public:
    virtual ~REAlgorithm();
    virtual void place(REGrModel* model) = 0;

    // A new diagram named by the run's prefix and `suffix`, with the least
    // number appended that makes the name unique in the model.
    REGrDiagram* newDiagram(REGrModel* model, const String& suffix);

    // The classes of the model's run, in component order; none without a
    // run.
    static std::vector<REClass*> classesOf(const REGrModel* model);

    // Whether a class takes part in a placement: one in no run (taken out by
    // whichever door) is left out as a deleted one is, since its matrix is
    // written with its run's texts and only a run's classes are measured.
    static bool placeable(const REClass* cls);
    // Whether a connection joins two such classes; one that lost a class
    // takes no part in any placement.
    static bool joins(const REConn* conn);

private:
    // The names of the model's diagrams, which every new name is checked
    // against.
    const REGrModel* namesOf = nullptr;
    std::unordered_set<std::string> names;
};
