// The integer words of the generated methods at the peer's fixture
// repository: a number the argument's type cannot hold is refused with the
// conversion message and nothing goes out, never cut or wrapped into another
// value; a word of several names is an OR only for a set of flags.
#include <gtest/gtest.h>

#include <string>

#include "tests/repository/tcl/ScriptCases.h"

namespace {

const std::string systemVersion = "Corp/Proj/Main/1/Analysis/Billing";

class ArgumentLimits : public ScriptCases {};

TEST_F(ArgumentLimits, ANumberItsTypeCannotHoldIsRefusedBeforeAnythingIsSent) {
    start(scriptedAnswers({
        scriptedAnswer("Controlled", 3, R"(["int", 0])"),
        scriptedAnswer("Controlled", 5, R"(["int", 0])"),
        scriptedAnswer("SystemVersion", 21, refItem("")),
        scriptedAnswer("LinkObject", 1, R"(["int", 0])"),
    }));
    let("ctl", "Controlled", "images/ControlledClass");
    let("sv", "SystemVersion", systemVersion);
    let("cv", "ConfigVersion", "Corp/Proj/Main/1");
    let("link", "PhaseSystemLink", "Corp/Proj/Main/1/Analysis/links/Billing");
    const std::string nil = ok("set nil [ORB::nil]");
    // The masks of modifyPermission travel as u_int, the scope phase of
    // createFileVersion as int.
    const auto mask = [](const std::string& word) { return "$ctl modifyPermission r " + word + " 0 0"; };
    const auto phase = [](const std::string& word) { return "$sv createFileVersion n t " + word + " cad graph $cv"; };
    const std::string maskSent = "Controlled 5";
    const std::string fileSent = "SystemVersion 21";
    run({
        {mask("4294967295").c_str(), "0", {}, {maskSent}, {hexBytes(xdrString("r") + words({0xFFFFFFFFu, 0, 0}))}},
        {mask("0xffffffff").c_str(), "0", {}, {maskSent}, {hexBytes(xdrString("r") + words({0xFFFFFFFFu, 0, 0}))}},
        {mask("0").c_str(), "0", {}, {maskSent}, {hexBytes(xdrString("r") + words({0, 0, 0}))}},
        {mask("4294967296").c_str(), "", {210048}, {}, {}, {"4294967296"}},
        {mask("0x100000000").c_str(), "", {210048}, {}, {}, {"0x100000000"}},
        {mask("99999999999999999999").c_str(), "", {210048}, {}, {}, {"99999999999999999999"}},
        {mask("18446744073709551615").c_str(), "", {210048}, {}, {}, {"18446744073709551615"}},
        {mask("-1").c_str(), "", {210048}, {}, {}, {"-1"}},
        {mask("-4294967295").c_str(), "", {210048}, {}, {}, {"-4294967295"}},
        {phase("2147483647").c_str(), nil, {}, {fileSent}},
        {phase("-2147483648").c_str(), nil, {}, {fileSent}},
        {phase("2147483648").c_str(), "", {210048}, {}, {}, {"2147483648"}},
        {phase("-2147483649").c_str(), "", {210048}, {}, {}, {"-2147483649"}},
        // Tcl's own int parser takes this one as -1.
        {phase("4294967295").c_str(), "", {210048}, {}, {}, {"4294967295"}},
        {phase("18446744073709551615").c_str(), "", {210048}, {}, {}, {"18446744073709551615"}},
        {phase("-18446744073709551615").c_str(), "", {210048}, {}, {}, {"-18446744073709551615"}},
        {phase("99999999999999999999").c_str(), "", {210048}, {}, {}},
        // A link status is one of three values, not a set of them: names
        // are an OR only where it makes one of those.
        {"$link status fixed", "0", {}, {"LinkObject 1"}, {"00000001"}},
        {"$link status {fixed fixed}", "0", {}, {"LinkObject 1"}, {"00000001"}},
        {"$link status {fixed dynamicFrozen}", "", {113002}, {}, {},
         {"fixed dynamicFrozen", "LinkObject::LinkStatus", "noStatus, fixed, dynamicFrozen"}},
        {"$link status {noStatus fixed}", "0", {}, {"LinkObject 1"}, {"00000001"}},
        // Actions are flags: two of them are their OR.
        {"$ctl hasPermission {createAction readAction}", "0", {}, {"Controlled 3"}, {"0000000a"}},
    });
}

} // namespace
