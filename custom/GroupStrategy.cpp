// See GroupStrategy.h.
#include "custom/GroupStrategy.h"

#include <utility>
#include <vector>

void* GroupStrategy::castTo(const std::type_info& type) {
    return RTTI::castThrough<GroupStrategy, OpenStrategy>(this, type);
}

void GroupStrategy::removeMember(CustDefinition* member) {
    // The newest occurrence: a layer's members were appended after what the
    // layers below it hold, and unloading it must leave their order.
    for (int i = members.count() - 1; i >= 0; --i) {
        if (static_cast<CustDefinition*>(members[i]) == member) {
            members.removeAt(i);
            return;
        }
    }
}

// Groups may nest as deep as a knowledge database is long: both walks keep
// their own stack of the groups entered, never the call stack.

void GroupStrategy::collectInto(CVList<OpenStrategy>& answer) {
    // Each entered group with the index of its next member: members are
    // expanded depth first, in order, as the nesting reads.
    std::vector<std::pair<const GroupStrategy*, int>> entered{{this, 0}};
    while (!entered.empty()) {
        auto& [group, next] = entered.back();
        if (next == group->members.count()) {
            entered.pop_back();
            continue;
        }
        OpenStrategy* member = group->members[next++];
        if (const auto* nested = dynamic_cast<const GroupStrategy*>(member))
            entered.emplace_back(nested, 0);
        else
            member->collectInto(answer);
    }
}

bool GroupStrategy::reaches(const OpenStrategy* strategy) const {
    std::vector<const GroupStrategy*> pending{this};
    while (!pending.empty()) {
        const GroupStrategy* group = pending.back();
        pending.pop_back();
        if (group == strategy)
            return true;
        // Pushed last to first, so that the members are looked at in order.
        for (int i = group->members.count() - 1; i >= 0; --i)
            if (const auto* nested = dynamic_cast<const GroupStrategy*>(group->members[i]))
                pending.push_back(nested);
    }
    return false;
}
