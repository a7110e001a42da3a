// Doors: the pointer cases that need no party, and the effects that reach a door (knock, detect
// traps, an effect file, one that names itself).
#include "PartyPortraits.h"
#include "CGameDoor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "AreaQueriesSupport.h"
#include "AreaRecordBuilder.h"
#include "CAreaFileContainer.h"
#include "CAreaFileTrigger.h"
#include "CAIGroup.h"
#include "CAreaFixture.h"
#include "CGameArea.h"
#include "CGameContainer.h"
#include "CGameEffect.h"
#include "CGameEffectOpcodes.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CGameTrigger.h"
#include "CMessageAddAction.h"
#include "CMessageAppendAction.h"
#include "CMessageAreaUpdate.h"
#include "CMessageDoorStatus.h"
#include "CMessageHandler.h"
#include "CMessageFireProjectile.h"
#include "CMessageOpenDoor.h"
#include "CMessagePlaySound.h"
#include "CMessageScreenShake.h"
#include "CMessageSetObjectFlags.h"
#include "CMessageSetTrapHighlightTime.h"
#include "CMessageSetTrigger.h"
#include "COmnButtonArray.h"
#include "CNetwork.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "ErrLogCapture.h"

namespace {

// The messages queued since the handler was emptied, by subtype.
INT Queued(BYTE nSubtype)
{
    INT n = 0;
    for (const auto& p : g_pTavrelTessel->m_cMessageHandler.m_lMessages) {
        n += !p->m_bDone && p->GetMsgSubType() == nSubtype ? 1 : 0;
    }
    return n;
}

// The messages of the subtype handed to the handler, queued here or only sent (those are kept as
// done).
INT Handed(BYTE nSubtype)
{
    INT n = 0;
    for (const auto& p : g_pTavrelTessel->m_cMessageHandler.m_lMessages) {
        n += p->GetMsgSubType() == nSubtype ? 1 : 0;
    }
    return n;
}

CGameEffect* Effect(DWORD nId, const char* szResource = "")
{
    CGameEffectBase block;
    block.m_effectId = nId;
    block.m_resource = CResRef(szResource);
    block.m_duration = 77;
    block.m_sourceX = 5;
    return CGameEffect::CreateFromRecord(&block);
}

// An effect file: the 8-byte signature, then the record.
std::vector<BYTE> EffectFile(DWORD nId, const char* szResource)
{
    CGameEffectBase block;
    block.m_effectId = nId;
    block.m_resource = CResRef(szResource);
    std::vector<BYTE> a(8 + CGameEffectBase::SIZE);
    memcpy(a.data(), "EFF V2.0", 8);
    block.WriteBlock(a.data() + 8);
    return a;
}

class CGameDoorInteractionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_fx.Set().Record("ZZSELF", "EFF", EffectFile(177, "ZZSELF"));
        m_fx.Set().Record("ZZKNOCK", "EFF", EffectFile(125, ""));
        m_fx.Set().Record("ZZSHAKE", "EFF", EffectFile(269, ""));
        // The summoned creature is worth 300 experience points to its killers.
        std::vector<BYTE> aSummoned = AreaRecordBuilder::CreatureData(3);
        aSummoned[0x14] = 300 & 0xFF;
        aSummoned[0x15] = 300 >> 8;
        m_fx.Set().Record("ZZSUMN", "CRE", aSummoned);
        const std::string sTable = "2DA V1.0\nZZNONE\nRESREF\n0 ZZSUMN\n";
        m_fx.Set().Record("ZZSUMT", "2DA", std::vector<BYTE>(sTable.begin(), sTable.end()));
        m_fx.Build();
        m_pArea = m_fx.Load();
        ASSERT_NE(m_pArea, nullptr);
        CAreaFileDoor record {};
        record.m_closedRight = 100;
        record.m_closedBottom = 100;
        m_pDoor = CGameDoor::CreateDoor(m_pArea, &record, nullptr, 0);
        ASSERT_NE(m_pDoor, nullptr);
        g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
    }

    CAreaFixture m_fx { "ZZAR56", 20, 15 };
    CGameArea* m_pArea = nullptr;
    CGameDoor* m_pDoor = nullptr;
};

} // namespace

TEST_F(CGameDoorInteractionTest, PointerCasesWithoutAParty)
{
    COmnGame& game = m_fx.Game();
    const struct {
        const char* szCase;
        DWORD dwFlags;
        SHORT nMode;
        INT nCursor;
    } aCases[] = {
        { "unfound secret door", CGameDoor::FLAG_SECRET | CGameDoor::FLAG_LOCKED, 0, 0 },
        { "mode 1", CGameDoor::FLAG_LOCKED, 1, 0 },
        { "mode 3", CGameDoor::FLAG_LOCKED, 3, 0 },
        { "cursor 18", CGameDoor::FLAG_LOCKED, 2, 18 },
        { "force lock on an unlocked door", 0, 2, 12 },
        { "open door while targeting", CGameDoor::FLAG_OPEN, 2, 36 },
        { "a cursor from item data outside the table", CGameDoor::FLAG_LOCKED, 2, 99 },
        { "a targeting mode outside the table", 0, 7, 0 },
    };
    for (const auto& c : aCases) {
        m_pDoor->m_dwFlags = c.dwFlags;
        game.m_nState = c.nMode;
        game.m_nActionButtonMode = c.nCursor;
        EXPECT_FALSE(m_pDoor->IsOver(CPoint(50, 50))) << c.szCase;
    }
    game.m_nState = 0;
}

TEST_F(CGameDoorInteractionTest, KnockAndDetectTraps)
{
    // Knock: 99 unlocks and asks for the door to open; 100 keeps the lock.
    for (const DWORD nDifficulty : { 99u, 100u }) {
        g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
        m_pDoor->m_dwFlags = CGameDoor::FLAG_LOCKED;
        m_pDoor->m_lockDifficulty = nDifficulty;
        m_pDoor->AddEffect(Effect(125), 1, TRUE, TRUE);
        EXPECT_EQ((m_pDoor->m_dwFlags & CGameDoor::FLAG_LOCKED) != 0, nDifficulty == 100) << nDifficulty;
        EXPECT_EQ(Queued(CMessageOpenDoor::SUBTYPE), nDifficulty == 100 ? 0 : 1) << nDifficulty;
        // At 100 the unchanged flags go to the controlling machine, which announces the status.
        EXPECT_EQ(Queued(CMessageSetObjectFlags::SUBTYPE), nDifficulty == 100 ? 1 : 0) << nDifficulty;
        if (nDifficulty == 100) {
            CMessageSetObjectFlags* pFlags = nullptr;
            for (const auto& p : g_pTavrelTessel->m_cMessageHandler.m_lMessages) {
                if (auto* pSet = dynamic_cast<CMessageSetObjectFlags*>(p.get())) {
                    pFlags = pSet;
                }
            }
            ASSERT_NE(pFlags, nullptr);
            EXPECT_EQ(pFlags->m_dwFlags, CGameDoor::FLAG_LOCKED);
            pFlags->Run();
            EXPECT_EQ(m_pDoor->m_dwFlags, CGameDoor::FLAG_LOCKED);
            EXPECT_EQ(Queued(CMessageDoorStatus::SUBTYPE), 1);
        }
    }
    // The open request runs on this machine and opens the door.
    g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
    m_pDoor->m_dwFlags = 0;
    m_pDoor->m_lockDifficulty = 0;
    m_pDoor->AddEffect(Effect(125), 1, TRUE, TRUE);
    g_pTavrelTessel->m_cMessageHandler.RunQueuedMessages();
    EXPECT_TRUE(m_pDoor->IsOpen());

    // Detect traps: finds an unfound trap below difficulty 100 and restarts the 400-tick outline
    // of a found one; nothing without a trap or at difficulty 100.
    const struct {
        const char* szCase;
        WORD nTrapped, nDetected, nDifficulty;
        SHORT nHighlightBefore;
        WORD nDetectedAfter;
        SHORT nHighlightAfter;
        INT nTriggers;
    } aCases[] = {
        { "found now", 1, 0, 50, 0, 1, 400, 1 },
        { "found before, restarts", 1, 1, 50, 10, 1, 400, 0 },
        { "difficulty 100", 1, 0, 100, 0, 0, 0, 0 },
        { "no trap", 0, 0, 0, 0, 0, 0, 0 },
    };
    for (const auto& c : aCases) {
        g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
        m_pDoor->m_trapped = c.nTrapped;
        m_pDoor->m_trapDetected = c.nDetected;
        m_pDoor->m_trapDetectionDifficulty = c.nDifficulty;
        m_pDoor->SetTrapHighlightTime(static_cast<WORD>(c.nHighlightBefore));
        m_pDoor->AddEffect(Effect(150), 1, TRUE, TRUE);
        EXPECT_EQ(m_pDoor->m_trapDetected, c.nDetectedAfter) << c.szCase;
        EXPECT_EQ(m_pDoor->m_nTrapHighlightTime.load(), c.nHighlightAfter) << c.szCase;
        EXPECT_EQ(Queued(CMessageSetTrigger::SUBTYPE), c.nTriggers) << c.szCase;
    }
}

TEST_F(CGameDoorInteractionTest, EffectFilesApplyOnceAndSelfReferenceEnds)
{
    // A file holding a knock is applied once, as a knock.
    m_pDoor->m_dwFlags = CGameDoor::FLAG_LOCKED;
    m_pDoor->m_lockDifficulty = 0;
    m_pDoor->AddEffect(Effect(177, "ZZKNOCK"), 1, TRUE, TRUE);
    EXPECT_EQ(m_pDoor->m_dwFlags & CGameDoor::FLAG_LOCKED, 0u);
    EXPECT_EQ(Queued(CMessageOpenDoor::SUBTYPE), 1);
    // A file that names itself is followed a bounded number of times, then dropped; no effect is
    // left behind.
    const LONG nBefore = CGameEffect::GetInstanceCount();
    m_pDoor->AddEffect(Effect(177, "ZZSELF"), 1, TRUE, TRUE);
    EXPECT_EQ(CGameEffect::GetInstanceCount(), nBefore);
    // A missing file leaves the effect without consequence.
    m_pDoor->AddEffect(Effect(177, "ZZNONE"), 1, TRUE, TRUE);
    EXPECT_EQ(CGameEffect::GetInstanceCount(), nBefore);

    // A region alike: a file holding a screen shake shakes once; one naming itself ends and
    // leaves nothing behind; a missing one does nothing.
    CAreaFileTrigger regionRecord;
    regionRecord.m_triggerType = CGameTrigger::PROXIMITY;
    regionRecord.m_boundingRight = 40;
    regionRecord.m_boundingBottom = 40;
    CGameTrigger* pRegion = CGameTrigger::CreateTrigger(m_pArea, regionRecord, nullptr, 0);
    ASSERT_NE(pRegion, nullptr);
    g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
    pRegion->AddEffect(Effect(177, "ZZSHAKE"), 1, TRUE, TRUE);
    EXPECT_EQ(Queued(CMessageScreenShake::SUBTYPE), 1);
    pRegion->AddEffect(Effect(177, "ZZSELF"), 1, TRUE, TRUE);
    pRegion->AddEffect(Effect(177, "ZZNONE"), 1, TRUE, TRUE);
    EXPECT_EQ(CGameEffect::GetInstanceCount(), nBefore);
    EXPECT_EQ(Queued(CMessageScreenShake::SUBTYPE), 1);
}

// The effects a door shares with containers and regions: summon (67) beside the target with its
// allegiance, random summon (127) to its routine, cast spell (146) appended to the
// source, clear the air (273) through the area message, and screen shake (269), which a door
// ignores. The highlight time is announced once per change and not again while a peer's is
// applied.
TEST_F(CGameDoorInteractionTest, SummonsSpellsAirShakeAndTheHighlightAnnouncement)
{
    COmnGame& game = m_fx.Game();
    game.m_worldTime.m_gameTime = 9000;
    CGameObjectArray& table = game.m_cObjectArray;
    auto sprites = [&]() {
        std::vector<CGameSprite*> a;
        for (SHORT i = 0; i <= table.m_nArrayLast; i++) {
            CGameObject* p
                = table.m_pArray[i].m_nCheckId != -1 ? table.m_pArray[i].m_pObject.load() : nullptr;
            if (p != nullptr && p->GetObjectType() == CGameObject::TYPE_SPRITE) {
                a.push_back(static_cast<CGameSprite*>(p));
            }
        }
        return a;
    };
    const struct {
        const char* szCase;
        LONG nParam2;
        DWORD nTiming;
        DWORD nDuration;
        BYTE nEA; // 0: the file's
    } aSummons[] = {
        { "EA 4 with a lifetime", 5, 0, 9000 + 150, 4 },
        { "EA 255, timing 1: no lifetime", 0, 1, 9000 + 150, 255 },
        { "an end already past", 2, 0, 100, 0 },
    };
    for (const auto& k : aSummons) {
        SCOPED_TRACE(k.szCase);
        CGameEffect* pEffect = Effect(67, "ZZSUMN");
        pEffect->m_param2 = k.nParam2;
        pEffect->m_timing = k.nTiming;
        pEffect->m_duration = k.nDuration;
        pEffect->m_targetX = 100;
        pEffect->m_targetY = 60;
        const std::vector<CGameSprite*> aBefore = sprites();
        g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
        m_pDoor->AddEffect(pEffect, 1, TRUE, TRUE);
        CGameSprite* pSummoned = nullptr;
        for (CGameSprite* p : sprites()) {
            if (std::find(aBefore.begin(), aBefore.end(), p) == aBefore.end()) {
                pSummoned = p;
            }
        }
        ASSERT_NE(pSummoned, nullptr);
        EXPECT_EQ(pSummoned->GetArea(), m_pArea);
        EXPECT_EQ(pSummoned->m_pos, CPoint(100 / 16 * 16, 60 / 12 * 12));
        // No visual named: the arrival is projectile 144 at the creature, on the other machines too.
        EXPECT_EQ(Queued(CMessageFireProjectile::SUBTYPE), 1);
        if (k.nEA != 0) {
            EXPECT_EQ(pSummoned->GetAIType().m_ea, k.nEA);
        }
    }
    // A trapped door summons from its table, with the summoning sound at the door: enemies for the
    // second parameter 2, allies for 7 (on the allies list, their experience value untouched).
    const struct {
        LONG nParam2;
        BYTE nEA;
        BOOL bAlly;
    } aTraps[] = { { 2, 255, FALSE }, { 7, 4, TRUE } };
    for (const auto& k : aTraps) {
        SCOPED_TRACE(k.nParam2);
        const std::vector<CGameSprite*> aBefore = sprites();
        g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
        CGameEffect* pRandom = Effect(127, "ZZSUMT");
        pRandom->m_param2 = k.nParam2;
        pRandom->m_targetX = 200;
        pRandom->m_targetY = 120;
        m_pDoor->AddEffect(pRandom, 1, TRUE, TRUE);
        std::vector<CGameSprite*> aNew;
        for (CGameSprite* p : sprites()) {
            if (std::find(aBefore.begin(), aBefore.end(), p) == aBefore.end()) {
                aNew.push_back(p);
            }
        }
        ASSERT_EQ(aNew.size(), 1u);
        EXPECT_EQ(aNew[0]->GetArea(), m_pArea);
        EXPECT_EQ(aNew[0]->GetAIType().m_ea, k.nEA);
        EXPECT_EQ(game.m_lstAllies.Find(reinterpret_cast<void*>(static_cast<intptr_t>(aNew[0]->m_id))) != nullptr,
            k.bAlly);
        EXPECT_EQ(aNew[0]->m_baseStats.m_xpValue, 300u);
        EXPECT_EQ(Queued(CMessagePlaySound::SUBTYPE), 1);
        EXPECT_EQ(Queued(CMessageSetTrigger::SUBTYPE), 1);
    }

    const struct {
        const char* szCase;
        DWORD nEffect;
        BYTE nSubtype;
        INT nQueued;
    } aQueued[] = {
        { "cast spell", 146, CMessageAppendAction::SUBTYPE, 1 },
        { "clear the air", 273, CMessageAreaUpdate::SUBTYPE, 1 },
        { "screen shake: nothing on a door", 269, CMessageScreenShake::SUBTYPE, 0 },
    };
    for (const auto& k : aQueued) {
        g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
        CGameEffect* pEffect = Effect(k.nEffect, "ZZSPELL");
        // The spell is cast by the effect's source: here the door itself, an object of the table.
        pEffect->m_sourceId = m_pDoor->m_id;
        m_pDoor->AddEffect(pEffect, 1, TRUE, TRUE);
        EXPECT_EQ(Queued(k.nSubtype), k.nQueued) << k.szCase;
        EXPECT_EQ(g_pTavrelTessel->m_cMessageHandler.m_lMessages.size(), static_cast<size_t>(k.nQueued))
            << k.szCase;
    }

    g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
    m_pDoor->SetTrapHighlightTime(0);
    m_pDoor->SetTrapHighlightTime(400);
    m_pDoor->SetTrapHighlightTime(400);
    EXPECT_EQ(Handed(CMessageSetTrapHighlightTime::SUBTYPE), 1) << "one change, one announcement";
    g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
    CMessageSetTrapHighlightTime received(7, m_pDoor->m_id, m_pDoor->m_id);
    received.Run();
    EXPECT_EQ(m_pDoor->m_nTrapHighlightTime.load(), 7);
    EXPECT_EQ(Handed(CMessageSetTrapHighlightTime::SUBTYPE), 0) << "a peer's time is not announced back";
}

namespace {

class CGameDoorPartyTest : public AreaQueriesFixture {
protected:
    static std::vector<std::unique_ptr<CMessage>>& Messages()
    {
        return g_pTavrelTessel->m_cMessageHandler.m_lMessages;
    }
    // The actions the clicks queued, in order.
    static std::vector<SHORT> Actions()
    {
        std::vector<SHORT> a;
        for (auto& p : Messages()) {
            if (auto* pAdd = dynamic_cast<CMessageAddAction*>(p.get())) {
                a.push_back(pAdd->m_action.GetActionID());
            }
        }
        return a;
    }
    static CPoint WalkPoint()
    {
        for (auto& p : Messages()) {
            if (auto* pAdd = dynamic_cast<CMessageAddAction*>(p.get())) {
                if (pAdd->m_action.GetActionID() == 23) {
                    return pAdd->m_action.m_dest;
                }
            }
        }
        return CPoint(-1, -1);
    }
};

} // namespace

// A door clicked with a party: in mode 0 the party works the door (142) and walks first (23) to
// the use point nearest the last member when nobody stands within reach of one; a member at
// (100, 100) with use points (100, 148) and (148, 100) has d = 4,096 and 2,304, so the second is
// nearer and within reach. In targeting mode 2, cursor 36 disarms a found trap (28) or picks a
// lock (145) and cursor 12 forces a lock (148), each ending the targeting mode.
TEST_F(CGameDoorPartyTest, ClicksOrderThePartyAtTheNearestUsePoint)
{
    CAreaFileDoor record {};
    record.m_closedRight = 200;
    record.m_closedBottom = 200;
    CGameDoor* pDoor
        = Place(std::unique_ptr<CGameDoor>(CGameDoor::CreateDoor(nullptr, &record, nullptr, 0)), 120, 120);
    pDoor->m_ptUse1 = CPoint(100, 148);
    pDoor->m_ptUse2 = CPoint(148, 100);
    EXPECT_EQ(pDoor->GetNearestUsePoint(CPoint(100, 100)), CPoint(148, 100));
    EXPECT_EQ(CGameDoor::UseDistance(CPoint(100, 100), CPoint(100, 148)), 4096);
    EXPECT_EQ(CGameDoor::UseDistance(CPoint(100, 100), CPoint(148, 100)), 2304);

    CGameSprite* pMember = Creature(100, 100);
    PartyPortraits::Place(*m_pGame, 0, pMember);
    m_pGame->GetButtonArray()->m_nState = 1;
    CAIGroup* pGroup = m_pGame->GetGroup();
    pGroup->m_lMembers.RemoveAll();
    pGroup->AddSprite(*pMember);

    const struct {
        const char* szCase;
        CPoint member;
        SHORT nMode;
        BYTE nCursor;
        DWORD dwFlags;
        WORD nTrapDetected;
        std::vector<SHORT> actions;
        CPoint walk;
        SHORT nModeAfter;
    } aCases[] = {
        { "within reach of the second use point", CPoint(100, 100), 0, 0, 0, 0, { 142 }, CPoint(-1, -1), 0 },
        { "nobody within reach: walk first", CPoint(400, 100), 0, 0, 0, 0, { 142, 23 }, CPoint(148, 100), 0 },
        { "cursor 36 on a found trap", CPoint(100, 100), 2, 36, CGameDoor::FLAG_LOCKED, 1, { 28 },
            CPoint(-1, -1), 0 },
        { "cursor 36 on a lock", CPoint(100, 100), 2, 36, CGameDoor::FLAG_LOCKED, 0, { 145 }, CPoint(-1, -1),
            0 },
        { "cursor 12 on a lock", CPoint(100, 100), 2, 12, CGameDoor::FLAG_LOCKED, 0, { 148 }, CPoint(-1, -1),
            0 },
        { "cursor 12 on an unlocked door", CPoint(100, 100), 2, 12, 0, 0, {}, CPoint(-1, -1), 2 },
    };
    for (const auto& k : aCases) {
        SCOPED_TRACE(k.szCase);
        Messages().clear();
        pMember->m_pos = k.member;
        pDoor->m_dwFlags = k.dwFlags;
        pDoor->m_trapped = 1;
        pDoor->m_trapDetected = k.nTrapDetected;
        m_pGame->m_nState = k.nMode;
        m_pGame->m_nActionButtonMode = k.nCursor;
        pDoor->OnLeftClick(CPoint(120, 120));
        EXPECT_EQ(Actions(), k.actions);
        EXPECT_EQ(WalkPoint(), k.walk);
        EXPECT_EQ(m_pGame->m_nState, k.nModeAfter);
    }
    m_pGame->m_nState = 0;
    Messages().clear();
    PartyPortraits::Place(*m_pGame, 0, nullptr);
}

// Action 142 with the whole party selected: every member was given it, the first to run it toggles
// the door and stops the others, so the door turns once, not once per member. A member walking
// keeps its walk until the walk's next retry (its second number 5, past the retry limit); any
// other stands with an empty action; queued actions go. A second pass, or a member not selected,
// leaves the door alone.
TEST_F(CGameDoorPartyTest, TheDoorTurnsOnceForTheWholeSelection)
{
    CAreaFileDoor record {};
    record.m_closedRight = 200;
    record.m_closedBottom = 200;
    CGameDoor* pDoor
        = Place(std::unique_ptr<CGameDoor>(CGameDoor::CreateDoor(nullptr, &record, nullptr, 0)), 120, 120);
    pDoor->m_ptUse1 = CPoint(100, 148);
    pDoor->m_ptUse2 = CPoint(148, 100);
    pDoor->m_dwFlags = CGameDoor::FLAG_OPEN;

    CAIGroup* pGroup = m_pGame->GetGroup();
    pGroup->m_lMembers.RemoveAll();
    std::vector<CGameSprite*> aMembers;
    for (INT n = 0; n < 4; n++) {
        CGameSprite* pMember = Creature(100 + n, 100);
        PartyPortraits::Place(*m_pGame, n, pMember);
        pMember->m_groupPosition = nullptr;
        pGroup->AddSprite(*pMember);
        pMember->m_bSelected = TRUE;
        aMembers.push_back(pMember);
    }
    const CAIAction toggle(CGameDoor::ACTION_TOGGLE_DOOR, CPoint(0, 0), pDoor->m_id, 0);
    auto give = [&]() {
        for (CGameSprite* p : aMembers) {
            p->ClearActions(FALSE);
            p->m_curAction = toggle;
            p->m_actionCount = 0;
            p->AddAction(toggle);
        }
        // The third member is still on its way.
        aMembers[2]->m_curAction = CAIAction(23, CPoint(148, 100), 0, 0);
    };
    // Each member whose current action is 142 runs it, as the dispatcher would: the toggles done.
    auto dispatch = [&]() {
        INT nToggles = 0;
        for (CGameSprite* p : aMembers) {
            if (p->m_curAction.m_actionID == CGameDoor::ACTION_TOGGLE_DOOR) {
                const BOOL bWasOpen = pDoor->IsOpen();
                p->ToggleDoor();
                nToggles += pDoor->IsOpen() != bWasOpen ? 1 : 0;
            }
        }
        return nToggles;
    };

    give();
    EXPECT_EQ(dispatch(), 1);
    EXPECT_FALSE(pDoor->IsOpen());
    for (size_t n = 1; n < aMembers.size(); n++) {
        SCOPED_TRACE(n);
        const CAIAction& cur = aMembers[n]->m_curAction;
        EXPECT_EQ(aMembers[n]->GetQueuedAction(0), nullptr) << "queued actions cleared";
        if (n == 2) {
            EXPECT_EQ(cur.m_actionID, 23) << "the walk goes on";
            EXPECT_EQ(cur.m_specificID2, 5) << "until its next retry";
        } else {
            EXPECT_EQ(cur.m_actionID, 0);
            EXPECT_EQ(cur.m_specificID, 0);
            EXPECT_EQ(cur.m_specificID2, -1);
            EXPECT_EQ(cur.m_dest, CPoint(-1, -1));
        }
    }
    give();
    EXPECT_EQ(dispatch(), 1) << "the next click opens it again";
    EXPECT_TRUE(pDoor->IsOpen());

    const struct {
        const char* szCase;
        SHORT nCount;
        BOOL bSelected;
        SHORT nResult;
    } aRefused[] = {
        { "a second pass", 1, TRUE, CGameAIBase::ACTION_INTERRUPTABLE },
        { "not selected", 0, FALSE, CGameAIBase::ACTION_DONE },
    };
    for (const auto& k : aRefused) {
        SCOPED_TRACE(k.szCase);
        CGameSprite* pMember = aMembers[0];
        pMember->m_curAction = toggle;
        pMember->m_actionCount = k.nCount;
        pMember->m_bSelected = k.bSelected;
        aMembers[1]->m_curAction = toggle;
        EXPECT_EQ(pMember->ToggleDoor(), k.nResult);
        EXPECT_TRUE(pDoor->IsOpen());
        EXPECT_EQ(aMembers[1]->m_curAction.m_actionID, CGameDoor::ACTION_TOGGLE_DOOR) << "nobody stopped";
    }
    Messages().clear();
    pGroup->m_lMembers.RemoveAll();
    for (INT n = 0; n < 4; n++) {
        aMembers[static_cast<size_t>(n)]->m_groupPosition = nullptr;
        PartyPortraits::Place(*m_pGame, n, nullptr);
    }
}

namespace {

// Action 112 (opening a container) on the same party fixture.
using CGameSpriteOpenContainerTest = CGameDoorPartyTest;

} // namespace

// Action 112: the selected member opens the container panel on its first pass only, within 64
// pixels (the vertical distance counting 4/3: 48 pixels is in reach, 49 is not), not during a cut
// scene, not for a member that is not selected, and not for a locked container whose key nobody
// carries.
TEST_F(CGameSpriteOpenContainerTest, TheContainerOpensOnlyWithinReachForTheSelectedMember)
{
    CGameContainer* pPile = CGameContainer::CreatePile(m_pArea.get(), CRect(100, 100, 132, 124));
    ASSERT_NE(pPile, nullptr);
    const CPoint at = pPile->GetPos();
    CGameSprite* pMember = Creature(at.x, at.y);
    PartyPortraits::Place(*m_pGame, 0, pMember);
    const DWORD nModeBefore = m_pGame->m_gameSave.m_mode;
    const struct {
        const char* szCase;
        CPoint offset;
        SHORT nCount;
        BOOL bSelected;
        DWORD nMode;
        DWORD dwFlags;
        SHORT nResult;
        BOOL bOpened;
    } aCases[] = {
        { "beside it", CPoint(0, 0), 0, TRUE, 0, 0, CGameAIBase::ACTION_DONE, TRUE },
        { "64 pixels across", CPoint(64, 0), 0, TRUE, 0, 0, CGameAIBase::ACTION_DONE, TRUE },
        { "65 pixels across", CPoint(65, 0), 0, TRUE, 0, 0, CGameAIBase::ACTION_DONE, FALSE },
        { "48 pixels down", CPoint(0, 48), 0, TRUE, 0, 0, CGameAIBase::ACTION_DONE, TRUE },
        { "49 pixels down", CPoint(0, 49), 0, TRUE, 0, 0, CGameAIBase::ACTION_DONE, FALSE },
        { "a second pass", CPoint(0, 0), 1, TRUE, 0, 0, CGameAIBase::ACTION_INTERRUPTABLE, FALSE },
        { "not selected", CPoint(0, 0), 0, FALSE, 0, 0, CGameAIBase::ACTION_DONE, FALSE },
        { "a cut scene", CPoint(0, 0), 0, TRUE, 0x1016E, 0, CGameAIBase::ACTION_DONE, FALSE },
        { "locked, no key", CPoint(0, 0), 0, TRUE, 0, CGameContainer::FLAG_LOCKED, CGameAIBase::ACTION_DONE,
            FALSE },
    };
    for (const auto& k : aCases) {
        SCOPED_TRACE(k.szCase);
        Messages().clear();
        m_pGame->m_iContainer = -1;
        m_pGame->m_iContainerSprite = -1;
        m_pGame->m_gameSave.m_mode = k.nMode;
        pPile->m_dwFlags = k.dwFlags;
        pMember->m_pos = CPoint(at.x + k.offset.x, at.y + k.offset.y);
        pMember->m_bSelected = k.bSelected;
        pMember->m_curAction = CAIAction(112, CPoint(0, 0), pPile->m_id, 0);
        pMember->m_actionCount = k.nCount;
        EXPECT_EQ(pMember->OpenContainer(), k.nResult);
        EXPECT_EQ(m_pGame->m_iContainer, k.bOpened ? pPile->m_id : -1);
        EXPECT_EQ(m_pGame->m_iContainerSprite, k.bOpened ? pMember->m_id : -1);
    }
    m_pGame->m_gameSave.m_mode = nModeBefore;
    m_pGame->m_iContainer = -1;
    m_pGame->m_iContainerSprite = -1;
    Messages().clear();
    PartyPortraits::Place(*m_pGame, 0, nullptr);
    // The pile goes before the fixture's area does.
    pPile->RemoveFromArea();
}

// The outline each kind draws, by pointer, targeting mode, cursor, lock and trap: under the
// pointer with a party in mode 0 (0xFFFF00; a secret door never), a target of the trap cursor 36
// or the lock cursors 12 and 20 (0x00FF00; a door under 12 or 20 only closed, on its closed
// shape), a running trap outline (0x0000FF; a door's outline time without a trap shows its
// highlight colour 0xFF00FF), a region only for a found trap under 36, its trap outline, or while
// regions are shown (0xFF0000). A highlight of an unexplored door shows nothing.
TEST_F(CGameDoorPartyTest, OutlineColoursOfDoorsContainersAndRegions)
{
    CAreaFileDoor doorRecord {};
    doorRecord.m_closedRight = 200;
    doorRecord.m_closedBottom = 200;
    CGameDoor* pDoor
        = Place(std::unique_ptr<CGameDoor>(CGameDoor::CreateDoor(nullptr, &doorRecord, nullptr, 0)), 120, 120);
    CAreaFileContainer chestRecord {};
    chestRecord.m_containerType = 2;
    chestRecord.m_boundRight = 40;
    chestRecord.m_boundBottom = 40;
    CGameContainer* pChest = CGameContainer::Create(m_pArea.get(), chestRecord, nullptr, 0, nullptr, 0);
    ASSERT_NE(pChest, nullptr);
    pChest->CGameObject::RemoveFromArea();
    Place(std::unique_ptr<CGameContainer>(pChest), 20, 20, CGameObject::LIST_BACK);
    CAreaFileTrigger regionRecord;
    regionRecord.m_triggerType = CGameTrigger::PROXIMITY;
    regionRecord.m_boundingRight = 40;
    regionRecord.m_boundingBottom = 40;
    CGameTrigger* pRegion = CGameTrigger::CreateTrigger(m_pArea.get(), regionRecord, nullptr, 0);
    ASSERT_NE(pRegion, nullptr);
    pRegion->CGameObject::RemoveFromArea();
    Place(std::unique_ptr<CGameTrigger>(pRegion), 20, 20, CGameObject::LIST_BACK);

    CGameSprite* pMember = Creature(100, 100);
    PartyPortraits::Place(*m_pGame, 0, pMember);
    CAIGroup* pGroup = m_pGame->GetGroup();
    pGroup->m_lMembers.RemoveAll();

    enum EKind { DOOR, CHEST, REGION };
    constexpr DWORD LOCKED = CGameDoor::FLAG_LOCKED;
    constexpr DWORD CHEST_LOCKED = CGameContainer::FLAG_LOCKED;
    const struct {
        const char* szCase;
        EKind eKind;
        BOOL bPicked;
        BOOL bParty;
        SHORT nMode;
        INT nCursor;
        DWORD dwFlags;
        WORD nTrapped;
        WORD nTrapDetected;
        SHORT nTrapOutline;
        COLORREF rgb;
        BOOL bClosedShape = FALSE;
    } aCases[] = {
        { "door pointed at with a party", DOOR, TRUE, TRUE, 0, 0, CGameDoor::FLAG_OPEN, 0, 0, 0, 0xFFFF00 },
        { "door pointed at without a party", DOOR, TRUE, FALSE, 0, 0, CGameDoor::FLAG_OPEN, 0, 0, 0, 0 },
        { "door not pointed at", DOOR, FALSE, TRUE, 0, 0, CGameDoor::FLAG_OPEN, 0, 0, 0, 0 },
        { "secret door pointed at", DOOR, TRUE, TRUE, 0, 0, CGameDoor::FLAG_SECRET, 0, 0, 0, 0 },
        { "door: cursor 36 on a lock", DOOR, TRUE, TRUE, 2, 36, LOCKED | CGameDoor::FLAG_OPEN, 0, 0, 0,
            0x00FF00 },
        { "door: cursor 36 on a found trap", DOOR, TRUE, TRUE, 2, 36, 0, 1, 1, 0, 0x00FF00, TRUE },
        { "door: cursor 36 on an unfound trap", DOOR, TRUE, TRUE, 2, 36, 0, 1, 0, 0, 0 },
        { "door: cursor 12 on a closed lock: the closed shape", DOOR, TRUE, TRUE, 2, 12, LOCKED, 0, 0, 0,
            0x00FF00, TRUE },
        { "door: cursor 20 on an open locked door", DOOR, TRUE, TRUE, 2, 20, LOCKED | CGameDoor::FLAG_OPEN, 0,
            0, 0, 0 },
        { "door: trap outline running", DOOR, FALSE, TRUE, 0, 0, CGameDoor::FLAG_OPEN, 1, 1, 50, 0x0000FF },
        { "door: outline time without a trap", DOOR, FALSE, TRUE, 0, 0, CGameDoor::FLAG_OPEN, 0, 0, 50,
            0xFF00FF },
        { "chest pointed at with a party", CHEST, TRUE, TRUE, 0, 0, 0, 0, 0, 0, 0xFFFF00 },
        { "chest pointed at without a party", CHEST, TRUE, FALSE, 0, 0, 0, 0, 0, 0, 0 },
        { "chest: cursor 36 on a lock", CHEST, TRUE, TRUE, 2, 36, CHEST_LOCKED, 0, 0, 0, 0x00FF00 },
        { "chest: cursor 36 on a found trap", CHEST, TRUE, TRUE, 2, 36, 0, 1, 1, 0, 0x00FF00 },
        { "chest: cursor 36 on an unfound trap", CHEST, TRUE, TRUE, 2, 36, 0, 1, 0, 0, 0 },
        { "chest: cursor 12 on a lock", CHEST, TRUE, TRUE, 2, 12, CHEST_LOCKED, 0, 0, 0, 0x00FF00 },
        { "chest: cursor 20 on no lock", CHEST, TRUE, TRUE, 2, 20, 0, 0, 0, 0, 0 },
        { "chest: trap outline running", CHEST, FALSE, FALSE, 0, 0, 0, 1, 1, 50, 0x0000FF },
        { "region: cursor 36 on a found trap", REGION, TRUE, TRUE, 2, 36, 0, 1, 1, 0, 0x00FF00 },
        { "region: cursor 36 not pointed at", REGION, FALSE, TRUE, 2, 36, 0, 1, 1, 0, 0 },
        { "region: cursor 12 on a found trap", REGION, TRUE, TRUE, 2, 12, 0, 1, 1, 0, 0 },
        { "region: trap outline running", REGION, FALSE, FALSE, 0, 0, 0, 1, 1, 50, 0x0000FF },
        { "region pointed at in mode 0", REGION, TRUE, TRUE, 0, 0, 0, 0, 0, 0, 0 },
    };
    for (const auto& k : aCases) {
        SCOPED_TRACE(k.szCase);
        pGroup->m_lMembers.RemoveAll();
        if (k.bParty) {
            pGroup->AddSprite(*pMember);
        }
        m_pGame->m_nState = k.nMode;
        m_pGame->m_nActionButtonMode = k.nCursor;
        BOOL bClosedShape = FALSE;
        COLORREF rgb = 0;
        switch (k.eKind) {
        case DOOR:
            m_pArea->m_iPicked = k.bPicked ? pDoor->m_id : -1;
            pDoor->m_dwFlags = k.dwFlags;
            pDoor->m_trapped = k.nTrapped;
            pDoor->m_trapDetected = k.nTrapDetected;
            pDoor->m_nTrapHighlightTime = k.nTrapOutline;
            rgb = pDoor->OutlineColour(m_pArea.get(), bClosedShape);
            if (k.rgb != 0) {
                EXPECT_EQ(bClosedShape, k.bClosedShape);
            }
            break;
        case CHEST:
            m_pArea->m_iPicked = k.bPicked ? pChest->m_id : -1;
            pChest->m_dwFlags = k.dwFlags;
            pChest->m_trapped = k.nTrapped;
            pChest->m_trapDetected = k.nTrapDetected;
            pChest->m_nTrapHighlightTime = k.nTrapOutline;
            rgb = pChest->OutlineColour(m_pArea.get());
            break;
        case REGION:
            m_pArea->m_iPicked = k.bPicked ? pRegion->m_id : -1;
            pRegion->m_dwFlags = k.dwFlags;
            pRegion->m_trapped = k.nTrapped;
            pRegion->m_trapDetected = k.nTrapDetected;
            pRegion->m_nTrapHighlightTime = k.nTrapOutline;
            rgb = pRegion->OutlineColour();
            break;
        }
        EXPECT_EQ(rgb, k.rgb);
    }

    // Regions shown: every region without a trap outline is outlined in 0xFF0000.
    m_pArea->m_iPicked = -1;
    pRegion->m_nTrapHighlightTime = 0;
    m_pGame->m_bShowTriggerRegions = 1;
    EXPECT_EQ(pRegion->OutlineColour(), 0xFF0000u);
    m_pGame->m_bShowTriggerRegions = 0;
    EXPECT_EQ(pRegion->OutlineColour(), 0u);
    // The highlight key on a door none of whose anchors is explored shows nothing.
    if (CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld()) {
        pWorld->m_nContainerHighlightDelay = 10;
        pDoor->m_nTrapHighlightTime = 0;
        pDoor->m_dwFlags = CGameDoor::FLAG_OPEN;
        BOOL bClosedShape = FALSE;
        EXPECT_EQ(pDoor->OutlineColour(m_pArea.get(), bClosedShape), 0u);
        // A chest follows the same countdown: nothing while its place is unexplored, its
        // highlight colour once explored, nothing again when the countdown has run out.
        pChest->m_dwFlags = 0;
        pChest->m_nTrapHighlightTime = 0;
        pChest->m_trapped = 0;
        EXPECT_EQ(pChest->OutlineColour(m_pArea.get()), 0u);
        m_pArea->m_visibility.ExploreAll();
        EXPECT_EQ(pChest->OutlineColour(m_pArea.get()), 0xFFFF00u);
        pWorld->m_nContainerHighlightDelay = 0;
        EXPECT_EQ(pChest->OutlineColour(m_pArea.get()), 0u);
    }
    m_pGame->m_nState = 0;
    m_pGame->m_nActionButtonMode = 0;
    pGroup->m_lMembers.RemoveAll();
    PartyPortraits::Place(*m_pGame, 0, nullptr);
}

namespace {

// Action 93 (leaving through a travel region by its name) on the same party fixture.
using CGameSpriteLeaveAreaNameTest = CGameDoorPartyTest;

} // namespace

// Action 93: each run writes its "TKMain: <creature> 93 <region>" line; a creature that is no
// traveller, stands in another area or beyond 256 pixels of the region (the vertical distance
// counting 4/3) is done without travelling; one within reach but not gathered beside the region
// (64 pixels), a switched-off region, a region without a destination and a session are errors.
TEST_F(CGameSpriteLeaveAreaNameTest, RefusalsAndTheLogLine)
{
    CAreaFileTrigger record;
    record.m_triggerType = CGameTrigger::TRAVEL;
    std::memcpy(record.m_scriptName, "ZZExit", 6);
    record.m_boundingRight = 32;
    record.m_boundingBottom = 32;
    CGameTrigger* pRegion = CGameTrigger::CreateTrigger(m_pArea.get(), record, nullptr, 0);
    ASSERT_NE(pRegion, nullptr);
    pRegion->CGameObject::RemoveFromArea();
    Place(std::unique_ptr<CGameTrigger>(pRegion), 300, 300, CGameObject::LIST_BACK);
    CGameSprite* pMember = Creature(300, 300);
    CGameSprite* pStranger = Creature(300, 300);
    PartyPortraits::Place(*m_pGame, 0, pMember);
    CGameArea elsewhere(3);

    const struct {
        const char* szCase;
        BOOL bMember;
        CPoint offset;
        DWORD dwFlags;
        BOOL bElsewhere;
        BOOL bSession;
        SHORT nResult;
    } aCases[] = {
        { "not a traveller", FALSE, CPoint(0, 0), 0, FALSE, FALSE, CGameAIBase::ACTION_DONE },
        { "256 pixels across: in reach, not gathered", TRUE, CPoint(256, 0), 0, FALSE, FALSE,
            CGameAIBase::ACTION_ERROR },
        { "257 pixels across", TRUE, CPoint(257, 0), 0, FALSE, FALSE, CGameAIBase::ACTION_DONE },
        { "192 pixels down: in reach, not gathered", TRUE, CPoint(0, 192), 0, FALSE, FALSE,
            CGameAIBase::ACTION_ERROR },
        { "193 pixels down", TRUE, CPoint(0, 193), 0, FALSE, FALSE, CGameAIBase::ACTION_DONE },
        { "in another area", TRUE, CPoint(0, 0), 0, TRUE, FALSE, CGameAIBase::ACTION_DONE },
        { "a switched-off region", TRUE, CPoint(0, 0), CGameTrigger::FLAG_DEACTIVATED, FALSE, FALSE,
            CGameAIBase::ACTION_ERROR },
        { "beside a region without a destination", TRUE, CPoint(0, 0), 0, FALSE, FALSE,
            CGameAIBase::ACTION_ERROR },
        { "in a session", TRUE, CPoint(0, 0), 0, FALSE, TRUE, CGameAIBase::ACTION_ERROR },
    };
    ErrLogCapture log;
    size_t nLines = 0;
    for (const auto& k : aCases) {
        SCOPED_TRACE(k.szCase);
        CGameSprite* p = k.bMember ? pMember : pStranger;
        p->m_pos = CPoint(300 + k.offset.x, 300 + k.offset.y);
        p->m_pArea = k.bElsewhere ? &elsewhere : m_pArea.get();
        pRegion->m_dwFlags = k.dwFlags;
        pRegion->m_destArea = CResRef();
        g_pTessel->cNetwork.m_bSessionOpen = k.bSession;
        if (k.bSession) {
            pRegion->m_destArea = CResRef("ZZFAR");
        }
        p->m_curAction = CAIAction(93, CPoint(0, 0), 0, 0);
        p->m_curAction.m_specificID = pRegion->m_id;
        // Held as its area's update holds it: the travel gives the hold up while it loads.
        CGameObject* pHeld = nullptr;
        ASSERT_EQ(m_pGame->GetObjectArray().GetDeny(p->m_id, CGameObjectArray::THREAD_ASYNCH, &pHeld, INFINITE),
            CGameObjectArray::SUCCESS);
        EXPECT_EQ(p->LeaveAreaName(), k.nResult);
        m_pGame->GetObjectArray().ReleaseDeny(p->m_id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        g_pTessel->cNetwork.m_bSessionOpen = FALSE;
        p->m_pArea = m_pArea.get();
        nLines++;
        const std::string sLog = log.LogText();
        size_t nFound = 0;
        for (size_t at = sLog.find(" 93 ZZExit\n"); at != std::string::npos; at = sLog.find(" 93 ZZExit\n", at + 1)) {
            nFound++;
        }
        EXPECT_EQ(nFound, nLines);
    }
    PartyPortraits::Place(*m_pGame, 0, nullptr);
}
