// `LabelOrder`, the turn in which a connector's labels are stepped through:
// on (otherLabel) from each to the next, the last back to the first, and
// back (nameLabel) the other way. With no label to start from the step on
// gives the first and the step back the last; from a label not in the turn,
// on gives the last and back the first. A label the line does not show is
// null in its place.
#pragma once

#include <initializer_list>
#include <vector>

class FILabel;

class LabelOrder {
public:
    LabelOrder(std::initializer_list<FILabel*> labels) : labels_(labels) {}

    FILabel* next(FILabel* label) const;
    FILabel* previous(FILabel* label) const;

private:
    // The place of a label that is there, or -1.
    int find(FILabel* label) const;

    std::vector<FILabel*> labels_;
};
