// `REGrDiagram`, one generated class diagram: its name, its boxes and the
// upper-left corner every position is written relative to.
#pragma once

#include <ostream>

#include "foundation/CVList.h"
#include "reveng/REObject.h"

class REGrClass;
class REGrModel;

class REGrDiagram : public REObject {
public:
    // Appended to the model's diagrams.
    explicit REGrDiagram(REGrModel* model);
    ~REGrDiagram() override;

    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;
    String kindTag() const override;

    // The least x and y of every point of its boxes, rakes, connectors and
    // bends.
    void computeUpperLeft();
    int write(std::ostream& out);

    void setModel(REGrModel* model);
    void addBox(REGrClass* box);
    void removeBox(REGrClass* box);

    String name;
    double upperLeftX = 0;
    double upperLeftY = 0;
    REGrModel* model = nullptr;
    CVList<REGrClass> boxes;
};
