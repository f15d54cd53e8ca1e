// The link lines of object diagrams, the instance-level twins of the
// association lines: `LinkConnector` between two instances,
// `NLinkConnector` from an n-ary link node to one instance,
// `QualLinkConnector` with a qualifier box. They show role names with a
// stereotype prefix and qualify each role by the class of the opposite
// instance; they have no multiplicity.
#pragma once

#include "diagram/EditorConnector.h"
#include "diagram/LabelOrder.h"

class GrCadAssoc;
class GrText;

class LinkConnector : public EditorConnector {
public:
    using EditorConnector::EditorConnector;
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    void labelAdded(FILabel* label) override;
    void storeIntoModel() override;
    void loadFromModel() override;
    FILabel* nameLabel(FILabel* label) override;
    FILabel* otherLabel(FILabel* label) override;

    virtual void updateStereotypes();

    GrCadAssoc* assocLine();
    FILabel* startRoleLabel();
    FILabel* endRoleLabel();
    FILabel* lineLabel() { return EditorConnector::nameLabel(nullptr); }

protected:
    // The line's label, then the start role, then the end role.
    virtual LabelOrder labelOrder();
    // The role's prefix: the property's value between guillemets.
    static void setStereotype(GrText* role, const String& value);
};

class NLinkConnector : public LinkConnector {
public:
    using LinkConnector::LinkConnector;
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    void labelAdded(FILabel* label) override;
    void updateStereotypes() override;
    FILabel* nameLabel(FILabel* label) override { return EditorComponent::nameLabel(label); }
    FILabel* otherLabel(FILabel* label) override { return EditorComponent::otherLabel(label); }
};

class QualLinkConnector : public LinkConnector {
public:
    using LinkConnector::LinkConnector;
    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    void labelAdded(FILabel* label) override;
    void labelTextChanged(FILabel* label) override;
    void storeIntoModel() override;
    void endSegmentMoved() override;

    FILabel* qualifierLabel();

protected:
    // The qualifier last.
    LabelOrder labelOrder() override;
};
