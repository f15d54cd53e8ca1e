// `EditorComponent`, the drawable side of every diagram component: nodes,
// connectors, segments and connected nodes. Each concrete class is at once
// one of these and one content-model object, which the content model owns;
// the component reaches that side through `fiPart`. It draws nothing itself:
// the shapes belong to the subclasses.
#pragma once

#include "foundation/CVList.h"
#include "foundation/IdentSet.h"
#include "foundation/RTTI.h"
#include "foundation/String.h"
#include "graphics/FLineSegment.h"
#include "graphics/FPoint.h"

class Brush;
class CompCollection;
class CompFact;
class EditorConnector;
class EditorCoNode;
class EditorLabel;
class FIComponent;
class FIGraphComponent;
class FILabel;
class GrSelection;

class EditorComponent : public virtual RTTI {
public:
    explicit EditorComponent(CompFact* fact);
    EditorComponent(const EditorComponent&) = delete;
    EditorComponent& operator=(const EditorComponent&) = delete;
    ~EditorComponent() override;
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    // Enlists a visible component without handles; subclasses add the
    // handles.
    virtual void select();
    virtual void show();
    virtual void hide();
    virtual void redraw();
    virtual void showLabels();
    virtual void hideLabels();
    // Over a copy of the label list; labels without a text are skipped.
    virtual void redrawLabels();
    virtual void labelHook() {}
    virtual int contains(const FPoint& point) = 0;
    virtual int containsInside(const FPoint&) { return 0; }
    virtual int hasLabels();
    virtual int isAuxiliary() { return 0; }
    // The only label, or null; the point serves connectors.
    virtual FILabel* singleLabel(const FPoint& point);
    virtual void labelAdded(FILabel*) {}
    virtual void labelTextChanged(FILabel*) {}
    virtual void placeLabels() {}
    // One label of each type the fact asks for, none for segment labels.
    virtual void createMissingLabels();
    virtual CVList<FIComponent> subComponents(int& flag);
    // The visible connectors and connected nodes hanging on this, each once.
    virtual void collectRelated(IdentSet<EditorConnector>& connectors, IdentSet<EditorCoNode>& connectedNodes);
    virtual void relocateConnectedNodes();
    virtual void commitLabelTexts();
    virtual void refreshLabelTexts();
    virtual void storeIntoModel();
    virtual void loadFromModel();
    virtual FIGraphComponent* graphPart();
    virtual FIGraphComponent* attachmentPart();
    virtual FIComponent* fiPart() = 0;
    virtual FIComponent* labelOwner() = 0;
    // The other's displayed texts into the labels of the same types; the
    // model values wait for `commitLabelTexts`.
    virtual void copyLabelTexts(EditorComponent* other);
    // What `copyLabelTexts` gives a label of this from one of the other's.
    virtual String copiedText(EditorLabel*, EditorLabel* from);
    virtual FPoint borderPoint(const FLineSegment& segment);
    // Where a connector end aimed at the point meets this; flag 1 for the
    // connector's end, 0 for its start.
    virtual FPoint attachPoint(const FPoint& point, int flag);
    // May move the point to where the component takes it; 0 refuses it.
    virtual int acceptsPoint(FPoint&) { return 1; }
    virtual void remeasure() {}
    virtual FILabel* nameLabel(FILabel* label);
    virtual FILabel* otherLabel(FILabel* label);
    // The selection list holds the component while it is visible and
    // selected.
    virtual void setVisible(int flag);
    virtual void enlistSelected() = 0;
    virtual void delistSelected() = 0;

    // The collection whose content holds the label owner, or null.
    CompCollection* collection();
    String componentType();
    Brush* selectionBrush();
    void setSelection(GrSelection* handles) { selection = handles; }
    // Hides and deletes the handles; delists a visible component.
    void deselect();

    // The drawable side of a content-model component, or null.
    static EditorComponent* of(FIComponent* component);
    // The label's text object, or null when it is no `EditorLabel`.
    static EditorLabel* drawable(FILabel* label);

    int visible = 0;
    // Owned; present exactly while selected.
    GrSelection* selection = nullptr;
    // Not owned.
    CompFact* fact = nullptr;
};
