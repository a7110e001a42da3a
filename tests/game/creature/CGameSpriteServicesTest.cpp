// CGameSprite: the services of every pass (item expiry), the status triggers a creature answers,
// the point back along a path, the fall of paladins and rangers, the cursed weapon and the
// consequences of a statistics rebuild (panic, fatigue, berserk).
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAIAction.h"
#include "CAITrigger.h"
#include "CGameArea.h"
#include "CGameDoor.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CItmWriter.h"
#include "CMessage.h"
#include "CMessageHandler.h"
#include "CMessageStopMoving.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "ErrLogCapture.h"
#include "ItemPresets.h"
#include "RandSeed.h"

namespace {

constexpr WORD SERVICES_ANIMATION = 0x7F01;
constexpr LONG SERVICES_HOUR = 4500;

std::vector<BYTE> ServicesItem(WORD nType, DWORD dwFlags, const char* szReplacement, BYTE nAbilityType = 1,
    WORD nChargeBehaviour = 0, WORD nMaxCharges = 0)
{
    SItmFile item;
    item.nItemType = nType;
    item.nGenericName = 700;
    item.nIdentifiedName = 701;
    item.nFlags = dwFlags;
    item.sReplacementItem = szReplacement;
    SItmAbility a;
    a.nType = nAbilityType;
    a.nLocation = 1;
    a.nChargeBehaviour = nChargeBehaviour;
    a.nMaxCharges = nMaxCharges;
    a.sUseIcon = "ZZSVU";
    item.aAbilities = { a };
    return ItemPresets::Bytes(item);
}

// Cell numbers of a path: (x, 319 - n / 320) for cell n.
LONG PathCell(LONG x, LONG y)
{
    return x + (319 - y) * 320;
}

class CGameSpriteServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RecordSetBuilder& set = m_bed.Set();
        set.Record("ZZRING", "ITM", ServicesItem(10, 0, ""));
        set.Record("ZZSWORD", "ITM", ServicesItem(20, 0, ""));
        set.Record("ZZMAGIC", "ITM", ServicesItem(10, 0, "ZZDUST"));
        set.Record("ZZDUST", "ITM", ServicesItem(10, 0, ""));
        set.Record("ZZCURSE", "ITM", ServicesItem(20, 0x10, ""));
        set.Record("ZZNOUSE", "ITM", ServicesItem(20, 0, "", 4));
        set.Record("ZZCHARGE", "ITM", ServicesItem(35, 0, "", 1, 3, 5));
        set.Record("ZZNOMAX", "ITM", ServicesItem(35, 0, "", 1, 3, 0));
        // A melee weapon of reach 1.
        SItmFile reach = ItemPresets::Item("DMSWORD");
        reach.aAbilities[0].nType = 1;
        reach.aAbilities[0].nRange = 1;
        set.Record("ZZREACH", "ITM", ItemPresets::Bytes(reach));
        m_bed.Build();
        CTestCallLog::Clear();
        g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
    }

    CGameSprite* Creature(BYTE nClass = 2)
    {
        CCreWriter::SCreature cre = CreatureTestBed::Creature(SERVICES_ANIMATION);
        cre.nClass = nClass;
        CGameSprite* p = m_bed.AddCreature(cre, CPoint(200, 200));
        if (p != nullptr) {
            p->UpdateEffectsAndStats();
        }
        return p;
    }

    size_t StopMovingMessages(LONG id)
    {
        size_t n = 0;
        for (const auto& p : g_pTavrelTessel->m_cMessageHandler.m_lMessages) {
            if (dynamic_cast<CMessageStopMoving*>(p.get()) != nullptr && p->m_targetId == id) {
                n++;
            }
        }
        return n;
    }

    CreatureTestBed m_bed;
};

// The hourly check: an item of wear 255 + h expires at the first check at or after hour h; wear 0
// never expires, and a wear of 1 to 254 (no hour) never expires either (one log line, no
// assertion); an item with a replacement becomes it, with wear 0; a weapon slot's item that goes
// also empties its quick-weapon button.
TEST_F(CGameSpriteServicesTest, ItemsExpireAtTheirHour)
{
    struct Row {
        const char* szCase;
        const char* szItem;
        INT nSlot;
        WORD nWear;
        DWORD nHour;
        const char* szAfter; // nullptr: the slot is empty afterwards
    };
    const Row rows[] = {
        { "an hour before", "ZZRING", 20, 255 + 5, 4, "ZZRING" },
        { "at its hour", "ZZRING", 20, 255 + 5, 5, nullptr },
        { "long after", "ZZRING", 20, 255 + 5, 900, nullptr },
        { "never expires", "ZZRING", 20, 0, 10000, "ZZRING" },
        { "wear without an hour", "ZZRING", 20, 100, 10000, "ZZRING" },
        { "wear 254", "ZZRING", 20, 254, 10000, "ZZRING" },
        { "replaced", "ZZMAGIC", 20, 255, 0, "ZZDUST" },
        { "a weapon slot", "ZZSWORD", CGameSprite::SLOT_WEAPON + 1, 255 + 2, 2, nullptr },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        CGameSprite* p = Creature();
        ASSERT_NE(p, nullptr);
        CItem* pItem = new CItem(CResRef(row.szItem), 1, 0, 0, 0, 0);
        pItem->m_wear = row.nWear;
        p->m_equipment.m_items[row.nSlot] = pItem;
        if (row.nSlot >= CGameSprite::SLOT_WEAPON) {
            p->m_quickWeapons[row.nSlot - CGameSprite::SLOT_WEAPON].m_abilityId.m_slot = static_cast<SHORT>(row.nSlot);
        }
        m_bed.Game().m_worldTime.m_gameTime = row.nHour * SERVICES_HOUR;
        p->m_nItemCheckCountdown = 0;
        p->CheckItemExpiry();
        EXPECT_EQ(p->m_nItemCheckCountdown, SERVICES_HOUR);
        CItem* pAfter = p->m_equipment.m_items[row.nSlot];
        if (row.szAfter == nullptr) {
            EXPECT_EQ(pAfter, nullptr);
        } else {
            ASSERT_NE(pAfter, nullptr);
            EXPECT_EQ(pAfter->GetResRef(), CResRef(row.szAfter));
            const BOOL bReplaced = std::string(row.szAfter) != row.szItem;
            EXPECT_EQ(pAfter->GetWear(), bReplaced ? 0 : row.nWear);
        }
        if (row.nSlot >= CGameSprite::SLOT_WEAPON) {
            EXPECT_EQ(p->m_quickWeapons[row.nSlot - CGameSprite::SLOT_WEAPON].m_abilityId.m_slot, -1);
        }
        // A countdown above 0 only counts down.
        p->m_nItemCheckCountdown = 7;
        p->CheckItemExpiry();
        EXPECT_EQ(p->m_nItemCheckCountdown, 6);
    }
}

// The destination marker of an action and the queue after it: a chain of moves shows the last
// one's destination, guarding its point, facing passes on to what follows and a chain that ends in
// facing shows none; a move followed by something else shows its own unless the marker is locked.
TEST_F(CGameSpriteServicesTest, TheDestinationMarkerOfAChain)
{
    struct Step {
        SHORT nId;
        CPoint dest;
    };
    struct Row {
        const char* szCase;
        std::vector<Step> aChain;
        BOOL bLocked;
        CPoint marker;
    };
    const CPoint a(100, 120);
    const CPoint b(200, 240);
    const CPoint c(300, 360);
    const CPoint none(-1, -1);
    const CPoint before(5, 6);
    const Row rows[] = {
        { "23, 23, 88", { { 23, a }, { 23, b }, { 88, c } }, FALSE, c },
        { "a move alone", { { 23, a } }, FALSE, a },
        { "guarding", { { 27, a }, { 23, b } }, FALSE, a },
        { "facing at the end", { { 83, a }, { 84, b } }, FALSE, none },
        { "facing, then a move", { { 83, a }, { 23, b } }, FALSE, b },
        { "a move, then facing", { { 23, a }, { 84, b } }, FALSE, a },
        { "a move, then facing, locked", { { 23, a }, { 84, b } }, TRUE, before },
        { "nothing", { { 0, a } }, FALSE, none },
    };
    CGameSprite* p = Creature();
    ASSERT_NE(p, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        p->ClearActions(FALSE);
        p->m_ptTarget.Set(before, row.bLocked);
        CAIAction first(row.aChain[0].nId);
        first.m_dest = row.aChain[0].dest;
        for (size_t n = 1; n < row.aChain.size(); n++) {
            CAIAction next(row.aChain[n].nId);
            next.m_dest = row.aChain[n].dest;
            p->AddAction(next);
        }
        p->SetDestinationMarker(&first, p->m_queuedActions.GetHeadPosition());
        EXPECT_EQ(p->m_ptTarget.GetPoint(), row.marker);
    }
}

// The creature's own status triggers, by id; a value index outside the 24 saved values answers
// FALSE (a negative one read before the table); an id of none of them goes to the base.
TEST_F(CGameSpriteServicesTest, TheCreaturesStatusTriggers)
{
    CGameSprite* p = Creature();
    ASSERT_NE(p, nullptr);
    p->m_nTimesTalkedTo = 3;
    p->m_scriptValues[0] = 5;
    p->m_scriptValues[23] = -2;
    p->m_nScriptHold = 10;
    p->m_nModalState = 2;
    p->m_nTrigger204Value = 40;
    struct Row {
        SHORT nId;
        LONG n;
        LONG x;
        BOOL bResult;
    };
    const Row rows[] = {
        { 0x4039, 3, 0, TRUE }, { 0x4039, 2, 0, FALSE }, { 0x403A, 2, 0, TRUE }, { 0x403B, 3, 0, FALSE },
        { 0x4059, 0, 5, TRUE }, { 0x4059, 0, 4, FALSE }, { 0x405A, 23, -3, TRUE }, { 0x405B, 23, -2, FALSE },
        { 0x4059, -1, 0, FALSE }, { 0x4059, -1, 3, FALSE }, { 0x405A, -24, -100, FALSE }, { 0x405B, 24, 100, FALSE },
        { 0x406D, 10, 0, TRUE }, { 0x406E, 9, 0, TRUE }, { 0x406F, 10, 0, FALSE }, { 0x40C9, 2, 0, TRUE },
        { 0x40C9, 1, 0, FALSE }, { 0x40CD, 40, 0, TRUE }, { 0x40CE, 40, 0, FALSE }, { 0x40CF, 41, 0, TRUE },
    };
    for (const Row& row : rows) {
        CAITrigger trigger(row.nId, row.n);
        trigger.m_specificID2 = row.x;
        EXPECT_EQ(p->EvaluateStatusTrigger(trigger) != FALSE, row.bResult != FALSE)
            << std::hex << row.nId << std::dec << " " << row.n << " " << row.x;
    }
    // 0x4032: a memorised spell not yet cast.
    EXPECT_FALSE(p->EvaluateStatusTrigger(CAITrigger(0x4032, 0)));
    auto* pSpell = new CCreatureFileMemorizedSpell();
    pSpell->m_spellId = CResRef("ZZANY");
    pSpell->m_flags = 0;
    p->m_memorizedSpellsMage[3].AddTail(pSpell);
    EXPECT_FALSE(p->EvaluateStatusTrigger(CAITrigger(0x4032, 0)));
    pSpell->m_flags = 1;
    EXPECT_TRUE(p->EvaluateStatusTrigger(CAITrigger(0x4032, 0)));
    // 0x4058: the wielded ability is usable: not of type 4, and not an ability that vanishes with
    // its charges once none are left while it has a maximum.
    struct Weapon {
        const char* szItem;
        WORD nUses;
        BOOL bUsable;
    } const weapons[] = { { "ZZSWORD", 0, TRUE }, { "ZZNOUSE", 0, FALSE }, { "ZZCHARGE", 0, FALSE },
        { "ZZCHARGE", 2, TRUE }, { "ZZNOMAX", 0, TRUE } };
    for (const Weapon& w : weapons) {
        delete p->m_equipment.m_items[CGameSprite::SLOT_WEAPON];
        p->m_equipment.m_items[CGameSprite::SLOT_WEAPON] = new CItem(CResRef(w.szItem), w.nUses, 0, 0, 0, 0);
        p->m_equipment.m_selectedWeapon = CGameSprite::SLOT_WEAPON;
        p->m_equipment.m_selectedWeaponAbility = 0;
        EXPECT_EQ(p->EvaluateStatusTrigger(CAITrigger(0x4058, 0)) != FALSE, w.bUsable != FALSE)
            << w.szItem << " " << w.nUses;
    }
}

// The point a distance back along a path (three cells per unit), in area pixels: inside the last
// segment, exactly on a node (that node; the last node dropped while more than three remain),
// across nodes, past the start (too short), and paths with no way back (one node, two equal
// cells: the last node, too short, no division).
TEST_F(CGameSpriteServicesTest, APointBackAlongAPath)
{
    struct Row {
        const char* szCase;
        std::vector<CPoint> aCells;
        SHORT nDistance;
        CPoint result; // pixels
        INT nNodes;
        BYTE bTooShort;
        LONG nLastCellX; // the last node afterwards (x of its cell)
    };
    const std::vector<CPoint> five = { { 0, 4 }, { 9, 4 }, { 18, 4 }, { 27, 4 }, { 36, 4 } };
    const std::vector<CPoint> three = { { 0, 4 }, { 9, 4 }, { 18, 4 } };
    const Row rows[] = {
        { "inside the last segment", five, 2, CPoint(30 * 16, 4 * 12), 5, 0, 30 },
        { "ends on a node", five, 3, CPoint(27 * 16, 4 * 12), 4, 0, 27 },
        { "across a node", five, 5, CPoint(21 * 16, 4 * 12), 4, 0, 21 },
        { "ends on a node of a three-node path", three, 3, CPoint(9 * 16, 4 * 12), 3, 0, 18 },
        { "past the start", three, 4, CPoint(9 * 16, 4 * 12), 3, 1, 18 },
        { "far past the start", three, 10, CPoint(-9 * 16, 4 * 12), 3, 1, 18 },
        { "one node", { { 7, 5 } }, 2, CPoint(7 * 16, 5 * 12), 1, 1, 7 },
        { "two equal cells", { { 7, 5 }, { 7, 5 } }, 2, CPoint(7 * 16, 5 * 12), 2, 1, 7 },
        { "equal cells inside", { { 0, 5 }, { 7, 5 }, { 7, 5 }, { 16, 5 } }, 4, CPoint(7 * 16, 5 * 12), 3, 1, 7 },
    };
    CGameSprite* p = Creature();
    ASSERT_NE(p, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        std::vector<LONG> aPath;
        for (const CPoint& c : row.aCells) {
            aPath.push_back(PathCell(c.x, c.y));
        }
        LONG* pPath = aPath.data();
        INT nNodes = static_cast<INT>(aPath.size());
        BYTE bTooShort = 0;
        CPoint result;
        EXPECT_EQ(p->FindPointBackAlongPath(&result, &pPath, &nNodes, row.nDistance, &bTooShort), &result);
        EXPECT_EQ(result, row.result);
        EXPECT_EQ(nNodes, row.nNodes);
        EXPECT_EQ(bTooShort, row.bTooShort);
        EXPECT_EQ(aPath[nNodes - 1] % 320, row.nLastCellX);
    }
}

// Paladins and rangers fall below reputation 7 (70 tenths), once; other classes, and creatures
// without the record flag, never; 0xFFFF reads the creature's own reputation.
TEST_F(CGameSpriteServicesTest, PaladinsAndRangersFall)
{
    struct Row {
        const char* szCase;
        BYTE nClass;
        DWORD dwFlags;
        WORD nReputation;
        SHORT nOwnReputation;
        DWORD dwFlagsAfter;
    };
    const Row rows[] = {
        { "paladin at 70", 6, 0x800, 70, 100, 0x800 },
        { "paladin at 69", 6, 0x800, 69, 100, 0x800 | 0x200 },
        { "ranger at 69", 12, 0x800, 69, 100, 0x800 | 0x400 },
        { "ranger at 70", 12, 0x800, 70, 100, 0x800 },
        { "class 18 at 0", 18, 0x800, 0, 0, 0x800 },
        { "no record flag", 6, 0, 10, 10, 0 },
        { "fallen paladin stays", 6, 0x800 | 0x200, 10, 10, 0x800 | 0x200 },
        { "a fallen ranger's paladin side", 6, 0x800 | 0x400, 10, 10, 0x800 | 0x400 },
        { "own reputation 69", 6, 0x800, 0xFFFF, 69, 0x800 | 0x200 },
        { "own reputation 70", 12, 0x800, 0xFFFF, 70, 0x800 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        CGameSprite* p = Creature(row.nClass);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->m_typeAI.GetClass(), row.nClass);
        p->m_baseStats.m_flags = row.dwFlags;
        p->m_derivedStats.m_nReputation = row.nOwnReputation;
        p->m_bRecordFeedBack = TRUE;
        p->CheckForFall(row.nReputation);
        EXPECT_EQ(p->m_baseStats.m_flags, row.dwFlagsAfter);
        const BOOL bFell = (row.dwFlagsAfter & ~row.dwFlags) != 0;
        size_t nNotices = 0;
        for (const auto& call : p->m_aFeedBackCalls) {
            nNotices += call.nFeedback == 16 ? 1 : 0;
        }
        EXPECT_EQ(nNotices, bFell ? 1u : 0u);
    }
}

// A cursed wielded weapon cannot be put away and becomes identified; another can.
TEST_F(CGameSpriteServicesTest, ACursedWeaponStaysInHand)
{
    struct Row {
        const char* szItem;
        BOOL bSwitch;
        DWORD dwFlagsAfter;
    } const rows[] = { { "ZZCURSE", FALSE, CItem::FLAG_IDENTIFIED }, { "ZZSWORD", TRUE, 0 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szItem);
        CGameSprite* p = Creature();
        ASSERT_NE(p, nullptr);
        delete p->m_equipment.m_items[CGameSprite::SLOT_WEAPON];
        p->m_equipment.m_items[CGameSprite::SLOT_WEAPON] = new CItem(CResRef(row.szItem), 1, 0, 0, 0, 0);
        p->m_equipment.m_selectedWeapon = CGameSprite::SLOT_WEAPON;
        CItem* pItem = p->m_equipment.m_items[CGameSprite::SLOT_WEAPON];
        pItem->SetFlags(pItem->GetFlags() & ~CItem::FLAG_IDENTIFIED);
        EXPECT_EQ(p->CanSwitchWeapon() != FALSE, row.bSwitch != FALSE);
        EXPECT_EQ(pItem->GetFlags() & CItem::FLAG_IDENTIFIED, row.dwFlagsAfter);
    }
}

// A panic puts action 24 at the head of the queue at every rebuild; its end stops the creature,
// empties its queue and takes the next action exactly once.
TEST_F(CGameSpriteServicesTest, PanicAndItsEnd)
{
    CGameSprite* p = Creature();
    ASSERT_NE(p, nullptr);
    p->m_baseStats.m_generalState |= 0x4;
    p->AddAction(CAIAction(23));
    for (int n = 0; n < 2; n++) {
        p->m_bRefreshStats = TRUE;
        p->UpdateEffectsAndStats();
        ASSERT_FALSE(p->m_queuedActions.IsEmpty());
        EXPECT_EQ(static_cast<CAIAction*>(p->m_queuedActions.GetHead())->m_actionID, 24);
        EXPECT_EQ(static_cast<CAIAction*>(p->m_queuedActions.GetHead())->m_dest, CPoint(-1, -1));
        EXPECT_TRUE(p->m_bInterruptPending);
    }
    EXPECT_EQ(StopMovingMessages(p->m_id), 0u);
    p->m_baseStats.m_generalState &= ~0x4u;
    p->SetCurrAction(CAIAction(24));
    for (int n = 0; n < 3; n++) {
        p->m_bRefreshStats = TRUE;
        p->UpdateEffectsAndStats();
    }
    EXPECT_EQ(StopMovingMessages(p->m_id), 1u);
    EXPECT_TRUE(p->m_queuedActions.IsEmpty() || static_cast<CAIAction*>(p->m_queuedActions.GetHead())->m_actionID == 0);
    EXPECT_NE(p->m_curAction.m_actionID, 24);
}

// A berserk creature with something to fight is ordered to action 124 unless it already attacks
// or rages.
TEST_F(CGameSpriteServicesTest, BerserkKeepsAnAttack)
{
    struct Row {
        SHORT nCurrent;
        BOOL bActive;
        BOOL bOrdered;
    } const rows[] = { { 0, TRUE, TRUE }, { 3, TRUE, FALSE }, { 124, TRUE, FALSE }, { 0, FALSE, FALSE } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nCurrent);
        CGameSprite* p = Creature();
        ASSERT_NE(p, nullptr);
        p->m_baseStats.m_generalState |= 0x2;
        p->SetCurrAction(CAIAction(row.nCurrent));
        p->m_bBerserkActive = row.bActive;
        p->m_bRefreshStats = TRUE;
        p->UpdateEffectsAndStats();
        const BOOL bHead124 = !p->m_queuedActions.IsEmpty()
            && static_cast<CAIAction*>(p->m_queuedActions.GetHead())->m_actionID == 124;
        EXPECT_EQ(bHead124 != FALSE, row.bOrdered != FALSE);
        EXPECT_EQ(p->m_curAction.m_actionID, row.nCurrent);
    }
}

// The fatigue notice (68) shows once when the icon first shows, not at every rebuild, and never
// in a cut scene or a dialog.
TEST_F(CGameSpriteServicesTest, TheFatigueNoticeShowsOnce)
{
    CRuleTables& rules = m_bed.Game().GetRuleTables();
    std::string sMod = "2DA V1.0\n0\n   LUCK\n";
    for (int n = 0; n <= 9; n++) {
        sMod += std::to_string(n) + " " + std::to_string(n >= 7 ? -n : 0) + "\n";
    }
    rules.m_tFATIGMOD.Parse(sMod.c_str(), static_cast<int>(sMod.size()), FALSE);
    struct Row {
        DWORD nMode;
        size_t nNotices;
    } const rows[] = { { 0xFFFFFFFFu, 1 }, { 0x1016E, 0 }, { 0x182, 0 }, { 0x502, 0 }, { 0x3016E, 0 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nMode);
        CGameSprite* p = Creature();
        ASSERT_NE(p, nullptr);
        m_bed.Game().GetGameSave().m_mode = row.nMode;
        p->m_baseStats.m_fatigue = 8;
        p->m_bRecordFeedBack = TRUE;
        for (int n = 0; n < 3; n++) {
            p->m_bRefreshStats = TRUE;
            p->UpdateEffectsAndStats();
        }
        size_t nNotices = 0;
        for (const auto& call : p->m_aFeedBackCalls) {
            nNotices += call.nFeedback == 68 ? 1 : 0;
        }
        EXPECT_EQ(nNotices, row.nNotices);
        EXPECT_NE(std::find(p->m_lstPortraitIcons.begin(), p->m_lstPortraitIcons.end(), 39), p->m_lstPortraitIcons.end());
        m_bed.Game().GetGameSave().m_mode = 0xFFFFFFFFu;
    }
}

// A wear value without an hour (1 to 254) is logged once per creature, however many checks and
// items meet it.
TEST_F(CGameSpriteServicesTest, AWearWithoutAnHourIsLoggedOnce)
{
    ErrLogCapture log;
    CGameSprite* p = Creature();
    ASSERT_NE(p, nullptr);
    for (INT nSlot : { 20, 21 }) {
        CItem* pItem = new CItem(CResRef("ZZRING"), 1, 0, 0, 0, 0);
        pItem->m_wear = nSlot == 20 ? 100 : 7;
        p->m_equipment.m_items[nSlot] = pItem;
    }
    for (int n = 0; n < 3; n++) {
        m_bed.Game().m_worldTime.m_gameTime = static_cast<DWORD>(n) * 1000 * SERVICES_HOUR;
        p->m_nItemCheckCountdown = 0;
        p->CheckItemExpiry();
    }
    const std::string sText = log.LogText();
    const std::string sLine = "below 255 never expires";
    const size_t nFirst = sText.find(sLine);
    ASSERT_NE(nFirst, std::string::npos) << sText;
    EXPECT_EQ(sText.find(sLine, nFirst + 1), std::string::npos) << sText;
    for (INT nSlot : { 20, 21 }) {
        ASSERT_NE(p->m_equipment.m_items[nSlot], nullptr);
    }
}

// Party members notice secret doors at the modal pass: while searching (modal 2) the chance is
// 100, so a door of difficulty 100 (or 0, which counts as 100) is found whatever the roll; without
// searching the roll decides against the creature's own chance. A door found before only shows its
// outline again.
TEST_F(CGameSpriteServicesTest, SearchingFindsEverySecretDoor)
{
    struct Row {
        const char* szCase;
        BYTE nModal;
        DWORD nDifficulty;
        int nDraw; // the roll's draw (0 to 32767)
        BOOL bFoundBefore;
        BOOL bFound;
    } const rows[] = {
        { "searching, difficulty 100, the highest roll", 2, 100, 32767, FALSE, TRUE },
        { "searching, difficulty 0 counts as 100", 2, 0, 32767, FALSE, TRUE },
        { "searching, difficulty 1, the lowest roll", 2, 1, 0, FALSE, TRUE },
        { "not searching, difficulty 100, the highest roll", 0, 100, 32767, FALSE, FALSE },
        { "not searching, difficulty 100, a low roll", 0, 100, 1639, FALSE, TRUE },
        { "not searching, difficulty 0 counts as 100", 0, 0, 32767, FALSE, FALSE },
        { "found before", 0, 100, 32767, TRUE, TRUE },
    };
    CGameSprite* p = m_bed.AddPartyMember(CreatureTestBed::Creature(SERVICES_ANIMATION), CPoint(40, 40));
    ASSERT_NE(p, nullptr);
    p->UpdateEffectsAndStats();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        CAreaFileDoor record {};
        record.m_dwFlags = CGameDoor::FLAG_SECRET | (row.bFoundBefore ? CGameDoor::FLAG_SECRET_FOUND : 0);
        record.m_secretDetectionDifficulty = row.nDifficulty;
        CGameDoor* pDoor = CGameDoor::CreateDoor(p->GetArea(), &record, nullptr, 0);
        ASSERT_NE(pDoor, nullptr);
        p->GetArea()->UpdateVertLists();
        p->m_nModalState = row.nModal;
        p->m_nUpdateTicks = static_cast<DWORD>(p->m_id) % 100;
        srand(RandSeedFor(row.nDraw));
        p->ProcessModalAction();
        EXPECT_EQ((pDoor->m_dwFlags & CGameDoor::FLAG_SECRET_FOUND) != 0, row.bFound != FALSE);
        p->m_nModalState = 0;
    }
}

// Action 0x4063: the wielded weapon's reach. Two size-3 creatures with a melee reach of 1 meet
// the reach three search cells apart (r + s = 2 + 1 = 3, and 3 squared is not below 3 squared), not
// four apart; an unusable weapon answers FALSE.
TEST_F(CGameSpriteServicesTest, TheWieldedWeaponsReach)
{
    struct Row {
        const char* szCase;
        const char* szWeapon;
        LONG dx, dy;
        BOOL bResult;
    } const rows[] = {
        { "side by side", "ZZREACH", 16, 0, TRUE },
        { "three cells apart", "ZZREACH", 48, 0, TRUE },
        { "three cells apart, diagonally", "ZZREACH", 48, 36, TRUE },
        { "four cells apart", "ZZREACH", 64, 0, FALSE },
        { "four rows apart", "ZZREACH", 0, 48, FALSE },
        { "an unusable weapon", "ZZNOUSE", 16, 0, FALSE },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        CGameSprite* p = Creature();
        CGameSprite* pTarget = Creature();
        ASSERT_NE(p, nullptr);
        ASSERT_NE(pTarget, nullptr);
        pTarget->m_pos = CPoint(p->m_pos.x + row.dx, p->m_pos.y + row.dy);
        for (CGameSprite* q : { p, pTarget }) {
            q->SetAnimation(new CreatureTestBed::StepAnimation());
        }
        delete p->m_equipment.m_items[CGameSprite::SLOT_WEAPON];
        p->m_equipment.m_items[CGameSprite::SLOT_WEAPON] = new CItem(CResRef(row.szWeapon), 0, 0, 0, 0, 0);
        p->m_equipment.m_selectedWeapon = CGameSprite::SLOT_WEAPON;
        p->m_equipment.m_selectedWeaponAbility = 0;
        EXPECT_EQ(p->EvaluateStatusTrigger(CAITrigger(0x4063, pTarget->GetAIType(), 0)) != FALSE, row.bResult != FALSE);
        p->m_pos = CPoint(200, 200);
        pTarget->m_pos = CPoint(200, 200);
    }
}

} // namespace
