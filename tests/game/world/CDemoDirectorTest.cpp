// The demo director's switches (the archery practice's and the spell scene's): thrown in a game
// that has not had the scene, left alone in one (a loaded game's) that has called for it or had it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CDemoDirector.h"
#include "CVariable.h"
#include "CVariableHash.h"

namespace {

TEST(CDemoDirectorTest, EachSwitchIsThrownOnlyInAGameThatHasNotHadItsScene)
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
    // The archery switch through its own call, the spell scene's by name; each leaves the other's
    // variable alone.
    const char* const aSwitches[] = { "DM_ARCHERY", "DM_SPELLS" };
    for (int nSwitch = 0; nSwitch < 2; nSwitch++) {
        const char* szName = aSwitches[nSwitch];
        const char* szOther = aSwitches[1 - nSwitch];
        auto throwSwitch = [&](CVariableHash& variables) {
            return nSwitch == 0 ? CDemoDirector::ThrowSwitch(variables) : CDemoDirector::ThrowSwitch(variables, szName);
        };
        for (const auto& c : aCases) {
            SCOPED_TRACE(std::string(szName) + ": " + c.szCase);
            CVariableHash variables(64);
            if (c.nBefore >= 0) {
                CVariable variable;
                memcpy(variable.m_name, szName, strlen(szName));
                variable.m_nValue = c.nBefore;
                ASSERT_TRUE(variables.AddKey(variable));
            }
            EXPECT_EQ(throwSwitch(variables), c.bThrown);
            CVariable* pSwitch = variables.FindKey(CString(szName));
            ASSERT_NE(pSwitch, nullptr);
            EXPECT_EQ(pSwitch->m_nValue, c.nAfter);
            // A second call (the next scout of the same game) changes nothing.
            EXPECT_FALSE(throwSwitch(variables));
            EXPECT_EQ(pSwitch->m_nValue, c.nAfter);
            EXPECT_EQ(variables.FindKey(CString(szOther)), nullptr);
        }
    }
}

} // namespace
