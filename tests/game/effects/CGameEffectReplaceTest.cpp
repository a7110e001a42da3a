// Replace self (151), destroy self (168), imprisonment (211), the hold out of play (213) and the
// release (212): the old creature taken out by party place, gore and way, the new one placed where
// it stood; a missing file and a replacement the object table will not hold; the release counted
// and postponed in a fight; the hold's INTMOD dice.
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGameEffectDeath.h"
#include "CGameEffect_Replace.h"
#include "CGameObjectArrayTestHooks.h"
#include "CMessagePlaySound.h"
#include "CMessageSetActive.h"
#include "CMessageSetVariable.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "EffectStatesBed.h"
#include "ErrLogCapture.h"
#include "RecordSetBuilder.h"

namespace {

constexpr const char* NEW_NAME = "ZZNEWBY";

class CGameEffectReplaceTest : public EffectStatesBed {
protected:
    void SetUp() override
    {
        CCreWriter::SCreature cre = CreatureTestBed::Creature(ANIMATION);
        cre.sScriptName = NEW_NAME;
        m_bed.Set().Record("ZZNEWC", "CRE", CreatureTestBed::CreatureFile(cre));
        EffectStatesBed::SetUp();
        m_pFirst = &AddMember(CPoint(100, 100));
    }
    void TearDown() override
    {
        Game().GetOptions().m_gore = 0;
        Game().m_gameSave.m_bArenaMode = FALSE;
        GameObjectArrayResetTestHooks(Game().m_cObjectArray);
        EffectStatesBed::TearDown();
    }

    static std::unique_ptr<CGameEffect> Replace(LONG nParam2, const char* szResource = "ZZNEWC")
    {
        std::unique_ptr<CGameEffect> p = Make(151, 0, nParam2);
        p->m_resource = CResRef(szResource);
        return p;
    }
    // The creature the area's table of names has under the name, NULL when none.
    CGameSprite* Named(const char* szName)
    {
        CVariable* pRecord = m_bed.Area().m_namedObjects.FindKey(CString(szName));
        return pRecord != nullptr ? m_bed.Find(pRecord->m_nValue) : nullptr;
    }
    // The deaths handed to the creature: (kind, parameter 1) of each.
    static std::vector<std::pair<LONG, LONG>> Deaths(const CGameSprite& c)
    {
        std::vector<std::pair<LONG, LONG>> a;
        for (const auto& call : c.m_aAddEffectCalls) {
            if (call.block.m_effectId == CGameEffectDeath::EFFECT_ID) {
                a.emplace_back(call.block.m_param2, call.block.m_param1);
            }
        }
        return a;
    }
    static std::vector<const CGameAIBase::SAddEffectCall*> Handed(const CGameSprite& c, DWORD nId)
    {
        std::vector<const CGameAIBase::SAddEffectCall*> a;
        for (const auto& call : c.m_aAddEffectCalls) {
            if (call.block.m_effectId == nId) {
                a.push_back(&call);
            }
        }
        return a;
    }
    BOOL InParty(CGameSprite& c) { return Game().GetCharacterPortraitNum(c.m_id) != -1; }
    static std::vector<BOOL> Activity()
    {
        std::vector<BOOL> a;
        for (CMessageSetActive* p : Sent<CMessageSetActive>()) {
            a.push_back(p->m_bActive);
        }
        return a;
    }
    LONG KillCounter(CGameSprite& c)
    {
        const CVariable* p
            = Game().GetVariables().FindKey(CString(CGameAIBase::SPRITE_IS_DEAD) + c.GetScriptName());
        return p != nullptr ? p->m_nValue : 0;
    }

    CGameSprite* m_pFirst = nullptr;
};

} // namespace

// How the old creature goes, by party place, gore and way; the new one always enters where it
// stood, under its script name.
TEST_F(CGameEffectReplaceTest, ReplaceSelfByPartyPlaceGoreAndWay)
{
    using Deaths_t = std::vector<std::pair<LONG, LONG>>;
    struct {
        const char* szCase;
        BOOL bMember;
        DWORD nGore;
        LONG nParam2;
        BOOL bRemoved;
        BOOL bLeftParty;
        Deaths_t deaths;
    } aCases[] = {
        { "a stranger, plain", FALSE, 0, 0, TRUE, FALSE, {} },
        { "a stranger, gory way without gore", FALSE, 0, 1, TRUE, FALSE, {} },
        { "a stranger, gory way", FALSE, 1, 1, FALSE, FALSE, { { 8, 1 } } },
        { "a stranger, death way", FALSE, 1, 2, FALSE, FALSE, { { 4, 1 } } },
        { "a stranger, way 3 without gore", FALSE, 0, 3, FALSE, FALSE, {} },
        { "a stranger, way 3", FALSE, 1, 3, FALSE, FALSE, {} },
        { "a member, plain", TRUE, 1, 0, TRUE, TRUE, {} },
        { "a member, death way without gore", TRUE, 0, 2, TRUE, TRUE, {} },
        // The member's gory death shows its text (parameter 1 stays 0) and it stays in the party.
        { "a member, gory way", TRUE, 1, 1, FALSE, FALSE, { { 8, 0 } } },
        { "a member, death way", TRUE, 1, 2, FALSE, TRUE, { { 8, 1 } } },
    };
    LONG nX = 140;
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        nX += 40;
        Game().GetOptions().m_gore = c.nGore;
        CGameSprite& old = c.bMember ? AddMember(CPoint(nX, 300)) : Add(CPoint(nX, 300));
        old.m_aAddEffectCalls.clear();
        std::unique_ptr<CGameEffect> p = Replace(c.nParam2);
        EXPECT_TRUE(p->ApplyEffect(&old));
        EXPECT_TRUE(p->m_done);
        EXPECT_EQ(old.m_bRemoveFromArea, c.bRemoved);
        EXPECT_EQ(InParty(old), c.bMember && !c.bLeftParty);
        EXPECT_EQ(Deaths(old), c.deaths);
        CGameSprite* pNew = Named(NEW_NAME);
        ASSERT_NE(pNew, nullptr);
        EXPECT_NE(pNew, &old);
        EXPECT_EQ(pNew->GetArea(), &m_bed.Area());
        EXPECT_EQ(pNew->GetPos(), old.GetPos());
        EXPECT_EQ(pNew->GetResRef(), CResRef("ZZNEWC"));
        m_bed.Area().UpdateVertLists();
    }
}

// Nothing happens before the creature is in an area; a missing file ends the effect with one line
// and the old creature untouched; a replacement the table refuses for good is taken out of the
// table and deleted, and the old creature stays.
TEST_F(CGameEffectReplaceTest, ReplaceSelfThatCannotBeDone)
{
    CGameSprite* pOutside = m_bed.NewCreature(CreatureTestBed::Creature(ANIMATION), CPoint(50, 50));
    ASSERT_NE(pOutside, nullptr);
    std::unique_ptr<CGameEffect> pWaiting = Replace(0);
    EXPECT_TRUE(pWaiting->ApplyEffect(pOutside));
    EXPECT_FALSE(pWaiting->m_done);
    EXPECT_EQ(Named(NEW_NAME), nullptr);

    CGameSprite& old = Add(CPoint(300, 300));
    const LONG nObjectsBefore = CGameEffect::GetInstanceCount();
    {
        ErrLogCapture log;
        std::unique_ptr<CGameEffect> p = Replace(0, "ZZNONE");
        EXPECT_TRUE(p->ApplyEffect(&old));
        EXPECT_TRUE(p->m_done);
        EXPECT_FALSE(old.m_bRemoveFromArea);
        const std::string sLog = log.LogText();
        EXPECT_NE(sLog.find("ZZNONE"), std::string::npos);
        EXPECT_EQ(sLog.find("ZZNONE"), sLog.rfind("ZZNONE"));
    }
    {
        ErrLogCapture log;
        GameObjectArrayCountCalls(Game().m_cObjectArray);
        GameObjectArrayInjectAnswers(Game().m_cObjectArray, { CGameObjectArray::DELETED });
        std::unique_ptr<CGameEffect> p = Replace(0);
        EXPECT_TRUE(p->ApplyEffect(&old));
        EXPECT_TRUE(p->m_done);
        EXPECT_GE(GameObjectArrayGetDenyCalls(Game().m_cObjectArray), 1);
        GameObjectArrayResetTestHooks(Game().m_cObjectArray);
        EXPECT_FALSE(old.m_bRemoveFromArea);
        EXPECT_EQ(Named(NEW_NAME), nullptr);
        EXPECT_NE(log.LogText().find("cannot be held"), std::string::npos);
    }
    // No creature with the new one's name is left in the table.
    for (LONG id = 0; id < 64; id++) {
        CGameSprite* p = m_bed.Find(id);
        EXPECT_TRUE(p == nullptr || p->GetScriptName() != NEW_NAME);
    }
    EXPECT_EQ(CGameEffect::GetInstanceCount(), nObjectsBefore);
}

// Destroy self: a member other than the first leaves the party with its post-dialog; the first
// stays in the party; every creature is asked to leave the area; the effect stays.
TEST_F(CGameEffectReplaceTest, DestroySelf)
{
    CGameSprite& second = AddMember(CPoint(300, 300));
    CGameSprite& stranger = Add(CPoint(340, 300));
    for (CGameSprite* p : { m_pFirst, &second, &stranger }) {
        std::unique_ptr<CGameEffect> pEffect = Make(168);
        EXPECT_TRUE(pEffect->ApplyEffect(p));
        EXPECT_FALSE(pEffect->m_done);
        EXPECT_TRUE(p->m_bRemoveFromArea);
    }
    EXPECT_TRUE(InParty(*m_pFirst));
    EXPECT_FALSE(InParty(second));
}

// Imprisonment: the kill counted, the members' ways out of the party, the stranger's items, the
// creature inactive; in an arena game a death instead.
TEST_F(CGameEffectReplaceTest, Imprisonment)
{
    CGameSprite& second = AddMember(CPoint(300, 300));
    CGameSprite& stranger = Add(CPoint(340, 300));
    std::unique_ptr<CGameEffect> p = Make(211, 0, 0, CGameEffect::TIMING_DURATION, 30);
    const LONG nKills = KillCounter(stranger);
    EXPECT_TRUE(p->ApplyEffect(&stranger));
    EXPECT_FALSE(p->m_done);
    EXPECT_FALSE(p->m_firstCall);
    EXPECT_EQ(Activity(), std::vector<BOOL> { FALSE });
    RunMessages();
    EXPECT_EQ(KillCounter(stranger), nKills + 1);
    EXPECT_FALSE(stranger.m_bActive);
    ClearMessages();

    std::unique_ptr<CGameEffect> pMember = Make(211, 0, 0, CGameEffect::TIMING_DURATION, 30);
    pMember->ApplyEffect(&second);
    EXPECT_FALSE(InParty(second));
    BOOL bKickedOut = FALSE;
    for (CMessageSetVariable* pSet : Sent<CMessageSetVariable>()) {
        bKickedOut = bKickedOut
            || (pSet->m_sName == "KickedOut" && pSet->m_nValue == 1 && pSet->m_targetId == second.m_id);
    }
    EXPECT_TRUE(bKickedOut);
    ClearMessages();

    Game().m_gameSave.m_bArenaMode = TRUE;
    CGameSprite& fighter = Add(CPoint(380, 300));
    fighter.m_aAddEffectCalls.clear();
    std::unique_ptr<CGameEffect> pArena = Make(211, 0, 0, CGameEffect::TIMING_DURATION, 30);
    pArena->ApplyEffect(&fighter);
    EXPECT_TRUE(pArena->m_done);
    EXPECT_EQ(Deaths(fighter), (std::vector<std::pair<LONG, LONG>> { { 4, 0 } }));
    EXPECT_TRUE(Activity().empty());
}

// The release: at once for parameter 2 of 0; counted otherwise, and postponed in a fight after
// many releases of the two periods before (a hold of 4 s and a mark of 6 s instead); a second
// release while the postponement runs goes through when the counts allow it.
TEST_F(CGameEffectReplaceTest, ReleaseWithAndWithoutPostponement)
{
    CGameArea& area = m_bed.Area();
    struct {
        const char* szCase;
        LONG nParam2;
        LONG nPrevious;
        LONG nBefore;
        LONG nPostponed;
        LONG nBattle;
        BOOL bPostponed;
        LONG nCountedAfter;
    } aCases[] = {
        { "parameter 2 of 0 in a busy fight", 0, 3, 3, 0, 50, FALSE, 0 },
        { "a busy fight", 1, 3, 1, 0, 50, TRUE, 1 },
        { "a busy area without battle music", 1, 3, 1, 0, 0, FALSE, 1 },
        { "three releases before", 1, 2, 1, 0, 50, FALSE, 1 },
        { "a postponement already counted", 1, 3, 1, 1, 50, FALSE, 1 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        CGameSprite& held = Add(CPoint(300, 300));
        Give(held, 211, 0, 0, CGameEffect::TIMING_PERMANENT, 0);
        Give(held, 213, 0, 1, CGameEffect::TIMING_PERMANENT, 0);
        ASSERT_EQ(Effects(held, 211).size(), 1u);
        // The kill the imprisonment counted reaches its counter.
        RunMessages();
        ClearMessages();
        held.m_aAddEffectCalls.clear();
        area.m_tickHistoryA[0] = 0;
        area.m_tickHistoryA[1] = c.nPrevious;
        area.m_tickHistoryA[2] = c.nBefore;
        area.m_nTickCounterB = c.nPostponed;
        area.m_nBattleCountdown = c.nBattle;
        const LONG nKills = KillCounter(held);
        std::unique_ptr<CGameEffect> p = Make(212, 0, c.nParam2);
        EXPECT_TRUE(p->ApplyEffect(&held));
        EXPECT_TRUE(p->m_done);
        EXPECT_EQ(area.m_tickHistoryA[0], c.nCountedAfter);
        EXPECT_EQ(area.m_nTickCounterB, c.nPostponed + (c.bPostponed ? 1 : 0));
        const auto holds = Handed(held, 213);
        const auto marks = Handed(held, 312);
        if (c.bPostponed) {
            ASSERT_EQ(holds.size(), 1u);
            EXPECT_EQ(holds[0]->block.m_param2, 1);
            ASSERT_EQ(marks.size(), 1u);
            EXPECT_EQ(marks[0]->block.m_param2, 1);
            EXPECT_EQ(Effects(held, 211).size(), 1u);
            // The hold took the creature out of play again at once.
            EXPECT_EQ(Activity(), std::vector<BOOL> { FALSE });
            RunMessages();
            EXPECT_EQ(KillCounter(held), nKills);
        } else {
            EXPECT_TRUE(holds.empty());
            EXPECT_TRUE(marks.empty());
            EXPECT_TRUE(Effects(held, 211).empty());
            EXPECT_TRUE(Effects(held, 213).empty());
            EXPECT_EQ(Activity(), std::vector<BOOL> { TRUE });
            RunMessages();
            EXPECT_EQ(KillCounter(held), nKills - 1);
        }
        ClearMessages();
    }
}

// The hold: its length from INTMOD by the last statistics' intelligence (dice of column 3, sides
// of column 4, the count held within 0-255), the release it schedules for the remaining seconds,
// its icon, the creature inactive; the sound when it goes.
TEST_F(CGameEffectReplaceTest, HoldAndItsRelease)
{
    const char* szTable = "2DA V1.0\n0\n    A B C D E\n0   0 0 0 2 3\n1   0 0 0 999 1\n2   0 0 0 -4 6\n";
    Game().GetRuleTables().m_tINTMOD.Parse(szTable, static_cast<int>(strlen(szTable)), FALSE);
    struct {
        const char* szCase;
        SHORT nINT;
        LONG nMinPoints;
        LONG nMaxPoints;
    } aCases[] = {
        { "two dice of three", 0, 2, 6 },
        // 999 dice of one side: 255 dice.
        { "a dice count above 255", 1, 255, 255 },
        { "a negative dice count", 2, 0, 0 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        CGameSprite& held = Add(CPoint(300, 300));
        held.m_tempStats.m_nINT = c.nINT;
        std::unique_ptr<CGameEffect> p = Make(213, 0, 0, CGameEffect::TIMING_DURATION, 0);
        p->OnAddSpecific(&held);
        const LONG nPoints = static_cast<LONG>(p->m_duration - Now()) / 100;
        EXPECT_EQ(static_cast<LONG>(p->m_duration - Now()) % 100, 0);
        EXPECT_GE(nPoints, c.nMinPoints);
        EXPECT_LE(nPoints, c.nMaxPoints);
        EXPECT_EQ(p->m_timing, CGameEffect::TIMING_ABSOLUTE);
    }

    CGameSprite& held = Add(CPoint(340, 300));
    held.m_aAddEffectCalls.clear();
    std::unique_ptr<CGameEffect> p = Make(213, 0, 1, CGameEffect::TIMING_ABSOLUTE, 0);
    p->m_duration = Now() + 90;
    EXPECT_TRUE(p->ApplyEffect(&held));
    EXPECT_FALSE(p->m_done);
    EXPECT_EQ(p->m_timing, CGameEffect::TIMING_PERMANENT);
    const auto releases = Handed(held, 212);
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_EQ(releases[0]->block.m_param2, 1);
    EXPECT_EQ(releases[0]->block.m_timing, CGameEffect::TIMING_DELAY_PERMANENT);
    EXPECT_TRUE(HasIcon(held, CGameEffectOp213::ICON_HELD));
    EXPECT_EQ(Activity(), std::vector<BOOL> { FALSE });
    // A second application schedules nothing more.
    ClearMessages();
    p->ApplyEffect(&held);
    EXPECT_EQ(Handed(held, 212).size(), 1u);
    // An end tick already past leaves no time rather than years.
    std::unique_ptr<CGameEffect> pLate = Make(213, 0, 1, CGameEffect::TIMING_ABSOLUTE, 0);
    pLate->m_duration = Now() - 30;
    held.m_aAddEffectCalls.clear();
    pLate->ApplyEffect(&held);
    ASSERT_FALSE(Handed(held, 212).empty());
    ClearMessages();
    p->OnRemove(&held);
    const auto sounds = Sent<CMessagePlaySound>();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]->m_sound, CResRef("EFF_E02"));
}
