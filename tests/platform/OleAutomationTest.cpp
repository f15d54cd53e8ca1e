// The automation runtime: variants own the references they hold, the ProgID
// table finds servers without regard to case and passes their failures on,
// and statuses have texts.
#include "platform/OleAutomation.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace platform;

namespace {

// Checks ownership by counting. Each Counted adds one to an int of the test when it is built and
// takes it away when destroyed, so zero at the end proves that no object leaked, while
// references() shows who still holds one in between. The server test hands the same int to its
// factories, which makes an object dropped inside createAutomationObject visible from outside. The
// remaining tests need no object and compare types, statuses and texts directly.
class Counted : public Dispatch {
public:
    explicit Counted(int& live) : live_(live) { ++live_; }
    ~Counted() override { --live_; }
    HResult getIdsOfNames(const std::string&, DispId& id) override {
        id = 1;
        return statusOk;
    }
    HResult invoke(DispId, InvokeKind, DispParams&, Variant*, ExceptionInfo&, unsigned&) override {
        return statusOk;
    }

private:
    int& live_;
};

TEST(Variant, HoldsOneReferenceOfItsInterfaceAndCopiesAddOne) {
    int live = 0;
    auto* object = new Counted(live);
    {
        Variant held;
        held.setDispatch(object);
        // One reference is the creator's, from new, and one is held's.
        EXPECT_EQ(object->references(), 2);
        Variant copy = held;
        EXPECT_EQ(object->references(), 3);
        Variant moved = std::move(copy);
        EXPECT_EQ(copy.type(), vtEmpty);
        // The move hands over copy's reference instead of adding one: the three are the creator's,
        // held's and moved's.
        EXPECT_EQ(object->references(), 3);
        // Storing a plain number must first give up the object, so the count falls from 3 to 2.
        moved.setLong(5);
        EXPECT_EQ(object->references(), 2);
        // Each of the two elements owns a reference: 2 + 2 = 4. Moving the array into a variant
        // below leaves that count alone.
        SafeArray array{vtDispatch, 0, {held, held}};
        EXPECT_EQ(object->references(), 4);
        Variant inArray;
        inArray.setArray(std::move(array));
        EXPECT_EQ(inArray.type(), vtArray | vtDispatch);
        EXPECT_EQ(object->references(), 4);
    }
    // The variants and the array are gone, so the release below drops the last reference and
    // destroys the object.
    EXPECT_EQ(object->references(), 1);
    object->release();
    EXPECT_EQ(live, 0);
}

TEST(Variant, AReferenceVariantPointsAtItsTarget) {
    Variant target;
    target.setLong(7);
    Variant reference;
    reference.setReference(&target);
    EXPECT_EQ(reference.type(), vtByReference | vtI4);
    EXPECT_EQ(reference.referenceTarget(), &target);
    reference.clear();
    EXPECT_EQ(target.longValue(), 7);
}

TEST(AutomationServers, AreFoundByProgIdWithoutRegardToCase) {
    int live = 0;
    registerAutomationServer("Test.Counted", [&live](Dispatch*& object) {
        object = new Counted(live);
        return statusOk;
    });
    // Fails although it has already stored an object, which the caller of the factory then has to
    // release.
    registerAutomationServer("Test.Refusing", [&live](Dispatch*& object) {
        object = new Counted(live);
        return classNotRegistered;
    });
    registerAutomationServer("Test.Empty", [](Dispatch*&) { return statusOk; });

    Dispatch* object = nullptr;
    ASSERT_EQ(createAutomationObject("test.COUNTED", object), statusOk);
    ASSERT_NE(object, nullptr);
    object->release();
    EXPECT_EQ(createAutomationObject("Test.Refusing", object), classNotRegistered);
    // The variable still held the pointer released above, so null shows that the failed call reset
    // it.
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(live, 0) << "what a failing factory made is released";
    EXPECT_EQ(createAutomationObject("Test.Empty", object), statusFailed);
    EXPECT_EQ(createAutomationObject("Test.Missing", object), invalidClassString);

    unregisterAutomationServer("TEST.counted");
    EXPECT_EQ(createAutomationObject("Test.Counted", object), invalidClassString);
    // The factories capture live by reference, so they must leave the table before this test
    // returns.
    unregisterAutomationServer("Test.Refusing");
    unregisterAutomationServer("Test.Empty");
}

TEST(TypeLibraries, ArePathsWithLoaders) {
    TypeLibrary* library = nullptr;
    EXPECT_EQ(loadTypeLibrary("/no/such.tlb", library), typeCannotLoadLibrary);
    EXPECT_EQ(library, nullptr);
}

TEST(OleStatus, TextsOfTheRuntimeAndOfWrappedSystemErrors) {
    std::string text;
    ASSERT_TRUE(oleStatusText(dispException, text));
    EXPECT_FALSE(text.empty());
    ASSERT_TRUE(oleStatusText(statusFromSystemError(ENOENT), text));
    EXPECT_EQ(text, "No such file or directory");
    // The error number sits in the low 16 bits under 0x8007: ENOENT is 2, giving 0x80070002.
    EXPECT_EQ(static_cast<std::uint32_t>(statusFromSystemError(ENOENT)), 0x80070002u);
    EXPECT_FALSE(oleStatusText(static_cast<HResult>(0x8123ABCDu), text));
    // An unknown status also empties the text left by the previous lookup.
    EXPECT_EQ(text, "");
}

} // namespace
