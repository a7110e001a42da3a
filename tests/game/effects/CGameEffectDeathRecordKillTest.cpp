// CGameEffectDeath::RecordKill: the death counters in the game's and the area's variables, and the
// four triggers of a death (the killer, the victim, the onlookers and the party).
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAITrigger.h"
#include "CGameArea.h"
#include "CGameEffectDeath.h"
#include "CGameSprite.h"
#include "CMessageHandler.h"
#include "CMessageSetTrigger.h"
#include "CMessageSetVariable.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "CreatureTestBed.h"

namespace {

class CGameEffectDeathRecordKillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Build();
        ClearMessages();
    }
    void TearDown() override { ClearMessages(); }

    COmnGame& Game() { return m_bed.Game(); }
    static void ClearMessages() { g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear(); }
    static CCreWriter::SCreature Named(const char* szName, BYTE nGender = 1)
    {
        CCreWriter::SCreature cre = CreatureTestBed::Creature(0x7F01);
        cre.sScriptName = szName;
        cre.nGender = nGender;
        return cre;
    }
    static void AddVariable(CVariableHash& table, const std::string& sName, LONG nValue)
    {
        CVariable v;
        std::copy_n(sName.begin(), std::min<size_t>(sName.size(), sizeof(v.m_name)), v.m_name);
        v.m_nValue = nValue;
        table.AddKey(v);
    }
    LONG Global(const char* szName)
    {
        CVariable* p = Game().GetVariables().FindKey(CString(szName));
        return p != nullptr ? p->m_nValue : -999;
    }
    static std::vector<CMessageSetVariable*> Variables()
    {
        std::vector<CMessageSetVariable*> out;
        for (auto& p : g_pTavrelTessel->m_cMessageHandler.m_lMessages) {
            if (auto* pMessage = dynamic_cast<CMessageSetVariable*>(p.get())) {
                out.push_back(pMessage);
            }
        }
        return out;
    }
    struct Trigger {
        SHORT nId;
        LONG caller;
        LONG target;
        LONG nValue;
        BYTE nCauseGeneral;
    };
    static std::vector<Trigger> Triggers()
    {
        std::vector<Trigger> out;
        for (auto& p : g_pTavrelTessel->m_cMessageHandler.m_lMessages) {
            if (auto* t = dynamic_cast<CMessageSetTrigger*>(p.get())) {
                out.push_back({ t->m_trigger.m_triggerID, t->m_sourceId, t->m_targetId,
                    t->m_trigger.m_specificID, t->m_trigger.m_triggerCause.m_general });
            }
        }
        return out;
    }
    static int Count(const std::vector<Trigger>& triggers, SHORT nId, LONG target)
    {
        return static_cast<int>(std::count_if(triggers.begin(), triggers.end(),
            [&](const Trigger& t) { return t.nId == nId && t.target == target; }));
    }

    CreatureTestBed m_bed;
};

} // namespace

// The "SPRITE_IS_DEAD" counter: an existing counter at -2 becomes 1 after a death (the message adds
// 3); a first death creates it at 1 at once; an undo of a creature without a counter creates it at
// 0; an undo of a counter at 1 takes it to 0; a creature dead, frozen or stone changes no counter.
TEST_F(CGameEffectDeathRecordKillTest, DeathCounters)
{
    struct Case {
        const char* szName;
        LONG nBefore; // -999: no counter
        BOOL bUndo;
        DWORD nState;
        LONG nSent; // -999: no message
        BOOL bAdd;
        LONG nAfter;
    };
    const Case cases[] = {
        { "ZZNEG", -2, FALSE, 0, 3, TRUE, 1 },
        { "ZZFIRST", -999, FALSE, 0, 1, FALSE, 1 },
        { "ZZUNDONE", -999, TRUE, 0, 0, FALSE, 0 },
        { "ZZUNDOONE", 1, TRUE, 0, -1, TRUE, 0 },
        { "ZZUNDONEG", -2, TRUE, 0, 2, TRUE, 0 },
        { "ZZTWICE", 4, FALSE, 0, 1, TRUE, 5 },
        { "ZZDEAD", 4, FALSE, 0x800, -999, TRUE, 4 },
        { "ZZFROZEN", 4, FALSE, 0x40, -999, TRUE, 4 },
        { "ZZSTONE", -999, FALSE, 0x80, -999, TRUE, -999 },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        ClearMessages();
        CGameSprite* p = m_bed.AddCreature(Named(c.szName), CPoint(100 + 30 * n++, 200));
        ASSERT_NE(p, nullptr);
        p->m_baseStats.m_generalState = c.nState;
        const std::string sName = std::string("SPRITE_IS_DEAD") + c.szName;
        if (c.nBefore != -999) {
            AddVariable(Game().GetVariables(), sName, c.nBefore);
        }
        CGameEffectDeath::RecordKill(p, -1, c.bUndo);
        const auto sent = Variables();
        if (c.nSent == -999) {
            EXPECT_TRUE(sent.empty());
        } else {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0]->m_sScope, "GLOBAL");
            EXPECT_EQ(sent[0]->m_sName, sName.c_str());
            EXPECT_EQ(sent[0]->m_nValue, c.nSent);
            EXPECT_EQ(sent[0]->m_nMode, c.bAdd);
        }
        m_bed.Tick();
        EXPECT_EQ(Global(sName.c_str()), c.nAfter);
    }
}

// A party member's death also counts under its character slot; the area's "EXTRACOUNT" variable of
// the victim's GENDER goes down by one, only when the area defines it (GENDER 9 has none), and up
// by one for an undo.
TEST_F(CGameEffectDeathRecordKillTest, SlotAndAreaCounters)
{
    CGameSprite* pProtagonist = m_bed.AddPartyMember(Named("ZZHERO"), CPoint(100, 100));
    ASSERT_NE(pProtagonist, nullptr);
    CGameSprite* pMember = m_bed.AddPartyMember(Named("ZZFRIEND"), CPoint(130, 100));
    ASSERT_NE(pMember, nullptr);
    CGameEffectDeath::RecordKill(pMember, -1, FALSE);
    m_bed.Tick();
    EXPECT_EQ(Global("SPRITE_IS_DEADZZFRIEND"), 1);
    EXPECT_EQ(Global("SPRITE_IS_DEADPLAYER1"), 1);

    CVariableHash& area = m_bed.Area().m_variables;
    AddVariable(area, "EXTRACOUNT", 5);
    AddVariable(area, "EXTRACOUNT2", 5);
    AddVariable(area, "EXTRACOUNT10", 5);
    const CString sArea = m_bed.Area().m_resRef.GetResRefStr();
    struct Case {
        BYTE nGender;
        BOOL bUndo;
        LONG nCounter; // the creature's "SPRITE_IS_DEAD" counter before; -999: none
        const char* szVariable; // NULL: no change
        LONG nChange;
        LONG nAfter;
    };
    const Case cases[] = {
        { 8, FALSE, -999, "EXTRACOUNT", -1, 4 },
        { 9, FALSE, -999, nullptr, 0, 0 },
        { 10, FALSE, -999, "EXTRACOUNT2", -1, 4 },
        { 11, FALSE, -999, nullptr, 0, 0 }, // EXTRACOUNT3 is not defined in the area
        { 18, FALSE, -999, "EXTRACOUNT10", -1, 4 },
        { 1, FALSE, -999, nullptr, 0, 0 },
        { 8, TRUE, 1, "EXTRACOUNT", 1, 5 },
        // The increment a negative counter changed is carried on to the area's counter, and so is
        // the 0 of an undo that made its counter.
        { 8, FALSE, -2, "EXTRACOUNT", -3, 2 },
        { 8, TRUE, -999, "EXTRACOUNT", 0, 2 },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nGender) + (c.bUndo ? " undo" : ""));
        ClearMessages();
        const std::string sScriptName = "ZZG" + std::to_string(n);
        CGameSprite* p = m_bed.AddCreature(Named(sScriptName.c_str(), c.nGender), CPoint(200 + 20 * n, 300));
        n++;
        ASSERT_NE(p, nullptr);
        if (c.nCounter != -999) {
            AddVariable(Game().GetVariables(), "SPRITE_IS_DEAD" + sScriptName, c.nCounter);
        }
        CGameEffectDeath::RecordKill(p, -1, c.bUndo);
        int nAreaMessages = 0;
        for (CMessageSetVariable* v : Variables()) {
            if (v->m_sScope == sArea) {
                nAreaMessages++;
                if (c.szVariable != nullptr) {
                    EXPECT_EQ(v->m_sName, c.szVariable);
                }
                EXPECT_EQ(v->m_nValue, c.nChange);
                EXPECT_TRUE(v->m_nMode);
            }
        }
        EXPECT_EQ(nAreaMessages, c.szVariable != nullptr ? 1 : 0);
        m_bed.Tick();
        if (c.szVariable != nullptr) {
            EXPECT_EQ(area.FindKey(CString(c.szVariable))->m_nValue, c.nAfter);
        }
    }
}

// The four triggers: 75 to the killer with the victim's experience value and a dead cause, 37 to
// the victim from the killer (or from itself without one), 74 to everyone in the victim's sight,
// 136 to every party member, the victim included. A victim dead already gives no 75 but 37 and 74
// still; an undo sends nothing.
TEST_F(CGameEffectDeathRecordKillTest, TheFourTriggers)
{
    CGameSprite* pHero = m_bed.AddPartyMember(Named("ZZHERO"), CPoint(100, 100));
    CGameSprite* pVictim = m_bed.AddPartyMember(Named("ZZVICTIM"), CPoint(130, 100));
    CGameSprite* pKiller = m_bed.AddCreature(Named("ZZKILLER"), CPoint(160, 110));
    CGameSprite* pFar = m_bed.AddCreature(Named("ZZFAR"), CPoint(600, 480));
    ASSERT_TRUE(pHero != nullptr && pVictim != nullptr && pKiller != nullptr && pFar != nullptr);
    pVictim->m_nVisualRange = 4; // 192 pixels of sight
    pVictim->m_baseStats.m_xpValue = 650;

    CGameEffectDeath::RecordKill(pVictim, pKiller->m_id, FALSE);
    std::vector<Trigger> t = Triggers();
    ASSERT_EQ(Count(t, 75, pKiller->m_id), 1);
    for (const Trigger& x : t) {
        if (x.nId == 75) {
            EXPECT_EQ(x.caller, pVictim->m_id);
            EXPECT_EQ(x.nValue, 650);
            EXPECT_EQ(x.nCauseGeneral, 3);
        }
        if (x.nId == 37) {
            EXPECT_EQ(x.caller, pKiller->m_id);
        }
        if (x.nId == 74) {
            EXPECT_EQ(x.caller, pVictim->m_id);
            EXPECT_EQ(x.nCauseGeneral, 3);
        }
    }
    EXPECT_EQ(Count(t, 37, pVictim->m_id), 1);
    for (CGameSprite* p : { pHero, pVictim, pKiller }) {
        EXPECT_EQ(Count(t, 74, p->m_id), 1) << p->GetScriptName();
    }
    EXPECT_EQ(Count(t, 74, pFar->m_id), 0);
    EXPECT_EQ(Count(t, 136, pHero->m_id), 1);
    EXPECT_EQ(Count(t, 136, pVictim->m_id), 1);
    EXPECT_EQ(Count(t, 136, pKiller->m_id), 0);

    // Without a killer the victim tells itself.
    ClearMessages();
    CGameEffectDeath::RecordKill(pKiller, -1, FALSE);
    t = Triggers();
    EXPECT_EQ(Count(t, 37, pKiller->m_id), 1);
    EXPECT_EQ(std::count_if(t.begin(), t.end(), [](const Trigger& x) { return x.nId == 75; }), 0);
    EXPECT_EQ(Count(t, 136, pHero->m_id), 0) << "the killer is no party member";

    // A victim dead already.
    ClearMessages();
    pVictim->m_baseStats.m_generalState |= 0x800;
    CGameEffectDeath::RecordKill(pVictim, pKiller->m_id, FALSE);
    t = Triggers();
    EXPECT_EQ(Count(t, 75, pKiller->m_id), 0);
    EXPECT_EQ(Count(t, 37, pVictim->m_id), 1);
    EXPECT_EQ(Count(t, 74, pKiller->m_id), 1);
    EXPECT_TRUE(Variables().empty());

    // An undo.
    ClearMessages();
    pVictim->m_baseStats.m_generalState = 0;
    CGameEffectDeath::RecordKill(pVictim, pKiller->m_id, TRUE);
    EXPECT_TRUE(Triggers().empty());
    EXPECT_FALSE(Variables().empty());
}
