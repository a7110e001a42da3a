// CStringList and CObList: the same list with CString and CObject* elements.
#include <gtest/gtest.h>

#include "afx/CObList.h"
#include "afx/CStringList.h"

namespace {

TEST(CStringListTest, ValuesAreCopiedAndFoundExactly)
{
    CStringList list;
    CString sPath("hd0:\\override\\");
    list.AddTail(sPath);
    list.AddTail("cd0:\\data\\");
    list.AddHead("first");
    sPath = "changed"; // the list holds its own copy
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_TRUE(list.GetAt(list.FindIndex(1)) == "hd0:\\override\\");
    EXPECT_NE(list.Find("cd0:\\data\\"), nullptr);
    EXPECT_EQ(list.Find("CD0:\\DATA\\"), nullptr); // case-sensitive
    POSITION pos = list.Find("first");
    list.SetAt(pos, "renamed");
    EXPECT_TRUE(list.GetHead() == "renamed");
    list.GetTail() += "x"; // a reference to the stored string
    EXPECT_TRUE(list.RemoveTail() == "cd0:\\data\\x");
    CStringList copy;
    copy.AddTail(&list);
    EXPECT_EQ(copy.GetCount(), 2);
    EXPECT_TRUE(copy.GetTail() == "hd0:\\override\\");
}

struct CEntry : public CObject {
    explicit CEntry(int n)
        : m_n(n)
    {
    }
    int m_n;
};

// Lists of CObject that own their elements delete them through the virtual destructor.
class CEntryList : public CObList {
public:
    ~CEntryList() override
    {
        while (!IsEmpty()) {
            delete RemoveHead();
        }
    }
};

TEST(CStringListTest, ObjectListHoldsObjectPointers)
{
    CEntryList list;
    CEntry* pSecond = new CEntry(2);
    list.AddTail(new CEntry(1));
    POSITION pos2 = list.AddTail(pSecond);
    list.AddTail(new CEntry(3));
    EXPECT_EQ(list.Find(pSecond), pos2);
    int nSum = 0;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        nSum += static_cast<CEntry*>(list.GetNext(pos))->m_n;
    }
    EXPECT_EQ(nSum, 6);
    delete list.GetAt(pos2);
    list.RemoveAt(pos2);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_TRUE(list.GetHead()->IsKindOf(RUNTIME_CLASS(CObject)));
}

} // namespace
