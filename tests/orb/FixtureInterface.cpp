// The "Fixture" interface of the transport tests: the operations the Python
// peer's fixture handlers answer.
#include "tests/orb/TransportTestSupport.h"

namespace {
const OperationEntry fixtureOperations[] = {
    {"_packObject()", 0}, {"add(int)", 1}, {"length(String const & text)", 2}, {"host()", 3}};
}

const InterfaceDescriptor fixtureInterface = {"Fixture", "Fixture", 4, fixtureOperations};
