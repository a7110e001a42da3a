// The party portrait buttons (see the header).
#include "CUIControlButtonPortrait.h"

#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CScreenInventory.h"
#include "CScreenMap.h"
#include "CScreenWorld.h"
#include "CTavrelEngine.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "UISharedHelpers.h"

namespace {

// Values for the game's m_nIconIndex: the dragging one is stored when a held portrait is dragged
// off its button, the normal one when the pointer returns or the button is released.
constexpr BYTE CURSOR_NORMAL = 4;
constexpr BYTE CURSOR_DRAGGING = 14;

} // namespace

// Common part of the party portraits. The control id doubles as the party slot, so it indexes the
// game's portrait array directly. Derived classes choose the flags passed to RenderPortrait and
// what the clicks do.
CUIControlButtonPortrait::CUIControlButtonPortrait(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo, BYTE nMouseButtons)
    : CUIControlButton(pPanel, pControlInfo, nMouseButtons, 0)
{
}

CUIControlButtonPortrait::~CUIControlButtonPortrait() = default;

void CUIControlButtonPortrait::DisplayToolTip()
{
    COmnGame* pGame = UIShared::Game();
    // The id is checked against the array size and the current party size before it is used as an
    // index. With three members, ids 0 to 2 pass and id 3 shows nothing.
    if (pGame == NULL || m_nID >= static_cast<DWORD>(COmnGame::MAX_CHARACTERS)
        || static_cast<LONG>(m_nID) >= pGame->m_nCharacters) {
        return;
    }
    const LONG id = pGame->m_characterPortraits[m_nID];
    if (id == CGameObjectArray::INVALID_INDEX) {
        return;
    }
    CGameObjectArray& objects = pGame->GetObjectArray();
    CGameObject* pObject = NULL;
    BYTE nResult;
    // SHARED and DENIED are treated as passing states and the request is repeated at once. Any
    // other result ends the loop, and only SUCCESS leaves a share to give back.
    do {
        nResult = objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, -1);
    } while (nResult == CGameObjectArray::SHARED || nResult == CGameObjectArray::DENIED);
    if (nResult != CGameObjectArray::SUCCESS) {
        return;
    }
    // An object that is not a sprite has no tooltip here, but there must be no early return: the
    // share taken above still has to be released.
    if (CGameSprite* pSprite = dynamic_cast<CGameSprite*>(pObject)) {
        pSprite->GetTooltip(this);
    }
    objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
}

BOOL CUIControlButtonPortrait::RenderPortrait(BOOL bForce, BOOL bDragging, BOOL bWorldScreen)
{
    // Nothing is drawn unless this control still has frames to draw in m_nRenderCount or the
    // caller forces it.
    if (!IsVisible() || (m_nRenderCount == 0 && !bForce)) {
        return FALSE;
    }
    // The base button is drawn first so that the portrait lies on top of it. If the base draws
    // nothing, the portrait is left out too.
    if (!CUIControlButton::Render(bForce)) {
        return FALSE;
    }
    COmnGame* pGame = UIShared::Game();
    if (pGame != NULL) {
        const RECT r = GetScreenRect();
        const POINT ptPos = { r.left, r.top };
        const SIZE size = { m_nWidth, m_nHeight };
        CUIManager* pManager = GetManager();
        if (!pGame->RenderPortrait(static_cast<SHORT>(m_nID), ptPos, size, m_bPressed, bDragging, bWorldScreen,
                m_rClip, pManager != NULL ? pManager->m_bDoubleSize : FALSE)
            && pManager != NULL) {
            // The member was busy on the game loop: the next frame draws the portrait.
            pManager->SetRenderCount(m_nRenderCount, 1);
        }
    }
    // TRUE even when the portrait itself has to wait, because the base button has been drawn.
    return TRUE;
}

// A portrait that picks a member for the active screen. It has no drag, so it passes FALSE for
// both the dragging and the world-screen flag.
CUIControlButtonPortraitSelect::CUIControlButtonPortraitSelect(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonPortrait(pPanel, pControlInfo, MOUSE_LBUTTON | MOUSE_RBUTTON)
{
}

CUIControlButtonPortraitSelect::~CUIControlButtonPortraitSelect() = default;

BOOL CUIControlButtonPortraitSelect::Render(BOOL bForce)
{
    return RenderPortrait(bForce, FALSE, FALSE);
}

namespace {

// The cast also gives NULL when the active engine is not a game screen, so callers need just one
// test.
CTavrelEngine* ActiveScreen()
{
    return g_pTavrelTessel != NULL ? dynamic_cast<CTavrelEngine*>(g_pTavrelTessel->m_pActiveEngine) : NULL;
}

} // namespace

void CUIControlButtonPortraitSelect::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CTavrelEngine* pActive = ActiveScreen()) {
        pActive->SelectCharacter(static_cast<LONG>(m_nID));
    }
}

void CUIControlButtonPortraitSelect::OnLButtonDoubleClick(int /*x*/, int /*y*/)
{
    CTavrelEngine* pActive = ActiveScreen();
    // Only the map screen reacts to a double click. A non-NULL pActive proves that g_pTavrelTessel
    // is set, so it is read without a second test. The argument is the screen's selected
    // character, not this button's id.
    if (pActive != NULL && pActive == static_cast<CTavrelEngine*>(g_pTavrelTessel->m_pEngineMap)) {
        pActive->OnPortraitLDblClk(pActive->GetSelectedCharacter());
    }
}

void CUIControlButtonPortraitSelect::OnRButtonClick(int /*x*/, int /*y*/)
{
    // The centring does not depend on the switch below: it is done even if there is no world
    // screen to go to.
    if (COmnGame* pGame = UIShared::Game()) {
        pGame->CenterOnPortrait(static_cast<SHORT>(m_nID));
    }
    CUIManager* pManager = GetManager();
    CScreenWorld* pWorld = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetScreenWorld() : NULL;
    // The switch is made by the engine that owns this button's manager.
    if (pWorld != NULL && pManager != NULL && pManager->m_pEngine != NULL) {
        pManager->m_pEngine->SelectEngine(pWorld);
    }
}

// The world screen's portrait, which can be dragged onto another to swap the two members.
// OnMouseMove starts or cancels the drag, Render passes its state on, and OnLButtonUp finishes it.
CUIControlButtonWorldPortrait::CUIControlButtonWorldPortrait(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonPortrait(pPanel, pControlInfo, MOUSE_LBUTTON | MOUSE_RBUTTON)
    , m_bDragging(FALSE)
{
}

CUIControlButtonWorldPortrait::~CUIControlButtonWorldPortrait() = default;

BOOL CUIControlButtonWorldPortrait::Render(BOOL bForce)
{
    return RenderPortrait(bForce, m_bDragging, TRUE);
}

void CUIControlButtonWorldPortrait::OnMouseMove(int x, int y)
{
    // Moves and the release come to the portrait where the press began (the capture holder).
    CUIManager* pManager = GetManager();
    COmnGame* pGame = UIShared::Game();
    const BOOL bInside = IsOnControl(x, y);
    // Only crossing the button's edge has an effect. Leaving while pressed drops the pressed look;
    // coming back restores it and cancels the drag. m_bPressed records the side, so further moves
    // on the same side change nothing.
    if (!bInside && m_bPressed) {
        // Only a left-button capture starts a drag; with any other capture, leaving the button
        // just ends the pressed look.
        if (pManager != NULL && pManager->m_nCaptureType == CUIManager::CAPTURE_LBUTTON) {
            m_bDragging = TRUE;
            if (pGame != NULL) {
                pGame->m_nIconIndex.store(CURSOR_DRAGGING, std::memory_order_relaxed);
            }
        }
        SetFrame(m_nNormalFrame);
        m_bPressed = FALSE;
        if (pManager != NULL) {
            pManager->SetRenderCount(m_nRenderCount, 2);
        }
    } else if (bInside && !m_bPressed) {
        m_bDragging = FALSE;
        if (pGame != NULL) {
            pGame->m_nIconIndex.store(CURSOR_NORMAL, std::memory_order_relaxed);
        }
        SetFrame(m_nPressedFrame);
        m_bPressed = TRUE;
        if (pManager != NULL) {
            pManager->SetRenderCount(m_nRenderCount, 2);
        }
    }
}

void CUIControlButtonWorldPortrait::OnLButtonUp(int x, int y)
{
    CUIManager* pManager = GetManager();
    COmnGame* pGame = UIShared::Game();
    {
        // The frame and the pressed state change together for the render thread.
        if (pManager != NULL) {
            pManager->m_csRender.Lock();
        }
        m_bDragging = FALSE;
        if (pGame != NULL) {
            pGame->m_nIconIndex.store(CURSOR_NORMAL, std::memory_order_relaxed);
        }
        SetFrame(m_nNormalFrame);
        m_bPressed = FALSE;
        if (pManager != NULL) {
            // The render lock is released before the click or the swap below, so those game calls
            // run without it.
            pManager->m_csRender.Unlock();
            pManager->SetRenderCount(m_nRenderCount, 2);
        }
    }
    // A release on the button is a click, even if the pointer went out and came back in between.
    if (IsOnControl(x, y)) {
        OnLButtonClick(x, y);
        return;
    }
    if (pGame == NULL || m_pPanel == NULL) {
        return;
    }
    // x and y are relative to the panel, so its origin is added for the screen test: a panel at x
    // 500 and a release at x 20 give 520.
    const POINT ptScreen = { m_pPanel->m_ptOrigin.x + x, m_pPanel->m_ptOrigin.y + y };
    if (!m_pPanel->IsOver(ptScreen)) {
        return;
    }
    // Finds the other portrait under the pointer. Slots past the party size are not searched, so
    // with three members a drop on slot 3 changes nothing.
    for (SHORT i = 0; i < pGame->m_nCharacters && i < COmnGame::MAX_CHARACTERS; i++) {
        if (static_cast<DWORD>(i) == m_nID) {
            continue;
        }
        CUIControlBase* pOther = m_pPanel->GetControl(static_cast<DWORD>(i));
        if (pOther == NULL || !pOther->IsOnControl(x, y)) {
            continue;
        }
        // The swap comes before the sort, so the group is sorted with the new portrait order in
        // place.
        pGame->SwapCharacterPortraits(static_cast<SHORT>(m_nID), i);
        pGame->GetGroup()->SortMembers();
        // This button had its redraw requested above, so only the other one is left to refresh.
        pOther->InvalidateRect();
        return;
    }
}

void CUIControlButtonWorldPortrait::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (COmnGame* pGame = UIShared::Game()) {
        pGame->OnPortraitLClick(static_cast<SHORT>(m_nID));
    }
}

void CUIControlButtonWorldPortrait::OnLButtonDoubleClick(int /*x*/, int /*y*/)
{
    if (COmnGame* pGame = UIShared::Game()) {
        pGame->CenterOnPortrait(static_cast<SHORT>(m_nID));
    }
}

void CUIControlButtonWorldPortrait::OnRButtonClick(int /*x*/, int /*y*/)
{
    // Opens the member's inventory.
    if (g_pTavrelTessel == NULL) {
        return;
    }
    CScreenInventory* pInventory = g_pTavrelTessel->m_pEngineInventory;
    CScreenWorld* pWorld = g_pTavrelTessel->m_pEngineWorld;
    if (pInventory == NULL) {
        return;
    }
    // The member is chosen before the switch, so the inventory screen opens with that character
    // already set. The pause warning comes last, once the switch has been requested.
    pInventory->SelectCharacter(static_cast<LONG>(m_nID));
    if (pWorld != NULL) {
        pWorld->SelectEngine(pInventory);
    }
    pInventory->ShowPauseWarning();
}
