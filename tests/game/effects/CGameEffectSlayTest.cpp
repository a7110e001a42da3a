// Slay (55), death by type (238), death below 60 (209) and raise dead (32): which creatures the
// slaying opcodes hand a death to, and of which kind; who raise dead brings back, where, and what
// it takes back.
#include <string>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGameEffectDeath.h"
#include "CMessageSetVariable.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "EffectStatesBed.h"

namespace {

constexpr DWORD RAISE_STATE_DEAD = 0x800;
constexpr DWORD RAISE_STATE_STONE = 0x80;
constexpr DWORD RAISE_STATE_EXPLODING = 0x100;

class CGameEffectSlayTest : public EffectStatesBed {
protected:
    void SetUp() override
    {
        EffectStatesBed::SetUp();
        m_pFirst = &Named("ZZFIRST", TRUE, CPoint(100, 100));
    }

    CGameSprite& Named(const char* szName, BOOL bMember, const CPoint& pos)
    {
        CCreWriter::SCreature cre = CreatureTestBed::Creature(ANIMATION);
        cre.sScriptName = szName;
        CGameSprite* p = bMember ? m_bed.AddPartyMember(cre, pos) : m_bed.AddCreature(cre, pos);
        EXPECT_NE(p, nullptr);
        p->UpdateEffectsAndStats();
        return *p;
    }
    // Runs the effect on the creature as its pass does; the effect's result.
    static BOOL Run(CGameSprite& c, WORD nId, LONG nParam1 = 0, LONG nParam2 = 0, BOOL bDone = TRUE)
    {
        std::unique_ptr<CGameEffect> p = Make(nId, nParam1, nParam2);
        const BOOL bResult = p->ApplyEffect(&c);
        EXPECT_EQ(p->m_done != 0, bDone != 0);
        return bResult;
    }
    // Dead as the death effect leaves a creature, with the state of the last pass to match.
    static void MarkDead(CGameSprite& c, DWORD nState = RAISE_STATE_DEAD)
    {
        c.m_baseStats.m_generalState |= nState;
        c.m_derivedStats.m_generalState |= nState;
        c.m_tempStats.m_generalState |= nState;
        c.m_baseStats.m_hitPoints = 0;
    }
    void SetGlobal(const CString& sName, LONG nValue)
    {
        CVariable v;
        for (int n = 0; n < sName.GetLength() && n < 32; n++) {
            v.m_name[n] = sName[n];
        }
        v.m_nValue = nValue;
        Game().GetVariables().AddKey(v);
    }
    LONG Global(const CString& sName)
    {
        const CVariable* p = Game().GetVariables().FindKey(sName);
        return p != nullptr ? p->m_nValue : -999;
    }

    CGameSprite* m_pFirst = nullptr;
};

} // namespace

// The death handed over, seen in what it leaves after the creature's pass: the ordinary death
// (0 hit points, dead) for slay and death below 60, the collapsing one (exploding state) for death
// by type; nothing on a failed test or an unknown field.
TEST_F(CGameEffectSlayTest, SlayByTypeAndHitPoints)
{
    struct Row {
        const char* szWhat;
        WORD nId;
        LONG nParam1;
        LONG nParam2;
        SHORT nHitPoints;
        BYTE nAlign;
        BOOL bDies;
        DWORD nState; // the state bits of the death
    };
    const Row rows[] = {
        { "slay by GENERAL, any value", 55, 0, 3, 10, 0x11, TRUE, RAISE_STATE_DEAD },
        { "slay by GENERAL, another value", 55, 2, 3, 10, 0x11, FALSE, 0 },
        { "slay with field 9", 55, 0, 9, 10, 0x11, FALSE, 0 },
        { "death by type, ALIGN 0x30 on 0x33", 238, 0x30, 8, 10, 0x33, TRUE, RAISE_STATE_DEAD | RAISE_STATE_EXPLODING },
        { "death by type, ALIGN 0x30 on 0x21", 238, 0x30, 8, 10, 0x21, FALSE, 0 },
        { "death below 60 at 59", 209, 0, 0, 59, 0x11, TRUE, RAISE_STATE_DEAD },
        { "death below 60 at 60", 209, 0, 0, 60, 0x11, FALSE, 0 },
    };
    // With gore on, the collapsing death keeps its own state.
    Game().m_cOptions.m_gore = 1;
    LONG nX = 140;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.szWhat);
        CGameSprite& c = Named("ZZTARGET", FALSE, CPoint(nX += 40, 240));
        c.m_baseStats.m_hitPoints = r.nHitPoints;
        c.m_typeAI.m_general = 1;
        c.m_typeAI.m_align = r.nAlign;
        EXPECT_TRUE(Run(c, r.nId, r.nParam1, r.nParam2));
        if (!r.bDies) {
            EXPECT_TRUE(Effects(c, CGameEffectDeath::EFFECT_ID).empty());
        }
        Pass(c);
        EXPECT_EQ(c.m_baseStats.m_generalState & (RAISE_STATE_DEAD | RAISE_STATE_EXPLODING), r.nState);
    }
}

// Raise dead: a dead creature stands with 1 hit point and its counters down by one; a stoned
// stranger is left as it is; a stoned member that is not dead only has its portrait redrawn; a
// dead member in no area enters the area of slot 0 beside it, facing it.
TEST_F(CGameEffectSlayTest, RaiseDead)
{
    // A dead stranger; its counter above 0 goes down through a message.
    CGameSprite& dead = Named("ZZDEAD", FALSE, CPoint(300, 200));
    MarkDead(dead);
    const CString sDead = CString(CGameAIBase::SPRITE_IS_DEAD) + "ZZDEAD";
    SetGlobal(sDead, 2);
    ClearMessages();
    EXPECT_TRUE(Run(dead, 32));
    RunMessages();
    EXPECT_EQ(dead.m_baseStats.m_hitPoints, 1);
    EXPECT_EQ((dead.m_baseStats.m_generalState | dead.m_derivedStats.m_generalState) & RAISE_STATE_DEAD, 0u);
    EXPECT_EQ(dead.m_nSequence, CGameSprite::SEQ_READY);
    EXPECT_TRUE(dead.m_bMoveToFrontList);
    EXPECT_FALSE(dead.m_bMoveToBackList);
    EXPECT_EQ(Global(sDead), 1);

    // A dead creature whose counter is 0 sends nothing for it.
    CGameSprite& other = Named("ZZOTHER", FALSE, CPoint(340, 200));
    MarkDead(other);
    SetGlobal(CString(CGameAIBase::SPRITE_IS_DEAD) + "ZZOTHER", 0);
    ClearMessages();
    Run(other, 32);
    EXPECT_TRUE(Sent<CMessageSetVariable>().empty());
    EXPECT_EQ(other.m_baseStats.m_hitPoints, 1);

    // A stoned (and dead) stranger: untouched.
    CGameSprite& stone = Named("ZZSTONE", FALSE, CPoint(380, 200));
    MarkDead(stone, RAISE_STATE_DEAD | RAISE_STATE_STONE);
    stone.m_bRefreshState = FALSE;
    Run(stone, 32);
    EXPECT_EQ(stone.m_baseStats.m_hitPoints, 0);
    EXPECT_NE(stone.m_baseStats.m_generalState & RAISE_STATE_DEAD, 0u);
    EXPECT_FALSE(stone.m_bRefreshState);

    // A stoned member that is not dead passes the first test and only refreshes.
    CGameSprite& member = Named("ZZMEMBER", TRUE, CPoint(420, 200));
    member.m_baseStats.m_generalState |= RAISE_STATE_STONE;
    member.m_tempStats.m_generalState |= RAISE_STATE_STONE;
    member.m_baseStats.m_hitPoints = 0;
    member.m_bRefreshState = FALSE;
    Run(member, 32);
    EXPECT_EQ(member.m_baseStats.m_hitPoints, 0);
    EXPECT_NE(member.m_baseStats.m_generalState & RAISE_STATE_STONE, 0u);
    EXPECT_TRUE(member.m_bRefreshState);

    // A dead member in no area: beside the character of slot 0, facing it.
    CGameSprite& away = Named("ZZAWAY", TRUE, CPoint(600, 400));
    MarkDead(away);
    away.RemoveFromArea();
    ASSERT_EQ(away.GetArea(), nullptr);
    // While that character cannot be had, the effect waits with the creature unchanged.
    const LONG idFirst = Game().m_characters[0];
    Game().m_characters[0] = -1;
    EXPECT_FALSE(Run(away, 32, 0, 0, FALSE));
    Game().m_characters[0] = idFirst;
    EXPECT_NE(away.m_baseStats.m_generalState & RAISE_STATE_DEAD, 0u);
    EXPECT_EQ(away.m_baseStats.m_hitPoints, 0);
    EXPECT_EQ(away.GetArea(), nullptr);
    EXPECT_TRUE(Run(away, 32));
    EXPECT_EQ(away.GetArea(), m_pFirst->GetArea());
    EXPECT_EQ(away.m_baseStats.m_hitPoints, 1);
    EXPECT_LE(std::abs(away.m_pos.x - m_pFirst->m_pos.x), 16 * 3);
    EXPECT_LE(std::abs(away.m_pos.y - m_pFirst->m_pos.y), 12 * 3);
    EXPECT_EQ((away.m_pos.x - 8) % 16, 0);
    EXPECT_EQ((away.m_pos.y - 6) % 12, 0);
    EXPECT_EQ(away.m_nDirection, away.GetDirectionTo(m_pFirst->m_pos));
    EXPECT_EQ(away.m_nSequence, CGameSprite::SEQ_READY);
}
