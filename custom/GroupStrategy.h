// `GroupStrategy` ("group"): other strategies in order; a lookup lists its
// members, nested groups expanded. It does not own them.
#pragma once

#include "custom/OpenStrategy.h"

class GroupStrategy : public OpenStrategy {
public:
    GroupStrategy(const String& strategyName, const CVList<OpenStrategy>& memberList)
        : OpenStrategy(strategyName), members(memberList) {}
    void* castTo(const std::type_info& type) override;

    void removeMember(CustDefinition* member) override;
    void collectInto(CVList<OpenStrategy>& answer) override;
    // Whether the strategy is this group or is reached through its members.
    bool reaches(const OpenStrategy* strategy) const;

    CVList<OpenStrategy> members;
};
