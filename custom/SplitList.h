// `SplitList`: a text split as a Tcl list, its elements kept for the life of
// the object. A text that is no well-formed list has no elements and `ok`
// false; no message is posted.
#pragma once

class SplitList {
public:
    explicit SplitList(const char* text);
    SplitList(const SplitList&) = delete;
    SplitList& operator=(const SplitList&) = delete;
    ~SplitList();

    bool ok() const { return ok_; }
    int count() const { return count_; }
    const char* operator[](int index) const { return elements_[index]; }
    const char** elements() const { return elements_; }

private:
    bool ok_ = false;
    int count_ = 0;
    const char** elements_ = nullptr;
};
