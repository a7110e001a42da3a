// CObject's class records, and the debugging aids of the class library.
#include <gtest/gtest.h>

#include "afx/AfxDebug.h"
#include "afx/CObject.h"

namespace {

// The DECLARE and IMPLEMENT macros give the class a record that names its base class; IsKindOf
// follows these links upwards.
class CBase : public CObject {
    DECLARE_DYNAMIC(CBase)
};
IMPLEMENT_DYNAMIC(CBase, CObject)

class CDerived : public CBase {
    DECLARE_DYNAMIC(CDerived)
};
IMPLEMENT_DYNAMIC(CDerived, CBase)

TEST(CObjectTest, RuntimeClassChain)
{
    CDerived derived;
    // Going through a base pointer shows that the record found is that of the actual object, not
    // of the pointer's type.
    const CObject* pObject = &derived;
    EXPECT_STREQ(pObject->GetRuntimeClass()->m_lpszClassName, "CDerived");
    EXPECT_TRUE(pObject->IsKindOf(RUNTIME_CLASS(CDerived)));
    EXPECT_TRUE(pObject->IsKindOf(RUNTIME_CLASS(CBase)));
    EXPECT_TRUE(pObject->IsKindOf(RUNTIME_CLASS(CObject)));
    CBase base;
    EXPECT_FALSE(base.IsKindOf(RUNTIME_CLASS(CDerived)));
}

TEST(CObjectTest, VerifyAlwaysEvaluates)
{
    int nCalls = 0;
    // The increment is a side effect inside the macro, so the count shows that the expression is
    // evaluated exactly once, with NDEBUG defined or not.
    VERIFY(++nCalls == 1);
    EXPECT_EQ(nCalls, 1);
}

#ifndef NDEBUG
TEST(CObjectTest, AssertPrintsWhereAndAborts)
{
    int nValue = 3;
    // The death test runs the statement in a child process, so the abort doesn't end this one. The
    // pattern is a regular expression, hence the escaped dot and brackets.
    EXPECT_DEATH(ASSERT(nValue == 4), "CObjectTest\\.cpp\\([0-9]+\\): assertion failed: nValue == 4");
    ASSERT(nValue == 3); // a true condition does nothing
}
#endif

} // namespace
