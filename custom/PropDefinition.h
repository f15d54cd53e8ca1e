// `PropDefinition`, a property definition of the "prop" database: a long
// name, an interface class and options (texts the scripts interpret), and
// member definitions it does not own.
#pragma once

#include "custom/CustDefinition.h"
#include "foundation/CVList.h"

class PropDefinition : public CustDefinition {
public:
    PropDefinition();
    PropDefinition(const String& definitionName, const String& longText, const String& cls,
                   const String& options, const CVList<PropDefinition>& members);
    // Leaves every member set that holds it.
    ~PropDefinition() override;
    void* castTo(const std::type_info& type) override;

    void removeMember(CustDefinition* member) override;
    // Replace the members, or add one after them.
    void setMembers(const CVList<PropDefinition>& members);
    void addMember(PropDefinition* member);

    String longName;
    String ifClass;
    String ifOptions;
    // Read freely; written through setMembers and addMember, which note
    // each member so that it leaves the set when it goes.
    CVList<PropDefinition> memberSet;

private:
    void noteMembers();

    // Every definition of the process, so that one that goes finds the
    // sets it is in.
    PropDefinition* previousLive_ = nullptr;
    PropDefinition* nextLive_ = nullptr;
    static PropDefinition* firstLive_;
    // Whether it was ever made a member; most never are, and go without a
    // search.
    bool isMember_ = false;
};
