// The lobby's control classes (see UIControlsMultiPlayer.h) and their creators.
#include "UIControlsMultiPlayer.h"

#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CScreenMultiPlayer.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidBitmap.h"
#include "CVidOmn.h"
#include "CreateUIControl.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

namespace {

const CResRef NAME_FONT("NORMAL");
const CResRef DEFAULT_PORTRAIT("noportsm");
// Both are greys with equal channels, 210 and 30 in decimal, so the red and blue order of a
// COLORREF makes no difference. Other colours would have to be written as 0xBBGGRR.
constexpr COLORREF NAME_FOREGROUND = 0xD2D2D2;
constexpr COLORREF NAME_BACKGROUND = 0x1E1E1E;

// Reports a missing lobby and still returns NULL, so each caller tests the result and drops the
// click if there is none.
CScreenMultiPlayer* Lobby()
{
    CScreenMultiPlayer* pLobby = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineMultiPlayer : NULL;
    if (pLobby == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pMultiPlayer != NULL", NULL);
    }
    return pLobby;
}

// The pointer leads into the game object and is good only as long as that object lives. The
// handlers therefore fetch it on each click and do not store it.
CMultiplayerSettings* Settings()
{
    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    if (pGame == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pSettings != NULL", NULL);
        return NULL;
    }
    return &pGame->GetMultiplayerSettings();
}

// The permission grid: first control id of each column and its permission.
const struct {
    // Each column covers six ids from nFirst on, one for each player slot. The columns are not
    // evenly spaced: 37 to 42 is followed by 49 to 54, and ids 43 to 48 belong to none of them.
    DWORD nFirst;
    // The permission numbers do not follow the order of the columns, the first column being 7, so
    // they cannot be worked out from the id and need this table.
    INT nPermission;
} PERMISSION_COLUMNS[] = { { 13, 7 }, { 19, 0 }, { 25, 1 }, { 31, 2 }, { 37, 3 }, { 49, 4 }, { 55, 6 } };

void SetLabel(CUIControlButton* pButton, STRREF strRef)
{
    pButton->SetText(CTavrelEngine::FetchString(strRef));
}

void SetNameFont(CUIControlButton* pButton, CUIPanel* pPanel)
{
    // The panel or its manager may be missing; the font then gets its normal size.
    CUIManager* pManager = pPanel != NULL ? pPanel->m_pManager : NULL;
    pButton->m_cVidFont.SetResRef(NAME_FONT, pManager != NULL && pManager->m_bDoubleSize, TRUE);
    pButton->m_cVidFont.SetColor(NAME_FOREGROUND, NAME_BACKGROUND, FALSE);
}

} // namespace

BOOL MultiPlayerPermissionOfGridId(DWORD nId, INT* pnPermission, INT* pnPlayerSlot)
{
    // Finds the column whose six ids hold nId; the distance from its first id is the player slot.
    // Id 27 lies in the column starting at 25, which gives permission 1 and slot 2. For an id
    // outside the grid, such as 45, the result is FALSE and neither output is written, so callers
    // must not use them then.
    for (const auto& column : PERMISSION_COLUMNS) {
        if (column.nFirst <= nId && nId < column.nFirst + 6) {
            *pnPermission = column.nPermission;
            *pnPlayerSlot = static_cast<INT>(nId - column.nFirst);
            return TRUE;
        }
    }
    return FALSE;
}

// ---- toggles ------------------------------------------------------------------------------------

CUIControlButtonMultiPlayerToggle::CUIControlButtonMultiPlayerToggle(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo, WORD nPressed, WORD nDisabled)
    : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
    , m_nDisabledSelectedFrame(4)
{
    // These two frames are members of the three-state base class, so they cannot stand in the
    // initializer list and are set once the base has been constructed.
    m_nPressedFrame = nPressed;
    m_nDisabledFrame = nDisabled;
}

CUIControlButtonMultiPlayerToggle::~CUIControlButtonMultiPlayerToggle() = default;

WORD CUIControlButtonMultiPlayerToggle::ChooseFrame() const
{
    // Four looks from two flags. A permission toggle, built with disabled frame 0, shows frame 4
    // when disabled and selected and frame 0 when disabled and not selected, so a locked option
    // still shows its value.
    if (m_bEnabled) {
        return m_bSelected ? m_nSelectedFrame.load() : m_nUnselectedFrame.load();
    }
    return m_bSelected ? m_nDisabledSelectedFrame : m_nDisabledFrame.load();
}

BOOL CUIControlButtonMultiPlayerToggle::Render(BOOL bForce)
{
    // While the button is held down the frame is left alone; choosing one here would wipe out the
    // pressed look on the next redraw.
    if (!m_bPressed) {
        SetFrame(ChooseFrame());
    }
    // Calls the plain button's Render and passes over the three-state class in between, so the
    // frame chosen above is the one that is drawn.
    return CUIControlButton::Render(bForce);
}

// A bare toggle ignores clicks. The derived classes override this and decide what a click changes.
void CUIControlButtonMultiPlayerToggle::OnLButtonClick(int /*x*/, int /*y*/) { }

CUIControlButtonMultiPlayerPermission::CUIControlButtonMultiPlayerPermission(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonMultiPlayerToggle(pPanel, pControlInfo, 2, 0)
{
}

CUIControlButtonMultiPlayerPermission::~CUIControlButtonMultiPlayerPermission() = default;

void CUIControlButtonMultiPlayerPermission::OnLButtonClick(int /*x*/, int /*y*/)
{
    INT nPermission = 0;
    INT nPlayerSlot = 0;
    // The grid position gives both the permission and the player, so one class serves the whole
    // grid. A control placed outside it is reported and changes nothing.
    if (!MultiPlayerPermissionOfGridId(m_nID, &nPermission, &nPlayerSlot)) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        return;
    }
    if (CMultiplayerSettings* pSettings = Settings()) {
        // Asks for the opposite of what the button shows. This handler does not flip m_bSelected,
        // so the shown state has to be brought up to date from the settings, or the next click
        // asks for the same value again.
        pSettings->SetPermission(nPlayerSlot, nPermission, !m_bSelected, TRUE);
    }
}

CUIControlButtonMultiPlayerJoinRequest::CUIControlButtonMultiPlayerJoinRequest(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonMultiPlayerToggle(pPanel, pControlInfo, 2, 0)
{
}

CUIControlButtonMultiPlayerJoinRequest::~CUIControlButtonMultiPlayerJoinRequest() = default;

void CUIControlButtonMultiPlayerJoinRequest::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CMultiplayerSettings* pSettings = Settings()) {
        // As in the permission grid, the new value is the opposite of the shown one, and the
        // button's own state is not changed here.
        pSettings->SetJoinRequestOption(!m_bSelected, TRUE);
    }
}

CUIControlButtonMultiPlayerImporting::CUIControlButtonMultiPlayerImporting(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonMultiPlayerToggle(pPanel, pControlInfo, 1, 2)
{
}

CUIControlButtonMultiPlayerImporting::~CUIControlButtonMultiPlayerImporting() = default;

void CUIControlButtonMultiPlayerImporting::OnLButtonClick(int /*x*/, int /*y*/)
{
    BYTE nOption = 0;
    STRREF strHelp = 0;
    // Three buttons stand for one setting: ids 2, 3 and 4 store 7, 3 and 1. A click picks its
    // value outright and does not toggle, so clicking the selected button again stores the same
    // value. The help strings are those CUIControlButtonMultiPlayerOptionsHelp gives for its ids
    // 11 to 13.
    switch (m_nID) {
    case 2:
        nOption = 7;
        strHelp = 11324;
        break;
    case 3:
        nOption = 3;
        strHelp = 11325;
        break;
    case 4:
        nOption = 1;
        strHelp = 11326;
        break;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        return;
    }
    CMultiplayerSettings* pSettings = Settings();
    CScreenMultiPlayer* pLobby = Lobby();
    // Both objects are needed before anything is changed, so the option is never stored without
    // its help text being set too.
    if (pSettings == NULL || pLobby == NULL) {
        return;
    }
    pSettings->SetImportingOption(nOption);
    pLobby->SetHelpText(static_cast<INT>(m_pPanel->m_nID), 14, strHelp);
}

CUIControlButtonMultiPlayerOption::CUIControlButtonMultiPlayerOption(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonMultiPlayerToggle(pPanel, pControlInfo, 2, 0)
{
}

CUIControlButtonMultiPlayerOption::~CUIControlButtonMultiPlayerOption() = default;

void CUIControlButtonMultiPlayerOption::OnLButtonClick(int /*x*/, int /*y*/)
{
    SetSelected(!m_bSelected);
    CScreenMultiPlayer* pLobby = Lobby();
    CMultiplayerSettings* pSettings = Settings();
    if (pLobby == NULL || pSettings == NULL) {
        return;
    }
    const INT nPanel = static_cast<INT>(m_pPanel->m_nID);
    switch (m_nID) {
    case 18:
        // The setting is inverted from its own stored value and not copied from m_bSelected. The
        // two can differ, which is one reason why the panel is updated at the end.
        pSettings->SetRestrictStoreOption(!pSettings->GetRestrictStoreOption());
        pLobby->SetHelpText(nPanel, 14, 20717);
        break;
    case 22: {
        CGameOptions& options = g_pTavrelTessel->GetObjectGame()->GetOptions();
        // Any nonzero value becomes 0, and 0 becomes 1, so after a click the option holds exactly
        // 0 or 1.
        options.m_bForceDialogPause = options.m_bForceDialogPause ? 0 : 1;
        pLobby->SetHelpText(nPanel, 14, 58231);
        break;
    }
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        return;
    }
    // Reached only for the two known ids, after the option has changed, so the update works from
    // the new value.
    pLobby->UpdatePopupPanel(nPanel);
}

// ---- panel 0 ------------------------------------------------------------------------------------

CUIControlButtonMultiPlayerReady::CUIControlButtonMultiPlayerReady(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    // Derives straight from the three-state button and not from the toggle above, so it sets its
    // frames itself and has no separate frame for disabled and selected.
    m_nPressedFrame = 2;
    m_nDisabledFrame = 3;
}

CUIControlButtonMultiPlayerReady::~CUIControlButtonMultiPlayerReady() = default;

void CUIControlButtonMultiPlayerReady::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CMultiplayerSettings* pSettings = Settings()) {
        const INT nSlot = static_cast<INT>(m_nID);
        // The control id is the character slot itself, with no offset. The new state is the
        // opposite of what the settings hold and not of what the button shows, so an outdated
        // button cannot send the wrong value.
        pSettings->SetCharacterReady(nSlot, !pSettings->GetCharacterReady(nSlot), TRUE);
    }
}

CUIControlButtonMultiPlayerPortrait::CUIControlButtonMultiPlayerPortrait(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
}

CUIControlButtonMultiPlayerPortrait::~CUIControlButtonMultiPlayerPortrait() = default;

void CUIControlButtonMultiPlayerPortrait::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenMultiPlayer* pLobby = Lobby()) {
        // The portrait controls start at id 6, so id 8 views character slot 2.
        pLobby->ViewCharacter(static_cast<INT>(m_nID) - 6);
    }
}

void CUIControlButtonMultiPlayerPortrait::SetPortrait(const CResRef& cPortrait)
{
    // Only a changed portrait asks for a redraw, so the lobby can set it on each refresh without
    // causing needless drawing.
    if (m_cPortrait != cPortrait) {
        m_cPortrait = cPortrait;
        InvalidateRect();
    }
}

CResRef CUIControlButtonMultiPlayerPortrait::ChoosePortrait(const CResRef& cPortrait, BOOL bDoubleSize)
{
    CVidBitmap bitmap(cPortrait, bDoubleSize);
    // No data for this name at this size: the default portrait stands in for it.
    if (bitmap.m_resBitmap.GetRes() == NULL) {
        return DEFAULT_PORTRAIT;
    }
    // Nothing holds the bitmap's data yet: the depth is read under a demand of its own (a depth
    // asked without one is unknown, which would always give the default portrait).
    const WORD nBits = bitmap.GetBitCount(FALSE);
    // Only depths of 8 and 24 bits are accepted. A 16-bit bitmap, for example, is replaced by the
    // default portrait even though its data could be found.
    return nBits == 24 || nBits == 8 ? cPortrait : DEFAULT_PORTRAIT;
}

BOOL CUIControlButtonMultiPlayerPortrait::Render(BOOL bForce)
{
    // Nothing is drawn for a hidden button, or when no redraw is pending and none is forced; FALSE
    // tells the caller so.
    if (!IsVisible() || (m_nRenderCount == 0 && !bForce)) {
        return FALSE;
    }
    if (!CUIControlButton::Render(bForce)) {
        return FALSE;
    }
    // A slot without a portrait is just the button, and that counts as drawn.
    if (m_cPortrait.IsEmpty()) {
        return TRUE;
    }
    CUIManager* pManager = GetManager();
    const BOOL bDouble = pManager != NULL && pManager->m_bDoubleSize;
    const INT nScale = bDouble ? 2 : 1;
    // The fallback is chosen at each drawing and m_cPortrait keeps the name that was asked for, so
    // SetPortrait goes on comparing against the real request. The same size flag is used for the
    // check and the drawing, so the variant that was checked is the one drawn.
    CVidBitmap bitmap(ChoosePortrait(m_cPortrait, bDouble), bDouble);
    const RECT r = GetScreenRect();
    // The portrait sits 6 pixels inside the button and is 39 by 61, all doubled in double size.
    // For a button at 100, 50 it covers 106 to 145 across and 56 to 117 down; in double size 112
    // to 190 and 62 to 184. It is drawn after the button and so lies on top of it.
    const INT x = r.left + 6 * nScale;
    const INT y = r.top + 6 * nScale;
    CRect rPortrait(x, y, x + 39 * nScale, y + 61 * nScale);
    CRect rClip;
    // Limits the drawing to the part of the portrait within the button's current clip; when the
    // two do not meet, the bitmap is not drawn at all.
    rClip.IntersectRect(&rPortrait, &m_rClip);
    // Render demands the bitmap around its drawing: nothing here holds a demand of it (a render
    // told that one is held draws nothing from a bitmap whose data is not loaded).
    if (!rClip.IsRectEmpty()) {
        bitmap.Render(CVIDOMN_SURFACE_BACK, x, y, rClip, 0, FALSE);
    }
    return TRUE;
}

CUIControlButtonMultiPlayerName::CUIControlButtonMultiPlayerName(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    SetNameFont(this, pPanel);
}

CUIControlButtonMultiPlayerName::~CUIControlButtonMultiPlayerName() = default;

void CUIControlButtonMultiPlayerName::SetText(CString sText)
{
    // Keeps the text as it was given, apart from whatever the base class does to the copy it
    // displays.
    m_sText = sText;
    CUIControlButton::SetText(sText);
}

CUIControlButtonMultiPlayerPlayer::CUIControlButtonMultiPlayerPlayer(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonMultiPlayerName(pPanel, pControlInfo)
{
}

CUIControlButtonMultiPlayerPlayer::~CUIControlButtonMultiPlayerPlayer() = default;

void CUIControlButtonMultiPlayerPlayer::OnLButtonClick(int /*x*/, int /*y*/)
{
    // Ids 12 to 17 stand for player slots 0 to 5. The test comes before the subtraction below, so
    // no other id can end up as a slot.
    if (!(12 <= m_nID && m_nID <= 17)) {
        AssertionFailed(__LINE__, __FILE__, "CRESUI_CONTROLBUTTONID_MULTIPLAYER_PLAYER0 <= m_id", NULL);
        return;
    }
    CScreenMultiPlayer* pLobby = Lobby();
    // Slot 0 has no popup, so a click on its name is ignored without a report.
    if (pLobby == NULL || m_nID == 12) {
        return;
    }
    // Slot and popup change under one lock, so rendering that takes the same section cannot meet
    // the new popup with the old slot. For id 15 the slot is 3. The field is named for characters,
    // but here it receives a player slot.
    CSingleLock lock(&pLobby->m_cUIManager.m_csRender, TRUE);
    pLobby->m_nPopupCharacterSlot = static_cast<INT>(m_nID) - 12;
    pLobby->SummonPopup(4);
}

CUIControlButtonMultiPlayerCharacter::CUIControlButtonMultiPlayerCharacter(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonMultiPlayerName(pPanel, pControlInfo)
{
}

CUIControlButtonMultiPlayerCharacter::~CUIControlButtonMultiPlayerCharacter() = default;

void CUIControlButtonMultiPlayerCharacter::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenMultiPlayer* pLobby = Lobby();
    if (pLobby == NULL) {
        return;
    }
    CSingleLock lock(&pLobby->m_cUIManager.m_csRender, TRUE);
    // Characters start at id 18, so id 20 is slot 2. Unlike the player names, slot 0 opens the
    // popup here too. The slot is stored before SummonPopup so that the popup can use it.
    pLobby->m_nPopupCharacterSlot = static_cast<INT>(m_nID) - 18;
    pLobby->SummonPopup(3);
}

CUIControlButtonMultiPlayerModifyPlayer::CUIControlButtonMultiPlayerModifyPlayer(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonMultiPlayerName(pPanel, pControlInfo)
{
}

CUIControlButtonMultiPlayerModifyPlayer::~CUIControlButtonMultiPlayerModifyPlayer() = default;

void CUIControlButtonMultiPlayerModifyPlayer::OnLButtonClick(int /*x*/, int /*y*/)
{
    // The id is used directly as the player slot, 0 to 5; only the upper end needs a test because
    // the id is unsigned.
    if (m_nID > 5) {
        AssertionFailed(__LINE__, __FILE__, "m_id <= CRESUI_CONTROLBUTTONID_MULTIPLAYER_MODIFYPLAYER_PLAYER5", NULL);
        return;
    }
    CScreenMultiPlayer* pLobby = Lobby();
    CMultiplayerSettings* pSettings = Settings();
    if (pLobby == NULL || pSettings == NULL) {
        return;
    }
    // Joins two choices: the character is the slot kept in m_nPopupCharacterSlot, which a click on
    // a character name stores, and the player is this button. The last argument is FALSE only
    // while m_nEngineState is 1. OnDoneButtonClick comes after the change, so the lobby finishes
    // the popup with the new owner already set.
    pSettings->SetCharacterControlledByPlayer(
        pLobby->m_nPopupCharacterSlot, static_cast<INT>(m_nID), TRUE, pLobby->m_nEngineState != 1);
    pLobby->OnDoneButtonClick();
}

// ---- plain buttons ------------------------------------------------------------------------------

#define MULTIPLAYER_BUTTON_BODY(T, STRREF_LABEL)                                                             \
    T::T(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)                                           \
        : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)                                           \
    {                                                                                                        \
        if ((STRREF_LABEL) != 0) {                                                                           \
            SetLabel(this, (STRREF_LABEL));                                                                  \
        }                                                                                                    \
    }                                                                                                        \
    T::~T() = default;

// Each line defines a constructor and a destructor; the matching click handler has to be written
// by hand below. The number is the caption's string id, and 0 means that no caption is set here,
// as for the kick and error buttons.
MULTIPLAYER_BUTTON_BODY(CUIControlButtonMultiPlayerDone, 11973)
MULTIPLAYER_BUTTON_BODY(CUIControlButtonMultiPlayerPermissions, 10156)
MULTIPLAYER_BUTTON_BODY(CUIControlButtonMultiPlayerExit, 13906)
MULTIPLAYER_BUTTON_BODY(CUIControlButtonMultiPlayerArbitration, 18816)
MULTIPLAYER_BUTTON_BODY(CUIControlButtonMultiPlayerKick, 0)
MULTIPLAYER_BUTTON_BODY(CUIControlButtonMultiPlayerOptions, 13905)
MULTIPLAYER_BUTTON_BODY(CUIControlButtonMultiPlayerPermissionsDone, 11973)
MULTIPLAYER_BUTTON_BODY(CUIControlButtonMultiPlayerOptionsCancel, 13727)
MULTIPLAYER_BUTTON_BODY(CUIControlButtonMultiPlayerOptionsDone, 11973)
MULTIPLAYER_BUTTON_BODY(CUIControlButtonMultiPlayerCreateCharacter, 13954)
MULTIPLAYER_BUTTON_BODY(CUIControlButtonMultiPlayerRemoveCharacter, 13957)
MULTIPLAYER_BUTTON_BODY(CUIControlButtonMultiPlayerCharacterCancel, 13727)
MULTIPLAYER_BUTTON_BODY(CUIControlButtonMultiPlayerModifyPlayerCancel, 13727)
MULTIPLAYER_BUTTON_BODY(CUIControlButtonMultiPlayerError, 0)
MULTIPLAYER_BUTTON_BODY(CUIControlButtonMultiPlayerViewCharacterDone, 11973)

#undef MULTIPLAYER_BUTTON_BODY

void CUIControlButtonMultiPlayerDone::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenMultiPlayer* pLobby = Lobby()) {
        pLobby->StartGame();
    }
}

void CUIControlButtonMultiPlayerPermissions::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenMultiPlayer* pLobby = Lobby()) {
        // Held over the whole SummonPopup call. Of the buttons made with the macro, only this one
        // and the options button lock here; the rest call the lobby without m_csRender.
        CSingleLock lock(&pLobby->m_cUIManager.m_csRender, TRUE);
        pLobby->SummonPopup(1);
    }
}

void CUIControlButtonMultiPlayerExit::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenMultiPlayer* pLobby = Lobby()) {
        pLobby->OnExitButtonClick();
    }
}

void CUIControlButtonMultiPlayerArbitration::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenMultiPlayer* pLobby = Lobby()) {
        pLobby->OnLockArbitrationButtonClick();
    }
}

void CUIControlButtonMultiPlayerKick::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenMultiPlayer* pLobby = Lobby()) {
        // The raw control id is passed on, so it is the lobby that has to know which player it
        // belongs to.
        pLobby->OnKickPlayerButtonClick(static_cast<INT>(m_nID));
    }
}

void CUIControlButtonMultiPlayerOptions::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenMultiPlayer* pLobby = Lobby()) {
        CSingleLock lock(&pLobby->m_cUIManager.m_csRender, TRUE);
        // Popup 2 is the panel the help areas insist on, so a new number here has to be changed
        // there as well.
        pLobby->SummonPopup(2);
    }
}

void CUIControlButtonMultiPlayerPermissionsDone::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenMultiPlayer* pLobby = Lobby()) {
        // The same lobby method serves the permissions, options and character view panels and the
        // choice of a player. It gets no argument, so the lobby must tell from its own state which
        // panel is being finished.
        pLobby->OnDoneButtonClick();
    }
}

void CUIControlButtonMultiPlayerOptionsCancel::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenMultiPlayer* pLobby = Lobby()) {
        // Shared by the three cancel buttons in the same way: the lobby decides what is cancelled
        // from its current state.
        pLobby->OnCancelButtonClick();
    }
}

void CUIControlButtonMultiPlayerOptionsDone::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenMultiPlayer* pLobby = Lobby()) {
        pLobby->OnDoneButtonClick();
    }
}

void CUIControlButtonMultiPlayerCreateCharacter::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenMultiPlayer* pLobby = Lobby()) {
        pLobby->OnCreateCharacterButtonClick();
    }
}

void CUIControlButtonMultiPlayerRemoveCharacter::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenMultiPlayer* pLobby = Lobby()) {
        pLobby->OnRemoveCharacterButtonClick();
    }
}

void CUIControlButtonMultiPlayerCharacterCancel::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenMultiPlayer* pLobby = Lobby()) {
        pLobby->OnCancelButtonClick();
    }
}

void CUIControlButtonMultiPlayerModifyPlayerCancel::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenMultiPlayer* pLobby = Lobby()) {
        pLobby->OnCancelButtonClick();
    }
}

void CUIControlButtonMultiPlayerError::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenMultiPlayer* pLobby = Lobby()) {
        // Control ids start at 1 and the lobby counts its message buttons from 0, so id 2 reports
        // 1.
        pLobby->OnErrorButtonClick(static_cast<INT>(m_nID) - 1);
    }
}

void CUIControlButtonMultiPlayerViewCharacterDone::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenMultiPlayer* pLobby = Lobby()) {
        pLobby->OnDoneButtonClick();
    }
}

// ---- option help areas and the chat line --------------------------------------------------------

CUIControlButtonMultiPlayerOptionsHelp::CUIControlButtonMultiPlayerOptionsHelp(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonHotArea(pPanel, pControlInfo)
{
}

CUIControlButtonMultiPlayerOptionsHelp::~CUIControlButtonMultiPlayerOptionsHelp() = default;

void CUIControlButtonMultiPlayerOptionsHelp::OnLButtonPressed(int /*x*/, int /*y*/)
{
    STRREF strHelp = 0;
    // Each area explains the toggle it belongs to without changing it: 11 to 13 go with the
    // importing buttons 2 to 4, 17 with option 18 and 21 with option 22. The string ids are
    // repeated from those handlers, so a new help text has to be entered in both places.
    switch (m_nID) {
    case 11:
        strHelp = 11324;
        break;
    case 12:
        strHelp = 11325;
        break;
    case 13:
        strHelp = 11326;
        break;
    case 17:
        strHelp = 20717;
        break;
    case 21:
        strHelp = 58231;
        break;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        return;
    }
    // The ids above have this meaning only on panel 2. On another panel the same id would show an
    // unrelated text, so that is reported and nothing is shown.
    if (m_pPanel->m_nID != 2) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        return;
    }
    if (CScreenMultiPlayer* pLobby = Lobby()) {
        pLobby->SetHelpText(2, 14, strHelp);
    }
}

CUIControlEditMultiPlayerChat::CUIControlEditMultiPlayerChat(CUIPanel* pPanel, const CHU_CONTROL_EDIT* pControlInfo)
    : CUIControlEdit(pPanel, pControlInfo, FALSE)
{
    // Meant to keep the focus in the field after return, so that a player can type several chat
    // lines in a row.
    m_bDropFocusOnEnter = FALSE;
}

CUIControlEditMultiPlayerChat::~CUIControlEditMultiPlayerChat() = default;

void CUIControlEditMultiPlayerChat::OnEditReturn(CString sText)
{
    if (g_pTavrelTessel != NULL) {
        // The text is passed on as it is, with no test for an empty line.
        g_pTavrelTessel->GetTavrelMessage()->SendChatMessage(sText);
    }
    // The line is cleared after sending, ready for the next one, and also when there was no game
    // object to send it.
    SetText(CString(""));
}

void RegisterMultiPlayerUIControls()
{
    // Each class is registered under its own name, and the string and the template argument have
    // to be kept alike by hand. The toggle and name base classes are left out because only the
    // classes derived from them are meant to be put on panels.
    RegisterUIControlCreator("CUIControlButtonMultiPlayerReady", &CreateUIControlFromRecord<CUIControlButtonMultiPlayerReady>);
    RegisterUIControlCreator("CUIControlButtonMultiPlayerPortrait", &CreateUIControlFromRecord<CUIControlButtonMultiPlayerPortrait>);
    RegisterUIControlCreator("CUIControlButtonMultiPlayerPlayer", &CreateUIControlFromRecord<CUIControlButtonMultiPlayerPlayer>);
    RegisterUIControlCreator("CUIControlButtonMultiPlayerCharacter", &CreateUIControlFromRecord<CUIControlButtonMultiPlayerCharacter>);
    // The template creator is enough for this edit field because its constructor takes just the
    // panel and the record, unlike the connection screen's field, which also needs an edit type.
    RegisterUIControlCreator("CUIControlEditMultiPlayerChat", &CreateUIControlFromRecord<CUIControlEditMultiPlayerChat>);
    RegisterUIControlCreator("CUIControlButtonMultiPlayerDone", &CreateUIControlFromRecord<CUIControlButtonMultiPlayerDone>);
    RegisterUIControlCreator("CUIControlButtonMultiPlayerPermissions", &CreateUIControlFromRecord<CUIControlButtonMultiPlayerPermissions>);
    RegisterUIControlCreator("CUIControlButtonMultiPlayerExit", &CreateUIControlFromRecord<CUIControlButtonMultiPlayerExit>);
    RegisterUIControlCreator("CUIControlButtonMultiPlayerArbitration", &CreateUIControlFromRecord<CUIControlButtonMultiPlayerArbitration>);
    RegisterUIControlCreator("CUIControlButtonMultiPlayerKick", &CreateUIControlFromRecord<CUIControlButtonMultiPlayerKick>);
    // Not to be mixed up with the plural form a few lines above: this is a single toggle of the
    // permission grid, while the plural is the button that opens that panel. Option and Options
    // differ in the same way.
    RegisterUIControlCreator("CUIControlButtonMultiPlayerPermission", &CreateUIControlFromRecord<CUIControlButtonMultiPlayerPermission>);
    RegisterUIControlCreator("CUIControlButtonMultiPlayerJoinRequest", &CreateUIControlFromRecord<CUIControlButtonMultiPlayerJoinRequest>);
    RegisterUIControlCreator("CUIControlButtonMultiPlayerOptions", &CreateUIControlFromRecord<CUIControlButtonMultiPlayerOptions>);
    RegisterUIControlCreator("CUIControlButtonMultiPlayerPermissionsDone", &CreateUIControlFromRecord<CUIControlButtonMultiPlayerPermissionsDone>);
    RegisterUIControlCreator("CUIControlButtonMultiPlayerImporting", &CreateUIControlFromRecord<CUIControlButtonMultiPlayerImporting>);
    RegisterUIControlCreator("CUIControlButtonMultiPlayerOptionsCancel", &CreateUIControlFromRecord<CUIControlButtonMultiPlayerOptionsCancel>);
    RegisterUIControlCreator("CUIControlButtonMultiPlayerOptionsDone", &CreateUIControlFromRecord<CUIControlButtonMultiPlayerOptionsDone>);
    RegisterUIControlCreator("CUIControlButtonMultiPlayerOptionsHelp", &CreateUIControlFromRecord<CUIControlButtonMultiPlayerOptionsHelp>);
    RegisterUIControlCreator("CUIControlButtonMultiPlayerOption", &CreateUIControlFromRecord<CUIControlButtonMultiPlayerOption>);
    RegisterUIControlCreator("CUIControlButtonMultiPlayerCreateCharacter", &CreateUIControlFromRecord<CUIControlButtonMultiPlayerCreateCharacter>);
    RegisterUIControlCreator("CUIControlButtonMultiPlayerRemoveCharacter", &CreateUIControlFromRecord<CUIControlButtonMultiPlayerRemoveCharacter>);
    RegisterUIControlCreator("CUIControlButtonMultiPlayerCharacterCancel", &CreateUIControlFromRecord<CUIControlButtonMultiPlayerCharacterCancel>);
    RegisterUIControlCreator("CUIControlButtonMultiPlayerModifyPlayer", &CreateUIControlFromRecord<CUIControlButtonMultiPlayerModifyPlayer>);
    RegisterUIControlCreator("CUIControlButtonMultiPlayerModifyPlayerCancel", &CreateUIControlFromRecord<CUIControlButtonMultiPlayerModifyPlayerCancel>);
    RegisterUIControlCreator("CUIControlButtonMultiPlayerError", &CreateUIControlFromRecord<CUIControlButtonMultiPlayerError>);
    RegisterUIControlCreator("CUIControlButtonMultiPlayerViewCharacterDone", &CreateUIControlFromRecord<CUIControlButtonMultiPlayerViewCharacterDone>);
}
