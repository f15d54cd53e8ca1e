// The collections of the class diagram (`CADCompCollection`) and of the
// class communication diagram (`CCDCompCollection`): per component type
// the component class and its shape, for interactive creation and for the
// records of a loaded diagram, and the label class of every label. The
// class diagram collection is also the dictionary of the class definitions
// its class symbols open, and takes them along when it unloads, saves or
// follows an item rename.
#pragma once

#include "diagram/CompCollection.h"
#include "diagram/DiagramCollection.h"

class CompFact;
class GrLabeledLine;
class GrNode;
class NodeConoFact;

class CADCompCollection : public DiagramCollection, public CompCollection {
public:
    CADCompCollection(FontColor* normalFont, FontColor* normalFocusFont, FontColor* boldFont,
                      FontColor* boldFocusFont, FontColor* annotationFont, FontColor* annotationFocusFont,
                      Brush* fillBrush, Brush* hollowBrush, Brush* handleBrush, Pen* solidPen, Pen* dashedPen);
    // The components go before the dictionary, so that the class symbols
    // give their loans back while it exists.
    ~CADCompCollection() override;

    // The class definition read of the dictionary beside the diagram's load.
    using DiagramCollection::load;
    using FIGraph::load;

    FINode* createNode(const String& type, const FPoint& point) override;
    FIConnector* createConnector(const String& type, const FPoint& point, FIGraphComponent* from,
                                 FIGraphComponent* to) override;
    FIConnectedNode* createConnectedNode(const String& type, const FPoint& point, FIGraphComponent* owner) override;
    FILabel* labelFromRecord(const CompLabel& record, int copy) override;
    FILabel* createLabel(FIComponent* component, LabelFact* fact) override;
    // The diagram, then the class definition of each class symbol that
    // holds one lent.
    ORB_Sequence<Diagram> diagrams() override;
    FIConnector* connectorFromRecord(const Connector& record, int copy) override;
    FINode* nodeFromRecord(const Node& record, int copy) override;
    FIConnectedNode* connectedNodeFromRecord(const ConnectedNode& record, int copy) override;

    void unload() override;
    // The lent class definitions are saved first; one that fails stops it.
    int save() override;
    void propagateItemChanges(const Item& item, const String& newName, const ORB_Sequence<ItemChange>& itemChanges,
                              const ORB_Sequence<FileChange>& fileChanges) override;

    // Each a new shape of this picture, or null after error 251001, 251002
    // or 251003.
    GrNode* nodeShape(NodeConoFact* fact, const FPoint& point);
    GrLabeledLine* connectorShape(CompFact* fact, const String& startType);
    GrNode* connectedNodeShape(NodeConoFact* fact, const FPoint& point);

    String startMultKind;
    String endMultKind;

private:
    FILabel* makeLabelFor(const String& labelType, const String& ownerType, FIComponent* component,
                          LabelFact* fact, const CompLabel* record, int copy);
    FINode* makeNodeOf(NodeConoFact* fact, GrNode* shape, const Node* record, int copy);
    FIConnector* makeConnectorOf(CompFact* fact, GrLabeledLine* line, const Connector* record, int copy,
                                 const FPoint& point, FIGraphComponent* from, FIGraphComponent* to);
};

class CCDCompCollection : public CompCollection {
public:
    using CompCollection::CompCollection;

    FINode* createNode(const String& type, const FPoint& point) override;
    FIConnector* createConnector(const String& type, const FPoint& point, FIGraphComponent* from,
                                 FIGraphComponent* to) override;
    FILabel* labelFromRecord(const CompLabel& record, int copy) override;
    FILabel* createLabel(FIComponent* component, LabelFact* fact) override;
    FIConnector* connectorFromRecord(const Connector& record, int copy) override;
    FINode* nodeFromRecord(const Node& record, int copy) override;

    GrNode* nodeShape(NodeConoFact* fact, const FPoint& point);
    GrLabeledLine* connectorShape(CompFact* fact);
};
