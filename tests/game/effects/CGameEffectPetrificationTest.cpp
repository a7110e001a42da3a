// Petrification (134), stone to flesh (43) and defrost (14): the stone state and what goes with it
// for the character of slot 0, another party member, a stranger and a member another machine
// controls; the way back, and the arena game's death instead.
#include <string>

#include <gtest/gtest.h>

#include "CGameEffectDeath.h"
#include "CMessageAddAction.h"
#include "CMessageSetPetrification.h"
#include "CMessageSetVariable.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "EffectStatesBed.h"

namespace {

// A figure in false colour: stone greys it.
constexpr WORD STONE_ANIMATION = 0x5000;
constexpr DWORD STATE_STONE = 0x80;
constexpr DWORD STATE_FROZEN = 0x40;
constexpr DWORD STATE_DEAD = 0x800;

class CGameEffectPetrificationTest : public EffectStatesBed {
protected:
    void SetUp() override
    {
        EffectStatesBed::SetUp();
        m_pFirst = &Named("ZZFIRST", TRUE, CPoint(100, 100));
        g_pTessel->cNetwork.m_bSessionOpen = FALSE;
        g_pTessel->cNetwork.m_bSessionHosting = FALSE;
    }
    void TearDown() override
    {
        g_pTessel->cNetwork.m_bSessionOpen = FALSE;
        g_pTessel->cNetwork.m_bSessionHosting = FALSE;
        Game().m_gameSave.m_bArenaMode = FALSE;
        ClearSoundQueue();
        EffectStatesBed::TearDown();
    }

    CGameSprite& Named(const char* szName, BOOL bMember, const CPoint& pos)
    {
        CCreWriter::SCreature cre = CreatureTestBed::Creature(STONE_ANIMATION);
        cre.sScriptName = szName;
        CGameSprite* p = bMember ? m_bed.AddPartyMember(cre, pos) : m_bed.AddCreature(cre, pos);
        EXPECT_NE(p, nullptr);
        p->UpdateEffectsAndStats();
        return *p;
    }
    // Runs the one-shot effect of the id on the creature, as its pass does, and checks it ended.
    static void Run(CGameSprite& c, WORD nId, LONG nSourceId = -1)
    {
        std::unique_ptr<CGameEffect> p = Make(nId);
        p->m_sourceId = nSourceId;
        EXPECT_TRUE(p->ApplyEffect(&c));
        EXPECT_TRUE(p->m_done);
    }
    LONG Counter(CGameSprite& c)
    {
        const CVariable* p
            = Game().GetVariables().FindKey(CString(CGameAIBase::SPRITE_IS_DEAD) + c.GetScriptName());
        return p != nullptr ? p->m_nValue : 0;
    }
    BOOL KickedOut(CGameSprite& c)
    {
        for (CMessageSetVariable* p : Sent<CMessageSetVariable>()) {
            if (p->m_sName == "KickedOut" && p->m_sScope == "LOCALS" && p->m_nValue == 1 && !p->m_nMode
                && p->m_targetId == c.m_id) {
                return TRUE;
            }
        }
        return FALSE;
    }
    BOOL InParty(CGameSprite& c) { return Game().GetCharacterPortraitNum(c.m_id) != -1; }
    // The world screen's party sound queue: emptied, and its death pauses (the 36-tick entry that
    // a loss puts at the head of an empty queue) counted.
    static CPtrList& SoundQueue() { return g_pTavrelTessel->GetScreenWorld()->m_lstSoundSetQueue; }
    static void ClearSoundQueue()
    {
        while (!SoundQueue().IsEmpty()) {
            delete static_cast<CScreenWorld::CSoundSetEntry*>(SoundQueue().RemoveHead());
        }
    }
    static int DeathPauses()
    {
        int n = 0;
        POSITION pos = SoundQueue().GetHeadPosition();
        while (pos != nullptr) {
            const auto* p = static_cast<const CScreenWorld::CSoundSetEntry*>(SoundQueue().GetNext(pos));
            n += p->nObjectId == -1 && p->bStarted && p->nTime == 36 ? 1 : 0;
        }
        return n;
    }

    CGameSprite* m_pFirst = nullptr;
};

} // namespace

// Slot 0 without a session: the death sequence, kept in the party, no "KickedOut"; another member
// controlled here leaves the party with "KickedOut"; a stranger is kicked out with no party
// reaction; a member another machine controls is told to leave and is not greyed here. Each
// turns to stone: 0 hit points, the bit in both words, GENERAL 6 now and at the start, the kill
// counted.
TEST_F(CGameEffectPetrificationTest, PetrificationByWhoTheCreatureIs)
{
    struct Row {
        const char* szWhat;
        const char* szName; // NULL: the character of slot 0
        BOOL bMember;
        BOOL bSession; // a session open
        BOOL bHost; // this machine hosts it
        BOOL bRemote; // owned by another player
        BOOL bDeathSequence;
        BOOL bStaysInParty;
        BOOL bKickedOut;
        BOOL bLeaveAction; // a leave-party action sent to the owner
        BOOL bGreyed;
        int nPartyReactions;
        BOOL bEffectLists; // the other machines told to repeat the stone
    };
    const Row rows[] = {
        { "slot 0, no session", nullptr, TRUE, FALSE, FALSE, FALSE, TRUE, TRUE, FALSE, FALSE, TRUE, 1, FALSE },
        { "slot 0 on a client", nullptr, TRUE, TRUE, FALSE, FALSE, FALSE, TRUE, FALSE, FALSE, TRUE, 1, TRUE },
        { "member controlled here", "ZZMEMBER", TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, TRUE, FALSE, TRUE, 1, FALSE },
        { "member here, hosting", "ZZHOSTED", TRUE, TRUE, TRUE, FALSE, FALSE, FALSE, TRUE, FALSE, TRUE, 1, TRUE },
        { "stranger", "ZZSTRANG", FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, TRUE, FALSE, TRUE, 0, FALSE },
        { "member controlled elsewhere", "ZZREMOTE", TRUE, TRUE, TRUE, TRUE, FALSE, TRUE, TRUE, TRUE, FALSE, 1, FALSE },
    };
    LONG nX = 200;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.szWhat);
        CGameSprite& c = r.szName == nullptr ? *m_pFirst : Named(r.szName, r.bMember, CPoint(nX += 60, 200));
        c.m_bColorRangesDirty = FALSE;
        // Flesh again (slot 0 is turned to stone twice).
        c.m_baseStats.m_generalState &= ~STATE_STONE;
        c.m_derivedStats.m_generalState &= ~STATE_STONE;
        c.m_baseStats.m_hitPoints = 10;
        g_pTessel->cNetwork.m_bSessionOpen = r.bSession;
        g_pTessel->cNetwork.m_bSessionHosting = r.bHost;
        c.m_remotePlayerId = static_cast<LONG>(g_pTessel->cNetwork.GetLocalPlayerID()) + (r.bRemote ? 1 : 0);
        Game().m_bPartyDeath = 0;
        ClearMessages();
        CTestCallLog::Clear();
        ClearSoundQueue();
        const LONG nCounter = Counter(c);

        Run(c, 134);

        EXPECT_EQ(c.m_baseStats.m_hitPoints, 0);
        EXPECT_NE(c.m_baseStats.m_generalState & STATE_STONE, 0u);
        EXPECT_NE(c.m_derivedStats.m_generalState & STATE_STONE, 0u);
        EXPECT_EQ(c.m_typeAI.m_general, 6);
        EXPECT_EQ(c.m_typeAIPersistent.m_general, 6);
        EXPECT_EQ(Game().m_bPartyDeath != 0, r.bDeathSequence);
        EXPECT_EQ(InParty(c), r.bStaysInParty);
        EXPECT_EQ(KickedOut(c), r.bKickedOut);
        EXPECT_EQ(!Sent<CMessageAddAction>().empty(), r.bLeaveAction);
        EXPECT_EQ(c.m_bColorRangesDirty != 0, r.bGreyed);
        EXPECT_EQ(DeathPauses(), r.nPartyReactions);
        const auto lists = Sent<CMessageApplyEffectLists>();
        EXPECT_EQ(lists.size(), r.bEffectLists ? 1u : 0u);
        if (!lists.empty()) {
            EXPECT_EQ(lists[0]->m_bPetrify, 1);
        }
        if (r.bKickedOut && r.bMember && !r.bRemote) {
            EXPECT_EQ(c.m_dialog, CResRef(Game().GetRuleTables().GetPostDialogFile(c.GetScriptName())));
        }
        // The kill is counted (directly for a new counter, through its message otherwise).
        g_pTessel->cNetwork.m_bSessionOpen = FALSE;
        RunMessages();
        EXPECT_EQ(Counter(c), nCounter + 1);
        g_pTessel->cNetwork.m_bSessionOpen = FALSE;
        g_pTessel->cNetwork.m_bSessionHosting = FALSE;
    }
}

// Stone to flesh brings the creature back with 1 hit point and takes the kill back; on flesh it
// only ends; in an arena game it hands over an ordinary death and changes nothing else. Defrost
// thaws only a frozen creature.
TEST_F(CGameEffectPetrificationTest, StoneToFleshArenaAndDefrost)
{
    CGameSprite& c = Named("ZZSTONE", FALSE, CPoint(300, 200));
    const BYTE nGeneral = c.m_typeAI.m_general;
    Run(c, 134);
    const LONG nStoneCounter = Counter(c);

    // The arena: the stone dies instead.
    Game().m_gameSave.m_bArenaMode = TRUE;
    Run(c, 43);
    ASSERT_EQ(Effects(c, CGameEffectDeath::EFFECT_ID, CGameEffectDeath::KIND_NORMAL).size()
            + ((c.m_baseStats.m_generalState & STATE_DEAD) != 0 ? 1u : 0u),
        1u);
    EXPECT_EQ(c.m_baseStats.m_hitPoints, 0);
    EXPECT_EQ(Counter(c), nStoneCounter);

    // Out of the arena, on another stone.
    Game().m_gameSave.m_bArenaMode = FALSE;
    CGameSprite& d = Named("ZZSTONE2", FALSE, CPoint(360, 200));
    Run(d, 134);
    EXPECT_EQ(Counter(d), 1);
    Run(d, 43);
    EXPECT_EQ(d.m_baseStats.m_hitPoints, 1);
    EXPECT_EQ((d.m_baseStats.m_generalState | d.m_derivedStats.m_generalState) & STATE_STONE, 0u);
    EXPECT_EQ(d.m_typeAI.m_general, nGeneral);
    EXPECT_TRUE(d.m_bColorEffectsDirty);
    // The kill is taken back through the variable message.
    RunMessages();
    EXPECT_EQ(Counter(d), 0);
    // Flesh already: nothing.
    d.m_baseStats.m_hitPoints = 7;
    Run(d, 43);
    RunMessages();
    EXPECT_EQ(d.m_baseStats.m_hitPoints, 7);
    EXPECT_EQ(Counter(d), 0);

    // Defrost.
    Run(d, 14);
    EXPECT_EQ(d.m_baseStats.m_hitPoints, 7);
    d.m_derivedStats.m_generalState |= STATE_FROZEN;
    d.m_baseStats.m_hitPoints = 0;
    Run(d, 14);
    EXPECT_EQ(d.m_derivedStats.m_generalState & STATE_FROZEN, 0u);
    EXPECT_EQ(d.m_baseStats.m_hitPoints, 1);
}
