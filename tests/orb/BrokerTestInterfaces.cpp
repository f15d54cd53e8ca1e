// The test interfaces and their registrations, made at static initialisation
// as the generated interfaces make theirs. "Twin" is registered twice, to
// show that the older registration of a class name wins.
#include "tests/orb/BrokerTestSupport.h"

namespace {
const OperationEntry widgetOperations[] = {
    {"_packObject()", 0}, {"spin(int turns)", 1}, {"name()", 2}};
const OperationEntry gadgetOperations[] = {
    {"_packObject()", 0}, {"spin(int turns)", 7}, {"name()", 8}, {"blink()", 9}};
const OperationEntry otherOperations[] = {{"_packObject()", 0}, {"ping()", 1}};
const OperationEntry twinOperations[] = {{"_packObject()", 0}};
} // namespace

const InterfaceDescriptor widgetInterface = {"Widget", "Widget", 3, widgetOperations};
const InterfaceDescriptor gadgetInterface = {"Gadget", "Gadget", 4, gadgetOperations};
const InterfaceDescriptor otherInterface = {"Other", "Other", 2, otherOperations};
const InterfaceDescriptor twinInterface = {"Twin", "Twin", 1, twinOperations};

namespace {
[[maybe_unused]] const int registered[] = {
    registerProxyFactory(widgetInterface, typeid(Widget_proxy), Widget_proxy::create),
    registerProxyFactory(gadgetInterface, typeid(Gadget_proxy), Gadget_proxy::create),
    registerProxyFactory(otherInterface, typeid(Other_proxy), Other_proxy::create),
    // The older twin makes widgets, the newer one others.
    registerProxyFactory(twinInterface, typeid(Widget_proxy), Widget_proxy::create),
    registerProxyFactory(twinInterface, typeid(Other_proxy), Other_proxy::create),
};
} // namespace
