// The record screen's point rows (see CScreenCharacterControls.h): the proficiency and thief-skill
// plus and minus buttons, name buttons and stars of the level-up popup (panel 3) and of the
// dual-class popups (panels 7 and 15).
#include "CScreenCharacterControls.h"

#include "CAIObjectType.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CScreenCharacter.h"
#include "CScreenCreateCharControls.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "ScreenStoreSupport.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

namespace {

// The text control that takes the help differs by popup: 110 on panel 3, 22 on panel 7 and 74 on
// panel 15. The ids hold within their own panel, so a help id must go with the matching panel id.
constexpr DWORD LEVELUP_HELP = 110;
constexpr DWORD SKILLS_HELP = 22;
constexpr DWORD PROFICIENCIES_HELP = 74;
constexpr INT STARS_PER_ROW = 5;
constexpr INT SKILL_LIMIT = 250;
// The label of the first skill row; the row number is added to it, so the value labels of the four
// rows must have consecutive ids.
constexpr DWORD SKILL_VALUE_LABEL = 0x1000002B;
constexpr DWORD SKILL_POINTS_LABEL = 0x10000025;
constexpr STRREF STRREF_SKILL_AT_MAXIMUM = 14841;
constexpr STRREF STRREF_SKILL_AT_MINIMUM = 14842;
constexpr STRREF STRREF_PROFICIENCY_AT_MAXIMUM = 15986;

// The row of control nId among the ids nFirst..nLast, nPerRow controls a row; -1 (the assertion
// of a broken table) for another id.
INT RowOf(DWORD nId, DWORD nFirst, DWORD nLast, INT nPerRow)
{
    // This test comes before the subtraction because the ids are unsigned: an id below nFirst
    // would wrap to a huge number instead of going negative.
    if (nId < nFirst || nId > nLast) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        return -1;
    }
    // Integer division puts both buttons of a pair in one row: for 1..14 with two a row, ids 5 and
    // 6 give 4 / 2 and 5 / 2, both row 2.
    return static_cast<INT>(nId - nFirst) / nPerRow;
}

// The table belongs to the game and is handed out by address, so callers must not delete it. Null,
// after an assertion, when there is no game; callers test for it before use.
CRuleTables* Rules()
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "pGame != NULL", nullptr);
        return nullptr;
    }
    return &pGame->GetRuleTables();
}

// The weapon proficiency of a row of the screen's proficiency list; -1 past the table.
INT ProficiencyOfRow(const CRuleTables& rules, const CScreenCharacter& screen, INT nRow)
{
    // The rows on the panel are a window on the table: with m_nProficiencyRow at 3, row 2 of the
    // panel is table row 5. The table row and the proficiency id it yields are different numbers
    // and must not be mixed up.
    const INT nTableRow = screen.m_nProficiencyRow + nRow;
    return nTableRow < rules.m_tWeapProf.GetHeight() ? rules.GetWeaponProfId(nTableRow) : -1;
}

// The row's help: the proficiency's description or the thief skill's help.
void ShowProficiencyHelp(CScreenCharacter* pScreen, DWORD nPanel, DWORD nText, INT nRow)
{
    CRuleTables* pRules = Rules();
    if (pRules == nullptr) {
        return;
    }
    const INT nProficiency = ProficiencyOfRow(*pRules, *pScreen, nRow);
    // A row past the end of the table leaves the help text as it was.
    if (nProficiency >= 0) {
        pScreen->UpdateHelp(nPanel, nText, pRules->GetWeaponProfDescription(nProficiency));
    }
}

void ShowSkillHelp(CScreenCharacter* pScreen, DWORD nPanel, DWORD nText, INT nRow)
{
    // A thief skill needs no table lookup as a proficiency does: the scroll offset plus the row is
    // itself the skill number.
    pScreen->UpdateHelp(nPanel, nText, GetThiefSkillHelpRef(static_cast<BYTE>(pScreen->m_nSkillRow + nRow)));
}

// The press of a point button: the help first (while the button takes the press), then the base.
template <class F> BOOL PressWithHelp(CUIControlButtonPress* pButton, int x, int y, F showHelp)
{
    // The help is skipped for an inactive or disabled button, but the press is still passed to the
    // base class, which decides what to return.
    if (pButton->m_bActive && pButton->GetEnabled()) {
        if (CScreenCharacter* pScreen = GetRecordScreen()) {
            showHelp(pScreen);
        }
    }
    // The class is named so that the call goes straight to the base version. A plain virtual call
    // would land in the override that called this helper and recurse without end.
    return pButton->CUIControlButtonPress::OnLButtonDown(x, y);
}

// The panel-3 maximum of a proficiency for the character's class (both classes of a multi- or
// dual-class) and kit.
LONG LevelUpMaximum(const CRuleTables& rules, CGameSprite* pSprite, INT nProficiency)
{
    const CAIObjectType& type = pSprite->GetAIType();
    BYTE nFirst = 0;
    BYTE nSecond = 0;
    type.GetClasses(nFirst, nSecond);
    // The limit is asked for the class the character has now. Panel 15 cannot use this helper,
    // because there the new class is not yet part of the character's type and the combined class
    // has to be worked out first.
    return rules.GetMaxWeaponProficiency(
        type.GetClass(), nFirst, nSecond, type.IsClass(nSecond, TRUE), nProficiency, pSprite->m_baseStats.GetKit());
}

// A star of a row: drawn while its place in the row is below the row's value, read from the
// character under shared access for the render thread.
template <class F>
BOOL RenderStar(CUIControlButton* pStar, CVidCell& cell, DWORD nFirst, DWORD nLast, LONG nCharacter, F value)
{
    CScreenCharacter* pScreen = g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineCharacter : nullptr;
    // Rules() is called only once a screen is known, so a star drawn without one returns quietly
    // instead of raising the assertion in Rules().
    CRuleTables* pRules = pScreen != nullptr ? Rules() : nullptr;
    if (pRules == nullptr || pStar->m_nID < nFirst || pStar->m_nID > nLast) {
        return FALSE;
    }
    // With nFirst 48, star 55 is offset 7: row 7 / 5 = 1 and place 7 % 5 = 2, the third star of
    // the second row.
    const INT nRow = static_cast<INT>(pStar->m_nID - nFirst) / STARS_PER_ROW;
    const INT nPlace = static_cast<INT>(pStar->m_nID - nFirst) % STARS_PER_ROW;
    const INT nProficiency = ProficiencyOfRow(*pRules, *pScreen, nRow);
    if (nProficiency < 0) {
        return FALSE;
    }
    LONG nValue = 0;
    {
        // The inner block limits how long the character is held: the value is copied out and the
        // access ends before the star is drawn.
        ScreenStoreSupport::CObjectAccess access(nCharacter, CGameObjectArray::THREAD_SYNCH, FALSE);
        CGameSprite* pSprite = access.Sprite();
        if (pSprite == nullptr) {
            return FALSE;
        }
        nValue = value(pSprite, nProficiency);
    }
    // Places count from 0, so a value of 3 draws places 0, 1 and 2. A value above 5 shows as a
    // full row.
    return nPlace < nValue ? RenderProficiencyStar(*pStar, cell) : FALSE;
}

void SetUpStar(CUIControlButton* pStar, CVidCell& cell)
{
    // Sequence and frame are fixed here, once, from the constructors; later renders decide just
    // whether the star is drawn.
    cell.SetResRef(CResRef("GUIPFC"), pStar->IsDoubleSize());
    cell.SetSequence(0);
    cell.SetFrame(0);
}

// The character a star shows: the level-up popup's or the selected party member; none without a
// record screen (a layout shown elsewhere draws no star).
LONG StarCharacter(BOOL bLevelUp)
{
    CScreenCharacter* pScreen = g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineCharacter : nullptr;
    if (pScreen == nullptr) {
        return CGameObjectArray::INVALID_INDEX;
    }
    // The two popups work on characters chosen in different ways. The stars must use the same
    // choice as the plus and minus buttons of their panel, or they would show someone else's
    // values.
    return bLevelUp ? pScreen->GetActionCharacterId() : CScreenCharacter::GetCharacterId(pScreen->m_nSelectedCharacter);
}

} // namespace

// ---- panel 3: proficiencies ----

CUIControlButtonCharacterProficiencyPlusMinus::CUIControlButtonCharacterProficiencyPlusMinus(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonPress(pPanel, pControlInfo)
{
}

CUIControlButtonCharacterProficiencyPlusMinus::~CUIControlButtonCharacterProficiencyPlusMinus() = default;

BOOL CUIControlButtonCharacterProficiencyPlusMinus::OnLButtonDown(int x, int y)
{
    // Seven rows of two buttons. An id outside the range gives -1, which drops the help while the
    // press itself goes on.
    const INT nRow = RowOf(m_nID, 1, 14, 2);
    return PressWithHelp(this, x, y, [this, nRow](CScreenCharacter* pScreen) {
        if (nRow >= 0) {
            ShowProficiencyHelp(pScreen, m_pPanel->m_nID, LEVELUP_HELP, nRow);
        }
    });
}

// Moves one proficiency slot between the screen's pool and the character. The value and
// m_nProficiencySlots change together in opposite directions, so their sum stays the same; each
// refusal returns before either is touched.
void CUIControlButtonCharacterProficiencyPlusMinus::OnLButtonPressed()
{
    CScreenCharacter* pCharacter = GetRecordScreen();
    CRuleTables* pRules = Rules();
    const INT nRow = RowOf(m_nID, 1, 14, 2);
    if (pCharacter == nullptr || pRules == nullptr || nRow < 0) {
        return;
    }
    const INT nProficiency = ProficiencyOfRow(*pRules, *pCharacter, nRow);
    if (nProficiency < 0) {
        return;
    }
    // Held to the end of the method, so the limit checks, the change and the panel update all see
    // the same state of the character.
    CScreenCharacter::CCharacterAccess access(*pCharacter, pCharacter->GetActionCharacterId());
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == nullptr) {
        return;
    }
    const LONG nMax = LevelUpMaximum(*pRules, pSprite, nProficiency);
    const LONG nValue = pSprite->GetProficiency(nProficiency);
    // Odd ids are the plus buttons on this panel: 1 adds to row 0 and 2 takes from it.
    if ((m_nID & 1) != 0) {
        if (pCharacter->m_nProficiencySlots <= 0 || nValue >= nMax) {
            return;
        }
        pSprite->SetProficiency(nProficiency, nValue + 1, TRUE);
        pCharacter->m_nProficiencySlots--;
    } else {
        // The floor is looked up by table row, not by proficiency id. A value at the floor cannot
        // be lowered, so no slot is gained from it.
        if (nValue <= pCharacter->GetProficiencyFloor(pCharacter->m_nProficiencyRow + nRow)) {
            return;
        }
        pSprite->SetProficiency(nProficiency, nValue - 1, TRUE);
        pCharacter->m_nProficiencySlots++;
    }
    pCharacter->UpdatePopupPanel(CScreenCharacter::PANEL_LEVELUP, pSprite);
    if (CUIPanel* pPanel = pCharacter->GetPanelLogged(CScreenCharacter::PANEL_LEVELUP)) {
        // A star above the new value draws nothing and so cannot wipe its earlier picture; the
        // whole panel is redrawn after a change.
        pPanel->InvalidateRect(NULL);
    }
}

CUIControlButtonCharacterProficiencyStar::CUIControlButtonCharacterProficiencyStar(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, 0, 0)
{
    SetUpStar(this, m_vcStar);
}

CUIControlButtonCharacterProficiencyStar::~CUIControlButtonCharacterProficiencyStar() = default;

BOOL CUIControlButtonCharacterProficiencyStar::Render(BOOL bForce)
{
    if (!BeginRender(bForce)) {
        return FALSE;
    }
    // Ids 48 to 82 are 35 stars, five for each of the seven rows that the buttons 1 to 14 serve.
    return RenderStar(this, m_vcStar, 48, 82, StarCharacter(TRUE),
        [](CGameSprite* pSprite, INT nProficiency) { return pSprite->GetProficiency(nProficiency); });
}

// ---- panel 3: thief skills ----

CUIControlButtonCharacterSkillPlusMinus::CUIControlButtonCharacterSkillPlusMinus(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonPress(pPanel, pControlInfo)
{
}

CUIControlButtonCharacterSkillPlusMinus::~CUIControlButtonCharacterSkillPlusMinus() = default;

BOOL CUIControlButtonCharacterSkillPlusMinus::OnLButtonDown(int x, int y)
{
    const INT nRow = RowOf(m_nID, 17, 24, 2);
    return PressWithHelp(this, x, y, [this, nRow](CScreenCharacter* pScreen) {
        if (nRow >= 0) {
            ShowSkillHelp(pScreen, m_pPanel->m_nID, LEVELUP_HELP, nRow);
        }
    });
}

// Moves one skill point between m_nSkillPoints and the character's base value. Most presses
// rewrite just two labels; the full panel update is kept for when the pool is nearly empty.
void CUIControlButtonCharacterSkillPlusMinus::OnLButtonPressed()
{
    CScreenCharacter* pCharacter = GetRecordScreen();
    const INT nRow = RowOf(m_nID, 17, 24, 2);
    if (pCharacter == nullptr || nRow < 0) {
        return;
    }
    const BYTE nSkill = static_cast<BYTE>(pCharacter->m_nSkillRow + nRow);
    CScreenCharacter::CCharacterAccess access(*pCharacter, pCharacter->GetActionCharacterId());
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == nullptr) {
        return;
    }
    const INT nTotal = pSprite->GetThiefSkill(nSkill, pCharacter->m_nDualClass, FALSE);
    // The base value is the one written back below. The total is read apart from it and used for
    // display, so storing the total would add the difference between them to the base.
    const INT nBase = pSprite->GetThiefSkill(nSkill, pCharacter->m_nDualClass, TRUE);
    const INT nPointsBefore = pCharacter->m_nSkillPoints;
    INT nShown = nTotal;
    if ((m_nID & 1) != 0) {
        if (pCharacter->m_nSkillPoints <= 0 || nBase >= SKILL_LIMIT) {
            return;
        }
        // The test above keeps the base under 250, so the new value is at most 250 and fits the
        // BYTE.
        pSprite->SetThiefSkill(nSkill, static_cast<BYTE>(nBase + 1));
        pCharacter->m_nSkillPoints--;
        nShown = nTotal + 1;
    } else {
        if (nBase <= pCharacter->GetSkillFloor(nSkill)) {
            return;
        }
        pSprite->SetThiefSkill(nSkill, static_cast<BYTE>(nBase - 1));
        pCharacter->m_nSkillPoints++;
        nShown = nTotal - 1;
    }
    // The shown total is moved by one rather than read again: with total 45 and base 30, a plus
    // stores 31 and shows 46%.
    pCharacter->SetLabelLogged(CScreenCharacter::PANEL_LEVELUP, SKILL_VALUE_LABEL + nRow, "%d%%", nShown);
    pCharacter->SetLabelLogged(
        CScreenCharacter::PANEL_LEVELUP, SKILL_POINTS_LABEL, "%d", pCharacter->m_nSkillPoints);
    // The last point spent or the first one given back changes which buttons are enabled.
    if (nPointsBefore < 2) {
        // Plus with 1 point leaves 0, and minus with 0 points leaves 1: both start below 2. From 2
        // points upward a press cannot cross between none and some.
        pCharacter->UpdatePopupPanel(CScreenCharacter::PANEL_LEVELUP, pSprite);
    }
}

// ---- panel 7: thief skills of the new class ----

CUIControlButtonCharacterDualSkillPlusMinus::CUIControlButtonCharacterDualSkillPlusMinus(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonPress(pPanel, pControlInfo)
{
}

CUIControlButtonCharacterDualSkillPlusMinus::~CUIControlButtonCharacterDualSkillPlusMinus() = default;

BOOL CUIControlButtonCharacterDualSkillPlusMinus::OnLButtonDown(int x, int y)
{
    const INT nRow = RowOf(m_nID, 14, 21, 2);
    return PressWithHelp(this, x, y, [this, nRow](CScreenCharacter* pScreen) {
        if (nRow >= 0) {
            ShowSkillHelp(pScreen, m_pPanel->m_nID, SKILLS_HELP, nRow);
        }
    });
}

void CUIControlButtonCharacterDualSkillPlusMinus::OnLButtonPressed()
{
    CScreenCharacter* pCharacter = GetRecordScreen();
    const INT nRow = RowOf(m_nID, 14, 21, 2);
    if (pCharacter == nullptr || nRow < 0) {
        return;
    }
    const BYTE nSkill = static_cast<BYTE>(pCharacter->m_nSkillRow + nRow);
    // Unlike panel 3, the dual-class popups act on the selected party member, not on
    // GetActionCharacterId().
    CScreenCharacter::CCharacterAccess access(
        *pCharacter, CScreenCharacter::GetCharacterId(pCharacter->m_nSelectedCharacter));
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == nullptr) {
        return;
    }
    const INT nTotal = pSprite->GetThiefSkill(nSkill, pCharacter->m_nDualClass, FALSE);
    const INT nBase = pSprite->GetThiefSkill(nSkill, pCharacter->m_nDualClass, TRUE);
    // The ids start at an even number here, so the parity is the reverse of panel 3: 14 is the
    // plus of row 0 and 15 its minus.
    if ((m_nID & 1) != 0) {
        // Refusing a base of 0 also keeps the cast below from turning -1 into 255.
        if (nTotal < nBase || nBase <= 0) {
            pCharacter->UpdateHelp(CScreenCharacter::PANEL_THIEF_SKILLS, SKILLS_HELP, STRREF_SKILL_AT_MINIMUM);
            return;
        }
        pSprite->SetThiefSkill(nSkill, static_cast<BYTE>(nBase - 1));
        pCharacter->m_nSkillPoints++;
    } else {
        // Without points the press is refused silently; the maximum message is for a player who
        // still has points to spend.
        if (pCharacter->m_nSkillPoints <= 0) {
            return;
        }
        // The limit is tested on the total here, while panel 3 tests the base value.
        if (nTotal >= SKILL_LIMIT) {
            pCharacter->UpdateHelp(CScreenCharacter::PANEL_THIEF_SKILLS, SKILLS_HELP, STRREF_SKILL_AT_MAXIMUM);
            return;
        }
        pSprite->SetThiefSkill(nSkill, static_cast<BYTE>(nBase + 1));
        pCharacter->m_nSkillPoints--;
    }
    pCharacter->UpdatePopupPanel(CScreenCharacter::PANEL_THIEF_SKILLS, pSprite);
}

CUIControlButtonCharacterDualSkillName::~CUIControlButtonCharacterDualSkillName() = default;

void CUIControlButtonCharacterDualSkillName::OnLButtonPressed(int /*x*/, int /*y*/)
{
    CScreenCharacter* pCharacter = GetRecordScreen();
    // One name button a row, so ids 5 to 8 give rows 0 to 3. The help depends on the skill number
    // alone, and no access to the character is taken.
    const INT nRow = RowOf(m_nID, 5, 8, 1);
    if (pCharacter != nullptr && nRow >= 0) {
        ShowSkillHelp(pCharacter, m_pPanel->m_nID, SKILLS_HELP, nRow);
    }
}

// ---- panel 15: proficiencies of the new class ----

CUIControlButtonCharacterDualProficiencyPlusMinus::CUIControlButtonCharacterDualProficiencyPlusMinus(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonPress(pPanel, pControlInfo)
{
}

CUIControlButtonCharacterDualProficiencyPlusMinus::~CUIControlButtonCharacterDualProficiencyPlusMinus() = default;

BOOL CUIControlButtonCharacterDualProficiencyPlusMinus::OnLButtonDown(int x, int y)
{
    const INT nRow = RowOf(m_nID, 50, 65, 2);
    return PressWithHelp(this, x, y, [this, nRow](CScreenCharacter* pScreen) {
        if (nRow >= 0) {
            ShowProficiencyHelp(pScreen, m_pPanel->m_nID, PROFICIENCIES_HELP, nRow);
        }
    });
}

// The same exchange of slots as on panel 3, but on the character's original-class proficiencies,
// which are also what this panel's stars read.
void CUIControlButtonCharacterDualProficiencyPlusMinus::OnLButtonPressed()
{
    CScreenCharacter* pCharacter = GetRecordScreen();
    CRuleTables* pRules = Rules();
    const INT nRow = RowOf(m_nID, 50, 65, 2);
    if (pCharacter == nullptr || pRules == nullptr || nRow < 0) {
        return;
    }
    const INT nProficiency = ProficiencyOfRow(*pRules, *pCharacter, nRow);
    if (nProficiency < 0) {
        return;
    }
    CScreenCharacter::CCharacterAccess access(
        *pCharacter, CScreenCharacter::GetCharacterId(pCharacter->m_nSelectedCharacter));
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == nullptr) {
        return;
    }
    const BYTE nClass = pSprite->GetAIType().GetClass();
    BYTE nCombined = 0;
    // The limit depends on the class the character would have after the change, so its present
    // class is joined with m_nDualClass. If the pair has no combined class, nothing is changed.
    if (!pRules->GetCombinedClass(nClass, pCharacter->m_nDualClass, &nCombined)) {
        AssertionFailed(__LINE__, __FILE__, "bSuccess", nullptr);
        return;
    }
    const LONG nMax = pRules->GetMaxWeaponProficiency(
        nCombined, pCharacter->m_nDualClass, nClass, FALSE, nProficiency, pSprite->GetKit());
    const LONG nValue = pSprite->GetOriginalClassProficiency(nProficiency);
    // Even ids are the plus buttons: 50 adds to row 0 and 51 takes from it.
    if ((m_nID & 1) == 0) {
        if (pCharacter->m_nProficiencySlots <= 0) {
            return;
        }
        if (nValue >= nMax) {
            pCharacter->UpdateHelp(
                CScreenCharacter::PANEL_PROFICIENCIES, PROFICIENCIES_HELP, STRREF_PROFICIENCY_AT_MAXIMUM);
            return;
        }
        pSprite->SetOriginalClassProficiency(nProficiency, nValue + 1, TRUE);
        pCharacter->m_nProficiencySlots--;
    } else {
        // The floor is zero on this panel, so a minus can give back every point of the row.
        if (nValue <= 0) {
            return;
        }
        pSprite->SetOriginalClassProficiency(nProficiency, nValue - 1, TRUE);
        pCharacter->m_nProficiencySlots++;
    }
    pCharacter->UpdatePopupPanel(CScreenCharacter::PANEL_PROFICIENCIES, pSprite);
    if (CUIPanel* pPanel = pCharacter->GetPanelLogged(CScreenCharacter::PANEL_PROFICIENCIES)) {
        pPanel->InvalidateRect(NULL);
    }
}

CUIControlButtonCharacterDualProficiencyStar::CUIControlButtonCharacterDualProficiencyStar(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, 0, 0)
{
    SetUpStar(this, m_vcStar);
}

CUIControlButtonCharacterDualProficiencyStar::~CUIControlButtonCharacterDualProficiencyStar() = default;

BOOL CUIControlButtonCharacterDualProficiencyStar::Render(BOOL bForce)
{
    if (!BeginRender(bForce)) {
        return FALSE;
    }
    // Ids 0 to 39 are eight rows of five, in step with the button pairs 50 to 65 and the names 66
    // to 73.
    return RenderStar(this, m_vcStar, 0, 39, StarCharacter(FALSE),
        [](CGameSprite* pSprite, INT nProficiency) { return pSprite->GetOriginalClassProficiency(nProficiency); });
}

void CUIControlButtonCharacterDualProficiencyStar::InvalidateRect()
{
    // A hidden star keeps its render count as it is; a visible one gets four times the manager's
    // redraw count, so 2 becomes 8.
    if (IsVisible()) {
        m_nRenderCount = static_cast<SHORT>(4 * CUIManager::GetRedrawCount());
    }
}

CUIControlButtonCharacterDualProficiencyName::~CUIControlButtonCharacterDualProficiencyName() = default;

void CUIControlButtonCharacterDualProficiencyName::OnLButtonPressed(int /*x*/, int /*y*/)
{
    CScreenCharacter* pCharacter = GetRecordScreen();
    // One name a row: id 68 is row 2, and the scroll offset is added later in ProficiencyOfRow().
    const INT nRow = RowOf(m_nID, 66, 73, 1);
    if (pCharacter != nullptr && nRow >= 0) {
        ShowProficiencyHelp(pCharacter, m_pPanel->m_nID, PROFICIENCIES_HELP, nRow);
    }
}
