// The record screen's choice controls (see CScreenCharacterControls.h): the dual-class popup's
// steps and back button, the new class and mage school buttons, the hated-race rows and their
// scroll bar, and the spell and ability buttons of panel 8; with the screen's lists of chosen
// spells and picked abilities, and the grant of the picked abilities when a level-up ends.
//
// Threads: every click runs on the game-loop thread under the UI manager's render lock with
// exclusive access to the character (CScreenCharacter::CCharacterAccess); the spell buttons'
// renders read only the button's own spell, icon and highlight, written under the same lock.
#include "CScreenCharacterControls.h"

#include <algorithm>
#include <cstring>

#include "CGameEffect.h"
#include "CGameSprite.h"
#include "CIcon.h"
#include "CLevelUpAbilityList.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CScreenCharacter.h"
#include "CScreenCreateChar.h"
#include "CSpell.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidCell.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

namespace {

// The help control of both the class popup and the school popup: their click handlers pass this id
// to UpdateHelp along with the panel's own id.
constexpr DWORD CLASS_CHOICE_HELP = 9;
constexpr DWORD HATED_RACE_HELP = 8;
constexpr DWORD SPELL_HELP = 26;
// The number of races shown at once. It fixes the last top row, the page size given to
// AdjustScrollBar, and the limit below which a page step is taken literally.
constexpr INT HATED_RACE_ROWS = 6;
// A page step of the hated races: the count given when below a page of rows, else this.
constexpr INT HATED_RACE_PAGE = 5;
// Button 2 shows the race at m_nTopHatedRace, button 3 the one after it, and so on.
constexpr DWORD FIRST_HATED_RACE_BUTTON = 2;
// Used both as a value, for a choice without a school, and as a bit: the spell click takes a clear
// bit to mean that the character has a school.
constexpr WORD KIT_NONE = 0x4000;
constexpr BYTE CLASS_MAGE = 1;
constexpr STRREF STRREF_DUAL_CLASS_BACK_TIP = 12896;
constexpr STRREF STRREF_OWN_SCHOOL_FIRST = 33381;
constexpr DWORD ICON_DISABLED = CIcon::FLAG_TINTED_WARM;
constexpr DWORD TINT_CELL_FLAGS = 2;
constexpr INT TINT_TRANSLUCENCY = 160;
const char* const SPELL_TINT = "SPELLTIN";
// Opcode and timing of the marker of a learned high-level ability.
constexpr WORD EFFECT_LEARNED_ABILITY = 313;
constexpr WORD TIMING_LEARNED_ABILITY = 9;
// The timed-effect list of a creature.
constexpr BYTE EFFECT_LIST_TIMED = 1;

// Picks a specialist owes to the own school at each spell level 0 to 10.
const BYTE SCHOOL_PICKS[11] = { 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0 };

// The new class of each class button, with its help.
struct SClassChoice {
    BYTE nClass;
    STRREF strHelp;
};
// Indexed by the button's control id, so the order must follow the ids of the panel layout. Ids
// start at 1 and entry 0 is a filler that GetChoice refuses. Button 3, for example, gives class 1
// with help text 10940.
const SClassChoice CLASS_CHOICES[7]
    = { { 0, 0 }, { 2, 9556 }, { 3, 10938 }, { 1, 10940 }, { 4, 10941 }, { 11, 10939 }, { 12, 9557 } };

// The kit word of each school button, with its help.
struct SSchoolChoice {
    WORD nKit;
    STRREF strHelp;
};
// Indexed by control id like the class table, with a filler at 0. Each school is a single bit,
// 0x20 shifted left by the id: button 1 gives 0x40, button 8 gives 0x2000. None of them overlaps
// KIT_NONE, so a chosen school leaves that bit clear.
const SSchoolChoice SCHOOL_CHOICES[9] = { { 0, 0 }, { 0x40, 9564 }, { 0x80, 9565 }, { 0x100, 9566 },
    { 0x200, 9567 }, { 0x400, 9568 }, { 0x800, 9569 }, { 0x1000, 9570 }, { 0x2000, 9571 } };

// Null, after an assertion, when there is no game, so callers must test the result. The pointer
// refers to tables reached through the game and must not be kept beyond it.
CRuleTables* Rules()
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "pGame != NULL", nullptr);
        return nullptr;
    }
    return &pGame->GetRuleTables();
}

// The caption of a class or school button: the class's text with the kit word (none without a
// game, as in a layout loaded before one exists).
void SetClassCaption(CUIControlButton* pButton, BYTE nClass, WORD nKit)
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr) {
        return;
    }
    CString sText;
    pGame->GetRuleTables().GetClassDescription(nClass, nKit, 0, &sText, nullptr);
    pButton->SetText(sText);
}

// The new class (and kit) of the dual-class change. The class buttons offer only classes the
// change allows, so a refusal of the rules is a warning and the choice is taken all the same.
void ChooseNewClass(CScreenCharacter& screen, CGameSprite* pSprite, BYTE nClass, WORD nKit)
{
    CRuleTables* pRules = Rules();
    if (pRules != nullptr) {
        const BOOL bSuccess
            = pRules->IsDualClassAllowed(pSprite->GetAIType().GetClass(), nClass, pSprite->GetKit());
        if (!bSuccess) {
            WarningFailed(__LINE__, __FILE__, "bSuccess", nullptr);
        }
    }
    // The choice waits in the screen and the character's own class is not touched here. Both
    // members are written together, so picking a plain class after a school replaces the old
    // school's kit with KIT_NONE.
    screen.m_nDualClass = nClass;
    screen.m_nDualClassKit = nKit;
}

// The own-school picks a specialist owes at a level (0 outside the table).
INT SchoolPicks(BYTE nLevel)
{
    // The entries are bytes, so sizeof is also the number of entries, and the bound is tested
    // before the table is read. Levels 1 to 9 owe one pick; level 0 and levels from 10 up owe
    // none.
    return nLevel < sizeof(SCHOOL_PICKS) ? SCHOOL_PICKS[nLevel] : 0;
}

} // namespace

// ---- panel 5: the dual-class steps ----

CUIControlButtonCharacterDualClassStep::CUIControlButtonCharacterDualClassStep(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
    // The same two ids choose the popup in OnLButtonClick, so a new step needs a case here and a
    // branch there. An unknown id asserts and gets no caption.
    switch (m_nID) {
    case 3:
        SetText(CTavrelEngine::FetchString(11959));
        break;
    case 4:
        SetText(CTavrelEngine::FetchString(17372));
        break;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        break;
    }
}

CUIControlButtonCharacterDualClassStep::~CUIControlButtonCharacterDualClassStep() = default;

void CUIControlButtonCharacterDualClassStep::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenCharacter* pCharacter = GetRecordScreen();
    if (pCharacter == nullptr || (m_nID != 3 && m_nID != 4)) {
        return;
    }
    // The access object lives to the end of the function, so SummonPopup works on the character
    // while it is still held.
    CScreenCharacter::CCharacterAccess access(*pCharacter, pCharacter->GetActionCharacterId());
    if (CGameSprite* pSprite = access.Sprite()) {
        pCharacter->SummonPopup(
            m_nID == 3 ? CScreenCharacter::PANEL_CLASS_CHOICE : CScreenCharacter::PANEL_PROFICIENCIES,
            pSprite);
    }
}

CUIControlButtonCharacterDualClassBack::CUIControlButtonCharacterDualClassBack(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
    SetToolTipStrRef(STRREF_DUAL_CLASS_BACK_TIP);
}

CUIControlButtonCharacterDualClassBack::~CUIControlButtonCharacterDualClassBack() = default;

void CUIControlButtonCharacterDualClassBack::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenCharacter* pCharacter = GetRecordScreen();
    if (pCharacter == nullptr) {
        return;
    }
    CScreenCharacter::CCharacterAccess access(*pCharacter, pCharacter->GetActionCharacterId());
    CGameSprite* pSprite = access.Sprite();
    // At option 0 there is no earlier step, and the click does nothing. The step is taken back
    // before the panel is updated, so the update sees the earlier state.
    if (pSprite != nullptr && pCharacter->m_nChosenOption > 0) {
        pCharacter->PrevDualClassStep();
        pCharacter->UpdatePopupPanel(CScreenCharacter::PANEL_DUALCLASS, pSprite);
    }
}

// ---- panel 6: the new class; panel 14: the mage school ----

CUIControlButtonCharacterDualClassChoice::CUIControlButtonCharacterDualClassChoice(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
    BYTE nClass = 0;
    STRREF strHelp = 0;
    // Caption and click both go through GetChoice, so a button cannot show one class and choose
    // another.
    if (GetChoice(m_nID, nClass, strHelp)) {
        SetClassCaption(this, nClass, KIT_NONE);
    } else {
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
    }
}

CUIControlButtonCharacterDualClassChoice::~CUIControlButtonCharacterDualClassChoice() = default;

// Accepts ids 1 to 6. On FALSE the two outputs keep what the caller put in them, which is why
// callers set them to 0 first.
BOOL CUIControlButtonCharacterDualClassChoice::GetChoice(DWORD nId, BYTE& nClass, STRREF& strHelp)
{
    if (nId < 1 || nId >= sizeof(CLASS_CHOICES) / sizeof(CLASS_CHOICES[0])) {
        return FALSE;
    }
    nClass = CLASS_CHOICES[nId].nClass;
    strHelp = CLASS_CHOICES[nId].strHelp;
    return TRUE;
}

void CUIControlButtonCharacterDualClassChoice::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenCharacter* pCharacter = GetRecordScreen();
    BYTE nClass = 0;
    STRREF strHelp = 0;
    if (pCharacter == nullptr || !GetChoice(m_nID, nClass, strHelp)) {
        return;
    }
    CScreenCharacter::CCharacterAccess access(*pCharacter, pCharacter->GetActionCharacterId());
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == nullptr) {
        return;
    }
    // The choice is stored before UpdatePopupPanel runs, so the refreshed panel can already
    // reflect it.
    ChooseNewClass(*pCharacter, pSprite, nClass, KIT_NONE);
    pCharacter->UpdateHelp(CScreenCharacter::PANEL_CLASS_CHOICE, CLASS_CHOICE_HELP, strHelp);
    pCharacter->UpdatePopupPanel(CScreenCharacter::PANEL_CLASS_CHOICE, pSprite);
}

CUIControlButtonCharacterMageSchool::CUIControlButtonCharacterMageSchool(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
    WORD nKit = 0;
    STRREF strHelp = 0;
    if (GetChoice(m_nID, nKit, strHelp)) {
        SetClassCaption(this, CLASS_MAGE, nKit);
    } else {
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
    }
}

CUIControlButtonCharacterMageSchool::~CUIControlButtonCharacterMageSchool() = default;

BOOL CUIControlButtonCharacterMageSchool::GetChoice(DWORD nId, WORD& nKit, STRREF& strHelp)
{
    // Valid ids are 1 to 8. Because nId is unsigned, the lower test is there for the filler entry
    // 0 and not for negative ids.
    if (nId < 1 || nId >= sizeof(SCHOOL_CHOICES) / sizeof(SCHOOL_CHOICES[0])) {
        return FALSE;
    }
    nKit = SCHOOL_CHOICES[nId].nKit;
    strHelp = SCHOOL_CHOICES[nId].strHelp;
    return TRUE;
}

void CUIControlButtonCharacterMageSchool::OnLButtonClick(int x, int y)
{
    // The base class handles the click first, before the character is taken and even when the
    // checks below end the handler early.
    CUIControlButton3State::OnLButtonClick(x, y);
    CScreenCharacter* pCharacter = GetRecordScreen();
    WORD nKit = 0;
    STRREF strHelp = 0;
    if (pCharacter == nullptr || !GetChoice(m_nID, nKit, strHelp)) {
        return;
    }
    CScreenCharacter::CCharacterAccess access(*pCharacter, pCharacter->GetActionCharacterId());
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == nullptr) {
        return;
    }
    ChooseNewClass(*pCharacter, pSprite, CLASS_MAGE, nKit);
    // The panel id comes from the panel that holds the button instead of a constant, so the help
    // and the refresh go to whichever popup contains it.
    pCharacter->UpdateHelp(m_pPanel->m_nID, CLASS_CHOICE_HELP, strHelp);
    pCharacter->UpdatePopupPanel(m_pPanel->m_nID, pSprite);
}

// ---- panel 16: the hated races ----

CUIControlScrollBarCharacterHatedRace::CUIControlScrollBarCharacterHatedRace(
    CUIPanel* pPanel, const CHU_CONTROL_SCROLLBAR* pControlInfo)
    : CUIControlScrollBar(pPanel, pControlInfo)
{
}

CUIControlScrollBarCharacterHatedRace::~CUIControlScrollBarCharacterHatedRace() = default;

// The highest row that may stand at the top while the page stays full: 8 races give 2, and 6 or
// fewer give 0. The cast keeps the subtraction signed, so a short list gives a negative number
// that max turns into 0.
INT CUIControlScrollBarCharacterHatedRace::GetLastTop(const CScreenCharacter& screen)
{
    return std::max(0, static_cast<INT>(screen.GetNumHatedRaces()) - HATED_RACE_ROWS);
}

void CUIControlScrollBarCharacterHatedRace::UpdateScrollBar()
{
    if (CScreenCharacter* pCharacter = GetRecordScreen()) {
        AdjustScrollBar(pCharacter->m_nTopHatedRace, pCharacter->GetNumHatedRaces(), HATED_RACE_ROWS);
    }
}

// Takes its own access to the character, so ScrollTo calls it after its own lock block has ended.
void CUIControlScrollBarCharacterHatedRace::RefreshPanel()
{
    CScreenCharacter* pCharacter = GetRecordScreen();
    if (pCharacter == nullptr) {
        return;
    }
    CScreenCharacter::CCharacterAccess access(*pCharacter, pCharacter->GetActionCharacterId());
    if (CGameSprite* pSprite = access.Sprite()) {
        pCharacter->UpdatePopupPanel(CScreenCharacter::PANEL_HATED_RACE, pSprite);
    }
}

// The line, page and knob handlers all end here and may ask for rows beyond either end. With
// bAlways FALSE, a request that lands on the current row stops early: line up at row 0 asks for
// -1, is bounded to 0 and redraws nothing. With TRUE the panel and the bar are updated even when
// the row is unchanged, so the knob is set again from the row after a small drag.
void CUIControlScrollBarCharacterHatedRace::ScrollTo(INT nTop, BOOL bAlways)
{
    CScreenCharacter* pCharacter = GetRecordScreen();
    if (pCharacter == nullptr) {
        return;
    }
    // Bounded in signed arithmetic before it is stored.
    nTop = std::clamp(nTop, 0, GetLastTop(*pCharacter));
    if (!bAlways && nTop == pCharacter->m_nTopHatedRace) {
        return;
    }
    {
        // The render lock covers just the store of the new row. The block closes before
        // RefreshPanel, which acquires the character through its own access object.
        CSingleLock lock(&pCharacter->GetRenderLock(), TRUE);
        pCharacter->SetTopHatedRace(nTop);
    }
    RefreshPanel();
    UpdateScrollBar();
}

void CUIControlScrollBarCharacterHatedRace::OnKnobMoved()
{
    CScreenCharacter* pCharacter = GetRecordScreen();
    // A knob without room to move leaves the list where it is.
    if (pCharacter == nullptr || m_nKnobRange == 0) {
        return;
    }
    // Multiplying before dividing keeps the fraction: with a last top of 4, a range of 100 and the
    // knob at 60, 240 / 100 gives row 2. Dividing first would give 0 until the knob reached its
    // end. The check above also keeps the divisor from being zero.
    ScrollTo(GetLastTop(*pCharacter) * m_nKnobPos.load() / m_nKnobRange, TRUE);
}

void CUIControlScrollBarCharacterHatedRace::OnLineUp()
{
    if (CScreenCharacter* pCharacter = GetRecordScreen()) {
        // At the first row this asks for -1, and ScrollTo bounds it.
        ScrollTo(pCharacter->m_nTopHatedRace - 1, FALSE);
    }
}

void CUIControlScrollBarCharacterHatedRace::OnLineDown()
{
    if (CScreenCharacter* pCharacter = GetRecordScreen()) {
        ScrollTo(pCharacter->m_nTopHatedRace + 1, FALSE);
    }
}

void CUIControlScrollBarCharacterHatedRace::OnPageUp(DWORD nLines)
{
    if (CScreenCharacter* pCharacter = GetRecordScreen()) {
        // A click in the trough passes -1: a page of five.
        const INT nStep
            = nLines < static_cast<DWORD>(HATED_RACE_ROWS) ? static_cast<INT>(nLines) : HATED_RACE_PAGE;
        // As a DWORD, -1 is the largest value and so fails the test against 6, giving a step of 5.
        // A count of 3 moves 3 rows. A step of 5 with 6 rows shown keeps one row of the old page
        // in view.
        ScrollTo(pCharacter->m_nTopHatedRace - nStep, FALSE);
    }
}

void CUIControlScrollBarCharacterHatedRace::OnPageDown(DWORD nLines)
{
    if (CScreenCharacter* pCharacter = GetRecordScreen()) {
        const INT nStep
            = nLines < static_cast<DWORD>(HATED_RACE_ROWS) ? static_cast<INT>(nLines) : HATED_RACE_PAGE;
        // The same step rule as for page up. With 10 races and row 3 on top, a trough click asks
        // for row 8 and ScrollTo stops at 4, the last top.
        ScrollTo(pCharacter->m_nTopHatedRace + nStep, FALSE);
    }
}

CUIControlButtonCharacterHatedRace::CUIControlButtonCharacterHatedRace(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
}

CUIControlButtonCharacterHatedRace::~CUIControlButtonCharacterHatedRace() = default;

void CUIControlButtonCharacterHatedRace::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenCharacter* pCharacter = GetRecordScreen();
    CRuleTables* pRules = Rules();
    // An id below the first race button would give a row above the visible ones, so it is refused
    // before the subtraction.
    if (pCharacter == nullptr || pRules == nullptr || m_nID < FIRST_HATED_RACE_BUTTON) {
        return;
    }
    CScreenCharacter::CCharacterAccess access(*pCharacter, pCharacter->GetActionCharacterId());
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == nullptr) {
        return;
    }
    // The button's place on the page plus the scroll position: with row 3 on top, button 4 stands
    // for row 5.
    const SHORT nRow
        = static_cast<SHORT>(pCharacter->m_nTopHatedRace + static_cast<INT>(m_nID - FIRST_HATED_RACE_BUTTON));
    // What is stored is the race's id from the rule tables, not its row. It goes straight into the
    // character's base stats, unlike the dual-class choice, which is held in the screen. A later
    // click overwrites it.
    pSprite->m_baseStats.m_value241 = pRules->GetHatedRaceId(nRow);
    pCharacter->UpdateHelp(
        CScreenCharacter::PANEL_HATED_RACE, HATED_RACE_HELP, pRules->GetHatedRaceHelpStrRef(nRow));
    pCharacter->UpdatePopupPanel(CScreenCharacter::PANEL_HATED_RACE, pSprite);
}

// ---- panel 8: spells and abilities ----

CUIControlButtonCharacterSpellChoice::CUIControlButtonCharacterSpellChoice(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
}

CUIControlButtonCharacterSpellChoice::~CUIControlButtonCharacterSpellChoice() = default;

// Name, icon and tooltip change together under the render lock, so a render cannot pair the new
// spell with the old icon. Setting the same spell again returns early, which spares a reload and a
// redraw when the panel is refreshed. A button without a manager has no lock to take and is
// changed directly.
void CUIControlButtonCharacterSpellChoice::SetSpell(const CResRef& cResSpell)
{
    CUIManager* pManager = GetManager();
    CSingleLock lock(pManager != nullptr ? &pManager->m_csRender : nullptr, pManager != nullptr);
    if (cResSpell == m_cResSpell) {
        return;
    }
    m_cResSpell = cResSpell;
    SetToolTipStrRef(SpellButtonSupport::LoadSpellButton(cResSpell, m_cResIcon));
    InvalidateRect();
}

// Returns a copy made under the lock, so the caller's name stays the same if the button is given
// another spell afterwards.
CResRef CUIControlButtonCharacterSpellChoice::GetSpell() const
{
    CUIManager* pManager = GetManager();
    CSingleLock lock(pManager != nullptr ? &pManager->m_csRender : nullptr, pManager != nullptr);
    return m_cResSpell;
}

CResRef CUIControlButtonCharacterSpellChoice::GetIcon() const
{
    CUIManager* pManager = GetManager();
    CSingleLock lock(pManager != nullptr ? &pManager->m_csRender : nullptr, pManager != nullptr);
    return m_cResIcon;
}

void CUIControlButtonCharacterSpellChoice::SetHighlight(BOOL bHighlight)
{
    CUIManager* pManager = GetManager();
    CSingleLock lock(pManager != nullptr ? &pManager->m_csRender : nullptr, pManager != nullptr);
    // Brought to TRUE or FALSE first, so that two different nonzero values do not count as a
    // change and cause a redraw.
    bHighlight = bHighlight ? TRUE : FALSE;
    if (m_bHighlight != bHighlight) {
        m_bHighlight = bHighlight;
        InvalidateRect();
    }
}

BOOL CUIControlButtonCharacterSpellChoice::GetHighlight() const
{
    CUIManager* pManager = GetManager();
    CSingleLock lock(pManager != nullptr ? &pManager->m_csRender : nullptr, pManager != nullptr);
    return m_bHighlight;
}

void CUIControlButtonCharacterSpellChoice::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenCharacter* pCharacter = GetRecordScreen();
    if (pCharacter == nullptr) {
        return;
    }
    // Mode 1 is set by the level-up abilities button before it opens this panel. The split comes
    // before the access below because OnAbilityClick takes its own.
    if (pCharacter->m_nSpellPanelMode == 1) {
        OnAbilityClick();
        return;
    }
    CScreenCharacter::CCharacterAccess access(*pCharacter, pCharacter->GetActionCharacterId());
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == nullptr) {
        return;
    }
    CScreenCharacter& screen = *pCharacter;
    // A copy, so that removing or adding the spell and the matching list change all use one name,
    // whatever happens to the button meanwhile.
    const CResRef cResSpell = m_cResSpell;
    const BYTE nLevel = screen.m_nSpellLevel;
    // The known-spell and chosen-spell calls count levels from 0: spell level 3 is passed as 2.
    // The level must be at least 1, since 0 would wrap to 255.
    const BYTE nLevelIndex = static_cast<BYTE>(nLevel - 1);
    INT nLeft = screen.m_nSpellChoices;
    CSpell spell(cResSpell);
    // A spell that fails to load can still be unpicked but not picked. Release at the end is
    // called only after a successful Demand, so the two stay paired.
    const BOOL bLoaded = spell.Demand();
    STRREF strHelp = spell.GetDescriptionStrRef();
    // A spell counts as the school's when the character has no school, when it is of the
    // character's school, or when the school has no spell at this level.
    const DWORD nKit = pSprite->GetKit();
    BOOL bFree = TRUE;
    if ((nKit & KIT_NONE) == 0) {
        CScreenCreateChar* pCreateChar = g_pTavrelTessel->m_pEngineCreateChar;
        // The school is read only from a loaded spell. Without a creation screen the exception for
        // a level with no school spell cannot apply.
        bFree = (bLoaded && pSprite->HasSchoolKit(spell.GetSchool()))
            || (pCreateChar != nullptr && !pCreateChar->HasSchoolSpell(nLevel, pSprite));
    }
    // Undoing a pick mirrors making one: the pick is returned, and the own-school count falls
    // under the same bFree test that raised it. If the two tests differed, the count of owed picks
    // would drift.
    if (GetSelected()) {
        if (bFree) {
            screen.m_nSpellsChosen--;
        }
        SetSelected(FALSE);
        nLeft++;
        pSprite->RemoveKnownSpellMage(cResSpell, nLevelIndex);
        screen.RemoveChosenSpell(cResSpell);
    } else if (nLeft > 0 && bLoaded && (spell.GetExclusionFlags() & nKit) == 0) {
        // A spell of another school only while a pick is left over after the ones owed to it.
        if (bFree || SchoolPicks(nLevel) - screen.m_nSpellsChosen < nLeft) {
            // m_nSpellsChosen counts just the picks that satisfy the school, not every pick. A
            // spell of another school uses up a choice without raising it.
            if (bFree) {
                screen.m_nSpellsChosen++;
            }
            SetSelected(TRUE);
            nLeft--;
            pSprite->AddKnownSpellMage(cResSpell, nLevelIndex);
            screen.AddChosenSpell(cResSpell, nLevelIndex);
        } else {
            // Example at spell level 2, where one pick is owed: with none made and one choice
            // left, 1 - 0 < 1 fails, so a spell of another school is refused and this message
            // replaces its description. With two choices left, 1 < 2 holds and the spell is taken.
            strHelp = STRREF_OWN_SCHOOL_FIRST;
        }
    }
    // The remaining count is written back before the panel is updated, so the refresh works with
    // the new number.
    screen.m_nSpellChoices = nLeft;
    screen.UpdateHelp(CScreenCharacter::PANEL_SPELLS, SPELL_HELP, strHelp);
    screen.UpdatePopupPanel(CScreenCharacter::PANEL_SPELLS, pSprite);
    if (bLoaded) {
        spell.Release();
    }
}

void CUIControlButtonCharacterSpellChoice::OnAbilityClick()
{
    CScreenCharacter* pCharacter = GetRecordScreen();
    if (pCharacter == nullptr) {
        return;
    }
    CScreenCharacter::CCharacterAccess access(*pCharacter, pCharacter->GetActionCharacterId());
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == nullptr) {
        return;
    }
    CScreenCharacter& screen = *pCharacter;
    INT nLeft = screen.m_nAbilitiesToChoose;
    CSpell spell(m_cResSpell);
    const BOOL bLoaded = spell.Demand();
    const STRREF strHelp = spell.GetDescriptionStrRef();
    // The button's id doubles as the row in the level's ability table: AddChosenAbilities later
    // uses the stored number as an index into m_pAbilities.
    const BYTE nIndex = static_cast<BYTE>(m_nID);
    // A disabled ability changes nothing, but its description is still shown below.
    if (m_bEnabled) {
        if (GetSelected()) {
            SetSelected(FALSE);
            nLeft++;
            screen.RemoveSelectedAbility(nIndex);
        } else if (nLeft > 0 && bLoaded) {
            SetSelected(TRUE);
            nLeft--;
            // Only the row is remembered here. The character receives the ability in
            // AddChosenAbilities, so taking back a pick needs no change to the character, unlike a
            // mage spell, which enters the known list at once.
            screen.AddSelectedAbility(nIndex);
        }
    }
    screen.m_nAbilitiesToChoose = nLeft;
    screen.UpdateHelp(CScreenCharacter::PANEL_SPELLS, SPELL_HELP, strHelp);
    screen.UpdatePopupPanel(CScreenCharacter::PANEL_SPELLS, pSprite);
    if (bLoaded) {
        spell.Release();
    }
}

BOOL CUIControlButtonCharacterSpellChoice::Render(BOOL bForce)
{
    // Called by the manager's Render, which holds m_csRender.
    if (!IsVisible() || (m_nRenderCount <= 0 && !bForce)) {
        return FALSE;
    }
    if (!CUIControlButton3State::Render(bForce)) {
        return FALSE;
    }
    // A button without an icon is complete once its frame is drawn, so this still reports a
    // successful render.
    if (m_cResIcon.IsEmpty()) {
        return TRUE;
    }
    // Drawing order matters: the frame first, the icon over it, and the translucent highlight last
    // so that it tints both.
    SpellButtonSupport::RenderSpellIcon(this, m_cResIcon, m_bEnabled ? 0 : ICON_DISABLED);
    if (m_bHighlight) {
        RECT rClip;
        // The tint is limited to the part of the button inside the clip rectangle. With no overlap
        // IntersectRect returns zero and the cell is not created at all.
        const RECT rScreen = GetScreenRect();
        if (IntersectRect(&rClip, &rScreen, &m_rClip)) {
            CVidCell tint(CResRef(SPELL_TINT), IsDoubleSize());
            tint.SetSequence(0);
            tint.SetFrame(0);
            tint.Render(0, rScreen.left, rScreen.top, rClip, nullptr, 0, TINT_CELL_FLAGS, TINT_TRANSLUCENCY);
        }
    }
    return TRUE;
}

// ---- the screen's lists of chosen spells and picked abilities ----

void CScreenCharacter::AddChosenSpell(const CResRef& cResSpell, BYTE nLevel)
{
    // The first empty slot takes the spell, with its level counted from 0. When no slot is empty
    // the list stays as it is.
    for (CChosenSpell& chosen : m_aChosenSpells) {
        if (chosen.m_resRef.IsEmpty()) {
            chosen.m_resRef = cResSpell;
            chosen.m_nLevel = nLevel;
            return;
        }
    }
}

void CScreenCharacter::RemoveChosenSpell(const CResRef& cResSpell)
{
    for (CChosenSpell& chosen : m_aChosenSpells) {
        if (chosen.m_resRef == cResSpell) {
            // The slot is emptied in place and the others do not move, so the next added spell may
            // land here and the list need not follow the order of picking. 0xFF stands for no
            // level.
            chosen.m_resRef = CResRef();
            chosen.m_nLevel = 0xFF;
            return;
        }
    }
}

void CScreenCharacter::AddSelectedAbility(BYTE nIndex)
{
    // m_nSelectedAbilityInd is both the number of picks and the next free position, so the limit
    // must be tested before the write and the increment.
    if (m_nSelectedAbilityInd >= CSCREENCHARACTER_MAX_ABILITIES_PER_LEVEL) {
        AssertionFailed(
            __LINE__, __FILE__, "m_nSelectedAbilityInd < CSCREENCHARACTER_MAX_ABILITIES_PER_LEVEL", nullptr);
        return;
    }
    m_nSelectedAbilities[m_nSelectedAbilityInd++] = nIndex;
}

void CScreenCharacter::RemoveSelectedAbility(BYTE nIndex)
{
    if (m_nSelectedAbilityInd == 0) {
        AssertionFailed(__LINE__, __FILE__, "m_nSelectedAbilityInd > 0", nullptr);
        return;
    }
    const INT nCount = std::min<INT>(m_nSelectedAbilityInd, CSCREENCHARACTER_MAX_ABILITIES_PER_LEVEL);
    for (INT n = 0; n < nCount; n++) {
        if (m_nSelectedAbilities[n] == nIndex) {
            // Closes the gap and keeps the remaining picks in order, which is also the order of
            // granting. Removing 7 from 4, 7, 9 leaves 4, 9, 9 with a count of 2; the last entry
            // is no longer read. An index not in the list changes nothing.
            for (INT m = n + 1; m < nCount; m++) {
                m_nSelectedAbilities[m - 1] = m_nSelectedAbilities[m];
            }
            m_nSelectedAbilityInd--;
            return;
        }
    }
}

// Needs a valid character and does nothing without an ability table. The list of picks is not
// emptied here, so calling it again with the same list would grant the abilities again.
void CScreenCharacter::AddChosenAbilities(CGameSprite* pSprite)
{
    if (m_pAbilities == NULL) {
        return;
    }
    const INT nCount = std::min<INT>(m_nSelectedAbilityInd, CSCREENCHARACTER_MAX_ABILITIES_PER_LEVEL);
    for (INT n = 0; n < nCount; n++) {
        const INT nIndex = m_nSelectedAbilities[n];
        // A pick names a row of this level's table; one past it (a table read again) is skipped.
        if (nIndex >= m_pAbilities->GetSize()) {
            TESSEL_WARNING(nIndex < m_pAbilities->GetSize());
            continue;
        }
        const CString& sAbility = m_pAbilities->GetEntry(nIndex)->m_sLabel;
        // A label is a two-letter kind, one separating character and a resource name: "GA_ABC"
        // gives kind "GA" and name "ABC". A label of three characters or fewer gives an empty
        // name.
        const CString sKind = sAbility.Left(2);
        const CResRef cResName(sAbility.GetLength() > 3 ? sAbility.Mid(3) : CString());
        ITEM_EFFECT item;
        // The record is reset before timing and resource are filled in, so that the reset cannot
        // overwrite them.
        CGameEffect::ClearItemEffect(&item, EFFECT_LEARNED_ABILITY);
        item.timing = TIMING_LEARNED_ABILITY;
        // Copies the full width of the resource field whatever the name's length, so the name's
        // buffer must be at least that wide.
        std::memcpy(item.resource, cResName.GetBuffer(), sizeof(item.resource));
        // "GA" adds the spell to the character to be used later; "AP" fires it at once with the
        // character as its own target. Another kind asserts and moves on to the next pick, leaving
        // no marker.
        if (sKind == "GA") {
            pSprite->AddSpell(cResName, FALSE);
        } else if (sKind == "AP") {
            pSprite->FireSpell(cResName, pSprite, FALSE, static_cast<STRREF>(-1), nullptr, FALSE, FALSE);
        } else {
            AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
            continue;
        }
        // The marker carries the ability's resource name and gives the character itself as the
        // source. It is created after the grant, so only a recognised kind leaves one.
        CGameEffect* pEffect
            = CGameEffect::CreateEffect(&item, pSprite->GetPos(), pSprite->m_id, CPoint(-1, -1), -1);
        if (pEffect != nullptr) {
            pSprite->AddEffect(pEffect, EFFECT_LIST_TIMED, TRUE, TRUE);
        }
    }
}
