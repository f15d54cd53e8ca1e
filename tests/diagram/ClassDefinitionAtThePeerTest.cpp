// The class definition matrix Stock of the peer's fixture as the class
// diagram prints it: one load, then its attribute and method texts, with
// the visibility marks that the current phase's type turns on. The client
// context is process-wide, so the case runs in a process of its own.
#include <string>

#include "context/ClientContext.h"
#include "context/DiagramTypeFacts.h"
#include "diagram/ClassDefMatrix.h"
#include "repository/Matrix.h"
#include "tests/context/FreshProcess.h"
#include "tests/repository/FixtureRepositoryPeer.h"

namespace {

const std::string stock = "Corp/Proj/Main/1/Analysis/Billing/Stock";

using ClassDefinitionAtThePeer = FixtureRepositoryPeer;

TEST_F(ClassDefinitionAtThePeer, StockGivesItsAttributeAndMethodTexts) {
    expectInFreshProcess([this] {
        std::string faults;
        registerCdmFacts();
        start(R"("repository": {"variants": ["stock classes"]})");
        configuration.set("K5_levelpath", "/Corp/Proj/Main:1/Analysis.Analysis", K5_PW);
        setGlobalEnvironment(new FixtureConfiguration(configuration));
        ClientContext::global();
        const size_t before = repositoryCalls().size();

        ClassDefMatrix matrix;
        noteUnless(faults, "load", matrix.load(Matrix(fixtureRepository::id(stock))), 0);
        int loads = 0;
        const auto calls = repositoryCalls();
        for (size_t i = before; i < calls.size(); ++i)
            loads += calls[i].text("interface") == "Matrix" && calls[i].number("op") == 2;
        noteUnless(faults, "loads", loads, 1);

        // Marks follow the current phase's type, not the variable's base value.
        struct Shown {
            const char* analysis;
            const char* attributes;
            const char* methods;
        };
        globalEnvironment().set("K5_show_visibility", "0", K5_RW);
        for (const Shown& s : {Shown{"0", "qty : int = 0\nname : String\n", "reorder(level: int, days: int): int\n"},
                               Shown{"1", "qty : int = 0\nname : String\n", "-reorder(level: int, days: int): int\n"}}) {
            globalEnvironment().set("K5_show_visibility__Analysis", s.analysis, K5_RW);
            String attributes, methods;
            matrix.toTexts(attributes, methods);
            const std::string marks = std::string("marks ") + s.analysis + ": ";
            noteUnless(faults, (marks + "attributes").c_str(), std::string(attributes.chars()),
                       std::string(s.attributes));
            noteUnless(faults, (marks + "methods").c_str(), std::string(methods.chars()), std::string(s.methods));
        }
        matrix.unload();

        ClassDefMatrix empty;
        String attributes = "x", methods = "y";
        empty.toTexts(attributes, methods);
        noteUnless(faults, "empty", std::string(attributes.chars()) + "|" + methods.chars(), std::string("|"));
        return faults;
    });
}

} // namespace
