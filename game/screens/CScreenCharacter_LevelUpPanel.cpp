// CScreenCharacter: the level-up popup's display (panel 3). Draws, from the state the level-up
// computation left, the character's name and class (or the creation-mode label), the slots and
// points still to spend, seven lines of the weapon-proficiency list with their + and - buttons,
// up to four thief-skill lines with theirs, and whether Done and the abilities button may be
// pressed. The popup's buttons change the counts and rows within the computation's limits and
// then ask for this refresh.
#include "CScreenCharacter.h"

#include <algorithm>

#include "CAIObjectType.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CScreenCharacterControls.h"
#include "CUIControlButton.h"
#include "CUIControlScrollBar.h"
#include "CUIPanel.h"
#include "ScreenStoreSupport.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

namespace {

constexpr DWORD LABEL_CREATION = 0x1000007E;
constexpr DWORD LABEL_HEADING = 0x10000028;
constexpr DWORD LABEL_NAME = 0x1000005A;
constexpr DWORD LABEL_CLASS = 0x1000006A;
constexpr DWORD LABEL_PROFICIENCY_SLOTS = 0x10000024;
constexpr DWORD LABEL_FIRST_PROFICIENCY = 0x10000018;
constexpr DWORD LABEL_SKILL_POINTS = 0x10000025;
constexpr DWORD LABEL_FIRST_SKILL_VALUE = 0x1000002B;
constexpr DWORD LABEL_FIRST_SKILL_NAME = 0x10000020;
constexpr DWORD CONTROL_DONE = 0;
constexpr DWORD CONTROL_ABILITIES = 126;
constexpr DWORD CONTROL_PROFICIENCY_SCROLL = 108;
constexpr DWORD CONTROL_SKILL_SCROLL = 109;
// The skill lines' + and - buttons (two a line) and their name buttons (one a line).
constexpr DWORD BUTTON_FIRST_SKILL_PLUS_MINUS = 17;
constexpr DWORD BUTTON_LAST_SKILL_PLUS_MINUS = 24;
constexpr DWORD BUTTON_FIRST_SKILL_LINE = 120;
constexpr DWORD BUTTON_LAST_SKILL_LINE = 123;

// The proficiency list: rows 8 to 31, seven lines on show.
constexpr INT FIRST_PROFICIENCY_ROW = 8;
constexpr INT PROFICIENCY_ROWS = 32;
constexpr INT PROFICIENCY_LINES = 7;
constexpr INT SKILL_LINES = 4;
// Skill numbers of the lines that are not the thief's.
constexpr BYTE SKILL_PICK_POCKETS = 0;
constexpr BYTE SKILL_FIND_TRAPS = 2;
constexpr BYTE SKILL_STEALTH = 7;

} // namespace

void CScreenCharacter::UpdateLevelUpPanel(CGameSprite* pSprite)
{
    COmnGame* pGame = ScreenStoreSupport::Game();
    TESSEL_ASSERT(pGame != NULL);
    const CRuleTables& rules = pGame->GetRuleTables();
    CUIPanel* pPanel = GetPanelLogged(PANEL_LEVELUP);
    if (pPanel == NULL) {
        return;
    }
    CSingleLock render(&GetRenderLock(), TRUE);
    // 1.
    m_pControlWheelFocus = GetControlLogged<CUIControlScrollBar>(PANEL_LEVELUP, CONTROL_PROFICIENCY_SCROLL);
    // 2. Who is levelled.
    ShowControlLogged(PANEL_LEVELUP, LABEL_CREATION, m_bCreationMode);
    for (DWORD nLabel : { LABEL_HEADING, LABEL_NAME, LABEL_CLASS }) {
        ShowControlLogged(PANEL_LEVELUP, nLabel, !m_bCreationMode);
    }
    if (!m_bCreationMode) {
        SetLabelLogged(pPanel, LABEL_CLASS, GetClassDescriptionText(pSprite));
        SetLabelLogged(pPanel, LABEL_NAME, GetCharacterName(pSprite));
    }
    // 3.-4. Proficiencies.
    SetLabelLogged(pPanel, LABEL_PROFICIENCY_SLOTS, FormatNumber("%d", m_nProficiencySlots));
    m_nProficiencyRow = static_cast<WORD>(
        std::clamp<INT>(m_nProficiencyRow, FIRST_PROFICIENCY_ROW, PROFICIENCY_ROWS - PROFICIENCY_LINES));
    const CAIObjectType& type = pSprite->GetAIType();
    BYTE nFirstClass = 0;
    BYTE nSecondClass = 0;
    type.GetClasses(nFirstClass, nSecondClass);
    const BOOL bSecondCounts = type.IsClass(nSecondClass, TRUE);
    const DWORD dwKit = pSprite->m_baseStats.GetKit();
    for (INT nLine = 0; nLine < PROFICIENCY_LINES; nLine++) {
        const INT nRow = m_nProficiencyRow + nLine;
        // A row the table lacks is an empty line without buttons.
        CString sName;
        WORD nMax = 0;
        if (nRow < rules.m_tWeapProf.GetHeight()) {
            const INT nProficiency = rules.GetWeaponProfId(nRow);
            sName = FetchString(rules.GetWeaponProfStrRef(nProficiency));
            nMax = rules.GetMaxWeaponProficiency(
                type.GetClass(), nFirstClass, nSecondClass, bSecondCounts, nProficiency, dwKit);
        }
        SetLabelLogged(pPanel, LABEL_FIRST_PROFICIENCY + nLine, sName);
        for (DWORD nButton : { static_cast<DWORD>(2 * nLine + 1), static_cast<DWORD>(2 * nLine + 2) }) {
            CUIControlBase* pButton = pPanel->GetControl(nButton);
            TESSEL_WARNING(pButton != NULL);
            if (pButton != NULL) {
                pButton->SetActive((nMax & 0xFF) != 0);
                pButton->SetInactiveRender(nMax != 0);
            }
        }
    }
    // 5.-8. Thief skills.
    SetLabelLogged(pPanel, LABEL_SKILL_POINTS, FormatNumber("%d", m_nSkillPoints));
    UpdateLevelUpSkillLines(pPanel, pSprite);
    // 9. Done once everything is spent and the abilities are chosen (in creation mode they are
    // chosen later).
    const BOOL bSpent = IsDoneButtonClickable(pSprite);
    EnableButtonLogged(PANEL_LEVELUP, CONTROL_DONE, bSpent && (m_bAbilitiesChosen || m_bCreationMode));
    // 10.
    UpdateLevelUpScrollBars();
    // 11. The abilities button (in creation mode the same control is the import button).
    if (CUIControlBase* pControl = GetControlLogged(PANEL_LEVELUP, CONTROL_ABILITIES)) {
        CUIControlButton* pButton = dynamic_cast<CUIControlButton*>(pControl);
        if (m_bCreationMode) {
            pControl->SetActive(FALSE);
            if (pButton != NULL) {
                pButton->SetEnabled(FALSE);
            }
        } else {
            pControl->SetActive(TRUE);
            if (pButton != NULL) {
                pButton->SetEnabled(bSpent && !m_bAbilitiesChosen);
            }
        }
        pControl->SetInactiveRender(TRUE);
    }
    // 12.
    pPanel->InvalidateRect(NULL);
}

void CScreenCharacter::UpdateLevelUpSkillLines(CUIPanel* pPanel, CGameSprite* pSprite)
{
    const CAIObjectType& type = pSprite->GetAIType();
    const BYTE nClass = type.GetClass();
    m_nSkillRow = std::min(m_nSkillRow, m_nMaxSkillRow);
    if (nClass == 20) {
        m_nSkillRow = SKILL_FIND_TRAPS;
    } else if (nClass == 12 || nClass == 18) {
        m_nSkillRow = SKILL_STEALTH;
    }
    for (INT nLine = 0; nLine < SKILL_LINES; nLine++) {
        SetLabelLogged(pPanel, LABEL_FIRST_SKILL_VALUE + nLine, CString());
        SetLabelLogged(pPanel, LABEL_FIRST_SKILL_NAME + nLine, CString());
    }
    for (DWORD nButton = BUTTON_FIRST_SKILL_PLUS_MINUS; nButton <= BUTTON_LAST_SKILL_PLUS_MINUS; nButton++) {
        ShowControlLogged(PANEL_LEVELUP, nButton, FALSE);
    }
    for (DWORD nButton = BUTTON_FIRST_SKILL_LINE; nButton <= BUTTON_LAST_SKILL_LINE; nButton++) {
        ActivateControlLogged(PANEL_LEVELUP, nButton, FALSE);
    }
    // Line k shows skill k of the list given (value and name).
    auto showSkill = [&](INT nLine, BYTE nSkill) {
        SetLabelLogged(pPanel, LABEL_FIRST_SKILL_VALUE + nLine,
            FormatNumber("%d%%", pSprite->GetThiefSkill(nSkill, m_nDualClass, FALSE)));
        SetLabelLogged(pPanel, LABEL_FIRST_SKILL_NAME + nLine, FetchString(GetThiefSkillNameRef(nSkill)));
    };
    // The first nLines lines' buttons: two + and - buttons and one name button a line.
    auto activateLines = [&](INT nLines) {
        for (INT nLine = 0; nLine < nLines; nLine++) {
            ShowControlLogged(PANEL_LEVELUP, BUTTON_FIRST_SKILL_PLUS_MINUS + 2 * nLine, TRUE);
            ShowControlLogged(PANEL_LEVELUP, BUTTON_FIRST_SKILL_PLUS_MINUS + 2 * nLine + 1, TRUE);
            ActivateControlLogged(PANEL_LEVELUP, BUTTON_FIRST_SKILL_LINE + nLine, TRUE);
        }
    };
    BYTE nFirstClass = 0;
    BYTE nSecondClass = 0;
    type.GetClasses(nFirstClass, nSecondClass);
    switch (nClass) {
    case 4:
    case 9:
    case 10:
    case 13:
    case 15:
        if (type.IsClass(4, TRUE)) {
            for (INT nLine = 0; nLine < SKILL_LINES; nLine++) {
                showSkill(nLine, static_cast<BYTE>(m_nSkillRow + nLine));
            }
            // A character that left the thief class keeps its skills as they are.
            if (!(nFirstClass != nSecondClass && nSecondClass == 4)) {
                activateLines(SKILL_LINES);
            }
        }
        break;
    case 5:
        showSkill(0, SKILL_PICK_POCKETS);
        ActivateControlLogged(PANEL_LEVELUP, BUTTON_FIRST_SKILL_LINE, TRUE);
        break;
    case 12:
    case 18:
        showSkill(0, SKILL_STEALTH);
        ActivateControlLogged(PANEL_LEVELUP, BUTTON_FIRST_SKILL_LINE, TRUE);
        break;
    case 20:
        if (type.IsClass(20, TRUE)) {
            for (INT nLine = 0; nLine < 3; nLine++) {
                showSkill(nLine, static_cast<BYTE>(SKILL_FIND_TRAPS + nLine));
            }
            activateLines(3);
        }
        break;
    default:
        if (nClass < 1 || nClass > 20) {
            WarningFailed(__LINE__, __FILE__, "FALSE", nullptr);
        }
        break;
    }
}

void CScreenCharacter::UpdateLevelUpScrollBars()
{
    // The lists' own scroll bars place their knobs for the rows just bounded.
    for (DWORD nControl : { CONTROL_PROFICIENCY_SCROLL, CONTROL_SKILL_SCROLL }) {
        if (auto* pScroll = GetControlLogged<CUIControlScrollBarCharacterRows>(PANEL_LEVELUP, nControl)) {
            pScroll->UpdateScrollBar();
        }
    }
}
