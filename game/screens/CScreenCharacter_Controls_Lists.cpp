// The record screen's list controls (see CScreenCharacterControls.h): the scroll bars of the
// proficiency and thief-skill lists of the level-up popup (panel 3) and of the dual-class popups
// (panels 7 and 15), and the level-up popup's row names.
#include "CScreenCharacterControls.h"

#include <algorithm>
#include <limits>

#include "CGameSprite.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CScreenCharacter.h"
#include "CTavrelTessel.h"
#include "CUIPanel.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

namespace {

// The proficiency list: rows 8 to 31 of the weapon-proficiency table, 8 rows a knob page.
constexpr INT FIRST_PROFICIENCY_ROW = 8;
// An upper limit, not a count: rows 8 to 31 make 32 - 8 = 24 rows in the list.
constexpr INT PROFICIENCY_ROWS = 32;
// Used only for the knob in UpdateScrollBar. Paging uses the nPage of each list instead.
constexpr INT PROFICIENCY_KNOB_PAGE = 8;
// The thief skills, 4 on show.
constexpr INT THIEF_SKILLS = 7;
constexpr INT THIEF_SKILL_LINES = 4;

// The track covers 18 rows and a page click moves at most 6. With the knob at the end of its range
// TrackRow gives 18 + 8 = 26.
constexpr CUIControlScrollBarCharacterRows::SList LEVELUP_PROFICIENCIES
    = { TRUE, PROFICIENCY_ROWS - 14, 6, TRUE };
// The dual-class list tracks 16 rows, so its knob ends at 16 + 8 = 24, and a page is 7 rows.
constexpr CUIControlScrollBarCharacterRows::SList DUAL_PROFICIENCIES = { TRUE, PROFICIENCY_ROWS - 16, 7, TRUE };
constexpr CUIControlScrollBarCharacterRows::SList LEVELUP_SKILLS = { FALSE, THIEF_SKILLS, 3, TRUE };
// Differs from the level-up list only in the last flag: RefreshPanel then works on the selected
// character and not on the action character.
constexpr CUIControlScrollBarCharacterRows::SList DUAL_SKILLS = { FALSE, THIEF_SKILLS, 3, FALSE };

// The level-up popup's help display and its name buttons.
constexpr DWORD LEVELUP_HELP = 110;
constexpr DWORD FIRST_PROFICIENCY_NAME = 112;
constexpr DWORD LAST_PROFICIENCY_NAME = 118;
constexpr DWORD FIRST_SKILL_NAME = 120;
constexpr DWORD LAST_SKILL_NAME = 123;

// Gives NULL while the application object doesn't exist, so each caller tests the result before
// using it.
CScreenCharacter* RecordScreen()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineCharacter : nullptr;
}

COmnGame* Game()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

} // namespace

// ---- the list scroll bars ----

CUIControlScrollBarCharacterRows::CUIControlScrollBarCharacterRows(
    CUIPanel* pPanel, const CHU_CONTROL_SCROLLBAR* pControlInfo, const SList& list)
    : CUIControlScrollBar(pPanel, pControlInfo)
    , m_list(list)
{
}

CUIControlScrollBarCharacterRows::~CUIControlScrollBarCharacterRows() = default;

// Turns the knob position into a row by proportion, rounding down. For the level-up proficiencies
// a knob at 50 of 100 gives 18 * 50 / 100 = 9, plus 8 for the first row, so row 17.
INT CUIControlScrollBarCharacterRows::TrackRow(const SList& list, INT nKnobPos, INT nKnobRange, INT nRow)
{
    // Without a range there is nothing to divide by, so the current row is kept.
    if (nKnobRange <= 0) {
        return nRow;
    }
    // A negative knob position counts as 0, which gives the first row of the list.
    const INT nProduct = std::max(list.nTrackRows * nKnobPos, 0);
    return nProduct / nKnobRange + (list.bProficiency ? FIRST_PROFICIENCY_ROW : 0);
}

INT CUIControlScrollBarCharacterRows::PageRows(const SList& list, DWORD nLines)
{
    // The comparison is made unsigned, so a huge line count is cut to the page size before it
    // could turn negative as an INT. With a page of 6, 10 lines give 6 and 3 lines give 3.
    return nLines > static_cast<DWORD>(list.nPage) ? list.nPage : static_cast<INT>(nLines);
}

INT CUIControlScrollBarCharacterRows::GetRow() const
{
    CScreenCharacter* pCharacter = GetRecordScreen();
    if (pCharacter == nullptr) {
        // The scroll handlers and UpdateScrollBar all take a negative row as "no screen" and leave
        // without changes.
        return -1;
    }
    return m_list.bProficiency ? pCharacter->m_nProficiencyRow : pCharacter->m_nSkillRow;
}

void CUIControlScrollBarCharacterRows::MoveTo(INT nRow)
{
    CScreenCharacter* pCharacter = GetRecordScreen();
    if (pCharacter == nullptr) {
        return;
    }
    // The member keeps the row as it is until the popup's update bounds it; a step never wraps.
    {
        // The inner block ends this lock before RefreshPanel starts, which takes the render lock
        // and the character in its own order.
        CSingleLock lock(&pCharacter->GetRenderLock(), TRUE);
        if (m_list.bProficiency) {
            pCharacter->m_nProficiencyRow
                = static_cast<WORD>(std::clamp<INT>(nRow, 0, std::numeric_limits<WORD>::max()));
        } else {
            // The limit follows the narrower type: one step down from 255 stays at 255, where a
            // bare cast would give 0 and jump to the top of the list.
            pCharacter->m_nSkillRow = static_cast<BYTE>(std::clamp<INT>(nRow, 0, std::numeric_limits<BYTE>::max()));
        }
    }
    // Must follow the write, because the popup is redrawn from the row stored in the screen.
    RefreshPanel();
}

void CUIControlScrollBarCharacterRows::UpdateScrollBar()
{
    const INT nRow = GetRow();
    if (nRow < 0) {
        return;
    }
    if (m_list.bProficiency) {
        // The bar counts from 0 while the stored row counts from the table's start. Row 12 becomes
        // position 4 of 24; a row below 8 is shown as position 0.
        AdjustScrollBar(std::max(nRow - FIRST_PROFICIENCY_ROW, 0), std::max(PROFICIENCY_ROWS - FIRST_PROFICIENCY_ROW, 0),
            PROFICIENCY_KNOB_PAGE);
    } else {
        // Skill rows already start at 0, so no offset is taken off.
        AdjustScrollBar(nRow, THIEF_SKILLS, THIEF_SKILL_LINES);
    }
}

void CUIControlScrollBarCharacterRows::RefreshPanel()
{
    CScreenCharacter* pCharacter = RecordScreen();
    if (Game() == nullptr || pCharacter == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "pGame != NULL && pCharacter != NULL", nullptr);
        return;
    }
    const LONG nId = m_list.bCreationModeAware ? pCharacter->GetActionCharacterId()
                                               : CScreenCharacter::GetCharacterId(pCharacter->m_nSelectedCharacter);
    // The render lock first, then the character: the order of every other change of the popups
    // (the update takes the lock again inside).
    CScreenCharacter::CCharacterAccess access(*pCharacter, nId);
    // If the character can't be reached, the new row stays stored but the popup isn't refreshed.
    if (CGameSprite* pSprite = access.Sprite()) {
        pCharacter->UpdatePopupPanel(m_pPanel->m_nID, pSprite);
    }
}

// The current row is passed along only as the result for a knob without a range; otherwise the new
// row depends on the knob alone.
void CUIControlScrollBarCharacterRows::OnKnobMoved()
{
    const INT nRow = GetRow();
    if (nRow >= 0) {
        MoveTo(TrackRow(m_list, m_nKnobPos, m_nKnobRange, nRow));
    }
}

void CUIControlScrollBarCharacterRows::OnLineUp()
{
    const INT nRow = GetRow();
    if (nRow >= 0) {
        // The floor is 0 for both lists, though the proficiencies start at row 8; the popup's
        // update does the bounding.
        MoveTo(std::max(nRow - 1, 0));
    }
}

void CUIControlScrollBarCharacterRows::OnLineDown()
{
    const INT nRow = GetRow();
    if (nRow >= 0) {
        // No upper limit is applied here: MoveTo only guards the width of the stored type.
        MoveTo(nRow + 1);
    }
}

void CUIControlScrollBarCharacterRows::OnPageUp(DWORD nLines)
{
    const INT nRow = GetRow();
    if (nRow >= 0) {
        MoveTo(std::max(nRow - PageRows(m_list, nLines), 0));
    }
}

void CUIControlScrollBarCharacterRows::OnPageDown(DWORD nLines)
{
    const INT nRow = GetRow();
    if (nRow >= 0) {
        MoveTo(nRow + PageRows(m_list, nLines));
    }
}

// This class and the three after it add no behaviour; each only hands its own list description to
// the shared base.
CUIControlScrollBarCharacterProficiency::CUIControlScrollBarCharacterProficiency(
    CUIPanel* pPanel, const CHU_CONTROL_SCROLLBAR* pControlInfo)
    : CUIControlScrollBarCharacterRows(pPanel, pControlInfo, LEVELUP_PROFICIENCIES)
{
}

CUIControlScrollBarCharacterProficiency::~CUIControlScrollBarCharacterProficiency() = default;

CUIControlScrollBarCharacterDualProficiency::CUIControlScrollBarCharacterDualProficiency(
    CUIPanel* pPanel, const CHU_CONTROL_SCROLLBAR* pControlInfo)
    : CUIControlScrollBarCharacterRows(pPanel, pControlInfo, DUAL_PROFICIENCIES)
{
}

CUIControlScrollBarCharacterDualProficiency::~CUIControlScrollBarCharacterDualProficiency() = default;

CUIControlScrollBarCharacterSkill::CUIControlScrollBarCharacterSkill(
    CUIPanel* pPanel, const CHU_CONTROL_SCROLLBAR* pControlInfo)
    : CUIControlScrollBarCharacterRows(pPanel, pControlInfo, LEVELUP_SKILLS)
{
}

CUIControlScrollBarCharacterSkill::~CUIControlScrollBarCharacterSkill() = default;

CUIControlScrollBarCharacterDualSkill::CUIControlScrollBarCharacterDualSkill(
    CUIPanel* pPanel, const CHU_CONTROL_SCROLLBAR* pControlInfo)
    : CUIControlScrollBarCharacterRows(pPanel, pControlInfo, DUAL_SKILLS)
{
}

CUIControlScrollBarCharacterDualSkill::~CUIControlScrollBarCharacterDualSkill() = default;

// ---- the level-up popup's row names ----

CUIControlButtonCharacterLevelUpName::~CUIControlButtonCharacterLevelUpName() = default;

// The name buttons stay in place while the list scrolls, so the row is worked out from the list's
// top row and the button's place.
void CUIControlButtonCharacterLevelUpName::OnLButtonPressed(int /*x*/, int /*y*/)
{
    CScreenCharacter* pCharacter = RecordScreen();
    COmnGame* pGame = Game();
    if (pCharacter == nullptr || pGame == nullptr) {
        return;
    }
    STRREF strHelp = 0;
    if (m_nID >= FIRST_PROFICIENCY_NAME && m_nID <= LAST_PROFICIENCY_NAME) {
        const CRuleTables& rules = pGame->GetRuleTables();
        // With the top row at 10, button 114 stands for row 10 + (114 - 112) = 12.
        const INT nRow = pCharacter->m_nProficiencyRow + static_cast<INT>(m_nID - FIRST_PROFICIENCY_NAME);
        // A row the table lacks has no help.
        if (nRow >= rules.m_tWeapProf.GetHeight()) {
            // Leaves before UpdateHelp, so the help text already on show remains.
            return;
        }
        // Two lookups are needed, since the description is found by proficiency id and not by
        // table row.
        strHelp = rules.GetWeaponProfDescription(rules.GetWeaponProfId(nRow));
    } else if (m_nID >= FIRST_SKILL_NAME && m_nID <= LAST_SKILL_NAME) {
        // With the top skill at 2, button 121 asks for the help of skill 3.
        strHelp = GetThiefSkillHelpRef(static_cast<BYTE>(pCharacter->m_nSkillRow + (m_nID - FIRST_SKILL_NAME)));
    } else {
        // The two id ranges don't touch: 119 lies between them and ends here, like an id outside
        // both.
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        return;
    }
    pCharacter->UpdateHelp(m_pPanel->m_nID, LEVELUP_HELP, strHelp);
}
