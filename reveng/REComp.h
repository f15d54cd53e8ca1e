// `REComp`, a component of one reverse-engineering run: a measured size,
// its labels (not owned: each is a component of the run itself) and its
// properties (owned). Lookups search from the last added, so the latest
// wins.
#pragma once

#include "foundation/CVList.h"
#include "reveng/REObject.h"

class REDiagram;
class RELabel;
class REProperty;

class REComp : public REObject {
public:
    // Appends itself to the run's components; a run is required.
    explicit REComp(REDiagram* diagram);
    // Leaves its run; its labels stay, owned by nobody; its properties go.
    ~REComp() override;

    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;
    String kindTag() const override;
    virtual int kindCode() const;
    virtual void calcSize();
    virtual RELabel* setLabel(const String& name, const String& value);
    virtual REProperty* setProp(const String& name, const String& value, const String& item);
    virtual RELabel* findLabel(const String& name);
    virtual REProperty* findProp(const String& name, const String& item);

    // "de" and "pe" are the name of the shown item, "cl" its type.
    static String normalisedItem(const String& item);

    void setReDiagram(REDiagram* diagram);
    // Refused with ERROR 210120 (label, component) when the label is this
    // component or one of its owners: the label requests that go to the
    // owner would then never end. Nothing changes then.
    void addReLabel(RELabel* label);
    // Whether the label may not belong to this component (see addReLabel);
    // when so, the message is posted.
    bool refusesOwnerOf(RELabel* label);
    void removeReLabel(RELabel* label);
    void addReProperty(REProperty* property);
    void removeReProperty(REProperty* property);

    // Told whenever the labels of this component or one of their names or
    // texts change.
    virtual void labelsChanged() {}

    // Whether a measured size is held.
    bool measured() const { return width > 0; }

    double width = 0;
    double height = 0;
    REDiagram* reDiagram = nullptr;
    CVList<RELabel> reLabelSet;
    CVList<REProperty> rePropertySet;
    // Where the component stands in its run's list: grows with every append,
    // so a later component has a greater one.
    long diagramOrder = 0;
};
