// Scripted area travel by entry point: the point of an "Entries" cell and the member's place in
// the party formation, and cells that hold no point.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CAIGroup.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CSessionNetworkDouble.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"

namespace {

constexpr WORD TRAVEL_ANIMATION = 0x7F01;

} // namespace

// Action 350 into the creature's own area: a jump to the entry point plus the formation offset
// of the member's portrait place; a cell without two numbers around a "." moves nobody.
TEST(CGameSpriteAreaTravelTest, EntryCellsAndFormationPlaces)
{
    CreatureTestBed bed;
    bed.Build();
    COmnGame& game = bed.Game();
    CGameSprite* aMembers[3] = {};
    for (int n = 0; n < 3; n++) {
        aMembers[n] = bed.AddPartyMember(CreatureTestBed::Creature(TRAVEL_ANIMATION), CPoint(100 + 40 * n, 100));
        ASSERT_NE(aMembers[n], nullptr);
    }
    const std::string sArea = static_cast<const char*>(bed.Area().m_resRef.GetResRefStr());
    const std::string sTable = "2DA V1.0\n*\nGOOD BARE EMPTY BADX\n" + sArea + " 160.120 160 * x.y\n";
    C2DArray& entries = game.GetRuleTables().m_tEntries;
    entries.Parse(sTable.c_str(), static_cast<int>(sTable.size()), FALSE);
    const struct {
        const char* szColumn;
        int nMember;
        SHORT nExpected;
    } cases[] = {
        { "GOOD", 2, CGameAIBase::ACTION_DONE },
        { "GOOD", 0, CGameAIBase::ACTION_DONE },
        { "BARE", 2, CGameAIBase::ACTION_FAILED },
        { "EMPTY", 2, CGameAIBase::ACTION_FAILED },
        { "BADX", 2, CGameAIBase::ACTION_FAILED },
        { "NOSUCH", 2, CGameAIBase::ACTION_FAILED },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.szColumn << " member " << c.nMember);
        CGameSprite& s = *aMembers[c.nMember];
        ASSERT_EQ(game.GetCharacterPortraitNum(s.GetId()), c.nMember);
        s.m_curAction.m_actionID = 350;
        s.m_curAction.m_string1 = sArea.c_str();
        s.m_curAction.m_string2 = c.szColumn;
        s.m_curAction.m_specificID = 4;
        s.m_actionCount = 0;
        const CPoint before = s.GetPos();
        EXPECT_EQ(s.LeaveAreaLuaEntryAction(), c.nExpected);
        if (c.nExpected != CGameAIBase::ACTION_DONE) {
            EXPECT_EQ(s.GetPos(), before);
            continue;
        }
        // The formation offsets are thousandths of a cell, for the facing's angle.
        const SHORT nAngle = static_cast<SHORT>(((4 + 8) * 360 / 16) % 360);
        CPoint* pOffsets = game.GetGroup()->GetOffsets(game.m_gameSave.m_curFormation, nAngle, TRUE);
        ASSERT_NE(pOffsets, nullptr);
        const CPoint o = pOffsets[c.nMember];
        delete[] pOffsets;
        EXPECT_EQ(s.GetPos(), CPoint(160 + o.x / 1000 * 16, 120 + o.y / 1000 * 12));
    }
}

// Two members leaving one after the other: the first stores the area left (at its world time),
// the second finds it stored and does not store it again; an area of header flag bit 0 is never
// stored. Each arrives in the new area turned to its facing modulo 16.
TEST(CGameSpriteAreaTravelTest, TheAreaLeftIsStoredOnce)
{
    for (const BOOL bNeverStored : { FALSE, TRUE }) {
        SCOPED_TRACE(bNeverStored ? "header flag bit 0" : "a plain area");
        CreatureTestBed bed;
        bed.Build();
        COmnGame& game = bed.Game();
        CGameSprite* pFirst = bed.AddPartyMember(CreatureTestBed::Creature(TRAVEL_ANIMATION), CPoint(100, 100));
        CGameSprite* pSecond = bed.AddPartyMember(CreatureTestBed::Creature(TRAVEL_ANIMATION), CPoint(140, 100));
        ASSERT_NE(pFirst, nullptr);
        ASSERT_NE(pSecond, nullptr);
        CGameArea& left = bed.Area();
        if (bNeverStored) {
            left.m_header.m_flags |= 1;
        }
        ASSERT_EQ(left.m_bLeaveSaved, 0);

        game.m_worldTime.m_gameTime = 100;
        EXPECT_EQ(pFirst->LeaveAreaLUA("ZZFAR", 160, 120, 20, CResRef(), 0), CGameAIBase::ACTION_DONE);
        ASSERT_NE(pFirst->GetArea(), nullptr);
        EXPECT_EQ(std::string(static_cast<const char*>(pFirst->GetArea()->m_resRef.GetResRefStr())), "ZZFAR");
        EXPECT_EQ(pFirst->m_nDirection, 4);
        EXPECT_EQ(left.m_bLeaveSaved, bNeverStored ? 0 : 1);
        EXPECT_EQ(left.m_nLeaveSavedTime, bNeverStored ? 0 : 100);

        // The data set has no ZZFAR: it was made empty and is marked ready as a built one is.
        pFirst->GetArea()->m_bAreaLoaded = 1;
        game.m_worldTime.m_gameTime = 200;
        EXPECT_EQ(pSecond->LeaveAreaLUA("ZZFAR", 160, 120, 3, CResRef(), 0), CGameAIBase::ACTION_DONE);
        EXPECT_EQ(pSecond->GetArea(), pFirst->GetArea());
        EXPECT_EQ(pSecond->m_nDirection, 3);
        EXPECT_EQ(left.m_nLeaveSavedTime, bNeverStored ? 0 : 100);
        // The empty area has no marks: each stands at the centre of the point's cell.
        EXPECT_EQ(pFirst->GetPos(), CPoint(168, 126));
        EXPECT_EQ(pSecond->GetPos(), CPoint(168, 126));
    }
}

// A creature that is not global, or an empty area name, goes nowhere.
TEST(CGameSpriteAreaTravelTest, OnlyGlobalCreaturesTravel)
{
    CreatureTestBed bed;
    bed.Build();
    CGameSprite* pLocal = bed.AddCreature(CreatureTestBed::Creature(TRAVEL_ANIMATION), CPoint(100, 100));
    CGameSprite* pMember = bed.AddPartyMember(CreatureTestBed::Creature(TRAVEL_ANIMATION), CPoint(140, 100));
    ASSERT_NE(pLocal, nullptr);
    ASSERT_NE(pMember, nullptr);
    EXPECT_EQ(pLocal->LeaveAreaLUA("ZZFAR", 160, 120, 0, CResRef(), 0), CGameAIBase::ACTION_FAILED);
    EXPECT_EQ(pMember->LeaveAreaLUA("", 160, 120, 0, CResRef(), 0), CGameAIBase::ACTION_FAILED);
    EXPECT_EQ(pLocal->GetArea(), &bed.Area());
    EXPECT_EQ(pMember->GetArea(), &bed.Area());
    EXPECT_EQ(bed.Area().m_bLeaveSaved, 0);
}

// A client of a session: a move into an area it has not loaded asks the host (the request is
// sent and the action waits for the answer; nobody moves); once the host has
// taken the move (m_bLeaveAreaPending) the action waits until the area is here and then ends
// without moving the creature itself; a move it makes itself waits for an area that is not ready
// and resets the request once it goes.
TEST(CGameSpriteAreaTravelTest, TheSessionPathsOfAClient)
{
    CreatureTestBed bed;
    bed.Build();
    COmnGame& game = bed.Game();
    CGameSprite* pFirst = bed.AddPartyMember(CreatureTestBed::Creature(TRAVEL_ANIMATION), CPoint(100, 100));
    CGameSprite* pSecond = bed.AddPartyMember(CreatureTestBed::Creature(TRAVEL_ANIMATION), CPoint(140, 100));
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    CGameArea* pHome = &bed.Area();
    CNetwork& net = g_pTessel->cNetwork;
    const struct {
        const char* szCase;
        const char* szArea;
        BOOL bPending;
        LONG bNoHostRequest;
        BYTE nReady; // the target's ready flag, when it is loaded
        SHORT nResult;
        BOOL bPendingAfter;
        int nRequests;
        int nResets;
        BOOL bMoved;
    } cases[] = {
        { "not loaded: the host is asked", "ZZNEAR", FALSE, 0, 1, CGameAIBase::ACTION_NORMAL, FALSE, 1, 0, FALSE },
        { "the host moves it: waiting", "ZZNEAR", TRUE, 0, 1, CGameAIBase::ACTION_NORMAL, TRUE, 0, 0, FALSE },
        { "the host moved it: the area is here", "ZZFAR", TRUE, 0, 1, CGameAIBase::ACTION_DONE, FALSE, 0, 0, FALSE },
        { "its own move into an area not ready", "ZZFAR", FALSE, 1, 0, CGameAIBase::ACTION_NORMAL, FALSE, 0, 0, FALSE },
        { "its own move", "ZZFAR", FALSE, 1, 1, CGameAIBase::ACTION_DONE, FALSE, 0, 1, TRUE },
    };
    // The first member brings ZZFAR into memory outside the session.
    ASSERT_EQ(pFirst->LeaveAreaLUA("ZZFAR", 160, 120, 0, CResRef(), 0), CGameAIBase::ACTION_DONE);
    CGameArea* pFar = game.GetArea("ZZFAR");
    ASSERT_NE(pFar, nullptr);
    // The session layer's view of the network: this machine is player 7, the host player 1.
    CSessionNetworkDouble layerNet;
    layerNet.Client(1, 7, "Ana", 0, 1, "Host");
    layerNet.Install();
    CTavrelMessage& layer = g_pTavrelTessel->m_cTavrelMessage;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        ASSERT_EQ(pSecond->GetArea(), pHome);
        pFar->m_bAreaLoaded = c.nReady;
        pSecond->m_bLeaveAreaPending = c.bPending;
        pSecond->m_remotePlayerId = 7;
        net.m_bSessionOpen = TRUE;
        net.SetLocalPlayerForTest(7, 1);
        layer.ClearLeaveAreaLua();
        layer.m_nLeaveAreaLuaReply = 9;
        layerNet.m_aSends.clear();
        const SHORT nResult = pSecond->LeaveAreaLUA(c.szArea, 160, 120, 0, CResRef(), c.bNoHostRequest);
        net.m_bSessionOpen = FALSE;
        net.SetLocalPlayerForTest(0, -1);
        EXPECT_EQ(nResult, c.nResult);
        EXPECT_EQ(pSecond->m_bLeaveAreaPending != FALSE, c.bPendingAfter != FALSE);
        // The request: the creature's reference, the point, the facing, no picture and the area.
        std::vector<BYTE> request { 0xFF, 'X', 'R', 7, 0, 0, 0 };
        for (int i = 0; i < 4; i++) {
            request.push_back(static_cast<BYTE>(pSecond->m_remoteObjectId >> (8 * i)));
        }
        request.insert(request.end(), { 160, 0, 0, 0, 120, 0, 0, 0, 0, 0, 0, 6 });
        request.insert(request.end(), c.szArea, c.szArea + 6);
        int nRequests = 0;
        for (const auto& s : layerNet.m_aSends) {
            nRequests += s.sName == "Host" && s.message == request ? 1 : 0;
        }
        EXPECT_EQ(nRequests, c.nRequests);
        EXPECT_EQ(static_cast<int>(layer.m_nLeaveAreaLuaReply == 0), c.nResets);
        EXPECT_EQ(pSecond->GetArea(), c.bMoved ? pFar : pHome);
        EXPECT_EQ(game.GetArea("ZZNEAR"), nullptr);
    }
}
