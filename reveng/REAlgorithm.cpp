/*
 * Serves placements with the parts of a run that can be laid out and with uniquely named diagrams
 * to put them in. The names in use are read from the model when newDiagram first meets it, and
 * newDiagram adds each name it gives out.
 */
#include "reveng/REAlgorithm.h"

#include "reveng/REClass.h"
#include "reveng/REConn.h"
#include "reveng/REDiagram.h"
#include "reveng/REGrDiagram.h"
#include "reveng/REGrModel.h"

REAlgorithm::~REAlgorithm() = default;

REGrDiagram* REAlgorithm::newDiagram(REGrModel* model, const String& suffix) {
    if (namesOf != model) {
        namesOf = model;
        names.clear();
        for (int i = 0; i < model->diagrams.count(); ++i)
            names.insert(model->diagrams[i]->name.chars());
    }
    String base = model->run ? model->run->namePrefix : String();
    base += suffix;
    String candidate = base;
    for (int n = 1; names.count(candidate.chars()) > 0; ++n) {
        // Each try starts again from the base, so with "Ax" and "Ax1" taken the result is "Ax2",
        // not "Ax12".
        candidate = base;
        candidate += std::to_string(n).c_str();
    }
    REGrDiagram* diagram = model->adopt(new REGrDiagram(model));
    diagram->name = candidate;
    names.insert(candidate.chars());
    return diagram;
}

bool REAlgorithm::placeable(const REClass* cls) {
    return cls && cls->reDiagram;
}

bool REAlgorithm::joins(const REConn* conn) {
    return placeable(conn->start) && placeable(conn->end);
}

std::vector<REClass*> REAlgorithm::classesOf(const REGrModel* model) {
    std::vector<REClass*> classes;
    if (!model || !model->run)
        return classes;
    const CVList<REComp>& comps = model->run->reCompSet;
    // Kind code 1 is REClass's answer, which is what makes the static cast valid.
    for (int i = 0; i < comps.count(); ++i)
        if (comps[i]->kindCode() == 1)
            classes.push_back(static_cast<REClass*>(comps[i]));
    return classes;
}
