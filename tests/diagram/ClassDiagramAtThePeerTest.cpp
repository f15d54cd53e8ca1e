// The class diagram Orders of the peer's fixture in the class diagram
// collection: one request loads it, every record becomes the component of
// its type, and the layout reads the class definition of each unfolded
// class that has a name, from the diagram's system version or, through the
// declaration in the phase version, from the system that owns the class.
#include <string>
#include <vector>

#include "content/FILabel.h"
#include "diagram/AssocConnector.h"
#include "diagram/ClassDiagramCollection.h"
#include "diagram/ClassSymbol.h"
#include "diagram/EdNonosNode.h"
#include "diagram/LinkAttrBox.h"
#include "diagram/NoteSymbol.h"
#include "diagram/RakeNode.h"
#include "repository/ConfigVersion.h"
#include "repository/Graph.h"
#include "repository/PhaseVersion.h"
#include "repository/SystemVersion.h"
#include "tests/content/TestGraph.h"
#include "tests/diagram/DiagramBuilder.h"
#include "tests/diagram/TestCollection.h"
#include "tests/repository/FixtureRepositoryPeer.h"
#include "tests/support/RecordingDevice.h"

namespace {

const std::string phase = "Corp/Proj/Main/1/Analysis";
const std::string billing = phase + "/Billing";
const std::string orders = billing + "/Orders";

class ClassDiagramAtThePeer : public FixtureRepositoryPeer {
protected:
    void SetUp() override {
        FixtureRepositoryPeer::SetUp();
        diagramBuilder::registerTestFacts();
        registerCdmFacts();
    }
    void TearDown() override {
        clearGraphLinks();
        FixtureRepositoryPeer::TearDown();
    }
    template <class T> static EditorComponent* at(const CVList<T>& list, const std::string& path) {
        const OBID id = fixtureRepository::id(orders + "/" + path);
        for (int i = 0; i < list.count(); ++i)
            if (list[i]->id == id)
                return EditorComponent::of(list[i]);
        return nullptr;
    }
    // "interface op path" of each call after the first `from`.
    std::vector<std::string> callsFrom(size_t from) const {
        std::vector<std::string> out;
        const auto calls = repositoryCalls();
        for (size_t i = from; i < calls.size(); ++i)
            out.push_back(calls[i].text("interface") + " " + calls[i].text("op") + " " + calls[i].text("target_path"));
        return out;
    }
    DrawingAttributes a;
    RecordingDevice device;
};

TEST_F(ClassDiagramAtThePeer, OrdersLoadsIntoItsComponentsAndReadsEachClassDefinitionOnce) {
    start();
    CADCompCollection collection(&a.font, &a.font, &a.font, &a.font, &a.font, &a.font, &a.fill, &a.hollow, &a.handle,
                                 &a.solid, &a.dashed);
    collection.setDevice(&device);
    collection.phaseVersion = PhaseVersion(ORB_object(fixtureRepository::id(phase)));
    collection.setConfigVersion(ConfigVersion(ORB_object(fixtureRepository::id("Corp/Proj/Main/1"))));
    collection.setSystemVersion(SystemVersion(ORB_object(fixtureRepository::id(billing))));
    ASSERT_EQ(collection.load(Graph(fixtureRepository::id(orders))), 0);
    ASSERT_EQ(callsFrom(0), std::vector<std::string>{"Graph 4 " + orders});
    EXPECT_TRUE(posted().empty());

    struct Kind {
        const char* path;
        bool (*is)(EditorComponent*);
    };
    auto kind = [](auto* probe) {
        using T = std::remove_pointer_t<decltype(probe)>;
        return +[](EditorComponent* c) { return rttiCast<T>(c) != nullptr; };
    };
    for (const Kind& k : {
             Kind{"nodes/N1", kind((ClassSymbol*)nullptr)},
             Kind{"nodes/N3", kind((ClassSymbol*)nullptr)},
             Kind{"nodes/N5", kind((RakeNode*)nullptr)},
             Kind{"nodes/N6", kind((NoteSymbol*)nullptr)},
             Kind{"nodes/N7", kind((LinkAttrBox*)nullptr)},
         }) {
        EditorComponent* c = at(collection.nodes, k.path);
        EXPECT_TRUE(c && k.is(c)) << k.path;
    }
    EXPECT_TRUE(rttiCast<AssocConnector>(at(collection.connectors, "connectors/C1")));
    EXPECT_TRUE(rttiCast<AssocConnector>(at(collection.connectors, "connectors/C2")));
    EXPECT_TRUE(rttiCast<RakeConnector>(at(collection.connectors, "connectors/C3")));
    EXPECT_TRUE(rttiCast<EdPropagation>(at(collection.connectedNodes, "connectedNodes/CN2")));
    EXPECT_TRUE(rttiCast<ReuseNono>(at(collection.connectedNodes, "connectedNodes/CN1")));

    // The nodes in list order: Invoice is folded and Order names no item,
    // so neither asks; Customer is found through its declaration.
    collection.layoutAll();
    const std::vector<std::string> reads{
        "SystemVersion 15 " + billing,          "ItemFinder 2 " + phase,
        "SystemVersion 15 " + phase + "/Parties", "Matrix 2 " + phase + "/Parties/Customer",
        "SystemVersion 15 " + billing,          "Matrix 2 " + billing + "/Stock",
    };
    EXPECT_EQ(callsFrom(1), reads);
    EXPECT_TRUE(posted().empty());
    auto* customer = rttiCast<ClassSymbol>(at(collection.nodes, "nodes/N2"));
    auto* stock = rttiCast<ClassSymbol>(at(collection.nodes, "nodes/N1"));
    ASSERT_TRUE(customer && stock && customer->attributesLabel && stock->attributesLabel);
    EXPECT_STREQ(customer->attributesLabel->text.chars(), "id : int\n");
    EXPECT_STREQ(customer->methodsLabel->text.chars(), "");
    // The rows of Stock, not the texts of the diagram's label records.
    EXPECT_STREQ(stock->attributesLabel->text.chars(), "Orders");
    auto* invoice = rttiCast<ClassSymbol>(at(collection.nodes, "nodes/N4"));
    ASSERT_TRUE(invoice);
    EXPECT_EQ(invoice->folded, 1);
    // A second layout reads nothing again.
    collection.layoutAll();
    EXPECT_EQ(callsFrom(1), reads);
}

} // namespace
