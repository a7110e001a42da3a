// CScreenMap: the screen object, its engine slots, keys, mouse buttons, the hover highlight,
// party selection and the pending point pick.
#include "CScreenMap.h"

#include <algorithm>

#include "CGameArea.h"
#include "CGameAreaNotes.h"
#include "CScreenMapControls.h"
#include "CUIControlButton.h"
#include "CUIControlEditMultiLine.h"
#include "CGameSprite.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CUIControlLabel.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "ScreenStoreSupport.h"
#include "ScreenActivationLog.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"
#include "win32/VirtualKeys.h"

using ScreenStoreSupport::CObjectAccess;

using ScreenStoreSupport::PortraitId;

namespace {

// NULL as long as there is no g_pTavrelTessel, so callers test the result before using it.
COmnCursor* GameCursor()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pObjectCursor : NULL;
}

void SetCursorPressed(BOOL bPressed)
{
    if (COmnCursor* pCursor = GameCursor()) {
        pCursor->m_bPressed = bPressed;
    }
}

// TRUE when pt (screen coordinates) lies in the control's rectangle, bounds included.
BOOL ControlHolds(const CUIPanel& panel, const CUIControlBase& control, const POINT& pt)
{
    // Control positions are relative to the panel, so the origin is taken off first. With the
    // origin at 100, a control at 10 with width 20 holds screen columns 110 to 130, both ends
    // included.
    const LONG x = pt.x - panel.m_ptOrigin.x;
    const LONG y = pt.y - panel.m_ptOrigin.y;
    return x >= control.m_nX && x <= control.m_nX + control.m_nWidth && y >= control.m_nY
        && y <= control.m_nY + control.m_nHeight;
}

// Accepts a missing panel or control and then does nothing, so callers can pass the result of
// GetPanel untested.
void InvalidateControl(CUIPanel* pPanel, DWORD nId)
{
    if (CUIControlBase* pControl = pPanel != NULL ? pPanel->GetControl(nId) : NULL) {
        pControl->InvalidateRect();
    }
}

} // namespace

CScreenMap::CScreenMap()
{
    const SHORT nKeys = PartyScreenKeys::Fill(m_pVirtualKeys, NUM_VIRTUAL_KEYS, FALSE);
    // OnKeyDown walks up to NUM_VIRTUAL_KEYS entries, so the table has to be filled completely.
    TESSEL_ASSERT(nKeys == NUM_VIRTUAL_KEYS);
    // The fonts get their resource names here; they are registered when the screen is activated
    // and unregistered when it is left.
    m_vidFontVarnel.SetResRef(CResRef("VARNEL"), FALSE, FALSE);
    m_vidFontTool.SetResRef(CResRef("TOOLFONT"), FALSE, FALSE);
    m_vidFontStoneSmall.SetResRef(CResRef("STONESML"), FALSE, FALSE);
    SelectVideoMode(0);
}

CScreenMap::~CScreenMap() = default;

// Switches between the normal screen and the reduced one used while a point is being picked: the
// side panels' controls and the main panel's world map and notes buttons go off or come back
// together. Without both side panels nothing is changed.
void CScreenMap::ShowPickPanels(BOOL bShow)
{
    CUIPanel* pLeftPanel = m_cUIManager.GetPanel(PANEL_LEFT);
    CUIPanel* pRightPanel = m_cUIManager.GetPanel(PANEL_RIGHT);
    if (pLeftPanel == NULL || pRightPanel == NULL) {
        return;
    }
    // Only a pick hides the side panels: they come back at the first activation without one.
    if (bShow && pLeftPanel->IsActive() && pRightPanel->IsActive()) {
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    pLeftPanel->SetControlsActive(bShow);
    pRightPanel->SetControlsActive(bShow);
    if (CUIPanel* pMain = m_cUIManager.GetPanel(PANEL_MAIN)) {
        for (DWORD nId : { CONTROL_WORLD_MAP, CONTROL_NOTES }) {
            if (CUIControlBase* pControl = pMain->GetControl(nId)) {
                pControl->SetActive(bShow);
            }
        }
    }
    // Bringing the panels back redraws the whole screen here. Hiding them leaves that to
    // EngineActivated, which invalidates everything at its end.
    if (bShow) {
        m_cUIManager.InvalidateRect(NULL);
    }
}

// NULL when the main panel or the control is missing or the control has another type, which is the
// case before the layout is loaded; callers have to test for it.
CUIControlButtonMapAreaMap* CScreenMap::GetAreaMap()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_MAIN);
    return pPanel != NULL ? dynamic_cast<CUIControlButtonMapAreaMap*>(pPanel->GetControl(CONTROL_AREA_MAP)) : NULL;
}

// ---- lifecycle ----

void CScreenMap::EngineGameInit()
{
    CScreenPopupStack::InitCentred(this, CResRef("GUIMAP"));
    m_nSelectedCharacter = 0;
    m_pControlWheelFocus = NULL;
    for (DWORD nPanel = 3; nPanel <= 5; nPanel++) {
        if (CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel)) {
            pPanel->SetControlsActive(FALSE);
        }
    }
    m_bLeaveOnLButtonUp = 0;
    // -1 stands for none here: no hovered portrait, no label text, no pending pick. Zero would not
    // do for the hover, since portrait 0 is the first party member.
    m_nHoverPortrait = -1;
    m_strMapLabel = static_cast<STRREF>(-1);
    m_nPickSourceId = -1;
    m_nPickDuration = 0;
    m_nPickParameter = 0;
}

void CScreenMap::EngineGameUninit()
{
    // The popup stack is emptied before the manager is torn down, so that it lists no popup whose
    // panel is gone.
    m_lPopupStack.RemoveAll();
    m_cUIManager.UnInit();
}

void CScreenMap::EngineActivated()
{
    // The runs follow the screens by this line.
    LogScreenActivation("CScreenMap");
    if (!m_cUIManager.m_bLoaded) {
        return;
    }
    m_vidFontVarnel.RegisterFont();
    m_vidFontTool.RegisterFont();
    m_vidFontStoneSmall.RegisterFont();
    // The area is looked up again for the selected character when no popup is open; under a popup
    // the main panel stays as it was.
    if (CUIPanel* pTop = GetTopPopup()) {
        ActivatePopupPanel(pTop->m_nID);
    } else {
        UpdateMainPanel();
    }
    COmnCursor* pCursor = GameCursor();
    // A source id other than -1 means a point pick is pending. Without one the screen comes up
    // with its side panels, portraits and mouse tracking; with one the side panels are hidden and
    // the pick cursor is set.
    if (m_nPickSourceId == -1) {
        CUIPanel* pMain = m_cUIManager.GetPanel(PANEL_MAIN);
        if (pMain != NULL) {
            pMain->m_bReceiveMouseMove = TRUE;
        }
        ShowPickPanels(TRUE);
        EnablePortraits(PANEL_RIGHT);
        UpdateSideBarButtons();
        if (pCursor != NULL) {
            pCursor->SetCursor(0, FALSE, -1);
        }
        SetCursor(0);
    } else {
        m_lPopupStack.ReleaseCapture();
        CUIPanel* pLeftPanel = m_cUIManager.GetPanel(PANEL_LEFT);
        CUIPanel* pRightPanel = m_cUIManager.GetPanel(PANEL_RIGHT);
        TESSEL_ASSERT(pLeftPanel != NULL);
        TESSEL_ASSERT(pRightPanel != NULL);
        ShowPickPanels(FALSE);
        if (pCursor != NULL) {
            pCursor->SetCursor(CURSOR_PICK, FALSE, -1);
        }
        SetCursor(CURSOR_PICK);
    }
    COmnGame* pGame = ScreenStoreSupport::Game();
    CScreenWorld* pWorld = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetScreenWorld() : NULL;
    // The world timer is started if the option m_bPausingMap is 0 and the world screen is not
    // paused. In the other cases it is left as it is, so opening the map does not undo a pause.
    if (pGame != NULL && pGame->m_cOptions.m_bPausingMap == 0 && pWorld != NULL && pWorld->m_bPaused.load() == 0) {
        pGame->GetWorldTimer().StartTime();
    }
    m_cUIManager.InvalidateRect(NULL);
}

void CScreenMap::EngineDeactivated()
{
    m_vidFontVarnel.UnregisterFont();
    m_vidFontTool.UnregisterFont();
    m_vidFontStoneSmall.UnregisterFont();
    m_lPopupStack.ReleaseCapture();
}

// ---- input ----

void CScreenMap::OnMouseMove(LONG x, LONG y)
{
    m_cUIManager.OnMouseMove(x, y);
}

void CScreenMap::OnLButtonDblClk(LONG x, LONG y)
{
    m_cUIManager.OnLButtonDblClk(x, y);
    if (!m_cUIManager.m_bLoaded) {
        return;
    }
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_MAIN);
    if (pPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
        return;
    }
    CUIControlButtonMapAreaMap* pMap = GetAreaMap();
    // A double click counts if it falls on the map control while that is active and has an area;
    // elsewhere it has no effect beyond what the controls do with it.
    if (pMap != NULL && pMap->m_bActive && pMap->HasArea() && ControlHolds(*pPanel, *pMap, POINT { x, y })) {
        // The switch to the world screen is put off until the button is released, so that this
        // screen still gets the release and can clear the pressed cursor.
        m_bLeaveOnLButtonUp = 1;
    }
}

void CScreenMap::OnLButtonDown(LONG x, LONG y)
{
    SetCursorPressed(TRUE);
    m_cUIManager.OnLButtonDown(x, y);
}

void CScreenMap::OnLButtonUp(LONG x, LONG y)
{
    SetCursorPressed(FALSE);
    m_cUIManager.OnLButtonUp(x, y);
    if (m_bLeaveOnLButtonUp) {
        // Cleared before the switch, so one double click leads to at most one change of screen,
        // also when there is no world screen to go to.
        m_bLeaveOnLButtonUp = 0;
        if (g_pTavrelTessel != NULL && g_pTavrelTessel->GetScreenWorld() != NULL) {
            SelectEngine(g_pTavrelTessel->GetScreenWorld());
        }
    }
}

void CScreenMap::OnRButtonDown(LONG x, LONG y)
{
    SetCursorPressed(TRUE);
    m_cUIManager.OnRButtonDown(x, y);
}

void CScreenMap::OnRButtonUp(LONG x, LONG y)
{
    SetCursorPressed(FALSE);
    m_cUIManager.OnRButtonUp(x, y);
}

void CScreenMap::OnKeyDown(SHORT nKeys)
{
    for (SHORT n = 0; n < nKeys && n < NUM_VIRTUAL_KEYS; n++) {
        const BYTE nKey = m_pVirtualKeysFlags[n];
        // The panels' controls get the key first, so a key used by a control, such as typing in
        // the note's edit field, does not also act as a screen shortcut.
        if (m_cUIManager.OnKeyDown(nKey)) {
            continue;
        }
        // The popup is looked up again for each key, because an earlier key of the same batch may
        // have opened or closed one.
        PartyScreenKeys::AnswerKey(*this, nKey, GetTopPopup() != NULL, m_bCtrlKeyDown,
            { [this]() { OnDoneButtonClick(); }, [this]() { OnCancelButtonClick(); }, nullptr });
    }
}

// ---- timers ----

void CScreenMap::TimerAsynchronousUpdate()
{
    COmnGame* pGame = ScreenStoreSupport::Game();
    CUIControlButtonMapAreaMap* pMap = GetAreaMap();
    // Tracking of the hovered party member stops under a popup; the cursor and control updates
    // further down go on regardless.
    if (GetTopPopup() == NULL && pGame != NULL && pMap != NULL) {
        SHORT nHover = -1;
        // Cleared when hovering a portrait has already started a refresh of the markers, so the
        // change handling below does not invalidate the old marker a second time.
        BOOL bRepaintMarker = TRUE;
        const POINT ptMouse = CUIManager::GetMousePosition();
        CUIPanel* pRight = m_cUIManager.GetPanel(PANEL_RIGHT);
        CUIPanel* pMain = m_cUIManager.GetPanel(PANEL_MAIN);
        const SHORT nParty = static_cast<SHORT>(std::min<LONG>(pGame->m_nCharacters, 6));
        if (pRight != NULL && pRight->IsOver(ptMouse)) {
            for (SHORT i = 0; i < nParty; i++) {
                CUIControlBase* pPortrait = pRight->GetControl(static_cast<DWORD>(i));
                if (pPortrait == NULL || !ControlHolds(*pRight, *pPortrait, ptMouse)) {
                    continue;
                }
                CObjectAccess access(PortraitId(i), CGameObjectArray::THREAD_ASYNCH, FALSE);
                // A portrait highlights its marker if the character is in the area shown.
                // Otherwise nHover stays -1 and an earlier highlight is taken away below.
                if (CGameSprite* pSprite = access.Sprite(); pSprite != NULL && pSprite->GetArea() == pMap->m_pArea) {
                    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
                    SetPickedCharacter(i);
                    nHover = i;
                    pPortrait->InvalidateRect();
                    pMap->StartMarkerRefresh();
                    bRepaintMarker = FALSE;
                }
                // The portrait under the mouse is found, so the search ends even if its character
                // is in another area.
                break;
            }
        } else if (pMain != NULL && pMain->IsOver(ptMouse)) {
            for (SHORT i = 0; i < nParty; i++) {
                CObjectAccess access(PortraitId(i), CGameObjectArray::THREAD_ASYNCH, FALSE);
                CGameSprite* pSprite = access.Sprite();
                if (pSprite == NULL) {
                    break;
                }
                // The reverse direction: the mouse on a marker highlights the portrait. Where
                // markers overlap, the first in portrait order wins.
                if (pSprite->GetArea() == pMap->m_pArea && pMap->IsOverMarker(pSprite, ptMouse)) {
                    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
                    SetPickedCharacter(i);
                    nHover = i;
                    InvalidateControl(pRight, static_cast<DWORD>(i));
                    pMap->InvalidateMarker(static_cast<BYTE>(i), 0);
                    break;
                }
            }
        }
        // Repaints what the highlight has left. Going from marker 2 to marker 4 invalidates
        // portrait 2 and its marker, as those of 4 were handled above; leaving 2 for empty ground
        // also clears the picked character.
        if (nHover != m_nHoverPortrait) {
            CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
            if (m_nHoverPortrait != -1) {
                InvalidateControl(pRight, static_cast<DWORD>(m_nHoverPortrait));
                if (bRepaintMarker) {
                    pMap->InvalidateMarker(static_cast<BYTE>(m_nHoverPortrait), 0);
                }
            }
            if (nHover == -1) {
                SetPickedCharacter(-1);
            }
            m_nHoverPortrait = nHover;
        }
    }
    CScreenWorld::AsynchronousUpdateUnderOtherScreen();
    // Set anew at each update, so a pick that starts or ends while the screen is open shows in the
    // cursor by the next one.
    SetCursor(m_nPickSourceId != -1 ? CURSOR_PICK : 0);
    m_cUIManager.TimerUpdate();
    // Handed to the video mode last, after the cursor choice and the controls' timers, so that
    // their changes count in the same update.
    if (COmnCursor* pCursor = GameCursor(); pCursor != NULL && pVidMode != NULL) {
        pCursor->ApplyToVidMode(pVidMode);
    }
}

void CScreenMap::TimerSynchronousUpdate()
{
    if (pVidMode == NULL) {
        return;
    }
    if (COmnGame* pGame = ScreenStoreSupport::Game()) {
        // The game is advanced before the panels are rendered, so the frame flipped below shows
        // its new state.
        pGame->SynchronousUpdate();
    }
    m_cUIManager.Render();
    pVidMode->Flip(TRUE);
}

// ---- screen slots ----

void CScreenMap::SelectCharacter(LONG nCharacter)
{
    COmnGame* pGame = ScreenStoreSupport::Game();
    if (pGame == NULL || nCharacter < 0 || nCharacter >= pGame->m_nCharacters) {
        return;
    }
    const LONG nOld = m_nSelectedCharacter;
    // Stored before the checks on the layout: EngineActivated reads it through UpdateMainPanel
    // when the map is opened later.
    m_nSelectedCharacter = nCharacter;
    // A screen switch hands the selection over also to a map whose layout is not loaded.
    if (!m_cUIManager.m_bLoaded) {
        return;
    }
    if (m_cUIManager.GetPanel(PANEL_MAIN) == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
        return;
    }
    // The old selection may no longer be a party member: after the party shrinks to 4, an old
    // index of 5 fails this test. It is then neither looked up nor redrawn, and the main panel is
    // updated in full.
    const BOOL bOld = nOld >= 0 && nOld < pGame->m_nCharacters;
    CObjectAccess oldAccess(bOld ? PortraitId(nOld) : CGameObjectArray::INVALID_INDEX, CGameObjectArray::THREAD_ASYNCH,
        FALSE);
    CObjectAccess newAccess(PortraitId(nCharacter), CGameObjectArray::THREAD_ASYNCH, FALSE);
    if ((bOld && oldAccess.Object() == NULL) || newAccess.Object() == NULL) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        return;
    }
    if (CUIControlButtonMapAreaMap* pMap = GetAreaMap()) {
        pMap->StartMarkerRefresh();
    }
    // Two characters in the same area share the map, so the marker refresh above is enough. The
    // test of bOld has to come first, as without an old member oldAccess has no object to ask.
    if (!bOld || oldAccess.Object()->GetArea() != newAccess.Object()->GetArea()) {
        UpdateMainPanel();
        m_cUIManager.GetPanel(PANEL_MAIN)->InvalidateRect(NULL);
    }
    CUIPanel* pRight = m_cUIManager.GetPanel(PANEL_RIGHT);
    if (bOld) {
        InvalidateControl(pRight, static_cast<DWORD>(nOld));
    }
    InvalidateControl(pRight, static_cast<DWORD>(nCharacter));
}

void CScreenMap::OnPortraitLDblClk(LONG nCharacter)
{
    if (!m_cUIManager.m_bLoaded) {
        return;
    }
    if (m_cUIManager.GetPanel(PANEL_MAIN) == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
        return;
    }
    CUIControlButtonMapAreaMap* pMap = GetAreaMap();
    COmnGame* pGame = ScreenStoreSupport::Game();
    if (pMap == NULL || pGame == NULL || nCharacter < 0 || nCharacter >= pGame->m_nCharacters) {
        return;
    }
    CObjectAccess access(PortraitId(nCharacter), CGameObjectArray::THREAD_ASYNCH, FALSE);
    CGameObject* pObject = access.Object();
    // A character in another area has no place on the map shown, so the view stays where it is.
    if (pObject == NULL || pObject->GetArea() != pMap->m_pArea) {
        return;
    }
    const CPoint pos = pObject->GetPos();
    const CRect& rViewPort = pMap->m_pArea->m_cOmnara.rViewPort;
    // MoveView gets the view's top left corner, so half the view is taken off to centre the
    // character: at (1000, 800) with a view of 640 by 480 the corner is (680, 560).
    pMap->MoveView(CPoint(pos.x - rViewPort.Width() / 2, pos.y - rViewPort.Height() / 2));
}

// ---- panels and popups ----

namespace {

// The popup stack names its steps as screens with the other naming do: its "show" is this
// screen's popup enabling (controls on and drawn) and its "enable" this screen's showing (input).
struct CMapPopupSteps {
    CScreenMap& screen;
    void EnableMainPanel(BOOL bEnable) { screen.EnableMainPanel(bEnable); }
    void UpdateMainPanel() { screen.UpdateMainPanel(); }
    // The names cross twice and so meet again: the stack's show step leads to EnablePopupPanel,
    // which calls the stack's ShowPopup. Swapping just one of the two layers would exchange
    // drawing and input.
    void ShowPopupPanel(DWORD nPanel, BOOL bShow) { screen.EnablePopupPanel(nPanel, bShow); }
    void EnablePopupPanel(DWORD nPanel, BOOL bEnable) { screen.ShowPopupPanel(nPanel, bEnable); }
    void ResetPopupPanel(DWORD nPanel) { screen.ResetPopupPanel(nPanel); }
    void UpdatePopupPanel(DWORD nPanel) { screen.ActivatePopupPanel(nPanel); }
};

} // namespace

// Turns the main and side panels on or off around a popup. The three panels must exist, as they
// are used right after the assertions. The portraits and side bar buttons are set again in both
// directions, after the panels' own state has changed.
void CScreenMap::EnableMainPanel(BOOL bEnable)
{
    CUIPanel* pMainPanel = m_cUIManager.GetPanel(PANEL_MAIN);
    CUIPanel* pLeftPanel = m_cUIManager.GetPanel(PANEL_LEFT);
    CUIPanel* pRightPanel = m_cUIManager.GetPanel(PANEL_RIGHT);
    TESSEL_ASSERT(pMainPanel != NULL);
    TESSEL_ASSERT(pLeftPanel != NULL);
    TESSEL_ASSERT(pRightPanel != NULL);
    if (bEnable) {
        PlayGUISound(CResRef("GAM_04"));
    }
    pMainPanel->SetActive(bEnable);
    pLeftPanel->SetActive(bEnable);
    pRightPanel->SetActive(bEnable);
    m_lPopupStack.EnableFramePanels(bEnable);
    EnablePortraits(PANEL_RIGHT);
    UpdateSideBarButtons();
}

// Shows the area of the selected character, or the game's visible area if the character is in
// none. The object access is released before the render lock is taken again, so this method does
// not itself hold both at once.
void CScreenMap::UpdateMainPanel()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_MAIN);
    TESSEL_ASSERT(pPanel != NULL);
    CUIControlButtonMapAreaMap* pAreaMap = GetAreaMap();
    TESSEL_ASSERT(pAreaMap != NULL);
    COmnGame* pGame = ScreenStoreSupport::Game();
    if (pPanel == NULL || pAreaMap == NULL || pGame == NULL) {
        return;
    }
    {
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        // Resetting the remembered text along with the label matters: otherwise SetMapText would
        // find the same text again, return early and leave the label empty.
        m_strMapLabel = static_cast<STRREF>(-1);
        SetLabelText(pPanel, LABEL_AREA, "%s", "");
    }
    const BOOL bMember = m_nSelectedCharacter >= 0 && m_nSelectedCharacter < pGame->m_nCharacters;
    CObjectAccess access(bMember ? PortraitId(m_nSelectedCharacter) : CGameObjectArray::INVALID_INDEX,
        CGameObjectArray::THREAD_ASYNCH, FALSE);
    if (access.Object() == NULL) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        return;
    }
    CGameArea* pArea = access.Object()->GetArea();
    if (pArea == NULL) {
        pArea = pGame->GetVisibleArea();
    }
    access.Release();
    if (pArea == NULL) {
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    // The toggle follows the game's setting, which may have changed since the panel was last
    // updated.
    if (auto* pToggle = dynamic_cast<CUIControlButton3State*>(pPanel->GetControl(CONTROL_NOTES))) {
        pToggle->SetSelected(pGame->m_bShowMapNotes != 0);
    }
    pAreaMap->SetArea(pArea);
}

void CScreenMap::EnablePopupPanel(DWORD nPanel, BOOL bEnable)
{
    m_lPopupStack.ShowPopup(nPanel, bEnable, m_cUIManager.GetPanel(PANEL_MAIN));
}

void CScreenMap::ShowPopupPanel(DWORD nPanel, BOOL bShow)
{
    m_lPopupStack.EnablePopup(nPanel, bShow);
}

void CScreenMap::ResetPopupPanel(DWORD nPanel)
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel);
    TESSEL_ASSERT(pPanel != NULL);
    switch (nPanel) {
    case PANEL_MESSAGE_1:
    case PANEL_MESSAGE_2:
        ResetErrorPanel(pPanel);
        break;
    case PANEL_NOTE:
        ResetNotePanel(pPanel);
        break;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        break;
    }
}

// Does nothing, as the popups are filled by ResetPopupPanel. It serves as the update step of the
// popup stack and of EngineActivated.
void CScreenMap::ActivatePopupPanel(DWORD /*nPanel*/) { }

CUIPanel* CScreenMap::GetTopPopup()
{
    return m_lPopupStack.GetTop();
}

void CScreenMap::SummonPopup(DWORD nPanel)
{
    CMapPopupSteps steps { *this };
    m_lPopupStack.Summon(steps, nPanel);
}

void CScreenMap::DismissPopup()
{
    CMapPopupSteps steps { *this };
    m_lPopupStack.Dismiss(steps);
}

void CScreenMap::ResetErrorPanel(CUIPanel* pPanel)
{
    if (pPanel == NULL) {
        return;
    }
    switch (pPanel->m_nID) {
    case PANEL_MESSAGE_1:
        // The count follows from the panel, and OnErrorButtonClick checks the clicked button
        // against it.
        m_nNumErrorButtons = 1;
        break;
    case PANEL_MESSAGE_2:
        m_nNumErrorButtons = 2;
        break;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        return;
    }
    // Copies the text and button labels kept in the members to the panel, so they have to be set
    // before the popup is summoned.
    CScreenPopupStack::ResetMessagePanel(
        pPanel, m_strErrorText, m_strErrorButtonText, m_nNumErrorButtons, CONTROL_MESSAGE_TEXT, 0);
}

void CScreenMap::ResetNotePanel(CUIPanel* pPanel)
{
    static const struct {
        DWORD nId;
        STRREF strText;
    } s_aButtons[] = { { 0, 11973 }, { 2, 13727 }, { 3, 13957 } };
    for (const auto& b : s_aButtons) {
        auto* pButton = dynamic_cast<CUIControlButton*>(pPanel->GetControl(b.nId));
        TESSEL_ASSERT(pButton != NULL);
        if (pButton != NULL) {
            pButton->SetText(FetchString(b.strText));
        }
    }
    // The colour of the note the popup edits: its marker's sequence; 0 for a new note.
    WORD nColor = 0;
    CGameAreaNotes* pNotes = ShownNotes();
    // The id of the edited note is also the id of its marker control on the main panel, so the
    // marker's current sequence gives the colour.
    if (pNotes != NULL && pNotes->m_nEditNoteId != -1) {
        CUIPanel* pMain = m_cUIManager.GetPanel(PANEL_MAIN);
        if (auto* pMarker = pMain != NULL ? dynamic_cast<CUIControlButtonMapNote*>(
                                                 pMain->GetControl(static_cast<DWORD>(pNotes->m_nEditNoteId)))
                                          : NULL) {
            nColor = pMarker->m_vidCell.m_nCurrentSequence;
        }
    }
    for (DWORD nId = CONTROL_NOTE_COLOR_FIRST; nId <= CONTROL_NOTE_COLOR_LAST; nId++) {
        if (auto* pChoice = dynamic_cast<CUIControlButton3State*>(pPanel->GetControl(nId))) {
            // The choices act as one group: colour 3 selects CONTROL_NOTE_COLOR_FIRST + 3 and
            // clears the others.
            pChoice->SetSelected(nId == nColor + CONTROL_NOTE_COLOR_FIRST);
        }
    }
    if (pNotes != NULL) {
        // The notes get the colour at once, so that confirming without touching the choices keeps
        // the one shown.
        pNotes->m_nColor = static_cast<BYTE>(CAreaFileNote::MarkerSequence(nColor));
    }
}

// The pointer leads into the area on display and holds only as long as that area does; NULL when
// the map shows none.
CGameAreaNotes* CScreenMap::ShownNotes()
{
    CUIControlButtonMapAreaMap* pMap = GetAreaMap();
    return pMap != NULL && pMap->m_pArea != NULL ? &pMap->m_pArea->m_notes : NULL;
}

// ---- rest and the message popups ----

void CScreenMap::OnRestButtonClick()
{
    COmnGame* pGame = ScreenStoreSupport::Game();
    if (pGame == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pGame != NULL", NULL);
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    STRREF strError = 0;
    // Three outcomes: a refusal shows its reason with one button (state 0), a required
    // confirmation asks with two (state 1), and otherwise the party rests at once. State, text and
    // labels are set before SummonPopup because the panel is filled from them.
    if (!pGame->CanRest(&strError, FALSE)) {
        m_nErrorState = 0;
        m_strErrorText = strError;
        SetErrorButtonText(0, 11973);
        SummonPopup(PANEL_MESSAGE_1);
    } else if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_bConfirmQuestions) {
        m_nErrorState = 1;
        m_strErrorText = 15358;
        SetErrorButtonText(0, 17199);
        SetErrorButtonText(1, 13727);
        SummonPopup(PANEL_MESSAGE_2);
    } else {
        pGame->RestParty(255, TRUE, FALSE, TRUE, FALSE);
    }
}

void CScreenMap::SetErrorButtonText(INT nButton, STRREF strText)
{
    CScreenPopupStack::SetButtonText(m_strErrorButtonText, nButton, strText);
}

STRREF CScreenMap::GetErrorButtonText(INT nButton)
{
    return CScreenPopupStack::GetButtonText(m_strErrorButtonText, nButton);
}

void CScreenMap::SetMapText(STRREF strref)
{
    // Skips the string lookup and redraw when the label already shows this text, which keeps
    // repeated calls cheap.
    if (strref == m_strMapLabel) {
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    m_strMapLabel = strref;
    SetLabelText(m_cUIManager.GetPanel(PANEL_MAIN), LABEL_AREA, "%s", static_cast<const char*>(FetchString(strref)));
}

void CScreenMap::OnErrorButtonClick(INT nButton)
{
    if (!(0 <= nButton && nButton < GetNumErrorButtons())) {
        AssertionFailed(__LINE__, __FILE__, "0 <= nButton && nButton < GetNumErrorButtons()", NULL);
        return;
    }
    COmnGame* pGame = ScreenStoreSupport::Game();
    if (pGame == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pGame != NULL", NULL);
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    // The state set when the popup was summoned decides what the click means. In state 0 it merely
    // closes the message; in state 1 both buttons close it and button 0 also rests.
    if (m_nErrorState == 0 && nButton == 0) {
        DismissPopup();
    } else if (m_nErrorState == 1) {
        // The popup is closed before the rest starts, so RestParty does not run with the question
        // still on the stack.
        DismissPopup();
        if (nButton == 0) {
            pGame->RestParty(255, TRUE, FALSE, TRUE, FALSE);
        }
    } else {
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
    }
}

void CScreenMap::OnCancelButtonClick()
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    DismissPopup();
}

void CScreenMap::OnDoneButtonClick()
{
    CUIPanel* pTop = GetTopPopup();
    if (pTop == NULL) {
        WarningFailed(__LINE__, __FILE__, "GetTopPopup() != NULL", NULL);
        return;
    }
    switch (pTop->m_nID) {
    case PANEL_MESSAGE_1:
    case PANEL_MESSAGE_2:
        // Done counts as the first button, so it confirms the question about resting as well as
        // closing a plain message.
        OnErrorButtonClick(0);
        break;
    case PANEL_NOTE: {
        CUIControlButtonMapAreaMap* pMap = GetAreaMap();
        CGameArea* pArea = pMap != NULL ? pMap->m_pArea : NULL;
        auto* pEdit = dynamic_cast<CUIControlEditMultiLine*>(pTop->GetControl(CONTROL_NOTE_EDIT));
        if (pArea == NULL) {
            AssertionFailed(__LINE__, __FILE__, "pArea != NULL", NULL);
            return;
        }
        if (pEdit == NULL) {
            AssertionFailed(__LINE__, __FILE__, "pEdit != NULL", NULL);
            return;
        }
        CGameAreaNotes& notes = pArea->m_notes;
        // AddPendingNote works from what the notes object holds, so the text is stored there
        // first; the colour was put there when the popup was filled.
        notes.m_noteText = pEdit->GetText();
        // The note of the point's cell takes the text and colour, or goes with an empty text; an
        // empty cell gets a note only for a text.
        notes.AddPendingNote();
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        // Closed last. The early returns above leave the popup open with the text still in its
        // edit field.
        DismissPopup();
        break;
    }
    default:
        break;
    }
}

void CScreenMap::CleanUp()
{
    // Popups can lie on top of one another, so they are dismissed from the top down; the loop ends
    // because each dismissal takes one off the stack.
    while (GetTopPopup() != NULL) {
        OnCancelButtonClick();
    }
    // Forgets a pending pick, so the next activation brings the side panels and the normal cursor
    // back.
    m_nPickSourceId = -1;
    m_nPickDuration = 0;
    m_nPickParameter = 0;
}
