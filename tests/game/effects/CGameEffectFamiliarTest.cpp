// The familiar (192, 195, 196): who may summon one and what it is given; the master's bonus and
// the price of its death; the familiar flag and the expansion's swap to the stronger form.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGameEffect_Familiar.h"
#include "CGameObjectArrayTestHooks.h"
#include "CMessageAddEffect.h"
#include "CMessageCreateVisualEffect.h"
#include "CMessageDisplayTextRef.h"
#include "CScreenWorld.h"
#include "CTextDisplayLine.h"
#include "CUIControlTextDisplay.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "EffectStatesBed.h"

namespace {

constexpr BYTE LAWFUL_GOOD = 0x11;
constexpr SHORT FAMILIAR_HIT_POINTS = 15;

class CGameEffectFamiliarTest : public EffectStatesBed {
protected:
    void SetUp() override
    {
        // The familiars' creature files: the ordinary forms and the expansion's.
        for (const char* szName : { "ZZSEVEN", "ZZSIXX", "ZZSEVE25", "ZZSIXX25", "ZZPETF25", "FZZPET25" }) {
            CCreWriter::SCreature cre = CreatureTestBed::Creature(ANIMATION);
            cre.nHitPoints = FAMILIAR_HIT_POINTS;
            cre.nMaxHitPoints = FAMILIAR_HIT_POINTS;
            cre.sScriptName = std::string("S") + szName;
            m_bed.Set().Record(szName, "CRE", CreatureTestBed::CreatureFile(cre));
        }
        EffectStatesBed::SetUp();
        m_pMaster = &AddMember(CPoint(100, 100));
        SetAlignment(LAWFUL_GOOD);
        Game().m_familiarResRefs[0] = CResRef("ZZSEVEN");
        Game().m_bFamiliarSummoned = FALSE;
    }

    // The master's alignment in its three object types (a pass starts from the start type).
    void SetAlignment(BYTE nAlign)
    {
        for (CAIObjectType* pType :
            { &m_pMaster->m_typeAI, &m_pMaster->m_typeAIOriginal, &m_pMaster->m_typeAIPersistent }) {
            pType->m_align = nAlign;
        }
    }
    // The creatures of the familiars list.
    std::vector<CGameSprite*> Familiars()
    {
        std::vector<CGameSprite*> a;
        POSITION pos = Game().m_lstFamiliars.GetHeadPosition();
        while (pos != nullptr) {
            const auto id = static_cast<LONG>(reinterpret_cast<intptr_t>(Game().m_lstFamiliars.GetNext(pos)));
            a.push_back(m_bed.Find(id));
        }
        return a;
    }
    // The last line of the world screen's message window ("" when none).
    static CString LastLine()
    {
        CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld();
        if (pWorld == nullptr || pWorld->m_pActiveTextDisplay == nullptr
            || pWorld->m_pActiveTextDisplay->m_plstStrings == nullptr
            || pWorld->m_pActiveTextDisplay->m_plstStrings->IsEmpty()) {
            return CString();
        }
        CTextDisplayLineList* pLines = pWorld->m_pActiveTextDisplay->m_plstStrings;
        return pLines->GetLine(pLines->GetTailPosition())->m_sText;
    }

    CGameSprite* m_pMaster = nullptr;
};

} // namespace

// Opcode 192: a stranger and a second familiar are refused with their texts; an alignment with no
// familiar makes nothing; otherwise the familiar (the expansion's form of a 7- or 6-character
// name) stands on the open cell nearest the target point, global, on the familiars list, EA 3,
// and the four effects go out in order: the master's half of its 15 hit points and the
// familiar's two watches and marker.
TEST_F(CGameEffectFamiliarTest, SummonRefusalsAndTheFamiliarMade)
{
    struct Row {
        const char* szWhat;
        BOOL bStranger;
        BOOL bAlreadyThere;
        BYTE nAlign;
        BOOL bExpansion;
        const char* szDefault;
        const char* szMade; // NULL: no familiar
        const char* szText; // the refusal's line, NULL for none
    };
    const Row rows[] = {
        { "a caster other than the protagonist", TRUE, FALSE, LAWFUL_GOOD, FALSE, "ZZSEVEN", nullptr,
            "8538" },
        { "a familiar is already there", FALSE, TRUE, LAWFUL_GOOD, FALSE, "ZZSEVEN", nullptr, "8537" },
        { "ALIGN 0 has no familiar", FALSE, FALSE, 0, FALSE, "ZZSEVEN", nullptr, nullptr },
        { "an alignment outside the nine", FALSE, FALSE, 0x14, FALSE, "ZZSEVEN", nullptr, nullptr },
        { "no creature file of the name", FALSE, FALSE, LAWFUL_GOOD, FALSE, "ZZNONE", nullptr, nullptr },
        { "the familiar of the alignment", FALSE, FALSE, LAWFUL_GOOD, FALSE, "ZZSEVEN", "ZZSEVEN", nullptr },
        { "expansion, 7 characters", FALSE, FALSE, LAWFUL_GOOD, TRUE, "ZZSEVEN", "ZZSEVE25", nullptr },
        { "expansion, 6 characters", FALSE, FALSE, LAWFUL_GOOD, TRUE, "ZZSIXX", "ZZSIXX25", nullptr },
    };
    CGameSprite& stranger = Add(CPoint(400, 100));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.szWhat);
        ClearMessages();
        Game().m_bFamiliarSummoned = r.bAlreadyThere;
        Game().m_bExpansion = r.bExpansion;
        Game().m_familiarResRefs[0] = CResRef(r.szDefault);
        SetAlignment(r.nAlign);
        const size_t nBefore = Familiars().size();
        const CString sLineBefore = LastLine();

        std::unique_ptr<CGameEffect> p = Make(192);
        p->m_targetX = 203;
        p->m_targetY = 305;
        CGameSprite& caster = r.bStranger ? stranger : *m_pMaster;
        EXPECT_TRUE(p->ApplyEffect(&caster));
        EXPECT_TRUE(p->m_done);
        if (r.szText != nullptr) {
            EXPECT_NE(LastLine().Find(r.szText), -1) << static_cast<LPCTSTR>(LastLine());
        } else {
            EXPECT_EQ(LastLine(), sLineBefore);
        }
        std::vector<CGameSprite*> familiars = Familiars();
        if (r.szMade == nullptr) {
            EXPECT_EQ(familiars.size(), nBefore);
            EXPECT_TRUE(Sent<CMessageAddEffect>().empty());
            continue;
        }
        ASSERT_EQ(familiars.size(), nBefore + 1);
        CGameSprite& familiar = *familiars.back();
        EXPECT_EQ(familiar.GetResRef(), CResRef(r.szMade));
        EXPECT_TRUE(familiar.m_bGlobal);
        EXPECT_EQ(familiar.GetArea(), &m_bed.Area());
        for (const CAIObjectType* pType :
            { &familiar.m_typeAI, &familiar.m_typeAIOriginal, &familiar.m_typeAIPersistent }) {
            EXPECT_EQ(pType->GetEA(), 3);
        }
        // The top-left corner of the target point's cell (open), which the effect keeps.
        EXPECT_EQ(familiar.GetPos(), CPoint(192, 300));
        EXPECT_EQ(CPoint(p->m_targetX, p->m_targetY), CPoint(192, 300));
        const std::vector<CMessageCreateVisualEffect*> visuals = Sent<CMessageCreateVisualEffect>();
        ASSERT_EQ(visuals.size(), 1u);
        EXPECT_EQ(visuals[0]->m_visual, CResRef("SPANISUM"));

        struct Sent1 {
            DWORD nId;
            LONG target;
            LONG nParam1;
            LONG nParam2;
            DWORD nTiming;
        };
        const Sent1 expected[] = {
            { 18, m_pMaster->m_id, 7, 0, 1 },
            { 195, familiar.m_id, -7, 0x400000, 9 },
            { 268, familiar.m_id, 0, 0, 1 },
            { 196, familiar.m_id, r.bExpansion ? 2 : 0, 0, 9 },
        };
        const std::vector<CMessageAddEffect*> sent = Sent<CMessageAddEffect>();
        ASSERT_EQ(sent.size(), 4u);
        for (size_t i = 0; i < 4; i++) {
            SCOPED_TRACE(i);
            EXPECT_EQ(sent[i]->m_pEffect->m_effectId, expected[i].nId);
            EXPECT_EQ(sent[i]->m_targetId, expected[i].target);
            EXPECT_EQ(sent[i]->m_callerId, m_pMaster->m_id);
            EXPECT_EQ(sent[i]->m_pEffect->m_param1, expected[i].nParam1);
            EXPECT_EQ(sent[i]->m_pEffect->m_param2, expected[i].nParam2);
            EXPECT_EQ(sent[i]->m_pEffect->m_timing, expected[i].nTiming);
            EXPECT_EQ(sent[i]->m_pEffect->m_sourceId, m_pMaster->m_id);
        }
        // Out of the way of the next row's cell.
        familiar.SetRemoveFromArea(TRUE);
        familiar.RemoveFromArea();
    }
    Game().m_bExpansion = FALSE;
}

// The familiar's life: once its effects arrive the flag is up and the master has 7 more hit
// points; its death costs the master the 7 back, 7 of damage and a point of constitution, with
// the death's line, and the flag goes down. The watch on a living familiar waits.
TEST_F(CGameEffectFamiliarTest, TheFamiliarsDeathCostsItsMaster)
{
    std::unique_ptr<CGameEffect> p = Make(192);
    p->m_targetX = 300;
    p->m_targetY = 300;
    p->ApplyEffect(m_pMaster);
    ASSERT_EQ(Familiars().size(), 1u);
    CGameSprite& familiar = *Familiars().back();
    RunMessages();
    ASSERT_EQ(Effects(familiar, 195).size(), 1u);
    ASSERT_EQ(Effects(familiar, 196).size(), 1u);
    Pass(familiar);
    EXPECT_TRUE(Game().m_bFamiliarSummoned);
    EXPECT_EQ(Effects(familiar, 195).size(), 1u) << "the watch waits while the familiar lives";
    Pass(*m_pMaster);
    EXPECT_EQ(m_pMaster->GetActiveStats()->m_nMaxHitPoints, 10 + 7);

    ClearMessages();
    familiar.m_baseStats.m_generalState |= CGameSprite::STATE_DEAD;
    familiar.m_derivedStats.m_generalState |= CGameSprite::STATE_DEAD;
    familiar.m_baseStats.m_hitPoints = 0;
    Pass(familiar);
    EXPECT_FALSE(Game().m_bFamiliarSummoned);
    EXPECT_TRUE(Effects(familiar, 195).empty());
    EXPECT_TRUE(Effects(familiar, 196).empty());
    const std::vector<CMessageDisplayTextRef*> lines = Sent<CMessageDisplayTextRef>();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->m_strText, 8536u);
    EXPECT_EQ(lines[0]->m_targetId, m_pMaster->m_id);
    struct Penalty {
        DWORD nId;
        LONG nParam1;
    };
    const Penalty expected[] = { { 10, -1 }, { 18, -7 }, { 12, 7 } };
    const std::vector<CMessageAddEffect*> sent = Sent<CMessageAddEffect>();
    ASSERT_EQ(sent.size(), 3u);
    for (size_t i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sent[i]->m_pEffect->m_effectId, expected[i].nId);
        EXPECT_EQ(sent[i]->m_pEffect->m_param1, expected[i].nParam1);
        EXPECT_EQ(sent[i]->m_pEffect->m_param2, 0);
        EXPECT_EQ(sent[i]->m_pEffect->m_timing, 9u);
        EXPECT_EQ(sent[i]->m_pEffect->m_sourceId, familiar.m_id);
        EXPECT_EQ(sent[i]->m_targetId, m_pMaster->m_id);
        EXPECT_EQ(sent[i]->m_callerId, familiar.m_id);
    }
    // With the flag down a new familiar can come.
    std::unique_ptr<CGameEffect> pAgain = Make(192);
    pAgain->m_targetX = 400;
    pAgain->m_targetY = 300;
    const LONG idDead = familiar.m_id;
    pAgain->ApplyEffect(m_pMaster);
    EXPECT_TRUE(pAgain->m_done);
    ASSERT_FALSE(Familiars().empty());
    EXPECT_NE(Familiars().back()->m_id, idDead);
    EXPECT_TRUE(Familiars().back()->IsAlive());
}

// Opcode 196 in the expansion: the familiar gives way once to its stronger form ("*" read as
// "f", at most 6 characters, then "25"), which stands where it stood, carries copies of its
// timed effects (the swap marked done), is named in the global-creature table and is the familiar
// now. Without the new form's file, or when the new form cannot be locked, the familiar stays and
// no new one enters the game.
TEST_F(CGameEffectFamiliarTest, TheExpansionSwapsTheFamiliarOnce)
{
    struct Row {
        const char* szWhat;
        const char* szOld;
        BOOL bRefuseLock;
        const char* szNew; // NULL: no swap
    };
    const Row rows[] = {
        { "a name of 8 characters", "ZZPETFAM", FALSE, "ZZPETF25" },
        { "a name starting with *", "*ZZPET", FALSE, "FZZPET25" },
        { "no file of the new form", "ZZNOFORM", FALSE, nullptr },
        { "the new form cannot be locked", "ZZPETFAM", TRUE, nullptr },
    };
    Game().m_bExpansion = TRUE;
    LONG nX = 100;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.szWhat);
        CGameSprite& old = Add(CPoint(nX += 60, 400));
        old.SetResRef(CResRef(r.szOld));
        Game().AddCharacterToFamiliars(old.m_id);
        Give(old, 195, -7, 0x400000, CGameEffect::TIMING_PERMANENT_SAVED);
        // The watch is taken in outside the expansion, then swaps at the familiar's next pass.
        Game().m_bExpansion = FALSE;
        CGameEffect* pWatch = Give(old, 196, 0, 0, CGameEffect::TIMING_PERMANENT_SAVED);
        ASSERT_NE(pWatch, nullptr);
        Game().m_bExpansion = TRUE;
        const size_t nBefore = Familiars().size();
        if (r.bRefuseLock) {
            GameObjectArrayInjectAnswers(Game().GetObjectArray(), { CGameObjectArray::BAD_INDEX });
        }
        Pass(old);
        GameObjectArrayResetTestHooks(Game().GetObjectArray());
        ASSERT_TRUE(Holds(old, pWatch));
        // Applied again, the swap is not tried again.
        EXPECT_TRUE(pWatch->ApplyEffect(&old));
        EXPECT_EQ(pWatch->m_param1, 2) << "the swap is tried once";
        EXPECT_TRUE(Game().m_bFamiliarSummoned);
        std::vector<CGameSprite*> familiars = Familiars();
        if (r.szNew == nullptr) {
            EXPECT_EQ(familiars.size(), nBefore);
            EXPECT_FALSE(old.m_bRemoveFromArea);
            continue;
        }
        ASSERT_EQ(familiars.size(), nBefore + 1);
        CGameSprite& now = *familiars.back();
        EXPECT_EQ(now.GetResRef(), CResRef(r.szNew));
        EXPECT_EQ(now.GetPos(), old.GetPos());
        EXPECT_EQ(now.GetArea(), &m_bed.Area());
        EXPECT_EQ(now.GetAIType().GetEA(), 3);
        EXPECT_TRUE(now.m_bGlobal);
        EXPECT_TRUE(old.m_bRemoveFromArea);
        ASSERT_EQ(Effects(now, 195).size(), 1u);
        ASSERT_EQ(Effects(now, 196).size(), 1u);
        EXPECT_EQ(Effects(now, 196)[0]->m_param1, 2) << "the copy does not swap again";
        const CVariable* pNamed = Game().m_namedCreatures.FindKey(now.GetScriptName());
        ASSERT_NE(pNamed, nullptr);
        EXPECT_EQ(pNamed->m_nValue, now.m_id);
    }
    Game().m_bExpansion = FALSE;
}
