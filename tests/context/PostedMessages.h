// The messages a test expects of the process-wide handler, each compared by
// severity, number and its text as the message file fills it with the given
// parameters: so the parameters and their order are checked, not the wording.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "foundation/ExceptionHandler.h"

// A message of literal text has number 0 and its text as first parameter.
struct Expected {
    int severity;
    int number;
    std::vector<std::string> parameters;

    // The text of the message with its parameters filled.
    std::string text() const {
        auto p = parameters.begin();
        Message message = number == 0 ? Message(severity, (p++)->c_str()) : Message(severity, number);
        for (; p != parameters.end(); ++p)
            message << p->c_str();
        return message.text().chars();
    }
};

struct Seen {
    int severity;
    int number;
    std::string text;
    bool operator==(const Seen&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << "{" << s.severity << " " << s.number << " \"" << s.text << "\"}";
}

inline std::vector<Seen> seen(const std::vector<Expected>& expected) {
    std::vector<Seen> out;
    for (const Expected& e : expected)
        out.push_back({e.severity, e.number, e.text()});
    return out;
}

// A failed script's error, as the Tcl error triples carry it: number and
// filled text, no severity.
struct Raised {
    int number;
    std::string text;
    bool operator==(const Raised&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Raised& r) {
    return out << "{" << r.number << " \"" << r.text << "\"}";
}

inline std::vector<Raised> raised(const std::vector<Expected>& expected) {
    std::vector<Raised> out;
    for (const Expected& e : expected)
        out.push_back({e.number, e.text()});
    return out;
}

// The messages of the handler from index `from` on.
inline std::vector<Seen> seen(const ExceptionHandler& handler, int from = 0) {
    std::vector<Seen> out;
    for (int i = from; i < handler.count(); ++i)
        out.push_back({handler[i]->severity(), handler[i]->number(), handler[i]->text().chars()});
    return out;
}

// A handler of the test's own, current while the test runs.
class OwnHandler : public testing::Test {
protected:
    void SetUp() override { previousHandler = setExceptionHandler(&handler); }
    void TearDown() override { setExceptionHandler(previousHandler); }

    std::vector<Seen> messages(int from = 0) const { return seen(handler, from); }

    ExceptionHandler handler;
    ExceptionHandler* previousHandler = nullptr;
};
