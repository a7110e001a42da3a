// CGameEffectDeath: the death kinds carried out on a creature (hit points, state, object type,
// pieces, sparks, items, "KickedOut" and leaving the party), the gore option and the party
// members' ordinary deaths, the frozen creature that shatters five seconds later, and a kind
// outside the table.
#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "CAITrigger.h"
#include "CGameArea.h"
#include "CGameBouncingAnimation.h"
#include "CGameEffectDeath.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageAddAction.h"
#include "CMessageAddEffect.h"
#include "CMessageHandler.h"
#include "CMessagePlaySoundSet.h"
#include "CMessageSetTrigger.h"
#include "CMessageSetVariable.h"
#include "CMessageUpdateVisibility.h"
#include "COmnGame.h"
#include "CParticleEffect.h"
#include "CPersistentEffect.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "CreatureTestBed.h"
#include "ItemPresets.h"
#include "RecordSetBuilder.h"

namespace {

// A figure in false colour with gore chunks: stone and ice recolour it, and a gory death throws its
// gore pieces.
constexpr WORD VICTIM_ANIMATION = 0x5000;

// The burning objects of the class (by name; "CPersistentEffectFire" or "CPersistentEffectElectric")
// in the creature's own list; any burning object when szClass is NULL.
int BurningObjects(CGameSprite& sprite, const char* szClass)
{
    int n = 0;
    POSITION pos = sprite.m_persistentVisualEffects.GetHeadPosition();
    while (pos != nullptr) {
        auto* pObject = static_cast<CPersistentEffect*>(sprite.m_persistentVisualEffects.GetNext(pos));
        const std::string sClass = szClass != nullptr ? szClass : "";
        const BOOL bFire = dynamic_cast<CPersistentEffectFire*>(pObject) != nullptr;
        const BOOL bElectric = dynamic_cast<CPersistentEffectElectric*>(pObject) != nullptr;
        if ((sClass == "CPersistentEffectFire" && bFire) || (sClass == "CPersistentEffectElectric" && bElectric)
            || (sClass.empty() && (bFire || bElectric))) {
            n++;
        }
    }
    return n;
}

class CGameEffectDeathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SItmFile worn = ItemPresets::Item("DMRING");
        worn.nFlags = 0x4;
        m_bed.Set().Record("ZZWORN", "ITM", ItemPresets::Bytes(worn));
        worn.nFlags = 0x4 | 0x1;
        m_bed.Set().Record("ZZFLAG1", "ITM", ItemPresets::Bytes(worn));
        m_bed.Build();
        // The protagonist holds character slot 0; the party members under test come after it.
        m_pProtagonist = m_bed.AddPartyMember(CreatureTestBed::Creature(0x7F01), CPoint(100, 100));
        ASSERT_NE(m_pProtagonist, nullptr);
        SetGore(TRUE);
        ClearMessages();
        CTestCallLog::Clear();
    }
    void TearDown() override { ClearMessages(); }

    COmnGame& Game() { return m_bed.Game(); }
    void SetGore(BOOL bGore) { Game().m_cOptions.m_gore = bGore ? 1 : 0; }
    static void ClearMessages() { g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear(); }

    CGameSprite* NewCreature(const CPoint& pos)
    {
        CCreWriter::SCreature cre = CreatureTestBed::Creature(VICTIM_ANIMATION);
        cre.sScriptName = "DMVICTIM";
        return m_bed.AddCreature(cre, pos);
    }
    // A living creature again, as it was built (a party member is reused across cases).
    static void Revive(CGameSprite* p)
    {
        p->m_baseStats.m_generalState = 0;
        p->m_derivedStats.m_generalState = 0;
        p->m_baseStats.m_hitPoints = 10;
        p->m_typeAI.m_general = 0;
        p->m_typeAIPersistent.m_general = 0;
        p->m_nSequence = CGameSprite::SEQ_READY;
    }
    // Applies a death of the kind from the source point and answers ApplyEffect's result.
    BOOL Die(CGameSprite* p, LONG nKind, LONG nParam1 = 0)
    {
        CGameEffectDeath death;
        death.m_effectId = CGameEffectDeath::EFFECT_ID;
        death.m_param1 = nParam1;
        death.m_param2 = nKind;
        death.m_sourceX = p->m_pos.x + 50;
        death.m_sourceY = p->m_pos.y;
        death.m_sourceId = -1;
        const BOOL bResult = death.ApplyEffect(p);
        EXPECT_TRUE(death.m_done);
        return bResult;
    }

    template <class T> static std::vector<T*> Sent()
    {
        std::vector<T*> out;
        for (auto& p : g_pTavrelTessel->m_cMessageHandler.m_lMessages) {
            if (T* pMessage = dynamic_cast<T*>(p.get())) {
                out.push_back(pMessage);
            }
        }
        return out;
    }
    static BOOL KickedOut(LONG id)
    {
        for (CMessageSetVariable* p : Sent<CMessageSetVariable>()) {
            if (p->m_sName == "KickedOut" && p->m_sScope == "LOCALS" && p->m_nValue == 1 && !p->m_nMode
                && p->m_targetId == id) {
                return TRUE;
            }
        }
        return FALSE;
    }
    static int Logged(const std::string& sEntry) { return CTestCallLog::Count(sEntry.c_str()); }
    // Two items that may leave their owner: one worn (slot 1), one with ITM flag 0x1 in the pack
    // (slot 20). What a drop takes of them shows its options: the pack item goes with either
    // option, the worn one only with neither.
    static void Carry(CGameSprite* p)
    {
        for (const auto& item : { std::make_pair(1, "ZZWORN"), std::make_pair(20, "ZZFLAG1") }) {
            delete p->m_equipment.m_items[item.first];
            p->m_equipment.m_items[item.first] = new CItem(CResRef(item.second), 1, 0, 0, 0, 0);
        }
    }
    // "kept" when nothing was dropped, "all" when both went, "pack" when only the pack item did.
    static std::string Dropped(CGameSprite* p)
    {
        const BOOL bWorn = p->m_equipment.m_items[1] == nullptr;
        const BOOL bPack = p->m_equipment.m_items[20] == nullptr;
        return !bPack ? (bWorn ? "worn" : "kept") : (bWorn ? "all" : "pack");
    }
    // Spark effects that entered the area.
    // Objects of class T on the area's lists (back and front, with those waiting to join them).
    template <class T> int OnLists()
    {
        int n = 0;
        for (CPtrList* pList : { &m_bed.Area().m_lVertSortBack, &m_bed.Area().m_lVertSortBackAdd,
                 &m_bed.Area().m_lVertSort, &m_bed.Area().m_lVertSortAdd }) {
            POSITION pos = pList->GetHeadPosition();
            while (pos != nullptr) {
                const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(pList->GetNext(pos)));
                CGameObject* pObject = nullptr;
                if (Game().m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, -1)
                    == CGameObjectArray::SUCCESS) {
                    n += dynamic_cast<T*>(pObject) != nullptr ? 1 : 0;
                    Game().m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
                }
            }
        }
        return n;
    }
    int Sparks() { return OnLists<CParticleEffect>(); }
    int Pieces() { return OnLists<CGameBouncingAnimation>(); }

    // The break-up a creature shows: the look of its kind (animation id and colour) and the
    // pieces it threw (kind 0 and 1: 10 to 25, kind 2: seven, kind 3: none); -1 when its look is
    // its own and it threw nothing.
    static int PieceKind(CGameSprite* p, int nPieces)
    {
        const DWORD id = p->m_baseStats.m_animationType;
        const BYTE c = p->m_baseStats.m_colors[6];
        if (id == 0x230 && c == 70 && nPieces == 7) {
            return 2;
        }
        if (id == 0x100 && (c == 71 || c == 72) && nPieces >= 10 && nPieces <= 25) {
            return c == 71 ? 0 : 1;
        }
        if (id == 0x100 && c == 72 && nPieces == 0) {
            return 3;
        }
        return id == 0x100 || id == 0x230 || nPieces != 0 ? -2 : -1;
    }

    CreatureTestBed m_bed;
    CGameSprite* m_pProtagonist = nullptr;
};

struct KindRow {
    LONG nKind;
    SHORT nHitPoints;
    DWORD nState;
    BYTE nGeneral;
    int nPieces; // -1: none
    BOOL bOnlyFlagged;
    int nSparks;
    const char* szVisual; // the burning object the creature's own list gains, or NULL
    BOOL bDieSequence;
};

// Every kind of the table, gore on, on a creature outside the party.
const KindRow KIND_ROWS[] = {
    { 0, -10, 0x400 | 0x800, 3, -1, FALSE, 0, nullptr, FALSE },
    { 1, -10, 0x200 | 0x800, 3, -1, FALSE, 0, "CPersistentEffectFire", FALSE },
    { 2, -10, 0x100 | 0x800, 3, -1, FALSE, 0, nullptr, FALSE },
    { 4, 0, 0x800, 3, -1, FALSE, 0, nullptr, TRUE },
    { 8, -10, 0x100 | 0x800, 3, 2, FALSE, 0, nullptr, TRUE },
    { 16, 0, 0x80, 6, -1, FALSE, 0, nullptr, FALSE },
    { 32, 0, 0x40, 6, -1, FALSE, 0, nullptr, FALSE },
    { 64, -10, 0x100 | 0x800, 3, 1, TRUE, 2, nullptr, FALSE },
    { 128, -10, 0x100 | 0x800, 3, 0, TRUE, 2, nullptr, FALSE },
    { 256, -10, 0x200 | 0x800, 3, -1, FALSE, 0, "CPersistentEffectElectric", FALSE },
    { 512, -10, 0x100 | 0x800, 3, 3, TRUE, 0, nullptr, TRUE },
};

} // namespace

// Each kind sets its hit points, state bits and object type; stone and ice keep the creature alive
// in form; pieces, sparks and the dropped items follow the kind; every death outside the party
// sets "KickedOut" but the ordinary one, and the creature says its death line.
TEST_F(CGameEffectDeathTest, EveryKindOnACreatureOutsideTheParty)
{
    int nCase = 0;
    for (const KindRow& row : KIND_ROWS) {
        SCOPED_TRACE(row.nKind);
        ClearMessages();
        CTestCallLog::Clear();
        const int nSparksBefore = Sparks();
        const int nPiecesBefore = Pieces();
        CGameSprite* p = NewCreature(CPoint(200 + 20 * (nCase % 10), 250 + 30 * (nCase / 10)));
        nCase++;
        ASSERT_NE(p, nullptr);
        Carry(p);

        EXPECT_FALSE(Die(p, row.nKind));
        EXPECT_EQ(p->m_baseStats.m_hitPoints, row.nHitPoints);
        EXPECT_EQ(p->m_baseStats.m_generalState & 0xFFF, row.nState);
        EXPECT_EQ(p->m_derivedStats.m_generalState & row.nState, row.nState);
        EXPECT_EQ(p->GetAIType().m_general, row.nGeneral);
        EXPECT_EQ(p->m_typeAIPersistent.m_general, row.nGeneral);
        EXPECT_EQ(p->m_baseStats.m_morale, 10);
        EXPECT_EQ(p->m_nMoraleHitPoints, 0);
        EXPECT_EQ(KickedOut(p->m_id), row.nKind != 4)
            << "every kind but the ordinary one leaves pieces, -10 or a statue";
        EXPECT_EQ(Game().GetCharacterPortraitNum(p->m_id), -1);
        EXPECT_EQ(PieceKind(p, Pieces() - nPiecesBefore), row.nPieces);
        if (row.nGeneral == 3) {
            EXPECT_EQ(Dropped(p), row.bOnlyFlagged ? "pack" : "all");
            EXPECT_TRUE(p->m_bMoveToBackList);
            EXPECT_EQ(p->m_nDeathRefreshCount, 30);
        } else {
            EXPECT_EQ(Dropped(p), "kept");
            for (BYTE n = 0; n < 7; n++) {
                EXPECT_EQ(p->m_derivedStats.GetColorRangeValue(n), row.nKind == 16 ? 72 : 71);
            }
            EXPECT_TRUE(p->m_bColorRangesDirty);
        }
        EXPECT_EQ(Sparks() - nSparksBefore, row.nSparks);
        EXPECT_EQ(BurningObjects(*p, row.szVisual), row.szVisual != nullptr ? 1 : 0);
        if (row.bDieSequence) {
            EXPECT_EQ(p->m_nSequence, CGameSprite::SEQ_DIE);
        }
        // The death line with gore on, and the creature's own death trigger.
        const auto sounds = Sent<CMessagePlaySoundSet>();
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0]->m_nSoundType, 13);
        int nTriggers = 0;
        for (CMessageSetTrigger* t : Sent<CMessageSetTrigger>()) {
            nTriggers += t->m_trigger.m_triggerID == 37 && t->m_targetId == p->m_id ? 1 : 0;
        }
        EXPECT_EQ(nTriggers, 1);
        // Only the frozen death leaves a second death behind.
        EXPECT_EQ(Sent<CMessageAddEffect>().size(), row.nKind == 32 ? 1u : 0u);
    }
}

// With gore off every kind of the gory set becomes the ordinary death, and the creature is still
// "KickedOut" as if it had burst; the frozen death still freezes. A party member in the arena or
// on a negative difficulty gets the ordinary death and stays in the party. A kind outside the
// table is the ordinary death, whatever the options.
TEST_F(CGameEffectDeathTest, GoreOptionArenaNegativeDifficultyAndWeirdKinds)
{
    CGameSprite* pMember = m_bed.AddPartyMember(CreatureTestBed::Creature(0x7F01), CPoint(300, 300));
    ASSERT_NE(pMember, nullptr);
    enum { OUTSIDER, MEMBER };
    struct Condition {
        const char* szName;
        int nWho;
        BOOL bGore;
        BOOL bArena;
        LONG nDifficulty;
        BOOL bKickedOut; // for the kinds of the gory set
    };
    const Condition conditions[] = {
        { "gore off", OUTSIDER, FALSE, FALSE, 100, TRUE },
        { "gore off, party member", MEMBER, FALSE, FALSE, 100, TRUE },
        { "arena, party member", MEMBER, TRUE, TRUE, 100, FALSE },
        { "negative difficulty, party member", MEMBER, TRUE, FALSE, -50, FALSE },
    };
    const LONG kinds[] = { 0, 1, 2, 8, 16, 32, 64, 128, 256, 512, 3, 5, 7, 1024, -1 };
    int nCase = 0;
    for (const Condition& c : conditions) {
        for (LONG nKind : kinds) {
            SCOPED_TRACE(std::string(c.szName) + " kind " + std::to_string(nKind));
            SetGore(c.bGore);
            Game().m_gameSave.m_bArenaMode = c.bArena;
            Game().m_cOptions.m_nDifficultyMultiplier = c.nDifficulty;
            ClearMessages();
            CTestCallLog::Clear();
            CGameSprite* p = pMember;
            if (c.nWho == OUTSIDER) {
                p = NewCreature(CPoint(150 + 15 * (nCase % 20), 350 + 20 * (nCase / 20)));
                ASSERT_NE(p, nullptr);
            } else {
                Revive(p);
                if (Game().GetCharacterPortraitNum(p->m_id) == -1) {
                    // An earlier case made it leave.
                    p->SetAllEA(2);
                    ASSERT_TRUE(Game().AddCharacterToParty(p->m_id, -1));
                }
            }
            nCase++;
            Carry(p);
            const int nPiecesBefore = Pieces();
            Die(p, nKind);

            const BOOL bWeird = !CGameEffectDeath::IsKnownKind(nKind);
            if (nKind == 32) {
                // Not of the gory set: neither the gore option nor the party rules change it.
                EXPECT_EQ(p->m_baseStats.m_generalState & 0xFFF, 0x40u);
                continue;
            }
            EXPECT_EQ(p->m_baseStats.m_hitPoints, 0);
            EXPECT_EQ(p->m_baseStats.m_generalState & 0xFFF, 0x800u);
            EXPECT_EQ(p->m_nSequence, CGameSprite::SEQ_DIE);
            EXPECT_EQ(PieceKind(p, Pieces() - nPiecesBefore), -1);
            EXPECT_EQ(KickedOut(p->m_id), bWeird ? FALSE : c.bKickedOut);
            const BOOL bLeaves = c.nWho == MEMBER && !bWeird && c.bKickedOut;
            EXPECT_EQ(Game().GetCharacterPortraitNum(p->m_id) == -1, c.nWho == OUTSIDER || bLeaves);
            EXPECT_EQ(Dropped(p), c.bArena ? "pack" : "all");
            EXPECT_EQ(Sent<CMessagePlaySoundSet>()[0]->m_nSoundType, c.bGore ? 13 : 12);
        }
    }
    // In the arena a party member without a resurrection variable stays dead; one whose variable
    // names a point is raised and sent there.
    Game().m_gameSave.m_bArenaMode = TRUE;
    EXPECT_TRUE(Sent<CMessageAddAction>().empty());
    CVariable raise;
    const std::string sName
        = "DEATHMATCH_RESURRECT" + std::to_string(Game().GetCharacterSlotFromId(pMember->m_id) + 1);
    std::copy(sName.begin(), sName.end(), raise.m_name);
    raise.m_nValue = 123;
    raise.m_dwData = 456;
    std::copy_n("ZZARENA", 7, raise.m_string);
    Game().GetVariables().AddKey(raise);
    Revive(pMember);
    ClearMessages();
    const size_t nEffectsBefore = pMember->m_aAddEffectCalls.size();
    Die(pMember, 4);
    ASSERT_EQ(pMember->m_aAddEffectCalls.size(), nEffectsBefore + 1);
    EXPECT_EQ(pMember->m_aAddEffectCalls.back().block.m_effectId, 32u);
    EXPECT_EQ(pMember->m_aAddEffectCalls.back().block.m_timing, 1u);
    const auto actions = Sent<CMessageAddAction>();
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0]->m_action.m_actionID, CAIACTION_LEAVEAREALUA);
    EXPECT_EQ(actions[0]->m_action.m_string1, "ZZARENA");
    EXPECT_EQ(actions[0]->m_action.m_dest, CPoint(123, 456));
    EXPECT_GE(actions[0]->m_action.m_specificID, 0);
    EXPECT_LE(actions[0]->m_action.m_specificID, 15);
}

// A dead creature given another death only has its sequence put right; the protagonist's death
// starts the party-death countdown and never sets "KickedOut".
TEST_F(CGameEffectDeathTest, DeadCreatureAndProtagonist)
{
    CGameSprite* p = NewCreature(CPoint(220, 220));
    ASSERT_NE(p, nullptr);
    Die(p, 2);
    const struct {
        SHORT nBefore;
        SHORT nAfter;
    } sequences[] = { { CGameSprite::SEQ_SLEEP, CGameSprite::SEQ_TWITCH },
        { CGameSprite::SEQ_READY, CGameSprite::SEQ_DIE },
        { CGameSprite::SEQ_TWITCH, CGameSprite::SEQ_TWITCH },
        { CGameSprite::SEQ_DIE, CGameSprite::SEQ_DIE } };
    for (const auto& s : sequences) {
        ClearMessages();
        p->m_nSequence = s.nBefore;
        p->m_baseStats.m_hitPoints = -10;
        EXPECT_TRUE(Die(p, 128));
        EXPECT_EQ(p->m_nSequence, s.nAfter);
        EXPECT_EQ(p->m_baseStats.m_generalState & 0xFFF, 0x100u | 0x800u);
        EXPECT_TRUE(Sent<CMessageSetVariable>().empty());
    }

    Game().m_gameSave.m_bArenaMode = FALSE;
    ClearMessages();
    CGameArea* pArea = m_pProtagonist->GetArea();
    ASSERT_NE(pArea, nullptr);
    pArea->m_visibility.AddCharacter(
        m_pProtagonist->m_pos, m_pProtagonist->m_id, m_pProtagonist->m_sightTerrainTable, 4);
    Die(m_pProtagonist, 2);
    // Every machine stops tracking the body on its fog of war.
    const auto visibility = Sent<CMessageUpdateVisibility>();
    ASSERT_EQ(visibility.size(), 1u);
    EXPECT_EQ(visibility[0]->m_bAdd, 0);
    EXPECT_EQ(visibility[0]->m_targetId, m_pProtagonist->m_id);
    EXPECT_EQ(Game().m_bPartyDeath, 1u);
    EXPECT_FALSE(KickedOut(m_pProtagonist->m_id));
    EXPECT_NE(Game().GetCharacterPortraitNum(m_pProtagonist->m_id), -1);
}

// A frozen creature stands frozen at once and shatters (kind 128) five seconds later, through the
// delayed death it gave itself.
TEST_F(CGameEffectDeathTest, FrozenThenShatteredFiveSecondsLater)
{
    // A hostile creature with update mask 0: the area updates it in full on every tick, so its
    // effects are timed to the tick (an unseen neutral creature is updated in full on one of six).
    CCreWriter::SCreature cre = CreatureTestBed::Creature(VICTIM_ANIMATION);
    cre.sScriptName = "DMVICTIM";
    cre.nEnemyAlly = 255;
    CGameSprite* p = m_bed.AddCreature(cre, CPoint(260, 260));
    ASSERT_NE(p, nullptr);
    p->m_nUpdateMask = 0;
    CGameEffectDeath* pDeath = new CGameEffectDeath();
    pDeath->m_effectId = CGameEffectDeath::EFFECT_ID;
    pDeath->m_param2 = CGameEffectDeath::KIND_FROZEN;
    pDeath->m_timing = CGameEffect::TIMING_PERMANENT;
    p->AddEffect(pDeath, 1, TRUE, TRUE);
    EXPECT_EQ(p->m_baseStats.m_generalState & 0xFFF, 0x40u);
    const auto added = Sent<CMessageAddEffect>();
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0]->m_pEffect->m_param2, CGameEffectDeath::KIND_FROZEN_SHATTER);
    EXPECT_EQ(added[0]->m_pEffect->m_timing, CGameEffect::TIMING_DELAY_PERMANENT);
    EXPECT_EQ(added[0]->m_pEffect->m_duration, 5u);

    // The game clock moves 15 ticks a second, on every second update of the test bed.
    // Each statistics rebuild puts back the normal update mask of the creature's state (every
    // second frame); the test keeps it updated at every frame.
    const DWORD nStart = Game().m_worldTime.m_gameTime.load();
    while (Game().m_worldTime.m_gameTime.load() - nStart < 5 * 15 - 2) {
        m_bed.Tick();
        p->m_nUpdateMask = 0;
    }
    EXPECT_EQ(p->m_baseStats.m_generalState & 0xFFF, 0x40u) << "still frozen just before five seconds";
    const int nPiecesBefore = Pieces();
    while (Game().m_worldTime.m_gameTime.load() - nStart < 5 * 15 + 4) {
        m_bed.Tick();
        p->m_nUpdateMask = 0;
    }
    EXPECT_EQ(p->m_baseStats.m_generalState & 0xFFF, 0x100u | 0x800u);
    EXPECT_EQ(p->m_baseStats.m_hitPoints, -10);
    EXPECT_EQ(PieceKind(p, Pieces() - nPiecesBefore), 0);
}
