// `RESimplePlacement`, the tree placement: one top-down diagram per root
// of an inheritance hierarchy, with rakes, then one diagram per class that
// needs one, showing the end classes of its outgoing associations in a
// column to its right.
#pragma once

#include "reveng/REAlgorithm.h"

class REClass;
class REGrClass;

class RESimplePlacement : public REAlgorithm {
public:
    ~RESimplePlacement() override;
    void place(REGrModel* model) override;
    virtual void placeClasses(REGrModel* model);

    void placeTrees(REGrModel* model);
    // The class's box at (x, y) with its subtree; `width` and `height`
    // answer the subtree's extent.
    REGrClass* placeTree(REGrDiagram* diagram, double x, double y, REClass* cls, double& width,
                         double& height, int isChild);
    void placeClass(REGrDiagram* diagram, REClass* cls);
    double assocSpan(REClass* cls);

protected:
    // A new box of the class made for the model.
    REGrClass* newBox(REGrDiagram* diagram, REClass* cls, bool folded);
    // Whether the class's own "is_folded" property says "1".
    static bool foldedByProperty(REClass* cls);

    REGrModel* model = nullptr;
};
