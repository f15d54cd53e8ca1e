// `CompCollection`, one diagram in drawable form: at once the picture its
// components draw in and the content model that owns them. The content
// model's record factories come here; the collections of the diagram types
// decide which component class and shape each component type gets.
#pragma once

#include "content/FIGraph.h"
#include "foundation/CVList.h"
#include "graphics/FPoint.h"
#include "graphics/GrPicture.h"
#include "repository/Diagram.h"

#include <unordered_set>
#include <vector>

class Brush;
class CompLabel;
class ConfigVersion;
class EditorComponent;
class EditorConnector;
class EGraphNode;
class EditorCoNode;
class EditorNode;
class EditorSegment;
class FontColor;
class ItemFinder;
class LabelFact;
class Pen;

class CompCollection : public GrPicture, public FIGraph {
public:
    // The drawing attributes stay the creator's.
    CompCollection(FontColor* normalFont, FontColor* normalFocusFont, FontColor* boldFont, FontColor* boldFocusFont,
                   FontColor* annotationFont, FontColor* annotationFocusFont, Brush* fillBrush, Brush* hollowBrush,
                   Brush* handleBrush, Pen* solidPen, Pen* dashedPen);
    // The content goes first, each component deselecting itself while the
    // selection lists still exist.
    ~CompCollection() override;

    // The picture lets go of the leaving components' objects in one go.
    void unload() override;
    // The texts measure again for the device and zoom, then the components.
    virtual void refresh();
    // Interactive creation belongs to the diagram types: posts an error here.
    virtual FINode* createNode(const String& type, const FPoint& point);
    virtual FIConnector* createConnector(const String& type, const FPoint& point, FIGraphComponent* from,
                                         FIGraphComponent* to);
    virtual FIConnectedNode* createConnectedNode(const String& type, const FPoint& point, FIGraphComponent* owner);
    virtual FISegment* newSegment(const String& type, const FPoint& point, FIConnector* connector,
                                  FISegment* previous);
    virtual FILabel* labelFromRecord(const CompLabel& record, int copy) = 0;
    // The new label joins the component's label list.
    virtual FILabel* createLabel(FIComponent* component, LabelFact* fact) = 0;
    virtual ORB_Sequence<Diagram> diagrams();
    virtual FISegment* segmentFromRecord(const Segment& record, int copy);
    virtual FIConnector* connectorFromRecord(const Connector& record, int copy);
    virtual FINode* nodeFromRecord(const Node& record, int copy);
    // Without a factory of the diagram type a connected node stays a plain
    // content-model object, which is no component.
    virtual FIConnectedNode* connectedNodeFromRecord(const ConnectedNode& record, int copy);

    FILabel* makeLabel(const CompLabel& handle, int copy) override;
    FINode* makeNode(const Node& handle, int copy) override;
    FIConnector* makeConnector(const Connector& handle, int copy) override;
    FIConnectedNode* makeConnectedNode(const ConnectedNode& handle, int copy) override;
    FISegment* makeSegment(const Segment& handle, int copy) override;

    // Nodes, then connectors, then the connected nodes that are components.
    int componentCount();
    EditorComponent* componentAt(int index);
    // Every component from the model, shown; then `refresh`.
    void layoutAll();
    // While `layoutAll` places the components, whether it takes over the
    // re-attachment of the owner's connector ends, done once for each owner
    // after every component is placed (or sooner, `reattachTakenNow`): only
    // where the ends finally stand is drawn, and a node on a node would
    // otherwise re-attach them all each time it is placed or shown.
    bool reattachAfterLayout(EGraphNode* owner);
    // The re-attachments taken over so far, done now: before a node on a
    // node appears or moves without asking for one, so that each end meets
    // the nodes it met when its owner asked.
    void reattachTakenNow();
    void deselectAll();
    void storeAllIntoModel();
    // 0, or -1 when the repository refused and nothing changed.
    int propagateItemRename(ItemFinder& finder, const Item& item, const String& newName, int flag,
                            const ConfigVersion& configuration);

    CVList<EditorNode> selectedNodes;
    CVList<EditorConnector> selectedConnectors;
    CVList<EditorSegment> selectedSegments;
    CVList<EditorCoNode> selectedConnectedNodes;
    // Borrowed, never changed.
    FontColor* normalFont;
    FontColor* normalFocusFont;
    FontColor* boldFont;
    FontColor* boldFocusFont;
    FontColor* annotationFont;
    FontColor* annotationFocusFont;
    Brush* fillBrush;
    Brush* hollowBrush;
    Brush* handleBrush;
    Pen* solidPen;
    Pen* dashedPen;

private:
    // The components in index order, taken once.
    CVList<EditorComponent> allComponents();

    bool layingOut = false;
    std::vector<EGraphNode*> toReattach;
    std::unordered_set<EGraphNode*> reattachTaken;
};
