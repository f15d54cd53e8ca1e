// `DFDCompCollection`, the collection of a data flow diagram ("DFD"): which
// component class and shape each of its types gets, and which label class
// each label. Its connected-node records stay plain content-model objects.
#pragma once

#include "diagram/CompCollection.h"

class CompFact;
class GrLabeledLine;
class GrNode;
class NodeConoFact;

class DFDCompCollection : public CompCollection {
public:
    using CompCollection::CompCollection;

    FINode* createNode(const String& type, const FPoint& point) override;
    FIConnector* createConnector(const String& type, const FPoint& point, FIGraphComponent* from,
                                 FIGraphComponent* to) override;
    FILabel* labelFromRecord(const CompLabel& record, int copy) override;
    FILabel* createLabel(FIComponent* component, LabelFact* fact) override;
    FIConnector* connectorFromRecord(const Connector& record, int copy) override;
    FINode* nodeFromRecord(const Node& record, int copy) override;

    // Null, with the error of the kind posted, for a type that is not the
    // diagram's.
    GrNode* nodeShape(NodeConoFact* fact, const String& type, const FPoint& point);
    GrLabeledLine* connectorShape(CompFact* fact, const String& type);

private:
    FILabel* makeTypedLabel(FIComponent* owner, const String& labelType, LabelFact* fact, const CompLabel* record,
                            int copy);
};
