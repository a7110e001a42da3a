// The point and row controls of the character generation screen (see
// CScreenCreateCharControls.h): the ability panel's plus and minus buttons, row labels, Reroll,
// Store and Recall (panel 4), the hated-race list (panel 15), and the thief-skill and proficiency
// rows (panels 6 and 9) on which the player spends points row by row.
#include "CScreenCreateCharControls.h"

#include <algorithm>

#include "CAIObjectType.h"
#include "CCreatureFileHeader.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CScreenCreateChar.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "CreateUIControl.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

// ---- identity and abilities: the ability panel and the hated-race list ----------------------------

namespace {

// Control id of the text display on the ability panel. UpdateHelp takes it together with the panel
// id, so the row help and the two limit messages replace one another in the same display.
constexpr DWORD ABILITY_HELP_DISPLAY = 29;
// The help texts of STR, DEX, CON, INT, WIS and CHA.
const STRREF ABILITY_HELP[CScreenCreateChar::NUM_ABILITIES] = { 9582, 9584, 9583, 9585, 9586, 9587 };
constexpr STRREF STRREF_AT_MAXIMUM = 14838;
constexpr STRREF STRREF_AT_MINIMUM = 14840;
// Ids 16 to 27 form six pairs, one pair for each ability: the even id raises and the odd id
// lowers. Both the row arithmetic in PlusMinusRow and the parity test in OnLButtonPressed depend
// on this numbering being unbroken.
constexpr DWORD FIRST_PLUS_MINUS = 16;
constexpr DWORD LAST_PLUS_MINUS = 27;
// Ids 30 to 35 are the six labels, in the same order as the ability table, so the id less 30 is
// the ability index. Id 32 gives index 2, which is CON.
constexpr DWORD FIRST_ABILITY_LABEL = 30;
constexpr DWORD LAST_ABILITY_LABEL = 35;

constexpr DWORD HATED_RACE_HELP_DISPLAY = 2;
// The eleven row buttons have consecutive ids, 6 to 16. The id less 6 is the line within the
// visible part of the list, and this id range has to keep the same size as HATED_RACE_ROWS.
constexpr DWORD FIRST_HATED_RACE_ROW = 6;
constexpr DWORD LAST_HATED_RACE_ROW = 16;
constexpr INT HATED_RACE_ROWS = 11;
// A page step moves the hated-race list at most this far.
constexpr INT HATED_RACE_PAGE = 10;

// Reaches the screen through the global engine object and tolerates either pointer being null. The
// assertion is raised only as a report; the caller still gets nullptr and has to test for it
// before any use.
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

// Shows the help of the row first and then lets the base class handle the press. In that order a
// limit message written by OnLButtonPressed during the press replaces the row help instead of
// being overwritten by it.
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
    // Held until the function returns, so the whole base handler runs under the render lock,
    // including any change to the panel that the press makes.
    CSingleLock lock(&pCreateChar->GetRenderLock(), TRUE);
    return CUIControlButtonPress::OnLButtonDown(x, y);
}

void CUIControlButtonCharGenAbilityPlusMinus::OnLButtonPressed()
{
    const INT nRow = PlusMinusRow(m_nID);
    if (nRow < 0) {
        return;
    }
    // The parity is taken relative to the first id, which is 16: id 18 has distance 2 and raises
    // row 1, id 19 has distance 3 and lowers row 1.
    const BOOL bRaise = (m_nID - FIRST_PLUS_MINUS) % 2 == 0;
    const DWORD nPanel = m_pPanel->m_nID;
    // The press repeats while held: each one under the render lock, like the first.
    RunWithCharGenCreature([bRaise, nRow, nPanel](CScreenCreateChar* pCreateChar, CGameSprite* pSprite) {
        // A reference straight into the creature's data, so the increment and decrement below
        // change the creature itself. It may be used only inside this callback, while access to
        // the creature is held.
        BYTE& nValue = *CScreenCreateChar::GetAbilityByte(pSprite, nRow);
        if (bRaise) {
            // With no points left the press ends silently and the row help stays on display. The
            // maximum message therefore appears only when there is a point to spend but the score
            // cannot take it.
            if (pCreateChar->m_nExtraAbilityPoints <= 0) {
                return;
            }
            if (nValue >= pCreateChar->m_nAbilityMax[nRow]) {
                pCreateChar->UpdateHelp(nPanel, ABILITY_HELP_DISPLAY, STRREF_AT_MAXIMUM);
                return;
            }
            // Score and pool move by one in opposite directions, so their sum is the same before
            // and after each press. With a score of 12 and 3 points, a raise gives 13 and 2, and a
            // lower from there gives 12 and 3 again.
            nValue++;
            pCreateChar->m_nExtraAbilityPoints--;
        } else {
            // The test precedes the decrement and includes equality. A score equal to its minimum
            // stays there, and since the value is an unsigned byte, a minimum of 0 also keeps it
            // from wrapping to 255.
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

// Clicking a label only shows the help, with the same text and bounds as pressing plus or minus on
// that row. It reads the limits but changes neither the score nor the points.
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

// Rolls new abilities on the creature and then updates the panel in the same callback, so the
// displayed values are refreshed before creature access is given up.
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
        // The unspent points are stored along with the seven ability bytes, since the two belong
        // together. Restoring scores without their matching pool would let the player gain or lose
        // points by storing, spending and recalling.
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
        // With nothing stored the click does nothing. Without this test the recall would go on to
        // write into the creature's abilities and the point pool from an empty store.
        if (pCreateChar->IsStoredAbilitiesEmpty()) {
            return;
        }
        CCreatureFileHeader& header = pSprite->m_baseStats;
        // The addresses are passed in the same order as the values in the Store button: STR, extra
        // STR, DEX, CON, INT, WIS, CHR, points. The two argument lists have to be changed together
        // or abilities would swap places on recall.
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

// Turns the clicked line into a position in the whole race list, then writes that race's id into
// the creature and shows its help. The id check runs before creature access is requested, so a
// wrong id costs nothing but a warning.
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

// The largest first row that still fills all eleven lines. With 15 races it is 4, showing rows 4
// to 14; with 11 or fewer the difference is zero or negative and the result is 0, so the list does
// not scroll.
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

// The one path by which the knob, line and page handlers move this list. It stores the new top,
// updates the panel and then places the knob, in that order, because UpdateScrollBar reads the
// stored top. Callers pass a position already limited to 0 through GetLastTop.
void CUIControlScrollBarCharGenHatedRace::ScrollTo(INT nTop, BOOL bAlways)
{
    CScreenCreateChar* pCreateChar = CreateCharScreen();
    // A line or page step at either end of the list arrives with the current position and is
    // dropped here, which spares a panel update. The knob handler passes TRUE to get past this
    // test.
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
        // Scales the knob's travel onto the possible top rows. With 20 races the last top is 9, so
        // a knob at 50 of 100 gives 450 / 100, or 4 after the fraction is dropped. The lower bound
        // of 1 prevents division by zero. TRUE forces the update even when the row is unchanged,
        // so the knob is put back at the place that matches its row.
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
        // The minimum is taken while the count is still unsigned, so a very large nLines becomes
        // 10 and cannot turn negative in the conversion. A full step of 10 on an eleven-line list
        // leaves one row visible from the previous page.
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

// Ties each control class name to the function that builds that class from its layout record. The
// string and the template argument have to name the same class, and nothing in the compiler checks
// that the two agree.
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

// ---- skills: the thief-skill and proficiency rows (panels 6 and 9) ----------------------------------

namespace skillrows {

// Four rows of two buttons, ids 11 to 18. Here the odd id is plus and the even id is minus, the
// reverse of the ability panel, because the first id is odd.
constexpr DWORD SKILL_FIRST_PLUS = 11;
constexpr DWORD SKILL_LAST_MINUS = 18;
constexpr DWORD SKILL_FIRST_LABEL = 21;
constexpr DWORD SKILL_LAST_LABEL = 24;
constexpr DWORD SKILL_HELP = 19;
// Seven skills in all, of which SKILL_LINES, four, are visible at a time. The first visible skill
// therefore runs from 0 to 3.
constexpr INT SKILLS = 7;
constexpr INT SKILL_LINES = 4;
// The limit applies to the skill's total value, while the one below applies to the base alone. A
// raise is refused as soon as either is reached.
constexpr INT SKILL_TOTAL_LIMIT = 250;
// The base is a byte: a skill at 255 takes no further point.
constexpr INT SKILL_BASE_LIMIT = 255;

// Eight rows of two buttons, ids 11 to 26, again with plus on the odd id. The numbers overlap
// those of the skill panel, which works because the ids are looked up within their own panel.
constexpr DWORD PROF_FIRST_PLUS = 11;
constexpr DWORD PROF_LAST_MINUS = 26;
// Eight rows of five stars, ids 27 to 66. Row r starts at 27 + 5 * r, so row 2 owns ids 37 to 41.
// Star drawing and repainting both rely on this layout.
constexpr DWORD PROF_FIRST_STAR = 27;
constexpr DWORD PROF_LAST_STAR = 66;
constexpr DWORD PROF_FIRST_LABEL = 69;
constexpr DWORD PROF_LAST_LABEL = 76;
constexpr DWORD PROF_HELP = 68;
constexpr INT STARS_PER_ROW = 5;
// The list begins at row 8 of the weapon proficiency table, not at 0. m_nTopProficiency holds a
// table row, so it starts at 8, and with 24 rows shown eight at a time its last value is 24, which
// shows rows 24 to 31.
constexpr INT FIRST_PROF_ROW = 8;
constexpr INT PROF_ROWS = 24;
constexpr INT PROF_LINES = 8;
constexpr BYTE CLASS_RANGER = 12;
constexpr LONG PROF_TWO_WEAPONS = 114;
constexpr LONG PROF_RANGER_FLOOR = 2;

constexpr STRREF STR_SKILL_AT_MAXIMUM = 14841;
constexpr STRREF STR_SKILL_AT_MINIMUM = 14842;
constexpr STRREF STR_PROF_AT_MAXIMUM = 15986;

CScreenCreateChar* Screen()
{
    CScreenCreateChar* pCreateChar
        = g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineCreateChar : nullptr;
    if (pCreateChar == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "pCreateChar != NULL", nullptr);
    }
    return pCreateChar;
}

// Returns the address of the rule tables that belong to the game, so the caller must not delete
// them. A missing engine or game is reported and gives nullptr, which the callers test before use.
CRuleTables* Rules()
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "pGame != NULL", nullptr);
        return nullptr;
    }
    return &pGame->GetRuleTables();
}

// Runs fn(screen, creature) under the screen's render lock with exclusive access to the creature
// under construction; nothing when the creature cannot be reached.
template <class F> void WithCreature(F fn)
{
    CScreenCreateChar* pScreen = Screen();
    if (pScreen == nullptr) {
        return;
    }
    // The render lock is taken before the creature, and the creature is released before the lock
    // goes at the end of the scope. Keep this order in new code too, since taking the two in
    // opposite orders on different threads can deadlock.
    CSingleLock lock(&pScreen->GetRenderLock(), TRUE);
    const LONG nId = pScreen->GetSpriteId();
    CGameSprite* pSprite = CScreenCreateChar::GetCharacterAccess(nId, TRUE, CGameObjectArray::THREAD_ASYNCH);
    if (pSprite == nullptr) {
        return;
    }
    // A return inside fn leaves only the callback, so the release below still runs on each early
    // exit of the handlers. The release has to repeat the id, the flag and the thread index used
    // to get access.
    fn(pScreen, pSprite);
    CScreenCreateChar::ReleaseCharacterAccess(nId, TRUE, CGameObjectArray::THREAD_ASYNCH);
}

// The help of a row, under the render lock (the main thread draws the help display).
void ShowHelp(CUIPanel* pPanel, DWORD nTextControl, STRREF strRef)
{
    CScreenCreateChar* pScreen = Screen();
    if (pScreen == nullptr) {
        return;
    }
    CSingleLock lock(&pScreen->GetRenderLock(), TRUE);
    pScreen->UpdateHelp(pPanel->m_nID, nTextControl, strRef);
}

// The row of a control in [nFirst, nLast] taking nPerRow ids a row; -1 (with the assertion) for
// another id.
INT RowOf(DWORD nId, DWORD nFirst, DWORD nLast, INT nPerRow)
{
    if (nId < nFirst || nId > nLast) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        return -1;
    }
    return static_cast<INT>(nId - nFirst) / nPerRow;
}

// Adds the scroll position to the visible row to find the skill: row 2 with the list scrolled to 1
// is skill 3. If the screen is missing, the offset counts as 0.
STRREF SkillHelp(DWORD nRow)
{
    CScreenCreateChar* pScreen = Screen();
    return GetThiefSkillHelpRef(
        static_cast<BYTE>(nRow + (pScreen != nullptr ? pScreen->m_nTopThiefSkill : 0)));
}

// Goes from visible row to table row, then to the proficiency id, then to its description. When
// the screen or the rules are missing the result is a reference of -1, so callers still receive a
// value to pass on.
STRREF ProficiencyHelp(DWORD nRow)
{
    CScreenCreateChar* pScreen = Screen();
    CRuleTables* pRules = Rules();
    if (pScreen == nullptr || pRules == nullptr) {
        return static_cast<STRREF>(-1);
    }
    return pRules->GetWeaponProfDescription(
        pRules->GetWeaponProfId(static_cast<INT>(nRow) + pScreen->m_nTopProficiency));
}

// The proficiency value the panel works on: the class-change value during a class change.
LONG ProficiencyValue(const CScreenCreateChar& screen, CGameSprite* pSprite, LONG nId)
{
    return screen.m_nDualClass != 0 ? pSprite->GetOriginalClassProficiency(nId)
                                    : pSprite->GetProficiency(nId);
}

// Repaints star nStar of the row whose first star is nFirstStar.
void RepaintStar(CUIPanel* pPanel, DWORD nFirstStar, LONG nStar)
{
    if (nStar < 0 || nStar >= STARS_PER_ROW) {
        return;
    }
    if (CUIControlBase* pStar = pPanel->GetControl(nFirstStar + static_cast<DWORD>(nStar))) {
        pStar->InvalidateRect();
    }
}

} // namespace skillrows

CUIControlButtonCharGenSkillPlusMinus::CUIControlButtonCharGenSkillPlusMinus(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonPress(pPanel, pControlInfo)
{
}

CUIControlButtonCharGenSkillPlusMinus::~CUIControlButtonCharGenSkillPlusMinus() = default;

BOOL CUIControlButtonCharGenSkillPlusMinus::OnLButtonDown(int x, int y)
{
    using namespace skillrows;
    if (!m_bActive || (m_nMouseButtons & MOUSE_LBUTTON) == 0) {
        return FALSE;
    }
    const INT nRow = RowOf(m_nID, SKILL_FIRST_PLUS, SKILL_LAST_MINUS, 2);
    if (nRow >= 0) {
        // Shown before the base handler runs, so that a maximum or minimum message from the press
        // itself is what remains on display.
        ShowHelp(m_pPanel, SKILL_HELP, SkillHelp(static_cast<DWORD>(nRow)));
    }
    return CUIControlButtonPress::OnLButtonDown(x, y);
}

// Moves one point between the pool and the base value of a skill. The row is worked out before
// WithCreature, so a wrong id returns without taking the lock or the creature.
void CUIControlButtonCharGenSkillPlusMinus::OnLButtonPressed()
{
    using namespace skillrows;
    const INT nRow = RowOf(m_nID, SKILL_FIRST_PLUS, SKILL_LAST_MINUS, 2);
    if (nRow < 0) {
        return;
    }
    const BOOL bRaise = (m_nID & 1) != 0;
    CUIPanel* pPanel = m_pPanel;
    // Capturing by reference is valid because WithCreature calls the lambda before it returns,
    // while these locals still exist.
    WithCreature([&](CScreenCreateChar* pScreen, CGameSprite* pSprite) {
        const BYTE nSkill = static_cast<BYTE>(nRow + pScreen->m_nTopThiefSkill);
        // The two reads differ only in the last argument: FALSE gives the total and TRUE the base.
        // Limits look at both, but only the base is written. With a base of 30 and a total of 45,
        // a raise stores 31; storing 46 would fold the difference into the base.
        const INT nTotal = pSprite->GetThiefSkill(nSkill, pScreen->m_nDualClass, FALSE);
        const INT nBase = pSprite->GetThiefSkill(nSkill, pScreen->m_nDualClass, TRUE);
        if (bRaise) {
            if (pScreen->m_nThiefSkillPoints <= 0) {
                return;
            }
            if (nTotal >= SKILL_TOTAL_LIMIT || nBase >= SKILL_BASE_LIMIT) {
                pScreen->UpdateHelp(pPanel->m_nID, SKILL_HELP, STR_SKILL_AT_MAXIMUM);
                return;
            }
            pSprite->SetThiefSkill(nSkill, static_cast<BYTE>(nBase + 1));
            pScreen->m_nThiefSkillPoints--;
        } else {
            // A base of 0 cannot go lower, and the cast to a byte would otherwise turn -1 into
            // 255. Lowering is also refused while the total is below the base.
            if (nTotal < nBase || nBase <= 0) {
                pScreen->UpdateHelp(pPanel->m_nID, SKILL_HELP, STR_SKILL_AT_MINIMUM);
                return;
            }
            pSprite->SetThiefSkill(nSkill, static_cast<BYTE>(nBase - 1));
            pScreen->m_nThiefSkillPoints++;
        }
        pScreen->UpdatePopupPanel(pPanel->m_nID, pSprite);
    });
}

CUIControlButtonCharGenSkillLabel::~CUIControlButtonCharGenSkillLabel() = default;

void CUIControlButtonCharGenSkillLabel::OnLButtonPressed(int /*x*/, int /*y*/)
{
    using namespace skillrows;
    const INT nRow = RowOf(m_nID, SKILL_FIRST_LABEL, SKILL_LAST_LABEL, 1);
    if (nRow >= 0) {
        ShowHelp(m_pPanel, SKILL_HELP, SkillHelp(static_cast<DWORD>(nRow)));
    }
}

// Passes the panel and layout record on unchanged; which row and direction the button serves is
// worked out from its id at each press.
CUIControlButtonCharGenProficiencyPlusMinus::CUIControlButtonCharGenProficiencyPlusMinus(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonPress(pPanel, pControlInfo)
{
}

CUIControlButtonCharGenProficiencyPlusMinus::~CUIControlButtonCharGenProficiencyPlusMinus() = default;

BOOL CUIControlButtonCharGenProficiencyPlusMinus::OnLButtonDown(int x, int y)
{
    using namespace skillrows;
    if (!m_bActive || (m_nMouseButtons & MOUSE_LBUTTON) == 0) {
        return FALSE;
    }
    const INT nRow = RowOf(m_nID, PROF_FIRST_PLUS, PROF_LAST_MINUS, 2);
    if (nRow >= 0) {
        ShowHelp(m_pPanel, PROF_HELP, ProficiencyHelp(static_cast<DWORD>(nRow)));
    }
    return CUIControlButtonPress::OnLButtonDown(x, y);
}

// Spends or returns one proficiency slot on the weapon type in this row. The rule tables are
// fetched before the creature, so a missing game ends the press with no access taken.
void CUIControlButtonCharGenProficiencyPlusMinus::OnLButtonPressed()
{
    using namespace skillrows;
    const INT nRow = RowOf(m_nID, PROF_FIRST_PLUS, PROF_LAST_MINUS, 2);
    CRuleTables* pRules = Rules();
    if (nRow < 0 || pRules == nullptr) {
        return;
    }
    const BOOL bRaise = (m_nID & 1) != 0;
    // Id of the leftmost star in this row. The plus button with id 15 is row 2, which gives 27 +
    // 10 = 37.
    const DWORD nFirstStar = PROF_FIRST_STAR + static_cast<DWORD>(STARS_PER_ROW * nRow);
    CUIPanel* pPanel = m_pPanel;
    WithCreature([&](CScreenCreateChar* pScreen, CGameSprite* pSprite) {
        // The visible row plus the scroll position is a table row, and the table turns that into
        // the proficiency id. With the list at its start, row 0 looks up table row 8.
        const LONG nId = pRules->GetWeaponProfId(nRow + pScreen->m_nTopProficiency);
        // 1. The limit of the class pair (in the opposite order during a class change).
        CAIObjectType type;
        type.Set(pSprite->m_typeAI);
        BYTE nFirst = 0;
        BYTE nSecond = 0;
        type.GetClasses(nFirst, nSecond);
        const BOOL bChange = pScreen->m_nDualClass != 0;
        const DWORD nKit = pSprite->m_baseStats.GetKit();
        const LONG nMax = bChange
            ? pRules->GetMaxWeaponProficiency(type.GetClass(), nSecond, nFirst, FALSE, nId, nKit)
            : pRules->GetMaxWeaponProficiency(type.GetClass(), nFirst, nSecond, TRUE, nId, nKit);
        // Kept as the value before the change. The steps below use it both to compute the new
        // value and to find the one star whose state changes.
        const LONG nValue = ProficiencyValue(*pScreen, pSprite, nId);
        auto setValue = [&](LONG nNew) {
            if (bChange) {
                pSprite->SetOriginalClassProficiency(nId, nNew, TRUE);
            } else {
                pSprite->SetProficiency(nId, nNew, TRUE);
            }
        };
        if (bRaise) {
            // 2.
            if (pScreen->m_nProficiencySlots <= 0) {
                return;
            }
            // The limit depends on class, kit and weapon type, so it is worked out afresh on each
            // press. Reaching it shows a message and leaves the slot unspent.
            if (nValue >= nMax) {
                pScreen->UpdateHelp(pPanel->m_nID, PROF_HELP, STR_PROF_AT_MAXIMUM);
                return;
            }
            setValue(nValue + 1);
            pScreen->m_nProficiencySlots--;
            pScreen->UpdatePopupPanel(pPanel->m_nID, pSprite);
            // The star index equals the old value, as stars count from 0. Going from 2 to 3 lights
            // star 2, the third one, and the other four look the same as before.
            RepaintStar(pPanel, nFirstStar, nValue);
        } else {
            // 3. A ranger's two-weapon style keeps its two stars through a class change.
            if (pScreen->m_nDualClass == CLASS_RANGER && nId == PROF_TWO_WEAPONS
                && nValue <= PROF_RANGER_FLOOR) {
                return;
            }
            // A row with no stars has nothing to give back. Without this test the value would go
            // negative and each press would add a free slot to the pool.
            if (nValue <= 0) {
                return;
            }
            setValue(nValue - 1);
            pScreen->m_nProficiencySlots++;
            pScreen->UpdatePopupPanel(pPanel->m_nID, pSprite);
            // Going from 3 to 2 puts out star 2, so the index is the old value less one, the same
            // star that a raise from 2 to 3 would light.
            RepaintStar(pPanel, nFirstStar, nValue - 1);
        }
    });
}

// Passes 0 where the clickable buttons pass MOUSE_LBUTTON, since a star only shows a value. The
// picture is set up once here and drawn again on each Render.
CUIControlButtonCharGenProficiencyStar::CUIControlButtonCharGenProficiencyStar(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, 0, 0)
{
    m_vcStar.SetResRef(CResRef("GUIPFC"), IsDoubleSize());
    m_vcStar.SetSequence(0);
    m_vcStar.SetFrame(0);
}

CUIControlButtonCharGenProficiencyStar::~CUIControlButtonCharGenProficiencyStar() = default;

// The position within the row is compared with the value. With a value of 3, positions 0, 1 and 2
// are lit and 3 and 4 are not; a value of 0 lights none. Id 38 has distance 11 from the first
// star, so it is position 1 of its row.
BOOL CUIControlButtonCharGenProficiencyStar::IsLit(LONG nValue) const
{
    using namespace skillrows;
    if (m_nID < PROF_FIRST_STAR || m_nID > PROF_LAST_STAR) {
        return FALSE;
    }
    return static_cast<LONG>((m_nID - PROF_FIRST_STAR) % STARS_PER_ROW) < nValue;
}

// Draws the star only if the proficiency reaches it, reading the value from the creature each
// time. Nothing is cached in the control, so a repaint after a change or a scroll is enough to
// show the right stars.
BOOL CUIControlButtonCharGenProficiencyStar::Render(BOOL bForce)
{
    using namespace skillrows;
    if (!BeginRender(bForce)) {
        return FALSE;
    }
    // A panel drawn with no generation screen (a layout shown elsewhere) draws no star.
    CScreenCreateChar* pScreen = g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineCreateChar : nullptr;
    // Rules() is called only once a screen is known to exist, because it raises an assertion when
    // there is no game. For the same reason the screen pointer is read directly above and not
    // through Screen().
    CRuleTables* pRules = pScreen != nullptr ? Rules() : nullptr;
    if (pScreen == nullptr || pRules == nullptr || m_nID < PROF_FIRST_STAR || m_nID > PROF_LAST_STAR) {
        return FALSE;
    }
    const INT nRow = static_cast<INT>(m_nID - PROF_FIRST_STAR) / STARS_PER_ROW;
    const LONG nSpriteId = pScreen->GetSpriteId();
    // Drawing asks for access with FALSE and the synchronous thread index, whereas the button
    // handlers use TRUE and the asynchronous one. The release below repeats this call's arguments.
    CGameSprite* pSprite
        = CScreenCreateChar::GetCharacterAccess(nSpriteId, FALSE, CGameObjectArray::THREAD_SYNCH);
    if (pSprite == nullptr) {
        return FALSE;
    }
    const LONG nValue
        = ProficiencyValue(*pScreen, pSprite, pRules->GetWeaponProfId(nRow + pScreen->m_nTopProficiency));
    // Released as soon as the number has been copied out. The drawing needs only nValue, so the
    // creature is not held during the slower video work.
    CScreenCreateChar::ReleaseCharacterAccess(nSpriteId, FALSE, CGameObjectArray::THREAD_SYNCH);
    if (!IsLit(nValue)) {
        return FALSE;
    }
    return RenderProficiencyStar(*this, m_vcStar);
}

// Draws the cell at the control's position, cut to the control's clip rectangle. It returns FALSE
// when nothing is visible or a resource is missing, and raises an assertion only when the draw
// itself fails.
BOOL RenderProficiencyStar(const CUIControlBase& control, CVidCell& cell)
{
    const RECT rControl = control.GetScreenRect();
    RECT rDraw;
    if (!IntersectRect(&rDraw, &rControl, &control.m_rClip)) {
        return FALSE;
    }
    CVidMode* pVidMode = g_pTessel != NULL ? g_pTessel->GetCurrentVideoMode() : NULL;
    // The picture is held for the draw (the draw itself takes it as held).
    CResCell* pRes = cell.m_cResCell.GetRes();
    if (pVidMode == NULL || pRes == NULL) {
        return FALSE;
    }
    // From this call on, each way out calls Release exactly once, including the one where Demand
    // gives no data. A new early return added below has to do the same, and after BKLock it must
    // call BKUnlock too.
    if (pRes->Demand() == NULL) {
        pRes->Release();
        return FALSE;
    }
    if (!pVidMode->BKLock(rDraw)) {
        pRes->Release();
        return FALSE;
    }
    cell.RealizePalette(1);
    // The clip is expressed relative to the locked area, and so is the position below. For a
    // control at left 100 with a visible part starting at 110, the cell is drawn at -10, so its
    // first ten columns fall outside the clip.
    const RECT rClip = { 0, 0, rDraw.right - rDraw.left, rDraw.bottom - rDraw.top };
    const BOOL bResult
        = pVidMode->BKRender(&cell, rControl.left - rDraw.left, rControl.top - rDraw.top, rClip, TRUE, 0);
    pVidMode->BKUnlock();
    pRes->Release();
    if (!bResult) {
        AssertionFailed(__LINE__, __FILE__, "bResult", nullptr);
    }
    return bResult;
}

CUIControlButtonCharGenProficiencyLabel::~CUIControlButtonCharGenProficiencyLabel() = default;

// Shows the description of the proficiency in this row and leaves value and slots alone. The
// labels have one id per row, so id 71 is row 2.
void CUIControlButtonCharGenProficiencyLabel::OnLButtonPressed(int /*x*/, int /*y*/)
{
    using namespace skillrows;
    const INT nRow = RowOf(m_nID, PROF_FIRST_LABEL, PROF_LAST_LABEL, 1);
    if (nRow >= 0) {
        ShowHelp(m_pPanel, PROF_HELP, ProficiencyHelp(static_cast<DWORD>(nRow)));
    }
}

CUIControlScrollBarCharGenSkill::CUIControlScrollBarCharGenSkill(
    CUIPanel* pPanel, const CHU_CONTROL_SCROLLBAR* pControlInfo)
    : CUIControlScrollBar(pPanel, pControlInfo)
{
}

CUIControlScrollBarCharGenSkill::~CUIControlScrollBarCharGenSkill() = default;

void CUIControlScrollBarCharGenSkill::UpdateScrollBar()
{
    using namespace skillrows;
    if (CScreenCreateChar* pScreen = Screen()) {
        AdjustScrollBar(pScreen->m_nTopThiefSkill, SKILLS, SKILL_LINES);
    }
}

// Multiplies before dividing so the integer division keeps its precision: 7 * 50 / 100 is 3. A
// negative knob position counts as 0 and a range of 0 is treated as 1. At full travel the result
// is 7, past the last useful top, and relies on the panel update to be brought back.
INT CUIControlScrollBarCharGenSkill::TopForKnob(INT nKnobPos, INT nKnobRange)
{
    using namespace skillrows;
    const INT nScaled = SKILLS * nKnobPos;
    return (nScaled <= 0 ? 0 : nScaled) / std::max(nKnobRange, 1);
}

void CUIControlScrollBarCharGenSkill::ScrollTo(INT nTop)
{
    using namespace skillrows;
    // The panel's update brings the position back within the list and places the knob.
    WithCreature([&](CScreenCreateChar* pScreen, CGameSprite* pSprite) {
        // The field is a byte, so the clamp has to come before the cast. A line up from 0 passes
        // -1, which would otherwise be stored as 255 and send the list to its end.
        pScreen->m_nTopThiefSkill = static_cast<BYTE>(std::clamp(nTop, 0, 255));
        pScreen->UpdatePopupPanel(m_pPanel->m_nID, pSprite);
    });
}

void CUIControlScrollBarCharGenSkill::OnKnobMoved()
{
    ScrollTo(TopForKnob(m_nKnobPos, m_nKnobRange));
}

void CUIControlScrollBarCharGenSkill::OnLineUp()
{
    if (CScreenCreateChar* pScreen = skillrows::Screen()) {
        ScrollTo(pScreen->m_nTopThiefSkill - 1);
    }
}

void CUIControlScrollBarCharGenSkill::OnLineDown()
{
    if (CScreenCreateChar* pScreen = skillrows::Screen()) {
        ScrollTo(pScreen->m_nTopThiefSkill + 1);
    }
}

// Steps at most three skills on a four-line list, so one skill stays in view. The result may be
// negative here, because ScrollTo clamps it.
void CUIControlScrollBarCharGenSkill::OnPageUp(DWORD nLines)
{
    if (CScreenCreateChar* pScreen = skillrows::Screen()) {
        ScrollTo(pScreen->m_nTopThiefSkill - static_cast<INT>(std::min<DWORD>(nLines, 3)));
    }
}

void CUIControlScrollBarCharGenSkill::OnPageDown(DWORD nLines)
{
    if (CScreenCreateChar* pScreen = skillrows::Screen()) {
        ScrollTo(pScreen->m_nTopThiefSkill + static_cast<INT>(std::min<DWORD>(nLines, 3)));
    }
}

CUIControlScrollBarCharGenProficiency::CUIControlScrollBarCharGenProficiency(
    CUIPanel* pPanel, const CHU_CONTROL_SCROLLBAR* pControlInfo)
    : CUIControlScrollBar(pPanel, pControlInfo)
{
}

CUIControlScrollBarCharGenProficiency::~CUIControlScrollBarCharGenProficiency() = default;

void CUIControlScrollBarCharGenProficiency::UpdateScrollBar()
{
    using namespace skillrows;
    if (CScreenCreateChar* pScreen = Screen()) {
        // The scroll bar counts from 0 while the stored position starts at table row 8.
        // Subtracting the first row turns positions 8 to 24 into 0 to 16, which fits 24 rows shown
        // eight at a time.
        AdjustScrollBar(pScreen->m_nTopProficiency - FIRST_PROF_ROW, PROF_ROWS, PROF_LINES);
    }
}

// Maps the knob onto the 17 possible first rows and adds the table offset. A knob at 50 of 100
// gives 16 * 50 / 100 + 8 = 16, and the two ends give 8 and 24.
INT CUIControlScrollBarCharGenProficiency::TopForKnob(INT nKnobPos, INT nKnobRange)
{
    using namespace skillrows;
    const INT nScaled = (PROF_ROWS - PROF_LINES) * nKnobPos;
    return (nScaled <= 0 ? 0 : nScaled) / std::max(nKnobRange, 1) + FIRST_PROF_ROW;
}

void CUIControlScrollBarCharGenProficiency::ScrollTo(INT nTop)
{
    using namespace skillrows;
    // The panel's update brings the position back within rows 8 to 24 and places the knob.
    WithCreature([&](CScreenCreateChar* pScreen, CGameSprite* pSprite) {
        // Limits the row to what the 16-bit field can hold. This is only a guard for the cast; the
        // actual list limits are applied by the panel update on the next line, which therefore has
        // to follow the assignment.
        pScreen->m_nTopProficiency = static_cast<WORD>(std::clamp(nTop, 0, 0xFFFF));
        pScreen->UpdatePopupPanel(m_pPanel->m_nID, pSprite);
    });
}

void CUIControlScrollBarCharGenProficiency::OnKnobMoved()
{
    ScrollTo(TopForKnob(m_nKnobPos, m_nKnobRange));
}

// Passes the row above without checking for the start of the list. From row 8 this stores 7 for a
// moment, and the panel update inside ScrollTo returns it to 8 before the lock is given up.
void CUIControlScrollBarCharGenProficiency::OnLineUp()
{
    if (CScreenCreateChar* pScreen = skillrows::Screen()) {
        ScrollTo(pScreen->m_nTopProficiency - 1);
    }
}

void CUIControlScrollBarCharGenProficiency::OnLineDown()
{
    if (CScreenCreateChar* pScreen = skillrows::Screen()) {
        ScrollTo(pScreen->m_nTopProficiency + 1);
    }
}

void CUIControlScrollBarCharGenProficiency::OnPageUp(DWORD nLines)
{
    if (CScreenCreateChar* pScreen = skillrows::Screen()) {
        ScrollTo(pScreen->m_nTopProficiency - static_cast<INT>(std::min<DWORD>(nLines, 7)));
    }
}

// At most seven rows on an eight-line list, which keeps one row in view. From row 20 a full step
// asks for 27, and the panel update cuts that back to 24.
void CUIControlScrollBarCharGenProficiency::OnPageDown(DWORD nLines)
{
    if (CScreenCreateChar* pScreen = skillrows::Screen()) {
        ScrollTo(pScreen->m_nTopProficiency + static_cast<INT>(std::min<DWORD>(nLines, 7)));
    }
}

// Registers the skill and proficiency controls separately from the ability controls, so both
// registration functions have to run before a layout can use all of the classes defined here.
void RegisterCreateCharSkillControls()
{
    RegisterUIControlCreator("CUIControlButtonCharGenSkillPlusMinus",
        &CreateUIControlFromRecord<CUIControlButtonCharGenSkillPlusMinus>);
    RegisterUIControlCreator(
        "CUIControlButtonCharGenSkillLabel", &CreateUIControlFromRecord<CUIControlButtonCharGenSkillLabel>);
    RegisterUIControlCreator("CUIControlButtonCharGenProficiencyPlusMinus",
        &CreateUIControlFromRecord<CUIControlButtonCharGenProficiencyPlusMinus>);
    RegisterUIControlCreator("CUIControlButtonCharGenProficiencyStar",
        &CreateUIControlFromRecord<CUIControlButtonCharGenProficiencyStar>);
    RegisterUIControlCreator("CUIControlButtonCharGenProficiencyLabel",
        &CreateUIControlFromRecord<CUIControlButtonCharGenProficiencyLabel>);
    RegisterUIControlCreator(
        "CUIControlScrollBarCharGenSkill", &CreateUIControlFromRecord<CUIControlScrollBarCharGenSkill>);
    RegisterUIControlCreator("CUIControlScrollBarCharGenProficiency",
        &CreateUIControlFromRecord<CUIControlScrollBarCharGenProficiency>);
}
