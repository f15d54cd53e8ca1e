/*
 * Checks the links that model objects keep to each other as they are created, moved and destroyed.
 * Objects are made through a run or an owner in it, and the tests then read both ends of a link,
 * since a change at one end must show at the other. The destruction cases share one small model:
 * each deletes one object, checks what pointed at it, and then reads the remaining lists. The last
 * tests cover the order in which a run destroys its components and the creation slot that decides
 * between plain and script objects.
 */
#include "reveng/REAttrib.h"
#include "reveng/REClass.h"
#include "reveng/REComp.h"
#include "reveng/REConn.h"
#include "reveng/RECreation.h"
#include "reveng/REDiagram.h"
#include "reveng/REGen.h"
#include "reveng/RELabel.h"
#include "reveng/REMethod.h"
#include "reveng/REParam.h"
#include "reveng/REProperty.h"
#include "script/TclClass.h"
#include "tests/reveng/ReFixture.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using ModelObjectsTest = ReFixture;

TEST_F(ModelObjectsTest, IdsJoinTheKindTagAndTheSharedSerial) {
    // Asking for the next serial does not use it up: the run created next gets this very number,
    // and the class the one after.
    const int first = REObject::nextSerial();
    REDiagram run;
    REClass* cls = run.addClass("", "");
    EXPECT_EQ(run.serial, first);
    EXPECT_EQ(cls->serial, first + 1);
    // The counter is shared by the whole process, so the literal ids hold only if nothing has
    // drawn a serial before this test.
    if (first == 0) {
        EXPECT_TRUE(run.uniqueId() == "diag0000");
        EXPECT_TRUE(cls->uniqueId() == "clss0001");
    }
    REClass probe(nullptr);
    // The serial is written in hexadecimal, padded to four digits: 18 is 0x12 and gives 0012.
    // 70000 is 0x11170 and keeps all five digits, so the padding is a minimum and not a limit.
    probe.serial = 18;
    EXPECT_TRUE(probe.uniqueId() == "clss0012");
    probe.serial = 70000;
    EXPECT_TRUE(probe.uniqueId() == "clss11170");

    // Members and their labels draw from the same counter.
    cls->addAttrib("a : int", "");
    REClass* next = run.addClass("", "");
    // Had the attribute taken no serial from this counter, the next class could follow directly at
    // plus one.
    EXPECT_GT(next->serial, cls->serial + 1);
}

TEST_F(ModelObjectsTest, LabelsAndPropertiesAreFoundFromTheLatest) {
    REDiagram run;
    REClass* cls = run.addClass("", "");
    cls->setLabel("name", "A");
    // Setting a label that exists changes its value in place, so the count stays 1 and pointers to
    // the label stay valid.
    RELabel* label = cls->setLabel("name", "B");
    EXPECT_EQ(cls->reLabelSet.count(), 1);
    EXPECT_TRUE(label->value() == "B");
    EXPECT_EQ(cls->findLabel("name"), label);

    // Item names have short forms that are stored in full: "cl" becomes "type" and "de" becomes
    // "name". A search accepts either form.
    REProperty* p = cls->setProp("p", "v", "cl");
    EXPECT_EQ(cls->findProp("p", "type"), p);
    EXPECT_EQ(cls->findProp("p", "cl"), p);
    EXPECT_TRUE(p->item == "type");
    // A property is identified by its name and item together. The same pair updates the existing
    // object, while the same name under another item adds a second one.
    EXPECT_EQ(cls->setProp("p", "w", "type"), p);
    EXPECT_EQ(cls->setProp("p", "w", "de")->item, String("name"));
    EXPECT_EQ(cls->rePropertySet.count(), 2);

    // A label forwards to its owner; it has no labels of its own.
    RELabel* role = label->setLabel("role", "r");
    EXPECT_EQ(role, cls->findLabel("role"));
    // The item decides who gets the property: "comp" goes on to the label's owner, while "name"
    // stays with the label.
    REProperty* q = label->setProp("q", "1", "comp");
    EXPECT_EQ(q, cls->findProp("q", "comp"));
    REProperty* own = label->setProp("q", "2", "name");
    EXPECT_EQ(own->reComp, label);

    // Without an owner there is nothing to forward to, so the calls return null and store nothing.
    // The label's own name is not affected.
    RELabel orphan(&run);
    orphan.setName("x");
    EXPECT_EQ(orphan.setLabel("name", "y"), nullptr);
    EXPECT_EQ(orphan.findLabel("x"), nullptr);
    EXPECT_EQ(orphan.setProp("a", "b", "comp"), nullptr);
    EXPECT_EQ(orphan.reLabelSet.count(), 0);
    EXPECT_TRUE(orphan.name() == "x");
}

// A super class has one generalization object per value of the overlapping flag, and all classes
// derived with that flag share it.
TEST_F(ModelObjectsTest, AGeneralizationPerSuperClassAndFlag) {
    REDiagram run;
    REClass* root = run.addClass("Root", "");
    REClass* a = run.addClass("A", "");
    REClass* b = run.addClass("B", "");
    REGen* ga = a->addGeneralization(root, 0);
    // B joins the object made for A, so the derived set grows to two. With the other flag B gets a
    // second object and then belongs to both.
    EXPECT_EQ(b->addGeneralization(root, 0), ga);
    EXPECT_EQ(ga->derivedSet.count(), 2);
    EXPECT_EQ(ga->super, root);
    REGen* overlapping = b->addGeneralization(root, 1);
    EXPECT_NE(overlapping, ga);
    EXPECT_EQ(root->genSet.count(), 2);
    EXPECT_EQ(b->superGenSet.count(), 2);
    // A null super class is accepted and gives no generalization.
    EXPECT_EQ(a->addGeneralization(nullptr, 0), nullptr);
}

// Every object of a small model refers to the others; destroying any one of
// them must leave nothing pointing at it (ASan reads any that stays).
struct Model {
    // The run owns the objects and the pointers below only refer to them, so a test may delete one
    // itself and leave the rest to the run.
    REDiagram run;
    REClass* a;
    REClass* b;
    REAttrib* attrib;
    REMethod* method;
    REParam* param;
    REGen* gen;
    REConn* conn;
    Model() {
        a = run.addClass("A", "");
        b = run.addClass("B", "");
        attrib = a->addAttrib("x : int", "");
        method = a->addMethod("m(p)", "");
        param = method->addParam("p : int");
        gen = b->addGeneralization(a, 0);
        conn = run.addConn("assoc", a, b);
        b->setCloneOf(a);
    }
    // Every list of the model, read through.
    int links() const {
        // The sum is of no interest. Computing it touches every list of the classes that are left,
        // so a link into freed memory is read here. A class that was deleted must have been set to
        // null first.
        int n = 0;
        for (REClass* c : {a, b})
            if (c)
                n += c->reAttribSet.count() + c->reMethodSet.count() + c->genSet.count() +
                     c->superGenSet.count() + c->assocStartSet.count() + c->assocEndSet.count() +
                     c->clonedBySet.count() + (c->cloneOf != nullptr);
        return n;
    }
};

// The pick function chooses the object to delete. The check runs after the deletion, so its second
// argument is an address to compare and must not be followed. A check for a deleted class also has
// to clear the model's pointer to it.
struct DestroyCase {
    const char* what;
    std::function<REComp*(Model&)> pick;
    std::function<void(Model&, REComp*)> check;
};

class DestructionTest : public ReFixture, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestructionTest, LeavesNoListHoldingIt) {
    Model m;
    REComp* victim = GetParam().pick(m);
    delete victim;
    // Only the address is used, to see that the run has dropped the component too. Otherwise the
    // run would delete it again at the end.
    EXPECT_FALSE(m.run.reCompSet.contains(victim));
    GetParam().check(m, victim);
    // Must come after the check, which clears the pointer to a deleted class that this would
    // otherwise read through.
    m.links();
}

INSTANTIATE_TEST_SUITE_P(
    Model, DestructionTest,
    ::testing::Values(
        DestroyCase{"cls", [](Model& m) { return m.a; },
                    [](Model& m, REComp*) {
                        // The members, the generalization and the connector outlive the class,
                        // each with its back pointer set to null.
                        EXPECT_EQ(m.attrib->reClass, nullptr);
                        EXPECT_EQ(m.method->reClass, nullptr);
                        EXPECT_EQ(m.gen->super, nullptr);
                        EXPECT_EQ(m.conn->start, nullptr);
                        EXPECT_EQ(m.b->cloneOf, nullptr);
                        EXPECT_EQ(m.run.findClass("A"), nullptr);
                        m.a = nullptr;
                    }},
        DestroyCase{"derived", [](Model& m) { return m.b; },
                    [](Model& m, REComp*) {
                        // The generalization remains with an empty derived set: losing its last
                        // subclass does not destroy it.
                        EXPECT_EQ(m.gen->derivedSet.count(), 0);
                        EXPECT_EQ(m.conn->end, nullptr);
                        EXPECT_EQ(m.a->clonedBySet.count(), 0);
                        m.b = nullptr;
                    }},
        DestroyCase{"attrib", [](Model& m) { return m.attrib; },
                    [](Model& m, REComp*) { EXPECT_EQ(m.a->reAttribSet.count(), 0); }},
        DestroyCase{"method", [](Model& m) { return m.method; },
                    [](Model& m, REComp*) {
                        EXPECT_EQ(m.a->reMethodSet.count(), 0);
                        // Deleting a method does not delete its parameters; they are only
                        // detached.
                        EXPECT_EQ(m.param->reMethod, nullptr);
                    }},
        DestroyCase{"param", [](Model& m) { return m.param; },
                    [](Model& m, REComp*) { EXPECT_EQ(m.method->reParamSet.count(), 0); }},
        DestroyCase{"gen", [](Model& m) { return m.gen; },
                    [](Model& m, REComp*) {
                        EXPECT_EQ(m.a->genSet.count(), 0);
                        EXPECT_EQ(m.b->superGenSet.count(), 0);
                    }},
        DestroyCase{"conn", [](Model& m) { return m.conn; },
                    [](Model& m, REComp*) {
                        EXPECT_EQ(m.a->assocStartSet.count(), 0);
                        EXPECT_EQ(m.b->assocEndSet.count(), 0);
                    }},
        DestroyCase{"label", [](Model& m) { return m.a->findLabel("name"); },
                    [](Model& m, REComp*) {
                        EXPECT_EQ(m.a->reLabelSet.count(), 0);
                        // A class is found through its name label, so without the label the class
                        // still exists but can no longer be looked up.
                        EXPECT_EQ(m.run.findClass("A"), nullptr);
                    }}),
    [](const ::testing::TestParamInfo<DestroyCase>& info) { return std::string(info.param.what); });

TEST_F(ModelObjectsTest, AComponentDestroysItsPropertiesAndFreesItsLabels) {
    REDiagram run;
    REClass* cls = run.addClass("A", "");
    RELabel* label = cls->findLabel("name");
    cls->setProp("p", "v", "comp");
    delete cls;
    EXPECT_EQ(label->reComp, nullptr);
    // The one component left is the freed label, which the run still owns and destroys later.
    EXPECT_EQ(run.reCompSet.count(), 1);
}

// A component that notes its own destruction.
class Witness : public REComp {
public:
    // The list is held by reference and written to in the destructor, so it has to outlive the run
    // that destroys the witness.
    Witness(REDiagram* run, std::vector<std::string>& destroyed, std::string name)
        : REComp(run), destroyed_(destroyed), name_(std::move(name)) {}
    ~Witness() override { destroyed_.push_back(name_); }

private:
    std::vector<std::string>& destroyed_;
    std::string name_;
};

TEST_F(ModelObjectsTest, DestroyingARunDestroysItsComponentsFromTheLast) {
    std::vector<std::string> destroyed;
    auto run = std::make_unique<REDiagram>();
    // No pointer is kept, because constructing a component with a run hands it over to that run.
    new Witness(run.get(), destroyed, "first");
    REClass* cls = run->addClass("A", "");
    // Deleting the class also removes its property, so the run's list can shrink by more than one
    // entry while it is being emptied. The witnesses around it show that the order survives this.
    cls->setProp("p", "v", "comp");
    cls->addMethod("m(a)", "")->addParam("a");
    new Witness(run.get(), destroyed, "middle");
    // Both ends are the same class, so a single connector is linked to it twice.
    run->addConn("assoc", cls, cls);
    new Witness(run.get(), destroyed, "last");
    run.reset();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"last", "middle", "first"}));
}

TEST_F(ModelObjectsTest, LinksMoveBetweenOwners) {
    REDiagram run;
    REClass* a = run.addClass("A", "");
    REClass* b = run.addClass("B", "");
    REAttrib* attrib = a->addAttrib("x", "");
    // Setting the owner takes the attribute out of the old class's list and puts it into the new
    // one's. Adding it to a class, as below, does the same from the other side.
    attrib->setReClass(b);
    EXPECT_EQ(a->reAttribSet.count(), 0);
    EXPECT_EQ(b->reAttribSet.count(), 1);
    a->addReAttrib(attrib);
    EXPECT_EQ(b->reAttribSet.count(), 0);
    // A null owner detaches the attribute from its class without deleting it.
    attrib->setReClass(nullptr);
    EXPECT_EQ(a->reAttribSet.count(), 0);
    EXPECT_EQ(attrib->reClass, nullptr);

    RELabel* label = a->findLabel("name");
    // The name moves with its label: looking up "A" now gives B. Changing the value afterwards
    // changes the lookup as well, and the old name finds nothing.
    label->setReComp(b);
    EXPECT_EQ(run.findClass("A"), b);
    label->setValue("C");
    EXPECT_EQ(run.findClass("C"), b);
    EXPECT_EQ(run.findClass("A"), nullptr);
}

} // namespace

namespace {

// Before the script classes are registered native code makes plain
// objects; from then on objects of the registered classes.
TEST_F(ModelObjectsTest, NativeCreationFollowsTheRegisteredClass) {
    // The slot is taken by reference, since the test has to change the one that native creation
    // reads. Its value is copied so that it can be put back.
    auto& slot = RECreation<REAttrib, REDiagram*>::slot;
    const auto registered = slot;
    REDiagram run;
    REClass* cls = run.addClass("C", "");
    slot = nullptr;
    REAttrib* plain = cls->addAttrib("x", "");
    // Restored right after the one plain creation and before any assertion, so a failing check
    // cannot leave the slot empty for later tests.
    slot = registered;
    REAttrib* scripted = cls->addAttrib("y", "");
    EXPECT_EQ(dynamic_cast<TclObject*>(plain), nullptr);
    // Relies on the reverse-engineering classes having been registered in the test environment's
    // set-up.
    ASSERT_NE(registered, nullptr);
    auto* named = dynamic_cast<TclObject*>(scripted);
    ASSERT_NE(named, nullptr);
    // The object is known to the interpreter side under its name, and the lookup gives back the
    // same object, not a second wrapper.
    EXPECT_EQ(TclObject::find(named->name(), false), named);
    EXPECT_STREQ(named->objectClass()->name(), "REAttrib");
}

} // namespace
