// CGameSprite's combat: the damage roll, the to-hit roll, the feedback lines, the swing and the
// attack handlers, and the combat queries. Creatures of the walking test bed with a test animation
// whose attack tables answer the phase a case asks for; the random generator is seeded.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../projectiles/ProjectileTestRecords.h"
#include "CAITrigger.h"
#include "CDeferredFeedback.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CItmWriter.h"
#include "CMessageAddEffect.h"
#include "CMessageDialogInterrupt.h"
#include "CMessageDisplayText.h"
#include "CMessageDisplayTextRef.h"
#include "CMessageFireProjectile.h"
#include "CMessagePlaySoundSet.h"
#include "CMessageScreenShake.h"
#include "CMessageSetLastAttacker.h"
#include "CMessageSetTrigger.h"
#include "COmnGame.h"
#include "CProjectile.h"
#include "CTestCallLog.h"
#include "CWeaponIdentification.h"
#include "ItemPresets.h"
#include "RecordSetBuilder.h"
#include "WalkBed.h"
#include "WalkTestAnimation.h"

namespace {

// The walking test animation with a size, a hidden state and attack tables of the test's choice.
class CombatTestAnimation : public WalkTestAnimation {
public:
    BYTE GetRandomBaseValue(BYTE image, BYTE row, BYTE column) override
    {
        m_nImage = image;
        m_nRow = row;
        m_nColumn = column;
        return m_nPhase;
    }
    BYTE GetSize() override { return m_nSize; }
    int CanMove() override { return m_bCanMove; }
    // A frame of 20 x 40 pixels whose centre is 10 across and 5 down.
    void GetCurrentCenter(RECT& frameRect, POINT& center, LONG /*zOffset*/) override
    {
        frameRect = { 0, 0, 20, 40 };
        center = { 10, 5 };
    }
    void CalculateBoundsRect(
        RECT& out, const POINT& pos, const POINT& center, LONG /*zOffset*/, LONG width, LONG height) override
    {
        out = { pos.x - center.x, pos.y - center.y, pos.x - center.x + width, pos.y - center.y + height };
    }

    BYTE m_nPhase = 1;
    BYTE m_nSize = 3;
    int m_bCanMove = TRUE;
    BYTE m_nImage = 0;
    BYTE m_nRow = 0;
    BYTE m_nColumn = 0;
};

// A melee ability of the dice, bonus and damage type.
SItmAbility CombatMelee(BYTE nCount, BYTE nSize, SHORT nBonus, WORD nDamageType = 2)
{
    SItmAbility a;
    a.nType = 1;
    a.nRange = 1;
    a.nDamageDiceCount = nCount;
    a.nDamageDiceSize = nSize;
    a.nDamageBonus = nBonus;
    a.nWord1C = nDamageType;
    return a;
}

// A feature block of the effect id and target type.
ItemEffectBytes CombatEffect(WORD nId, BYTE nTarget)
{
    ItemEffectBytes e {};
    e[0] = static_cast<BYTE>(nId & 0xFF);
    e[1] = static_cast<BYTE>(nId >> 8);
    e[2] = nTarget;
    e[18] = 100; // probability
    return e;
}

void CombatRecords(RecordSetBuilder& set)
{
    auto add = [&set](const char* szName, WORD nType, std::vector<SItmAbility> aAbilities,
                   BYTE nProficiency = 0, DWORD nUsability = 0) {
        SItmFile item;
        item.nItemType = nType;
        item.nProficiencyType = nProficiency;
        item.nUsability = nUsability;
        item.aAbilities = std::move(aAbilities);
        set.Record(szName, "ITM", ItemPresets::Bytes(item));
    };
    add("ZZSWORD", 20, { CombatMelee(1, 8, 2) });
    add("ZZNODICE", 20, { CombatMelee(0, 0, 0) });
    add("ZZBONUS", 20, { CombatMelee(0, 0, 5) });
    add("ZZHUGE", 20, { CombatMelee(255, 255, 0) });
    add("ZZTYPE8", 20, { CombatMelee(1, 4, 0, 8) });
    add("ZZNOBACK", 20, { CombatMelee(1, 4, 0) }, 0, 0x400000);
    SItmAbility always = CombatMelee(1, 4, 0);
    always.aBytes10[4] = 0xFF; // THAC0 bonus 0x7FFF
    always.aBytes10[5] = 0x7F;
    add("ZZALWAYS", 20, { always });
    SItmAbility speedy = CombatMelee(1, 4, 0);
    speedy.aBytes10[2] = 1; // speed factor
    add("ZZSPEED", 20, { speedy });
    SItmAbility bow = CombatMelee(1, 6, 0);
    bow.nType = 2;
    bow.nRange = 40;
    add("ZZBOW", 15, { bow });
    SItmAbility effects = CombatMelee(1, 2, 0);
    effects.aEffects
        = { CombatEffect(17, 0), CombatEffect(17, 2), CombatEffect(17, 10), CombatEffect(17, 1) };
    add("ZZEFFECT", 20, { effects });
    // A shot of projectile type 4, whose list entry 3 is a BAM missile that flies unseen.
    SItmAbility shot = CombatMelee(1, 6, 1);
    shot.nType = 2;
    shot.nRange = 40;
    shot.nProjectileType = 4;
    shot.aEffects = { CombatEffect(17, 2), CombatEffect(17, 1) };
    add("ZZSHOT", 20, { shot });
    const std::string sList = "IDS V1.0\n3 ZZMISSIL\n";
    set.Record("PROJECTL", "IDS", std::vector<BYTE>(sList.begin(), sList.end()));
    set.Record("ZZMISSIL", "PRO", ProjectileTestRecords::Kind2(12, 5));
    add("ZZHELM", 7, {});
    add("ZZCLUB", 28, {}, 0);
    add("ZZODD", 31, {}, 200);
}

// A seed whose next draw of RandomWithBias(n, 0) is d (the generator is left seeded with it).
unsigned CombatSeedForDraw(int n, int d)
{
    for (unsigned seed = 1;; seed++) {
        srand(seed);
        if ((static_cast<long>(rand()) * n >> 15) == d) {
            srand(seed);
            return seed;
        }
    }
}

class CGameSpriteCombatTest : public ::testing::Test {
protected:
    CGameSpriteCombatTest()
        : m_bed({}, CombatRecords)
    {
        m_bed.m_bed.Game().m_cOptions.m_nEffectTextLevel = 63;
        m_bed.m_bed.Game().GetGameSave().m_mode = 0xFFFFFFFFu;
    }
    ~CGameSpriteCombatTest() override
    {
        for (CGameSprite* p : m_aCreatures) {
            while (!p->m_deferredFeedback.IsEmpty()) {
                delete static_cast<CDeferredFeedback*>(p->m_deferredFeedback.RemoveHead());
            }
        }
    }

    // A fighter of the test animation at the cell, ready statistics: THAC0 20, AC 10, one attack,
    // everything else 0; the fist wielded.
    CGameSprite& Add(const CPoint& cell, BYTE nEA = 128, SHORT nFacing = 0)
    {
        CGameSprite& c = m_bed.Add(CPoint(cell.x * 16 + 8, cell.y * 12 + 6), 9, nEA, nFacing);
        c.SetAnimation(new CombatTestAnimation());
        Ready(c);
        m_aCreatures.push_back(&c);
        return c;
    }
    static void Ready(CGameSprite& c)
    {
        CDerivedStats& s = c.m_derivedStats;
        s.m_generalState = 0;
        s.m_nTHAC0 = 20;
        s.m_nArmorClass = 10;
        s.m_nNumberOfAttacks = 1;
        s.m_nLuck = 0;
        c.m_bStatsReady = TRUE;
        c.m_equipment.m_selectedWeapon = CGameSprite::SLOT_FIST;
        c.m_equipment.m_selectedWeaponAbility = 0;
    }
    static CombatTestAnimation& Anim(CGameSprite& c)
    {
        return *static_cast<CombatTestAnimation*>(c.GetAnimation());
    }
    // Gives the item in the slot (replacing any) and wields it when it is a weapon slot.
    static void Give(CGameSprite& c, INT nSlot, const char* szItem)
    {
        delete c.m_equipment.m_items[nSlot];
        c.m_equipment.m_items[nSlot]
            = szItem != nullptr ? new CItem(CResRef(szItem), 1, 0, 0, 0, 0) : nullptr;
        if (nSlot == CGameSprite::SLOT_WEAPON || nSlot == CGameSprite::SLOT_FIST) {
            c.m_equipment.m_selectedWeapon = static_cast<BYTE>(nSlot);
            c.m_equipment.m_selectedWeaponAbility = 0;
        }
    }
    // The damage effects queued for the target.
    std::vector<CGameEffect*> Damage(CGameSprite& target)
    {
        std::vector<CGameEffect*> a;
        for (CMessageAddEffect* p : m_bed.Messages<CMessageAddEffect>(target.m_id)) {
            if (p->m_pEffect != nullptr && p->m_pEffect->m_effectId == 12) {
                a.push_back(p->m_pEffect);
            }
        }
        return a;
    }
    // The feedback lines by reference the creature sent, as their STRREFs.
    std::vector<STRREF> SharedLines(CGameSprite& c)
    {
        std::vector<STRREF> a;
        for (CMessageDisplayTextRef* p : m_bed.Messages<CMessageDisplayTextRef>(c.m_id)) {
            a.push_back(p->m_strText);
        }
        return a;
    }
    std::vector<std::string> ComposedLines(CGameSprite& c)
    {
        std::vector<std::string> a;
        for (CMessageDisplayText* p : m_bed.Messages<CMessageDisplayText>(c.m_id)) {
            a.push_back(static_cast<const char*>(p->m_sText));
        }
        return a;
    }
    std::vector<SHORT> Triggers(CGameSprite& c)
    {
        std::vector<SHORT> a;
        for (CMessageSetTrigger* p : m_bed.Messages<CMessageSetTrigger>(c.m_id)) {
            a.push_back(p->m_trigger.GetTriggerID());
        }
        return a;
    }

    WalkBed m_bed;
    std::vector<CGameSprite*> m_aCreatures;
};

} // namespace

// The damage roll: dice, no dice, backstab directions and multipliers, damage types, the critical
// doubling and the SHORT bound of the amount.
TEST_F(CGameSpriteCombatTest, DamageRollTable)
{
    CGameSprite& a = Add(CPoint(5, 5), 2);
    CGameSprite& t = Add(CPoint(6, 5), 128, 7);
    // The target wields a melee weapon: no attack-of-opportunity bonus.
    Give(t, CGameSprite::SLOT_WEAPON, "ZZSWORD");

    const struct {
        const char* szWeapon;
        DWORD dwState; // attacker's state (0x10 invisible)
        LONG nMultiplier; // stat 56
        SHORT nDirection; // attack direction (target faces 7)
        BOOL bCritical;
        BYTE nEA;
        LONG nMin, nMax; // the amounts seen over the seeds
        DWORD dwType; // damage type word
        WORD nFeedback; // 0: none of 1, 28, 64
        SHORT nResist21; // the target's stat 21 (stat 22 is 20)
    } cases[] = {
        { "ZZSWORD", 0, 0, 7, FALSE, 2, 3, 10, 0, 0, 10 }, // 1d8+2 of damage type 2
        { "ZZNODICE", 0, 0, 7, FALSE, 2, 0, 0, 0, 0, 10 },
        { "ZZBONUS", 0x10, 3, 7, FALSE, 2, 15, 15, 0, 1, 10 }, // facing 7 from direction 7: backstab
        { "ZZBONUS", 0x10, 3, 5, FALSE, 2, 15, 15, 0, 1, 10 },
        { "ZZBONUS", 0x10, 3, 9, FALSE, 2, 15, 15, 0, 1, 10 },
        { "ZZBONUS", 0x10, 3, 4, FALSE, 2, 5, 5, 0, 0, 10 }, // outside 5..9: none
        { "ZZBONUS", 0x10, 3, 10, FALSE, 2, 5, 5, 0, 0, 10 },
        { "ZZBONUS", 0x10, 3, 15, FALSE, 200, 15, 15, 0, 1, 10 }, // an enemy backstabs from any side
        { "ZZBONUS", 0x10, 0, 7, FALSE, 2, 5, 5, 0, 1, 10 }, // multiplier 0: factor 1, still feedback 1
        { "ZZBONUS", 0x10, 1, 7, FALSE, 2, 5, 5, 0, 0, 10 }, // multiplier 1: never
        { "ZZNOBACK", 0x10, 3, 7, FALSE, 2, 1, 4, 0, 28, 10 }, // the weapon refuses
        { "ZZBONUS", 0x10, 3, 7, TRUE, 2, 30, 30, 0, 1, 10 }, // doubled after the multiplication
        { "ZZHUGE", 0x10, 7, 7, TRUE, 2, 32767, 32767, 0, 1, 10 }, // held within the SHORT range
        { "ZZTYPE8", 0, 0, 7, FALSE, 2, 1, 4, 0, 0, 10 }, // resist 21 (10) below 22 (20): 0
        { "ZZTYPE8", 0, 0, 7, FALSE, 2, 1, 4, 0x1000000, 0, 20 }, // not below: 0x1000000
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.szWeapon) + " direction " + std::to_string(c.nDirection));
        Give(a, CGameSprite::SLOT_WEAPON, c.szWeapon);
        a.m_derivedStats.m_generalState = c.dwState;
        a.m_derivedStats.m_nStat56 = static_cast<SHORT>(c.nMultiplier);
        a.m_typeAI.SetEA(c.nEA);
        t.m_derivedStats.m_nResistSlashing = c.nResist21;
        t.m_derivedStats.m_nResistCrushing = 20;
        std::set<LONG> seen;
        for (unsigned seed = 1; seed <= 60; seed++) {
            srand(seed * 40503u);
            m_bed.ClearMessages();
            CGameEffect* p = a.RollDamage(a.m_equipment.m_items[CGameSprite::SLOT_WEAPON], nullptr, 0,
                c.bCritical, &t.m_typeAI, 7, c.nDirection, &t, FALSE);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->m_effectId, 12u);
            EXPECT_EQ(p->m_sourceId, a.m_id);
            seen.insert(p->m_param1);
            EXPECT_EQ(static_cast<DWORD>(p->m_param2), c.dwType);
            delete p;
            const std::vector<STRREF> lines = SharedLines(a);
            const std::set<STRREF> backstab = { 16471, 16472, 16473, 16474, 16475, 74094, 74095, 74096 };
            const BOOL bBackstabLine = !lines.empty() && backstab.count(lines[0]) == 1;
            EXPECT_EQ(c.nFeedback == 1,
                bBackstabLine || (c.nMultiplier == 0 && !lines.empty() && lines[0] == STRREF(-1)));
            EXPECT_EQ(c.nFeedback == 28, !lines.empty() && lines[0] == 10013);
        }
        EXPECT_EQ(*seen.begin(), c.nMin);
        EXPECT_EQ(*seen.rbegin(), c.nMax);
    }
}

// The to-hit roll: natural rolls with the critical range, the helmet, luck, the ranged distance
// penalties and the always-hitting ability; the roll line shows the total.
TEST_F(CGameSpriteCombatTest, ToHitTable)
{
    CGameSprite& a = Add(CPoint(2, 2), 128);
    CGameSprite& t = Add(CPoint(3, 2), 128);
    Give(t, CGameSprite::SLOT_WEAPON, "ZZSWORD");
    const struct {
        const char* szWeapon;
        int nRoll; // natural roll
        LONG nLuck, n146;
        SHORT nTHAC0, nAC; // needed: THAC0 - AC
        BOOL bHelmet;
        LONG nCellsX; // target's cell distance in x (sizes 1 and 3: no size term)
        BOOL bHit, bCritical;
        const char* szLine; // the roll text ("" no line)
        STRREF strNotice; // 2, 3 or 40's line; 0 none
    } cases[] = {
        { "ZZSWORD", 20, 0, 0, 40, 0, FALSE, 1, TRUE, TRUE, "20 + 0 = 20", 16462 },
        { "ZZSWORD", 1, 0, 0, 0, 10, FALSE, 1, FALSE, FALSE, "1 + 0 = 1", 16463 },
        { "ZZSWORD", 1, 0, 19, 40, 0, FALSE, 1, TRUE, TRUE, "1 + 0 = 1", 16462 },
        { "ZZSWORD", 18, 0, 2, 40, 0, FALSE, 1, TRUE, TRUE, "18 + 0 = 18", 16462 },
        { "ZZSWORD", 20, 0, 0, 40, 0, TRUE, 1, TRUE, FALSE, "20 + 0 = 20", 20696 },
        { "ZZSWORD", 15, 10, 0, 20, 0, FALSE, 1, TRUE, FALSE, "15 + 5 = 20", 0 }, // luck stops at 20
        { "ZZSWORD", 15, -30, 0, 20, 0, FALSE, 1, FALSE, FALSE, "15 - 14 = 1", 0 }, // and at 1
        { "ZZSWORD", 15, -3, 0, 12, 0, FALSE, 1, TRUE, FALSE, "15 - 3 = 12", 0 },
        { "ZZBOW", 10, 0, 0, 10, 0, FALSE, 3, FALSE, FALSE, "10 - 8 = 2", 0 }, // D = 9: -8
        { "ZZBOW", 10, 0, 0, 10, 0, FALSE, 32, TRUE, FALSE, "10 + 0 = 10", 0 }, // D = 1024
        { "ZZBOW", 10, 0, 0, 10, 0, FALSE, -32, FALSE, FALSE, "10 - 2 = 8", 0 }, // D = 1025 (dy 1)
        { "ZZALWAYS", 1, 0, 0, 40, 0, FALSE, 1, TRUE, FALSE, "", 0 },
        // A critical range an effect set to the lowest 32-bit value: no critical, no overflow.
        { "ZZSWORD", 20, 0, std::numeric_limits<LONG>::min(), 40, 0, FALSE, 1, FALSE, FALSE, "20 + 0 = 20", 0 },
    };
    Anim(a).m_nSize = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.szWeapon) + " roll " + std::to_string(c.nRoll) + " cells "
            + std::to_string(c.nCellsX));
        Give(a, CGameSprite::SLOT_WEAPON, c.szWeapon);
        Give(t, CGameSprite::SLOT_HELMET, c.bHelmet ? "ZZHELM" : nullptr);
        a.m_derivedStats.m_nLuck = static_cast<SHORT>(c.nLuck);
        a.m_derivedStats.m_nStat146 = c.n146;
        a.m_derivedStats.m_nTHAC0 = c.nTHAC0;
        t.m_derivedStats.m_nArmorClass = c.nAC;
        // -32: 32 cells across and one down.
        WalkBed::Place(t, CPoint((2 + std::abs(c.nCellsX)) * 16 + 8, (c.nCellsX < 0 ? 3 : 2) * 12 + 6));
        m_bed.ClearMessages();
        CombatSeedForDraw(20, c.nRoll - 1);
        BOOL bCritical = FALSE;
        EXPECT_EQ(
            a.RollToHit(&t, a.m_equipment.m_items[CGameSprite::SLOT_WEAPON], 0, &bCritical, FALSE), c.bHit);
        EXPECT_EQ(bCritical, c.bCritical);
        const std::vector<std::string> lines = ComposedLines(a);
        if (c.szLine[0] == '\0') {
            EXPECT_TRUE(lines.empty());
        } else {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find(c.szLine), std::string::npos) << lines[0];
        }
        const std::vector<STRREF> notices = SharedLines(a);
        EXPECT_EQ(notices.empty() ? STRREF(0) : notices[0], c.strNotice);
    }
}

// The feedback lines: the option word, the party-only table, sound-set lines, the deferral in the
// dialog modes and the once-only notice.
TEST_F(CGameSpriteCombatTest, FeedBackTable)
{
    CGameSprite& c = Add(CPoint(2, 2), 128);
    COmnGame& game = m_bed.m_bed.Game();
    const struct {
        DWORD dwLevel;
        DWORD dwMode;
        WORD nCode;
        LONG a2;
        size_t nShared; // lines by reference
        size_t nComposed;
        size_t nSoundSets;
        size_t nDeferred;
    } cases[] = {
        { 62, 0xFFFFFFFF, 4, 12, 0, 0, 0, 0 }, // level 62 hides the roll line
        { 63, 0xFFFFFFFF, 4, 12, 0, 1, 0, 0 },
        { 62, 0xFFFFFFFF, 2, 0, 1, 0, 1, 0 }, // a critical hit is shown to anyone
        { 0, 0xFFFFFFFF, 2, 0, 0, 0, 1, 0 }, // its sound-set line plays whatever the option
        { 62, 0xFFFFFFFF, 66, 0, 0, 0, 0, 0 }, // the party table: not for this creature
        { 62, 0x182, 4, 12, 0, 0, 0, 1 }, // kept in the dialog modes
        { 62, 0x502, 37, 0, 1, 0, 1, 1 }, { 62, 0x182, 36, 0, 0, 0, 0, 0 }, // never kept
        { 62, 0xFFFFFFFF, 999, 0, 0, 0, 0, 0 }, // no such code
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.nCode) + " level " + std::to_string(k.dwLevel));
        game.m_cOptions.m_nEffectTextLevel = k.dwLevel;
        game.GetGameSave().m_mode = k.dwMode;
        m_bed.ClearMessages();
        const INT nBefore = static_cast<INT>(c.m_deferredFeedback.GetCount());
        c.FeedBack(k.nCode, k.a2, 1, 15, -1, 0, CString());
        EXPECT_EQ(SharedLines(c).size(), k.nShared);
        EXPECT_EQ(ComposedLines(c).size(), k.nComposed);
        EXPECT_EQ(m_bed.Messages<CMessagePlaySoundSet>(c.m_id).size(), k.nSoundSets);
        EXPECT_EQ(static_cast<size_t>(c.m_deferredFeedback.GetCount() - nBefore), k.nDeferred);
    }
    game.GetGameSave().m_mode = 0xFFFFFFFFu;
    game.m_cOptions.m_nEffectTextLevel = 62;
    // On the familiars list the party table's codes are shown.
    game.m_lstFamiliars.AddTail(reinterpret_cast<void*>(static_cast<intptr_t>(c.m_id)));
    m_bed.ClearMessages();
    c.FeedBack(66, 0, 0, 0, -1, 0, CString());
    EXPECT_EQ(SharedLines(c), std::vector<STRREF>({ 46529 }));
    game.m_lstFamiliars.RemoveAll();
    // Code 4: a total below the natural roll is written with the second form.
    game.m_cOptions.m_nEffectTextLevel = 63;
    m_bed.ClearMessages();
    c.FeedBack(4, 12, 1, 15, -1, 0, CString());
    ASSERT_EQ(ComposedLines(c).size(), 1u);
    EXPECT_NE(ComposedLines(c)[0].find("15 - 3 = 12"), std::string::npos);
    // Code 14 shows once in an action; again with a2 = 1.
    const LONG aA2[] = { 0, 0, 1 };
    const size_t aShown[] = { 1, 0, 1 };
    for (int i = 0; i < 3; i++) {
        m_bed.ClearMessages();
        c.FeedBack(14, aA2[i], 0, 0, -1, 0, CString());
        EXPECT_EQ(SharedLines(c).size(), aShown[i]) << i;
    }
    EXPECT_EQ(c.m_nFeedback14Countdown, 100);
}

// The swing: attacks per round and the off-hand attack, the round's delay, the strike's effects
// and triggers, the immune weapon, the empty fist slot and effects of unknown target types.
TEST_F(CGameSpriteCombatTest, SwingTable)
{
    CGameSprite& a = Add(CPoint(5, 5), 128);
    CGameSprite& t = Add(CPoint(6, 5), 128);
    Give(t, CGameSprite::SLOT_WEAPON, "ZZSWORD");

    // Attacks per round: the decision of attack n (phase 9 + n).
    const struct {
        LONG nAttacks;
        int n;
        int nCoin; // the half attack's draw (-1: none drawn)
        BOOL bStrike, bOffHand;
    } decisions[] = {
        { 1, 1, -1, TRUE, FALSE },
        { 1, 2, -1, FALSE, FALSE },
        { 2, 1, -1, TRUE, FALSE },
        { 2, 2, -1, TRUE, TRUE },
        { 7, 1, -1, TRUE, FALSE }, // 1½: the first always, never off-hand
        { 7, 2, 0, TRUE, FALSE },
        { 7, 2, 1, FALSE, FALSE },
        { 8, 2, -1, TRUE, TRUE }, // 2½: the second is the off-hand one
        { 8, 3, 0, TRUE, FALSE },
        { 8, 4, -1, FALSE, FALSE },
    };
    Give(a, CGameSprite::SLOT_WEAPON, "ZZSWORD");
    for (const auto& d : decisions) {
        SCOPED_TRACE(std::to_string(d.nAttacks) + " attack " + std::to_string(d.n));
        a.m_derivedStats.m_nNumberOfAttacks = static_cast<SHORT>(d.nAttacks);
        a.m_nSwingCounter = 40;
        Anim(a).m_nPhase = static_cast<BYTE>(9 + d.n);
        if (d.nCoin >= 0) {
            CombatSeedForDraw(2, d.nCoin);
        }
        a.Swing(&t);
        EXPECT_EQ(a.m_bSwingNow != 0, d.bStrike);
        EXPECT_EQ(a.m_bOffHandSwing, d.bOffHand);
        EXPECT_EQ(Anim(a).m_nImage, d.nAttacks <= 5 ? d.nAttacks : d.nAttacks - 5);
    }

    // The delay of speed 1, speed bonus 5, luck 0 lies in 0..2, and both ends occur.
    Give(a, CGameSprite::SLOT_WEAPON, "ZZSPEED");
    a.m_derivedStats.m_nNumberOfAttacks = 1;
    a.m_derivedStats.m_nStat78 = 5;
    std::set<SHORT> delays;
    for (unsigned seed = 1; seed <= 40; seed++) {
        srand(seed * 40503u);
        a.m_nSwingCounter = -1;
        Anim(a).m_nPhase = 1;
        a.Swing(&t);
        EXPECT_EQ(a.m_nSwingCounter, 0);
        delays.insert(a.m_nSwingDelay);
    }
    EXPECT_EQ(*delays.begin(), 0);
    EXPECT_EQ(*delays.rbegin(), 2);
    a.m_derivedStats.m_nStat78 = 0;

    // The strike (phase 9).
    const struct {
        const char* szWeapon; // NULL: nothing in the weapon and fist slots
        BOOL bImmune;
        int nRoll;
        size_t nDamage; // damage effects to the target
        std::vector<SHORT> aTriggers; // to the target
        std::vector<DWORD> aEffectTargets; // target types of the weapon effects that reached the target
        size_t nSelfEffects; // effects to the attacker
    } strikes[] = {
        { "ZZSWORD", FALSE, 20, 1, { 32, 2 }, {}, 0 },
        { "ZZSWORD", FALSE, 1, 0, { 2 }, {}, 0 }, // a miss: only the attacked trigger
        { "ZZSWORD", TRUE, 20, 0, { 32, 2 }, {}, 0 }, // immune: feedback 37, no damage
        { nullptr, FALSE, 20, 1, { 32, 2 }, {}, 0 }, // the built-in ability strikes
        { "ZZEFFECT", FALSE, 20, 1, { 32, 2 }, { 2 }, 1 }, // target types 0 and 10 are dropped
    };
    for (const auto& s : strikes) {
        SCOPED_TRACE(s.szWeapon != nullptr ? s.szWeapon : "(none)");
        Give(a, CGameSprite::SLOT_WEAPON, s.szWeapon);
        Give(a, CGameSprite::SLOT_FIST, s.szWeapon != nullptr ? "ZZSWORD" : nullptr);
        if (s.szWeapon != nullptr) {
            Give(a, CGameSprite::SLOT_WEAPON, s.szWeapon);
        }
        t.m_derivedStats.m_weaponImmunities.ClearAll();
        if (s.bImmune) {
            t.m_derivedStats.m_weaponImmunities.AddWeapon(CWeaponIdentification()); // any weapon
        }
        a.m_nSwingCounter = 50;
        a.m_bSwingNow = TRUE;
        a.m_bOffHandSwing = FALSE;
        Anim(a).m_nPhase = 9;
        m_bed.ClearMessages();
        CTestCallLog::Clear();
        CombatSeedForDraw(20, s.nRoll - 1);
        EXPECT_EQ(a.Swing(&t), CGameAIBase::ACTION_NORMAL);
        EXPECT_TRUE(a.m_bSwinging);
        EXPECT_EQ(Damage(t).size(), s.nDamage);
        EXPECT_EQ(Triggers(t), s.aTriggers);
        EXPECT_EQ(m_bed.Messages<CMessageSetLastAttacker>(t.m_id).size(), 1u);
        std::vector<DWORD> aTypes;
        for (CMessageAddEffect* p : m_bed.Messages<CMessageAddEffect>(t.m_id)) {
            if (p->m_pEffect->m_effectId == 17) {
                aTypes.push_back(p->m_pEffect->m_targetType);
            }
        }
        EXPECT_EQ(aTypes, s.aEffectTargets);
        EXPECT_EQ(m_bed.Messages<CMessageAddEffect>(a.m_id).size(), s.nSelfEffects);
        const std::vector<STRREF> lines = SharedLines(a);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), STRREF(11025)), s.bImmune ? 1 : 0);
    }
    t.m_derivedStats.m_weaponImmunities.ClearAll();
}

// The ranged strike: the round loads a missile of the ability's projectile type; the shot puts
// the damage and the shot's own target effects into it and fires it, and the target gets them
// only when it arrives. A miss or an immune target sends an empty missile; a fresh one is loaded.
TEST_F(CGameSpriteCombatTest, RangedStrikeTable)
{
    CGameSprite& a = Add(CPoint(5, 5), 128);
    CGameSprite& t = Add(CPoint(14, 5), 128);
    Give(a, CGameSprite::SLOT_FIST, "ZZSWORD");
    Give(a, CGameSprite::SLOT_WEAPON, "ZZSHOT");

    // The round's start loads a missile of type 4.
    a.m_nSwingCounter = -1;
    Anim(a).m_nPhase = 1;
    srand(7);
    a.Swing(&t);
    ASSERT_NE(a.m_pPendingProjectile, nullptr);
    EXPECT_EQ(a.m_pPendingProjectile->m_nProjectileType + 1, 4);
    EXPECT_TRUE(a.m_pPendingProjectile->m_effectList.IsEmpty());

    const struct {
        const char* szName;
        int nRoll;
        BOOL bImmune;
        size_t nCarried; // effects in the missile as it leaves
        size_t nDamage; // damage effects that reach the target on arrival
        size_t nTargetEffects; // the shot's own effects that reach the target on arrival
        size_t nSelfEffects; // the shot's effects to the shooter at once
    } shots[] = {
        { "hit", 20, FALSE, 2, 1, 1, 1 },
        { "miss", 1, FALSE, 0, 0, 0, 0 },
        { "immune", 20, TRUE, 0, 0, 0, 0 },
    };
    for (const auto& c : shots) {
        SCOPED_TRACE(c.szName);
        t.m_derivedStats.m_weaponImmunities.ClearAll();
        if (c.bImmune) {
            t.m_derivedStats.m_weaponImmunities.AddWeapon(CWeaponIdentification());
        }
        CProjectile* pLoaded = a.m_pPendingProjectile;
        ASSERT_NE(pLoaded, nullptr);
        a.m_nSwingCounter = 50;
        a.m_bSwingNow = TRUE;
        a.m_bOffHandSwing = FALSE;
        Anim(a).m_nPhase = 9;
        m_bed.ClearMessages();
        CombatSeedForDraw(20, c.nRoll - 1);
        EXPECT_EQ(a.Swing(&t), CGameAIBase::ACTION_NORMAL);

        // The loaded missile left and a fresh one of the same type waits, empty.
        ASSERT_NE(a.m_pPendingProjectile, nullptr);
        EXPECT_NE(a.m_pPendingProjectile, pLoaded);
        EXPECT_EQ(a.m_pPendingProjectile->m_nProjectileType + 1, 4);
        EXPECT_TRUE(a.m_pPendingProjectile->m_effectList.IsEmpty());
        EXPECT_EQ(static_cast<size_t>(pLoaded->m_effectList.GetCount()), c.nCarried);
        const std::vector<CMessageFireProjectile*> fired = m_bed.Messages<CMessageFireProjectile>(a.m_id);
        ASSERT_EQ(fired.size(), 1u);
        EXPECT_EQ(fired[0]->m_projectileTargetId, t.m_id);
        EXPECT_EQ(fired[0]->m_nProjectileType, 4);
        // Nothing of the shot reaches the target before the missile does.
        EXPECT_TRUE(m_bed.Messages<CMessageAddEffect>(t.m_id).empty());
        EXPECT_EQ(Triggers(t), std::vector<SHORT>({ 2 }));
        EXPECT_EQ(m_bed.Messages<CMessageAddEffect>(a.m_id).size(), c.nSelfEffects);
        const std::vector<STRREF> lines = SharedLines(a);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), STRREF(11025)), c.bImmune ? 1 : 0);

        // The missile flies 9 cells (144 pixels) and delivers on arrival.
        const LONG id = pLoaded->m_id;
        auto alive = [this, id]() {
            CGameObject* pObject = nullptr;
            if (m_bed.m_bed.Game().m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, -1)
                != CGameObjectArray::SUCCESS) {
                return false;
            }
            m_bed.m_bed.Game().m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
            return true;
        };
        ASSERT_TRUE(alive());
        int nTicks = 0;
        for (; alive() && nTicks < 100; nTicks++) {
            pLoaded->AIUpdate();
        }
        EXPECT_FALSE(alive());
        EXPECT_GT(nTicks, 1);
        const std::vector<CGameEffect*> damage = Damage(t);
        ASSERT_EQ(damage.size(), c.nDamage);
        if (!damage.empty()) {
            EXPECT_EQ(damage[0]->m_sourceId, a.m_id);
        }
        size_t nOwn = 0;
        for (CMessageAddEffect* p : m_bed.Messages<CMessageAddEffect>(t.m_id)) {
            nOwn += p->m_pEffect != nullptr && p->m_pEffect->m_effectId == 17 ? 1 : 0;
        }
        EXPECT_EQ(nOwn, c.nTargetEffects);
    }
    t.m_derivedStats.m_weaponImmunities.ClearAll();

    // The round's end unloads the missile.
    Anim(a).m_nPhase = 15;
    a.Swing(&t);
    EXPECT_EQ(a.m_pPendingProjectile, nullptr);
}

// The attack handler: reach (one cell wider while swinging), the walk, the fist against a sleeper,
// action 105's single round and the target checks.
TEST_F(CGameSpriteCombatTest, AttackTable)
{
    CGameSprite& a = Add(CPoint(5, 5), 128);
    CGameSprite& t = Add(CPoint(8, 5), 128);
    Give(t, CGameSprite::SLOT_WEAPON, "ZZSWORD");
    const struct {
        SHORT nAction;
        LONG nCellsX; // target's distance (sizes 3 and 3: reach 1 + 1 + 1 = 3... see below)
        BOOL bSwinging;
        BOOL bFist;
        DWORD dwTargetState;
        BYTE nClass;
        SHORT nActionCount;
        SHORT nSwingCounter; // before the call
        SHORT nResult;
        SHORT nLastActionId;
        BOOL bWalked;
    } cases[] = {
        // Range 1 + 1 plus the size term 1: 3 cells reach; the fourth only while swinging.
        { 3, 3, FALSE, FALSE, 0, 2, 1, 10, CGameAIBase::ACTION_INTERRUPTABLE, 3, FALSE },
        { 3, 4, FALSE, FALSE, 0, 2, 1, 10, CGameAIBase::ACTION_INTERRUPTABLE, 22, TRUE },
        { 3, 4, TRUE, FALSE, 0, 2, 1, 10, CGameAIBase::ACTION_INTERRUPTABLE, 3, FALSE },
        { 3, 5, TRUE, FALSE, 0, 2, 1, 10, CGameAIBase::ACTION_INTERRUPTABLE, 22, TRUE },
        // The fist against a sleeping target ends the action; CLASS 20 fights on.
        { 3, 1, FALSE, TRUE, 0x1, 2, 1, 10, CGameAIBase::ACTION_DONE, 0, FALSE },
        { 3, 1, FALSE, TRUE, 0x1, 20, 1, 10, CGameAIBase::ACTION_INTERRUPTABLE, 3, FALSE },
        { 3, 1, FALSE, FALSE, 0x800, 2, 1, 10, CGameAIBase::ACTION_DONE, 0, FALSE }, // dead
        // Action 105 ends once its round is over; action 3 goes on.
        { 105, 1, FALSE, FALSE, 0, 2, 1, -2, CGameAIBase::ACTION_DONE, 0, FALSE },
        { 3, 1, FALSE, FALSE, 0, 2, 1, -2, CGameAIBase::ACTION_INTERRUPTABLE, 3, FALSE },
        { 105, 1, FALSE, FALSE, 0, 2, 0, -2, CGameAIBase::ACTION_INTERRUPTABLE, 3, FALSE }, // first pass
    };
    Anim(a).m_nPhase = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.nAction) + " at " + std::to_string(c.nCellsX));
        if (c.bFist) {
            Give(a, CGameSprite::SLOT_WEAPON, nullptr);
            Give(a, CGameSprite::SLOT_FIST, "ZZSWORD");
        } else {
            Give(a, CGameSprite::SLOT_WEAPON, "ZZSWORD");
        }
        a.m_typeAI.m_class = c.nClass;
        t.m_derivedStats.m_generalState = c.dwTargetState;
        WalkBed::Place(t, CPoint((5 + c.nCellsX) * 16 + 8, 5 * 12 + 6));
        a.m_curAction = CAIAction(c.nAction);
        a.m_actionCount = c.nActionCount;
        a.m_bSwinging = c.bSwinging;
        a.m_nSwingCounter = c.nSwingCounter;
        a.m_nLastActionId = 0;
        m_bed.ClearMessages();
        CTestCallLog::Clear();
        EXPECT_EQ(a.Attack(&t), c.nResult);
        EXPECT_EQ(a.m_nLastActionId, c.nLastActionId);
        // A walk toward the target: a goal was set for the path search.
        EXPECT_EQ(a.m_ptGoal != CPoint(-1, -1), c.bWalked);
        a.DropSearchRequest();
        a.ClearPath();
        a.m_ptGoal = CPoint(-1, -1);
        a.m_bGoalRequested = FALSE;
        a.m_nMovePasses = 0;
    }
    t.m_derivedStats.m_generalState = 0;

    // A missing target fails with trigger 38 on the attacker; attacking itself fails.
    m_bed.ClearMessages();
    EXPECT_EQ(a.Attack(nullptr), CGameAIBase::ACTION_FAILED);
    EXPECT_EQ(Triggers(a), std::vector<SHORT>({ 38 }));
    EXPECT_EQ(a.Attack(&a), CGameAIBase::ACTION_FAILED);
}

// The combat queries: the screen test at the clamped border and under an unexplored tile, and the
// proficiency of item types 28 and 31.
TEST_F(CGameSpriteCombatTest, QueriesTable)
{
    CGameSprite& c = Add(CPoint(2, 2), 128);
    CItem club(CResRef("ZZCLUB"), 1, 0, 0, 0, 0);
    CItem odd(CResRef("ZZODD"), 1, 0, 0, 0, 0);
    EXPECT_EQ(c.GetItemProficiency(&club), 1);
    EXPECT_EQ(c.GetItemProficiency(&odd), 0);
    EXPECT_EQ(c.GetItemProficiency(nullptr), 0);

    // Every tile explored (the bed's set-up): on screen at a point inside the view and at the
    // clamped border point of a position past the area's edge.
    CGameArea& area = m_bed.m_bed.Area();
    area.m_cOmnara.rViewPort = CRect(0, 0, 320, 240);
    area.m_cOmnara.nCurrentX = area.m_cOmnara.nNewX = 0;
    area.m_cOmnara.nCurrentY = area.m_cOmnara.nNewY = 0;
    const CPoint aPositions[] = { CPoint(40, 30), CPoint(-500, -500) };
    for (const CPoint& pos : aPositions) {
        c.m_pos = pos;
        EXPECT_TRUE(c.IsOnScreen(TRUE)) << pos.x;
    }
    // An unexplored tile hides it.
    area.m_visibility.UnexploreAll();
    c.m_pos = CPoint(40, 30);
    EXPECT_FALSE(c.IsOnScreen(TRUE));
    area.m_visibility.ExploreAll();
    WalkBed::Place(c, CPoint(2 * 16 + 8, 2 * 12 + 6));
}
