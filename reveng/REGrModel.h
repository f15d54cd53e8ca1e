// `REGrModel`, the layout of one save of a run: its generated diagrams in
// the order made, which is the order they are written.
#pragma once

#include <ostream>
#include <vector>

#include "foundation/CVList.h"
#include "reveng/REObject.h"

class REDiagram;
class REGrDiagram;

class REGrModel : public REObject {
public:
    // Becomes the run's layout model; a model the run had before keeps no
    // run.
    explicit REGrModel(REDiagram* run);
    // Destroys the objects a save made for it; unlinks itself.
    ~REGrModel() override;

    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;
    String kindTag() const override;

    // Every diagram in order; 0 or the first non-zero answer.
    int write(std::ostream& out);

    void setRun(REDiagram* run);
    void addDiagram(REGrDiagram* diagram);
    void removeDiagram(REGrDiagram* diagram);

    // `object`, made by a placement, is destroyed with the model.
    template <class T> T* adopt(T* object) {
        made.push_back(object);
        return object;
    }

    REDiagram* run = nullptr;
    CVList<REGrDiagram> diagrams;

private:
    std::vector<REObject*> made;
};
