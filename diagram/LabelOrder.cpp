/*
 * Steps through a list of label pointers by position, wrapping at both ends; both directions look
 * up the starting label with find().
 */
#include "diagram/LabelOrder.h"

LabelOrder::LabelOrder(std::initializer_list<FILabel*> labels, std::initializer_list<FILabel*> joined)
    : labels_(labels), kindsOwn_(labels.size()) {
    labels_.insert(labels_.end(), joined);
}

int LabelOrder::find(FILabel* label) const {
    // Null entries hold places in the list, so without this test a null argument would match one
    // of them.
    if (label == nullptr)
        return -1;
    for (std::size_t i = 0; i < labels_.size(); ++i)
        if (labels_[i] == label)
            return static_cast<int>(i);
    return -1;
}

FILabel* LabelOrder::next(FILabel* label) const {
    if (labels_.empty())
        return nullptr;
    if (label == nullptr)
        return labels_.front();
    const int at = find(label);
    // With three own labels and one joined, kindsOwn_ - 1 is 2: the last own label, not the joined
    // one.
    if (at < 0)
        return kindsOwn_ == 0 ? nullptr : labels_[kindsOwn_ - 1];
    return labels_[(static_cast<std::size_t>(at) + 1) % labels_.size()];
}

FILabel* LabelOrder::previous(FILabel* label) const {
    if (labels_.empty())
        return nullptr;
    const int at = find(label);
    if (label == nullptr || at == 0)
        return labels_.back();
    return at < 0 ? labels_.front() : labels_[static_cast<std::size_t>(at) - 1];
}
