// CScreenWizSpell: the contingency panel (panel 6): the spells that store other spells open it;
// the player picks up to three of the character's memorised spells (each choice marks one ready
// copy cast) and, for a contingency, a condition and a target. Done sends the storing effects to
// the character; Cancel makes the chosen spells ready again. Either way the screen that asked is
// selected again.
#include "CScreenWizSpell.h"

#include <algorithm>

#include "CCreatureFileMemorizedSpell.h"
#include "CGameEffect.h"
#include "CGameSprite.h"
#include "CMessageAddEffect.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CScreenWizSpellControls.h"
#include "CSpell.h"
#include "CTavrelTessel.h"
#include "CUIControlScrollBar.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "ScreenStoreSupport.h"
#include "SessionServices.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "afx/CSingleLock.h"

using ScreenStoreSupport::CObjectAccess;
using ScreenStoreSupport::Game;

namespace {

constexpr DWORD C_CONDITIONS = 4;
constexpr DWORD C_CONDITION_SCROLL = 5;
constexpr DWORD C_TARGETS = 6;
constexpr DWORD C_TARGET_SCROLL = 7;
constexpr DWORD C_PRIEST_TOGGLE = 8;
constexpr DWORD C_LEVEL_UP = 9;
constexpr DWORD C_LEVEL_DOWN = 10;
// Eleven buttons, 11 to 21. The first turns into an up arrow and the last into a down arrow when
// the list does not fit, so the number of spells shown varies from nine to eleven.
constexpr DWORD C_FIRST_CANDIDATE = 11;
constexpr DWORD C_LAST_CANDIDATE = 21;
constexpr DWORD C_FIRST_CHOSEN = 22;
constexpr DWORD C_DESCRIPTION = 25;
constexpr DWORD C_DESCRIPTION_SCROLL = 26;
constexpr DWORD C_DONE = 27;
constexpr DWORD L_TITLE = 0x0FFFFFFF;
constexpr DWORD L_LEVEL = 0x1000001D;
constexpr DWORD L_LIST_TITLE = 0x10000002;
constexpr DWORD L_CONDITION_CAPTION = 0x10000000;
constexpr DWORD L_TARGET_CAPTION = 0x10000001;

// In this mode the condition and target lists are hidden and Done waits for every offered slot.
// Any other mode counts as a contingency, which needs a condition, a target and the first spell.
constexpr SHORT MODE_SEQUENCE = 2;
constexpr SHORT MODE_FIXED_TARGET = 1;
constexpr WORD EFFECT_CONTINGENCY = 232;
constexpr WORD EFFECT_SEQUENCE = 256;
constexpr WORD EFFECT_GIVE_SPELL = 171;
constexpr DWORD SOURCE_SPELL = 1;
constexpr COLORREF SELECTED_ROW = 0x0066FF;

constexpr STRREF STRREF_LEVEL_TITLE = 12137;
constexpr STRREF STRREF_CANCEL_QUESTION = 32636;
constexpr STRREF STRREF_CANCEL_YES = 10420;
constexpr STRREF STRREF_CANCEL = 13727;
constexpr STRREF STRREF_PRIEST_LIST = 18039;
constexpr STRREF STRREF_MAGE_LIST = 7204;
constexpr STRREF STRREF_PRIEST_TITLE = 54352;
constexpr STRREF STRREF_MAGE_TITLE = 21836;

// Title and description of the panel by the spell that opened it.
struct SSourceTexts {
    const char* szSpell;
    STRREF nTitle;
    STRREF nDescription;
};
// A source spell without a row here gets DEFAULT_TITLE and DEFAULT_DESCRIPTION, so a new storing
// spell still opens a panel with texts.
constexpr SSourceTexts SOURCE_TEXTS[] = {
    { "SpWi420", 55374, 60420 },
    { "SpWi710", 25951, 60420 },
    { "SpWi809", 55375, 55372 },
    { "SpWi617", 11941, 55373 },
    { "SpWi908", 55376, 55373 },
};
constexpr STRREF DEFAULT_TITLE = 11941;
constexpr STRREF DEFAULT_DESCRIPTION = 55373;

constexpr BYTE CLASS_CLERIC = 3;
constexpr BYTE CLASS_PALADIN = 6;
constexpr BYTE CLASS_DRUID = 11;
constexpr BYTE CLASS_RANGER = 12;

void ContingencyLogLine(const CString& sLine)
{
    LogLineEndedWhenOn(&g_logFile, sLine);
}

CUIControlTextDisplay* TextDisplay(CUIPanel* pPanel, DWORD nId)
{
    return pPanel != NULL ? dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(nId)) : NULL;
}

// The text of a spell's description, FALSE when the spell does not load.
BOOL SpellDescription(const CResRef& cResSpell, STRREF& strDescription)
{
    // Release is called only after a Demand that succeeded, and the text reference is read between
    // the two. On failure strDescription is left as the caller set it.
    CSpell spell(cResSpell);
    if (cResSpell.IsEmpty() || !spell.Demand()) {
        return FALSE;
    }
    strDescription = spell.GetDescriptionStrRef();
    spell.Release();
    return TRUE;
}

void ShowDescription(CUIPanel* pPanel, STRREF strText)
{
    if (CUIControlTextDisplay* pText = TextDisplay(pPanel, C_DESCRIPTION)) {
        pText->RemoveAll();
        CTavrelEngine::DisplayText(pText, "%s", static_cast<const char*>(CTavrelEngine::FetchString(strText)));
    }
}

// Lists the rows of a rule table (ContCond or ContTarg) from row 0 until the table has no more;
// a row without a list text is left out.
void ListRows(CUIControlTextDisplay& list, BOOL (CRuleTables::*pGet)(INT*, INT*, WORD) const, INT nOnlyRow,
    std::vector<std::pair<INT, POSITION>>& aItems)
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return;
    }
    // The counter is an INT because a WORD could not pass 0xFFFF, and the loop's own test would
    // then never end it.
    for (INT nRow = 0; nRow <= 0xFFFF; nRow++) {
        INT nText = 0;
        INT nDescription = 0;
        if (!(pGame->GetRuleTables().*pGet)(&nText, &nDescription, static_cast<WORD>(nRow))) {
            break;
        }
        // An nOnlyRow of -1 lists the whole table. With 0, row 0 is added and row 1 ends the loop.
        if (nOnlyRow >= 0 && nRow != nOnlyRow) {
            break;
        }
        // Skipped rows make list lines and table rows differ: if row 1 has no text, row 2 becomes
        // the second line. aItems therefore keeps each row number with its POSITION, and the
        // highlighting goes by that pair.
        if (nText == -1) {
            continue;
        }
        const POSITION pos = list.DisplayString(CString(""), CTavrelEngine::FetchString(static_cast<STRREF>(nText)),
            list.m_rgbNameColor, list.m_rgbTextColor, nRow, FALSE);
        aItems.emplace_back(nRow, pos);
    }
}

} // namespace

// ---- opening ----

void CScreenWizSpell::StartContingency(BYTE nMaxLevel, BYTE nSpells, SHORT nMode, const CString& sSourceSpell)
{
    // Values of 0 from an effect's data would leave no usable level and no spell slot.
    if (nMaxLevel == 0 || nSpells == 0) {
        CString sLine;
        sLine.Format("CScreenWizSpell: the spell %s asks for %d levels and %d spells; 0 is taken as 1",
            static_cast<const char*>(sSourceSpell), static_cast<int>(nMaxLevel), static_cast<int>(nSpells));
        ContingencyLogLine(sLine);
    }
    // Both values are brought into the range from 1 to their maximum: 0 becomes 1, and anything
    // above the maximum becomes the maximum. The level search and the slot tests rely on this, and
    // UpdateContingencyPanel asserts it for the spells.
    m_nContingencyMaxLevel = nMaxLevel > MAX_CONTINGENCY_LEVELS - 1 ? MAX_CONTINGENCY_LEVELS : std::max<BYTE>(nMaxLevel, 1);
    m_nContingencySpells = nSpells > MAX_CONTINGENCY_SPELLS - 1 ? MAX_CONTINGENCY_SPELLS : std::max<BYTE>(nSpells, 1);
    m_nContingencyMode = nMode;
    m_resSourceSpell = sSourceSpell;
    CEngine* pActive = g_pTessel != NULL ? g_pTessel->m_pActiveEngine : NULL;
    // The screen to go back to is noted before SelectEngine switches to this one. If this screen
    // is already active, m_pReturnEngine keeps its value.
    if (pActive != this) {
        m_pReturnEngine = pActive;
        if (pActive != NULL) {
            pActive->SelectEngine(this);
        }
    }
    if (!m_cUIManager.m_bLoaded) {
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    if (CUIPanel* pMain = m_cUIManager.GetPanel(GetMainPanelId())) {
        pMain->SetControlsActive(FALSE);
    }
    SummonPopup(PANEL_CONTINGENCY);
}

void CScreenWizSpell::ResetContingencyPanel(CUIPanel* pPanel)
{
    if (pPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
        return;
    }
    // Forgetting the slots here does not make a spell ready again; CancelContingency does that. So
    // this reset belongs to opening the panel, not to backing out of it.
    m_resChosenSpell1 = CResRef();
    m_resChosenSpell2 = CResRef();
    m_resChosenSpell3 = CResRef();
    m_nCondition = -1;
    m_nTarget = -1;
    m_bPriestList = FALSE;
    m_nContingencyLevel = 0;
    m_nTopItem = 0;
    m_aConditionItems.clear();
    m_aTargetItems.clear();
    CUIControlTextDisplay* pConditions = TextDisplay(pPanel, C_CONDITIONS);
    CUIControlTextDisplay* pTargets = TextDisplay(pPanel, C_TARGETS);
    if (pConditions != NULL) {
        pConditions->RemoveAll();
        ListRows(*pConditions, &CRuleTables::GetContingencyCondition, -1, m_aConditionItems);
    }
    if (pTargets != NULL) {
        pTargets->RemoveAll();
        ListRows(*pTargets, &CRuleTables::GetContingencyTarget, m_nContingencyMode == MODE_FIXED_TARGET ? 0 : -1,
            m_aTargetItems);
    }
    // The target list has to be filled first, since SelectTarget colours the row through
    // m_aTargetItems. It also writes that target's description, which the ShowDescription further
    // down replaces with the source spell's.
    if (m_nContingencyMode == MODE_FIXED_TARGET) {
        SelectTarget(0);
    }
    STRREF strTitle = DEFAULT_TITLE;
    STRREF strDescription = DEFAULT_DESCRIPTION;
    for (const SSourceTexts& texts : SOURCE_TEXTS) {
        if (CResRef(m_resSourceSpell) == CResRef(texts.szSpell)) {
            strTitle = texts.nTitle;
            strDescription = texts.nDescription;
        }
    }
    SetLabelText(pPanel, L_TITLE, "%s", static_cast<const char*>(FetchString(strTitle)));
    ShowDescription(pPanel, strDescription);
    CObjectAccess access(GetSelectedCharacterId(), CGameObjectArray::THREAD_ASYNCH, FALSE);
    if (CGameSprite* pSprite = access.Sprite()) {
        const CAIObjectType& type = pSprite->GetAIType();
        // A character outside these four classes gets no toggle and so stays on the mage list,
        // which m_bPriestList was set to above.
        const BOOL bPriest = type.IsClass(CLASS_CLERIC, TRUE) || type.IsClass(CLASS_DRUID, TRUE)
            || type.IsClass(CLASS_PALADIN, TRUE) || type.IsClass(CLASS_RANGER, TRUE);
        if (auto* pToggle = dynamic_cast<CUIControlButton*>(pPanel->GetControl(C_PRIEST_TOGGLE))) {
            pToggle->SetEnabled(bPriest);
            pToggle->SetActive(bPriest);
        }
        // BuildCandidateList takes its own access to the same character, so this one is given back
        // first.
        access.Release();
        RefreshCandidates();
    }
}

// ---- the refresh ----

BOOL CScreenWizSpell::IsContingencyLevelUsable(CGameSprite& sprite, INT nLevel, BOOL bPriest)
{
    // For the priest list one entry is enough, ready or already cast, and the same holds for mages
    // and bards below. A sorcerer needs an entry that is still ready, so a level whose entries are
    // all spent is passed over for a sorcerer but not for a mage.
    if (bPriest) {
        return sprite.GetMemorizedSpellPriest(nLevel, 0) != NULL;
    }
    const CAIObjectType& type = sprite.GetAIType();
    if ((type.IsClass(CLASS_MAGE, TRUE) || type.IsClass(CLASS_BARD, TRUE)) && sprite.GetMemorizedSpellMage(nLevel, 0) != NULL) {
        return TRUE;
    }
    if (type.IsClass(CLASS_SORCERER, TRUE)) {
        for (INT i = 0; CCreatureFileMemorizedSpell* pEntry = sprite.GetMemorizedSpellMage(nLevel, i); i++) {
            if ((pEntry->m_flags & CCreatureFileMemorizedSpell::FLAG_MEMORIZED) != 0) {
                return TRUE;
            }
        }
    }
    return FALSE;
}

// Redraws the panel from the members and corrects some of them on the way: the level and the top
// item may come in too high, and the click handlers count on this. Without a selected character it
// stops once the lists of the mode are hidden.
void CScreenWizSpell::UpdateContingencyPanel(CUIPanel* pPanel)
{
    if (pPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    m_pControlWheelFocus = dynamic_cast<CUIControlScrollBar*>(pPanel->GetControl(C_DESCRIPTION_SCROLL));
    if (m_nContingencyMode == MODE_SEQUENCE) {
        for (DWORD nId : { C_CONDITIONS, C_TARGETS, C_CONDITION_SCROLL, C_TARGET_SCROLL, L_CONDITION_CAPTION,
                 L_TARGET_CAPTION }) {
            if (CUIControlBase* pControl = pPanel->GetControl(nId)) {
                pControl->SetActive(FALSE);
                pControl->SetInactiveRender(FALSE);
            }
        }
    }
    CObjectAccess access(GetSelectedCharacterId(), CGameObjectArray::THREAD_ASYNCH, FALSE);
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == NULL) {
        return;
    }
    // The level made valid.
    const INT nLevels = std::min<INT>(m_nContingencyMaxLevel, m_bPriestList ? PRIEST_CONTINGENCY_LEVELS : MAX_CONTINGENCY_LEVELS);
    INT nLevel = m_nContingencyLevel;
    // Steps down to the nearest usable level. With three levels allowed and level 5 stored, 5, 4
    // and 3 fail the range test, and 2 is the first to be checked for spells. Level 0 is accepted
    // even when it has none, so the loop ends there at the latest.
    while (nLevel > 0 && (nLevel >= nLevels || !IsContingencyLevelUsable(*pSprite, nLevel, m_bPriestList))) {
        nLevel--;
    }
    const BOOL bLevelChanged = nLevel != m_nContingencyLevel;
    m_nContingencyLevel = static_cast<BYTE>(nLevel);
    access.Release();
    if (bLevelChanged) {
        RefreshCandidates();
    }
    // The candidates: an up arrow when scrolled, a down arrow when more follow.
    const INT nEntries = static_cast<INT>(m_lCandidates.size());
    INT nTop = m_nTopItem;
    DWORD nFirst = C_FIRST_CANDIDATE;
    if (nTop != 0) {
        nFirst = C_FIRST_CANDIDATE + 1;
        if (auto* pUp = dynamic_cast<CUIControlButtonWizSpellCandidate*>(pPanel->GetControl(C_FIRST_CANDIDATE))) {
            pUp->SetArrow(TRUE);
            pUp->SetEnabled(TRUE);
        }
    }
    // This is one less than the buttons at hand. With 15 candidates and a top of 10, button 11 is
    // the up arrow, nShown is 21 - 12 = 9, and 10 is not below 15 - 9 = 6. The top drops to 5, and
    // buttons 12 to 21 show entries 5 to 14, so a step past the end still gives a full page.
    const INT nShown = static_cast<INT>(C_LAST_CANDIDATE - nFirst);
    if (nEntries - nShown >= 0 && nTop >= nEntries - nShown) {
        nTop = std::max(nEntries - nShown - 1, 0);
        m_nTopItem = static_cast<WORD>(nTop);
    }
    DWORD nLast = C_LAST_CANDIDATE;
    // Unscrolled, 11 candidates fit on buttons 11 to 21. A twelfth gives button 21 to the down
    // arrow and leaves entries 0 to 9 on buttons 11 to 20.
    if (nEntries - nTop > static_cast<INT>(C_LAST_CANDIDATE + 1 - nFirst)) {
        nLast = C_LAST_CANDIDATE - 1;
        if (auto* pDown = dynamic_cast<CUIControlButtonWizSpellCandidate*>(pPanel->GetControl(C_LAST_CANDIDATE))) {
            pDown->SetArrow(FALSE);
            pDown->SetEnabled(TRUE);
        }
    }
    for (DWORD nId = nFirst; nId <= nLast; nId++) {
        auto* pButton = dynamic_cast<CUIControlButtonWizSpellCandidate*>(pPanel->GetControl(nId));
        if (pButton == NULL) {
            AssertionFailed(__LINE__, __FILE__, "pButton != NULL", NULL);
            continue;
        }
        const INT nEntry = nTop + static_cast<INT>(nId - nFirst);
        if (nEntry < nEntries) {
            pButton->SetSpell(m_lCandidates[static_cast<size_t>(nEntry)].m_resSpell,
                m_lCandidates[static_cast<size_t>(nEntry)].m_nCount);
            pButton->SetEnabled(TRUE);
        } else {
            pButton->SetSpell(CResRef(), 0);
            pButton->SetEnabled(FALSE);
        }
    }
    // The chosen spells.
    if (m_nContingencySpells < 1 || m_nContingencySpells > MAX_CONTINGENCY_SPELLS) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
    }
    const CResRef* aChosen[] = { &m_resChosenSpell1, &m_resChosenSpell2, &m_resChosenSpell3 };
    for (INT i = 0; i < MAX_CONTINGENCY_SPELLS; i++) {
        auto* pChosen = dynamic_cast<CUIControlButtonWizSpellChosen*>(pPanel->GetControl(C_FIRST_CHOSEN + static_cast<DWORD>(i)));
        if (pChosen == NULL) {
            AssertionFailed(__LINE__, __FILE__, i == 0 ? "pSpell1 != NULL" : i == 1 ? "pSpell2 != NULL" : "pSpell3 != NULL", NULL);
            continue;
        }
        // Slots beyond the number offered are hidden as well as disabled: with two spells, i = 2
        // turns the third button off.
        const BOOL bOffered = i < m_nContingencySpells;
        pChosen->SetEnabled(bOffered);
        pChosen->SetActive(bOffered);
        pChosen->SetInactiveRender(bOffered);
        pChosen->SetSpell(*aChosen[i]);
    }
    CString sLevel;
    // The stored level counts from 0 and the shown one from 1. The token is set before FetchString
    // so that the level text can take it in.
    sLevel.Format("%d", m_nContingencyLevel + 1);
    CRuleTables::SetToken("LEVEL", sLevel);
    SetLabelText(pPanel, L_LEVEL, "%s", static_cast<const char*>(FetchString(STRREF_LEVEL_TITLE)));
    if (auto* pDone = dynamic_cast<CUIControlButton*>(pPanel->GetControl(C_DONE))) {
        pDone->SetEnabled(IsContingencyDoneClickable());
    }
    if (auto* pToggle = dynamic_cast<CUIControlButton*>(pPanel->GetControl(C_PRIEST_TOGGLE))) {
        pToggle->SetText(FetchString(m_bPriestList ? STRREF_PRIEST_LIST : STRREF_MAGE_LIST));
    }
    SetLabelText(pPanel, L_LIST_TITLE, "%s",
        static_cast<const char*>(FetchString(m_bPriestList ? STRREF_PRIEST_TITLE : STRREF_MAGE_TITLE)));
    pPanel->InvalidateRect(NULL);
}

BOOL CScreenWizSpell::IsContingencyDoneClickable()
{
    // A sequence must be full: with two spells offered, both slots must hold one. A contingency
    // can be finished with its later slots empty.
    if (m_nContingencyMode == MODE_SEQUENCE) {
        switch (m_nContingencySpells) {
        case 1:
            return !m_resChosenSpell1.IsEmpty();
        case 2:
            return !m_resChosenSpell1.IsEmpty() && !m_resChosenSpell2.IsEmpty();
        case 3:
            return !m_resChosenSpell1.IsEmpty() && !m_resChosenSpell2.IsEmpty() && !m_resChosenSpell3.IsEmpty();
        default:
            return FALSE;
        }
    }
    return m_nCondition != -1 && m_nTarget != -1 && !m_resChosenSpell1.IsEmpty();
}

// ---- the lists ----

void CScreenWizSpell::SelectCondition(INT nRow)
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_CONTINGENCY);
    CUIControlTextDisplay* pList = TextDisplay(pPanel, C_CONDITIONS);
    COmnGame* pGame = Game();
    if (pList == NULL || pGame == NULL) {
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    // The old row gets its normal colour back and the new one is marked. Choosing the same row
    // again runs both steps on it, and the second leaves it marked. m_nCondition changes only
    // after the loop, which still needs the old value.
    for (const auto& [nItemRow, pos] : m_aConditionItems) {
        if (nItemRow == m_nCondition) {
            pList->SetItemValue(pos, pList->m_rgbTextColor);
        }
        if (nItemRow == nRow) {
            pList->SetItemValue(pos, SELECTED_ROW);
        }
    }
    m_nCondition = nRow;
    INT nText = 0;
    INT nDescription = 0;
    pGame->GetRuleTables().GetContingencyCondition(&nText, &nDescription, static_cast<WORD>(nRow));
    ShowDescription(pPanel, static_cast<STRREF>(nDescription));
}

void CScreenWizSpell::SelectTarget(INT nRow)
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_CONTINGENCY);
    CUIControlTextDisplay* pList = TextDisplay(pPanel, C_TARGETS);
    COmnGame* pGame = Game();
    if (pList == NULL || pGame == NULL) {
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    for (const auto& [nItemRow, pos] : m_aTargetItems) {
        if (nItemRow == m_nTarget) {
            pList->SetItemValue(pos, pList->m_rgbTextColor);
        }
        if (nItemRow == nRow) {
            pList->SetItemValue(pos, SELECTED_ROW);
        }
    }
    m_nTarget = nRow;
    INT nText = 0;
    INT nDescription = 0;
    pGame->GetRuleTables().GetContingencyTarget(&nText, &nDescription, static_cast<WORD>(nRow));
    ShowDescription(pPanel, static_cast<STRREF>(nDescription));
}

// ---- choosing ----

BOOL CScreenWizSpell::AddChosenSpell(const CResRef& cResSpell)
{
    // The first empty slot is filled, so a gap left by RemoveChosenSpell is used before later
    // slots: with slots 1 and 3 taken, the next spell goes into 2. FALSE means no offered slot is
    // free, and the caller must then leave the memorised copy ready.
    if (m_resChosenSpell1.IsEmpty()) {
        m_resChosenSpell1 = cResSpell;
        return TRUE;
    }
    if (m_nContingencySpells == 1) {
        return FALSE;
    }
    if (m_resChosenSpell2.IsEmpty()) {
        m_resChosenSpell2 = cResSpell;
        return TRUE;
    }
    if (m_nContingencySpells == 3 && m_resChosenSpell3.IsEmpty()) {
        m_resChosenSpell3 = cResSpell;
        return TRUE;
    }
    return FALSE;
}

BOOL CScreenWizSpell::RemoveChosenSpell(INT nSlot)
{
    CResRef* aChosen[] = { &m_resChosenSpell1, &m_resChosenSpell2, &m_resChosenSpell3 };
    if (nSlot < 0 || nSlot >= MAX_CONTINGENCY_SPELLS) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        return FALSE;
    }
    // An empty slot gives FALSE so that the caller does not restore a copy that was not used.
    // After a removal the other slots do not move up.
    if (aChosen[nSlot]->IsEmpty()) {
        return FALSE;
    }
    *aChosen[nSlot] = CResRef();
    return TRUE;
}

// With bRestore FALSE one ready copy is marked cast, with TRUE one is made ready again. The access
// sits in an inner block so that it ends before RefreshCandidates opens another; the rebuild then
// brings the counts up to date.
void CScreenWizSpell::UseCandidateSpell(const CResRef& cResSpell, BOOL bRestore)
{
    {
        CObjectAccess access(GetSelectedCharacterId(), CGameObjectArray::THREAD_ASYNCH, TRUE);
        CGameSprite* pSprite = access.Sprite();
        if (pSprite == NULL) {
            return;
        }
        CSpell spell(cResSpell);
        if (!cResSpell.IsEmpty() && spell.Demand()) {
            pSprite->UseMemorizedSpell(&spell, bRestore);
            spell.Release();
        }
    }
    RefreshCandidates();
}

void CScreenWizSpell::RefreshCandidates()
{
    BuildCandidateList(m_bPriestList, m_nContingencyLevel);
}

void CScreenWizSpell::BuildCandidateList(BOOL bPriest, INT nLevel)
{
    m_lCandidates.clear();
    CObjectAccess access(GetSelectedCharacterId(), CGameObjectArray::THREAD_ASYNCH, FALSE);
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == NULL) {
        return;
    }
    for (INT i = 0;; i++) {
        CCreatureFileMemorizedSpell* pEntry
            = bPriest ? pSprite->GetMemorizedSpellPriest(nLevel, i) : pSprite->GetMemorizedSpellMage(nLevel, i);
        if (pEntry == NULL) {
            break;
        }
        if ((pEntry->m_flags & CCreatureFileMemorizedSpell::FLAG_MEMORIZED) == 0) {
            continue;
        }
        // Copies of one spell share a candidate. Entries A ready, B ready, A cast, A ready give A
        // with a count of 2 and B with 1, in the order first met. A spell already listed has
        // passed the table check and is not checked again.
        auto it = std::find_if(m_lCandidates.begin(), m_lCandidates.end(),
            [&](const CANDIDATE_ENTRY& e) { return e.m_resSpell == pEntry->m_spellId; });
        if (it != m_lCandidates.end()) {
            it->m_nCount++;
        } else if (IsContingencySpellAllowed(nLevel, pEntry->m_spellId)) {
            m_lCandidates.push_back({ pEntry->m_spellId, 1 });
        }
    }
}

BOOL CScreenWizSpell::IsContingencySpellAllowed(INT nLevel, const CResRef& cResSpell)
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return TRUE;
    }
    const C2DArray& table = pGame->GetRuleTables().m_tCONTINGX;
    // Each level has its own column, counted from 0 like nLevel, with the spells that may not be
    // stored; a cell of **** ends it early. Reaching the end without a match allows the spell.
    for (SHORT nRow = 0; nRow < table.GetHeight(); nRow++) {
        const CString& sCell = table.GetAtPoint(CPoint(nLevel, nRow));
        if (sCell == "****") {
            return TRUE;
        }
        if (CResRef(sCell) == cResSpell) {
            return FALSE;
        }
    }
    return TRUE;
}

void CScreenWizSpell::NextContingencyLevel()
{
    const INT nMax = m_nContingencyMaxLevel;
    const INT nLevel = m_nContingencyLevel;
    if (nLevel >= nMax - 1) {
        m_nContingencyLevel = static_cast<BYTE>(std::max(nMax - 1, 0));
        return;
    }
    CObjectAccess access(GetSelectedCharacterId(), CGameObjectArray::THREAD_ASYNCH, FALSE);
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == NULL) {
        return;
    }
    const INT nLevels = std::min<INT>(nMax, m_bPriestList ? PRIEST_CONTINGENCY_LEVELS : MAX_CONTINGENCY_LEVELS);
    // Levels without usable spells are skipped: from level 2, with 3 empty and 4 usable, the
    // result is 4. If no higher one is usable the level stays. The priest list may stop sooner,
    // because its own limit goes into nLevels.
    for (INT n = nLevel + 1; n < nLevels; n++) {
        if (IsContingencyLevelUsable(*pSprite, n, m_bPriestList)) {
            m_nContingencyLevel = static_cast<BYTE>(n);
            return;
        }
    }
}

void CScreenWizSpell::PrevContingencyLevel()
{
    if (m_nContingencyLevel == 0) {
        return;
    }
    CObjectAccess access(GetSelectedCharacterId(), CGameObjectArray::THREAD_ASYNCH, FALSE);
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == NULL) {
        return;
    }
    // The same search downwards. Level 0 has to be usable as well, or the level stays as it is.
    for (INT n = m_nContingencyLevel - 1; n >= 0; n--) {
        if (IsContingencyLevelUsable(*pSprite, n, m_bPriestList)) {
            m_nContingencyLevel = static_cast<BYTE>(n);
            return;
        }
    }
}

void CScreenWizSpell::OnCandidateClick(INT nArrow, const CResRef& cResSpell)
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_CONTINGENCY);
    // Clicks count only while the contingency panel is the top popup, so none has an effect while
    // a question lies over it.
    if (GetTopPopup() != pPanel || pPanel == NULL) {
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    switch (nArrow) {
    case -1:
        m_nTopItem = static_cast<WORD>(std::max(m_nTopItem - CANDIDATE_STEP, 0));
        break;
    case 1:
        // No upper limit is applied here; UpdateContingencyPanel, called below, pulls back a top
        // item that went past the last full page.
        m_nTopItem = static_cast<WORD>(m_nTopItem + CANDIDATE_STEP);
        break;
    case 0: {
        if (cResSpell.IsEmpty()) {
            return;
        }
        // The slot is taken first and a copy is used up only if that worked, so a click with all
        // slots full costs nothing and just shows the description.
        if (AddChosenSpell(cResSpell)) {
            UseCandidateSpell(cResSpell, FALSE);
        }
        STRREF strDescription = 0;
        if (SpellDescription(cResSpell, strDescription)) {
            ShowDescription(pPanel, strDescription);
        }
        break;
    }
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        return;
    }
    UpdateContingencyPanel(pPanel);
}

void CScreenWizSpell::OnChosenSpellClick(INT nSlot, const CResRef& cResSpell)
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_CONTINGENCY);
    if (GetTopPopup() != pPanel || pPanel == NULL) {
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    // An empty slot has nothing to give back, so the click then only redraws the panel.
    if (RemoveChosenSpell(nSlot)) {
        UseCandidateSpell(cResSpell, TRUE);
    }
    UpdateContingencyPanel(pPanel);
}

void CScreenWizSpell::OnPriestToggle()
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    m_bPriestList = m_bPriestList ? FALSE : TRUE;
    // The old scroll position means nothing in the other list. The level is kept, and
    // UpdateContingencyPanel lowers it if the other list cannot use it.
    m_nTopItem = 0;
    RefreshCandidates();
    UpdateContingencyPanel(m_cUIManager.GetPanel(PANEL_CONTINGENCY));
}

void CScreenWizSpell::OnContingencyLevelButton(DWORD nControlId)
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    if (nControlId == C_LEVEL_UP) {
        NextContingencyLevel();
    } else if (nControlId == C_LEVEL_DOWN) {
        PrevContingencyLevel();
    } else {
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        return;
    }
    m_nTopItem = 0;
    RefreshCandidates();
    UpdateContingencyPanel(m_cUIManager.GetPanel(PANEL_CONTINGENCY));
}

// ---- Done and Cancel ----

void CScreenWizSpell::OnContingencyDone()
{
    CObjectAccess access(GetSelectedCharacterId(), CGameObjectArray::THREAD_ASYNCH, FALSE);
    CGameSprite* pSprite = access.Sprite();
    if (pSprite != NULL) {
        const LONG id = pSprite->m_id;
        const BOOL bSequence = m_nContingencyMode == MODE_SEQUENCE;
        // Cleared as every made effect is: with its probability window 0 to 100 it always lands
        // (an all-zero record would land on one roll in a hundred).
        ITEM_EFFECT record;
        CGameEffect::ClearItemEffect(&record, bSequence ? EFFECT_SEQUENCE : EFFECT_CONTINGENCY);
        record.timing = 1;
        // The record carries the target, the condition and the first spell; the second and third
        // are set on the effect once it is made. A slot left empty goes along as an empty name.
        record.param1 = m_nTarget;
        record.param2 = m_nCondition;
        m_resChosenSpell1.CopyToBytes(record.resource);
        const CPoint ptNone(-1, -1);
        CGameEffect* pEffect = CGameEffect::CreateEffect(&record, ptNone, -1, ptNone, -1);
        if (pEffect != NULL) {
            pEffect->m_resource2 = m_resChosenSpell2;
            pEffect->m_resource3 = m_resChosenSpell3;
            pEffect->m_sourceResource = CResRef(m_resSourceSpell);
            pEffect->m_sourceType = SOURCE_SPELL;
            // Made in the spell book.
            pEffect->m_param3 = 1;
            SessionServices::SendGameMessage(new CMessageAddEffect(id, id, pEffect, 0));
        }
        // A sequence also gives the character a spell named after its source with a D added:
        // SpWi420 would lead to SpWi420D.
        if (bSequence) {
            ITEM_EFFECT give;
            CGameEffect::ClearItemEffect(&give, EFFECT_GIVE_SPELL);
            give.timing = 1;
            CString sRelease = CResRef(m_resSourceSpell).GetResRefStr();
            sRelease += "D";
            CResRef(sRelease).CopyToBytes(give.resource);
            if (CGameEffect* pGive = CGameEffect::CreateEffect(&give, ptNone, -1, ptNone, -1)) {
                SessionServices::SendGameMessage(new CMessageAddEffect(id, id, pGive, 0));
            }
        }
    }
    // This is reached without a character too: nothing is sent then, but the panel still closes
    // and the earlier screen comes back. The chosen copies are not restored here, so they stay
    // marked cast.
    access.Release();
    DismissPopup();
    ReturnFromContingency();
}

void CScreenWizSpell::ReturnFromContingency()
{
    // The pointer is taken and cleared before the switch, so one opening leads back once and a
    // second call does nothing.
    CEngine* pReturn = m_pReturnEngine;
    m_pReturnEngine = NULL;
    if (pReturn == NULL) {
        return;
    }
    CEngine* pActive = g_pTessel != NULL ? g_pTessel->m_pActiveEngine : NULL;
    if (pActive != NULL && pActive != pReturn) {
        pActive->SelectEngine(pReturn);
    }
}

void CScreenWizSpell::CancelContingency(BOOL bTwice)
{
    for (CResRef* pChosen : { &m_resChosenSpell1, &m_resChosenSpell2, &m_resChosenSpell3 }) {
        if (!pChosen->IsEmpty()) {
            // The name is copied because the slot is emptied before the spell is made ready. With
            // the slots empty, a repeated cancel restores nothing twice.
            const CResRef cResSpell = *pChosen;
            *pChosen = CResRef();
            UseCandidateSpell(cResSpell, TRUE);
        }
    }
    DismissPopup();
    // Each call closes one popup; TRUE closes a second, as is needed when a question lies over the
    // panel.
    if (bTwice) {
        DismissPopup();
    }
    ReturnFromContingency();
}

void CScreenWizSpell::OnContingencyCancel()
{
    // Any one of these leads straight to cancelling. Otherwise only the question opens, and the
    // chosen spells stay used until it is answered.
    if (m_bSilentCancel || g_pTavrelTessel == NULL || !g_pTavrelTessel->m_bConfirmQuestions) {
        CancelContingency(FALSE);
        return;
    }
    OpenErrorPopup(ERROR_CANCEL_CONTINGENCY, STRREF_CANCEL_QUESTION, STRREF_CANCEL_YES, STRREF_CANCEL, 2);
}
