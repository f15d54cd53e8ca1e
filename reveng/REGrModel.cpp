/*
 * Owns the objects made for one layout and writes its diagrams in list order. Placement code hands
 * objects over through `adopt`, and the destructor deletes them before the model lets go of its
 * diagrams and its run.
 */
#include "reveng/REGrModel.h"

#include "reveng/REDiagram.h"
#include "reveng/REGrDiagram.h"
#include "reveng/RELink.h"

namespace {
using DiagramLink = RELink<REGrModel, REGrDiagram, &REGrModel::diagrams, &REGrDiagram::model>;
} // namespace

REGrModel::REGrModel(REDiagram* owner) {
    setRun(owner);
}

REGrModel::~REGrModel() {
    // The objects unlink themselves from what is still alive, so the last
    // made goes first.
    while (!made.empty()) {
        // Bends are adopted after their connector, for example, so they are deleted while it still
        // exists.
        REObject* object = made.back();
        made.pop_back();
        delete object;
    }
    DiagramLink::clear(this);
    setRun(nullptr);
}

const std::type_info& REGrModel::typeInfo() const {
    return typeid(REGrModel);
}

void* REGrModel::castTo(const std::type_info& type) {
    return RTTI::castThrough<REGrModel, REObject>(this, type);
}

String REGrModel::kindTag() const {
    return "modl";
}

int REGrModel::write(std::ostream& out) {
    if (written)
        return 0;
    markWritten();
    for (int i = 0; i < diagrams.count(); ++i)
        if (const int answer = diagrams[i]->write(out))
            return answer;
    return 0;
}

// Keeps run and model one-to-one. The old link goes first, so setting the same run again finds
// `grModel` null and does not treat this model as a displaced one.
void REGrModel::setRun(REDiagram* owner) {
    if (run && run->grModel == this)
        run->grModel = nullptr;
    run = owner;
    if (owner) {
        if (owner->grModel)
            owner->grModel->run = nullptr;
        owner->grModel = this;
    }
}

void REGrModel::addDiagram(REGrDiagram* diagram) {
    DiagramLink::add(this, diagram);
}

void REGrModel::removeDiagram(REGrDiagram* diagram) {
    DiagramLink::remove(this, diagram);
}
