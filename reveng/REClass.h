// `REClass`, a class of the model with its members, its generalizations
// both ways, its connections both ways, its clones and its boxes in the
// generated diagrams. Destroying it detaches all of these; none of them is
// destroyed with it.
#pragma once

#include <ostream>

#include "reveng/REComp.h"

class REAttrib;
class REConn;
class REGen;
class REGrClass;
class REMethod;

class REClass : public REComp {
public:
    explicit REClass(REDiagram* diagram);
    ~REClass() override;

    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;
    String kindTag() const override;
    int kindCode() const override;
    // The box with its name, attribute and method compartments, and the
    // folded box with the name alone.
    void calcSize() override;
    void labelsChanged() override;

    REAttrib* addAttrib(const String& text, const String& section);
    REMethod* addMethod(const String& text, const String& section);
    // One generalization per super class and overlapping flag: a later
    // class with both the same joins it.
    REGen* addGeneralization(REClass* superClass, int overlapping);
    // The "name" label's text, else the id.
    String getName();
    // Hides accessors and association attributes; stops at the first
    // message held by the collector.
    void detectAssocAndAccessors();

    int writeCDM(std::ostream& out);
    int writeLabels(std::ostream& out, const String& var);
    int writeProps(std::ostream& out, const String& var);

    void addReAttrib(REAttrib* attrib);
    void removeReAttrib(REAttrib* attrib);
    void addReMethod(REMethod* method);
    void removeReMethod(REMethod* method);
    void addAssocStart(REConn* conn);
    void removeAssocStart(REConn* conn);
    void addAssocEnd(REConn* conn);
    void removeAssocEnd(REConn* conn);
    void addGen(REGen* gen);
    void removeGen(REGen* gen);
    void addSuperGen(REGen* gen);
    void removeSuperGen(REGen* gen);
    void setCloneOf(REClass* original);
    void addClonedBy(REClass* clone);
    void removeClonedBy(REClass* clone);

    double foldedWidth = 0;
    double foldedHeight = 0;
    REClass* cloneOf = nullptr;
    CVList<REGrClass> grClassSet;
    CVList<REConn> assocStartSet;
    CVList<REMethod> reMethodSet;
    CVList<REGen> genSet;
    CVList<REGen> superGenSet;
    CVList<REConn> assocEndSet;
    CVList<REClass> clonedBySet;
    CVList<REAttrib> reAttribSet;
};
