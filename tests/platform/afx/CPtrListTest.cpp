// CPtrList: order, stable positions, removal during iteration, and the owning-subclass pattern.
#include <gtest/gtest.h>

#include <vector>

#include "afx/CPtrList.h"

namespace {

void* ListP(intptr_t n)
{
    return reinterpret_cast<void*>(n);
}

// Besides returning the values, this checks the links in both directions and the stored count, so
// each use of it also tests that the list is intact.
std::vector<intptr_t> Contents(const CPtrList& list)
{
    std::vector<intptr_t> values;
    POSITION pos = list.GetHeadPosition();
    while (pos != NULL) {
        values.push_back(reinterpret_cast<intptr_t>(list.GetNext(pos)));
    }
    // The backward walk gives the same elements in reverse.
    std::vector<intptr_t> backwards;
    pos = list.GetTailPosition();
    while (pos != NULL) {
        // Inserting at the front turns the tail-to-head walk back into head-to-tail order, so the
        // two vectors can be compared directly.
        backwards.insert(backwards.begin(), reinterpret_cast<intptr_t>(list.GetPrev(pos)));
    }
    EXPECT_EQ(values, backwards);
    EXPECT_EQ(static_cast<int>(values.size()), list.GetCount());
    return values;
}

TEST(CPtrListTest, AddRemoveAndOrder)
{
    CPtrList list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    list.AddTail(ListP(2));
    list.AddTail(ListP(3));
    list.AddHead(ListP(1));
    EXPECT_EQ(Contents(list), (std::vector<intptr_t> { 1, 2, 3 }));
    EXPECT_EQ(list.GetHead(), ListP(1));
    EXPECT_EQ(list.GetTail(), ListP(3));
    EXPECT_EQ(list.GetSize(), 3);

    CPtrList other;
    other.AddTail(ListP(8));
    other.AddTail(ListP(9));
    list.AddTail(&other);
    // The added list keeps its own order at the head: 8, 9 and not 9, 8.
    list.AddHead(&other);
    EXPECT_EQ(Contents(list), (std::vector<intptr_t> { 8, 9, 1, 2, 3, 8, 9 }));
    EXPECT_EQ(other.GetCount(), 2);
    // The end of the source has to be fixed before adding starts, or the walk would keep meeting
    // the elements it has just added.
    other.AddTail(&other); // a list added to itself doubles once
    EXPECT_EQ(Contents(other), (std::vector<intptr_t> { 8, 9, 8, 9 }));

    EXPECT_EQ(list.RemoveHead(), ListP(8));
    EXPECT_EQ(list.RemoveTail(), ListP(9));
    EXPECT_EQ(Contents(list), (std::vector<intptr_t> { 9, 1, 2, 3, 8 }));

    EXPECT_EQ(list.GetAt(list.FindIndex(1)), ListP(1));
    // Five elements have the indices 0 to 4, so 5 is the first one out of range; a negative index
    // gives NULL as well.
    EXPECT_EQ(list.FindIndex(5), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);
    POSITION posFirst8 = list.Find(ListP(8));
    ASSERT_NE(posFirst8, nullptr);
    // The other 8 was removed from the head above, so no second one follows this position.
    EXPECT_EQ(list.Find(ListP(8), posFirst8), nullptr);
    EXPECT_EQ(list.Find(ListP(9), list.GetHeadPosition()), nullptr); // the search starts after startAfter
    EXPECT_EQ(list.Find(ListP(42)), nullptr);

    list.SetAt(posFirst8, ListP(4));
    EXPECT_EQ(Contents(list), (std::vector<intptr_t> { 9, 1, 2, 3, 4 }));
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetTailPosition(), nullptr);
    list.AddTail(ListP(5)); // usable after RemoveAll
    EXPECT_EQ(Contents(list), (std::vector<intptr_t> { 5 }));
}

// A POSITION stays valid until its own element is removed, whatever is inserted or removed around
// it.
TEST(CPtrListTest, PositionsSurviveInsertionsAndRemovals)
{
    CPtrList list;
    POSITION pos1 = list.AddTail(ListP(1));
    POSITION pos2 = list.AddTail(ListP(2));
    POSITION pos3 = list.AddTail(ListP(3));

    POSITION pos0 = list.InsertBefore(pos1, ListP(0));
    POSITION pos25 = list.InsertAfter(pos2, ListP(25));
    list.InsertBefore(NULL, ListP(-1)); // NULL: at the head
    POSITION pos4 = list.InsertAfter(NULL, ListP(4)); // NULL: at the tail
    // The insertions at both ends surround the kept elements with 200 others, which the second
    // loop takes off again.
    for (int i = 0; i < 100; i++) {
        list.AddHead(ListP(1000 + i));
        list.AddTail(ListP(2000 + i));
    }
    EXPECT_EQ(list.GetAt(pos1), ListP(1));
    EXPECT_EQ(list.GetAt(pos2), ListP(2));
    EXPECT_EQ(list.GetAt(pos3), ListP(3));

    // From here on pos2 and pos0 refer to removed elements and must not be used.
    list.RemoveAt(pos2);
    list.RemoveAt(pos0);
    // One element leaves each end per round, matching the earlier insertions, so exactly the 1000s
    // and 2000s disappear.
    for (int i = 0; i < 100; i++) {
        list.RemoveHead();
        list.RemoveTail();
    }
    EXPECT_EQ(list.GetAt(pos1), ListP(1));
    EXPECT_EQ(list.GetAt(pos25), ListP(25));
    EXPECT_EQ(list.GetAt(pos3), ListP(3));
    EXPECT_EQ(list.GetAt(pos4), ListP(4));
    EXPECT_EQ(Contents(list), (std::vector<intptr_t> { -1, 1, 25, 3, 4 }));

    // Walking from a kept position still follows the current neighbours.
    POSITION pos = pos1;
    // The returned element is ignored; what counts is where pos ends up. Element 2 is gone, so 25
    // now follows 1.
    list.GetNext(pos);
    EXPECT_EQ(pos, pos25);
    pos = pos1;
    list.GetPrev(pos);
    // Element 0 was removed, so the one before 1 is now -1.
    EXPECT_EQ(list.GetAt(pos), ListP(-1));
}

TEST(CPtrListTest, RemoveAtDuringIteration)
{
    struct CCase {
        std::vector<intptr_t> input;
        std::vector<intptr_t> expected; // the odd values removed
    };
    const CCase cases[] = {
        { { 1, 2, 3, 4, 5 }, { 2, 4 } },
        { { 1, 3, 5 }, {} },
        { { 2, 4 }, { 2, 4 } },
        { { 1 }, {} },
        { {}, {} },
    };
    for (const CCase& c : cases) {
        CPtrList list;
        for (intptr_t n : c.input) {
            list.AddTail(ListP(n));
        }
        int nVisited = 0;
        POSITION pos = list.GetHeadPosition();
        while (pos != NULL) {
            // The position is saved because GetNext moves pos on. The element is removed only
            // after that step, while pos already refers to its successor.
            POSITION posThis = pos;
            intptr_t n = reinterpret_cast<intptr_t>(list.GetNext(pos));
            nVisited++;
            if (n % 2 != 0) {
                list.RemoveAt(posThis);
            }
        }
        // The visit count shows that no element was skipped after a removal. For the empty input
        // the loop isn't entered and the count stays 0.
        EXPECT_EQ(nVisited, static_cast<int>(c.input.size()));
        EXPECT_EQ(Contents(list), c.expected);
    }
}

// The engine's typed lists derive from CPtrList and delete their elements themselves.
struct CItem {
    // The counter belongs to the caller and must outlive the item, since the destructor writes to
    // it.
    explicit CItem(int* pnDeleted)
        : m_pnDeleted(pnDeleted)
    {
    }
    ~CItem() { (*m_pnDeleted)++; }
    int* m_pnDeleted;
};

// The destructor deletes only the items. The list's own nodes are still there during the walk and
// are left to the base destructor, which runs afterwards.
class CItemList : public CPtrList {
public:
    ~CItemList() override
    {
        POSITION pos = GetHeadPosition();
        while (pos != NULL) {
            // The cast is needed because the list stores void pointers, and deleting one of those
            // wouldn't run the CItem destructor.
            delete static_cast<CItem*>(GetNext(pos));
        }
    }
};

TEST(CPtrListTest, OwningSubclassDeletesThroughBase)
{
    int nDeleted = 0;
    // This is declared after nDeleted, so it is destroyed first and its destructor still finds a
    // live counter.
    CItem kept(&nDeleted);
    {
        CPtrList plain;
        plain.AddTail(&kept);
    } // CPtrList itself never deletes what its elements point to
    EXPECT_EQ(nDeleted, 0);

    // Held as a CObject pointer, the list is destroyed correctly only if the base destructor is
    // virtual.
    CObject* pList = new CItemList;
    static_cast<CItemList*>(pList)->AddTail(new CItem(&nDeleted));
    static_cast<CItemList*>(pList)->AddTail(new CItem(&nDeleted));
    delete pList; // through the base: the subclass's destructor runs
    // Just the two items on the heap count here; the local one is still alive.
    EXPECT_EQ(nDeleted, 2);
}

} // namespace
