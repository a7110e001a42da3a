// CScreenCreateChar: the thief-skill (6) and weapon-proficiency (9) popups of the skills step. A
// reset clears the creature's skills or proficiencies, computes the points to spend and shows the
// panel's title and help; an update keeps the list position in range, writes the visible rows and
// the points left and enables Done once every point is spent. A class change under way
// (m_nDualClass not 0) works on the class-change proficiency values and earns the points of the
// new class's levels.
//
// The callers hold the UI manager's render lock and exclusive access to the creature: the main
// thread draws the labels, buttons and stars these operations write.
#include "CScreenCreateChar.h"

#include <algorithm>

#include "CAIObjectType.h"
#include "CDerivedStats.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CScreenCreateCharControls.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIPanel.h"
#include "TsAssert.h"

namespace {

constexpr BYTE CLASS_THIEF = 4;
constexpr BYTE CLASS_RANGER = 12;
constexpr INT THIEF_SKILLS = 7;
// Four of the seven skills are visible at once, so the top row runs from 0 to 3.
constexpr INT THIEF_SKILL_ROWS = 4;
constexpr INT THIEF_SKILL_START_POINTS = 40;
constexpr INT THIEF_SKILL_MAXIMUM = 250;
constexpr INT PROFICIENCY_ROWS = 32;
// A reset clears all 32 rows, but the list shows only rows 8 to 31, eight at a time, so the top
// row runs from 8 to 24.
constexpr INT FIRST_PROFICIENCY_ROW = 8;
constexpr INT PROFICIENCY_LINES = 8;
constexpr WORD PROFICIENCY_EFFECT = 233;
// The fighting style a ranger keeps at two stars through a class change.
constexpr LONG PROFICIENCY_TWO_WEAPONS = 114;

// Panel 6.
constexpr DWORD SKILL_LABEL_TITLE = 0x10000000;
// The label numbers are consecutive: values use 1 to 4, the points 5 and the names 6 to 9 above
// the title's. A fifth row would write over the points label.
constexpr DWORD SKILL_LABEL_FIRST_VALUE = 0x10000001;
constexpr DWORD SKILL_LABEL_POINTS = 0x10000005;
constexpr DWORD SKILL_LABEL_FIRST_NAME = 0x10000006;
constexpr DWORD SKILL_HELP = 19;
constexpr DWORD SKILL_SCROLL = 26;
// Panel 9.
constexpr DWORD PROF_LABEL_TITLE = 0x10000000;
// The eight names take the numbers right up to the points label, so PROFICIENCY_LINES cannot grow
// without new numbers.
constexpr DWORD PROF_LABEL_FIRST_NAME = 0x10000001;
constexpr DWORD PROF_LABEL_POINTS = 0x10000009;
// Each line has two buttons with adjacent numbers, so the eight lines use 11 to 26.
constexpr DWORD PROF_FIRST_PLUS = 11;
constexpr DWORD PROF_HELP = 68;
constexpr DWORD PROF_SCROLL = 78;
constexpr DWORD CONTROL_DONE = 0;

constexpr STRREF STR_SKILL_TITLE = 11983;
constexpr STRREF STR_SKILL_TITLE_CHANGE = 2351;
constexpr STRREF STR_SKILL_HELP = 17248;
constexpr STRREF STR_SKILL_HELP_CHANGE = 35032;
constexpr STRREF STR_PROF_TITLE = 11964;
constexpr STRREF STR_PROF_TITLE_CHANGE = 2350;
constexpr STRREF STR_PROF_HELP = 9588;
constexpr STRREF STR_PROF_HELP_CHANGE = 35033;

// Asserts and returns NULL when there is no game object; the callers then leave panel and creature
// untouched.
CRuleTables* Rules()
{
    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    TESSEL_ASSERT(pGame != NULL);
    return pGame != NULL ? &pGame->GetRuleTables() : NULL;
}

void RefreshStatistics(CGameSprite* pSprite)
{
    pSprite->m_bRefreshStats = 1;
    pSprite->UpdateEffectsAndStats();
}

// Called before the title and help are fetched, so that a text containing this token shows the new
// count.
void SetNumberToken(INT nValue)
{
    CString sValue;
    sValue.Format("%d", nValue);
    CRuleTables::SetToken("number", sValue);
}

void EnableDoneButton(CUIPanel* pPanel, BOOL bEnabled)
{
    CUIControlButton* pDone = dynamic_cast<CUIControlButton*>(pPanel->GetControl(CONTROL_DONE));
    TESSEL_ASSERT(pDone != NULL);
    if (pDone != NULL) {
        pDone->SetEnabled(bEnabled);
    }
}

} // namespace

// Returns the flat 40 points for a new character or while the new class is at level 1. Above that
// it adds points per thief level, limited by the room left in the skills, which is read from the
// base values as they stand at the call.
INT CScreenCreateChar::GetThiefSkillPointsForClassChange(CGameSprite* pSprite)
{
    const BYTE nClass = pSprite->m_typeAI.GetClass();
    CDerivedStats& stats = pSprite->m_derivedStats;
    if (m_nDualClass == 0 || stats.GetClassLevel(nClass, m_nDualClass) <= 1) {
        return THIEF_SKILL_START_POINTS;
    }
    // The room the seven skills have below 250 (1750 for cleared skills).
    const CCreatureFileHeader& base = pSprite->m_baseStats;
    const BYTE aSkills[THIEF_SKILLS] = { base.m_pickPocket, base.m_lockPicking, base.m_findTraps,
        base.m_stealth, base.m_hideInShadows, base.m_detectIllusion, base.m_setTraps };
    INT nRoom = 0;
    for (BYTE nSkill : aSkills) {
        // A BYTE can hold 251 to 255, above the maximum; such a skill counts as having no room and
        // does not reduce the room of the others.
        nRoom += nSkill > THIEF_SKILL_MAXIMUM ? 0 : THIEF_SKILL_MAXIMUM - nSkill;
    }
    const DWORD nKit = pSprite->GetKit();
    // Points per thief level: 20 or 15 for these two kits and 25 for any other.
    const INT nFactor = nKit == 0x80000 ? 20 : nKit == 0x40000 ? 15 : 25;
    const INT nThiefLevel = stats.GetClassLevel(nClass, CLASS_THIEF);
    // The limit applies to the level part only, and the 40 are added afterwards. Thief level 3
    // with factor 25 and cleared skills gives min(75, 1750) + 40 = 115.
    return std::min(nThiefLevel * nFactor, nRoom) + THIEF_SKILL_START_POINTS;
}

// The steps build on each other: the refresh supplies the levels, these give the base skills, the
// skills give the points and the points go into the text token.
void CScreenCreateChar::ResetThiefSkillsPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    CRuleTables* pRules = Rules();
    if (pRules == NULL) {
        return;
    }
    // 1.-2.
    RefreshStatistics(pSprite);
    CCreatureFileHeader& base = pSprite->m_baseStats;
    // Writes the seven skills straight into the base values through the pointers. It must precede
    // the points calculation, which measures the room left in these same fields.
    pRules->GetBaseThiefSkills(pSprite->m_typeAI, pSprite->m_derivedStats, &base.m_pickPocket,
        &base.m_lockPicking, &base.m_findTraps, &base.m_stealth, &base.m_hideInShadows,
        &base.m_detectIllusion, &base.m_setTraps);
    // 3.-4.
    m_nThiefSkillPoints = GetThiefSkillPointsForClassChange(pSprite);
    SetNumberToken(m_nThiefSkillPoints);
    // 5.-7.
    const BOOL bChange = m_nDualClass != 0;
    SetLabelText(pPanel, SKILL_LABEL_TITLE, "%s",
        static_cast<const char*>(FetchString(bChange ? STR_SKILL_TITLE_CHANGE : STR_SKILL_TITLE)));
    UpdateHelp(pPanel->m_nID, SKILL_HELP, bChange ? STR_SKILL_HELP_CHANGE : STR_SKILL_HELP);
    m_nTopThiefSkill = 0;
}

void CScreenCreateChar::UpdateThiefSkillsPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    // 1.
    CUIControlScrollBarCharGenSkill* pScroll
        = dynamic_cast<CUIControlScrollBarCharGenSkill*>(pPanel->GetControl(SKILL_SCROLL));
    // Stored before the NULL test further down, so a missing scroll bar clears the wheel focus and
    // does not leave it on another control.
    m_pControlWheelFocus = pScroll;
    // 2.-3.
    RefreshStatistics(pSprite);
    SetLabelText(pPanel, SKILL_LABEL_POINTS, "%d", m_nThiefSkillPoints);
    // 4.
    m_nTopThiefSkill = static_cast<BYTE>(std::min<INT>(m_nTopThiefSkill, THIEF_SKILLS - THIEF_SKILL_ROWS));
    // 5. The values show their digits alone.
    for (INT i = 0; i < THIEF_SKILL_ROWS; i++) {
        // With the top row at 3 or less, the last of the four rows is at most skill 6, the last
        // one there is.
        const BYTE nSkill = static_cast<BYTE>(m_nTopThiefSkill + i);
        SetLabelText(
            pPanel, SKILL_LABEL_FIRST_VALUE + i, "%d", pSprite->GetThiefSkill(nSkill, m_nDualClass, FALSE));
    }
    for (INT i = 0; i < THIEF_SKILL_ROWS; i++) {
        const BYTE nSkill = static_cast<BYTE>(m_nTopThiefSkill + i);
        SetLabelText(pPanel, SKILL_LABEL_FIRST_NAME + i, "%s",
            static_cast<const char*>(FetchString(GetThiefSkillNameRef(nSkill))));
    }
    // 6.
    EnableDoneButton(pPanel, IsDoneButtonActive(pSprite));
    // 7.
    if (pScroll == NULL) {
        // Tested only here so that the labels and the Done button are up to date even without a
        // scroll bar.
        AssertionFailed(__LINE__, __FILE__, "pScroll != NULL", nullptr);
        return;
    }
    pScroll->UpdateScrollBar();
}

// Clears the proficiencies, computes the slots from the refreshed levels and then looks for a
// useful first row. In a class change, the clearing and the ranger's stars go to the separate
// original-class values, so the ordinary proficiencies are not reset by the loop.
void CScreenCreateChar::ResetProficiencyPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    CRuleTables* pRules = Rules();
    if (pRules == NULL) {
        return;
    }
    const BOOL bChange = m_nDualClass != 0;
    // 1.-3.
    for (INT r = 0; r < PROFICIENCY_ROWS; r++) {
        const LONG nId = pRules->GetWeaponProfId(r);
        if (bChange) {
            pSprite->SetOriginalClassProficiency(nId, 0, TRUE);
        } else {
            pSprite->SetProficiency(nId, 0, TRUE);
        }
    }
    // Proficiency effects are a second source of stars. They go before the refresh, which would
    // otherwise apply them again to the values just cleared.
    pSprite->GetEquipedEffectList().RemoveAllOfType(pSprite, PROFICIENCY_EFFECT, NULL);
    RefreshStatistics(pSprite);
    // 4.
    const CAIObjectType& type = pSprite->m_typeAI;
    BYTE nFirst = 0;
    BYTE nSecond = 0;
    type.GetClasses(nFirst, nSecond);
    // Has to follow the clearing loop, which may set this proficiency to 0 as well.
    if (bChange && nSecond == CLASS_RANGER) {
        pSprite->SetOriginalClassProficiency(PROFICIENCY_TWO_WEAPONS, 2, TRUE);
    }
    // 5.-6.
    CDerivedStats zero;
    // All levels at 0 form the starting point, so the slots gained count from the very first
    // level.
    zero.m_nLevel1 = 0;
    zero.m_nLevel2 = 0;
    zero.m_nLevel3 = 0;
    m_nProficiencySlots = pRules->GetProficiencySlotsGained(type, zero, pSprite->m_derivedStats, bChange);
    const BYTE nClass = type.GetClass();
    if (bChange && pSprite->m_derivedStats.GetClassLevel(nClass, m_nDualClass) > 1) {
        CDerivedStats first;
        first = pSprite->m_derivedStats;
        first.SetClassLevel(nClass, m_nDualClass, 1);
        m_nProficiencySlots += pRules->GetProficiencySlotsGained(type, zero, first, TRUE);
    }
    // 7.-8.
    SetNumberToken(m_nProficiencySlots);
    SetLabelText(pPanel, PROF_LABEL_TITLE, "%s",
        static_cast<const char*>(FetchString(bChange ? STR_PROF_TITLE_CHANGE : STR_PROF_TITLE)));
    UpdateHelp(pPanel->m_nID, PROF_HELP, bChange ? STR_PROF_HELP_CHANGE : STR_PROF_HELP);
    // 9. The first row the class may put a star into.
    const DWORD nKit = pSprite->m_baseStats.GetKit();
    // Skips the rows whose maximum is 0. If no row qualifies, the search ends at 32, and the range
    // limit in UpdateProficiencyPanel brings that back to 24.
    m_nTopProficiency = FIRST_PROFICIENCY_ROW;
    while (m_nTopProficiency < PROFICIENCY_ROWS
        && pRules->GetMaxWeaponProficiency(
               nClass, nSecond, nFirst, !bChange, pRules->GetWeaponProfId(m_nTopProficiency), nKit)
            == 0) {
        m_nTopProficiency++;
    }
}

// Redraws the eight visible lines from the current values and can be called after every change; it
// does not alter the number of slots.
void CScreenCreateChar::UpdateProficiencyPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    CRuleTables* pRules = Rules();
    if (pRules == NULL) {
        return;
    }
    // 1.-4.
    CUIControlScrollBarCharGenProficiency* pScroll
        = dynamic_cast<CUIControlScrollBarCharGenProficiency*>(pPanel->GetControl(PROF_SCROLL));
    m_pControlWheelFocus = pScroll;
    SetLabelText(pPanel, PROF_LABEL_POINTS, "%d", m_nProficiencySlots);
    RefreshStatistics(pSprite);
    // Keeps a full page on show: a top row of 30 becomes 24, so the lines show rows 24 to 31, and
    // a row below 8 becomes 8.
    m_nTopProficiency = static_cast<WORD>(
        std::clamp<INT>(m_nTopProficiency, FIRST_PROFICIENCY_ROW, PROFICIENCY_ROWS - PROFICIENCY_LINES));
    // 5.
    const BYTE nClass = pSprite->m_typeAI.GetClass();
    // In a class change the limit is looked up with m_nDualClass in this place, otherwise with the
    // creature's class.
    const BYTE nColumnClass = m_nDualClass != 0 ? m_nDualClass : nClass;
    const DWORD nKit = pSprite->m_baseStats.GetKit();
    for (INT r = 0; r < PROFICIENCY_LINES; r++) {
        // The limit on the top row keeps this index at 31 or less.
        const INT nId = pRules->GetWeaponProfId(m_nTopProficiency + r);
        SetLabelText(pPanel, PROF_LABEL_FIRST_NAME + r, "%s",
            static_cast<const char*>(FetchString(pRules->GetWeaponProfStrRef(nId))));
        const WORD nMax = pRules->GetMaxWeaponProficiency(nClass, nColumnClass, nClass, FALSE, nId, nKit);
        for (DWORD nButton : { PROF_FIRST_PLUS + 2 * r, PROF_FIRST_PLUS + 2 * r + 1 }) {
            CUIControlBase* pButton = pPanel->GetControl(nButton);
            if (pButton == NULL) {
                // A missing button costs only a warning and the remaining buttons are still set,
                // whereas a missing scroll bar ends the update below.
                WarningFailed(__LINE__, __FILE__, "pButton != NULL", nullptr);
                continue;
            }
            // Set in both directions, because the same button serves another proficiency after
            // scrolling and may have to come back.
            pButton->SetActive(nMax != 0);
            pButton->SetInactiveRender(nMax != 0);
        }
    }
    // 6.
    EnableDoneButton(pPanel, IsDoneButtonActive(pSprite));
    // 7.
    if (pScroll == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pScroll != NULL", nullptr);
        return;
    }
    pScroll->UpdateScrollBar();
    // 8. The stars redraw from the values.
    pPanel->InvalidateRect(NULL);
}
