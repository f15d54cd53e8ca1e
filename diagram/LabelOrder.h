// `LabelOrder`, the turn in which a connector's labels are stepped through:
// on (otherLabel) from each to the next, the last back to the first, and
// back (nameLabel) the other way. With no label to start from the step on
// gives the first and the step back the last. Labels a line joins to its
// kind's turn (a qualifier) come after it, but from a label not in the turn
// the steps go as the kind's own: on gives the last of the kind's labels
// and back the first. A label the line does not show is null in its place.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

class FILabel;

class LabelOrder {
public:
    LabelOrder(std::initializer_list<FILabel*> labels) : labels_(labels), kindsOwn_(labels_.size()) {}
    LabelOrder(std::initializer_list<FILabel*> labels, std::initializer_list<FILabel*> joined);

    FILabel* next(FILabel* label) const;
    FILabel* previous(FILabel* label) const;

private:
    // The place of a label that is there, or -1.
    int find(FILabel* label) const;

    std::vector<FILabel*> labels_;
    // How many of the labels are the kind's own.
    std::size_t kindsOwn_;
};
