// The labels that their components judge: in every collection that makes
// them, each such label of each component type has its component as its
// verifier, made interactively or from a loaded record; and the link
// attribute box judges and stores what is typed into its label.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "context/DiagramTypeFacts.h"
#include "diagram/CODCompCollection.h"
#include "diagram/ClassDiagramCollection.h"
#include "diagram/ETDCompCollection.h"
#include "diagram/EdNonosNode.h"
#include "diagram/LabelVerifier.h"
#include "diagram/LinkAttrBox.h"
#include "diagram/STDCompCollection.h"
#include "diagram/SyntaxLabels.h"
#include "foundation/K5UBEnvironment.h"
#include "tests/diagram/DiagramTestSupport.h"
#include "tests/support/RecordingDevice.h"

namespace {

using namespace diagramBuilder;

// A configuration that reads nothing from outside: load reports success without setting a
// variable, so a test sees just what it sets itself. The fixture below installs one as the global
// environment while a test runs.
class LookConfiguration : public K5Environment {
public:
    int load() override { return 0; }
};

// Tells how a component comes into being: a node stands alone, a connector is a line with
// segments, and a message is a connected node that needs a segment of a link to sit on.
enum class Kind { node, connector, message };

// One row of the table: the collection to make, the component type in it, how to make it, and the
// label types that must have the component as their verifier.
struct Verified {
    const char* diagram;
    const char* type;
    Kind kind;
    std::vector<const char*> labelTypes;
};

class LabelVerifiers : public DiagramTest {
protected:
    void SetUp() override {
        DiagramTest::SetUp();
        registerCadFacts();
        registerCdmFacts();
        registerCodFacts();
        registerEtdFacts();
        registerStdFacts();
        // The previous environment is kept for TearDown. The look is set here, before a test makes
        // its collection, so that components are made under the UML notation.
        previous = setGlobalEnvironment(&configuration);
        configuration.set("K5_diagram_look", "UML", K5_RW);
    }
    // The collection goes first, unloaded and then destroyed, while the test's configuration is
    // still installed. The global environment must be put back before the fixture ends, because it
    // points at a member of it. A test that has already reset the collection leaves nothing to
    // unload.
    void TearDown() override {
        if (c)
            c->unload();
        c.reset();
        setGlobalEnvironment(previous);
        DiagramTest::TearDown();
    }
    // Replaces the collection of the fixture. A name other than the first three selects the state
    // diagram, so a new kind of diagram needs a branch of its own.
    void make(const std::string& diagram) {
        DrawingAttributes& a = attributes;
        if (diagram == "cad")
            c = std::make_unique<CADCompCollection>(&a.font, &a.font, &a.font, &a.font, &a.font, &a.font, &a.fill,
                                                    &a.hollow, &a.handle, &a.solid, &a.dashed);
        else if (diagram == "cod")
            c = std::make_unique<CODCompCollection>(&a.font, &a.font, &a.font, &a.font, &a.font, &a.font, &a.fill,
                                                    &a.hollow, &a.handle, &a.solid, &a.dashed, &a.font, &a.font);
        else if (diagram == "etd")
            c = std::make_unique<ETDCompCollection>(&a.font, &a.font, &a.font, &a.font, &a.font, &a.font, &a.fill,
                                                    &a.hollow, &a.handle, &a.solid, &a.dashed, &a.font, &a.font,
                                                    &a.solid, &a.solid);
        else
            c = std::make_unique<STDCompCollection>(&a.font, &a.font, &a.font, &a.font, &a.font, &a.font, &a.fill,
                                                    &a.hollow, &a.handle, &a.solid, &a.dashed, &a.solid);
        // Set for every kind of collection before any component is created or loaded.
        c->setDevice(&device);
    }
    // The component of the case, made as an edit makes it.
    EditorComponent* created(const Verified& v) {
        make(v.diagram);
        switch (v.kind) {
        case Kind::node:
            return EditorComponent::of(c->createNode(v.type, FPoint(10, 10)));
        case Kind::connector:
            // Made with neither end attached to a node.
            return EditorComponent::of(c->createConnector(v.type, FPoint(10, 10), nullptr, nullptr));
        case Kind::message: {
            // A message cannot be placed without a segment, so a link is drawn first and its first
            // segment carries the message.
            FIConnector* link = c->createConnector("link", FPoint(10, 10), nullptr, nullptr);
            return EditorComponent::of(c->createConnectedNode(v.type, FPoint(40, 10), link->segments[0]));
        }
        }
        return nullptr;
    }
    // The component of the case, loaded with one record of each label.
    EditorComponent* loaded(const Verified& v) {
        make(v.diagram);
        Records r;
        // Two ids, because the component to find is not always the record that bears the labels.
        // For a node or a message they are the same; for a connector the labels hang on its first
        // segment, while the connector's own id comes back through the last argument.
        OBID made, bearer;
        switch (v.kind) {
        case Kind::node:
            made = bearer = r.node(v.type, 10, 10, 60, 60);
            break;
        case Kind::connector:
            bearer = r.connector(v.type, OBID(), OBID(), {{10, 10}}, {90, 10}, &made)[0];
            break;
        case Kind::message: {
            const OBID segment = r.connector("link", OBID(), OBID(), {{10, 10}}, {90, 10})[0];
            made = bearer = r.connectedNode(v.type, segment, 40, 10, 35, 10);
            break;
        }
        }
        // The label records are empty: what matters is which class and verifier a loaded label
        // gets, not its text.
        for (const char* type : v.labelTypes)
            r.label(bearer, type, "");
        // The null reaches expectVerifiedBy, which fails there and reports the row by its trace.
        if (load(*c, r) != 0)
            return nullptr;
        // The id belongs to one of the three lists, and the first hit is returned. The casts give
        // the entries one common type, which the braced list needs.
        for (FIComponent* all : {static_cast<FIComponent*>(findNamed(c->nodes, made)),
                                 static_cast<FIComponent*>(findNamed(c->connectors, made)),
                                 static_cast<FIComponent*>(findNamed(c->connectedNodes, made))})
            if (all)
                return EditorComponent::of(all);
        return nullptr;
    }
    // The labels of the component and of its segments.
    static std::vector<FILabel*> labelsOf(EditorComponent* component) {
        std::vector<FILabel*> all;
        FIComponent* part = component->fiPart();
        for (int i = 0; i < part->labels.count(); ++i)
            all.push_back(part->labels[i]);
        // A connector also bears labels on its segments, so these are added to its own; for other
        // components the first loop is enough.
        if (auto* connector = rttiCast<EditorConnector>(component))
            for (int s = 0; s < connector->segments.count(); ++s)
                for (int i = 0; i < connector->segments[s]->labels.count(); ++i)
                    all.push_back(connector->segments[s]->labels[i]);
        return all;
    }
    static void expectVerifiedBy(EditorComponent* component, const Verified& v) {
        ASSERT_TRUE(component);
        // The component must itself implement the verifier interface. The cast also yields the
        // address in the form in which the label holds it, so that the two pointers can be
        // compared.
        auto* verifier = dynamic_cast<LabelVerifier*>(component);
        ASSERT_TRUE(verifier);
        const std::vector<FILabel*> labels = labelsOf(component);
        for (const char* type : v.labelTypes) {
            SCOPED_TRACE(type);
            // Stays null when no label has the type, and also when the matching label is not an
            // ExtVerifiedLabel; both fail the assertion below.
            ExtVerifiedLabel* found = nullptr;
            for (FILabel* label : labels)
                if (label->type == type)
                    found = dynamic_cast<ExtVerifiedLabel*>(label);
            ASSERT_TRUE(found);
            EXPECT_EQ(found->verifier, verifier);
        }
    }

    LookConfiguration configuration;
    K5Environment* previous = nullptr;
    RecordingDevice device;
    // Declared after the configuration and the device, and therefore destroyed before them.
    std::unique_ptr<CompCollection> c;
};

TEST_F(LabelVerifiers, EveryVerifiedLabelIsJudgedByItsComponent) {
    const Verified cases[] = {
        {"cad", "cad_class", Kind::node, {"attributes", "methods"}},
        {"cad", "cad_container", Kind::node, {"attributes", "methods"}},
        {"cad", "link_attr_box", Kind::node, {"attributes"}},
        {"cod", "instance", Kind::node, {"name_type"}},
        {"cod", "cod_message", Kind::message, {"event"}},
        {"etd", "etd_object", Kind::node, {"name_type"}},
        {"etd", "etd_initiator", Kind::node, {"name_type"}},
        {"std", "state", Kind::node, {"editor_only"}},
        {"std", "ver_compl_trans", Kind::node, {"editor_only"}},
        {"std", "hor_compl_trans", Kind::node, {"editor_only"}},
        {"std", "transition", Kind::connector, {"editor_only"}},
    };
    // Each row is checked twice, made by an edit and loaded from records, because the two ways
    // create the labels along different paths.
    for (const Verified& v : cases) {
        SCOPED_TRACE(std::string(v.diagram) + " " + v.type);
        {
            SCOPED_TRACE("created");
            expectVerifiedBy(created(v), v);
        }
        {
            SCOPED_TRACE("loaded");
            expectVerifiedBy(loaded(v), v);
        }
        c->unload();
        c.reset();
    }
    // Neither creating nor loading may have posted a message for any row.
    EXPECT_EQ(numbers(), std::vector<int>{});
}

// Rows typed into a link attribute box's label, as an edit types them.
TEST_F(LabelVerifiers, ALinkAttributeBoxTakesOnlyRowsItReads) {
    make("cad");
    auto* box = rttiCast<LinkAttrBox>(EditorComponent::of(c->createNode("link_attr_box", FPoint(0, 0))));
    ASSERT_TRUE(box);
    auto* label = dynamic_cast<ExtVerifiedLabel*>(box->labels[0]);
    ASSERT_TRUE(label);
    // A row that can be read is accepted with 0 and posts nothing.
    ASSERT_EQ(label->insertText("qty : int\n"), 0);
    EXPECT_EQ(numbers(), std::vector<int>{});

    // A refused text returns -1, posts one message and leaves the label as it was, so the earlier
    // row is still there alone.
    EXPECT_EQ(label->insertText(": :"), -1);
    EXPECT_EQ(numbers(), std::vector<int>{251007});
    EXPECT_STREQ(label->text.chars(), "qty : int\n");
    handler.clear();

    // Shows that a refusal does not block the label: the next good row is added behind the first.
    ASSERT_EQ(label->insertText("price : Money = 0\n"), 0);
    // Storing splits the text of the label into one nonos entry for each row. Two rows give two
    // entries, in order, each keeping its line feed, so that rowsText can join them back into the
    // same text.
    box->storeIntoModel();
    EXPECT_EQ(numbers(), std::vector<int>{});
    ASSERT_EQ(box->nonos.count(), 2);
    EXPECT_STREQ(box->nonos[0]->labels[0]->value.chars(), "qty : int\n");
    EXPECT_STREQ(box->nonos[1]->labels[0]->value.chars(), "price : Money = 0\n");
    EXPECT_STREQ(box->rowsText().chars(), "qty : int\nprice : Money = 0\n");
}

}  // namespace
