// Address requests to the broker and the broker's port.
#include "orb/AddrBook.h"

#include <cstdlib>

#include "foundation/ExceptionHandler.h"
#include "foundation/K5Environment.h"
#include "foundation/K5UBEnvironment.h"
#include "foundation/K5_Host.h"
#include "orb/AddrDescriptor.h"
#include "orb/Broker.h"
#include "orb/ORB_Arg.h"
#include "orb/ORB_Args.h"
#include "orb/ORB_HostSpecificRequest.h"
#include "platform/Services.h"

namespace {

// The holders of the request, made on first use and kept for the run: the
// call is made for every new connection.
struct AddrRequestArgs {
    ORB_Arg<int> result{ORB_AbstractArgument::out};
    ORB_Arg<OBID> object{ORB_AbstractArgument::in};
    ORB_Arg<uint32_t> method{ORB_AbstractArgument::in};
    ORB_Arg<String> protocol{ORB_AbstractArgument::in};
    ORB_Arg<AddrDescriptor> descriptor{ORB_AbstractArgument::out};
    // The result comes first, then the parameters in the order of the operation's signature, with
    // a null entry as the last element.
    ORB_AbstractArgument* holders[6] = {&result, &object, &method, &protocol, &descriptor, nullptr};
    // Declared after the array because members are initialised in declaration order, so the holder
    // pointers are in place when this is built.
    ORB_Args args{holders, 0};
};

AddrRequestArgs& addrRequestArgs() {
    static AddrRequestArgs args;
    return args;
}

// The position of "getAddrFor(...)" in the broker's operation table.
constexpr int getAddrForOperation = 4;

} // namespace

int AddrBook::getAddrFor(const OBID& object, int methodIndex, const String& protocol,
                         AddrDescriptor& descriptor) {
    AddrRequestArgs& a = addrRequestArgs();
    // Stays -1 unless the reply writes a result, which is why the return value of invoke can be
    // ignored below.
    int result = -1;
    OBID target = object;
    uint32_t method = static_cast<uint32_t>(methodIndex);
    String proto = protocol;
    // The holders are shared by all calls, so they are pointed at this call's variables just
    // before the request is made. A second call must not start until this one has finished with
    // them.
    a.result.value = &result;
    a.object.value = &target;
    a.method.value = &method;
    a.protocol.value = &proto;
    a.descriptor.value = &descriptor;
    ORB_HostSpecificRequest request(broker_, host_, Broker_proxy::descriptor, getAddrForOperation,
                                    a.args);
    request.invoke(0);
    // The holders outlive this call; clearing them leaves no pointer to locals that are about to
    // go out of scope.
    a.result.value = nullptr;
    a.object.value = nullptr;
    a.method.value = nullptr;
    a.protocol.value = nullptr;
    a.descriptor.value = nullptr;
    return result;
}

int lookupBrokerPort(const String& host, const String& protocol) {
    // A variable that is found settles the port, and the service table is not consulted. strtol
    // stops at the first non-digit, so "8123x" gives 8123 and text without a number gives 0.
    if (const K5Var* var = globalEnvironment().findForTool("K5_brokerport", host))
        return static_cast<int>(std::strtol(var->value.chars(), nullptr, 10));
    uint16_t port = 0;
    if (platform::lookupServicePort("cv_broker", protocol.chars(), port))
        return port;
    K5_Host self;
    // The host name may be null, in which case an empty string goes into the message.
    currentExceptionHandler().add(FATAL, 120041) << "cv_broker" << (self.name ? self.name : "");
    return -1;
}
