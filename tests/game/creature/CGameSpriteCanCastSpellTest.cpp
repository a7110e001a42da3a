// CGameSprite::CanCastSpell: an available memorised copy in the list of the spell's kind and
// level; a spell that does not exist, a cast copy, another level, a disabled kind and silence
// (but for the four spells cast without words) answer FALSE; and the party test that asks it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAITrigger.h"
#include "CCreatureFileMemorizedSpell.h"
#include "CDerivedStats.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CSplWriter.h"
#include "CreatureTestBed.h"
#include "RecordSetBuilder.h"

namespace {

constexpr WORD CAN_CAST_ANIMATION = 0x7F01;
constexpr DWORD CAN_CAST_STATE_SILENCED = 0x1000;

// Takes the level as counted from 1, while the fixture's lists are indexed from 0: a mage spell
// built with level 2 belongs in m_memorizedSpellsMage[1].
std::vector<BYTE> CanCastSpellOf(WORD nType, WORD nLevel)
{
    SSplFile spell;
    spell.nName = 4100;
    spell.nSpellType = nType;
    spell.nLevel = nLevel;
    SSplAbility ability;
    ability.nMinCasterLevel = 1;
    spell.aAbilities.push_back(ability);
    std::vector<BYTE> bytes;
    std::string sError;
    // EXPECT rather than ASSERT, because a fatal gtest assertion can't be used in a function that
    // returns a value. A failed build is reported with sError and the bytes are still returned.
    EXPECT_TRUE(CSplWriter::Build(spell, bytes, sError)) << sError;
    return bytes;
}

class CGameSpriteCanCastSpellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Set().Record("SPWI302", "SPL", CanCastSpellOf(1, 2)); // mage level 2
        m_bed.Set().Record("ZZPRIE3", "SPL", CanCastSpellOf(2, 3)); // priest level 3
        m_bed.Set().Record("SPIN649", "SPL", CanCastSpellOf(4, 1)); // innate
        m_bed.Set().Record("ZZMAGE10", "SPL", CanCastSpellOf(1, 10)); // no such mage level
        m_bed.Build();
        m_pSprite = m_bed.AddCreature(CreatureTestBed::Creature(CAN_CAST_ANIMATION), CPoint(100, 96));
        // A fatal failure in SetUp keeps the test body from running, so the body can use m_pSprite
        // without checking it.
        ASSERT_NE(m_pSprite, nullptr);
    }

    // The list holds raw pointers, so each entry allocated here stays alive until Clear deletes
    // it. An unavailable copy is still added, with no flags set, which is how a spell already cast
    // looks.
    static void Memorise(CPtrList& list, const char* szName, BOOL bAvailable)
    {
        auto* p = new CCreatureFileMemorizedSpell();
        p->m_spellId = CResRef(szName);
        p->m_flags = bAvailable ? CCreatureFileMemorizedSpell::FLAG_MEMORIZED : 0;
        list.AddTail(p);
    }

    // Removes each entry before deleting it, so the list never keeps a dangling pointer. An empty
    // list is left as it is.
    static void Clear(CPtrList& list)
    {
        while (!list.IsEmpty()) {
            delete static_cast<CCreatureFileMemorizedSpell*>(list.RemoveHead());
        }
    }

    CreatureTestBed m_bed;
    CGameSprite* m_pSprite = nullptr;
};

} // namespace

TEST_F(CGameSpriteCanCastSpellTest, AnAvailableCopyOfItsKindAndLevel)
{
    // The values index aLists in the loop below, so both must keep the same order. NONE picks the
    // null entry there, and nothing is memorised.
    enum EList { MAGE_2, MAGE_3, PRIEST_3, INNATE, NONE };
    const struct {
        const char* szCase;
        const char* szSpell;
        EList eList;
        BOOL bAvailable;
        DWORD nState;
        INT nDisabled; // kind disabled in the statistics (0 mage, 1 priest, 2 innate), -1 none
        BOOL bResult;
    } aCases[] = {
        { "mage spell at its level", "SPWI302", MAGE_2, TRUE, 0, -1, TRUE },
        { "cast copy", "SPWI302", MAGE_2, FALSE, 0, -1, FALSE },
        { "another level's list", "SPWI302", MAGE_3, TRUE, 0, -1, FALSE },
        { "priest spell", "ZZPRIE3", PRIEST_3, TRUE, 0, -1, TRUE },
        { "innate ability", "SPIN649", INNATE, TRUE, 0, -1, TRUE },
        { "no spell resource", "ZZNONE", MAGE_2, TRUE, 0, -1, FALSE },
        { "level beyond the lists", "ZZMAGE10", MAGE_2, TRUE, 0, -1, FALSE },
        { "mage spells disabled", "SPWI302", MAGE_2, TRUE, 0, 0, FALSE },
        { "priest spells disabled do not stop a mage", "SPWI302", MAGE_2, TRUE, 0, 1, TRUE },
        { "innate abilities disabled", "SPIN649", INNATE, TRUE, 0, 2, FALSE },
        { "silenced", "SPWI302", MAGE_2, TRUE, CAN_CAST_STATE_SILENCED, -1, FALSE },
        { "silenced, a spell without words", "SPIN649", INNATE, TRUE, CAN_CAST_STATE_SILENCED, -1, TRUE },
        { "nothing memorised", "SPWI302", NONE, TRUE, 0, -1, FALSE },
    };
    CDerivedStats* pStats = m_pSprite->GetActiveStats();
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        // The creature is shared by all rows, so a copy left from one row could answer for the
        // next. These are the four lists that the rows can fill.
        Clear(m_pSprite->m_memorizedSpellsMage[1]);
        Clear(m_pSprite->m_memorizedSpellsMage[2]);
        Clear(m_pSprite->m_memorizedSpellsPriest[2]);
        Clear(m_pSprite->m_memorizedSpellsInnate[0]);
        CPtrList* aLists[] = { &m_pSprite->m_memorizedSpellsMage[1], &m_pSprite->m_memorizedSpellsMage[2],
            &m_pSprite->m_memorizedSpellsPriest[2], &m_pSprite->m_memorizedSpellsInnate[0], nullptr };
        if (aLists[c.eList] != nullptr) {
            // Another available spell goes in first. The search has to pass it to find the right
            // one, and in the "cast copy" row its availability must not count for the spell asked
            // about.
            Memorise(*aLists[c.eList], "ZZOTHER", TRUE);
            Memorise(*aLists[c.eList], c.szSpell, c.bAvailable);
        }
        pStats->m_generalState = c.nState;
        // Rewrites all three flags in each row, which also clears what the row before set. With
        // nDisabled -1 no index matches and every kind stays enabled.
        for (INT i = 0; i < 3; i++) {
            pStats->m_bSpellTypeDisabled[i] = i == c.nDisabled ? 1 : 0;
        }
        // Both sides are compared with FALSE first, so any nonzero answer counts as TRUE.
        EXPECT_EQ(m_pSprite->CanCastSpell(c.szSpell) != FALSE, c.bResult != FALSE);
        // The creature's own trigger 0x4031 asks the same of the spell it names.
        CAITrigger canCast(0x4031, 0);
        canCast.m_string1 = c.szSpell;
        EXPECT_EQ(m_pSprite->EvaluateStatusTrigger(canCast) != FALSE, c.bResult != FALSE);
        // The party test asks the same of every member, by spell number (2302 is "SPWI302").
        if (c.szSpell == std::string("SPWI302")) {
            m_bed.Game().m_nCharacters = 1;
            m_bed.Game().m_characterPortraits[0] = m_pSprite->m_id;
            EXPECT_EQ(
                m_pSprite->EvaluateStatusTrigger(CAITrigger(0x40DA, 2302)) != FALSE, c.bResult != FALSE);
            // Empties the party again, so the next row starts without members.
            m_bed.Game().m_nCharacters = 0;
        }
    }
}
