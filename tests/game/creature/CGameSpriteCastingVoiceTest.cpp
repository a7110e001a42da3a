// CGameSprite: the casting chant by voice, kind and graphics; the glow or sparkle for the casting
// time; the casting effects by target type; the completion sound.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameEffect.h"
#include "CGameSprite.h"
#include "CItemEffectWriter.h"
#include "CMessageAddEffect.h"
#include "CMessageHandler.h"
#include "CMessagePlaySound.h"
#include "COmnGame.h"
#include "CSpell.h"
#include "CSplWriter.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "ErrLogCapture.h"
#include "RecordSetBuilder.h"

namespace {

// The lowest bit of the animation id takes part in the choice of voice: with the same male mage
// spell the even id gives CHA_MM01 and the odd one CHA_SM01.
constexpr WORD VOICE_ANIMATION_EVEN = 0x7F00;
constexpr WORD VOICE_ANIMATION_ODD = 0x7F01;

// Makes the bytes of a single effect. The array starts zeroed, and only id, target type and the
// first parameter are set away from the writer's defaults.
ItemEffectBytes VoiceBlock(WORD nId, BYTE nTarget)
{
    CItemEffectWriter::SItemEffect e;
    e.effectId = nId;
    e.target = nTarget;
    e.param1 = 1;
    ItemEffectBytes a {};
    CItemEffectWriter::WriteTo(e, a.data());
    return a;
}

// The casting effects and the completion sound belong to the spell, the casting speed to its
// single ability. Ability 0 is therefore the only valid index for these spells.
std::vector<BYTE> VoiceSpell(WORD nType, WORD nGraphics, WORD nSpeed,
    const std::vector<ItemEffectBytes>& aCasting = {}, const char* szCompletion = "")
{
    SSplFile spell;
    spell.nSpellType = nType;
    spell.nCastingGraphics = nGraphics;
    spell.sCompletionSound = szCompletion;
    spell.aCasting = aCasting;
    SSplAbility a;
    a.nCastingSpeed = nSpeed;
    spell.aAbilities.push_back(a);
    std::vector<BYTE> bytes;
    std::string sError;
    EXPECT_TRUE(CSplWriter::Build(spell, bytes, sError)) << sError;
    return bytes;
}

// A test calls Start first, because the creature pointers are null and no spell is recorded until
// then.
class CGameSpriteCastingVoiceTest : public ::testing::Test {
protected:
    // Builds the bed with the spells ZZV0, ZZV1, ... in that order, and the two creatures.
    void Start(const std::vector<std::vector<BYTE>>& aSpells)
    {
        // The position in the list becomes the number in the name, so a test can walk its cases
        // and cast spell n for case n.
        for (size_t n = 0; n < aSpells.size(); n++) {
            m_bed.Set().Record("ZZV" + std::to_string(n), "SPL", aSpells[n]);
        }
        // Silent waves under the chant names that the cases expect, and under the completion
        // sound's name.
        for (const char* szWave : { "CHA_FM01", "CHA_SM01", "CHA_MM01", "CHA_SP07", "CHA_MP04", "ZZDONE" }) {
            m_bed.Set().Record(szWave, "WAV", CreatureTestBed::SilentWave());
        }
        m_bed.Build();
        m_pCaster = m_bed.AddCreature(CreatureTestBed::Creature(VOICE_ANIMATION_EVEN), CPoint(100, 96));
        // The second creature is built from the same data as the caster, so it is of the caster's
        // kind, and it stands 96 to the right.
        m_pOther = m_bed.AddCreature(CreatureTestBed::Creature(VOICE_ANIMATION_EVEN), CPoint(196, 96));
        ASSERT_NE(m_pCaster, nullptr);
        ASSERT_NE(m_pOther, nullptr);
        // Drops whatever was queued while the creatures were added.
        Messages().clear();
    }

    // The queue is global and owns its messages, so clearing it destroys them.
    std::vector<std::unique_ptr<CMessage>>& Messages()
    {
        return g_pTavrelTessel->m_cMessageHandler.m_lMessages;
    }

    // Picks the added effects out of the queue in their order. The pointers are borrowed and
    // dangle after Messages().clear(); the subtype check comes before the cast because the queue
    // holds messages of other types as well.
    std::vector<CMessageAddEffect*> AddEffects()
    {
        std::vector<CMessageAddEffect*> a;
        for (auto& p : Messages()) {
            if (p->GetMsgSubType() == CMessageAddEffect::SUBTYPE) {
                a.push_back(static_cast<CMessageAddEffect*>(p.get()));
            }
        }
        return a;
    }

    // Casts spell ZZVn at the other creature.
    void Cast(size_t n)
    {
        // The queue and the sound's name are emptied before the cast, so what AddEffects and Chant
        // report afterwards comes from this cast alone.
        CSpell spell(CResRef(("ZZV" + std::to_string(n)).c_str()));
        Messages().clear();
        m_pCaster->m_sndSpell.m_cResRef.SetResRef(CResRef(), FALSE, FALSE);
        m_pCaster->ApplyCastingEffects(&spell, 0, m_pOther->GetPos());
    }

    // Gives the name last set on the caster's spell sound, or an empty string after a reset. The
    // text is copied into the returned string before the temporaries it is read from are gone.
    std::string Chant() { return m_pCaster->m_sndSpell.m_cResRef.GetResRef().GetTerminated().c_str(); }

    CreatureTestBed m_bed;
    CGameSprite* m_pCaster = nullptr;
    CGameSprite* m_pOther = nullptr;
};

// The chant's letters and the glow by voice, kind, speed and graphics; invisibility and the
// switched-off glows keep only the chant.
TEST_F(CGameSpriteCastingVoiceTest, ChantAndGlow)
{
    // Effect 140 carries the graphics number in its second parameter, while the sparkles use
    // effect 41 with a colour of their own in the first. Speed 0 silences the chant but keeps the
    // glow; graphics 0 and 35 give neither.
    const struct {
        const char* szCase;
        BYTE nGender;
        WORD nAnimation;
        WORD nType;
        WORD nSpeed;
        WORD nGraphics;
        BOOL bInvisible;
        BOOL bGlowsOff;
        const char* szChant;
        WORD nGlowId; // 0: no glow
        LONG nParam1;
        LONG nParam2;
    } aCases[] = {
        { "female mage, speed 5", 2, VOICE_ANIMATION_EVEN, 1, 5, 13, FALSE, FALSE, "CHA_FM01", 140, 0, 13 },
        { "female mage, speed 2", 2, VOICE_ANIMATION_EVEN, 1, 2, 13, FALSE, FALSE, "CHA_SM01", 140, 0, 13 },
        { "male", 1, VOICE_ANIMATION_EVEN, 1, 5, 13, FALSE, FALSE, "CHA_MM01", 140, 0, 13 },
        { "gender 3", 3, VOICE_ANIMATION_EVEN, 2, 5, 9, FALSE, FALSE, "CHA_SP07", 140, 0, 9 },
        { "odd animation id", 1, VOICE_ANIMATION_ODD, 1, 5, 13, FALSE, FALSE, "CHA_SM01", 140, 0, 13 },
        { "priest, graphics 16", 1, VOICE_ANIMATION_EVEN, 2, 5, 16, FALSE, FALSE, "CHA_MP04", 140, 0, 16 },
        { "priest sparkle 20, speed 4", 1, VOICE_ANIMATION_EVEN, 2, 4, 20, FALSE, FALSE, "", 41, 4, 3 },
        { "sparkle 31", 1, VOICE_ANIMATION_EVEN, 1, 4, 31, FALSE, FALSE, "", 41, 11, 3 },
        { "speed 0", 2, VOICE_ANIMATION_EVEN, 1, 0, 13, FALSE, FALSE, "", 140, 0, 13 },
        { "graphics 0", 2, VOICE_ANIMATION_EVEN, 1, 5, 0, FALSE, FALSE, "", 0, 0, 0 },
        { "graphics 35", 2, VOICE_ANIMATION_EVEN, 1, 5, 35, FALSE, FALSE, "", 0, 0, 0 },
        { "invisible caster", 2, VOICE_ANIMATION_EVEN, 1, 5, 13, TRUE, FALSE, "CHA_FM01", 0, 0, 0 },
        { "glows switched off", 2, VOICE_ANIMATION_EVEN, 1, 5, 13, FALSE, TRUE, "CHA_FM01", 0, 0, 0 },
    };
    // The spells of all cases are made first, since Start records them before it builds the bed,
    // once for the whole test.
    std::vector<std::vector<BYTE>> aSpells;
    for (const auto& c : aCases) {
        aSpells.push_back(VoiceSpell(c.nType, c.nGraphics, c.nSpeed));
    }
    Start(aSpells);
    COmnGame& game = m_bed.Game();
    size_t n = 0;
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        // The same caster serves every case, so gender, animation, state and the glow option are
        // all written anew each time, also when a case uses the plain value.
        m_pCaster->m_typeAI.m_gender = c.nGender;
        m_pCaster->GetAnimation()->m_animationID = c.nAnimation;
        m_pCaster->GetActiveStats()->m_generalState = c.bInvisible ? 0x10 : 0;
        game.m_cOptions.m_bDisableCastingGlows = c.bGlowsOff;
        // Read before the cast, because the glow's end is an absolute game time counted from this
        // moment.
        const DWORD nNow = game.m_worldTime.m_gameTime.load();
        Cast(n++);
        EXPECT_EQ(Chant(), c.szChant);
        const auto aAdded = AddEffects();
        // A fatal check, so that aAdded[0] below is not read from an empty list.
        ASSERT_EQ(aAdded.size(), c.nGlowId != 0 ? 1u : 0u);
        if (c.nGlowId != 0) {
            const CGameEffect* pGlow = aAdded[0]->m_pEffect;
            EXPECT_EQ(aAdded[0]->m_targetId, m_pCaster->m_id);
            EXPECT_EQ(pGlow->m_effectId, c.nGlowId);
            EXPECT_EQ(pGlow->m_param1, c.nParam1);
            EXPECT_EQ(pGlow->m_param2, c.nParam2);
            // The end is ten ticks for each point of speed plus 4: speed 5 ends at now + 54, and
            // speed 0 still lasts 4 ticks.
            EXPECT_EQ(pGlow->m_duration, nNow + 10 * c.nSpeed + 4);
        }
    }
    // Puts the caster's state and the game's option back to their plain values after the last
    // case, which leaves the glows switched off.
    m_pCaster->GetActiveStats()->m_generalState = 0;
    game.m_cOptions.m_bDisableCastingGlows = 0;
}

// The casting effects reach the caster (1, 9), everybody (4, 5 here: nobody is in the party), all
// but the caster (8), the caster's kind (7); target type 2 is dropped with one log line, any
// other type silently. Graphics 0: no glow, the casting effects act all the same.
TEST_F(CGameSpriteCastingVoiceTest, CastingEffectsByTargetType)
{
    // Effects are compared by who receives them, so the list is empty both for the logged type 2
    // and for the types dropped silently.
    const struct {
        BYTE nTarget;
        std::vector<LONG> aReached; // 0 the caster, 1 the other
        int nLogLines;
    } aCases[] = {
        { 1, { 0 }, 0 },
        { 9, { 0 }, 0 },
        { 4, { 0, 1 }, 0 },
        { 5, { 0, 1 }, 0 },
        { 8, { 1 }, 0 },
        { 7, { 0, 1 }, 0 },
        { 2, {}, 1 },
        { 0, {}, 0 },
        { 10, {}, 0 },
    };
    std::vector<std::vector<BYTE>> aSpells;
    for (const auto& c : aCases) {
        // Graphics 0 keeps the glow out of the queue, so every added effect found after the cast
        // must be the casting effect 17.
        aSpells.push_back(VoiceSpell(1, 0, 5, { VoiceBlock(17, c.nTarget) }));
    }
    Start(aSpells);
    size_t n = 0;
    for (const auto& c : aCases) {
        SCOPED_TRACE(static_cast<int>(c.nTarget));
        // The count is taken before the cast and compared after the queue is cleared: an effect
        // that a dropped target type left behind would show up as a difference.
        const LONG nBefore = CGameEffect::GetInstanceCount();
        ErrLogCapture log;
        Cast(n++);
        std::vector<LONG> aReached;
        for (CMessageAddEffect* p : AddEffects()) {
            EXPECT_EQ(p->m_pEffect->m_effectId, 17u);
            EXPECT_EQ(p->m_pEffect->m_sourceId, m_pCaster->m_id);
            aReached.push_back(p->m_targetId == m_pCaster->m_id ? 0 : 1);
        }
        // Sorted because the order in which the creatures are reached is not part of the check.
        std::sort(aReached.begin(), aReached.end());
        EXPECT_EQ(aReached, c.aReached);
        EXPECT_EQ(log.NewLines(), c.nLogLines);
        // The messages hold the effects, so they have to go before the instances are counted.
        Messages().clear();
        EXPECT_EQ(CGameEffect::GetInstanceCount(), nBefore);
    }
}

// The completion sound goes through the same sound member as the chant, which is why Chant can
// read it here.
TEST_F(CGameSpriteCastingVoiceTest, CompletionSound)
{
    Start({ VoiceSpell(1, 13, 5, {}, "ZZDONE") });
    CSpell spell(CResRef("ZZV0"));
    m_pCaster->PlaySpellCompletionSound(&spell, 0);
    EXPECT_EQ(Chant(), "ZZDONE");
    // A missing ability or spell does nothing.
    m_pCaster->m_sndSpell.m_cResRef.SetResRef(CResRef(), FALSE, FALSE);
    // The spell has a single ability, so index 1 names none.
    m_pCaster->PlaySpellCompletionSound(&spell, 1);
    m_pCaster->PlaySpellCompletionSound(nullptr, 0);
    m_pCaster->ApplyCastingEffects(nullptr, 0, CPoint(0, 0));
    // One check covers the three calls above: had one of them set a sound, the name would no
    // longer be empty.
    EXPECT_EQ(Chant(), "");
    // The peers hear the chant; this machine plays it itself.
    CMessagePlaySound message(CResRef("ZZDONE"), 1, 1, 4, 1, FALSE);
    EXPECT_EQ(message.GetCommType(), CMessage::COMM_OTHERS);
}

} // namespace
