// The stored spells: a contingency's condition, target and icon by its parameters; the sequencer's
// icon; firing every sequencer stored from a spell, and none of another spell's.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CContingency.h"
#include "CGameEffectOpcodes.h"
#include "CMessageFireProjectile.h"
#include "CSplWriter.h"
#include "EffectStatesBed.h"

namespace {

constexpr WORD STORE_CONTINGENCY = 232;
constexpr WORD STORE_SEQUENCER = 256;
constexpr WORD STORE_FIRE_SEQUENCER = 258;
const char* const STORE_STORED_SPELL = "ZZSTSPL";
constexpr WORD STORE_STORED_PROJECTILE = 31;

class CGameEffectContingencyTest : public EffectStatesBed {
protected:
    void SetUp() override
    {
        SSplFile spell;
        spell.nName = 4100;
        SSplAbility ability;
        ability.nMinCasterLevel = 1;
        ability.nRange = 0xFFFF;
        ability.nProjectileType = STORE_STORED_PROJECTILE;
        spell.aAbilities.push_back(ability);
        std::vector<BYTE> bytes;
        std::string sError;
        EXPECT_TRUE(CSplWriter::Build(spell, bytes, sError)) << sError;
        m_bed.Set().Record(STORE_STORED_SPELL, "SPL", bytes);
        EffectStatesBed::SetUp();
    }
    // A storing effect from a spell (the source resource), one spell, lasting a minute.
    static CGameEffect* Store(
        CGameSprite& c, WORD nId, LONG nParam1, LONG nParam2, LONG nParam3, const char* szSource = "ZZSOURCE")
    {
        CGameEffect* p = Make(nId, nParam1, nParam2, CGameEffect::TIMING_DURATION, 60).release();
        p->m_param3 = nParam3;
        p->m_resource = CResRef(STORE_STORED_SPELL);
        p->m_sourceType = 1;
        p->m_sourceResource = CResRef(szSource);
        c.AddEffect(p, 1, TRUE, TRUE);
        return p;
    }
    static const CContingency* First(const CContingencyList& list)
    {
        return list.IsEmpty() ? nullptr : static_cast<const CContingency*>(list.GetHead());
    }
};

} // namespace

// The contingency's condition by m_param2 (10 and 12 give the empty trigger), its target by
// m_param1, its one-shot flag and icon 75 by m_param3, and the spell entry of its spell.
TEST_F(CGameEffectContingencyTest, ContingencyConditionTargetAndIcon)
{
    struct SCase {
        LONG nCondition;
        LONG nTarget;
        LONG nParam3;
        SHORT nTrigger;
        LONG nParameter;
        BYTE nConditionFunction;
        BYTE nTargetFunction;
    };
    const SCase cases[] = {
        { 3, 0, 1, 0x402D, 25, 1, 1 },
        { 1, 1, 0, 0x401C, 0, 12, 15 },
        { 6, 2, 0, 0x4037, 0x4000, 1, 12 },
        { 11, 3, 1, 204, 0, 0, 0 },
        { 10, 0, 0, 0, 0, 0, 1 },
        { 12, 0, 0, 0, 0, 0, 1 },
    };
    for (const SCase& t : cases) {
        SCOPED_TRACE(t.nCondition);
        CGameSprite& c = Add();
        Store(c, STORE_CONTINGENCY, t.nTarget, t.nCondition, t.nParam3);
        Pass(c);
        const CContingency* pRecord = First(c.m_derivedStats.m_contingencies);
        ASSERT_NE(pRecord, nullptr);
        EXPECT_EQ(c.m_derivedStats.m_contingencies.GetCount(), 1);
        EXPECT_EQ(pRecord->m_condition.GetTriggerID(), t.nTrigger);
        EXPECT_EQ(pRecord->m_condition.GetSpecificID(), t.nParameter);
        EXPECT_EQ(pRecord->m_condition.m_triggerCause.m_specialCase[0], t.nConditionFunction);
        EXPECT_EQ(pRecord->m_target.m_specialCase[0], t.nTargetFunction);
        EXPECT_EQ(pRecord->m_spell1, CResRef(STORE_STORED_SPELL));
        EXPECT_EQ(pRecord->m_flags, t.nParam3 != 0 ? CContingency::FLAG_ONE_SHOT : 0u);
        EXPECT_EQ(pRecord->m_effect.m_sourceResource, CResRef("ZZSOURCE"));
        EXPECT_EQ(HasIcon(c, 75), t.nParam3 != 0);
        EXPECT_TRUE(c.m_derivedStats.m_spellEntries.GetCount() == 1);
    }
}

// The sequencer shows icon 92 whatever m_param3, and stores no condition.
TEST_F(CGameEffectContingencyTest, SequencerAlwaysShowsItsIcon)
{
    for (LONG nParam3 : { 0, 1 }) {
        CGameSprite& c = Add();
        Store(c, STORE_SEQUENCER, 0, 0, nParam3);
        Pass(c);
        const CContingency* pRecord = First(c.m_derivedStats.m_sequencers);
        ASSERT_NE(pRecord, nullptr);
        EXPECT_EQ(pRecord->m_condition.GetTriggerID(), 0);
        EXPECT_TRUE(HasIcon(c, 92));
        EXPECT_FALSE(HasIcon(c, 75));
        EXPECT_TRUE(c.m_derivedStats.m_contingencies.IsEmpty());
    }
}

// Opcode 258 fires every sequencer stored from its spell, not only the first, and none of
// another spell's; it ends at once, with or without a target.
TEST_F(CGameEffectContingencyTest, FiringReleasesEverySequencerOfTheSpell)
{
    CGameSprite& c = Add();
    CGameSprite& target = Add(CPoint(300, 200));
    Store(c, STORE_SEQUENCER, 0, 0, 0, "ZZSEQ");
    Store(c, STORE_SEQUENCER, 0, 0, 0, "ZZSEQ");
    Store(c, STORE_SEQUENCER, 0, 0, 0, "ZZOTHER");
    Pass(c);
    Pass(c);
    ClearMessages();

    CGameEffect* pFire = Make(STORE_FIRE_SEQUENCER).release();
    pFire->m_resource = CResRef("ZZSEQ");
    pFire->m_sourceTarget = target.m_id;
    c.AddEffect(pFire, 1, TRUE, TRUE);
    Pass(c);
    EXPECT_EQ(Sent<CMessageFireProjectile>().size(), 2u);
    EXPECT_TRUE(Effects(c, STORE_FIRE_SEQUENCER).empty());
    EXPECT_EQ(c.m_derivedStats.m_sequencers.GetCount(), 3);

    ClearMessages();
    CGameEffect* pNobody = Make(STORE_FIRE_SEQUENCER).release();
    pNobody->m_resource = CResRef("ZZSEQ");
    pNobody->m_sourceTarget = 0x7FFF0000;
    c.AddEffect(pNobody, 1, TRUE, TRUE);
    Pass(c);
    EXPECT_TRUE(Sent<CMessageFireProjectile>().empty());
    EXPECT_TRUE(Effects(c, STORE_FIRE_SEQUENCER).empty());
}
