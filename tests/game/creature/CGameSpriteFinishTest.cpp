// CGameSprite: the statistics finishing (hit points from constitution, limits, the state rules),
// the to-hit breakdown, the thief skills, the class abilities of level changes and the state
// queries, on creatures of the test bed with rule tables parsed from text.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BamBuilder.h"
#include "CCreatureFileMemorizedSpell.h"
#include "CGameEffect.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CItmWriter.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CSplWriter.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "RecordSetBuilder.h"
#include "SoundSetLines.h"

namespace {

// The creature animation given to the creatures of this file. The last test asks the animation
// whether it can lie down before it goes on, so another value here may change which of its two
// branches runs.
constexpr WORD FINISH_ANIMATION = 0x7F01;

// Fills one rule table of the bed's game from 2DA text: the signature, the default cell, the
// column names, then one row a line opening with its label. The length passed leaves out the
// terminating zero.
void ParseTable(C2DArray& table, const char* szText)
{
    table.Parse(szText, static_cast<int>(std::strlen(szText)), FALSE);
}

// A weapon item of the type with one ability of the kind, to-hit bonus and flags.
void AddWeapon(RecordSetBuilder& set, const char* szName, WORD nItemType, BYTE nAbilityType, SHORT nToHit,
    DWORD nAbilityFlags, DWORD nItemFlags)
{
    // The record is written through CItmWriter and registered in the set under its name, so that
    // CItem can find it by resource name. All of this has to happen before the bed is built.
    SItmFile item;
    item.nItemType = nItemType;
    item.nFlags = nItemFlags;
    // The proficiency statistic 90 (a type of 0 would count as proficiency 1).
    item.nProficiencyType = 90;
    // Each weapon has exactly one ability, which is why the tests select weapon ability 0.
    SItmAbility ability;
    ability.nType = nAbilityType;
    // The bonus is stored as a signed 16-bit number, low byte first: 1 becomes 01 00 and 32767
    // becomes FF 7F.
    ability.aBytes10[4] = static_cast<BYTE>(nToHit & 0xFF);
    ability.aBytes10[5] = static_cast<BYTE>((nToHit >> 8) & 0xFF);
    ability.nFlags = nAbilityFlags;
    item.aAbilities.push_back(ability);
    std::vector<BYTE> bytes;
    std::string sError;
    // In a helper, ASSERT_TRUE leaves just the helper: the record is then not registered, but
    // SetUp and the test body go on, and the test is still reported as failed.
    ASSERT_TRUE(CItmWriter::Build(item, bytes, sError)) << sError;
    set.Record(szName, "ITM", bytes);
}

// The shared bed of these tests. SetUp registers the item, spell, animation and sound records
// first and builds the game after them; a test then parses the rule tables it needs into the
// running game, makes creatures and calls one method directly. Derived statistics are mostly
// written by hand just before the call, so the expected numbers follow from the case rows and not
// from the creature record. googletest makes a new fixture for every test, so items, tables and
// creatures do not carry over.
class CGameSpriteFinishTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The arguments after the name are item type, ability kind, to-hit bonus, ability flags
        // and item flags. ZZSWORD carries a bonus of 1 that shows up in the expected totals;
        // ZZGREAT differs from it by having no bonus and by item flag 0x2, with which the fighting
        // style test expects the two-handed rule.
        AddWeapon(m_bed.Set(), "ZZSWORD", 20, 1, 1, 0x1, 0);
        AddWeapon(m_bed.Set(), "ZZGREAT", 20, 1, 0, 0x1, 0x2);
        AddWeapon(m_bed.Set(), "ZZBOW", 15, 2, 32767, 0, 0);
        AddWeapon(m_bed.Set(), "ZZFIST", 28, 1, 0, 0, 0);
        AddWeapon(m_bed.Set(), "ZZDAGGER", 16, 1, 0, 0, 0);
        AddWeapon(m_bed.Set(), "ZZSHIELD", 12, 1, 0, 0, 0);
        AddWeapon(m_bed.Set(), "ZZBAG", 36, 3, 0, 0, 0);
        // The sprite effect's impact cells: one sequence of 10 frames; the flames: 4 frames.
        AddCell("BLOODL", 10);
        AddCell("SPFIRIMP", 10);
        AddCell("SPBURN", 4);
        // The innate abilities the class-ability tables grant.
        for (const char* sz : { "ZZONE", "ZZTWO", "ZZTHREE", "ZZFOUR", "ZZF1", "ZZF2", "ZZF3", "ZZT1", "ZZT2",
                 "ZZT3", "ZZPAL", "ZZFALL", "SPIN101", "SPIN102", "SPIN103" }) {
            // Spell type 4 and level 1: the tests look for the granted abilities in innate list 0,
            // which is the one Innate reads. One default ability is enough, as the spells are
            // granted and listed but not cast.
            SSplFile spell;
            spell.nSpellType = 4;
            spell.nLevel = 1;
            spell.aAbilities.push_back(SSplAbility());
            std::vector<BYTE> bytes;
            std::string sError;
            EXPECT_TRUE(CSplWriter::Build(spell, bytes, sError)) << sError;
            m_bed.Set().Record(sz, "SPL", bytes);
        }
        // The voices of the dialog greeting.
        m_bed.Set().Record("ZZGREET", "WAV", CreatureTestBed::SilentWave());
        m_bed.Set().Record("ZZSELECT", "WAV", CreatureTestBed::SilentWave());
        // Everything registered in the set above has to be there before this call. The rule tables
        // are different: they belong to the built game, so tests parse them after SetUp.
        m_bed.Build();
        // The call log is static and outlives a fixture, so it is emptied after the build and
        // again in TearDown; calls logged while building do not count for a test.
        CTestCallLog::Clear();
    }
    void TearDown() override { CTestCallLog::Clear(); }

    // A reference into the running game, so a table parsed through it is the one the creature's
    // next calculation reads.
    CRuleTables& Rules() { return m_bed.Game().GetRuleTables(); }

    // The memorised innate abilities, in list order.
    static std::vector<std::string> Innate(CGameSprite& sprite)
    {
        // GetNext returns the entry and moves the position on, which is why the loop header has no
        // step. Duplicates are kept, so an ability granted twice makes a comparison fail.
        std::vector<std::string> a;
        for (POSITION pos = sprite.m_memorizedSpellsInnate[0].GetHeadPosition(); pos != nullptr;) {
            a.push_back(static_cast<const CCreatureFileMemorizedSpell*>(sprite.m_memorizedSpellsInnate[0].GetNext(pos))
                            ->m_spellId.GetTerminated()
                            .c_str());
        }
        return a;
    }

    // Registers an animation with one sequence that shows the same 1 x 1 frame nFrames times. The
    // effect tests depend on the length of the sequence and not on its picture, so one pixel is
    // enough.
    void AddCell(const char* szName, WORD nFrames)
    {
        BamBuilder bam;
        BamFrameSpec frame;
        frame.nWidth = 1;
        frame.nHeight = 1;
        frame.aPixels = { 2 };
        bam.AddFrame(frame);
        bam.AddSequence(std::vector<WORD>(nFrames, 0));
        m_bed.Set().Record(szName, "BAM", bam.Bam());
    }

    // Makes a creature that is in no area; tests that need one standing in the area call
    // AddCreature of the bed instead. A failure is recorded here but null is still returned, so
    // callers check the pointer with ASSERT_NE before using it.
    CGameSprite* NewCreature(BYTE nClass, BYTE nRace = 1)
    {
        CCreWriter::SCreature cre = CreatureTestBed::Creature(FINISH_ANIMATION);
        cre.nClass = nClass;
        cre.nRace = nRace;
        CGameSprite* p = m_bed.NewCreature(cre, CPoint(100, 100));
        EXPECT_NE(p, nullptr);
        return p;
    }

    // Puts an item straight into an equipment slot, or empties the slot when the name is null. The
    // slot owns its item, so the old one is deleted first. The selected weapon is left as it was,
    // so tests set m_selectedWeapon themselves.
    static void Wield(CGameSprite& c, INT nSlot, const char* szItem)
    {
        delete c.m_equipment.m_items[nSlot];
        c.m_equipment.m_items[nSlot] = szItem != nullptr ? new CItem(CResRef(szItem), 1, 0, 0, 0, 0) : nullptr;
    }

    CreatureTestBed m_bed;
};

// ---- thief skills ----

TEST_F(CGameSpriteFinishTest, ThiefSkillsFollowTheClassRules)
{
    // An nOverride of 0 uses the creature's own class, another value is taken in its place: class
    // 2 has no skills, but with override 4 it gets the full thief row. With bBase TRUE the
    // effect's bonus is left out, so hiding reads 40; with FALSE it reads 45.
    struct SCase {
        BYTE nClass;
        BYTE nOverride;
        BOOL bBase;
        INT aExpected[8];
    };
    // Record: pick pockets 10, open locks 20, find traps 30, move silently 35, hide 40, detect
    // illusion 50, set traps 60; an effect adds 5 to hiding (statistic 180).
    const SCase cases[] = {
        { 2, 0, TRUE, { 0, 0, 0, 0, 0, 0, 0, 0 } },
        { 2, 0, FALSE, { 0, 0, 0, 0, 0, 0, 0, 0 } },
        { 2, 4, TRUE, { 10, 20, 30, 35, 40, 50, 60, 37 } },
        { 4, 0, FALSE, { 10, 20, 30, 35, 45, 50, 60, 40 } },
        { 12, 0, TRUE, { 0, 0, 0, 35, 40, 0, 0, 37 } },
        { 5, 0, TRUE, { 10, 0, 0, 0, 0, 0, 0, 0 } },
        { 20, 0, TRUE, { 10, 20, 30, 35, 40, 50, 60, 37 } },
        { 9, 0, TRUE, { 10, 20, 30, 35, 40, 50, 60, 37 } },
    };
    // Skill 7 is the mean of moving silently and hiding, cut to a whole number: (35 + 40) / 2
    // gives 37, and with the effect (35 + 45) / 2 gives 40. Class 12 has those two skills and so
    // the derived one too, class 5 just pick pockets.
    for (const SCase& tc : cases) {
        CGameSprite* p = NewCreature(tc.nClass);
        ASSERT_NE(p, nullptr);
        const BYTE aValues[7] = { 10, 20, 30, 35, 40, 50, 60 };
        // Seven skills are written but eight are read below: the eighth has no value of its own.
        for (BYTE k = 0; k < 7; k++) {
            p->SetThiefSkill(k, aValues[k]);
        }
        p->GetActiveStats()->m_nStat180 = 5;
        for (BYTE k = 0; k < 8; k++) {
            EXPECT_EQ(p->GetThiefSkill(k, tc.nOverride, tc.bBase), tc.aExpected[k])
                << "class " << int(tc.nClass) << " override " << int(tc.nOverride) << " base " << tc.bBase
                << " skill " << int(k);
        }
    }
}

// Writing skill 7 must change nothing: neither of the two skills it is computed from takes the 99.
// Skill 0 is written beside it to show that the setter does work on this creature.
TEST_F(CGameSpriteFinishTest, ThiefSkillSevenIsDerivedAndItsReferencesAreListed)
{
    CGameSprite* p = NewCreature(4);
    ASSERT_NE(p, nullptr);
    p->SetThiefSkill(0, 77);
    p->SetThiefSkill(7, 99);
    EXPECT_EQ(p->m_baseStats.m_pickPocket, 77);
    EXPECT_EQ(p->m_baseStats.m_stealth, 0);
    EXPECT_EQ(p->m_baseStats.m_hideInShadows, 0);
    EXPECT_EQ(GetThiefSkillNameRef(0), 9463u);
    EXPECT_EQ(GetThiefSkillNameRef(4), 34120u);
    EXPECT_EQ(GetThiefSkillNameRef(7), 34137u);
    EXPECT_EQ(GetThiefSkillHelpRef(1), 9598u);
    EXPECT_EQ(GetThiefSkillHelpRef(7), 34143u);
}

// ---- statistics finishing ----

TEST_F(CGameSpriteFinishTest, ConstitutionHitPointsFollowTheBonus)
{
    // Fighters of level 1 get 3 hit points at constitution 16, none at 12.
    ParseTable(Rules().m_tHPCONBon, "2DA V1.0\n0\n WARRIOR OTHER MIN_ROLL\n12 0 0 0\n16 3 1 0\n");
    // nPreviousBonus is the constitution bonus already contained in the hit points. The finishing
    // applies the difference between the new bonus and this one, so the same creature can be
    // finished again and again without growing.
    struct SCase {
        const char* szName;
        SHORT nCon;
        LONG nPreviousBonus;
        DWORD nState;
        SHORT nHitPoints;
        SHORT nExpectedHitPoints;
        SHORT nExpectedMax;
    };
    // Constitution 16 after a bonus of 0 adds 3 to current and maximum: 10 / 10 becomes 13 / 13.
    // Constitution 12 after a bonus of 3 takes 3 off the maximum: 10 becomes 7, a current 10 is
    // cut to 7 and a current 5 stays. A dead (0x800) or stone (0x80) creature ends at 0 hit
    // points, though its maximum still rises to 13.
    const SCase cases[] = {
        { "up by 3", 16, 0, 0, 10, 13, 13 },
        { "up by 3, dead", 16, 0, 0x800, 10, 0, 13 },
        { "up by 3, stone", 16, 0, 0x80, 10, 0, 13 },
        { "down by 3 cuts the current to the maximum", 12, 3, 0, 10, 7, 7 },
        { "down by 3 leaves a lower current alone", 12, 3, 0, 5, 5, 7 },
        { "unchanged", 12, 0, 0, 10, 10, 10 },
    };
    for (const SCase& tc : cases) {
        CGameSprite* p = NewCreature(2);
        ASSERT_NE(p, nullptr);
        // FinishStatistics returns without doing anything while this flag is set, so every test
        // that expects a result clears it first.
        p->m_bLoadingCreatureData = FALSE;
        p->m_nConHPBonus = tc.nPreviousBonus;
        p->m_baseStats.m_hitPoints = tc.nHitPoints;
        // The base and the derived maximum start equal and both are checked afterwards: the change
        // has to reach the two of them, or they would drift apart.
        p->m_baseStats.m_maxHitPoints = 10;
        p->m_derivedStats.m_nMaxHitPoints = 10;
        p->m_derivedStats.m_nCON = tc.nCon;
        p->m_derivedStats.m_generalState = tc.nState;
        p->FinishStatistics();
        EXPECT_EQ(p->m_baseStats.m_hitPoints, tc.nExpectedHitPoints) << tc.szName;
        EXPECT_EQ(p->m_derivedStats.m_nMaxHitPoints, tc.nExpectedMax) << tc.szName;
        EXPECT_EQ(p->m_baseStats.m_maxHitPoints, tc.nExpectedMax) << tc.szName;
        // The bonus just applied is remembered, which is what keeps the next finishing from adding
        // it a second time.
        EXPECT_EQ(p->m_nConHPBonus, tc.nCon == 16 ? 3 : 0) << tc.szName;
        EXPECT_FALSE(p->m_bConHPBonusPending) << tc.szName;
    }
}

// Limits the finishing applies to hit points, to the maximum and to exceptional strength. The
// order shows in the first case: the low value wraps upward first and is cut to the maximum
// afterwards.
TEST_F(CGameSpriteFinishTest, HitPointAndAbilityLimits)
{
    struct SCase {
        const char* szName;
        SHORT nHitPoints;
        SHORT nMax;
        DWORD nState;
        BYTE nLevel;
        SHORT nExpectedHitPoints;
        SHORT nExpectedMax;
    };
    // The cases fix -200 as still allowed and -300 as wrapping, with the dead state switching the
    // wrap off. In the last one a level 5 creature with a maximum of 2 gets a maximum of 5, one
    // point a level, while its current 3 hit points are not raised along with it.
    const SCase cases[] = {
        { "-300 wraps to 11643 and is cut to the maximum", -300, 20, 0, 1, 20, 20 },
        { "-300 on a dead creature stays", -300, 20, 0x800, 1, -300, 20 },
        { "-200 stays", -200, 20, 0, 1, -200, 20 },
        { "a maximum below the level is raised", 3, 2, 0, 5, 3, 5 },
    };
    for (const SCase& tc : cases) {
        CGameSprite* p = NewCreature(2);
        ASSERT_NE(p, nullptr);
        p->m_bLoadingCreatureData = FALSE;
        p->m_nConHPBonus = 0;
        p->m_baseStats.m_hitPoints = tc.nHitPoints;
        p->m_derivedStats.m_nMaxHitPoints = tc.nMax;
        p->m_derivedStats.m_generalState = tc.nState;
        p->m_derivedStats.m_nLevel1 = tc.nLevel;
        p->FinishStatistics();
        EXPECT_EQ(p->m_baseStats.m_hitPoints, tc.nExpectedHitPoints) << tc.szName;
        EXPECT_EQ(p->m_derivedStats.m_nMaxHitPoints, tc.nExpectedMax) << tc.szName;
    }

    // Without a cut, -300 becomes 11643 (the 16-bit addition).
    CGameSprite* p = NewCreature(2);
    ASSERT_NE(p, nullptr);
    p->m_bLoadingCreatureData = FALSE;
    p->m_baseStats.m_hitPoints = -300;
    // A maximum of 30000 lies above 11643, so the cut of the cases above cannot hide the wrapped
    // number here.
    p->m_derivedStats.m_nMaxHitPoints = 30000;
    p->FinishStatistics();
    EXPECT_EQ(p->m_baseStats.m_hitPoints, 11643);
    EXPECT_GE(p->m_nMoraleHitPoints, 11643);

    // Strength 17 keeps no exceptional strength; 18 keeps it.
    for (SHORT nStr : { 17, 18 }) {
        // Both creatures carry an exceptional strength of 50, so the only difference is the
        // strength itself: 17 clears the value to 0, 18 leaves it.
        CGameSprite* q = NewCreature(2);
        ASSERT_NE(q, nullptr);
        q->m_bLoadingCreatureData = FALSE;
        q->m_derivedStats.m_nSTR = nStr;
        q->m_derivedStats.m_nSTRExtra = 50;
        q->FinishStatistics();
        EXPECT_EQ(q->m_derivedStats.m_nSTRExtra, nStr == 18 ? 50 : 0);
    }
}

// The creature stands in the area here, unlike in the tests around it, because the outcome is an
// effect on the creature and not just a changed number.
TEST_F(CGameSpriteFinishTest, AnAbilityOfZeroKillsThroughADeathEffect)
{
    CGameSprite* p = m_bed.AddCreature(CreatureTestBed::Creature(FINISH_ANIMATION), CPoint(100, 100));
    ASSERT_NE(p, nullptr);
    p->m_bLoadingCreatureData = FALSE;
    // Taken before the call, so that effects the creature already had are not mistaken for the new
    // one.
    const INT nBefore = p->m_timedEffects.GetCount();
    p->m_derivedStats.m_nCHR = 0;
    p->FinishStatistics();
    // Any of three signs counts: a timed effect 13 with second parameter 4, a longer effect list,
    // or the dead state already set on the active statistics. The kill may be waiting in the list
    // or already applied when the call returns.
    BOOL bDeath = FALSE;
    POSITION pos = p->m_timedEffects.GetHeadPosition();
    while (pos != nullptr) {
        const CGameEffect* pEffect = static_cast<const CGameEffect*>(p->m_timedEffects.GetNext(pos));
        if (pEffect->m_effectId == 13 && pEffect->m_param2 == 4) {
            bDeath = TRUE;
        }
    }
    EXPECT_TRUE(bDeath || p->m_timedEffects.GetCount() > nBefore
        || (p->GetActiveStats()->m_generalState & 0x800) != 0);
}

// Luck of 6 needs both conditions: the difficulty modifier -50 and membership of the party. With
// -25, or outside the party, luck stays at the 0 written before the call.
TEST_F(CGameSpriteFinishTest, DifficultyOneGivesPartyMembersLuck)
{
    struct SCase {
        LONG nModifier;
        BOOL bParty;
        SHORT nExpectedLuck;
    };
    const SCase cases[] = { { -50, TRUE, 6 }, { -25, TRUE, 0 }, { -50, FALSE, 0 } };
    for (const SCase& tc : cases) {
        m_bed.Game().m_cOptions.m_nDifficultyMultiplier = tc.nModifier;
        CCreWriter::SCreature cre = CreatureTestBed::Creature(FINISH_ANIMATION);
        CGameSprite* p = tc.bParty ? m_bed.AddPartyMember(cre, CPoint(100, 100)) : m_bed.NewCreature(cre, CPoint(100, 100));
        ASSERT_NE(p, nullptr);
        p->m_bLoadingCreatureData = FALSE;
        p->m_derivedStats.m_nLuck = 0;
        p->FinishStatistics();
        EXPECT_EQ(p->m_derivedStats.m_nLuck, tc.nExpectedLuck) << tc.nModifier << " party " << tc.bParty;
    }
}

// Strength 17 with an exceptional strength of 50 is the combination that a normal finishing clears
// to 0, so a 50 that survives shows that the call returned early.
TEST_F(CGameSpriteFinishTest, NothingWhileTheFileIsRead)
{
    CGameSprite* p = NewCreature(2);
    ASSERT_NE(p, nullptr);
    p->m_bLoadingCreatureData = TRUE;
    p->m_derivedStats.m_nSTR = 17;
    p->m_derivedStats.m_nSTRExtra = 50;
    p->FinishStatistics();
    EXPECT_EQ(p->m_derivedStats.m_nSTRExtra, 50);
}

// ---- to-hit breakdown ----

TEST_F(CGameSpriteFinishTest, ToHitLinesByWeapon)
{
    // WSPECIAL rows 0-2: to-hit and damage; DEXMOD column 1 at dexterity 16: +1; STRMOD at 18: +1.
    ParseTable(Rules().m_tWSPECIAL, "2DA V1.0\n0\n HIT DAMAGE\n0 -4 0\n1 0 0\n2 1 2\n");
    // Rows run from 0 to 25 so that a row's index equals the ability score. All rows but one are
    // zero: dexterity 16 gives 0, 1, -2, and a +1 in the result can come from its middle column
    // alone.
    std::string sDex = "2DA V1.0\n0\n A B C\n";
    for (int n = 0; n <= 25; n++) {
        sDex += std::to_string(n) + (n == 16 ? " 0 1 -2\n" : " 0 0 0\n");
    }
    ParseTable(Rules().m_tDEXMOD, sDex.c_str());
    std::string sStr = "2DA V1.0\n0\n HIT DAMAGE\n";
    for (int n = 0; n <= 25; n++) {
        sStr += std::to_string(n) + (n == 18 ? " 1 2\n" : " 0 0\n");
    }
    ParseTable(Rules().m_tSTRMOD, sStr.c_str());

    struct SCase {
        const char* szName;
        const char* szWeapon; // slot 35 (none: nothing wielded)
        BOOL bParty;
        BYTE nProficiency; // statistic 89 + the item's proficiency index
        const char* szExpectedHit;
        const char* szExpectedDamage;
        LONG nExpectedMainHit;
    };
    // The total is the sum of the printed lines for the sword: 1 + 1 + 1 = 3 at proficiency 2, 1 -
    // 4 + 1 = -2 at proficiency 0, and 1 - 2 + 1 = 0 in the party, where the penalty is -2 and the
    // damage text has no proficiency line. For the bow, 32767 is printed but not added: the total
    // is 1, from dexterity, which stands in for the two strength lines.
    const SCase cases[] = {
        { "sword, proficiency 2", "ZZSWORD", FALSE, 2,
            "+Weapon Bonus 1+Proficiency 1+STR 1+STREX 0+Melee bonus 0+Racial 0+Effects 0",
            "+Proficiency 2+Melee bonus 0+Effects 0", 3 },
        { "sword, proficiency 0 outside the party", "ZZSWORD", FALSE, 0,
            "+Weapon Bonus 1+Proficiency -4+STR 1+STREX 0+Melee bonus 0+Racial 0+Effects 0",
            "+Proficiency 0+Melee bonus 0+Effects 0", -2 },
        { "sword, proficiency 0 in the party", "ZZSWORD", TRUE, 0,
            "+Weapon Bonus 1+Proficiency -2+STR 1+STREX 0+Melee bonus 0+Racial 0+Effects 0",
            "+Melee bonus 0+Effects 0", 0 },
        { "bow", "ZZBOW", FALSE, 1,
            "+Weapon Bonus 32767+Proficiency 0+Dex 1+Missile 0+Racial 0+Effects 0",
            "+Proficiency 0+Missile 0+Effects 0", 1 },
    };
    for (const SCase& tc : cases) {
        CCreWriter::SCreature cre = CreatureTestBed::Creature(FINISH_ANIMATION);
        CGameSprite* p = tc.bParty ? m_bed.AddPartyMember(cre, CPoint(100, 100)) : m_bed.NewCreature(cre, CPoint(100, 100));
        ASSERT_NE(p, nullptr);
        // The weapon, the selected slot and the selected ability have to agree before UpdateToHit,
        // as the breakdown is made for the selected one.
        Wield(*p, 35, tc.szWeapon);
        p->m_equipment.m_selectedWeapon = 35;
        p->m_equipment.m_selectedWeaponAbility = 0;
        CDerivedStats& s = p->m_derivedStats;
        s.m_nSTR = 18;
        s.m_nDEX = 16;
        // UpdateToHit builds its totals on top of these statistics, so they start at 0 and the
        // expected value is the whole sum.
        s.m_nStat84 = 0;
        s.m_nStat86 = 0;
        // Every proficiency statistic at the case's value.
        for (LONG& n : s.m_anProficiencies) {
            n = tc.nProficiency;
        }
        p->UpdateToHit();
        EXPECT_STREQ(static_cast<const char*>(p->m_sToHitTextMainHand), tc.szExpectedHit) << tc.szName;
        EXPECT_STREQ(static_cast<const char*>(p->m_sDamageTextMainHand), tc.szExpectedDamage) << tc.szName;
        EXPECT_EQ(s.m_nStat84, tc.nExpectedMainHit) << tc.szName;
        // With nothing in the shield slot there is no second weapon, so the off hand gets no text.
        EXPECT_STREQ(static_cast<const char*>(p->m_sToHitTextOffHand), "") << tc.szName;
    }
}

// Slot 35 is selected but empty, so the call itself moves the selection to the fist slot and then
// describes the fist. The selection is therefore changed by a method that otherwise only computes
// numbers.
TEST_F(CGameSpriteFinishTest, NothingWieldedTakesTheFist)
{
    CGameSprite* p = NewCreature(2);
    ASSERT_NE(p, nullptr);
    Wield(*p, 35, nullptr);
    Wield(*p, CGameSprite::SLOT_FIST, "ZZFIST");
    p->m_equipment.m_selectedWeapon = 35;
    // Statistic 170 feeds the to-hit line and 171 the damage line; the different values 2 and 3
    // would show the two being swapped.
    p->m_derivedStats.m_nStat170 = 2;
    p->m_derivedStats.m_nStat171 = 3;
    p->UpdateToHit();
    EXPECT_EQ(p->m_equipment.m_selectedWeapon, CGameSprite::SLOT_FIST);
    // The lines are searched for and not compared whole, as the other parts of the text are of no
    // interest here.
    const std::string sHit = static_cast<const char*>(p->m_sToHitTextMainHand);
    const std::string sDamage = static_cast<const char*>(p->m_sDamageTextMainHand);
    EXPECT_NE(sHit.find("+Fist bonus 2"), std::string::npos) << sHit;
    EXPECT_NE(sDamage.find("+Fist bonus 3"), std::string::npos) << sDamage;
}

// The two hands decide which of the four styles applies, since all four statistics get the same
// level: a second weapon, a shield, nothing in the off hand, or a two-handed weapon.
TEST_F(CGameSpriteFinishTest, FightingStylesAndExtraAttacks)
{
    struct SCase {
        const char* szName;
        const char* szMain;
        const char* szOff;
        LONG nStyleLevel; // statistics 111-114
        SHORT nAttacks;
        LONG nExpectedMainHit;
        LONG nExpectedOffHit;
        SHORT nExpectedAttacks;
        SHORT nExpectedArmorClass;
        SHORT nExpectedAC4;
        LONG nExpectedMainDamage;
    };
    // With two weapons the penalties shrink by level: main hand -4 at style 0 and 0 from style 2
    // on, off hand -8, then -4 at style 2 and -2 at style 3. The attack count is a code and not a
    // plain number: 1 becomes 2, 9 becomes 10, but 5 is the end of one run and 10 leads back to 5.
    const SCase cases[] = {
        // Two weapons, style 0: off hand -8, main hand -4; the off hand adds an attack.
        { "two weapons, style 0", "ZZDAGGER", "ZZDAGGER", 0, 1, -4, -8, 2, 0, 0, 0 },
        { "two weapons, style 2", "ZZDAGGER", "ZZDAGGER", 2, 1, 0, -4, 2, 0, 0, 0 },
        // No attacks stays no attacks.
        { "two weapons, no attacks", "ZZDAGGER", "ZZDAGGER", 3, 0, 0, -2, 0, 0, 0, 0 },
        // Attack count 5 with one more stays 5; 9 with one more becomes 10.
        { "attack count 5 stays", "ZZDAGGER", "ZZDAGGER", 3, 5, 0, -2, 5, 0, 0, 0 },
        { "attack count 9", "ZZDAGGER", "ZZDAGGER", 3, 9, 0, -2, 10, 0, 0, 0 },
        { "attack count 10 wraps to 5", "ZZDAGGER", "ZZDAGGER", 3, 10, 0, -2, 5, 0, 0, 0 },
        // A shield: sword and shield; armour modifier 4 -2 per level.
        { "sword and shield 2", "ZZSWORD", "ZZSHIELD", 2, 1, 1, 0, 1, 0, -4, 0 },
        // One weapon alone: armour class -1 per level.
        { "single weapon 1", "ZZSWORD", nullptr, 1, 1, 1, 0, 1, -1, 0, 0 },
        // A two-handed weapon: damage +1.
        { "two-handed 1", "ZZGREAT", nullptr, 1, 1, 0, 0, 1, 0, 0, 1 },
    };
    for (const SCase& tc : cases) {
        CGameSprite* p = NewCreature(4); // a thief: no extra attacks from WSPATCK
        ASSERT_NE(p, nullptr);
        Wield(*p, 35, tc.szMain);
        // A null name empties the shield slot, which is what makes the single weapon and
        // two-handed cases.
        Wield(*p, CGameSprite::SLOT_SHIELD, tc.szOff);
        p->m_equipment.m_selectedWeapon = 35;
        p->m_equipment.m_selectedWeaponAbility = 0;
        CDerivedStats& s = p->m_derivedStats;
        for (LONG& n : s.m_anProficiencies) {
            n = 0;
        }
        // The array starts at statistic 89, so the styles 111-114 are its elements 22 to 25. This
        // comes after the loop that clears everything, or the levels would be lost.
        for (int n = 111; n <= 114; n++) {
            s.m_anProficiencies[n - 89] = tc.nStyleLevel;
        }
        s.m_nNumberOfAttacks = tc.nAttacks;
        s.m_nArmorClass = 0;
        s.m_nACModifier2 = 0;
        s.m_nStat84 = s.m_nStat85 = s.m_nStat86 = s.m_nStat87 = 0;
        s.m_nSTR = 10;
        p->UpdateToHit();
        const std::string sMainHit = static_cast<const char*>(p->m_sToHitTextMainHand);
        const LONG nWeaponBonus = tc.szMain != nullptr && std::strcmp(tc.szMain, "ZZSWORD") == 0 ? 1 : 0;
        // Both sides drop the sword's own bonus of 1. For a sword row the expected 1 becomes 0 and
        // must equal the statistic less 1; for the other weapons nothing is taken off and the
        // values are compared as they stand.
        EXPECT_EQ(s.m_nStat84 - nWeaponBonus, tc.nExpectedMainHit - (tc.nExpectedMainHit != 0 && nWeaponBonus != 0 ? 1 : 0))
            << tc.szName << ": " << sMainHit;
        EXPECT_EQ(s.m_nStat85, tc.nExpectedOffHit) << tc.szName;
        EXPECT_EQ(s.m_nNumberOfAttacks, tc.nExpectedAttacks) << tc.szName;
        EXPECT_EQ(s.m_nArmorClass, tc.nExpectedArmorClass) << tc.szName;
        EXPECT_EQ(s.m_nACModifier2, tc.nExpectedAC4) << tc.szName;
        EXPECT_EQ(s.m_nStat86, tc.nExpectedMainDamage) << tc.szName;
    }
}

// The reduction is a lookup by attack count, with one of two tables chosen by statistic 185. It
// applies only with state 0x8000 set and statistic 155 at 0; the end of the test takes each
// condition away in turn.
TEST_F(CGameSpriteFinishTest, ReducedAttacksByTable)
{
    // Element a - 1 is the result for a count of a. A count of 4 becomes 8 by the first table and
    // 2 by the second; 0 has no entry and stays 0.
    const SHORT aPlain[10] = { 1, 7, 2, 8, 3, 6, 1, 7, 2, 8 };
    const SHORT aSet[10] = { 6, 1, 7, 2, 8, 6, 1, 7, 2, 8 };
    CGameSprite* p = NewCreature(2);
    ASSERT_NE(p, nullptr);
    CDerivedStats& s = p->m_derivedStats;
    for (SHORT a = 0; a <= 10; a++) {
        for (DWORD n185 : { 0u, 1u }) {
            // The inputs are written anew on each pass, because ReduceAttacks overwrites the count
            // it reads.
            s.m_generalState = 0x8000;
            s.m_nStat155 = 0;
            s.m_nStat185 = n185;
            s.m_nNumberOfAttacks = a;
            p->ReduceAttacks();
            const SHORT nExpected = a == 0 ? 0 : (n185 != 0 ? aSet[a - 1] : aPlain[a - 1]);
            EXPECT_EQ(s.m_nNumberOfAttacks, nExpected) << a << " " << n185;
        }
    }
    // Statistic 155 or no state 0x8000: unchanged.
    s.m_nNumberOfAttacks = 4;
    // A count of 4 is changed by both tables, so finding it still at 4 means that no lookup was
    // made.
    s.m_nStat155 = 1;
    p->ReduceAttacks();
    EXPECT_EQ(s.m_nNumberOfAttacks, 4);
    s.m_nStat155 = 0;
    s.m_generalState = 0;
    p->ReduceAttacks();
    EXPECT_EQ(s.m_nNumberOfAttacks, 4);
}

// ---- levels and class abilities ----

TEST_F(CGameSpriteFinishTest, ClassAbilityColumnsOfALevelChange)
{
    // A fighter of level 3: columns 0-2 are its levels; a cell of the default value and one of
    // another prefix do nothing.
    ParseTable(Rules().m_tCLABFI01,
        "2DA V1.0\n****\n L1 L2 L3 L4\nA GA_ZZONE GA_ZZTWO GA_ZZTHREE GA_ZZFOUR\nB **** XX_ZZNONE **** ****\n");
    struct SCase {
        const char* szName;
        SHORT nDiff;
        BOOL bGain;
        std::vector<std::string> aExpected;
    };
    // At level 3 a difference of 1 takes just the third column, and -1 takes every column up to
    // the level, so ZZFOUR is not granted. Other negative differences and 0 grant nothing. Losing
    // two levels removes columns three and two and leaves ZZONE.
    const SCase cases[] = {
        { "one level gained", 1, TRUE, { "ZZTHREE" } },
        { "every level", -1, TRUE, { "ZZONE", "ZZTWO", "ZZTHREE" } },
        // The abilities of all three levels were granted before.
        { "two levels lost", 2, FALSE, { "ZZONE" } },
        { "another negative difference", -2, TRUE, {} },
        { "no difference", 0, TRUE, {} },
    };
    for (const SCase& tc : cases) {
        CGameSprite* p = NewCreature(2);
        ASSERT_NE(p, nullptr);
        p->m_derivedStats.m_nLevel1 = 3;
        if (tc.bGain) {
            p->GainClassAbilities(2, tc.nDiff, TRUE);
        } else {
            // The creature starts without innate abilities, so all of its levels are granted
            // first; otherwise the loss would have nothing to remove and the case would prove
            // nothing.
            p->GainClassAbilities(2, -1, FALSE);
            p->LoseClassAbilities(2, tc.nDiff);
        }
        EXPECT_EQ(Innate(*p), tc.aExpected) << tc.szName;
    }
}

// For a class with two parts, the old and the new level of each part are compared separately. The
// fighter level is 2 before and after and gives nothing; the thief level goes from 1 to 2 and
// gives the second column of its table, ZZT2.
TEST_F(CGameSpriteFinishTest, AFighterThiefGainingAThiefLevelWalksOnlyTheThiefTable)
{
    ParseTable(Rules().m_tCLABFI01, "2DA V1.0\n****\n L1 L2 L3\nA GA_ZZF1 GA_ZZF2 GA_ZZF3\n");
    ParseTable(Rules().m_tCLABTH01, "2DA V1.0\n****\n L1 L2 L3\nA GA_ZZT1 GA_ZZT2 GA_ZZT3\n");
    CGameSprite* p = NewCreature(9);
    ASSERT_NE(p, nullptr);
    // A copy of the current statistics, so that the levels set below are the only difference
    // between old and new.
    CDerivedStats old(p->m_derivedStats);
    old.m_nLevel1 = 2; // fighter
    old.m_nLevel2 = 1; // thief
    p->m_derivedStats.m_nLevel1 = 2;
    p->m_derivedStats.m_nLevel2 = 2;
    p->AddLevelAbilities(old, FALSE);
    EXPECT_EQ(Innate(*p), (std::vector<std::string> { "ZZT2" }));
}

// Flag 0x200 in the base flags makes class 6 read m_tCLABPA05 in place of m_tCLABPA01. Both tables
// have one ability at level 1, so the single name in the list tells which was read.
TEST_F(CGameSpriteFinishTest, AFallenPaladinTakesTheFallenTable)
{
    ParseTable(Rules().m_tCLABPA01, "2DA V1.0\n****\n L1\nA GA_ZZPAL\n");
    ParseTable(Rules().m_tCLABPA05, "2DA V1.0\n****\n L1\nA GA_ZZFALL\n");
    CGameSprite* p = NewCreature(6);
    ASSERT_NE(p, nullptr);
    p->m_derivedStats.m_nLevel1 = 1;
    p->m_baseStats.m_flags |= 0x200;
    p->GainClassAbilities(6, -1, FALSE);
    EXPECT_EQ(Innate(*p), (std::vector<std::string> { "ZZFALL" }));
}

// The level check of the statistics finishing: only a classed creature in an area that is not a
// party member takes the levels its experience reaches, with their class abilities.
TEST_F(CGameSpriteFinishTest, TheLevelCheckRaisesOnlyCreaturesOutsideTheParty)
{
    ParseTable(Rules().m_tXPLevel, "2DA V1.0\n-1\n 1 2 3 4\nFIGHTER 0 100 200 400\nTHIEF 0 50 100 -1\n");
    ParseTable(Rules().m_tCLABFI01, "2DA V1.0\n****\n L1 L2 L3 L4\nA GA_ZZF1 GA_ZZF2 GA_ZZF3 GA_ZZFOUR\n");
    ParseTable(Rules().m_tCLABTH01, "2DA V1.0\n****\n L1 L2 L3\nA GA_ZZT1 GA_ZZT2 GA_ZZT3\n");
    // Where the creature is made: in the area, in no area, or as a party member. Only the first
    // may be raised by the check.
    enum EWhere { IN_AREA, NO_AREA, PARTY };
    // nArgument of 0xFFFF means that the creature's own experience counts; another value is used
    // in its place, as in the case with 0 experience of its own and 120 given.
    struct SCase {
        const char* szName;
        EWhere eWhere;
        BYTE nClass;
        DWORD nXP;
        DWORD nArgument;
        DWORD nState;
        BOOL bLevelingUp;
        WORD nLevel1;
        WORD nLevel2;
        std::vector<std::string> aInnate;
    };
    // Against the row 0 100 200 400, 250 reaches level 3, 120 reaches level 2 and 99 stays at
    // level 1. The creature already has level 1, so the list holds the abilities of the new levels
    // and not ZZF1. The last four cases have enough experience for level 3 and are held back by
    // the party, the missing area, the dead state or the level-up flag.
    const SCase cases[] = {
        { "two levels from its experience", IN_AREA, 2, 250, 0xFFFF, 0, FALSE, 3, 0, { "ZZF2", "ZZF3" } },
        { "the experience given", IN_AREA, 2, 0, 120, 0, FALSE, 2, 0, { "ZZF2" } },
        { "experience short of a level", IN_AREA, 2, 99, 0xFFFF, 0, FALSE, 1, 0, {} },
        // The thief table stops at its -1.
        // Its thief part changes first.
        { "a fighter-thief raises both parts", IN_AREA, 9, 2000, 0xFFFF, 0, FALSE, 4, 3,
            { "ZZT2", "ZZT3", "ZZF2", "ZZF3", "ZZFOUR" } },
        { "a party member waits for its level-up", PARTY, 2, 250, 0xFFFF, 0, FALSE, 1, 0, {} },
        { "a creature being built", NO_AREA, 2, 250, 0xFFFF, 0, FALSE, 1, 0, {} },
        { "a dead creature", IN_AREA, 2, 250, 0xFFFF, 0x800, FALSE, 1, 0, {} },
        { "a level-up in progress", IN_AREA, 2, 250, 0xFFFF, 0, TRUE, 1, 0, {} },
    };
    for (const SCase& tc : cases) {
        CCreWriter::SCreature cre = CreatureTestBed::Creature(FINISH_ANIMATION);
        cre.nClass = tc.nClass;
        CGameSprite* p = tc.eWhere == PARTY ? m_bed.AddPartyMember(cre, CPoint(100, 100))
            : tc.eWhere == IN_AREA          ? m_bed.AddCreature(cre, CPoint(100, 100))
                                            : m_bed.NewCreature(cre, CPoint(100, 100));
        ASSERT_NE(p, nullptr) << tc.szName;
        // The check raises the base and the derived levels, so both start from the same value. The
        // second level exists for class 9 alone.
        p->m_baseStats.m_level1 = 1;
        p->m_baseStats.m_level2 = tc.nClass == 9 ? 1 : 0;
        p->m_derivedStats.m_nLevel1 = p->m_baseStats.m_level1;
        p->m_derivedStats.m_nLevel2 = p->m_baseStats.m_level2;
        p->m_derivedStats.m_nXP = tc.nXP;
        p->m_derivedStats.m_generalState = tc.nState;
        p->m_bLevelingUp = tc.bLevelingUp;
        // Cleared so that the flag found after the call was raised by the check; it must be set
        // exactly when something was granted.
        p->m_bRefreshStats = FALSE;
        p->CheckForLevelUp(tc.nArgument);
        EXPECT_EQ(p->m_baseStats.m_level1, tc.nLevel1) << tc.szName;
        EXPECT_EQ(p->m_baseStats.m_level2, tc.nLevel2) << tc.szName;
        EXPECT_EQ(p->m_derivedStats.m_nLevel1, tc.nLevel1) << tc.szName;
        EXPECT_EQ(Innate(*p), tc.aInnate) << tc.szName;
        EXPECT_EQ(p->m_bRefreshStats, tc.aInnate.empty() ? FALSE : TRUE) << tc.szName;
        // A second check finds nothing more to give.
        p->CheckForLevelUp(tc.nArgument);
        // The levels are up to date by now, so a repeated check must leave the list as it is; a
        // second grant would show as doubled names.
        EXPECT_EQ(Innate(*p), tc.aInnate) << tc.szName;
    }
}

TEST_F(CGameSpriteFinishTest, LevelUpMemoSchoolKitAndSpecialAbilities)
{
    CCreWriter::SCreature cre = CreatureTestBed::Creature(FINISH_ANIMATION);
    cre.nClass = 1;
    cre.nAlignment = 0x11;
    CGameSprite* p = m_bed.NewCreature(cre, CPoint(100, 100));
    ASSERT_NE(p, nullptr);
    // The hit-point memo: three class indexes; another index reads -1 and writes nothing.
    for (INT n = 0; n < 3; n++) {
        EXPECT_EQ(p->GetLevelUpHPLevel(n), 0) << n;
        p->SetLevelUpHPLevel(n, 7 + n);
    }
    // Index 3 lies just past the end and -1 just before it. The reads below show the neighbours 0
    // and 2 still at 7 and 9, so neither write landed beside the memo.
    p->SetLevelUpHPLevel(3, 99);
    p->SetLevelUpHPLevel(-1, 99);
    EXPECT_EQ(p->GetLevelUpHPLevel(0), 7);
    EXPECT_EQ(p->GetLevelUpHPLevel(2), 9);
    EXPECT_EQ(p->GetLevelUpHPLevel(3), -1);
    EXPECT_EQ(p->GetLevelUpHPLevel(-1), -1);
    for (BYTE b : p->m_aPendingSpellChoices) {
        EXPECT_EQ(b, 0);
    }
    EXPECT_FALSE(p->m_bLevelingUp);

    // The specialist school: bit 0x40 << (school - 1); 0 and 10 are no school.
    p->m_baseStats.m_kitHigh = 0;
    // School 2 is 0x40 << 1 = 0x80. Schools 1 and 9 are valid numbers with other bits, so they
    // answer FALSE for a different reason than 0 and 10 do.
    p->m_baseStats.m_kitLow = 0x80; // school 2
    struct SSchool {
        BYTE nSchool;
        BOOL bExpected;
    };
    for (const SSchool& tc : { SSchool { 0, FALSE }, SSchool { 1, FALSE }, SSchool { 2, TRUE },
             SSchool { 9, FALSE }, SSchool { 10, FALSE } }) {
        EXPECT_EQ(p->HasSchoolKit(tc.nSchool), tc.bExpected) << int(tc.nSchool);
    }

    // The special innate abilities are rebuilt: a lawful good creature's missing picks come from
    // the second column, an unknown innate ability goes.
    p->AddSpell(CResRef("ZZONE"), FALSE);
    // ZZONE was added just before to have something that must go. The whole list is compared, so a
    // leftover ZZONE fails the test just as a missing entry does; each of the three abilities is
    // expected twice.
    p->UpdateSpecialAbilities(0);
    EXPECT_EQ(Innate(*p),
        (std::vector<std::string> { "SPIN101", "SPIN101", "SPIN102", "SPIN102", "SPIN103", "SPIN103" }));
}

TEST_F(CGameSpriteFinishTest, ClassValues)
{
    struct SCase {
        BYTE nClass;
        BYTE nLevel;
        BYTE nExpectedTurning;
    };
    // Class 3 turns at its full level, 4 for 4. Class 6 turns two levels lower: 5 gives 3, and 2
    // gives 0. Class 2 does not turn at all.
    const SCase cases[] = { { 6, 2, 0 }, { 6, 5, 3 }, { 3, 4, 4 }, { 2, 7, 0 } };
    for (const SCase& tc : cases) {
        CGameSprite* p = NewCreature(tc.nClass);
        ASSERT_NE(p, nullptr);
        p->m_derivedStats.m_nLevel1 = tc.nLevel;
        EXPECT_EQ(p->GetTurnUndeadLevel(), tc.nExpectedTurning) << int(tc.nClass) << " " << int(tc.nLevel);
    }
    // Indexed by spell level, for kinds 1 and 2. Level 0 is no real spell level and gets the same
    // answer as the highest one, 18 and 14. Kind 3 needs caster level 1 whatever the spell level.
    const INT aMage[10] = { 18, 1, 3, 5, 7, 9, 12, 14, 16, 18 };
    const INT aPriest[8] = { 14, 1, 3, 5, 7, 9, 11, 14 };
    for (INT n = 0; n < 10; n++) {
        EXPECT_EQ(CGameSprite::GetMinCasterLevel(n, 1), aMage[n]) << n;
        EXPECT_EQ(CGameSprite::GetMinCasterLevel(n, 3), 1) << n;
    }
    for (INT n = 0; n < 8; n++) {
        EXPECT_EQ(CGameSprite::GetMinCasterLevel(n, 2), aPriest[n]) << n;
    }
}

// ---- state queries ----

TEST_F(CGameSpriteFinishTest, DialogStateAndActionsMakeInDialog)
{
    CGameSprite* p = NewCreature(2);
    ASSERT_NE(p, nullptr);
    struct SCase {
        LONG b;
        LONG c;
        SHORT nAction;
        BOOL bInDialog;
        BOOL bFree;
        // A stop of the other side's talking ends the action (talking, or the order to talk).
        BOOL bStopped;
    };
    // State 1, 1 is a dialog in progress; 1, 2 is not, yet the creature is still not free; with a
    // first value of 0 the second does not matter. Actions 8, 137 and 334 count as being in dialog
    // without taking the freedom to act. Action 139 does not count, but is ended by the stop all
    // the same.
    const SCase cases[] = {
        { 0, 0, 0, FALSE, TRUE, FALSE },
        { 1, 1, 0, TRUE, FALSE, FALSE },
        { 1, 2, 0, FALSE, FALSE, FALSE },
        { 0, 1, 0, FALSE, TRUE, FALSE },
        { 0, 0, 8, TRUE, TRUE, TRUE },
        { 0, 0, 137, TRUE, TRUE, TRUE },
        { 0, 0, 334, TRUE, TRUE, TRUE },
        { 0, 0, 3, FALSE, TRUE, FALSE },
        { 0, 0, 139, FALSE, TRUE, TRUE },
    };
    for (const SCase& tc : cases) {
        p->SetDialogState(tc.b, tc.c);
        p->m_curAction.m_actionID = tc.nAction;
        EXPECT_EQ(p->InDialog(), tc.bInDialog) << tc.b << " " << tc.c << " " << tc.nAction;
        EXPECT_EQ(p->IsFreeToAct(), tc.bFree) << tc.b << " " << tc.c << " " << tc.nAction;
        // Called after the two queries, as it may set the action to 0 and they read that action.
        p->StopDialogAction();
        EXPECT_EQ(p->m_curAction.m_actionID, tc.bStopped ? 0 : tc.nAction) << tc.nAction;
    }
    p->SetDialogStateValue(7);
    EXPECT_EQ(p->m_nDialogStateA, 7);
}

// CheckMorale does two things in one call: it limits and steps the value, and it returns FALSE
// when morale is broken. The tick counter decides whether a step is due, so it is set before each
// call.
TEST_F(CGameSpriteFinishTest, MoraleStepsTowardTen)
{
    CGameSprite* p = NewCreature(2);
    ASSERT_NE(p, nullptr);
    CDerivedStats& s = *p->GetActiveStats();
    // Clamped to 20, then one step every 30 passes with a recovery time of 2.
    s.m_nMoraleRecoveryTime = 2;
    // A break value of 0 keeps the first half of the test away from the breaking rule.
    s.m_nMoraleBreak = 0;
    p->m_baseStats.m_morale = 25;
    // Tick 1 is no multiple of 30, so this call clamps 25 to 20 without taking a step as well;
    // tick 30 then brings 19.
    p->m_nAITicks = 1;
    EXPECT_TRUE(p->CheckMorale());
    EXPECT_EQ(p->m_baseStats.m_morale, 20);
    p->m_nAITicks = 30;
    p->CheckMorale();
    EXPECT_EQ(p->m_baseStats.m_morale, 19);
    p->m_baseStats.m_morale = 3;
    p->m_nAITicks = 60;
    p->CheckMorale();
    EXPECT_EQ(p->m_baseStats.m_morale, 4);
    // No recovery time: 10 at once.
    s.m_nMoraleRecoveryTime = 0;
    p->m_baseStats.m_morale = 2;
    p->CheckMorale();
    EXPECT_EQ(p->m_baseStats.m_morale, 10);
    // Broken at or below the break value, unless the creature is not free to act.
    s.m_nMoraleRecoveryTime = 2;
    // Back to a tick without a step: at a multiple of 30 the morale of 5 would move to 6 and no
    // longer be broken.
    p->m_nAITicks = 1;
    s.m_nMoraleBreak = 5;
    p->m_baseStats.m_morale = 5;
    EXPECT_FALSE(p->CheckMorale());
    // State 1, 1 makes the creature not free to act, so the same morale of 5 no longer counts as
    // broken. It is reset below, or the check with 6 would pass for the wrong reason.
    p->SetDialogState(1, 1);
    EXPECT_TRUE(p->CheckMorale());
    p->SetDialogState(0, 0);
    p->m_baseStats.m_morale = 6;
    EXPECT_TRUE(p->CheckMorale());
}

TEST_F(CGameSpriteFinishTest, SearchChanceAndWeaponAbility)
{
    struct SCase {
        BYTE nClass;
        BYTE nRace;
        BYTE nModal;
        LONG nExpected;
    };
    // Class and race both enter the chance, from 5 up to 35 in these rows. Modal state 2 gives 100
    // for a creature of class 2, and class 30 gets the same 5 as class 1.
    const SCase cases[] = { { 1, 1, 0, 5 }, { 4, 2, 0, 35 }, { 2, 5, 0, 15 }, { 3, 4, 0, 20 }, { 2, 1, 2, 100 },
        { 30, 1, 0, 5 } };
    for (const SCase& tc : cases) {
        CGameSprite* p = NewCreature(tc.nClass, tc.nRace);
        ASSERT_NE(p, nullptr);
        p->m_nModalState = tc.nModal;
        EXPECT_EQ(p->GetSearchChance(), tc.nExpected) << int(tc.nClass) << " " << int(tc.nRace);
    }

    struct SKind {
        const char* szWeapon;
        BYTE nRequest;
        BYTE nExpected;
    };
    // With no weapon the answer is 7 whatever was asked, and with the sword 0. The bow turns a
    // request for 0 into 8 but leaves a 3 alone, so the method corrects a request and does not
    // just report the weapon.
    const SKind kinds[] = { { nullptr, 8, 7 }, { nullptr, 0, 7 }, { "ZZSWORD", 8, 0 }, { "ZZSWORD", 0, 0 },
        { "ZZBOW", 8, 8 }, { "ZZBOW", 0, 8 }, { "ZZBOW", 3, 3 } };
    for (const SKind& tc : kinds) {
        CGameSprite* p = NewCreature(2);
        ASSERT_NE(p, nullptr);
        Wield(*p, 35, tc.szWeapon);
        p->m_equipment.m_selectedWeapon = 35;
        p->m_equipment.m_selectedWeaponAbility = 0;
        // The kind is passed by pointer and overwritten, so each case works on a copy.
        BYTE nKind = tc.nRequest;
        p->CheckWeaponAbility(&nKind);
        EXPECT_EQ(nKind, tc.nExpected) << (tc.szWeapon != nullptr ? tc.szWeapon : "none") << " " << int(tc.nRequest);
    }
}

TEST_F(CGameSpriteFinishTest, DialogGreetingByTalkCount)
{
    CGameSprite* pSpeaker = NewCreature(2);
    CGameSprite* pOther = NewCreature(2);
    ASSERT_NE(pSpeaker, nullptr);
    ASSERT_NE(pOther, nullptr);
    // The first talk greets with entry 0 (type 1), later ones with a selection line (type 20).
    SoundSetLines lines;
    pOther->m_baseStats.m_soundSet[0] = lines.Add("Well met.", "ZZGREET");
    pOther->m_baseStats.m_soundSet[26] = lines.Add("Yes?", "ZZSELECT");
    // Called after both entries are in place, since it caches the texts of the sound set as it
    // stands.
    pOther->CacheSoundSetTexts();
    m_bed.Game().m_cOptions.m_nSelectionSoundsFrequency = 3;
    for (DWORD nTalks : { 0u, 1u, 5u }) {
        pOther->m_nTimesTalkedTo = nTalks;
        pOther->m_sndVoice.m_cResRef.SetResRef(CResRef(""), FALSE, FALSE);
        // The speaker starts the talk, but the voice heard is that of the one spoken to, so the
        // sound is read from pOther. Any count above 0 gives the selection line: 1 and 5 behave
        // alike.
        pSpeaker->PlayDialogSound(pOther);
        EXPECT_EQ(std::string(static_cast<const char*>(pOther->m_sndVoice.m_cResRef.GetResRef().GetResRefStr())),
            nTalks == 0 ? "ZZGREET" : "ZZSELECT")
            << nTalks;
    }
}

// Items of type 36 go from every slot the test fills with one, weapon slot and inventory alike,
// while the bow stays. The removed bag in slot 35 was the selected weapon, so the selection must
// fall back to the fist instead of pointing at an empty slot.
TEST_F(CGameSpriteFinishTest, ImportRemovesBagItems)
{
    CGameSprite* p = NewCreature(2);
    ASSERT_NE(p, nullptr);
    Wield(*p, 35, "ZZBAG");
    Wield(*p, 36, "ZZBOW");
    Wield(*p, 20, "ZZBAG");
    Wield(*p, CGameSprite::SLOT_FIST, "ZZFIST");
    p->m_equipment.m_selectedWeapon = 35;
    p->RemoveBagItems();
    EXPECT_EQ(p->m_equipment.m_items[35], nullptr);
    EXPECT_EQ(p->m_equipment.m_items[20], nullptr);
    EXPECT_NE(p->m_equipment.m_items[36], nullptr);
    EXPECT_EQ(p->m_equipment.m_selectedWeapon, CGameSprite::SLOT_FIST);
}

// ---- time compression ----

TEST_F(CGameSpriteFinishTest, CompressTimeRecoversIntoxicationAndMorale)
{
    // Constitution 12 (row 11): 3 points of intoxication an hour.
    std::string sIntox = "2DA V1.0\n0\n A B C\n";
    // Rows are labelled from 1, so the row index is the constitution less 1. Only the middle
    // column is filled, with 3.
    for (int n = 1; n <= 25; n++) {
        sIntox += std::to_string(n) + " 0 3 0\n";
    }
    ParseTable(Rules().m_tIntoxCON, sIntox.c_str());
    struct SCase {
        const char* szName;
        DWORD nTicks;
        BYTE nIntoxication;
        BYTE nMorale;
        DWORD nRecovery;
        BYTE nExpectedIntoxication;
        BYTE nExpectedMorale;
    };
    // An hour is 4500 ticks in whole hours: 8999 is one and costs 3 points, 9000 is two and costs
    // 6, and 108000 is 24, where 72 points stop at 0. For morale, 901 ticks with recovery 10 give
    // 450 / 150 = 3 steps, from 4 to 7. A recovery of 0, which cannot be divided by, sets 10 at
    // once.
    const SCase cases[] = {
        { "a minute changes nothing", 900, 20, 4, 1, 20, 4 },
        // Morale: (ticks / 2) / (recovery x 15) steps.
        { "less than an hour", 901, 20, 4, 10, 20, 7 },
        { "one whole hour", 8999, 20, 4, 10, 17, 10 },
        { "two hours", 9000, 20, 4, 10, 14, 10 },
        { "never below 0", 108000, 20, 4, 10, 0, 10 },
        { "morale falls toward 10", 1000, 0, 15, 10, 0, 12 },
        { "morale stops at 10", 9000, 0, 15, 1, 0, 10 },
        { "no recovery time", 1000, 0, 15, 0, 0, 10 },
    };
    for (const SCase& tc : cases) {
        CGameSprite* p = NewCreature(2);
        ASSERT_NE(p, nullptr);
        p->GetActiveStats()->m_nCON = 12;
        p->GetActiveStats()->m_nMoraleRecoveryTime = tc.nRecovery;
        p->m_baseStats.m_intoxication = tc.nIntoxication;
        p->m_baseStats.m_morale = tc.nMorale;
        const LONG nHour = p->m_nHourCountdown;
        EXPECT_TRUE(p->CompressTime(tc.nTicks)) << tc.szName;
        EXPECT_EQ(p->m_baseStats.m_intoxication, tc.nExpectedIntoxication) << tc.szName;
        EXPECT_EQ(p->m_baseStats.m_morale, tc.nExpectedMorale) << tc.szName;
        // The countdown loses the full number of ticks in every case, even in the one of 900 where
        // nothing else changes. The subtraction is done unsigned, so passing below 0 is well
        // defined.
        EXPECT_EQ(p->m_nHourCountdown, static_cast<LONG>(static_cast<DWORD>(nHour) - tc.nTicks)) << tc.szName;
    }
}

// FALSE tells the caller that the creature is to go. Up to 900 ticks the expiry is not looked at,
// so an expiry of 10 survives; from 901 on it is compared with the world time of 50000, and a
// creature expiring at exactly that time still stays.
TEST_F(CGameSpriteFinishTest, CompressTimeRemovesExpiredCreatures)
{
    m_bed.Game().GetWorldTimer().m_gameTime = 50000;
    struct SCase {
        DWORD nTicks;
        DWORD nExpiry;
        BOOL bExpected;
    };
    const SCase cases[] = { { 900, 10, TRUE }, { 901, 10, FALSE }, { 901, 50000, TRUE }, { 901, 49999, FALSE } };
    for (const SCase& tc : cases) {
        CGameSprite* p = m_bed.AddCreature(CreatureTestBed::Creature(FINISH_ANIMATION), CPoint(100, 100));
        ASSERT_NE(p, nullptr);
        p->m_nExpiryTime = tc.nExpiry;
        EXPECT_EQ(p->CompressTime(tc.nTicks), tc.bExpected) << tc.nTicks << " " << tc.nExpiry;
    }
}

// ---- sprite effects ----

TEST_F(CGameSpriteFinishTest, SpriteEffectLengthsPiecesAndRefusals)
{
    CGameSprite* p = m_bed.AddCreature(CreatureTestBed::Creature(FINISH_ANIMATION), CPoint(100, 100));
    ASSERT_NE(p, nullptr);
    struct SCase {
        const char* szName;
        BYTE nKind;
        BYTE nParam;
        BYTE nExtra;
        BYTE nExpectedTicks; // after the call (a refused start leaves the running effect)
        BOOL bPieces;
        INT nExpectedPieces; // rows x (low - 1 + high)
    };
    // The rows build on each other and run on one creature, so their order matters: the refused
    // starts expect the 9 ticks left by the row before them. Blood with extra 5 lasts 5 + 1 - 2 +
    // 10 = 14. The fires last 12 plus the extra. A sum of 259 must not wrap in the byte that holds
    // it, which would leave 3.
    const SCase cases[] = {
        // Blood: extra + 1 row - 2 + 10 impact frames; no pieces.
        { "large blood", 0, 3, 5, 14, FALSE, 0 },
        // Fire replaces it: 4 rows of flames, spread -2 / 4: 4 slots.
        { "fire, size 0", 1, 0, 0, 12, TRUE, 4 },
        { "fire, size 2", 1, 2, 1, 13, TRUE, 4 },
        // The fire of kind 3: spread 0 / 1: no slots.
        { "fire of kind 3", 3, 1, 0, 12, FALSE, 0 },
        { "blood again, the pieces freed", 0, 7, 0, 9, FALSE, 0 },
        // Refused: kind 4, a size of 3, a blood type of 2; the running effect stays.
        { "kind 4", 4, 0, 0, 9, FALSE, 0 },
        { "fire of size 3", 1, 3, 0, 9, FALSE, 0 },
        { "blood type 2", 0, 2, 0, 9, FALSE, 0 },
        // The sum is taken in 32 bits and held at 255 (250 + 1 - 2 + 10).
        { "sum above 255", 0, 3, 250, 255, FALSE, 0 },
        { "sum of 255", 0, 3, 246, 255, FALSE, 0 },
        { "sum of 254", 0, 3, 245, 254, FALSE, 0 },
    };
    for (const SCase& tc : cases) {
        p->StartSpriteEffect(tc.nKind, tc.nParam, tc.nExtra);
        EXPECT_EQ(p->m_nEffectTicks, tc.nExpectedTicks) << tc.szName;
        EXPECT_EQ(p->m_pEffectPieceFrames != nullptr, tc.bPieces) << tc.szName;
        if (tc.bPieces && p->m_pEffectPieceFrames != nullptr) {
            // For the fire the spread gives -2 - 1 + 4 = 1 slot a row, so four rows make 4 slots.
            // For kind 3 it gives 0 - 1 + 1 = 0, and no array is allocated.
            const INT nPieces = p->m_nEffectPieceRows * (p->m_nEffectPieceSpreadLow - 1 + p->m_nEffectPieceSpreadHigh);
            EXPECT_EQ(nPieces, tc.nExpectedPieces) << tc.szName;
            // Each slot has two bytes, and 0xFF is their starting value before the first update.
            for (INT n = 0; n < nPieces * 2; n++) {
                EXPECT_EQ(p->m_pEffectPieceFrames[n], 0xFF) << tc.szName << " slot byte " << n;
            }
        }
    }
}

TEST_F(CGameSpriteFinishTest, SpriteEffectRunsItsLengthThenFreesItsPieces)
{
    CGameSprite* p = m_bed.AddCreature(CreatureTestBed::Creature(FINISH_ANIMATION), CPoint(100, 100));
    ASSERT_NE(p, nullptr);
    struct SCase {
        const char* szName;
        BYTE nKind;
        BYTE nParam;
        BYTE nExtra;
    };
    const SCase cases[] = { { "blood", 0, 3, 5 }, { "fire", 1, 0, 3 }, { "fire, size 2", 1, 2, 0 } };
    for (const SCase& tc : cases) {
        p->StartSpriteEffect(tc.nKind, tc.nParam, tc.nExtra);
        // Read before the updates begin, since each of them counts this value down by one.
        const INT nLength = p->m_nEffectTicks;
        ASSERT_GT(nLength, 0) << tc.szName;
        INT nUpdates = 0;
        // The limit of 1000 is far above the 255 ticks an effect can last; it ends the loop if the
        // counter should stop falling.
        while (p->m_nEffectTicks > 0 && nUpdates < 1000) {
            p->UpdateOverlays();
            nUpdates++;
        }
        EXPECT_EQ(nUpdates, nLength) << tc.szName;
        // The next update frees the pieces.
        p->UpdateOverlays();
        EXPECT_EQ(p->m_pEffectPieceFrames, nullptr) << tc.szName;
        // The frames and the offsets are two arrays that go together; both pointers must be null
        // after the release, so that the next start does not meet old memory.
        EXPECT_EQ(p->m_pEffectPieceOffsets, nullptr) << tc.szName;
    }
}

// ---- list moves ----

TEST_F(CGameSpriteFinishTest, ListMovesWhileWaitingOnTheAddListAreCounted)
{
    CGameSprite* p = NewCreature(2);
    ASSERT_NE(p, nullptr);
    // In no area and no list: the moves are counted, a front and a back move cancelling.
    struct SStep {
        BOOL bFront;
        SHORT nFront;
        SHORT nBack;
    };
    // Two back moves count up to 2. The next two front moves take them back one at a time, and
    // only the third counts as a front move, so at most one of the counters is above 0.
    const SStep steps[] = { { FALSE, 0, 1 }, { FALSE, 0, 2 }, { TRUE, 0, 1 }, { TRUE, 0, 0 }, { TRUE, 1, 0 } };
    for (const SStep& s : steps) {
        const BOOL bMoved = s.bFront ? p->MoveToFrontList() : p->MoveToBackList();
        // FALSE says that no move was made now, not that the request was lost.
        EXPECT_FALSE(bMoved);
        EXPECT_EQ(p->m_nPendingFrontMoves, s.nFront);
        EXPECT_EQ(p->m_nPendingBackMoves, s.nBack);
    }
}

TEST_F(CGameSpriteFinishTest, ASleepingCreatureLiesDownAndGetsUp)
{
    CGameSprite* p = m_bed.AddCreature(CreatureTestBed::Creature(FINISH_ANIMATION), CPoint(100, 100));
    ASSERT_NE(p, nullptr);
    // One tick takes the new creature from the waiting list into the front list; before that a
    // move would merely be counted.
    m_bed.Tick(1);
    ASSERT_EQ(p->GetVertListType(), CGameObject::LIST_FRONT);
    if (p->GetAnimation() == nullptr || !p->GetAnimation()->CanLieDown()) {
        // An animation that cannot lie down keeps the creature in its list.
        EXPECT_TRUE(p->MoveToBackList());
        EXPECT_EQ(p->GetVertListType(), CGameObject::LIST_FRONT);
        return;
    }
    // The state is set before the move, as the move to the back list is expected to succeed for a
    // sleeping creature whose animation can lie down.
    p->m_derivedStats.m_generalState |= CGameSprite::STATE_SLEEPING;
    EXPECT_TRUE(p->MoveToBackList());
    EXPECT_EQ(p->GetVertListType(), CGameObject::LIST_BACK);
    // Waiting on the back add list: a move now is counted.
    EXPECT_FALSE(p->MoveToFrontList());
    EXPECT_EQ(p->m_nPendingFrontMoves, 1);
    // Six ticks: the unseen creature's update runs in full on one of three of its frames (every
    // second tick).
    m_bed.Tick(6);
    // The counted move has been carried out and its counter used up: the creature is in the front
    // list again without a further call.
    EXPECT_EQ(p->m_nPendingFrontMoves, 0);
    EXPECT_EQ(p->GetVertListType(), CGameObject::LIST_FRONT);
}

} // namespace
