// The demo director's archery switch: thrown in a game that has not had the practice, left alone
// in one (a loaded game's) that has called for it or had it.
#include <gtest/gtest.h>

#include <cstring>

#include "CDemoDirector.h"
#include "CVariable.h"
#include "CVariableHash.h"

namespace {

TEST(CDemoDirectorTest, TheArcherySwitchIsThrownOnlyInAGameThatHasNotHadThePractice)
{
    struct {
        const char* szCase;
        LONG nBefore; // -1: the game has no such variable
        BOOL bThrown;
        LONG nAfter;
    } const aCases[] = {
        { "a new game", -1, TRUE, 1 },
        { "a game whose switch is off", 0, TRUE, 1 },
        { "a game loaded while the practice is called for", 1, FALSE, 1 },
        { "a game loaded after the practice", 2, FALSE, 2 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        CVariableHash variables(64);
        if (c.nBefore >= 0) {
            CVariable variable;
            memcpy(variable.m_name, "DM_ARCHERY", 10);
            variable.m_nValue = c.nBefore;
            ASSERT_TRUE(variables.AddKey(variable));
        }
        EXPECT_EQ(CDemoDirector::ThrowSwitch(variables), c.bThrown);
        CVariable* pSwitch = variables.FindKey(CString("DM_ARCHERY"));
        ASSERT_NE(pSwitch, nullptr);
        EXPECT_EQ(pSwitch->m_nValue, c.nAfter);
        // A second call (the next scout of the same game) changes nothing.
        EXPECT_FALSE(CDemoDirector::ThrowSwitch(variables));
        EXPECT_EQ(pSwitch->m_nValue, c.nAfter);
    }
}

} // namespace
