// The point and row controls of the character generation screen: the ability panel's plus and
// minus buttons, row labels, Reroll, Store and Recall (panel 4) and the hated-race list (panel
// 15).
#include "CScreenCreateCharControls.h"

#include <algorithm>

#include "CCreatureFileHeader.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CScreenCreateChar.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CreateUIControl.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

// ---- identity and abilities: the ability panel and the hated-race list ----------------------------

namespace {

constexpr DWORD ABILITY_HELP_DISPLAY = 29;
// The help texts of STR, DEX, CON, INT, WIS and CHA.
const STRREF ABILITY_HELP[CScreenCreateChar::NUM_ABILITIES] = { 9582, 9584, 9583, 9585, 9586, 9587 };
constexpr STRREF STRREF_AT_MAXIMUM = 14838;
constexpr STRREF STRREF_AT_MINIMUM = 14840;
constexpr DWORD FIRST_PLUS_MINUS = 16;
constexpr DWORD LAST_PLUS_MINUS = 27;
constexpr DWORD FIRST_ABILITY_LABEL = 30;
constexpr DWORD LAST_ABILITY_LABEL = 35;

constexpr DWORD HATED_RACE_HELP_DISPLAY = 2;
constexpr DWORD FIRST_HATED_RACE_ROW = 6;
constexpr DWORD LAST_HATED_RACE_ROW = 16;
constexpr INT HATED_RACE_ROWS = 11;
// A page step moves the hated-race list at most this far.
constexpr INT HATED_RACE_PAGE = 10;

CScreenCreateChar* CreateCharScreen()
{
    CScreenCreateChar* pCreateChar = g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineCreateChar : nullptr;
    if (pCreateChar == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "pCreateChar != NULL", nullptr);
    }
    return pCreateChar;
}

// The row's help with its bounds in the tokens "MINIMUM" and "MAXIMUM".
void ShowAbilityHelp(CScreenCreateChar* pCreateChar, DWORD nPanel, INT nRow)
{
    CString sNumber;
    sNumber.Format("%d", static_cast<int>(pCreateChar->m_nAbilityMin[nRow]));
    CRuleTables::SetToken("MINIMUM", sNumber);
    sNumber.Format("%d", static_cast<int>(pCreateChar->m_nAbilityMax[nRow]));
    CRuleTables::SetToken("MAXIMUM", sNumber);
    pCreateChar->UpdateHelp(nPanel, ABILITY_HELP_DISPLAY, ABILITY_HELP[nRow]);
}

// The row of an ability plus/minus id; -1 (with the warning of a broken table) for another id.
INT PlusMinusRow(DWORD nId)
{
    if (nId < FIRST_PLUS_MINUS || nId > LAST_PLUS_MINUS) {
        WarningFailed(__LINE__, __FILE__, "FALSE", nullptr);
        return -1;
    }
    return static_cast<INT>(nId - FIRST_PLUS_MINUS) / 2;
}

void SetButtonText(CUIControlButton* pButton, STRREF strref)
{
    pButton->SetText(CTavrelEngine::FetchString(strref));
}

} // namespace

// ---- ability plus/minus and labels ----

CUIControlButtonCharGenAbilityPlusMinus::CUIControlButtonCharGenAbilityPlusMinus(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonPress(pPanel, pControlInfo)
{
}

CUIControlButtonCharGenAbilityPlusMinus::~CUIControlButtonCharGenAbilityPlusMinus() = default;

BOOL CUIControlButtonCharGenAbilityPlusMinus::OnLButtonDown(int x, int y)
{
    if (!m_bActive || (m_nMouseButtons & MOUSE_LBUTTON) == 0) {
        return FALSE;
    }
    CScreenCreateChar* pCreateChar = CreateCharScreen();
    const INT nRow = PlusMinusRow(m_nID);
    if (pCreateChar == nullptr || nRow < 0) {
        return FALSE;
    }
    ShowAbilityHelp(pCreateChar, m_pPanel->m_nID, nRow);
    CSingleLock lock(&pCreateChar->GetRenderLock(), TRUE);
    return CUIControlButtonPress::OnLButtonDown(x, y);
}

void CUIControlButtonCharGenAbilityPlusMinus::OnLButtonPressed()
{
    const INT nRow = PlusMinusRow(m_nID);
    if (nRow < 0) {
        return;
    }
    const BOOL bRaise = (m_nID - FIRST_PLUS_MINUS) % 2 == 0;
    const DWORD nPanel = m_pPanel->m_nID;
    // The press repeats while held: each one under the render lock, like the first.
    RunWithCharGenCreature([bRaise, nRow, nPanel](CScreenCreateChar* pCreateChar, CGameSprite* pSprite) {
        BYTE& nValue = *CScreenCreateChar::GetAbilityByte(pSprite, nRow);
        if (bRaise) {
            if (pCreateChar->m_nExtraAbilityPoints <= 0) {
                return;
            }
            if (nValue >= pCreateChar->m_nAbilityMax[nRow]) {
                pCreateChar->UpdateHelp(nPanel, ABILITY_HELP_DISPLAY, STRREF_AT_MAXIMUM);
                return;
            }
            nValue++;
            pCreateChar->m_nExtraAbilityPoints--;
        } else {
            if (nValue <= pCreateChar->m_nAbilityMin[nRow]) {
                pCreateChar->UpdateHelp(nPanel, ABILITY_HELP_DISPLAY, STRREF_AT_MINIMUM);
                return;
            }
            nValue--;
            pCreateChar->m_nExtraAbilityPoints++;
        }
        pCreateChar->UpdatePopupPanel(nPanel, pSprite);
    });
}

CUIControlButtonCharGenAbilityLabel::~CUIControlButtonCharGenAbilityLabel() = default;

void CUIControlButtonCharGenAbilityLabel::OnLButtonPressed(int /*x*/, int /*y*/)
{
    CScreenCreateChar* pCreateChar = CreateCharScreen();
    if (pCreateChar == nullptr) {
        return;
    }
    if (m_nID < FIRST_ABILITY_LABEL || m_nID > LAST_ABILITY_LABEL) {
        WarningFailed(__LINE__, __FILE__, "FALSE", nullptr);
        return;
    }
    ShowAbilityHelp(pCreateChar, m_pPanel->m_nID, static_cast<INT>(m_nID - FIRST_ABILITY_LABEL));
}

// ---- Reroll, Store, Recall ----

CUIControlButtonCharGenAbilityReroll::CUIControlButtonCharGenAbilityReroll(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
    SetButtonText(this, 11982);
}

CUIControlButtonCharGenAbilityReroll::~CUIControlButtonCharGenAbilityReroll() = default;

BOOL CUIControlButtonCharGenAbilityReroll::OnLButtonDblClk(int x, int y)
{
    // A quick second click still presses.
    return OnLButtonDown(x, y);
}

void CUIControlButtonCharGenAbilityReroll::OnLButtonClick(int /*x*/, int /*y*/)
{
    const DWORD nPanel = m_pPanel->m_nID;
    RunWithCharGenCreature([nPanel](CScreenCreateChar* pCreateChar, CGameSprite* pSprite) {
        pCreateChar->RollAbilities(pSprite);
        pCreateChar->UpdatePopupPanel(nPanel, pSprite);
    });
}

CUIControlButtonCharGenAbilityStore::CUIControlButtonCharGenAbilityStore(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
    SetButtonText(this, 17373);
}

CUIControlButtonCharGenAbilityStore::~CUIControlButtonCharGenAbilityStore() = default;

void CUIControlButtonCharGenAbilityStore::OnLButtonClick(int /*x*/, int /*y*/)
{
    const DWORD nPanel = m_pPanel->m_nID;
    RunWithCharGenCreature([nPanel](CScreenCreateChar* pCreateChar, CGameSprite* pSprite) {
        const CCreatureFileHeader* pBStats = &pSprite->m_baseStats;
        TESSEL_ASSERT(pBStats != NULL);
        pCreateChar->StoreAbilities(pBStats->m_STRBase, pBStats->m_STRExtraBase, pBStats->m_DEXBase,
            pBStats->m_CONBase, pBStats->m_INTBase, pBStats->m_WISBase, pBStats->m_CHRBase,
            pCreateChar->m_nExtraAbilityPoints);
        pCreateChar->UpdatePopupPanel(nPanel, pSprite);
    });
}

CUIControlButtonCharGenAbilityRecall::CUIControlButtonCharGenAbilityRecall(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
    SetButtonText(this, 17374);
}

CUIControlButtonCharGenAbilityRecall::~CUIControlButtonCharGenAbilityRecall() = default;

void CUIControlButtonCharGenAbilityRecall::OnLButtonClick(int /*x*/, int /*y*/)
{
    const DWORD nPanel = m_pPanel->m_nID;
    RunWithCharGenCreature([nPanel](CScreenCreateChar* pCreateChar, CGameSprite* pSprite) {
        if (pCreateChar->IsStoredAbilitiesEmpty()) {
            return;
        }
        CCreatureFileHeader& header = pSprite->m_baseStats;
        pCreateChar->RecallAbilities(&header.m_STRBase, &header.m_STRExtraBase, &header.m_DEXBase, &header.m_CONBase,
            &header.m_INTBase, &header.m_WISBase, &header.m_CHRBase, &pCreateChar->m_nExtraAbilityPoints);
        pCreateChar->UpdatePopupPanel(nPanel, pSprite);
    });
}

// ---- the hated-race list ----

CUIControlButtonCharGenHatedRaceSelection::CUIControlButtonCharGenHatedRaceSelection(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
}

CUIControlButtonCharGenHatedRaceSelection::~CUIControlButtonCharGenHatedRaceSelection() = default;

void CUIControlButtonCharGenHatedRaceSelection::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (m_nID < FIRST_HATED_RACE_ROW || m_nID > LAST_HATED_RACE_ROW) {
        WarningFailed(__LINE__, __FILE__, "FALSE", nullptr);
        return;
    }
    const DWORD nPanel = m_pPanel->m_nID;
    const INT nOffset = static_cast<INT>(m_nID - FIRST_HATED_RACE_ROW);
    RunWithCharGenCreature([nPanel, nOffset](CScreenCreateChar* pCreateChar, CGameSprite* pSprite) {
        COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
        if (pGame == nullptr) {
            AssertionFailed(__LINE__, __FILE__, "pGame != NULL && pCreateChar != NULL", nullptr);
            return;
        }
        const CRuleTables& rules = pGame->GetRuleTables();
        const SHORT nRow = static_cast<SHORT>(pCreateChar->m_nTopHatedRace + nOffset);
        pSprite->m_baseStats.m_value241 = rules.GetHatedRaceId(nRow);
        pCreateChar->UpdateHelp(nPanel, HATED_RACE_HELP_DISPLAY, rules.GetHatedRaceHelpStrRef(nRow));
        pCreateChar->UpdatePopupPanel(nPanel, pSprite);
    });
}

CUIControlScrollBarCharGenHatedRace::CUIControlScrollBarCharGenHatedRace(
    CUIPanel* pPanel, const CHU_CONTROL_SCROLLBAR* pControlInfo)
    : CUIControlScrollBar(pPanel, pControlInfo)
{
}

CUIControlScrollBarCharGenHatedRace::~CUIControlScrollBarCharGenHatedRace() = default;

INT CUIControlScrollBarCharGenHatedRace::GetLastTop(CScreenCreateChar* pCreateChar)
{
    return std::max(0, pCreateChar->GetNumHatedRaces() - HATED_RACE_ROWS);
}

void CUIControlScrollBarCharGenHatedRace::UpdateScrollBar()
{
    if (CScreenCreateChar* pCreateChar = CreateCharScreen()) {
        AdjustScrollBar(pCreateChar->m_nTopHatedRace, pCreateChar->GetNumHatedRaces(), HATED_RACE_ROWS);
    }
}

void CUIControlScrollBarCharGenHatedRace::ScrollTo(INT nTop, BOOL bAlways)
{
    CScreenCreateChar* pCreateChar = CreateCharScreen();
    if (pCreateChar == nullptr || (!bAlways && nTop == pCreateChar->m_nTopHatedRace)) {
        return;
    }
    const DWORD nPanel = m_pPanel->m_nID;
    RunWithCharGenCreature([this, nTop, nPanel](CScreenCreateChar* pScreen, CGameSprite* pSprite) {
        pScreen->SetTopHatedRace(nTop);
        pScreen->UpdatePopupPanel(nPanel, pSprite);
        UpdateScrollBar();
    });
}

void CUIControlScrollBarCharGenHatedRace::OnKnobMoved()
{
    if (CScreenCreateChar* pCreateChar = CreateCharScreen()) {
        ScrollTo(GetLastTop(pCreateChar) * m_nKnobPos.load() / std::max(m_nKnobRange, 1), TRUE);
    }
}

void CUIControlScrollBarCharGenHatedRace::OnLineUp()
{
    if (CScreenCreateChar* pCreateChar = CreateCharScreen()) {
        ScrollTo(std::max(pCreateChar->m_nTopHatedRace - 1, 0), FALSE);
    }
}

void CUIControlScrollBarCharGenHatedRace::OnLineDown()
{
    if (CScreenCreateChar* pCreateChar = CreateCharScreen()) {
        ScrollTo(std::min(pCreateChar->m_nTopHatedRace + 1, GetLastTop(pCreateChar)), FALSE);
    }
}

void CUIControlScrollBarCharGenHatedRace::OnPageUp(DWORD nLines)
{
    if (CScreenCreateChar* pCreateChar = CreateCharScreen()) {
        const INT nStep = static_cast<INT>(std::min<DWORD>(nLines, HATED_RACE_PAGE));
        ScrollTo(std::max(pCreateChar->m_nTopHatedRace - nStep, 0), FALSE);
    }
}

void CUIControlScrollBarCharGenHatedRace::OnPageDown(DWORD nLines)
{
    if (CScreenCreateChar* pCreateChar = CreateCharScreen()) {
        const INT nStep = static_cast<INT>(std::min<DWORD>(nLines, HATED_RACE_PAGE));
        ScrollTo(std::min(pCreateChar->m_nTopHatedRace + nStep, GetLastTop(pCreateChar)), FALSE);
    }
}

void RegisterCharGenAbilityControls()
{
    RegisterUIControlCreator("CUIControlButtonCharGenAbilityPlusMinus",
        &CreateUIControlFromRecord<CUIControlButtonCharGenAbilityPlusMinus>);
    RegisterUIControlCreator(
        "CUIControlButtonCharGenAbilityLabel", &CreateUIControlFromRecord<CUIControlButtonCharGenAbilityLabel>);
    RegisterUIControlCreator(
        "CUIControlButtonCharGenAbilityReroll", &CreateUIControlFromRecord<CUIControlButtonCharGenAbilityReroll>);
    RegisterUIControlCreator(
        "CUIControlButtonCharGenAbilityStore", &CreateUIControlFromRecord<CUIControlButtonCharGenAbilityStore>);
    RegisterUIControlCreator(
        "CUIControlButtonCharGenAbilityRecall", &CreateUIControlFromRecord<CUIControlButtonCharGenAbilityRecall>);
    RegisterUIControlCreator("CUIControlButtonCharGenHatedRaceSelection",
        &CreateUIControlFromRecord<CUIControlButtonCharGenHatedRaceSelection>);
    RegisterUIControlCreator("CUIControlScrollBarCharGenHatedRace",
        &CreateUIControlFromRecord<CUIControlScrollBarCharGenHatedRace>);
}

// ---- end of identity and abilities --------------------------------------------------------------
