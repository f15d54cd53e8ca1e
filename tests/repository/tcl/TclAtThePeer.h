// The fixture of the tests of the repository's Tcl classes at the peer's
// fixture repository: an interpreter with the broker's and the repository's
// classes (with the methods content installs, as in the program), wrappers
// made from fixture paths, and the calls the scripts made read from the
// peer's journal.
#pragma once

#include <string>
#include <vector>

#include "content/PropertyEditingClasses.h"
#include "repository/tcl/RepositoryClasses.h"
#include "tests/orb/OrbTclFixture.h"
#include "tests/repository/FixtureRepositoryPeer.h"

class TclAtThePeer : public OrbTclFixture<FixtureRepositoryPeer> {
protected:
    void SetUp() override {
        OrbTclFixture<FixtureRepositoryPeer>::SetUp();
        registerRepositoryClasses();
        registerPropertyEditingClasses();
    }

    static std::string idText(const std::string& path) { return fixtureRepository::idText(path); }
    // The wrapper of the fixture object at path, made by the class's "new".
    std::string wrapper(const std::string& tclClass, const std::string& path) {
        return ok(tclClass + " new " + idText(path));
    }
    // A script variable named after the wrapper of the fixture object at path.
    struct Wrapper {
        std::string variable;
        std::string tclClass;
        std::string path;
    };
    void setWrappers(const std::vector<Wrapper>& wrappers) {
        for (const Wrapper& w : wrappers)
            ok("set " + w.variable + " " + wrapper(w.tclClass, w.path));
    }

    // "Interface op" of every call on a fixture object since the mark,
    // image requests (operation 0) left out unless asked for.
    std::vector<std::string> sent(size_t since = 0, bool images = false) const {
        std::vector<std::string> out;
        const auto calls = repositoryCalls();
        for (size_t k = since; k < calls.size(); ++k) {
            if (!images && calls[k].number("op") == 0)
                continue;
            out.push_back(calls[k].text("interface") + " " + std::to_string(calls[k].number("op")));
        }
        return out;
    }
    // A mark for sent(): the number of calls on fixture objects so far.
    size_t mark() const { return repositoryCalls().size(); }
    // The text of the usage listing (the 113006 message) of the last error.
    std::string usage() const {
        for (const auto& triple : errorTriples())
            if (triple.size() == 3 && triple[1] == "113006")
                return triple[2];
        return "<none>";
    }

    // A scripted answer of the scenario: the results of every call of the
    // operation, as the scenario writes them (["int", 1], ...), and further
    // members ("once": true, "messages": [...]).
    static std::string scriptedAnswer(const std::string& interface, int op,
                                      const std::string& results, const std::string& more = "") {
        return R"({"interface": ")" + interface + R"(", "op": )" + std::to_string(op) +
               R"(, "results": [)" + results + "]" + (more.empty() ? "" : ", " + more) + "}";
    }
    // The scenario member of those answers, the first that matches a call
    // answering it.
    static std::string scriptedAnswers(const std::vector<std::string>& list) {
        std::string joined;
        for (const auto& a : list)
            joined += (joined.empty() ? "" : ", ") + a;
        return "\"answers\": [" + joined + "]";
    }
    // A handle result item naming the fixture object at path (its image
    // left empty); the empty path names nil, which no image follows.
    static std::string refItem(const std::string& path) {
        if (path.empty())
            return R"(["obid", null])";
        return R"(["ref", )" + fixtureRepository::json(fixtureRepository::id(path)) + "]";
    }

    // The argument bytes (lower-case hexadecimal) of the calls that sent()
    // lists.
    std::vector<std::string> argsSent(size_t since = 0) const {
        std::vector<std::string> out;
        const auto calls = repositoryCalls();
        for (size_t k = since; k < calls.size(); ++k)
            if (calls[k].number("op") != 0)
                out.push_back(calls[k].text("args_hex"));
        return out;
    }
};
