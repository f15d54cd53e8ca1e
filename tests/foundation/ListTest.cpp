// Pointer lists: growth rules, insertion and removal, the fatal index and
// allocation stops, the deleting operations of typed lists, singly linked
// lists and bit sets.
#include "foundation/BitSet.h"
#include "foundation/CVList.h"
#include "foundation/CompactList.h"
#include "foundation/SList.h"
#include "foundation/String.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using ::testing::ExitedWithCode;

// Matched against what a death test's child writes to stderr. Both ends are anchored, so one extra
// line of output before or after the message fails the check.
const char* const indexRange = "^\\[INDEXRANGE\\] Index out of range in FlexibleArray\n$";
const char* const allocFailed = "^\\[ALLOCFAILED\\] Memory allocation failed for FlexibleArray\n$";

// Each value equals its index, so p(i) gives a distinct address and reading through it gives i
// back. The lists under test compare addresses, not numbers. The storage is static, so no test has
// to free what it appends.
int values[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
void* p(int i) {
    return &values[i];
}

// The list's pointers as the numbers they point to.
std::vector<int> contents(const CompactList& list) {
    std::vector<int> numbers;
    for (int i = 0; i < list.count(); ++i)
        numbers.push_back(*static_cast<int*>(list[i]));
    return numbers;
}

TEST(CompactList, CapacityFollowsTheGrowthRule) {
    struct Case {
        int size, growth;
        std::vector<int> capacityAfterEachAppend;
    };
    // Positive growth g adds 2*g slots to a full list: {4, 3} goes from 4 to 10 to 16. Negative g
    // multiplies the capacity by 1-g: {1, -2} goes 1, 3, 9. From capacity 0 with growth -1 the
    // first step gives 2, then 4, 8, 16. The {0, 0} row has no appends, because a single one would
    // end the process.
    const Case cases[] = {
        {0, -1, {2, 2, 4, 4, 8, 8, 8, 8, 16}},
        {4, 3, {4, 4, 4, 4, 10, 10, 10, 10, 10, 10, 16}},
        {0, 1, {2, 2, 4, 4, 6}},
        {1, -2, {1, 3, 3, 9}},
        {0, 0, {}},
    };
    for (const Case& c : cases) {
        CompactList list(c.size, c.growth);
        std::vector<int> capacities;
        // The length of the expected vector sets the number of appends, so a longer row tests
        // further growth steps without other changes.
        for (std::size_t i = 0; i < c.capacityAfterEachAppend.size(); ++i) {
            list.append(p(0));
            capacities.push_back(list.capacity());
        }
        EXPECT_EQ(capacities, c.capacityAfterEachAppend) << c.size << "," << c.growth;
    }
    // The growth is kept in converted form: 3 is stored as 6 slots to add, -1 as -2 for doubling,
    // and 0 stays 0, which means a fixed size.
    EXPECT_EQ(CompactList(0, 3).storedGrowth(), 6);
    EXPECT_EQ(CompactList(0, -1).storedGrowth(), -2);
    EXPECT_EQ(CompactList(0, 0).storedGrowth(), 0);
}

TEST(CompactListDeathTest, AFixedSizeListCannotGrow) {
    CompactList list(2, 0);
    list.append(p(1));
    list.append(p(2));
    // EXPECT_EXIT runs its statement in a child process, so the parent's list stays full at two
    // items and the test goes on.
    EXPECT_EXIT(list.append(p(3)), ExitedWithCode(1), allocFailed);
    // With capacity 0 and growth 0 even the first append finds no room.
    EXPECT_EXIT(CompactList(0, 0).append(p(1)), ExitedWithCode(1), allocFailed);
}

TEST(CompactListDeathTest, IndexErrors) {
    CompactList list;
    list.append(p(1));
    list.append(p(2));
    // The list holds two items and keeps them through all these checks, as each statement runs in
    // a child. Index 2 would be legal for an insertion, where it means appending, so 3 is the
    // first index refused.
    EXPECT_EXIT(list.insertAt(3, p(3)), ExitedWithCode(1), indexRange);
    EXPECT_EXIT(list.insertAt(-1, p(3)), ExitedWithCode(1), indexRange);
    EXPECT_EXIT(list.insertList(3, list), ExitedWithCode(1), indexRange);
    // For access and removal the last legal index is count-1, so 2 is already outside here,
    // although an insertion accepts it.
    EXPECT_EXIT(list[2], ExitedWithCode(1), indexRange);
    EXPECT_EXIT(list[-1], ExitedWithCode(1), indexRange);
    EXPECT_EXIT(list.removeAt(2), ExitedWithCode(1), indexRange);
    // Both ends of a range are inclusive: 1 to 0 is refused as reversed, and 0 to 2 because its
    // last index equals the count.
    EXPECT_EXIT(list.removeRange(1, 0), ExitedWithCode(1), indexRange);
    EXPECT_EXIT(list.removeRange(0, 2), ExitedWithCode(1), indexRange);
    EXPECT_EXIT(CompactList().removeLast(), ExitedWithCode(1), indexRange);
}

TEST(CompactList, InsertionAndRemoval) {
    CompactList list;
    list.append(p(1));
    list.append(p(3));
    // The steps give 1,2,3, then 0,1,2,3, then 0,1,2,3,4, which covers the middle, the front and
    // the end.
    list.insertAt(1, p(2));
    list.insertAt(0, p(0));
    list.insertAt(list.count(), p(4)); // at the count: appends
    EXPECT_EQ(contents(list), (std::vector<int>{0, 1, 2, 3, 4}));

    list.removeAt(0);
    // The indexes refer to the list after the removal above, 1,2,3,4, so the inclusive range 1 to
    // 2 takes out 2 and 3.
    list.removeRange(1, 2);
    EXPECT_EQ(contents(list), (std::vector<int>{1, 4}));
    list.removeLast();
    EXPECT_EQ(contents(list), (std::vector<int>{1}));

    CompactList twice;
    for (int i : {5, 6, 5})
        twice.append(p(i));
    // Removes the first occurrence alone, so the second 5 stays. A pointer that is not in the
    // list, such as p(9) below, is ignored without a stop.
    twice.remove(p(5));
    EXPECT_EQ(contents(twice), (std::vector<int>{6, 5}));
    twice.remove(p(9));
    EXPECT_EQ(twice.count(), 2);

    CompactList fromEnd;
    for (int i : {5, 6, 5, 7})
        fromEnd.append(p(i));
    // Of the two 5s the one at index 2 goes, as this search starts at the end. An absent pointer
    // is again ignored.
    fromEnd.removeLastOf(p(5));
    EXPECT_EQ(contents(fromEnd), (std::vector<int>{5, 6, 7}));
    fromEnd.removeLastOf(p(9));
    fromEnd.removeLastOf(p(7));
    EXPECT_EQ(contents(fromEnd), (std::vector<int>{5, 6}));

    // Searched from both ends: the occurrence nearer to an end leaves.
    const struct {
        std::vector<int> before;
        int removed;
        std::vector<int> after;
    } nearEnd[] = {
        {{1, 2, 3, 4, 5}, 4, {1, 2, 3, 5}},
        {{1, 2, 3, 4, 5}, 2, {1, 3, 4, 5}},
        {{1, 2, 3, 4, 5}, 3, {1, 2, 4, 5}},
        {{1, 2, 3, 4}, 3, {1, 2, 4}},
        {{1, 2, 3, 4}, 1, {2, 3, 4}},
        {{1, 2, 3, 4}, 4, {1, 2, 3}},
        {{1, 2, 3}, 9, {1, 2, 3}},
        {{}, 9, {}},
        {{7}, 7, {}},
        {{5, 6, 7, 5, 8}, 5, {6, 7, 5, 8}},
        {{8, 5, 6, 7, 5}, 5, {8, 5, 6, 7}},
    };
    // The last two rows hold duplicates. In 5,6,7,5,8 the first 5 is at the very front while the
    // other is one step from the end, so the front one goes. In 8,5,6,7,5 it is the other way
    // round.
    for (const auto& c : nearEnd) {
        CompactList list;
        for (int i : c.before)
            list.append(p(i));
        list.removeNearEnd(p(c.removed));
        EXPECT_EQ(contents(list), c.after) << "removing " << c.removed;
    }

    // Appending returns the address of the new slot, not the item. The index operator gives a
    // writable reference, so the assignment below replaces the pointer in slot 0 and turns 6,5,7
    // into 8,5,7.
    void** slot = twice.append(p(7));
    EXPECT_EQ(*slot, p(7));
    twice[0] = p(8);
    EXPECT_EQ(contents(twice), (std::vector<int>{8, 5, 7}));
}

TEST(CompactList, InsertingLists) {
    CompactList list, other;
    for (int i : {1, 2, 3})
        list.append(p(i));
    for (int i : {8, 9})
        other.append(p(i));
    // The pointers of the other list are copied in their order and that list keeps them, which is
    // why it can be appended again below.
    list.insertList(1, other);
    EXPECT_EQ(contents(list), (std::vector<int>{1, 8, 9, 2, 3}));
    list.appendList(other);
    EXPECT_EQ(contents(list), (std::vector<int>{1, 8, 9, 2, 3, 8, 9}));
    list.appendList(CompactList());
    EXPECT_EQ(list.count(), 7);

    // Into itself: the list doubles with the copy placed at the index.
    CompactList self;
    for (int i : {1, 2, 3})
        self.append(p(i));
    // The source is the array being shifted. The result must be 1, then the whole old list 1,2,3,
    // then the old rest 2,3. Reading source slots after the shift had overwritten them would give
    // other numbers.
    self.insertList(1, self);
    EXPECT_EQ(contents(self), (std::vector<int>{1, 1, 2, 3, 2, 3}));
}

TEST(CompactList, CopiesAreIndependentArrays) {
    CompactList list(0, 5);
    list.append(p(1));
    CompactList copy(list);
    copy.append(p(2));
    EXPECT_EQ(contents(list), (std::vector<int>{1}));
    EXPECT_EQ(contents(copy), (std::vector<int>{1, 2}));
    // Growth 5 is stored as 10, and a copy takes the stored value as it is. Passing it through the
    // constructor's conversion again would give 20.
    EXPECT_EQ(copy.storedGrowth(), 10);
    list = copy;
    EXPECT_EQ(contents(list), (std::vector<int>{1, 2}));
    list.clear();
    EXPECT_EQ(list.count(), 0);
    list.resize(0);
    EXPECT_EQ(list.capacity(), 0);
}

TEST(FlexibleArray, ResizeKeepsSlotsAndNullsNewOnes) {
    FlexibleArray array(2);
    array.fill(p(3));
    array.resize(4);
    FlexibleArray copy(array);
    copy.resize(3);
    EXPECT_EQ(copy.capacity(), 3);
    array.resize(0);
    EXPECT_EQ(array.capacity(), 0);
}

// An element that checks, when deleted, that its list no longer holds it.
struct Element {
    // Keeps plain pointers to the list and the log. Both must outlive the element, since its
    // destructor uses them.
    Element(int value, const CVList<Element>* list, std::vector<int>* deleted)
        : value(value), list(list), deleted(deleted) {}
    // Runs in the middle of a deleting operation, so it fails the test if a list deletes an item
    // before unhooking it. The log records the order in which the elements die.
    ~Element() {
        EXPECT_FALSE(list->contains(this)) << value;
        deleted->push_back(value);
    }
    int value;
    const CVList<Element>* list;
    std::vector<int>* deleted;
};

class CVListTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 5; ++i)
            list.append(new Element(i, &list, &deleted));
    }
    // Deletes what a test left over while the list and the log both still exist, as every
    // element's destructor reads the one and writes to the other.
    void TearDown() override { list.deleteAll(); }
    std::vector<int> values() const {
        std::vector<int> numbers;
        for (int i = 0; i < list.count(); ++i)
            numbers.push_back(list[i]->value);
        return numbers;
    }

    CVList<Element> list;
    std::vector<int> deleted;
};

TEST_F(CVListTest, DeletingOperations) {
    list.deleteAt(list.count()); // outside: nothing
    list.deleteAt(-1);
    EXPECT_EQ(list.count(), 5);
    list.deleteAt(1);
    list.deleteLast();
    EXPECT_EQ(values(), (std::vector<int>{0, 2, 3}));
    // The list is 0,2,3 by now, so the inclusive range 0 to 1 deletes the elements 0 and 2, in
    // that order, as the log below shows.
    list.deleteRange(0, 1);
    EXPECT_EQ(values(), (std::vector<int>{3}));
    EXPECT_EQ(deleted, (std::vector<int>{1, 4, 0, 2}));

    auto* outsider = new Element(7, &list, &deleted);
    list.removeAndDelete(outsider); // deleted although not in the list
    EXPECT_EQ(deleted.back(), 7);
    list.deleteAll();
    EXPECT_EQ(list.count(), 0);
    list.deleteLast(); // empty: nothing
    // The five elements from the set-up and the outsider, each deleted once.
    EXPECT_EQ(deleted.size(), 6u);
}

TEST_F(CVListTest, SortWithAComparisonOfElements) {
    // A negative result puts the first argument earlier, so subtracting a from b sorts in
    // descending order.
    list.sort([](const Element* a, const Element* b) { return b->value - a->value; });
    EXPECT_EQ(values(), (std::vector<int>{4, 3, 2, 1, 0}));
    Element* four = list[0];
    // Overwriting slot 0 drops element 4 without deleting it and leaves element 0 in the list
    // twice. The last slot must go before the tear-down, or element 0 would be deleted twice.
    // Element 4 then belongs to the test, which deletes it once it is out of the list.
    list.set(0, list[4]);
    list.removeLast();
    EXPECT_EQ(values(), (std::vector<int>{0, 3, 2, 1}));
    delete four;
}

TEST(CVListDeathTest, DeleteRangeChecksItsRange) {
    CVList<String> list;
    list.append(new String("a"));
    // With one item, last index 1 is outside. The stop happens in the child, so the string still
    // has to be deleted here.
    EXPECT_EXIT(list.deleteRange(0, 1), ExitedWithCode(1), indexRange);
    list.deleteAll();
}

std::vector<int> items(const SList<int>& list) {
    std::vector<int> numbers;
    // An iterator starts before the first link. Each step moves on and returns the item there, or
    // null at the end, so a stored null item would end this loop early.
    SListIter<int> it(list);
    while (int* item = it.next())
        numbers.push_back(*item);
    return numbers;
}

TEST(SingleLinkedList, AppendPrependAndTail) {
    SList<int> list;
    EXPECT_EQ(list.tail(), nullptr);
    list.append(&values[2]);
    list.append(&values[3]);
    list.prepend(&values[1]);
    EXPECT_EQ(items(list), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(list.last(), &values[3]);

    list.remove(&values[3]); // the last link: the tail moves back
    EXPECT_EQ(list.last(), &values[2]);
    list.remove(&values[1]);
    list.remove(&values[9]);
    EXPECT_EQ(items(list), (std::vector<int>{2}));
    list.remove(&values[2]); // the only link
    EXPECT_EQ(list.head(), nullptr);
    EXPECT_EQ(list.tail(), nullptr);
    // Appending to a list that was emptied by removals must set both head and tail again. A stale
    // tail would leave the head null.
    list.append(&values[4]);
    EXPECT_EQ(list.first(), &values[4]);
    EXPECT_EQ(list.last(), &values[4]);
}

TEST(SingleLinkedList, WholeListsAndCopies) {
    SList<int> list, other;
    list.append(&values[1]);
    other.append(&values[7]);
    other.append(&values[8]);
    list.appendAll(other);
    // The prepended items keep their own order: 1,7,8 becomes 7,8,1,7,8 and not 8,7,1,7,8.
    list.prependAll(other);
    EXPECT_EQ(items(list), (std::vector<int>{7, 8, 1, 7, 8}));
    // The list grows while it is being read, so the copying must end at the old last link. Five
    // items become ten, where following the links to the current end would never finish.
    list.appendAll(list);
    EXPECT_EQ(items(list), (std::vector<int>{7, 8, 1, 7, 8, 7, 8, 1, 7, 8}));
    // Returns the item itself when found and null otherwise, not a bool.
    EXPECT_EQ(list.contains(&values[1]), &values[1]);
    EXPECT_EQ(list.contains(&values[2]), nullptr);

    // Copies have links of their own but share the items, so the append below leaves the source at
    // 7,8.
    SList<int> copy(other);
    copy.append(&values[9]);
    EXPECT_EQ(items(other), (std::vector<int>{7, 8}));
    other = copy;
    EXPECT_EQ(items(other), (std::vector<int>{7, 8, 9}));
    const SList<int>& self = other; // a self-assignment, meant
    // Clearing the target before copying from it would lose all three items here.
    other = self;
    EXPECT_EQ(other.last(), &values[9]);
    other.clear();
    EXPECT_TRUE(other.isEmpty());
    EXPECT_EQ(other.tail(), nullptr);
}

TEST(SingleLinkedList, RemovingThroughAnIterator) {
    SList<int> list;
    for (int i : {1, 2, 3, 4})
        list.append(&values[i]);
    SListIter<int> it(list);
    list.removeAt(it); // before the first: nothing
    std::vector<int> kept;
    while (int* item = it.next()) {
        // Takes out the first link, a middle one and the last. Removing 4 must also move the tail
        // back to 2, which the check of the last item confirms.
        if (*item % 2 == 1 || *item == 4)
            list.removeAt(it); // the next step yields the follower
        else
            kept.push_back(*item);
    }
    EXPECT_EQ(kept, (std::vector<int>{2}));
    EXPECT_EQ(items(list), (std::vector<int>{2}));
    EXPECT_EQ(list.last(), &values[2]);
    EXPECT_EQ(it.next(), nullptr); // stays at the end
}

TEST(SingleLinkedList, InsertingAtAnIterator) {
    SList<int> list;
    SListIter<int> start(list);
    list.insertBefore(start, &values[5]); // empty list: at the front
    list.insertAfter(start, &values[1]);  // before the first: at the front
    EXPECT_EQ(items(list), (std::vector<int>{1, 5}));

    SListIter<int> it(list);
    it.next();
    // The iterator stands on 1 through both insertions: 1,5 becomes 1,2,5 and then 0,1,2,5.
    list.insertAfter(it, &values[2]);
    list.insertBefore(it, &values[0]);
    EXPECT_EQ(items(list), (std::vector<int>{0, 1, 2, 5}));
    while (it.next())
        ;
    list.insertBefore(it, &values[9]); // past the end: at the end
    EXPECT_EQ(items(list), (std::vector<int>{0, 1, 2, 5, 9}));
    EXPECT_EQ(list.last(), &values[9]);

    SList<int> other;
    other.append(&values[7]);
    other.append(&values[8]);
    SListIter<int> at(list);
    // Stops with the iterator on 9. The loop relies on 9 being in the list, as a null from the end
    // would be dereferenced.
    while (*at.next() != 9)
        ;
    // The iterator is on the last link, so the tail must move to the inserted 8. The insertion
    // before it then adds a second 7,8 while the iterator stays on 9.
    list.insertAllAfter(at, other);
    EXPECT_EQ(list.last(), &values[8]);
    list.insertAllBefore(at, other);
    EXPECT_EQ(items(list), (std::vector<int>{0, 1, 2, 5, 7, 8, 9, 7, 8}));
    EXPECT_EQ(at.current(), &values[9]);
}

TEST(BitSet, SizesAndFirstClear) {
    BitSet set(10);
    // Ten bits round up to two bytes.
    EXPECT_EQ(set.byteCount(), 2u);
    EXPECT_TRUE(set.isEmpty());
    EXPECT_EQ(set.firstClear(), 0);
    for (unsigned bit = 0; bit < 10; ++bit)
        set.set(bit);
    EXPECT_EQ(set.firstClear(), -1); // the spare bits 10..15 do not count
    set.clear(6);
    EXPECT_EQ(set.firstClear(), 6);
    // Bit 6 is still clear at this point, so getting 2 shows that the lowest clear bit is the one
    // reported.
    set.clear(2);
    EXPECT_EQ(set.firstClear(), 2);
    set.clearAll();
    EXPECT_TRUE(set.isEmpty());

    // Sixteen bits fill both bytes with no spare ones, and bit 12 makes the search go past a full
    // first byte.
    BitSet full(16);
    for (unsigned bit = 0; bit < 16; ++bit)
        full.set(bit);
    EXPECT_EQ(full.firstClear(), -1);
    full.clear(12);
    EXPECT_EQ(full.firstClear(), 12);
    full.resize(24);
    EXPECT_EQ(full.byteCount(), 3u);
    // Bit 20 lies in the third byte, which the resize added, and must read as clear.
    EXPECT_FALSE(full.test(20));
}

TEST(BitSet, SetOperations) {
    BitSet a(12), b(12);
    // The first argument is the number of bits that follow: three bits here, 1, 5 and 11.
    a.setBits(3, 1, 5, 11);
    b.setBits(2, 5, 7);
    auto bits = [](const BitSet& s) {
        std::ostringstream out;
        s.print(out);
        return out.str();
    };
    EXPECT_EQ(bits(a), "1 5 11 \n");
    EXPECT_EQ(bits(a | b), "1 5 7 11 \n");
    EXPECT_EQ(bits(a & b), "5 \n");
    EXPECT_EQ(bits(a ^ b), "1 7 11 \n");
    EXPECT_EQ(bits(a - b), "1 11 \n");
    EXPECT_EQ(bits(BitSet(12)), "\n");
    EXPECT_TRUE(a.contains(a & b));
    EXPECT_FALSE(a.contains(b));
    EXPECT_TRUE(a == BitSet(a));
    EXPECT_FALSE(a == b);
    // Both sets are empty and take two bytes each, yet they differ because the size in bits is
    // part of the comparison.
    EXPECT_FALSE(BitSet(12) == BitSet(13));
    // Starts too small for bit 11, so the assignment has to take over the size as well as the
    // bits.
    BitSet c(3);
    c = a;
    c -= b;
    EXPECT_EQ(bits(c), "1 11 \n");
    // Exclusive or of 1,11 with 1,5,11 leaves the one bit that differs, 5.
    c ^= a;
    EXPECT_EQ(bits(c), "5 \n");
}

TEST(BitSet, SetOfCharacters) {
    // The last character is negative where char is signed, so it must be taken as unsigned to
    // reach bit 0xE9. The set has 256 bits, one for each value of a byte.
    BitSet set(String("ab\xE9"));
    EXPECT_EQ(set.size(), 256u);
    EXPECT_TRUE(set.test('a'));
    EXPECT_TRUE(set.test('b'));
    EXPECT_TRUE(set.test(0xE9));
    EXPECT_FALSE(set.test('c'));
}

} // namespace
