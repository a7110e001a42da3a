// CGameSprite's sequence changes: repeats, the rounded facing, attacks by the weapon's shares and
// the sounds of a change.
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "CGameSprite.h"
#include "CItem.h"
#include "CItmWriter.h"
#include "CreatureTestBed.h"
#include "RecordSetBuilder.h"
#include "WalkBed.h"

namespace {

// ZZATK1: shares 40, 30, 30; ZZATK0: no shares; ZZATK4: only the value after the three shares.
void AttackItems(RecordSetBuilder& set)
{
    const struct {
        const char* szName;
        WORD a[3];
        BYTE nFourth;
    } items[] = { { "ZZATK1", { 40, 30, 30 }, 0 }, { "ZZATK0", { 0, 0, 0 }, 0 }, { "ZZATK4", { 0, 0, 0 }, 1 } };
    for (const auto& it : items) {
        SItmFile item;
        item.nItemType = 20;
        SItmAbility melee;
        melee.nType = 1;
        melee.aAttackPercent = { it.a[0], it.a[1], it.a[2] };
        melee.aBytes32[0] = it.nFourth;
        item.aAbilities.push_back(melee);
        std::vector<BYTE> bytes;
        std::string sError;
        ASSERT_TRUE(CItmWriter::Build(item, bytes, sError)) << sError;
        set.Record(it.szName, "ITM", bytes);
    }
}

// The armour, falling and looping sounds a change plays: sounds only play when the data set holds them.
void ChangeSounds(RecordSetBuilder& set)
{
    for (const char* szName : { "ZZARMOR", "FAL_02B", "ZZLOOP" }) {
        set.Record(szName, "WAV", CreatureTestBed::SilentWave());
    }
}

// A draw r = rand() * 100 >> 15 inside [lo, hi): seeds the generator for it.
void SeedAttackDraw(int lo, int hi)
{
    for (unsigned seed = 1;; seed++) {
        srand(seed);
        const int r = static_cast<int>(static_cast<long>(rand()) * 100 >> 15);
        if (r >= lo && r < hi) {
            srand(seed);
            return;
        }
    }
}

} // namespace

// Walking again changes nothing, standing ready always runs again; every sequence but walking
// rounds the facing and shows the rounded one.
TEST(CGameSpriteSequenceTest, RepeatsAndRoundedFacing)
{
    WalkBed bed;
    CGameSprite& c = bed.Add(CPoint(200, 200));
    WalkTestAnimation& anim = WalkBed::Anim(c);
    c.SetSequence(CGameSprite::SEQ_WALK);
    const size_t nCalls = anim.m_aSequences.size();
    c.SetSequence(CGameSprite::SEQ_WALK);
    EXPECT_EQ(anim.m_aSequences.size(), nCalls);
    c.SetSequence(CGameSprite::SEQ_READY);
    c.SetSequence(CGameSprite::SEQ_READY);
    EXPECT_EQ(anim.m_aSequences.size(), nCalls + 2);

    c.SetFacing(13);
    c.SetSequence(CGameSprite::SEQ_WALK);
    EXPECT_EQ(c.m_nDirection, 13) << "walking keeps 16 directions";
    c.SetSequence(CGameSprite::SEQ_PAUSE);
    EXPECT_EQ(c.m_nDirection, 12);
    EXPECT_EQ(c.m_nTargetDirection, 12);
    EXPECT_EQ(anim.m_aDirections.back(), 12) << "the picture shows the rounded facing";

    // A turn under way keeps its target.
    c.SetFacing(5);
    c.SetDirection(9);
    c.SetSequence(CGameSprite::SEQ_READY);
    EXPECT_EQ(c.m_nDirection, 4);
    EXPECT_EQ(c.m_nTargetDirection, 9);

    // Numbers a message may carry that are no sequence change nothing.
    c.SetSequence(17);
    c.SetSequence(-1);
    EXPECT_EQ(c.m_nSequence, CGameSprite::SEQ_READY);
}

// An attack takes 11, 12 or 13 by the running sum of the weapon's three shares against the draw;
// without a share above the draw, or without a weapon, the creature stands ready.
TEST(CGameSpriteSequenceTest, AttackResolution)
{
    WalkBed bed({}, AttackItems);
    const struct {
        const char* szItem; // nullptr: an empty weapon slot
        int lo, hi;
        SHORT nExpected;
    } cases[] = {
        { "ZZATK1", 0, 40, CGameSprite::SEQ_SLASH },
        { "ZZATK1", 40, 70, CGameSprite::SEQ_BACKSLASH },
        { "ZZATK1", 70, 100, CGameSprite::SEQ_JAB },
        { "ZZATK0", 0, 100, CGameSprite::SEQ_READY },
        { "ZZATK4", 0, 100, CGameSprite::SEQ_READY },
        { nullptr, 0, 100, CGameSprite::SEQ_READY },
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(testing::Message() << (tc.szItem != nullptr ? tc.szItem : "no weapon") << " draw " << tc.lo);
        CGameSprite& c = bed.Add(CPoint(200, 200));
        if (tc.szItem != nullptr) {
            c.m_equipment.m_items[CGameSprite::SLOT_WEAPON] = new CItem(CResRef(tc.szItem), 1, 0, 0, 0, 0);
            c.m_equipment.m_selectedWeapon = CGameSprite::SLOT_WEAPON;
            c.m_equipment.m_selectedWeaponAbility = 0;
        } else {
            c.m_equipment.m_selectedWeapon = CGameSprite::SLOT_WEAPON;
        }
        SeedAttackDraw(tc.lo, tc.hi);
        c.SetSequence(CGameSprite::SEQ_ATTACK);
        EXPECT_EQ(c.m_nSequence, tc.nExpected);
        // An empty weapon slot gives way to the fist.
        EXPECT_EQ(c.m_equipment.m_selectedWeapon,
            tc.szItem == nullptr ? CGameSprite::SLOT_FIST : CGameSprite::SLOT_WEAPON);
        c.SetRemoveFromArea(TRUE);
    }
}

// The armour, falling and looping sounds of a change, and none of them for a silenced creature.
TEST(CGameSpriteSequenceTest, SoundsOfAChange)
{
    WalkBed bed({}, ChangeSounds);
    for (BOOL bSilenced : { FALSE, TRUE }) {
        SCOPED_TRACE(bSilenced ? "silenced" : "not silenced");
        CGameSprite& c = bed.Add(CPoint(bSilenced ? 300 : 200, 200));
        WalkBed::Anim(c).m_sArmorSound = "ZZARMOR";
        WalkBed::Anim(c).m_sAmbientSound = "ZZLOOP";
        if (bSilenced) {
            c.GetActiveStats()->m_generalState |= CGameSprite::STATE_SILENCED;
        }
        c.SetSequence(CGameSprite::SEQ_READY);
        c.SetSequence(CGameSprite::SEQ_DIE);
        const CString sArmor = c.m_sndAnimation[0].m_cResRef.GetResRef().GetResRefStr();
        const CString sFall = c.m_sndDeath.m_cResRef.GetResRef().GetResRefStr();
        const CString sLoop = c.m_sndAmbient.m_cResRef.GetResRef().GetResRefStr();
        EXPECT_STREQ(sArmor, bSilenced ? "" : "ZZARMOR");
        EXPECT_STREQ(sFall, bSilenced ? "" : "FAL_02B");
        EXPECT_STREQ(sLoop, bSilenced ? "" : "ZZLOOP");
    }
}
