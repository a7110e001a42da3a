// CGameAIBase: the scripted view actions: the steps of the view toward a point (straight,
// slanted, the horizontal band, the 16-bit step sizes), the clicks once the view arrived, and the
// scroll that travels to the other machines.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageHandler.h"
#include "CMessageStartScroll.h"
#include "COmnGame.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"

namespace {

class ViewTestDoor : public CGameAIBase {
public:
    ViewTestDoor() { m_objectType = CGameObject::TYPE_DOOR; }
};

class CGameAIBaseViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Build();
        m_pDoor = new ViewTestDoor();
        LONG id = CGameObjectArray::INVALID_INDEX;
        ASSERT_EQ(m_bed.Game().m_cObjectArray.Add(&id, m_pDoor, -1), CGameObjectArray::SUCCESS);
        m_pDoor->AddToArea(&m_bed.Area(), CPoint(300, 96), 0, CGameObject::LIST_FRONT);
        m_bed.Area().UpdateVertLists();
        m_bed.Area().m_cOmnara.rViewPort = CRect(0, 0, 200, 160);
        g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
    }

    CPoint View()
    {
        INT x = 0;
        INT y = 0;
        m_bed.Area().m_cOmnara.GetViewPosition(x, y);
        return CPoint(x, y);
    }

    SHORT Run(SHORT nAction, const CPoint& dest, LONG nSpeed, CGameObject* pTarget = nullptr)
    {
        CAIAction a(nAction);
        a.m_dest = dest;
        a.m_specificID = nSpeed;
        a.m_target.m_instanceId = pTarget != nullptr ? pTarget->m_id : 999999;
        m_pDoor->m_curAction = a;
        m_pDoor->m_actionCount = 0;
        return m_pDoor->ExecuteAction();
    }

    CreatureTestBed m_bed;
    CGameAIBase* m_pDoor = nullptr;
};

// One tick of a view move from a start position toward a point: the step taken and the result.
TEST_F(CGameAIBaseViewTest, ViewSteps)
{
    const struct {
        const char* szCase;
        SHORT nAction;
        CPoint start;
        CPoint dest;
        LONG nSpeed;
        CPoint after;
        SHORT nResult;
    } aCases[] = {
        { "speed 0 jumps and clicks", 51, CPoint(0, 0), CPoint(120, 90), 0, CPoint(120, 90), -1 },
        { "100 left, 3 above: straight", 59, CPoint(100, 100), CPoint(200, 103), 2, CPoint(108, 100), 1 },
        { "5 below, far right: straight", 59, CPoint(100, 100), CPoint(300, 105), 2, CPoint(108, 100), 1 },
        { "7 below, far right: slanted", 59, CPoint(100, 100), CPoint(300, 107), 2, CPoint(106, 104), 1 },
        { "far above, near in x: up", 59, CPoint(100, 200), CPoint(104, 100), 2, CPoint(100, 194), 1 },
        { "up and left: slanted", 59, CPoint(200, 200), CPoint(100, 100), 2, CPoint(194, 196), 1 },
        { "within the tolerance", 59, CPoint(100, 100), CPoint(108, 106), 2, CPoint(100, 100), -1 },
        { "a click still on the way", 51, CPoint(100, 100), CPoint(300, 100), 2, CPoint(108, 100), 1 },
        // Speed 16384: the steps kept to 16 bits are 0 (x 4), -16384 (x 3) and -32768 (x 2), so the
        // slanted step goes up and left, and the view stops at the area's corner.
        { "steps of 16 bits wrap", 59, CPoint(100, 100), CPoint(300, 300), 16384, CPoint(0, 0), 1 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        m_bed.Area().m_cOmnara.SetViewPosition(c.start.x, c.start.y, TRUE);
        ASSERT_EQ(View(), c.start);
        EXPECT_EQ(Run(c.nAction, c.dest, c.nSpeed), c.nResult);
        EXPECT_EQ(View(), c.after);
    }
    // Speed 2 from 100 left and 3 above: straight steps of 8 until within 8, then -1.
    m_bed.Area().m_cOmnara.SetViewPosition(100, 100, TRUE);
    int nTicks = 0;
    while (Run(59, CPoint(200, 103), 2) == 1 && nTicks < 100) {
        nTicks++;
    }
    EXPECT_EQ(nTicks, 12);
    EXPECT_EQ(View(), CPoint(196, 100));
}

// The object clicks need a target, pick it once the view is there; 49 sends its speed as it is.
TEST_F(CGameAIBaseViewTest, ObjectClicksAndTheScroll)
{
    m_bed.Area().m_cOmnara.SetViewPosition(10, 10, TRUE);
    EXPECT_EQ(Run(52, CPoint(0, 0), 0, nullptr), CGameAIBase::ACTION_FAILED);
    EXPECT_EQ(View(), CPoint(10, 10));
    EXPECT_EQ(Run(58, CPoint(0, 0), 0, m_pDoor), CGameAIBase::ACTION_DONE);
    EXPECT_EQ(View(), CPoint(300, 96));
    EXPECT_EQ(m_bed.Area().m_iPicked.load(), m_pDoor->m_id);

    g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
    m_bed.Area().m_cOmnara.SetViewPosition(0, 0, TRUE);
    EXPECT_EQ(Run(49, CPoint(300, 200), 0), CGameAIBase::ACTION_DONE);
    CMessageStartScroll* pScroll = nullptr;
    for (auto& p : g_pTavrelTessel->m_cMessageHandler.m_lMessages) {
        if (p->GetMsgSubType() == CMessageStartScroll::SUBTYPE) {
            pScroll = static_cast<CMessageStartScroll*>(p.get());
        }
    }
    ASSERT_NE(pScroll, nullptr);
    EXPECT_EQ(pScroll->m_nSpeed, 0);
    EXPECT_EQ(pScroll->m_ptCentre, CPoint(100, 80));
    EXPECT_EQ(pScroll->m_ptDest, CPoint(300, 200));
    EXPECT_EQ(std::string(static_cast<LPCTSTR>(pScroll->m_sArea)), std::string(CreatureTestBed::AREA));
    g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
    EXPECT_EQ(Run(50, CPoint(0, 0), 3, nullptr), CGameAIBase::ACTION_FAILED);
}

} // namespace
