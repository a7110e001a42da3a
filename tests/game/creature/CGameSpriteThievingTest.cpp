// CGameSprite: the modal-state actions and hiding, picking pockets, disarming traps, picking and
// forcing locks, and the session steps of opening containers and toggling doors. Every roll is
// seeded (RandSeedFor) and the handlers are called as the dispatcher calls them.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BmpBuilder.h"
#include "CAIGroup.h"
#include "CAreaFileContainer.h"
#include "CAreaFileTrigger.h"
#include "CGameArea.h"
#include "CGameContainer.h"
#include "CGameDoor.h"
#include "CGameEffect.h"
#include "CGameSprite.h"
#include "CGameTrigger.h"
#include "CItem.h"
#include "CItmWriter.h"
#include "CMessageAddEffect.h"
#include "CMessageContainerStatus.h"
#include "CMessageDialogInterrupt.h"
#include "CMessageDoorStatus.h"
#include "CMessageHandler.h"
#include "CMessageOpenDoor.h"
#include "CMessagePartyGold.h"
#include "CMessagePlaySound.h"
#include "CMessageRemoveItem.h"
#include "CMessageSetObjectFlags.h"
#include "CMessageSetTrigger.h"
#include "CMessageTriggerStatus.h"
#include "CNetwork.h"
#include "COmnButtonArray.h"
#include "COmnGame.h"
#include "CResBitmap.h"
#include "CRuleTables.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "ItemPresets.h"
#include "RandSeed.h"
#include "SplitClass.h"

namespace {

constexpr WORD THIEF_ANIMATION = 0x7F01;

// The seed whose next draw of a number below n (rand() x n >> 15) gives nWanted.
unsigned SeedForDraw(int n, int nWanted)
{
    return RandSeedFor((nWanted * 32768 + n - 1) / n);
}

// A light map of the dark spot's own blue: the light level is 0 everywhere.
class CDarkLightMap : public CResBitmap {
public:
    CDarkLightMap()
    {
        BmpSpec bmp;
        bmp.nBits = 8;
        bmp.nWidth = 4;
        bmp.nHeight = 4;
        bmp.aPalette.assign(256 * 3, 0);
        bmp.aPalette[3] = 100;
        bmp.aPalette[4] = 100;
        bmp.aPalette[5] = 200;
        bmp.aPixels.assign(16, 1);
        const std::vector<BYTE> aBytes = bmp.Bytes();
        m_pData = new BYTE[aBytes.size()];
        memcpy(m_pData, aBytes.data(), aBytes.size());
        m_nResSizeFile = static_cast<DWORD>(aBytes.size());
        m_nResSizeActual = m_nResSizeFile;
        Reparse();
    }
};

std::vector<BYTE> ThiefItem(WORD nType, DWORD dwFlags)
{
    SItmFile item;
    item.nItemType = nType;
    item.nFlags = dwFlags;
    return ItemPresets::Bytes(item);
}

class CGameSpriteThievingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RecordSetBuilder& set = m_bed.Set();
        // Droppable (ITM flag 0x4) unless named otherwise; a bag; the companions' items.
        set.Record("ZZGEM", "ITM", ThiefItem(34, 0x4));
        set.Record("ZZFIXED", "ITM", ThiefItem(34, 0));
        set.Record("ZZBAG", "ITM", ThiefItem(36, 0x4));
        for (const char* sz : { "MISC84", "MISC88", "MISC89" }) {
            set.Record(sz, "ITM", ThiefItem(34, 0x4));
        }
        m_bed.Build();
        CRuleTables& rules = m_bed.Game().GetRuleTables();
        ParseTable(rules.m_tXPBonus, "2DA V1.0\n0\n L1 L2 L3 L4\nLOCKS 100 200 300 400\nTRAPS 10 20 30 40\n");
        // Read by row index: strength 18 bashes 20 (19: 300), 18/50 adds 5.
        ParseTable(rules.m_tSTRMOD, StrengthTable(26, { { 18, 20 }, { 19, 300 } }).c_str());
        ParseTable(rules.m_tSTRMODEX, StrengthTable(101, { { 50, 5 } }).c_str());
        Clear();
    }

    void TearDown() override { Clear(); }

    // A strength table of nRows rows (named by their index) whose third column holds the given
    // values, 0 elsewhere.
    static std::string StrengthTable(int nRows, const std::vector<std::pair<int, int>>& aBash)
    {
        std::string s = "2DA V1.0\n0\n TO_HIT DAMAGE BASH WEIGHT\n";
        for (int n = 0; n < nRows; n++) {
            int nBash = 0;
            for (const auto& b : aBash) {
                nBash = b.first == n ? b.second : nBash;
            }
            s += std::to_string(n) + " 0 0 " + std::to_string(nBash) + " 0\n";
        }
        return s;
    }

    static void ParseTable(C2DArray& table, const char* szText)
    {
        table.Parse(szText, static_cast<int>(std::strlen(szText)), FALSE);
    }

    static std::vector<std::unique_ptr<CMessage>>& Messages()
    {
        return g_pTavrelTessel->m_cMessageHandler.m_lMessages;
    }

    static void Clear()
    {
        Messages().clear();
        CTestCallLog::Clear();
    }

    // The trigger ids sent to the object, in order.
    static std::vector<SHORT> Triggers(LONG idTarget)
    {
        std::vector<SHORT> a;
        for (const auto& p : Messages()) {
            if (auto* pSet = dynamic_cast<CMessageSetTrigger*>(p.get());
                pSet != nullptr && pSet->m_targetId == idTarget) {
                a.push_back(pSet->m_trigger.GetTriggerID());
            }
        }
        return a;
    }

    template <class T> static std::vector<T*> Sent()
    {
        std::vector<T*> a;
        for (const auto& p : Messages()) {
            if (auto* pT = dynamic_cast<T*>(p.get())) {
                a.push_back(pT);
            }
        }
        return a;
    }

    // The opcodes of the effects sent to the creature.
    static std::vector<DWORD> Effects(LONG id)
    {
        std::vector<DWORD> a;
        for (CMessageAddEffect* p : Sent<CMessageAddEffect>()) {
            if (p->m_targetId == id && p->m_pEffect != nullptr) {
                a.push_back(p->m_pEffect->m_effectId);
            }
        }
        return a;
    }

    // The experience the party was given (the shares of effect 104 added up).
    static LONG Experience()
    {
        LONG n = 0;
        for (CMessageAddEffect* p : Sent<CMessageAddEffect>()) {
            if (p->m_pEffect != nullptr && p->m_pEffect->m_effectId == 104) {
                n += p->m_pEffect->m_param1;
            }
        }
        return n;
    }

    static std::vector<WORD> FeedBacks(CGameSprite& s)
    {
        std::vector<WORD> a;
        for (const auto& call : s.m_aFeedBackCalls) {
            a.push_back(call.nFeedback);
        }
        s.m_aFeedBackCalls.clear();
        return a;
    }

    // The sounds of the name the creatures played and sent to the other machines.
    static size_t Sounds(const char* szName)
    {
        size_t n = 0;
        for (CMessagePlaySound* p : Sent<CMessagePlaySound>()) {
            n += p->m_sound == CResRef(szName) ? 1 : 0;
        }
        return n;
    }

    CGameSprite* Creature(const CPoint& pos, BYTE nEA = 128, BYTE nClass = 4)
    {
        CCreWriter::SCreature cre = CreatureTestBed::Creature(THIEF_ANIMATION);
        cre.nEnemyAlly = nEA;
        cre.nClass = nClass;
        cre.aLevels[0] = 3;
        CGameSprite* p = m_bed.AddCreature(cre, pos);
        if (p != nullptr) {
            p->m_bRecordFeedBack = TRUE;
        }
        return p;
    }

    CGameSprite* Member(const CPoint& pos)
    {
        CCreWriter::SCreature cre = CreatureTestBed::Creature(THIEF_ANIMATION);
        cre.nClass = 4;
        cre.aLevels[0] = 3;
        CGameSprite* p = m_bed.AddPartyMember(cre, pos);
        if (p != nullptr) {
            p->m_bRecordFeedBack = TRUE;
        }
        return p;
    }

    CGameDoor* Door(const CPoint& pos)
    {
        CAreaFileDoor record {};
        record.m_closedLeft = static_cast<WORD>(pos.x - 8);
        record.m_closedTop = static_cast<WORD>(pos.y - 8);
        record.m_closedRight = static_cast<WORD>(pos.x + 8);
        record.m_closedBottom = static_cast<WORD>(pos.y + 8);
        CGameDoor* pDoor = CGameDoor::CreateDoor(&m_bed.Area(), &record, nullptr, 0);
        if (pDoor != nullptr) {
            pDoor->m_pos = pos;
            pDoor->m_ptUse1 = pos;
            pDoor->m_ptUse2 = pos;
        }
        m_bed.Area().UpdateVertLists();
        return pDoor;
    }

    CGameContainer* Container(const CPoint& pos)
    {
        CGameContainer* p
            = CGameContainer::CreatePile(&m_bed.Area(), CRect(pos.x - 8, pos.y - 6, pos.x + 8, pos.y + 6));
        m_bed.Area().UpdateVertLists();
        return p;
    }

    CGameTrigger* Region(const CPoint& pos)
    {
        CAreaFileTrigger record;
        record.m_triggerType = CGameTrigger::PROXIMITY;
        record.m_boundingLeft = static_cast<WORD>(pos.x - 8);
        record.m_boundingTop = static_cast<WORD>(pos.y - 8);
        record.m_boundingRight = static_cast<WORD>(pos.x + 8);
        record.m_boundingBottom = static_cast<WORD>(pos.y + 8);
        CGameTrigger* p = CGameTrigger::CreateTrigger(&m_bed.Area(), record, nullptr, 0);
        if (p != nullptr) {
            p->m_pos = pos;
        }
        m_bed.Area().UpdateVertLists();
        return p;
    }

    CreatureTestBed m_bed;
};

} // namespace

// Actions 296, 13 and 33 select modal states 1, 2 (after feedback 52) and 4 in one pass, unless
// the selection this creature leads is picking a target for a button.
TEST_F(CGameSpriteThievingTest, ModalStateActionsRefuseWhileTheLeaderPicksATarget)
{
    CGameSprite* p = Member(CPoint(200, 200));
    ASSERT_NE(p, nullptr);
    COmnGame& game = m_bed.Game();
    game.GetGroup()->m_lMembers.RemoveAll();
    game.GetGroup()->AddSprite(*p);
    const struct {
        SHORT (CGameSprite::*pfn)();
        BYTE nState;
        std::vector<WORD> feedback;
    } aActions[] = {
        { &CGameSprite::SetModalState1Action, 1, {} },
        { &CGameSprite::SetModalState2Action, 2, { 52 } },
        { &CGameSprite::SetModalState4Action, 4, {} },
    };
    for (const auto& a : aActions) {
        SCOPED_TRACE(static_cast<int>(a.nState));
        p->m_nModalState = 0;
        FeedBacks(*p);
        game.m_nState = 2;
        EXPECT_EQ((p->*a.pfn)(), CGameAIBase::ACTION_FAILED);
        EXPECT_EQ(p->m_nModalState, 0);
        EXPECT_TRUE(FeedBacks(*p).empty());
        game.m_nState = 0;
        EXPECT_EQ((p->*a.pfn)(), CGameAIBase::ACTION_DONE);
        EXPECT_EQ(p->m_nModalState, a.nState);
        EXPECT_EQ(FeedBacks(*p), a.feedback);
    }
    p->m_nModalState = 0;
    game.GetGroup()->m_lMembers.RemoveAll();
}

// Action 18: a d100 (luck 0 here) against (100 - light) x (stealth + hide) / 2 / 100; a roll of
// 100, an enemy in sight, an inactive second class of thief, a disabled stealth button or a roll
// above the chance fail (modal state 0, the stealth button locked for 90 updates, feedback 13; a
// state that was on shows its leaving feedback 23 first, or after 13 for the disabled button).
// A success selects state 3, presses the stealth button, plays "ACT_07" only when not already
// hidden, shows 17 and gives the creature 300 ticks of invisibility.
TEST_F(CGameSpriteThievingTest, HidingEdges)
{
    // Inside the light map's cells (its corners are read around the creature).
    CGameSprite* p = Member(CPoint(40, 30));
    CGameSprite* pOther = Creature(CPoint(100, 30));
    ASSERT_NE(p, nullptr);
    ASSERT_NE(pOther, nullptr);
    COmnGame& game = m_bed.Game();
    game.GetGroup()->m_lMembers.RemoveAll();
    game.GetGroup()->AddSprite(*p);
    CDarkLightMap dark;
    const struct {
        const char* szCase;
        LONG nStealth, nHide;
        BOOL bDark; // light 0, else the area's white (light 50)
        int nRoll;
        BOOL bEnemy;
        BYTE nCurrentLevel, nThiefLevel; // 0: a single-class thief
        BOOL bDisabled;
        SHORT nTargeting;
        BYTE nStateBefore;
        BOOL bHiddenBefore;
        BOOL bHides;
        std::vector<WORD> feedback;
    } aCases[] = {
        { "a roll of 100 fails whatever the skills", 100, 100, TRUE, 100, FALSE, 0, 0, FALSE, 0, 0, FALSE,
            FALSE, { 13 } },
        { "skill 100 in the dark: only 100 fails", 100, 100, TRUE, 99, FALSE, 0, 0, FALSE, 0, 0, FALSE, TRUE,
            { 17 } },
        { "skill 50 in the dark: 50 hides", 40, 61, TRUE, 50, FALSE, 0, 0, FALSE, 0, 0, FALSE, TRUE, { 17 } },
        { "skill 50 in the dark: 51 fails", 40, 61, TRUE, 51, FALSE, 0, 0, FALSE, 0, 0, FALSE, FALSE,
            { 13 } },
        { "light 50 halves skill 100: 50 hides", 100, 100, FALSE, 50, FALSE, 0, 0, FALSE, 0, 0, FALSE, TRUE,
            { 17 } },
        { "light 50 halves skill 100: 51 fails", 100, 100, FALSE, 51, FALSE, 0, 0, FALSE, 0, 0, FALSE, FALSE,
            { 13 } },
        { "an enemy in sight fails whatever the roll", 100, 100, TRUE, 1, TRUE, 0, 0, FALSE, 0, 0, FALSE,
            FALSE, { 13 } },
        { "a thief class given up fails", 100, 100, TRUE, 1, FALSE, 3, 5, FALSE, 0, 0, FALSE, FALSE, { 13 } },
        { "a thief class taken up hides", 100, 100, TRUE, 1, FALSE, 6, 5, FALSE, 0, 0, FALSE, TRUE, { 17 } },
        { "already hidden: no sound again", 100, 100, TRUE, 1, FALSE, 0, 0, FALSE, 0, 3, TRUE, TRUE, { 17 } },
        { "hidden, then failing: the leaving line after the state's", 100, 100, TRUE, 100, FALSE, 0, 0, FALSE,
            0, 3, TRUE, FALSE, { 23, 13 } },
        { "the stealth button disabled: 13 before the leaving line", 100, 100, TRUE, 1, FALSE, 0, 0, TRUE, 0,
            3, TRUE, FALSE, { 13, 23 } },
        { "the leader picks a target: nothing", 100, 100, TRUE, 1, FALSE, 0, 0, FALSE, 2, 0, FALSE, FALSE,
            {} },
        { "the leader picks a target: 100 still fails", 100, 100, TRUE, 100, FALSE, 0, 0, FALSE, 2, 0, FALSE,
            FALSE, { 13 } },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        Clear();
        FeedBacks(*p);
        m_bed.Area().m_bmLum.SetRes(c.bDark ? &dark : nullptr);
        pOther->m_typeAI.m_ea = c.bEnemy ? 255 : 128;
        p->m_typeAI.m_class = 4;
        p->m_typeAI.m_instanceId = -1;
        if (c.nCurrentLevel != 0) {
            ASSERT_TRUE(SplitClass::Apply(*p, 9, 2, 4, c.nCurrentLevel, c.nThiefLevel));
        }
        CDerivedStats* pStats = p->GetActiveStats();
        pStats->m_nLuck = 0;
        pStats->m_nMoveSilently = static_cast<SHORT>(c.nStealth);
        pStats->m_nHideInShadows = c.nHide;
        pStats->m_disabledButtons[0] = c.bDisabled ? 1 : 0;
        game.m_nState = c.nTargeting;
        // The modal state of a case that starts in it is set quietly.
        p->m_nModalState = c.nStateBefore;
        p->m_bModalHidden = c.bHiddenBefore;
        p->m_nModalTicks = 7;
        p->m_nStealthWaitTicks = 0;
        game.GetButtonArray()->m_nSelectedType = COmnButtonArray::TYPE_NONE;
        const BYTE nStateBefore = p->m_nModalState;

        srand(SeedForDraw(100, c.nRoll - 1));
        EXPECT_EQ(p->Hide(), CGameAIBase::ACTION_DONE);

        EXPECT_EQ(FeedBacks(*p), c.feedback);
        const BOOL bUntouched = c.feedback.empty();
        if (c.bHides) {
            EXPECT_EQ(p->m_nModalState, 3);
            EXPECT_TRUE(p->m_bModalHidden);
            EXPECT_EQ(p->m_nModalTicks, 0u);
            EXPECT_EQ(game.GetButtonArray()->m_nSelectedType, COmnButtonArray::TYPE_STEALTH);
            EXPECT_EQ(Sounds("ACT_07"), c.bHiddenBefore ? 0u : 1u);
            ASSERT_EQ(Effects(p->m_id), std::vector<DWORD> { 20 });
            const CGameEffect* pEffect = Sent<CMessageAddEffect>()[0]->m_pEffect;
            EXPECT_EQ(pEffect->m_param1, 1);
            EXPECT_EQ(pEffect->m_timing, 0x1000u);
            EXPECT_EQ(pEffect->m_duration, game.GetWorldTimer().m_gameTime.load() + 300);
        } else if (bUntouched) {
            EXPECT_EQ(p->m_nModalState, nStateBefore);
            EXPECT_EQ(p->m_nStealthWaitTicks, 0);
        } else {
            EXPECT_EQ(p->m_nModalState, 0);
            EXPECT_FALSE(p->m_bModalHidden);
            EXPECT_EQ(p->m_nStealthWaitTicks, 90);
            EXPECT_EQ(game.GetButtonArray()->m_nSelectedType, COmnButtonArray::TYPE_NONE) << "not pressed";
            EXPECT_TRUE(Effects(p->m_id).empty());
        }
    }
    m_bed.Area().m_bmLum.SetRes(nullptr);
    game.m_nState = 0;
    game.GetGroup()->m_lMembers.RemoveAll();
}

namespace {

// The first seed from which the next draws (rand() x n >> 15 for each n given) pass the test.
template <class F> unsigned SeedWhere(const std::vector<int>& aRanges, F test)
{
    for (unsigned nSeed = 1; nSeed < 50000000u; nSeed++) {
        srand(nSeed);
        std::vector<int> aDraws;
        for (int n : aRanges) {
            aDraws.push_back(static_cast<int>(static_cast<LONGLONG>(rand()) * n >> 15));
        }
        if (test(aDraws)) {
            srand(nSeed);
            return nSeed;
        }
    }
    ADD_FAILURE() << "no seed";
    return 1;
}

void EmptySlots(CGameSprite& s)
{
    for (CItem*& pItem : s.m_equipment.m_items) {
        delete pItem;
        pItem = nullptr;
    }
    s.m_equipment.m_selectedWeapon = CGameSpriteEquipment::SLOT_FIST;
    s.m_equipment.m_selectedWeaponAbility = 0;
}

} // namespace

// Action 25, the Part's edge list: a d100 below the thief's skill less the target's robs it (255
// never), from the first slot of a walk that starts at a seeded slot (up from an even one, down
// from an odd one) and passes over the fist, the worn armour pieces, the shield, the wielded
// weapon, items that may not be stolen and the companions' own items; a party thief's loot goes to
// its first free inventory slot (18-33), any other's among 15-34, and one attempt in three of a
// thief outside the party ends with gold instead. Every attempt reveals an invisible thief; a
// failure makes the target treat the thief as its attacker.
TEST_F(CGameSpriteThievingTest, PickPocketEdges)
{
    CGameSprite* pMember = Member(CPoint(200, 200));
    CGameSprite* pStranger = Creature(CPoint(200, 236));
    CGameSprite* pTarget = Creature(CPoint(216, 212));
    ASSERT_NE(pMember, nullptr);
    ASSERT_NE(pStranger, nullptr);
    ASSERT_NE(pTarget, nullptr);
    using E = CGameSpriteEquipment;
    struct SItem {
        SHORT nSlot;
        const char* szRes;
        DWORD dwFlags;
    };
    const std::vector<SItem> aWornOnly = { { E::SLOT_ARMOR, "ZZGEM", 0 }, { E::SLOT_BELT, "ZZGEM", 0 },
        { E::SLOT_BOOTS, "ZZGEM", 0 }, { E::SLOT_CLOAK, "ZZGEM", 0 }, { E::SLOT_GAUNTLETS, "ZZGEM", 0 },
        { E::SLOT_HELMET, "ZZGEM", 0 }, { E::SLOT_SHIELD, "ZZGEM", 0 }, { E::SLOT_WEAPON, "ZZGEM", 0 } };
    const struct {
        const char* szCase;
        BOOL bPartyThief;
        LONG nThiefSkill, nTargetSkill;
        int nRoll; // 1-100
        int nStart; // -1: any
        int nGold; // the gold draw (0: gold for a thief outside the party), -1: any
        std::vector<SItem> aItems;
        const char* szTargetName;
        BOOL bFullInventory;
        BYTE nTargetEA;
        SHORT nResult;
        std::vector<WORD> feedback;
        SHORT nStolenSlot; // -1: none
        SHORT nLootSlot;
    } aCases[] = {
        { "a skill above by 1 never succeeds", TRUE, 51, 50, 1, -1, -1, { { 20, "ZZGEM", 0 } }, "Ana", FALSE,
            128, CGameAIBase::ACTION_DONE, { 32 }, -1, -1 },
        { "a difference of 100: 99 succeeds", TRUE, 100, 0, 99, 20, -1, { { 20, "ZZGEM", 0 } }, "Ana", FALSE,
            128, CGameAIBase::ACTION_DONE, { 35 }, 20, 18 },
        { "a difference of 100: 100 fails", TRUE, 100, 0, 100, -1, -1, { { 20, "ZZGEM", 0 } }, "Ana", FALSE,
            128, CGameAIBase::ACTION_DONE, { 32 }, -1, -1 },
        { "a target of skill 255 is never robbed", TRUE, 1000, 255, 1, -1, -1, { { 20, "ZZGEM", 0 } }, "Ana",
            FALSE, 128, CGameAIBase::ACTION_DONE, { 32 }, -1, -1 },
        { "an enemy", TRUE, 100, 0, 1, -1, -1, { { 20, "ZZGEM", 0 } }, "Ana", FALSE, 255,
            CGameAIBase::ACTION_FAILED, { 31 }, -1, -1 },
        { "only worn pieces and the wielded weapon", TRUE, 100, 0, 1, -1, -1, aWornOnly, "Ana", FALSE, 128,
            CGameAIBase::ACTION_DONE, { 33 }, -1, -1 },
        { "items that may not be stolen", TRUE, 100, 0, 1, -1, -1,
            { { 20, "ZZGEM", 0x2 }, { 21, "ZZFIXED", 0 }, { 22, "ZZGEM", 0x8 }, { 23, "ZZBAG", 0 } }, "Ana",
            FALSE, 128, CGameAIBase::ACTION_DONE, { 33 }, -1, -1 },
        { "TORVE keeps MISC84", TRUE, 100, 0, 1, -1, -1, { { 20, "MISC84", 0 } }, "torve", FALSE, 128,
            CGameAIBase::ACTION_DONE, { 33 }, -1, -1 },
        { "PELSA keeps MISC88", TRUE, 100, 0, 1, -1, -1, { { 20, "MISC88", 0 } }, "Pelsa", FALSE, 128,
            CGameAIBase::ACTION_DONE, { 33 }, -1, -1 },
        { "HASKO keeps MISC89", TRUE, 100, 0, 1, -1, -1, { { 20, "MISC89", 0 } }, "HASKO", FALSE, 128,
            CGameAIBase::ACTION_DONE, { 33 }, -1, -1 },
        { "another loses MISC84", TRUE, 100, 0, 1, 5, -1, { { 20, "MISC84", 0 } }, "PELSA", FALSE, 128,
            CGameAIBase::ACTION_DONE, { 35 }, 20, 18 },
        { "an odd start walks down", TRUE, 100, 0, 1, 21, -1, { { 19, "ZZGEM", 0 }, { 23, "ZZGEM", 0 } },
            "Ana", FALSE, 128, CGameAIBase::ACTION_DONE, { 35 }, 19, 18 },
        { "an even start walks up", TRUE, 100, 0, 1, 22, -1, { { 19, "ZZGEM", 0 }, { 23, "ZZGEM", 0 } },
            "Ana", FALSE, 128, CGameAIBase::ACTION_DONE, { 35 }, 23, 18 },
        { "the walk wraps from 38 to 0", TRUE, 100, 0, 1, 38, -1, { { 0, "ZZGEM", 0 }, { 37, "ZZGEM", 0 } },
            "Ana", FALSE, 128, CGameAIBase::ACTION_DONE, { 35 }, 0, 18 },
        { "a party thief with a full inventory", TRUE, 100, 0, 1, -1, -1, { { 20, "ZZGEM", 0 } }, "Ana", TRUE,
            128, CGameAIBase::ACTION_FAILED, { 34 }, -1, -1 },
        { "a thief outside the party: gold", FALSE, 100, 0, 1, -1, 0, { { 20, "ZZGEM", 0 } }, "Ana", FALSE,
            128, CGameAIBase::ACTION_DONE, { 35 }, -1, -1 },
        { "a thief outside the party: the item", FALSE, 100, 0, 1, -1, 1, { { 20, "ZZGEM", 0 } }, "Ana",
            FALSE, 128, CGameAIBase::ACTION_DONE, { 35 }, 20, 15 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        Clear();
        CGameSprite* pThief = c.bPartyThief ? pMember : pStranger;
        EmptySlots(*pThief);
        EmptySlots(*pTarget);
        FeedBacks(*pThief);
        for (const SItem& item : c.aItems) {
            CItem* pItem = new CItem(CResRef(item.szRes), 0, 0, 0, 0, 0);
            pItem->SetFlags(item.dwFlags);
            pTarget->m_equipment.m_items[item.nSlot] = pItem;
        }
        pTarget->m_equipment.m_selectedWeapon = E::SLOT_WEAPON;
        if (c.bFullInventory) {
            for (SHORT n = 18; n <= 33; n++) {
                pThief->m_equipment.m_items[n] = new CItem(CResRef("ZZGEM"), 0, 0, 0, 0, 0);
            }
        }
        pTarget->m_sName = c.szTargetName;
        pTarget->m_typeAI.m_ea = c.nTargetEA;
        pThief->GetActiveStats()->m_nPickPocket = static_cast<SHORT>(c.nThiefSkill);
        pTarget->GetActiveStats()->m_nPickPocket = static_cast<SHORT>(c.nTargetSkill);
        pThief->GetActiveStats()->m_generalState |= 0x10;
        SeedWhere({ 100, 39, 3 }, [&](const std::vector<int>& d) {
            return d[0] + 1 == c.nRoll && (c.nStart < 0 || d[1] == c.nStart)
                && (c.nGold < 0 || (d[2] == 0) == (c.nGold == 0));
        });

        EXPECT_EQ(pThief->PickPocket(pTarget), c.nResult);

        EXPECT_EQ(FeedBacks(*pThief), c.feedback);
        // Every attempt past the checks reveals the thief.
        const BOOL bAttempt = c.feedback != std::vector<WORD> { 31 };
        EXPECT_EQ(Effects(pThief->m_id), bAttempt ? std::vector<DWORD> { 136 } : std::vector<DWORD> {});
        const BOOL bFailed = c.feedback == std::vector<WORD> { 32 };
        EXPECT_EQ(Triggers(pTarget->m_id), bFailed ? std::vector<SHORT> { 2 } : std::vector<SHORT> {});
        const auto removed = Sent<CMessageRemoveItem>();
        if (c.nStolenSlot >= 0) {
            ASSERT_EQ(removed.size(), 1u);
            EXPECT_EQ(removed[0]->m_nSlot, c.nStolenSlot);
            EXPECT_EQ(removed[0]->m_targetId, pTarget->m_id);
            ASSERT_NE(pThief->m_equipment.m_items[c.nLootSlot], nullptr);
            EXPECT_EQ(pThief->m_equipment.m_items[c.nLootSlot]->GetResRef(),
                pTarget->m_equipment.m_items[c.nStolenSlot]->GetResRef());
        } else {
            EXPECT_TRUE(removed.empty());
        }
        const auto gold = Sent<CMessagePartyGold>();
        EXPECT_EQ(gold.size(), c.nGold == 0 ? 1u : 0u);
        if (!gold.empty()) {
            EXPECT_GE(gold[0]->m_nAmount, 1);
            EXPECT_LE(gold[0]->m_nAmount, 5);
            EXPECT_EQ(gold[0]->m_nMode, 1);
        }
        pThief->GetActiveStats()->m_generalState &= ~0x10u;
    }
    EmptySlots(*pMember);
    EmptySlots(*pStranger);
    EmptySlots(*pTarget);
}

// Action 25 before the attempt: a target in a conversation refuses; one 3 cells away, or within
// 2 but out of sight, is walked to (no attempt, no feedback); a failure against a target in a dialog
// interrupts it for a thief of EA 30 or less.
TEST_F(CGameSpriteThievingTest, PickPocketReachAndDialogs)
{
    CGameSprite* pThief = Member(CPoint(200, 200));
    CGameSprite* pTarget = Creature(CPoint(216, 212));
    ASSERT_NE(pThief, nullptr);
    ASSERT_NE(pTarget, nullptr);
    pThief->SetCurrAction(CAIAction(25));
    pThief->GetActiveStats()->m_nPickPocket = 0;

    pTarget->m_nDialogStateA = 1;
    EXPECT_EQ(pThief->PickPocket(pTarget), CGameAIBase::ACTION_FAILED);
    EXPECT_TRUE(FeedBacks(*pThief).empty());
    pTarget->m_nDialogStateA = 0;

    pTarget->m_nDialogStateB = 1;
    srand(SeedForDraw(100, 50));
    EXPECT_EQ(pThief->PickPocket(pTarget), CGameAIBase::ACTION_DONE);
    EXPECT_EQ(Sent<CMessageDialogInterrupt>().size(), 1u);
    pTarget->m_nDialogStateB = 0;
    Clear();
    FeedBacks(*pThief);

    const struct {
        const char* szCase;
        CPoint at;
        BOOL bBlind;
    } aWalks[] = {
        { "3 cells away", CPoint(248, 212), FALSE },
        { "2 cells away, out of sight", CPoint(232, 212), TRUE },
    };
    const BYTE nSight = pThief->m_terrainTable[1];
    for (const auto& w : aWalks) {
        SCOPED_TRACE(w.szCase);
        pTarget->m_pos = w.at;
        pThief->m_terrainTable[1] = w.bBlind ? 0xFF : nSight;
        pThief->GetActiveStats()->m_generalState |= 0x10;
        const SHORT nResult = pThief->PickPocket(pTarget);
        pThief->GetActiveStats()->m_generalState &= ~0x10u;
        EXPECT_TRUE(nResult == CGameAIBase::ACTION_INTERRUPTABLE || nResult == CGameAIBase::ACTION_NORMAL)
            << nResult;
        EXPECT_TRUE(Effects(pThief->m_id).empty()) << "no attempt: not revealed";
        EXPECT_TRUE(FeedBacks(*pThief).empty());
        EXPECT_TRUE(Triggers(pTarget->m_id).empty());
    }
    pThief->m_terrainTable[1] = nSight;
}

// Action 28, the Part's edge list: the check (find traps + a d10 from 0) must pass the difficulty
// (100 never); a shortfall above 25 sets the trap off (82 for doors and containers, 76 for
// regions), which clears a door's or container's trap unless its flags keep it (0x4, 0x8) and
// never a region's; only a cleared trap is announced. Experience only for EA 15 or less.
TEST_F(CGameSpriteThievingTest, DisarmTrapEdges)
{
    CGameSprite* pMember = Member(CPoint(200, 200));
    CGameSprite* pStranger = Creature(CPoint(200, 200));
    const CPoint at(216, 212);
    CGameDoor* pDoor = Door(at);
    CGameContainer* pContainer = Container(at);
    CGameTrigger* pRegion = Region(at);
    ASSERT_NE(pMember, nullptr);
    ASSERT_NE(pStranger, nullptr);
    ASSERT_NE(pDoor, nullptr);
    ASSERT_NE(pContainer, nullptr);
    ASSERT_NE(pRegion, nullptr);
    enum EKind { DOOR, CONTAINER, REGION };
    const struct {
        const char* szCase;
        EKind eKind;
        WORD nDifficulty;
        LONG nCheck;
        DWORD dwFlags;
        BOOL bMember;
        std::vector<SHORT> triggers;
        std::vector<WORD> feedback;
        BOOL bTrapAfter;
        BOOL bAnnounced;
    } aCases[] = {
        { "100 against 74: set off", DOOR, 100, 74, 0, TRUE, { 82, 95 }, { 39 }, FALSE, TRUE },
        { "100 against 75: only fails", DOOR, 100, 75, 0, TRUE, { 95 }, { 39 }, TRUE, FALSE },
        { "100 against 150: only fails", DOOR, 100, 150, 0, TRUE, { 95 }, { 39 }, TRUE, FALSE },
        { "equal fails", DOOR, 50, 50, 0, TRUE, { 95 }, { 39 }, TRUE, FALSE },
        { "above by 1 removes", DOOR, 50, 51, 0, TRUE, { 86 }, { 10 }, FALSE, TRUE },
        { "short by 25: not set off", DOOR, 50, 25, 0, TRUE, { 95 }, { 39 }, TRUE, FALSE },
        { "short by 26: set off", DOOR, 50, 24, 0, TRUE, { 82, 95 }, { 39 }, FALSE, TRUE },
        { "a door that keeps its trap", DOOR, 50, 24, 0x4, TRUE, { 82, 95 }, { 39 }, TRUE, FALSE },
        { "a container removed", CONTAINER, 50, 60, 0, TRUE, { 86 }, { 10 }, FALSE, TRUE },
        { "a container set off", CONTAINER, 50, 24, 0, TRUE, { 82, 95 }, { 39 }, FALSE, TRUE },
        { "a container that keeps its trap", CONTAINER, 50, 24, 0x8, TRUE, { 82, 95 }, { 39 }, TRUE, FALSE },
        { "a region removed", REGION, 50, 60, 0, TRUE, { 86 }, { 10 }, FALSE, TRUE },
        { "a region always keeps its trap", REGION, 50, 10, 0, TRUE, { 76, 95 }, { 39 }, TRUE, FALSE },
        { "a region of flag 0x100 is untrapped", REGION, 50, 60, 0x100, TRUE, {}, {}, TRUE, FALSE },
        { "a region of flag 0x800 is untrapped", REGION, 50, 60, 0x800, TRUE, {}, {}, TRUE, FALSE },
        { "EA above 15 removes without experience", DOOR, 50, 60, 0, FALSE, { 86 }, { 10 }, FALSE, TRUE },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        Clear();
        CGameSprite* p = c.bMember ? pMember : pStranger;
        FeedBacks(*p);
        CGameAIBase* pTarget = nullptr;
        switch (c.eKind) {
        case DOOR:
            pDoor->m_trapped = 1;
            pDoor->m_trapRemovalDifficulty = c.nDifficulty;
            pDoor->m_dwFlags = c.dwFlags;
            pTarget = pDoor;
            break;
        case CONTAINER:
            pContainer->m_trapped = 1;
            pContainer->m_trapDetected = 1;
            pContainer->m_trapRemovalDifficulty = c.nDifficulty;
            pContainer->m_dwFlags = c.dwFlags;
            pTarget = pContainer;
            break;
        case REGION:
            pRegion->m_trapped = 1;
            pRegion->m_trapRemovalDifficulty = c.nDifficulty;
            pRegion->m_dwFlags = c.dwFlags;
            pTarget = pRegion;
            break;
        }
        p->GetActiveStats()->m_nLuck = 0;
        p->GetActiveStats()->m_nTraps = static_cast<SHORT>(c.nCheck - 3);
        srand(SeedForDraw(10, 3));

        EXPECT_EQ(p->DisarmTrap(pTarget), CGameAIBase::ACTION_DONE);

        EXPECT_EQ(Triggers(pTarget->m_id), c.triggers);
        EXPECT_EQ(FeedBacks(*p), c.feedback);
        const WORD nTrapped = c.eKind == DOOR ? pDoor->m_trapped
            : c.eKind == CONTAINER            ? pContainer->m_trapped
                                              : pRegion->m_trapped;
        EXPECT_EQ(nTrapped != 0, c.bTrapAfter);
        const size_t nAnnounced = Sent<CMessageDoorStatus>().size() + Sent<CMessageContainerStatus>().size()
            + Sent<CMessageSetAIState>().size();
        EXPECT_EQ(nAnnounced, c.bAnnounced ? 1u : 0u);
        if (c.eKind == CONTAINER && c.feedback == std::vector<WORD> { 10 }) {
            EXPECT_EQ(pContainer->m_trapDetected, 0);
        }
        // Level 3: the third column of row 1 (30), shared with 10 percent more.
        const BOOL bRemoved = c.feedback == std::vector<WORD> { 10 };
        EXPECT_EQ(Experience(), bRemoved && c.bMember ? 33 : 0);
    }
}

// Actions 145 and 148: the walk up to the lock (4 cells for picking, 3 for forcing) and the
// invisible creature revealed before the roll, also at a lock that is not locked.
TEST_F(CGameSpriteThievingTest, LocksWalkUpAndReveal)
{
    CGameSprite* p = Creature(CPoint(200, 200));
    CGameContainer* pContainer = Container(CPoint(200, 200));
    ASSERT_NE(p, nullptr);
    ASSERT_NE(pContainer, nullptr);
    const struct {
        const char* szCase;
        SHORT (CGameSprite::*pfn)(CGameAIBase*);
        LONG nCellsAway;
        BOOL bWalks;
    } aCases[] = {
        { "picking at 4 cells", &CGameSprite::PickLock, 4, FALSE },
        { "picking at 5 cells", &CGameSprite::PickLock, 5, TRUE },
        { "forcing at 3 cells", &CGameSprite::BashLock, 3, FALSE },
        { "forcing at 4 cells", &CGameSprite::BashLock, 4, TRUE },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        Clear();
        p->ClearPath();
        p->m_ptGoal = CPoint(-1, -1);
        p->SetCurrAction(CAIAction(145));
        pContainer->m_pos = CPoint(200 + 16 * c.nCellsAway, 200);
        pContainer->m_dwFlags = 0;
        p->GetActiveStats()->m_generalState |= 0x10;
        const SHORT nResult = (p->*c.pfn)(pContainer);
        if (c.bWalks) {
            EXPECT_EQ(nResult, CGameAIBase::ACTION_INTERRUPTABLE);
            EXPECT_EQ(p->m_curAction.m_dest, pContainer->m_pos);
            EXPECT_TRUE(Effects(p->m_id).empty());
        } else {
            EXPECT_EQ(nResult, CGameAIBase::ACTION_DONE);
            EXPECT_EQ(Effects(p->m_id), std::vector<DWORD> { 136 });
        }
        p->GetActiveStats()->m_generalState &= ~0x10u;
    }
    EXPECT_EQ(p->PickLock(nullptr), CGameAIBase::ACTION_FAILED);
    EXPECT_EQ(p->BashLock(p), CGameAIBase::ACTION_FAILED) << "a creature has no lock";
}

// Actions 145 and 148, the Part's edge list: the roll must pass the difficulty (100 never);
// picking shows a lock's own text at 100 and gives experience (EA 15 or less), forcing never does;
// a forced door that was closed opens, an open one stays open; a picked or forced container is
// unlocked by message only.
TEST_F(CGameSpriteThievingTest, PickingAndForcingLocks)
{
    CGameSprite* pMember = Member(CPoint(200, 200));
    CGameSprite* pStranger = Creature(CPoint(200, 200));
    const CPoint at(216, 212);
    CGameDoor* pDoor = Door(at);
    CGameContainer* pContainer = Container(at);
    ASSERT_NE(pMember, nullptr);
    ASSERT_NE(pStranger, nullptr);
    ASSERT_NE(pDoor, nullptr);
    ASSERT_NE(pContainer, nullptr);
    const struct {
        const char* szCase;
        BOOL bBash;
        BOOL bDoor;
        DWORD dwFlags;
        DWORD nDifficulty;
        LONG nRoll; // picking: the skill plus 3; forcing: by strength
        BOOL bMember;
        std::vector<SHORT> triggers;
        std::vector<WORD> feedback;
        const char* szSound;
        BOOL bUnlocked; // the door's flags, or the flags the container is sent
        BOOL bOpenAfter;
        LONG nExperience;
    } aCases[] = {
        { "picking a door: above by 1", FALSE, TRUE, 0x2, 40, 41, TRUE, { 87 }, { 8 }, "AMB_D21D", TRUE,
            FALSE, 330 },
        { "picking a door: equal fails", FALSE, TRUE, 0x2, 40, 40, TRUE, { 96 }, { 9 }, "AMB_D21", FALSE,
            FALSE, 0 },
        { "picking a door of 100", FALSE, TRUE, 0x2, 100, 300, TRUE, { 96 }, { 49 }, "AMB_D21", FALSE, FALSE,
            0 },
        { "picking by EA above 15", FALSE, TRUE, 0x2, 40, 41, FALSE, { 87 }, { 8 }, "AMB_D21D", TRUE, FALSE,
            0 },
        { "picking an unlocked door", FALSE, TRUE, 0, 40, 41, TRUE, {}, {}, nullptr, TRUE, FALSE, 0 },
        { "picking a container", FALSE, FALSE, 0x1, 40, 41, TRUE, { 87 }, { 8 }, "AMB_D21D", TRUE, FALSE,
            330 },
        { "picking a container of 100", FALSE, FALSE, 0x1, 100, 300, TRUE, { 96 }, { 49 }, "AMB_D21", FALSE,
            FALSE, 0 },
        { "forcing a closed door", TRUE, TRUE, 0x2, 24, 25, TRUE, { 87 }, { 24 }, nullptr, TRUE, TRUE, 0 },
        { "forcing an open door", TRUE, TRUE, 0x3, 24, 25, TRUE, { 87 }, { 24 }, nullptr, TRUE, TRUE, 0 },
        { "forcing: equal fails", TRUE, TRUE, 0x2, 25, 25, TRUE, {}, { 25 }, nullptr, FALSE, FALSE, 0 },
        { "forcing a door of 100", TRUE, TRUE, 0x2, 100, 300, TRUE, {}, { 25 }, nullptr, FALSE, FALSE, 0 },
        { "forcing an unlocked door", TRUE, TRUE, 0, 24, 25, TRUE, {}, { 24 }, nullptr, TRUE, FALSE, 0 },
        { "forcing a container", TRUE, FALSE, 0x1, 24, 25, TRUE, { 87 }, { 26 }, nullptr, TRUE, FALSE, 0 },
        { "forcing a container fails", TRUE, FALSE, 0x1, 25, 25, TRUE, { 96 }, { 27 }, nullptr, FALSE, FALSE,
            0 },
        { "forcing an unlocked container", TRUE, FALSE, 0, 25, 25, TRUE, {}, { 26 }, nullptr, TRUE, FALSE,
            0 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        Clear();
        CGameSprite* p = c.bMember ? pMember : pStranger;
        FeedBacks(*p);
        CDerivedStats* pStats = p->GetActiveStats();
        pStats->m_nLuck = 0;
        pStats->m_nLockPicking = static_cast<SHORT>(c.nRoll - 3);
        // Forcing: 20 + 5 at strength 18/50, 300 at 19.
        pStats->m_nSTR = static_cast<SHORT>(c.nRoll == 300 ? 19 : 18);
        pStats->m_nSTRExtra = static_cast<SHORT>(c.nRoll == 300 ? 0 : 50);
        const LONG nDraw = c.bBash ? c.nRoll - (c.nRoll == 300 ? 300 : 25) : 3;
        CGameAIBase* pTarget = pDoor;
        if (c.bDoor) {
            if (pDoor->IsOpen() != ((c.dwFlags & CGameDoor::FLAG_OPEN) != 0)) {
                pDoor->SetOpenState(p->m_typeAI, TRUE);
            }
            pDoor->m_dwFlags = c.dwFlags;
            pDoor->m_lockDifficulty = c.nDifficulty;
            pDoor->m_lockedText = 777;
        } else {
            pContainer->m_dwFlags = c.dwFlags;
            pContainer->m_lockDifficulty = static_cast<WORD>(c.nDifficulty);
            pTarget = pContainer;
        }
        Clear();
        srand(SeedForDraw(10, static_cast<int>(nDraw)));

        EXPECT_EQ(c.bBash ? p->BashLock(pTarget) : p->PickLock(pTarget), CGameAIBase::ACTION_DONE);

        EXPECT_EQ(Triggers(pTarget->m_id), c.triggers);
        EXPECT_EQ(FeedBacks(*p), c.feedback);
        EXPECT_EQ(Sounds("AMB_D21D") + Sounds("AMB_D21"), c.szSound != nullptr ? 1u : 0u);
        if (c.szSound != nullptr) {
            EXPECT_EQ(Sounds(c.szSound), 1u);
        }
        const auto flags = Sent<CMessageSetObjectFlags>();
        if (c.bDoor) {
            EXPECT_EQ((pDoor->m_dwFlags & CGameDoor::FLAG_LOCKED) == 0, c.bUnlocked);
            EXPECT_EQ(pDoor->IsOpen(), c.bOpenAfter);
            const BOOL bChanged = !c.triggers.empty() && c.triggers[0] == 87;
            EXPECT_EQ(flags.size(), bChanged ? 1u : 0u);
            if (bChanged) {
                EXPECT_EQ(flags[0]->m_dwFlags & CGameDoor::FLAG_LOCKED, 0u);
                EXPECT_EQ((flags[0]->m_dwFlags & CGameDoor::FLAG_FORCED) != 0, c.bBash);
            }
        } else {
            EXPECT_EQ(pContainer->m_dwFlags, c.dwFlags) << "changed only by the message";
            const BOOL bChanged = !c.triggers.empty() && c.triggers[0] == 87;
            ASSERT_EQ(flags.size(), bChanged ? 1u : 0u);
            if (bChanged) {
                EXPECT_EQ(flags[0]->m_dwFlags, c.dwFlags & ~CGameContainer::FLAG_LOCKED);
            }
        }
        EXPECT_EQ(Experience(), c.nExperience);
    }
}

// Actions 112 and 142 in a session: a door another machine controls is asked to turn by
// CMessageOpenDoor (the state it lacks) and stays as it is here; one this machine controls turns
// at once. Forcing such a door open asks for it open. A cut scene does not keep a door from being
// toggled. An invisible opener of a container becomes
// visible; out of reach nothing is shown.
TEST_F(CGameSpriteThievingTest, DoorsInASessionAndTheInvisibleOpener)
{
    CGameSprite* p = Member(CPoint(200, 200));
    CGameDoor* pDoor = Door(CPoint(216, 212));
    ASSERT_NE(p, nullptr);
    ASSERT_NE(pDoor, nullptr);
    COmnGame& game = m_bed.Game();
    game.GetGroup()->m_lMembers.RemoveAll();
    game.GetGroup()->AddSprite(*p);
    p->m_bSelected = TRUE;
    CNetwork& net = g_pTessel->cNetwork;
    const DPID idBefore = net.m_idPlayer.load();
    net.m_bSessionOpen = TRUE;
    net.m_idPlayer = 5;
    p->m_remotePlayerId = 5;
    const struct {
        const char* szCase;
        LONG idDoorOwner;
        BOOL bOpenBefore;
        BOOL bAsked;
        BOOL bOpenAfter;
    } aCases[] = {
        { "another machine's closed door", 6, FALSE, TRUE, FALSE },
        { "another machine's open door", 6, TRUE, TRUE, TRUE },
        { "this machine's closed door", 5, FALSE, FALSE, TRUE },
        { "this machine's open door", 5, TRUE, FALSE, FALSE },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        if (pDoor->IsOpen() != c.bOpenBefore) {
            pDoor->SetOpenState(p->m_typeAI, TRUE);
        }
        pDoor->m_remotePlayerId = c.idDoorOwner;
        Clear();
        p->m_curAction = CAIAction(CGameDoor::ACTION_TOGGLE_DOOR, CPoint(0, 0), pDoor->m_id, 0);
        p->m_actionCount = 0;
        EXPECT_EQ(p->ToggleDoor(), CGameAIBase::ACTION_DONE);
        const auto asked = Sent<CMessageOpenDoor>();
        ASSERT_EQ(asked.size(), c.bAsked ? 1u : 0u);
        if (c.bAsked) {
            EXPECT_EQ(asked[0]->m_bOpen, !c.bOpenBefore);
        }
        EXPECT_EQ(pDoor->IsOpen(), c.bOpenAfter);
    }
    // Forcing another machine's closed door open.
    if (pDoor->IsOpen()) {
        pDoor->SetOpenState(p->m_typeAI, TRUE);
    }
    pDoor->m_remotePlayerId = 6;
    pDoor->m_dwFlags |= CGameDoor::FLAG_LOCKED;
    pDoor->m_lockDifficulty = 0;
    p->GetActiveStats()->m_nSTR = 18;
    Clear();
    EXPECT_EQ(p->BashLock(pDoor), CGameAIBase::ACTION_DONE);
    ASSERT_EQ(Sent<CMessageOpenDoor>().size(), 1u);
    EXPECT_TRUE(Sent<CMessageOpenDoor>()[0]->m_bOpen);
    EXPECT_FALSE(pDoor->IsOpen());
    net.m_bSessionOpen = FALSE;
    net.m_idPlayer = idBefore;
    p->m_remotePlayerId = 0;

    // A cut scene keeps the container panel shut but not the door.
    const DWORD nModeBefore = game.m_gameSave.m_mode;
    game.m_gameSave.m_mode = 0x1016E;
    pDoor->m_dwFlags &= ~CGameDoor::FLAG_LOCKED;
    const BOOL bWasOpen = pDoor->IsOpen();
    p->m_curAction = CAIAction(CGameDoor::ACTION_TOGGLE_DOOR, CPoint(0, 0), pDoor->m_id, 0);
    p->m_actionCount = 0;
    EXPECT_EQ(p->ToggleDoor(), CGameAIBase::ACTION_DONE);
    EXPECT_NE(pDoor->IsOpen(), bWasOpen) << "toggled in a cut scene";
    game.m_gameSave.m_mode = nModeBefore;

    // The container panel opener.
    CGameContainer* pContainer = Container(CPoint(210, 206));
    ASSERT_NE(pContainer, nullptr);
    for (const BOOL bInReach : { TRUE, FALSE }) {
        SCOPED_TRACE(bInReach);
        Clear();
        pContainer->m_pos = bInReach ? CPoint(210, 206) : CPoint(300, 206);
        p->m_curAction = CAIAction(112, CPoint(0, 0), pContainer->m_id, 0);
        p->m_actionCount = 0;
        p->GetActiveStats()->m_generalState |= 0x10;
        EXPECT_EQ(p->OpenContainer(), CGameAIBase::ACTION_DONE);
        EXPECT_EQ(Effects(p->m_id), bInReach ? std::vector<DWORD> { 136 } : std::vector<DWORD> {});
        p->GetActiveStats()->m_generalState &= ~0x10u;
        Clear();
        p->m_curAction = CAIAction(112, CPoint(0, 0), pContainer->m_id, 0);
        p->m_actionCount = 0;
        p->OpenContainer();
        EXPECT_TRUE(Effects(p->m_id).empty()) << "a visible opener";
    }
    game.m_iContainer = -1;
    game.m_iContainerSprite = -1;
    game.GetGroup()->m_lMembers.RemoveAll();
}

// The dispatch hands each of these rows to its handler: no row is left unbuilt, the modal rows
// change the modal state, and the target rows without a target fail.
TEST_F(CGameSpriteThievingTest, TheDispatchRowsReachTheirHandlers)
{
    CGameSprite* p = Member(CPoint(200, 200));
    ASSERT_NE(p, nullptr);
    const struct {
        SHORT nId;
        SHORT nResult;
        BYTE nModalState;
    } aRows[] = {
        { 296, CGameAIBase::ACTION_DONE, 1 },
        { 13, CGameAIBase::ACTION_DONE, 2 },
        { 33, CGameAIBase::ACTION_DONE, 4 },
        { 18, CGameAIBase::ACTION_DONE, 0 }, // a roll of 100
        { 25, CGameAIBase::ACTION_FAILED, 0 },
        { 28, CGameAIBase::ACTION_FAILED, 0 },
        { 145, CGameAIBase::ACTION_FAILED, 0 },
        { 148, CGameAIBase::ACTION_FAILED, 0 },
        { 112, CGameAIBase::ACTION_DONE, 0 }, // not selected
        { 142, CGameAIBase::ACTION_DONE, 0 },
    };
    for (const auto& r : aRows) {
        SCOPED_TRACE(r.nId);
        Clear();
        p->m_nModalState = 0;
        p->m_bSelected = FALSE;
        p->SetCurrAction(CAIAction(r.nId));
        p->m_actionCount = 0;
        srand(SeedForDraw(100, 99));
        EXPECT_EQ(p->ExecuteAction(), r.nResult);
        EXPECT_EQ(p->m_nModalState, r.nModalState);
        EXPECT_TRUE(CTestCallLog::EntriesStartingWith("CGameSprite::ExecuteAction").empty());
    }
}
