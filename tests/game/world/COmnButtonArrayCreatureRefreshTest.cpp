// The bar's reset asked for by a creature that changed: only while it is the one creature
// selected; in the named state the bar returns to its saved state (or its current one); 255 resets
// any bar but a choice list the player is choosing from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../area/AreaPointerFixture.h"
#include "COmnButtonArray.h"

namespace {

std::vector<std::string> s_aBarTrace;

class COmnButtonArrayCreatureRefreshTest : public AreaPointerFixture {
protected:
    void SetUp() override
    {
        AreaPointerFixture::SetUp();
        m_pGame->m_group.RemoveAll();
        s_aBarTrace.clear();
        COmnButtonArray::s_pfnTrace = [](const char* szLine) { s_aBarTrace.push_back(szLine); };
    }
    void TearDown() override
    {
        COmnButtonArray::s_pfnTrace = nullptr;
        m_pGame->m_group.RemoveAll();
        m_pGame->m_cButtonArray.SetState(0);
        AreaPointerFixture::TearDown();
    }
};

TEST_F(COmnButtonArrayCreatureRefreshTest, OnlyTheLoneSelectedCreatureRefreshesTheBar)
{
    CPointerCreature* pA = AddCreature(CRect(90, 90, 110, 110));
    CPointerCreature* pB = AddCreature(CRect(190, 90, 210, 110));
    pA->m_typeAI.m_class = 2;
    COmnButtonArray& bar = m_pGame->m_cButtonArray;
    const struct {
        const char* szName;
        std::vector<LONG> aSelected;
        INT nBarState; // entered from the fighter bar 2
        INT nAsked;
        std::vector<std::string> aTrace;
        INT nStateAfter;
    } aCases[] = {
        { "not selected", { pB->GetId() }, 2, 255, {}, 2 },
        { "one of two selected", { pA->GetId(), pB->GetId() }, 2, 255, {}, 2 },
        { "alone, another state", { pA->GetId() }, 101, 2, {}, 101 },
        { "alone, the named state", { pA->GetId() }, 101, 101, { "COmnButtonArray::ResetState" }, 2 },
        { "alone, 255 on a class bar", { pA->GetId() }, 2, 255, { "COmnButtonArray::ResetState" }, 2 },
        { "alone, 255 on the weapon choice", { pA->GetId() }, 101, 255, {}, 101 },
        { "alone, 255 on the quick spell choice", { pA->GetId() }, 102, 255, {}, 102 },
        { "alone, 255 on the spell choice of an effect", { pA->GetId() }, 111, 255, {}, 111 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szName);
        SetGroup({ pA->GetId() });
        bar.SetState(2);
        if (c.nBarState != 2) {
            bar.SetState(c.nBarState);
        }
        SetGroup(c.aSelected);
        s_aBarTrace.clear();
        pA->UpdateButtonArray(static_cast<BYTE>(c.nAsked));
        EXPECT_EQ(s_aBarTrace, c.aTrace);
        EXPECT_EQ(bar.m_nState, c.nStateAfter);
    }
}

} // namespace
