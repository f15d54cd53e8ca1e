// A place in the current handler's messages, and the questions asked of
// what was posted after it. An operation fails on anyErrorSince, an ERROR or
// worse: a WARNING or a MESSAGE reports on work that was done, and the
// command that did it shows them when it succeeds. anyMessageSince counts
// every message, for a caller that must know whether anything was said at
// all, such as one that drops what a step it tries has posted; postedSince
// looks for one number, for a caller whose callee's answer does not tell a
// failure that number reports.
#pragma once

class MessageMark {
public:
    // At the current handler's count now.
    MessageMark();
    // At the first message of the running command: its scope has set aside
    // whatever was pending before.
    static MessageMark commandStart() { return MessageMark(0); }

    // Moves the mark to the count now.
    void set();
    int index() const { return index_; }

    // Whether a message of any severity was posted since.
    bool anyMessageSince() const;
    // Whether an ERROR or worse was posted since; of the module `module`
    // only (the thousands of its number), when one is given.
    bool anyErrorSince(int module = 0) const;
    // Whether a message numbered `number` was posted since.
    bool postedSince(int number) const;
    // Drops what was posted since.
    void discard() const;
    // The same, but for the messages numbered `kept`.
    void discardBut(int kept) const;

private:
    explicit MessageMark(int index) : index_(index) {}

    int index_;
};

// Whether the running command has posted an ERROR or worse.
inline bool commandHasErrors() {
    return MessageMark::commandStart().anyErrorSince();
}
