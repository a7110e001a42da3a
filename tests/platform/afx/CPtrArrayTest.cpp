// CPtrArray: growth, insertion and removal keep the other elements in order.
#include <gtest/gtest.h>

#include <vector>

#include "afx/CPtrArray.h"

namespace {

void* ArrayP(intptr_t n)
{
    return reinterpret_cast<void*>(n);
}

// Reads the elements back as integers, so that whole arrays can be compared in one line; a NULL
// element shows up as 0.
std::vector<intptr_t> Contents(const CPtrArray& array)
{
    std::vector<intptr_t> values;
    for (int i = 0; i < array.GetSize(); i++) {
        values.push_back(reinterpret_cast<intptr_t>(array[i]));
    }
    return values;
}

TEST(CPtrArrayTest, SizeGrowAndAccess)
{
    CPtrArray array;
    EXPECT_EQ(array.GetSize(), 0);
    // The upper bound is the size minus one, so an empty array gives -1 and not a valid index.
    EXPECT_EQ(array.GetUpperBound(), -1);
    EXPECT_EQ(array.Add(ArrayP(1)), 0);
    EXPECT_EQ(array.Add(ArrayP(2)), 1);
    // Writing index 4 in an array of two makes its size 5, with indices 2 and 3 filled in between.
    array.SetAtGrow(4, ArrayP(5)); // the gap is NULL
    EXPECT_EQ(Contents(array), (std::vector<intptr_t> { 1, 2, 0, 0, 5 }));
    EXPECT_EQ(array.GetCount(), 5);
    EXPECT_EQ(array.GetUpperBound(), 4);

    array.SetAt(2, ArrayP(3));
    array.ElementAt(3) = ArrayP(4);
    array[0] = ArrayP(10);
    EXPECT_EQ(array.GetAt(0), ArrayP(10));
    EXPECT_EQ(array.GetData()[3], ArrayP(4));

    // Shrinking drops the elements 3, 4 and 5 from the end.
    array.SetSize(2);
    EXPECT_EQ(Contents(array), (std::vector<intptr_t> { 10, 2 }));
    array.SetSize(4, 16); // growing again gives NULLs, not the old values
    EXPECT_EQ(Contents(array), (std::vector<intptr_t> { 10, 2, 0, 0 }));
    for (int i = 0; i < 1000; i++) {
        array.Add(ArrayP(i));
    }
    EXPECT_EQ(array.GetSize(), 1004);
    // Four elements were there before the loop, so the last one added, 999, sits at 4 + 999 =
    // 1003.
    EXPECT_EQ(array[1003], ArrayP(999));
    // FreeExtra may give back spare capacity only; size and elements stay the same.
    array.FreeExtra();
    EXPECT_EQ(array[1003], ArrayP(999));
    array.RemoveAll();
    EXPECT_TRUE(array.IsEmpty());
    array.Add(ArrayP(7));
    EXPECT_EQ(Contents(array), (std::vector<intptr_t> { 7 }));
}

TEST(CPtrArrayTest, InsertRemoveAppendCopy)
{
    CPtrArray array;
    for (intptr_t n : { 1, 2, 3, 4 }) {
        array.Add(ArrayP(n));
    }
    // The last argument is a repeat count: two copies of 9 go in before the element at index 1.
    array.InsertAt(1, ArrayP(9), 2);
    EXPECT_EQ(Contents(array), (std::vector<intptr_t> { 1, 9, 9, 2, 3, 4 }));
    array.RemoveAt(1, 2);
    EXPECT_EQ(Contents(array), (std::vector<intptr_t> { 1, 2, 3, 4 }));
    // The array has four elements, so indices 4 and 5 become NULL and the size becomes 7.
    array.InsertAt(6, ArrayP(7)); // beyond the end: the array grows
    EXPECT_EQ(Contents(array), (std::vector<intptr_t> { 1, 2, 3, 4, 0, 0, 7 }));
    array.RemoveAt(4, 3);
    array.RemoveAt(0);
    EXPECT_EQ(Contents(array), (std::vector<intptr_t> { 2, 3, 4 }));

    CPtrArray other;
    other.Add(ArrayP(5));
    other.Add(ArrayP(6));
    // Append returns the index of the first element added, which is the old size, 3.
    EXPECT_EQ(array.Append(other), 3);
    EXPECT_EQ(Contents(array), (std::vector<intptr_t> { 2, 3, 4, 5, 6 }));
    array.InsertAt(1, &other);
    EXPECT_EQ(Contents(array), (std::vector<intptr_t> { 2, 5, 6, 3, 4, 5, 6 }));
    // Copy replaces what the target held; the former 5 and 6 don't stay in front.
    other.Copy(array);
    EXPECT_EQ(Contents(other), Contents(array));
    // Source and target are the same array, so its length must be taken before it grows: 7 + 7 =
    // 14.
    other.Append(other); // appending itself
    EXPECT_EQ(other.GetSize(), 14);
    EXPECT_EQ(other[13], ArrayP(6));
    // The source's own elements move while it is being inserted. Indices 0 and 14 both hold 2, the
    // start of each 14-element copy.
    other.InsertAt(0, &other); // inserting itself
    EXPECT_EQ(other.GetSize(), 28);
    EXPECT_EQ(other[0], ArrayP(2));
    EXPECT_EQ(other[14], ArrayP(2));
}

} // namespace
