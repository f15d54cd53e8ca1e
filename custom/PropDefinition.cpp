// See PropDefinition.h.
#include "custom/PropDefinition.h"

// Links the live definitions into one process-wide list, so that a definition being destroyed can
// find the member sets that still point at it. Constructors link at the head and mark the members
// they are given; setMembers and addMember mark later ones. The mark is never taken back, so a
// former member merely costs a search.
PropDefinition* PropDefinition::firstLive_ = nullptr;

PropDefinition::PropDefinition() : PropDefinition(String(), String(), String(), String(), {}) {}

PropDefinition::PropDefinition(const String& definitionName, const String& longText,
                               const String& cls, const String& options,
                               const CVList<PropDefinition>& members)
    : CustDefinition(definitionName), longName(longText), ifClass(cls), ifOptions(options),
      memberSet(members) {
    nextLive_ = firstLive_;
    if (firstLive_ != nullptr)
        firstLive_->previousLive_ = this;
    firstLive_ = this;
    noteMembers();
}

PropDefinition::~PropDefinition() {
    if (previousLive_ != nullptr)
        previousLive_->nextLive_ = nextLive_;
    else
        firstLive_ = nextLive_;
    if (nextLive_ != nullptr)
        nextLive_->previousLive_ = previousLive_;
    if (!isMember_)
        return;
    // This definition is already unlinked, so its own set is not searched. Going backwards keeps
    // the remaining indexes valid after a removal, and duplicates all go.
    for (PropDefinition* holder = firstLive_; holder != nullptr; holder = holder->nextLive_) {
        CVList<PropDefinition>& members = holder->memberSet;
        for (int i = members.count() - 1; i >= 0; --i)
            if (members[i] == this)
                members.removeAt(i);
    }
}

void* PropDefinition::castTo(const std::type_info& type) {
    return RTTI::castThrough<PropDefinition, CustDefinition>(this, type);
}

void PropDefinition::removeMember(CustDefinition* member) {
    // The newest occurrence: a layer's members were appended after what the
    // layers below it hold, and unloading it must leave their order.
    for (int i = memberSet.count() - 1; i >= 0; --i) {
        if (static_cast<CustDefinition*>(memberSet[i]) == member) {
            // One occurrence goes per call: removing A from A, B, A leaves A, B.
            memberSet.removeAt(i);
            return;
        }
    }
}

void PropDefinition::setMembers(const CVList<PropDefinition>& members) {
    memberSet = members;
    noteMembers();
}

void PropDefinition::addMember(PropDefinition* member) {
    memberSet.append(member);
    member->isMember_ = true;
}

void PropDefinition::noteMembers() {
    for (int i = 0; i < memberSet.count(); ++i)
        memberSet[i]->isMember_ = true;
}
