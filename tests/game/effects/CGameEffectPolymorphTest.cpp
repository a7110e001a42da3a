// Polymorph (135): the full form and the looks-only form, a form already in place after a reload,
// a form of the same body, the ending form by its second parameter, the walk stopped by a change
// of size, the own body back after the form goes, and a form whose file is missing.
#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "CAnimationBase.h"
#include "CGameEffectPolymorph.h"
#include "CMessageChangeAnimation.h"
#include "CMessageSetColors.h"
#include "CMessageStopMoving.h"
#include "EffectStatesBed.h"
#include "ErrLogCapture.h"
#include "RecordSetBuilder.h"

namespace {

// The form: a character figure in other colours, stronger and quicker than the target.
constexpr WORD FORM_ANIMATION = 0x5000;
constexpr BYTE FORM_STR = 18;
constexpr BYTE FORM_DEX = 17;
constexpr BYTE TARGET_STR = 9;

class CGameEffectPolymorphTest : public EffectStatesBed {
protected:
    void SetUp() override
    {
        const CCreWriter::SCreature same0 = CreatureTestBed::Creature(ANIMATION);
        CCreWriter::SCreature form = CreatureTestBed::Creature(FORM_ANIMATION);
        for (BYTE& c : form.aColors) {
            c = static_cast<BYTE>(c + 20);
        }
        form.aAbilities[0] = FORM_STR;
        form.aAbilities[4] = FORM_DEX;
        m_bed.Set().Record("ZZFORM", "CRE", CreatureTestBed::CreatureFile(form));
        // The form's body in the target's own colours.
        CCreWriter::SCreature body = form;
        std::copy(std::begin(same0.aColors), std::end(same0.aColors), std::begin(body.aColors));
        m_bed.Set().Record("ZZBODY", "CRE", CreatureTestBed::CreatureFile(body));
        // The same body and colours as the target, other statistics.
        CCreWriter::SCreature same = CreatureTestBed::Creature(ANIMATION);
        same.aAbilities[0] = FORM_STR;
        m_bed.Set().Record("ZZSAME", "CRE", CreatureTestBed::CreatureFile(same));
        EffectStatesBed::SetUp();
    }

    CGameSprite& Target()
    {
        CCreWriter::SCreature cre = CreatureTestBed::Creature(ANIMATION);
        cre.aAbilities[0] = TARGET_STR;
        CGameSprite* p = m_bed.AddCreature(cre, CPoint(200, 200));
        EXPECT_NE(p, nullptr);
        p->UpdateEffectsAndStats();
        ClearMessages();
        CTestCallLog::Clear();
        return *p;
    }
    static std::unique_ptr<CGameEffect> Form(const char* szResource, LONG nParam2)
    {
        std::unique_ptr<CGameEffect> p = Make(135, 0, nParam2, CGameEffect::TIMING_DURATION, 60);
        p->m_resource = CResRef(szResource);
        return p;
    }
    // The form handed to the creature's intake, which applies it at once; the effect in its list.
    static CGameEffect* GiveForm(CGameSprite& c, const char* szResource, LONG nParam2)
    {
        CGameEffect* p = Form(szResource, nParam2).release();
        c.AddEffect(p, 1, TRUE, TRUE);
        return Holds(c, p) ? p : nullptr;
    }
    static BOOL ButtonsDisabled(CGameSprite& c)
    {
        const LONG* a = c.m_derivedStats.m_disabledButtons;
        return a[2] == 1 && a[3] == 1 && a[4] == 1 && a[5] == 1;
    }
};

} // namespace

// One application of each kind of form on a fresh target: what changes of the body, the live
// statistics and the buttons, and what the other machines are told.
TEST_F(CGameEffectPolymorphTest, FormsAndWhatTheyChange)
{
    struct {
        const char* szCase;
        const char* szResource;
        LONG nParam2;
        BOOL bFirstCall;
        LONG nParam1; // before the application
        WORD nAnimationAfter;
        BOOL bRebuilt; // a new animation object, the two messages, the jump
        BOOL bStats; // the form's statistics, the spells and the buttons taken
    } aCases[] = {
        { "a full form", "ZZFORM", 0, TRUE, 0, FORM_ANIMATION, TRUE, TRUE },
        { "a looks-only form", "ZZFORM", 1, TRUE, 0, FORM_ANIMATION, TRUE, FALSE },
        { "a full form of the same body", "ZZSAME", 0, TRUE, 0, ANIMATION, FALSE, TRUE },
        // A reloaded game: the form's animation is the one the creature has, and the effect
        // has had its first call.
        { "a looks-only form already in place", "ZZSAME", 1, FALSE, ANIMATION, ANIMATION, FALSE, FALSE },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        CGameSprite& target = Target();
        const CAnimationBase* pBefore = target.GetAnimation();
        const size_t nRangesBefore = target.m_derivedStats.m_colorRanges.GetCount();
        std::unique_ptr<CGameEffect> p = Form(c.szResource, c.nParam2);
        p->m_firstCall = c.bFirstCall;
        p->m_param1 = c.nParam1;
        EXPECT_TRUE(p->ApplyEffect(&target));
        EXPECT_FALSE(p->m_done);
        EXPECT_TRUE(target.m_bAppearanceDirty);
        EXPECT_EQ(target.GetAnimation()->m_animationID, c.nAnimationAfter);
        EXPECT_EQ(target.GetAnimation() != pBefore, c.bRebuilt);
        EXPECT_EQ(Sent<CMessageChangeAnimation>().size(), c.bRebuilt ? 1u : 0u);
        const std::vector<CMessageSetColors*> colours = Sent<CMessageSetColors>();
        ASSERT_EQ(colours.size(), c.bRebuilt ? 1u : 0u);
        if (c.bRebuilt) {
            EXPECT_EQ(p->m_param1, FORM_ANIMATION);
            EXPECT_EQ(Sent<CMessageChangeAnimation>()[0]->m_nAnimationId, FORM_ANIMATION);
            // The other machines get the target's own colours; the live list the form's.
            EXPECT_EQ(colours[0]->m_colors[0], target.m_baseStats.m_colors[0]);
            EXPECT_EQ(target.m_derivedStats.m_colorRanges.GetCount(), nRangesBefore + 7);
            EXPECT_EQ(target.m_derivedStats.GetColorRangeValue(3),
                static_cast<BYTE>(target.m_baseStats.m_colors[3] + 20));
        } else {
            EXPECT_EQ(target.m_derivedStats.m_colorRanges.GetCount(), nRangesBefore);
        }
        EXPECT_EQ(target.m_derivedStats.m_nSTR, c.bStats ? FORM_STR : TARGET_STR);
        EXPECT_EQ(target.m_derivedStats.m_nStat59, c.bStats ? 1u : 0u);
        EXPECT_EQ(target.m_derivedStats.m_bMageSpellsDisabled, c.bStats);
        EXPECT_EQ(target.m_derivedStats.m_bPriestSpellsDisabled, c.bStats);
        EXPECT_EQ(ButtonsDisabled(target), c.bStats);
        // The bar is reset only when a full form changed the body.
        EXPECT_EQ(CTestCallLog::EntriesStartingWith("CGameSprite::UpdateButtonArray").size(),
            c.bStats && c.bRebuilt ? 1u : 0u);
        ClearMessages();
    }
}

// A second application keeps the form: nothing is rebuilt while the body and colours are the
// form's, and the statistics come back into the rebuilt live record of every pass.
TEST_F(CGameEffectPolymorphTest, TheFormStaysThroughPasses)
{
    CGameSprite& target = Target();
    CGameEffect* p = GiveForm(target, "ZZBODY", 0);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(target.GetAnimation()->m_animationID, FORM_ANIMATION);
    CAnimationBase* pFormBody = target.GetAnimation();
    ClearMessages();
    Pass(target);
    EXPECT_EQ(target.GetAnimation(), pFormBody);
    EXPECT_TRUE(Sent<CMessageChangeAnimation>().empty());
    EXPECT_EQ(target.m_derivedStats.m_nSTR, FORM_STR);
    EXPECT_EQ(target.m_derivedStats.m_nDEX, FORM_DEX);
    EXPECT_EQ(p->m_param3, target.GetAnimation()->GetSize());
}

// The ending form removes the forms of its own second parameter only; the creature's next pass
// gives it its own body back.
TEST_F(CGameEffectPolymorphTest, TheEndingFormBySecondParameter)
{
    CGameSprite& target = Target();
    CGameEffect* pFull = GiveForm(target, "ZZSAME", 0);
    CGameEffect* pLooks = GiveForm(target, "ZZFORM", 1);
    ASSERT_NE(pFull, nullptr);
    ASSERT_NE(pLooks, nullptr);
    ASSERT_EQ(target.GetAnimation()->m_animationID, FORM_ANIMATION);

    std::unique_ptr<CGameEffect> pEnd = Make(135, 0, 1);
    EXPECT_TRUE(pEnd->ApplyEffect(&target));
    EXPECT_TRUE(pEnd->m_done);
    EXPECT_TRUE(pEnd->m_forceRepass);
    EXPECT_TRUE(Holds(target, pFull));
    EXPECT_FALSE(Holds(target, pLooks));
    EXPECT_TRUE(target.m_bAnimationChanged);
    Pass(target);
    EXPECT_EQ(target.GetAnimation()->m_animationID, ANIMATION);
    EXPECT_FALSE(target.m_bAnimationChanged);
}

// A walking creature whose size changes (against the size the form remembered at its first
// application) is stopped; one whose size stays walks on.
TEST_F(CGameEffectPolymorphTest, AChangeOfSizeStopsTheWalk)
{
    for (const LONG nSizeOffset : { 0, 1 }) {
        SCOPED_TRACE(nSizeOffset);
        CGameSprite& target = Target();
        target.m_nSequence = CGameSprite::SEQ_WALK;
        std::unique_ptr<CGameEffect> p = Form("ZZFORM", 1);
        p->m_firstCall = FALSE;
        p->m_param3 = static_cast<LONG>(target.GetAnimation()->GetSize()) + nSizeOffset;
        p->ApplyEffect(&target);
        EXPECT_EQ(target.GetAnimation()->m_animationID, FORM_ANIMATION);
        const std::vector<CMessageStopMoving*> stops = Sent<CMessageStopMoving>();
        ASSERT_EQ(stops.size(), nSizeOffset != 0 ? 1u : 0u);
        if (!stops.empty()) {
            EXPECT_EQ(stops[0]->m_targetId, target.m_id);
        }
        ClearMessages();
    }
}

// A form whose file is missing ends at once with one log line and leaves the creature as it was.
TEST_F(CGameEffectPolymorphTest, AMissingFormEndsWithOneLine)
{
    CGameSprite& target = Target();
    const CAnimationBase* pBefore = target.GetAnimation();
    ErrLogCapture log;
    std::unique_ptr<CGameEffect> p = Form("ZZNOFORM", 0);
    EXPECT_TRUE(p->ApplyEffect(&target));
    EXPECT_TRUE(p->m_done);
    EXPECT_EQ(target.GetAnimation(), pBefore);
    EXPECT_FALSE(ButtonsDisabled(target));
    const std::string sLog = log.LogText();
    EXPECT_NE(sLog.find("ZZNOFORM"), std::string::npos);
    EXPECT_EQ(sLog.find("ZZNOFORM"), sLog.rfind("ZZNOFORM"));
}

// A full form empties a party member's quick spells of the mage and priest lists and keeps the
// others; a creature outside the party keeps all of them; a looks-only form touches none.
TEST_F(CGameEffectPolymorphTest, AFullFormEmptiesAMembersQuickSpells)
{
    struct {
        const char* szCase;
        BOOL bMember;
        LONG nParam2;
        BOOL bEmptied;
    } aCases[] = {
        { "a member, full form", TRUE, 0, TRUE },
        { "a member, looks only", TRUE, 1, FALSE },
        { "a stranger, full form", FALSE, 0, FALSE },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        CGameSprite& target = c.bMember ? AddMember(CPoint(260, 260)) : Target();
        const char* aSpells[] = { "SPWI112", "SPPR101", "SPIN101" };
        for (INT k = 0; k < CGameSprite::NUM_QUICK_SPELLS; k++) {
            target.m_quickSpells[k].m_abilityId.m_spellResRef = CResRef(aSpells[k]);
        }
        std::unique_ptr<CGameEffect> p = Form("ZZFORM", c.nParam2);
        p->ApplyEffect(&target);
        EXPECT_EQ(target.m_quickSpells[0].m_abilityId.m_spellResRef.IsEmpty(), c.bEmptied);
        EXPECT_EQ(target.m_quickSpells[1].m_abilityId.m_spellResRef.IsEmpty(), c.bEmptied);
        EXPECT_EQ(target.m_quickSpells[2].m_abilityId.m_spellResRef, CResRef("SPIN101"));
        ClearMessages();
    }
}
