// VBaseTbl: the identity set of proxy parts already read from one packed
// image, so that the section of a virtual base shared by several bases is
// read once per image. It only names the parts: clearing or destroying it
// never deletes them. An image has a handful of virtual bases, so the set is
// a short list, searched from the start, that allocates only past eight.
#pragma once

#include <vector>

class VBaseTbl {
public:
    // Adds the part unless present; answers whether it was added.
    bool add(const void* part) {
        if (contains(part))
            return false;
        if (count_ < inlineCount)
            first_[count_] = part;
        else
            more_.push_back(part);
        ++count_;
        return true;
    }
    bool contains(const void* part) const {
        for (int i = 0; i < count_ && i < inlineCount; ++i)
            if (first_[i] == part)
                return true;
        for (const void* p : more_)
            if (p == part)
                return true;
        return false;
    }

private:
    static constexpr int inlineCount = 8;
    const void* first_[inlineCount] = {};
    int count_ = 0;
    std::vector<const void*> more_;
};
