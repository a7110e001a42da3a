// CGameAIBase: the presentation actions: 273 makes a visual effect at a scripted object, in the
// area the player sees, and tells the other machines, naming the caster's own area; movies,
// music, fades, the creature tokens, experience from XPLIST and the destruction of an item.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../effects/VisualEffectProbe.h"
#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "C2DArray.h"
#include "CGameSprite.h"
#include "CKeyTable.h"
#include "CMessageAddEffect.h"
#include "CMessageScreenFade.h"
#include "CRuleTables.h"
#include "CTavrelProjector.h"
#include "CTessel.h"
#include "CTlkTable.h"
#include "CMessageCreateVisualEffect.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"

namespace {

constexpr WORD PRESENTATION_ANIMATION = 0x7F01;
constexpr SHORT ACTION_EFFECT_AT_OBJECT = 273;

class PresentationTestObject : public CGameAIBase {
public:
    explicit PresentationTestObject(BYTE nType) { m_objectType = nType; }
};

class CGameAIBasePresentationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Set().Record("ZZSPARK", "BAM", VisualEffectProbe::Bam());
        m_bed.Build();
        m_bed.SetClock(FALSE);
        m_pCreature = m_bed.AddCreature(CreatureTestBed::Creature(PRESENTATION_ANIMATION), CPoint(300, 240));
        ASSERT_NE(m_pCreature, nullptr);
        m_pDoor = Scripted(CGameObject::TYPE_DOOR, TRUE, CPoint(120, 96));
        m_pOutside = Scripted(CGameObject::TYPE_AIBASE, FALSE, CPoint(0, 0));
        m_pGlobal = Scripted(CGameObject::TYPE_GLOBAL_AI, FALSE, CPoint(0, 0));
        m_bed.Area().UpdateVertLists();
        Messages().clear();
        CTestCallLog::Clear();
    }

    void TearDown() override { VisualEffectProbe::DestroyAll(m_bed.Game()); }

    // A scripted object of the type in the table, in the bed's area at pt when bInArea.
    CGameAIBase* Scripted(BYTE nType, BOOL bInArea, const CPoint& pt)
    {
        auto* pObject = new PresentationTestObject(nType);
        LONG id = CGameObjectArray::INVALID_INDEX;
        EXPECT_EQ(m_bed.Game().m_cObjectArray.Add(&id, pObject, -1), CGameObjectArray::SUCCESS);
        if (bInArea) {
            pObject->AddToArea(&m_bed.Area(), pt, 0, CGameObject::LIST_FRONT);
        }
        return pObject;
    }

    static std::vector<std::unique_ptr<CMessage>>& Messages()
    {
        return g_pTavrelTessel->m_cMessageHandler.m_lMessages;
    }

    std::vector<const CMessageCreateVisualEffect*> Sent()
    {
        std::vector<const CMessageCreateVisualEffect*> a;
        for (const auto& p : Messages()) {
            if (const auto* pMessage = dynamic_cast<const CMessageCreateVisualEffect*>(p.get())) {
                a.push_back(pMessage);
            }
        }
        return a;
    }

    // An id the object table never gave.
    static constexpr LONG ID_NOBODY = 0x7FFF0123;

    // One pass of the action on the caster, the target by instance (an id of nobody when NULL).
    static SHORT Run(CGameAIBase* pCaster, CGameObject* pTarget, const char* szEffect)
    {
        CAIAction action(ACTION_EFFECT_AT_OBJECT);
        action.m_string1 = szEffect;
        action.m_target.m_instanceId = pTarget != nullptr ? pTarget->m_id : ID_NOBODY;
        pCaster->SetCurrAction(action);
        return pCaster->ExecuteAction();
    }

    CreatureTestBed m_bed;
    CGameSprite* m_pCreature = nullptr;
    CGameAIBase* m_pDoor = nullptr;
    CGameAIBase* m_pOutside = nullptr;
    CGameAIBase* m_pGlobal = nullptr;
};

// The effect stands at the target's position in the area seen, with no target of its own; the
// message carries the name, the caster's area (the seen one for the game's script object), the
// position twice and height 32 from the caster to itself. Without a target, or a caster in no
// area, nothing is made or sent.
TEST_F(CGameAIBasePresentationTest, EffectAtTheTargetTellsTheOthersTheCastersArea)
{
    const struct {
        const char* szWhat;
        CGameAIBase* pCaster;
        CGameObject* pTarget;
        SHORT nResult;
    } aCases[] = {
        { "a door at itself", m_pDoor, m_pDoor, CGameAIBase::ACTION_DONE },
        { "a door at a creature", m_pDoor, m_pCreature, CGameAIBase::ACTION_DONE },
        { "the creature at the door", m_pCreature, m_pDoor, CGameAIBase::ACTION_DONE },
        { "the game's script object at the door", m_pGlobal, m_pDoor, CGameAIBase::ACTION_DONE },
        { "no target", m_pDoor, nullptr, CGameAIBase::ACTION_ERROR },
        { "a caster in no area", m_pOutside, m_pDoor, CGameAIBase::ACTION_ERROR },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        VisualEffectProbe::DestroyAll(m_bed.Game());
        Messages().clear();
        EXPECT_EQ(Run(c.pCaster, c.pTarget, "zzspark"), c.nResult);
        const auto aEffects = VisualEffectProbe::Living(m_bed.Game(), "ZZSPARK");
        const auto aSent = Sent();
        if (c.nResult != CGameAIBase::ACTION_DONE) {
            EXPECT_TRUE(aEffects.empty());
            EXPECT_TRUE(aSent.empty());
            continue;
        }
        ASSERT_EQ(aEffects.size(), 1u);
        EXPECT_EQ(aEffects[0]->m_pos, c.pTarget->m_pos);
        EXPECT_EQ(aEffects[0]->GetArea(), &m_bed.Area());
        EXPECT_EQ(aEffects[0]->m_targetId, CGameObjectArray::INVALID_INDEX);
        ASSERT_EQ(aSent.size(), 1u);
        EXPECT_EQ(aSent[0]->m_visual, CResRef("ZZSPARK"));
        EXPECT_EQ(aSent[0]->m_area, m_bed.Area().m_resRef);
        EXPECT_EQ(aSent[0]->m_pos, c.pTarget->m_pos);
        EXPECT_EQ(aSent[0]->m_ptTarget, c.pTarget->m_pos);
        EXPECT_EQ(aSent[0]->m_nHeight, 32);
        EXPECT_EQ(aSent[0]->m_callerId, c.pCaster->m_id);
        EXPECT_EQ(aSent[0]->m_targetId, c.pCaster->m_id);
    }
    // The action has its handler now: nothing says it is missing.
    EXPECT_TRUE(CTestCallLog::EntriesStartingWith("CGameAIBase::ExecuteAction 273").empty());
}

// A name that names no resource makes no effect; the action is still done and the others are
// still told (they look for the name themselves).
TEST_F(CGameAIBasePresentationTest, AnUnknownEffectMakesNothingHere)
{
    EXPECT_EQ(Run(m_pDoor, m_pCreature, "ZZNONE"), CGameAIBase::ACTION_DONE);
    EXPECT_TRUE(VisualEffectProbe::Living(m_bed.Game()).empty());
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0]->m_visual, CResRef("ZZNONE"));
}

// One pass of any presentation action on the caster.
SHORT RunAction(CGameAIBase* pCaster, SHORT nAction, const char* szString, LONG nFirst = 0, LONG nSecond = 0,
    const CPoint& pt = CPoint(0, 0), CGameObject* pTarget = nullptr)
{
    CAIAction action(nAction);
    action.m_string1 = szString;
    action.m_specificID = nFirst;
    action.m_specificID2 = nSecond;
    action.m_dest = pt;
    action.m_target.m_instanceId = pTarget != nullptr ? pTarget->m_id : 0x7FFF0123;
    pCaster->SetCurrAction(action);
    return pCaster->ExecuteAction();
}

// 167 plays a movie the key table or MVESND's OVERRIDE column knows, and fails for one that
// exists nowhere; 202 and 203 fade with the point and the number as colour bytes; 187 needs an
// area; 249 needs a creature.
TEST_F(CGameAIBasePresentationTest, MoviesFadesMusicAndTokensTable)
{
    CKeyTable* pKeys = g_pTessel->cDimm.GetKeyTable();
    ASSERT_TRUE(pKeys->AddKey(CResRef("ZZREEL"), CTavrelProjector::RES_TYPE_MOVIE, 0x5000));
    C2DArray& movies = m_bed.Game().GetRuleTables().m_tMVESND;
    const char szMovies[] = "2DA V1.0\n*\n         OVERRIDE SOUND_OVERRIDE\nZZFILM   ZZREEL   *\n";
    movies.Parse(szMovies, static_cast<int>(sizeof(szMovies) - 1), FALSE);
    const struct {
        const char* szWhat;
        CGameAIBase* pCaster;
        SHORT nAction;
        const char* szString;
        LONG nFirst;
        CPoint pt;
        SHORT nResult;
        const char* szPlayed; // nullptr: no movie
        int nFade; // -1: no fade message
    } aCases[] = {
        { "167 a movie of the key table", m_pDoor, 167, "zzreel", 0, CPoint(0, 0), -1, "ZZREEL", -1 },
        { "167 a movie only MVESND lists", m_pDoor, 167, "ZZFILM", 0, CPoint(0, 0), -1, "ZZFILM", -1 },
        { "167 a movie that exists nowhere", m_pDoor, 167, "ZZNONE", 0, CPoint(0, 0), -2, nullptr, -1 },
        { "202 fades to the colour", m_pCreature, 202, "", 0x130, CPoint(0x1FF, 0x22), -1, nullptr, 1 },
        { "203 fades back", m_pCreature, 203, "", 5, CPoint(1, 2), -1, nullptr, 0 },
        { "187 in no area fails", m_pOutside, 187, "", 1, CPoint(0, 0), -2, nullptr, -1 },
        { "187 changes the area's song", m_pCreature, 187, "", 0, CPoint(0, 0), -1, nullptr, -1 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        Messages().clear();
        CTestCallLog::Clear();
        EXPECT_EQ(RunAction(c.pCaster, c.nAction, c.szString, c.nFirst, 0, c.pt), c.nResult);
        const size_t nPlayed = CTestCallLog::EntriesStartingWith("CScreenWorld::PlayMovie").size();
        EXPECT_EQ(nPlayed, c.szPlayed != nullptr ? 1u : 0u);
        if (c.szPlayed != nullptr) {
            EXPECT_EQ(CTestCallLog::Count((std::string("CScreenWorld::PlayMovie ") + c.szPlayed + " 0 1").c_str()), 1);
        }
        std::vector<const CMessageScreenFade*> aFades;
        for (const auto& p : Messages()) {
            if (const auto* pFade = dynamic_cast<const CMessageScreenFade*>(p.get())) {
                aFades.push_back(pFade);
            }
        }
        ASSERT_EQ(aFades.size(), c.nFade == -1 ? 0u : 1u);
        if (c.nFade != -1) {
            EXPECT_EQ(aFades[0]->m_bFade, c.nFade);
            EXPECT_EQ(aFades[0]->m_nSteps, static_cast<BYTE>(c.pt.x & 0xFF));
            EXPECT_EQ(aFades[0]->m_nSecond, static_cast<BYTE>(c.pt.y & 0xFF));
            EXPECT_EQ(aFades[0]->m_nThird, static_cast<BYTE>(c.nFirst & 0xFF));
            EXPECT_EQ(aFades[0]->m_callerId, c.pCaster->m_id);
        }
    }
    pKeys->RemoveKey(CResRef("ZZREEL"), CTavrelProjector::RES_TYPE_MOVIE);
    movies.Load(CResRef(CRuleTables::TABLE_MVESND));

    // 249: a creature of GENDER 1 makes the speaker gender the first variant and HISHER the
    // text of 27486; a door is no creature.
    m_pCreature->m_typeAI.m_gender = 1;
    g_pTavrelTessel->m_cTlkTable.m_nCurrentVariant = g_nTlkVariantFemale;
    EXPECT_EQ(RunAction(m_pDoor, 249, "", 0, 0, CPoint(0, 0), m_pCreature), CGameAIBase::ACTION_DONE);
    EXPECT_EQ(g_pTavrelTessel->m_cTlkTable.m_nCurrentVariant.load(), g_nTlkVariantMale);
    CString sToken;
    CString sExpected;
    CRuleTables::FetchText(27486, sExpected);
    ASSERT_TRUE(g_pTavrelTessel->m_cTlkTable.LookupToken(CString("HISHER"), sToken));
    EXPECT_EQ(sToken, sExpected);
    ASSERT_TRUE(g_pTavrelTessel->m_cTlkTable.LookupToken(CString("GABBER"), sToken));
    EXPECT_EQ(sToken, m_pCreature->GetName());
    EXPECT_EQ(RunAction(m_pDoor, 249, "", 0, 0, CPoint(0, 0), m_pDoor), CGameAIBase::ACTION_ERROR);
}

// 327: the cell at the party's average level, else at column "0"; "P_300" shares 300 among the
// party (the game's share adds its tenth), "300" gives each reachable member 300 and a feedback
// line of its own; a row with neither gives nothing.
TEST_F(CGameAIBasePresentationTest, ExperienceFromTheTable)
{
    CGameSprite* aMembers[2] = {
        m_bed.AddPartyMember(CreatureTestBed::Creature(PRESENTATION_ANIMATION), CPoint(200, 200)),
        m_bed.AddPartyMember(CreatureTestBed::Creature(PRESENTATION_ANIMATION), CPoint(240, 200)),
    };
    ASSERT_NE(aMembers[0], nullptr);
    ASSERT_NE(aMembers[1], nullptr);
    char szLevel[8];
    std::snprintf(szLevel, sizeof(szLevel), "%d", static_cast<int>(m_bed.Game().GetAveragePartyLevel()));
    C2DArray& table = m_bed.Game().GetRuleTables().m_tXPLIST;
    const std::string sTable = std::string("2DA V1.0\n*\n         0      ") + szLevel
        + "    99\nZZSHARE  *      P_300  *\nZZEACH   *      300    *\nZZZERO   250    *      *\nZZNONE   *      *      7\n";
    table.Parse(sTable.c_str(), static_cast<int>(sTable.size()), FALSE);
    const struct {
        const char* szRow;
        LONG nEach; // the effect's first parameter for each member; 0: none
        BOOL bFeedback;
    } aCases[] = {
        { "ZZSHARE", 165, FALSE },
        { "ZZEACH", 300, TRUE },
        { "ZZZERO", 250, TRUE },
        { "ZZNONE", 0, FALSE },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szRow);
        Messages().clear();
        for (CGameSprite* p : aMembers) {
            p->m_aFeedBackCalls.clear();
            p->m_bRecordFeedBack = TRUE;
        }
        EXPECT_EQ(RunAction(m_pGlobal, 327, c.szRow), CGameAIBase::ACTION_DONE);
        for (CGameSprite* p : aMembers) {
            std::vector<const CMessageAddEffect*> aGiven;
            for (const auto& pm : Messages()) {
                const auto* pAdd = dynamic_cast<const CMessageAddEffect*>(pm.get());
                if (pAdd != nullptr && pAdd->m_targetId == p->m_id && pAdd->m_pEffect != nullptr
                    && pAdd->m_pEffect->m_effectId == 104) {
                    aGiven.push_back(pAdd);
                }
            }
            ASSERT_EQ(aGiven.size(), c.nEach != 0 ? 1u : 0u);
            if (c.nEach != 0) {
                EXPECT_EQ(aGiven[0]->m_pEffect->m_param1, c.nEach);
            }
            size_t nFeedback = 0;
            for (const auto& call : p->m_aFeedBackCalls) {
                nFeedback += call.nFeedback == 50 && call.n1 == c.nEach ? 1 : 0;
            }
            EXPECT_EQ(nFeedback, c.bFeedback ? 1u : 0u);
        }
    }
    table.Load(CResRef(CRuleTables::TABLE_XPLIST));
}

} // namespace
