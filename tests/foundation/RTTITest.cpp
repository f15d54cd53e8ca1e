// Checked casts through the RTTI base, and counted references.
#include "foundation/RTTI.h"
#include "foundation/RefCounted.h"

#include <gtest/gtest.h>

namespace {

// Two bases sharing RTTI as a virtual base, and a class derived from both.
struct Shape : virtual RTTI {
    void* castTo(const std::type_info& type) override {
        // The template arguments are the class itself followed by its direct bases. A class with a
        // new direct base has to add it here, or this list no longer matches its declaration.
        return RTTI::castThrough<Shape, RTTI>(this, type);
    }
    int corners = 4;
};
struct Named : virtual RTTI {
    void* castTo(const std::type_info& type) override {
        return RTTI::castThrough<Named, RTTI>(this, type);
    }
    const char* name = "box";
};
// Both bases override `castTo` of the one shared `RTTI`, so C++ demands a final override here;
// without it the class does not compile.
struct NamedShape : Shape, Named {
    void* castTo(const std::type_info& type) override {
        return RTTI::castThrough<NamedShape, Shape, Named>(this, type);
    }
};

// A class holding `Part` twice, as two distinct non-virtual parts.
struct Part : virtual RTTI {
    void* castTo(const std::type_info& type) override {
        return RTTI::castThrough<Part, RTTI>(this, type);
    }
};
// `Part` is inherited without `virtual`, here and in `Right`, so each side brings a `Part` of its
// own into `Both`. The `RTTI` under them is virtual and stays single.
struct Left : Part {
    void* castTo(const std::type_info& type) override {
        return RTTI::castThrough<Left, Part>(this, type);
    }
};
struct Right : Part {
    void* castTo(const std::type_info& type) override {
        return RTTI::castThrough<Right, Part>(this, type);
    }
};
struct Both : Left, Right {
    void* castTo(const std::type_info& type) override {
        return RTTI::castThrough<Both, Left, Right>(this, type);
    }
};

struct Unrelated : virtual RTTI {};

TEST(RTTI, CastsAlongTheHierarchy) {
    NamedShape object;
    RTTI* root = static_cast<Shape*>(&object);
    EXPECT_EQ(&root->typeInfo(), &typeid(NamedShape));
    EXPECT_EQ(rttiCast<NamedShape>(root), &object);
    EXPECT_EQ(rttiCast<Shape>(root), static_cast<Shape*>(&object));
    // `Named` is the second base and has its own address inside the object, so the cast has to
    // return an adjusted pointer, not the one it started from.
    EXPECT_EQ(rttiCast<Named>(root), static_cast<Named*>(&object));
    EXPECT_STREQ(rttiCast<Named>(root)->name, "box");
    // The shared virtual base is the one answer of both paths.
    EXPECT_EQ(rttiCast<RTTI>(root), root);
    EXPECT_EQ(rttiCast<Unrelated>(root), nullptr);
    EXPECT_EQ(rttiCast<Shape>(nullptr), nullptr);

    // A cross cast from one base to the other.
    RTTI* viaNamed = static_cast<Named*>(&object);
    // The start is the `Named` part, which is no `Shape` itself; the answer is found through the
    // complete object.
    EXPECT_EQ(rttiCast<Shape>(viaNamed)->corners, 4);
}

TEST(RTTI, CastToABaseThatOccursTwiceIsNull) {
    Both object;
    RTTI* root = static_cast<Left*>(&object);
    // The `Part` in `Left` and the `Part` in `Right` have different addresses. Neither is
    // preferred, so the answer is null, while the casts below each have one target.
    EXPECT_EQ(rttiCast<Part>(root), nullptr);
    EXPECT_EQ(rttiCast<Left>(root), static_cast<Left*>(&object));
    EXPECT_EQ(rttiCast<Right>(root), static_cast<Right*>(&object));
    EXPECT_EQ(rttiCast<Both>(root), &object);
}

TEST(RTTI, RootCastAndMerging) {
    Unrelated object;
    RTTI* root = &object;
    EXPECT_EQ(root->castTo(typeid(RTTI)), root);
    EXPECT_EQ(root->castTo(typeid(Unrelated)), nullptr); // it does not override castTo
    int a, b;
    // `answers` holds what up to four bases reply, `merged` the expected result: nulls are
    // ignored, equal pointers count as one answer, and two different pointers give null.
    struct Case {
        void* answers[4];
        void* merged;
    };
    const Case cases[] = {
        {{nullptr, nullptr, nullptr, nullptr}, nullptr}, {{&a, nullptr, nullptr, nullptr}, &a},
        {{nullptr, nullptr, nullptr, &a}, &a},           {{&a, &a, nullptr, &a}, &a},
        {{&a, &b, nullptr, nullptr}, nullptr},           {{nullptr, &a, nullptr, &b}, nullptr},
    };
    for (const Case& c : cases) {
        void* const* x = c.answers;
        EXPECT_EQ(RTTI::mergeBaseCasts4(x[0], x[1], x[2], x[3]), c.merged);
        EXPECT_EQ(RTTI::mergeBaseCastList(x, 4), c.merged);
        // The shorter forms have no place for the later answers, so they are compared just where
        // those are null. That holds for the rows with no answer, with `&a` alone and with `&a`
        // and `&b` in front.
        if (!x[3]) {
            EXPECT_EQ(RTTI::mergeBaseCasts3(x[0], x[1], x[2]), c.merged);
        }
        if (!x[2] && !x[3]) {
            EXPECT_EQ(RTTI::mergeBaseCasts(x[0], x[1]), c.merged);
        }
    }
}

struct Tracked : RefCounted {
    Tracked(int* releasedCalls, bool* deleted) : releasedCalls(releasedCalls), deleted(deleted) {}
    ~Tracked() override { *deleted = true; }
    void released() override { ++*releasedCalls; }
    int* releasedCalls;
    bool* deleted;
};

TEST(RefCounted, ReleasingTheLastReferenceDeletesTheObject) {
    int releasedCalls = 0;
    bool deleted = false;
    auto* object = new Tracked(&releasedCalls, &deleted);
    // A new object starts at 0, not 1: creating it does not count as holding a reference.
    EXPECT_EQ(object->referenceCount(), 0);
    object->reference();
    object->reference();
    object->release();
    EXPECT_EQ(object->referenceCount(), 1);
    EXPECT_EQ(releasedCalls, 0);
    EXPECT_FALSE(deleted);
    // The count goes from 1 to 0 here and the object is deleted, so the pointer dangles
    // afterwards. The checks below read the test's own locals, which the object wrote to.
    object->release();
    EXPECT_EQ(releasedCalls, 1);
    EXPECT_TRUE(deleted);
}

TEST(RefCounted, ReleasingWithoutAReferenceKeepsTheObject) {
    int releasedCalls = 0;
    bool deleted = false;
    auto* object = new Tracked(&releasedCalls, &deleted);
    // The count goes from 0 to -1 and passes no final reference, so neither `released` nor the
    // destructor runs and the test must delete the object itself.
    object->release();
    EXPECT_EQ(object->referenceCount(), -1);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(releasedCalls, 0);
    delete object;
}

TEST(RefCounted, ACopyStartsWithoutReferences) {
    int releasedCalls = 0;
    bool deleted = false;
    Tracked object(&releasedCalls, &deleted);
    object.reference();
    // The copy takes over both pointers but not the count of 1. Both objects write to `deleted`
    // when they are destroyed, so it is declared before them and outlives them.
    Tracked copy(object);
    EXPECT_EQ(copy.referenceCount(), 0);
}

} // namespace
