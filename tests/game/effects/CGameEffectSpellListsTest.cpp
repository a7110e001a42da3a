// The spell-list opcodes: memorisation slots by mask and doubled (42, 62); learning against the
// INTMOD chance on an easy game, by a specialist and of an innate spell (147); memorised spells
// lost from the highest level (244) and one restored (261); the spell-level protections, a
// counted one used up through the effect intake and the bounce list, and levels outside 0-9.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CCreatureFileMemorizedSpell.h"
#include "CDerivedStats.h"
#include "CGameEffectOpcodes.h"
#include "CMessageAddEffect.h"
#include "CMessagePlaySound.h"
#include "CRuleTables.h"
#include "CSplWriter.h"
#include "EffectStatesBed.h"
#include "RecordSetBuilder.h"

namespace {

constexpr BYTE LEARN_SCHOOL = 3;
// Kit words: no kit, a specialist of school 3 and one of school 2.
constexpr DWORD KIT_NONE = 0x4000;
constexpr DWORD KIT_SCHOOL_3 = 0x100;
constexpr DWORD KIT_SCHOOL_2 = 0x80;

std::vector<BYTE> LearnSpell(WORD nType, WORD nLevel)
{
    SSplFile spell;
    spell.nSpellType = nType;
    spell.nLevel = nLevel;
    spell.nSchool = LEARN_SCHOOL;
    SSplAbility ability;
    spell.aAbilities.push_back(ability);
    std::vector<BYTE> bytes;
    std::string sError;
    EXPECT_TRUE(CSplWriter::Build(spell, bytes, sError)) << sError;
    return bytes;
}

void ParseTable(C2DArray& table, const std::string& sText)
{
    table.Parse(sText.c_str(), static_cast<int>(sText.size()), FALSE);
}

// Memorised spells of one level: each entry available or cast.
void Memorize(CPtrList& list, const char* szSpell, std::initializer_list<BOOL> aAvailable)
{
    for (BOOL bAvailable : aAvailable) {
        auto* p = new CCreatureFileMemorizedSpell();
        p->m_spellId = CResRef(szSpell);
        p->m_flags = bAvailable ? CCreatureFileMemorizedSpell::FLAG_MEMORIZED : 0;
        list.AddTail(p);
    }
}

std::vector<BOOL> Available(CPtrList& list)
{
    std::vector<BOOL> a;
    POSITION pos = list.GetHeadPosition();
    while (pos != nullptr) {
        const auto* p = static_cast<const CCreatureFileMemorizedSpell*>(list.GetNext(pos));
        a.push_back((p->m_flags & CCreatureFileMemorizedSpell::FLAG_MEMORIZED) != 0);
    }
    return a;
}

class CGameEffectSpellListsTest : public EffectStatesBed {
protected:
    void SetUp() override
    {
        m_bed.Set().Record("ZZLMAGE", "SPL", LearnSpell(1, 2));
        m_bed.Set().Record("ZZLINN", "SPL", LearnSpell(4, 1));
        EffectStatesBed::SetUp();
    }
};

} // namespace

// 42 and 62: a mask adds m_param1 slots to the levels of its bits that have slots (both words);
// m_param2 0 doubles the first m_param1 levels, at most all of them.
TEST_F(CGameEffectSpellListsTest, MemorizationSlotsByMaskAndDoubled)
{
    CGameSprite& c = Add();
    const struct {
        const char* szCase;
        WORD nId;
        LONG nParam1;
        LONG nParam2;
        std::vector<WORD> aAfter; // slots of the levels that start at 3, 3, 0, 3 ... (level 3 has none)
    } aCases[] = {
        { "mage mask 5 (levels 1 and 3)", 42, 2, 5, { 5, 3, 0, 3, 3, 3, 3, 3, 3 } },
        { "mage mask 6 (levels 2 and 3)", 42, 2, 6, { 3, 5, 0, 3, 3, 3, 3, 3, 3 } },
        { "mage doubled, 20 levels asked", 42, 20, 0, { 6, 6, 0, 6, 6, 6, 6, 6, 6 } },
        { "mage doubled, 2 levels", 42, 2, 0, { 6, 6, 0, 3, 3, 3, 3, 3, 3 } },
        { "priest mask 5", 62, 2, 5, { 5, 3, 0, 3, 3, 3, 3 } },
        { "priest doubled, 20 levels asked", 62, 20, 0, { 6, 6, 0, 6, 6, 6, 6 } },
    };
    for (const auto& k : aCases) {
        SCOPED_TRACE(k.szCase);
        CCreatureFileMemorizedSpellLevel* pLevels
            = k.nId == 42 ? c.m_derivedStats.m_memorizationMage : c.m_derivedStats.m_memorizationPriest;
        for (size_t n = 0; n < k.aAfter.size(); n++) {
            pLevels[n].m_nMemorizable = n == 2 ? 0 : 3;
            pLevels[n].m_nMemorizableAfterEffects = n == 2 ? 0 : 3;
        }
        auto p = Make(k.nId, k.nParam1, k.nParam2);
        EXPECT_TRUE(p->ApplyEffect(&c));
        EXPECT_FALSE(p->m_done);
        for (size_t n = 0; n < k.aAfter.size(); n++) {
            EXPECT_EQ(pLevels[n].m_nMemorizable, k.aAfter[n]) << n;
            EXPECT_EQ(pLevels[n].m_nMemorizableAfterEffects, k.aAfter[n]) << n;
        }
    }
}

// 147: on an easy game (negative difficulty) the roll is 1, so an INTMOD chance of 1 learns and 0
// does not; a specialist gains 15 on its own school and loses 15 on another; an innate spell is
// always added, and an ally earns the party the XPBonus experience (row 2, column level - 1).
TEST_F(CGameEffectSpellListsTest, LearnSpellByChanceKitAndType)
{
    CRuleTables& rules = Game().GetRuleTables();
    ParseTable(rules.m_tXPBonus, "2DA V1.0\n0\n     L1 L2\nR0   1 1\nR1   1 1\nR2   100 200\n");
    Game().m_cOptions.m_nDifficultyMultiplier = -1;
    CGameSprite& c = AddMember();
    const struct {
        const char* szCase;
        const char* szSpell;
        INT nChance;
        DWORD nKit;
        BOOL bLearned;
    } aCases[] = {
        { "chance 1 on an easy game", "ZZLMAGE", 1, KIT_NONE, TRUE },
        { "chance 0 on an easy game", "ZZLMAGE", 0, KIT_NONE, FALSE },
        { "own school: -14 + 15", "ZZLMAGE", -14, KIT_SCHOOL_3, TRUE },
        { "another school: 16 - 15", "ZZLMAGE", 16, KIT_SCHOOL_2, TRUE },
        { "another school: 15 - 15", "ZZLMAGE", 15, KIT_SCHOOL_2, FALSE },
        { "innate at chance 0", "ZZLINN", 0, KIT_SCHOOL_2, TRUE },
    };
    for (const auto& k : aCases) {
        SCOPED_TRACE(k.szCase);
        std::string sTable = "2DA V1.0\n0\n     CHANCE\n";
        for (int n = 0; n <= 25; n++) {
            sTable += std::to_string(n) + "    " + std::to_string(k.nChance) + "\n";
        }
        ParseTable(rules.m_tINTMOD, sTable);
        c.RemoveSpell(CResRef(k.szSpell));
        c.SetKit(k.nKit);
        ClearMessages();
        auto p = Make(147);
        p->m_resource = CResRef(k.szSpell);
        EXPECT_TRUE(p->ApplyEffect(&c));
        EXPECT_TRUE(p->m_done);
        const BOOL bInnate = std::string(k.szSpell) == "ZZLINN";
        const CCreatureFileKnownSpell* pKnown = bInnate ? c.GetKnownSpellInnate(0, 0) : c.GetKnownSpellMage(1, 0);
        EXPECT_EQ(pKnown != nullptr, k.bLearned != FALSE);
        // The party's share: the cell, ten percent more, for the one member.
        std::vector<LONG> aExperience;
        for (CMessageAddEffect* pMessage : Sent<CMessageAddEffect>()) {
            if (pMessage->m_pEffect != nullptr && pMessage->m_pEffect->m_effectId == 104) {
                aExperience.push_back(pMessage->m_pEffect->m_param1);
            }
        }
        const std::vector<LONG> aExpected = k.bLearned ? std::vector<LONG>({ bInnate ? 110 : 220 }) : std::vector<LONG>();
        EXPECT_EQ(aExperience, aExpected);
    }
    Game().m_cOptions.m_nDifficultyMultiplier = 0;
}

// 244 takes available mage spells from level 9 down: with 3 to take, both of level 9 and the
// first of level 8. 261 from 5 restores the one cast spell, found at level 2, and refreshes the
// bar; a priest start above 7 is held at 7.
TEST_F(CGameEffectSpellListsTest, MemorizedSpellsLostAndRestored)
{
    CGameSprite& c = Add();
    Memorize(c.m_memorizedSpellsMage[8], "ZZNINE", { TRUE, TRUE });
    Memorize(c.m_memorizedSpellsMage[7], "ZZEIGHT", { TRUE, TRUE });
    Memorize(c.m_memorizedSpellsMage[6], "ZZSEVEN", { TRUE });
    auto pLose = Make(244, 3);
    EXPECT_TRUE(pLose->ApplyEffect(&c));
    EXPECT_TRUE(pLose->m_done);
    EXPECT_EQ(Available(c.m_memorizedSpellsMage[8]), std::vector<BOOL>({ FALSE, FALSE }));
    EXPECT_EQ(Available(c.m_memorizedSpellsMage[7]), std::vector<BOOL>({ FALSE, TRUE }));
    EXPECT_EQ(Available(c.m_memorizedSpellsMage[6]), std::vector<BOOL>({ TRUE }));

    CGameSprite& mage = Add(CPoint(300, 200));
    Memorize(mage.m_memorizedSpellsMage[6], "ZZSEVEN", { FALSE });
    Memorize(mage.m_memorizedSpellsMage[3], "ZZFOUR", { TRUE });
    Memorize(mage.m_memorizedSpellsMage[1], "ZZTWO", { TRUE, FALSE, FALSE });
    CTestCallLog::Clear();
    auto pRestore = Make(261, 5, 0);
    EXPECT_TRUE(pRestore->ApplyEffect(&mage));
    EXPECT_TRUE(pRestore->m_done);
    EXPECT_EQ(Available(mage.m_memorizedSpellsMage[6]), std::vector<BOOL>({ FALSE }));
    EXPECT_EQ(Available(mage.m_memorizedSpellsMage[1]), std::vector<BOOL>({ TRUE, TRUE, FALSE }));
    const std::string sBar = "CGameSprite::UpdateButtonArray " + std::to_string(mage.m_id) + " 255";
    EXPECT_EQ(CTestCallLog::Count(sBar.c_str()), 1);

    Memorize(mage.m_memorizedSpellsPriest[6], "ZZPSEVEN", { FALSE });
    auto pPriest = Make(261, 12, 1);
    EXPECT_TRUE(pPriest->ApplyEffect(&mage));
    EXPECT_EQ(Available(mage.m_memorizedSpellsPriest[6]), std::vector<BOOL>({ TRUE }));

    // A kind of list other than mage (0) and priest (1) restores nothing and ends.
    Memorize(mage.m_memorizedSpellsPriest[0], "ZZPONE", { FALSE });
    auto pOdd = Make(261, 5, 2);
    EXPECT_TRUE(pOdd->ApplyEffect(&mage));
    EXPECT_TRUE(pOdd->m_done);
    EXPECT_EQ(Available(mage.m_memorizedSpellsPriest[0]), std::vector<BOOL>({ FALSE }));
    EXPECT_EQ(Available(mage.m_memorizedSpellsMage[1]), std::vector<BOOL>({ TRUE, TRUE, FALSE }));
}

// A counted protection of level 2 with a budget of 3 spell levels: each refused effect of power 2
// goes to the bounce list, whose processing takes 2 off the budget; at -1 the protection ends at
// its next application and its end plays "EFF_E02". The flag form (199) and the counted forms
// show their icons; 200 with a budget of 0 ends at once.
TEST_F(CGameEffectSpellListsTest, CountedLevelProtectionUsedUpAndEnded)
{
    CGameSprite& c = Add();
    CGameSprite& sender = Add(CPoint(300, 200));
    CGameEffect* pProtection = Give(c, 200, 3, 2, CGameEffect::TIMING_DURATION, 60);
    ASSERT_NE(pProtection, nullptr);
    Pass(c);
    EXPECT_TRUE(c.GetActiveStats()->m_spellLevelCountA[2].m_nFlag);
    EXPECT_EQ(c.GetActiveStats()->m_spellLevelCountA[2].m_nAmount, 3);
    EXPECT_TRUE(HasIcon(c, CGameEffectOp200::ICON));
    for (LONG nLeft : { 1, -1 }) {
        SCOPED_TRACE(nLeft);
        std::unique_ptr<CGameEffect> pIncoming = Make(17, 5);
        pIncoming->m_power = 2;
        pIncoming->m_sourceId = sender.m_id;
        BYTE aSaves[5] = { 0, 0, 0, 0, 0 };
        BYTE nResist = 0;
        BYTE nProbability = 50;
        EXPECT_FALSE(pIncoming->CheckImmunity(&c, aSaves, &nResist, &nProbability));
        EXPECT_FALSE(c.m_lstBounce.IsEmpty());
        c.m_lstBounce.Process(&c);
        EXPECT_EQ(pProtection->m_param1, nLeft);
        if (nLeft > 0) {
            Pass(c);
            EXPECT_TRUE(Holds(c, pProtection));
        }
    }
    ClearMessages();
    Pass(c);
    EXPECT_TRUE(Effects(c, 200).empty());
    EXPECT_FALSE(c.GetActiveStats()->m_spellLevelCountA[2].m_nFlag);
    const auto aSounds = Sent<CMessagePlaySound>();
    ASSERT_EQ(aSounds.size(), 1u);
    EXPECT_EQ(aSounds[0]->m_sound, CResRef("EFF_E02"));
    EXPECT_EQ(aSounds[0]->m_targetId, c.m_id);
    EXPECT_EQ(aSounds[0]->m_callerId, c.m_id);

    auto pNone = Make(200, 0, 2);
    EXPECT_TRUE(pNone->ApplyEffect(&c));
    EXPECT_TRUE(pNone->m_done);
    EXPECT_FALSE(c.m_derivedStats.m_spellLevelCountA[2].m_nFlag);

    for (WORD nId : { 199, 201, 259 }) {
        SCOPED_TRACE(nId);
        c.m_lstPortraitIcons.clear();
        auto p = nId == 199 ? Make(nId, 4) : Make(nId, 5, 4);
        EXPECT_TRUE(p->ApplyEffect(&c));
        EXPECT_FALSE(p->m_done);
        const SHORT nIcon = nId == 259 ? CGameEffectOp259::ICON : CGameEffectOp199::ICON;
        EXPECT_TRUE(HasIcon(c, nIcon));
        const CDerivedStats& s = c.m_derivedStats;
        if (nId == 199) {
            EXPECT_TRUE(s.m_bSpellLevelImmunity[4]);
        } else {
            const CDerivedStats::SSpellLevelCount& r = nId == 201 ? s.m_spellLevelCountB[4] : s.m_spellLevelCountC[4];
            EXPECT_TRUE(r.m_nFlag);
            EXPECT_EQ(r.m_nAmount, 5);
        }
    }
}

// Levels outside 0-9 write nothing into the per-level arrays and show no icon; the effects go on
// as the duration says.
TEST_F(CGameEffectSpellListsTest, ProtectionLevelsOutsideTheArrays)
{
    CGameSprite& c = Add();
    for (LONG nLevel : { -1, 10 }) {
        for (WORD nId : { 199, 200, 201, 259 }) {
            SCOPED_TRACE(std::to_string(nId) + " at level " + std::to_string(nLevel));
            c.m_derivedStats.Clear();
            c.m_lstPortraitIcons.clear();
            auto p = nId == 199 ? Make(nId, nLevel) : Make(nId, 5, nLevel);
            EXPECT_TRUE(p->ApplyEffect(&c));
            EXPECT_FALSE(p->m_done);
            EXPECT_TRUE(c.m_lstPortraitIcons.empty());
            const CDerivedStats& s = c.m_derivedStats;
            for (int n = 0; n < CDerivedStats::SPELL_LEVELS; n++) {
                EXPECT_FALSE(s.m_bSpellLevelImmunity[n]);
                EXPECT_FALSE(s.m_spellLevelCountA[n].m_nFlag);
                EXPECT_FALSE(s.m_spellLevelCountB[n].m_nFlag);
                EXPECT_FALSE(s.m_spellLevelCountC[n].m_nFlag);
            }
        }
    }
}
