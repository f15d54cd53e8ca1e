// The Tcl classes of properties at the peer's fixture repository: the status
// getter and setter of an item property reference, dates as seconds, the
// enum results and the remote qualItem of a property item reference.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/repository/tcl/GroupScripts.h"

namespace {

using namespace groupScripts;

// Serves both as the path of the reference list and as the parent of the single references.
const std::string references = systemVersion + "/propertyReferences";
const std::string customerReference = references + "/Customer";
// An item property reference whose cached status is 2.
const std::string looseReference = "images/ItemPropertyReference";
const std::string qualifiedOrders = "Corp/Proj/Main/1/Analysis/items/Sales/Orders";

// Gives the object's identifier as JSON text, ready to be placed after "ref" in a scenario's
// answers.
std::string ref(const std::string& path) {
    return fixtureRepository::json(fixtureRepository::id(path));
}

using PropertyClasses = GroupScripts;

TEST_F(PropertyClasses, CallsSendTheirOperationOrAreRefusedBeforeIt) {
    // These answers fix what the remote calls return: 5 for the setter, 1200003600 for the date
    // and the Orders item for qualItem. The rows below expect exactly these values back.
    start(R"("answers": [{"interface": "ItemPropertyReference", "op": 2, "results": [["int", 5]]},)"
          R"({"interface": "PropertyReference", "op": 2, "results": [["int", 1200003600]]},)"
          R"({"interface": "PropertyItemRef", "op": 1, "results": [["ref", )" +
          ref(qualifiedOrders) + "]]}]");
    setWrappers({
        {"ref", "ItemPropertyReference", customerReference},
        {"cv", "ConfigVersion", configVersion},
        {"itemRef", "PropertyItemRef", orders + "/itemRefs/Customer"},
    });
    // Nine blanks align the second parameter with the first: two of indent, six for status and one
    // for the parenthesis.
    const std::string listing = "\n  status(ItemPropertyReference::ItemPropRefStatus newStatus,\n" +
                                blanks(9) + "ConfigVersion ctx)\n";
    // The setter turns the name snapshot into the number 1 and sends it ahead of the version's
    // identifier; its result is the reply's int as it stands, not a status name. The word fixed is
    // refused before anything is sent, with the enum's name in the message. The date comes back as
    // plain seconds.
    const Row rows[] = {
        {"the setter", "$ref status snapshot $cv", {"ItemPropertyReference 2"},
         words({1}) + argId(configVersion), "5"},
        {"one word", "$ref status snapshot", {}, {}, "", {210023, 113006}, listing},
        {"three words", "$ref status snapshot $cv x", {}, {}, "", {210023, 113006}, listing},
        {"a status that is no name", "$ref status fixed $cv", {}, {}, "", {113002},
         "ItemPropertyReference::ItemPropRefStatus"},
        {"a date as seconds", "$ref referredUpdateTime $cv", {"PropertyReference 2"},
         argId(configVersion), "1200003600"},
        {"qualItem is remote", "$itemRef qualItem", {"PropertyItemRef 1"}, {}, nameOf(qualifiedOrders)},
    };
    for (const Row& row : rows)
        check(row);
}

TEST_F(PropertyClasses, CachedReadsSendNothingButTheImage) {
    start();
    // Enum values are read as names: the cached 2 of looseReference gives noStatus. An empty
    // sequence gives an empty string, and a filled one gives its names in stored order with a
    // blank between, here Orders before Customer. The two initialScope reads differ so that a
    // constant result would not pass.
    const Cached reads[] = {
        {"ItemPropertyReference", looseReference, "status", "noStatus"},
        {"ItemPropertyReference", customerReference, "status", "current"},
        {"ItemPropertyReference", customerReference, "name", "Customer"},
        {"ItemPropertyReference", customerReference, "referredItem",
         nameOf("Corp/Proj/Main/1/Analysis/items/Sales/Orders/Customer")},
        {"PropertyReferenceList", "images/PropertyReferenceList", "propertyReferences", ""},
        {"PropertyReferenceList", references, "propertyReferences",
         nameOf(references + "/Orders") + " " + nameOf(customerReference)},
        {"PropertyItemRef", orders + "/itemRefs/Order", "initialScope", "scopeSystem"},
        {"PropertyItemRef", orders + "/itemRefs/OrderName", "initialScope", "scopeFile"},
        {"PropertyItemRef", orders + "/itemRefs/Order", "nameBegin", "2"},
        {"PropertyItemRef", orders + "/itemRefs/Order", "spacedName", "Order"},
        {"PropertyValue", orders + "/properties/author", "value", "ann"},
        {"PropertyValue", orders + "/properties/author", "object", nameOf(orders)},
    };
    for (const Cached& read : reads)
        checkCached(read);
}

TEST_F(PropertyClasses, AValueListsItsItemReferences) {
    start();
    // The script below needs $value, and start() is used here without setWrappers, so the wrapper
    // is made by hand.
    ok("set value [PropertyValue new " + idText(orders + "/properties/author") + "]");
    // Unlike value and object of the same class, the item references are asked for with a call.
    check({"itemRefs", "$value itemRefs", {"PropertyValue 1"}, {}, nameOf(orders + "/itemRefs/Order")});
}

} // namespace
