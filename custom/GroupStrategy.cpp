// See GroupStrategy.h.
#include "custom/GroupStrategy.h"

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

void GroupStrategy::collectInto(CVList<OpenStrategy>& answer) {
    for (int i = 0; i < members.count(); ++i)
        members[i]->collectInto(answer);
}

bool GroupStrategy::reaches(const OpenStrategy* strategy) const {
    if (strategy == this)
        return true;
    for (int i = 0; i < members.count(); ++i) {
        const auto* group = dynamic_cast<const GroupStrategy*>(members[i]);
        if (group != nullptr && group->reaches(strategy))
            return true;
    }
    return false;
}
