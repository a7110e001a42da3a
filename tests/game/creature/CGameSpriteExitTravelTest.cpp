// CGameSprite: travel through a travel region (action 93) and to the world map (action 91): who
// travels, the gather distances, the autosave of a party-wide trip, placement around the entry
// point, and destinations named by data that do not exist. Facings taken modulo 16.
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CAIAction.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CGameTrigger.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "ErrLogCapture.h"
#include "TravelBed.h"
#include "win32/TestHooks.h"

namespace {

// The region's position in the bed's area.
const CPoint EXIT_AT(320, 240);

class CGameSpriteExitTravelTest : public ::testing::Test {
protected:
    CGameSpriteExitTravelTest()
    {
        ARE_RAW& region = m_bed.World().Session().Area().Record().AddRegion();
        memcpy(region.aRecord.data() + 0x38, TravelBed::AREA_B, strlen(TravelBed::AREA_B));
        memcpy(region.aRecord.data() + 0x40, "Gate", 4);
        region.aRecord[0x20] = 2;
        TravelBed::AddArea(m_bed.Set());
        m_bed.Build();
        m_bed.Area().UpdateVertLists();
        POSITION pos = m_bed.Area().m_lVertSortBack.GetHeadPosition();
        while (pos != nullptr) {
            const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(m_bed.Area().m_lVertSortBack.GetNext(pos)));
            CGameObject* pObject = nullptr;
            if (Objects().GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE) == CGameObjectArray::SUCCESS) {
                if (pObject->GetObjectType() == CGameObject::TYPE_TRIGGER) {
                    m_pExit = static_cast<CGameTrigger*>(pObject);
                }
                Objects().ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
            }
        }
        if (m_pExit != nullptr) {
            m_pExit->m_triggerType = 2;
            m_pExit->m_destArea = CResRef(TravelBed::AREA_B);
            m_pExit->m_pos = EXIT_AT;
        }
    }

    // Runs f on a thread of its own, as the game loop runs the travel (a save never runs on the
    // main thread); each of its sleeps answers the frame it waits for.
    static void OnGameLoop(const std::function<void()>& f)
    {
        std::thread t([&] {
            PlHookSleep(TRUE, [](DWORD) {
                g_pTessel->m_bFrameRequested = FALSE;
                g_pTessel->m_bRendering = FALSE;
            });
            f();
            PlHookSleep(FALSE);
        });
        t.join();
    }

    CGameObjectArray& Objects() { return m_bed.Game().GetObjectArray(); }

    CGameSprite* Member(const CPoint& pos)
    {
        return m_bed.AddPartyMember(CreatureTestBed::Creature(0x5100), pos);
    }

    // The creature back in the bed's area at the point.
    void Bring(CGameSprite* p, const CPoint& pos)
    {
        const LONG bDelete = p->m_bDeleteOnRemove;
        p->m_bDeleteOnRemove = FALSE;
        if (p->GetArea() != nullptr) {
            p->RemoveFromArea();
        }
        p->m_bDeleteOnRemove = bDelete;
        p->AddToArea(&m_bed.Area(), pos, 0, 0);
    }

    // One pass of action 93 through the region, with the creature held as its area's update holds it.
    SHORT Travel93(CGameSprite* p)
    {
        p->m_curAction = CAIAction(93, CPoint(0, 0), m_pExit->GetId(), 0);
        p->m_actionCount = 0;
        SHORT nResult = 0;
        OnGameLoop([&] {
            CGameObject* pHeld = nullptr;
            EXPECT_EQ(Objects().GetDeny(p->m_id, CGameObjectArray::THREAD_ASYNCH, &pHeld, INFINITE),
                CGameObjectArray::SUCCESS);
            nResult = p->LeaveAreaName();
            Objects().ReleaseDeny(p->m_id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        });
        return nResult;
    }

    static BOOL NearGate(CGameSprite* p)
    {
        const LONG dx = p->m_pos.x / 16 - 200 / 16;
        const LONG dy = p->m_pos.y / 12 - 150 / 12;
        return dx * dx + dy * dy <= 64 && !TravelBed::InBlock(p->m_pos);
    }

    CreatureTestBed m_bed;
    CGameTrigger* m_pExit = nullptr;
};

// Who travels: a party-wide region takes every member (the dead one far away too) after an
// autosave, in formation around the entry point, facing its orientation, each cell open; without
// flag 0x4 only those the group sent through this region go, and nothing is saved.
TEST_F(CGameSpriteExitTravelTest, APartyWideRegionSavesFirstAndTakesEveryoneElseOnlyThoseSent)
{
    ASSERT_NE(m_pExit, nullptr);
    const struct {
        const char* szCase;
        BOOL bPartyWide;
        BOOL bExpansion;
        const char* szSave;
    } aCases[] = {
        { "party-wide", TRUE, FALSE, "000000000-Auto-Save" },
        { "party-wide, expansion", TRUE, TRUE, "000000003-Auto-Save-ACW" },
        { "only those sent", FALSE, FALSE, "" },
    };
    CGameSprite* pLeader = Member(EXIT_AT + CPoint(8, 0));
    CGameSprite* pSent = Member(EXIT_AT + CPoint(-40, 30));
    CGameSprite* pStaying = Member(EXIT_AT + CPoint(40, -30));
    CGameSprite* pDead = Member(CPoint(40, 40));
    ASSERT_TRUE(pLeader != nullptr && pSent != nullptr && pStaying != nullptr && pDead != nullptr);
    pDead->m_baseStats.m_generalState |= CDerivedStats::STATE_DEAD;
    pDead->GetActiveStats()->m_generalState |= CDerivedStats::STATE_DEAD;
    for (const auto& k : aCases) {
        SCOPED_TRACE(k.szCase);
        CGameArea* pHome = &m_bed.Area();
        Bring(pLeader, EXIT_AT + CPoint(8, 0));
        Bring(pSent, EXIT_AT + CPoint(-40, 30));
        Bring(pStaying, EXIT_AT + CPoint(40, -30));
        Bring(pDead, CPoint(40, 40));
        for (CGameSprite* p : { pLeader, pSent, pStaying, pDead }) {
            p->m_lTravelRegionId = CGameObjectArray::INVALID_INDEX;
        }
        pLeader->m_lTravelRegionId = m_pExit->GetId();
        pSent->m_lTravelRegionId = m_pExit->GetId();
        m_pExit->m_dwFlags = k.bPartyWide ? CGameTrigger::FLAG_PARTY_REQUIRED : 0;
        m_bed.Game().m_bExpansionCampaign = k.bExpansion;
        m_bed.Game().m_sSaveGame = "";
        ASSERT_EQ(Travel93(pLeader), CGameAIBase::ACTION_DONE);
        EXPECT_EQ(m_bed.Game().m_sSaveGame, CString(k.szSave));
        CGameArea* pB = m_bed.Game().GetArea(TravelBed::AREA_B);
        ASSERT_NE(pB, nullptr);
        for (CGameSprite* p : { pLeader, pSent }) {
            EXPECT_EQ(p->GetArea(), pB);
            EXPECT_TRUE(NearGate(p)) << p->m_pos.x << "," << p->m_pos.y;
            EXPECT_EQ(p->m_nDirection, 4);
            EXPECT_EQ(p->m_lTravelRegionId, CGameObjectArray::INVALID_INDEX);
        }
        EXPECT_NE(pLeader->m_pos, pSent->m_pos);
        EXPECT_EQ(pStaying->GetArea(), k.bPartyWide ? pB : pHome);
        EXPECT_EQ(pDead->GetArea(), k.bPartyWide ? pB : pHome);
        EXPECT_EQ(g_pTessel->m_cProgressBar.m_bShowing, 0);
    }
    m_bed.Game().m_bExpansionCampaign = FALSE;
}

// Destinations named by data: an area that cannot be loaded and an entry point the area lacks
// end the travel with one log line naming region, area and entry; nobody moved and the loading
// screen is gone. A switched-off region and one without a destination are refused too.
TEST_F(CGameSpriteExitTravelTest, AMissingAreaOrEntryIsRefusedWithOneLineAndNobodyMoves)
{
    ASSERT_NE(m_pExit, nullptr);
    const struct {
        const char* szCase;
        const char* szArea;
        const char* szEntry;
        DWORD dwFlags;
        const char* szLine;
    } aCases[] = {
        { "an area that is not there", "ZZNONE", "Gate", CGameTrigger::FLAG_PARTY_REQUIRED, "area ZZNONE entry Gate" },
        { "an entry the area lacks", TravelBed::AREA_B, "Nowhere", CGameTrigger::FLAG_PARTY_REQUIRED,
            "area ZZTRVB entry Nowhere" },
        { "the same, only those sent", TravelBed::AREA_B, "Nowhere", 0, "area ZZTRVB entry Nowhere" },
        { "a switched-off region", TravelBed::AREA_B, "Gate", CGameTrigger::FLAG_DEACTIVATED, nullptr },
        { "no destination", "", "Gate", CGameTrigger::FLAG_PARTY_REQUIRED, nullptr },
    };
    CGameSprite* pLeader = Member(EXIT_AT);
    CGameSprite* pOther = Member(EXIT_AT + CPoint(30, 0));
    ASSERT_TRUE(pLeader != nullptr && pOther != nullptr);
    pLeader->m_lTravelRegionId = m_pExit->GetId();
    pOther->m_lTravelRegionId = m_pExit->GetId();
    for (const auto& k : aCases) {
        SCOPED_TRACE(k.szCase);
        m_pExit->m_destArea = CResRef(k.szArea);
        std::memset(m_pExit->m_destEntryPoint, 0, sizeof(m_pExit->m_destEntryPoint));
        std::memcpy(m_pExit->m_destEntryPoint, k.szEntry, std::strlen(k.szEntry));
        m_pExit->m_dwFlags = k.dwFlags;
        ErrLogCapture log;
        EXPECT_EQ(Travel93(pLeader), CGameAIBase::ACTION_ERROR);
        for (CGameSprite* p : { pLeader, pOther }) {
            EXPECT_EQ(p->GetArea(), &m_bed.Area());
            EXPECT_EQ(p->m_lTravelRegionId, m_pExit->GetId());
        }
        EXPECT_EQ(pLeader->m_pos, EXIT_AT);
        EXPECT_EQ(g_pTessel->m_cProgressBar.m_bShowing, 0);
        const std::string sLog = log.LogText();
        if (k.szLine != nullptr) {
            size_t nFound = 0;
            for (size_t at = sLog.find(k.szLine); at != std::string::npos; at = sLog.find(k.szLine, at + 1)) {
                nFound++;
            }
            EXPECT_EQ(nFound, 1u) << sLog;
        }
    }
}

// The gather rules: somebody within 64 pixels of the region (action 93) or 192 pixels of the exit
// point (action 91), every other traveller within 256 in the same area; a dead member far away
// does not count; a creature that is no traveller or is too far away is done quietly.
TEST_F(CGameSpriteExitTravelTest, TravellersMustHaveGathered)
{
    ASSERT_NE(m_pExit, nullptr);
    m_pExit->m_dwFlags = CGameTrigger::FLAG_PARTY_REQUIRED;
    CGameSprite* pLeader = Member(EXIT_AT);
    CGameSprite* pOther = Member(EXIT_AT);
    ASSERT_TRUE(pLeader != nullptr && pOther != nullptr);
    const struct {
        const char* szCase;
        CPoint leader;
        CPoint other;
        BOOL bOtherDead;
        SHORT n93;
        SHORT n91;
    } aCases[] = {
        { "both beside the exit", CPoint(0, 0), CPoint(20, 0), FALSE, CGameAIBase::ACTION_DONE, -99 },
        { "the other 300 pixels away", CPoint(0, 0), CPoint(300, 0), FALSE, CGameAIBase::ACTION_ERROR,
            CGameAIBase::ACTION_ERROR },
        { "the other dead 300 pixels away", CPoint(0, 0), CPoint(300, 0), TRUE, CGameAIBase::ACTION_DONE, -99 },
        { "nobody within 192, both within 256", CPoint(200, 0), CPoint(-200, 0), FALSE, CGameAIBase::ACTION_ERROR,
            CGameAIBase::ACTION_ERROR },
        { "the actor beyond 256", CPoint(257, 0), CPoint(0, 0), FALSE, CGameAIBase::ACTION_DONE,
            CGameAIBase::ACTION_DONE },
    };
    for (const auto& k : aCases) {
        SCOPED_TRACE(k.szCase);
        Bring(pLeader, EXIT_AT + k.leader);
        Bring(pOther, EXIT_AT + k.other);
        const DWORD dwState = k.bOtherDead ? CDerivedStats::STATE_DEAD : 0;
        pOther->m_baseStats.m_generalState = dwState;
        pOther->GetActiveStats()->m_generalState = dwState;
        if (k.n91 != -99) {
            pLeader->m_curAction = CAIAction(91, EXIT_AT, 2, 0);
            EXPECT_EQ(pLeader->LeaveArea(), k.n91);
        }
        EXPECT_EQ(Travel93(pLeader), k.n93);
        EXPECT_EQ(pLeader->GetArea() != &m_bed.Area(), k.n93 == CGameAIBase::ACTION_DONE && k.leader.x < 257);
    }
}

// Facings from actions and data are taken modulo 16, so that the turning always ends.
TEST_F(CGameSpriteExitTravelTest, FacingsAreTakenModulo16)
{
    CGameSprite* p = TravelBed::Add(m_bed, CPoint(100, 90));
    ASSERT_NE(p, nullptr);
    const struct {
        SHORT nAsked;
        SHORT nFacing;
    } aCases[] = { { 0, 0 }, { 8, 8 }, { 15, 15 }, { 16, 0 }, { 20, 4 }, { -1, 15 } };
    for (const auto& k : aCases) {
        SCOPED_TRACE(k.nAsked);
        p->SetFacing(k.nAsked);
        EXPECT_EQ(p->m_nDirection, k.nFacing);
        p->SetFacing(static_cast<SHORT>((k.nFacing + 3) % 16));
        p->SetDirection(k.nAsked);
        EXPECT_EQ(p->m_nTargetDirection, k.nFacing);
    }
}

} // namespace
