// The controls of the world screen's container panel (see CUIControlButtonWorldContainer.h).
#include "CUIControlButtonWorldContainer.h"

#include <algorithm>

#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CIcon.h"
#include "CItem.h"
#include "CMessageHandler.h"
#include "CMessageSetContainerItem.h"
#include "COmnGame.h"
#include "CScreenInventory.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "afx/CSingleLock.h"
#include "dx/DDraw.h"

namespace {

constexpr DWORD RENDER_FLAG_IMAGE = 0x1;
// The overlays: render flag 2, translucent.
constexpr DWORD OVERLAY_FLAGS = RENDER_FLAG_IMAGE | CVIDIMG_TRANSLUCENT;
constexpr STRREF TOOLTIP_CONTAINER_CELL = 12011;
constexpr STRREF TOOLTIP_BACKPACK_CELL = 12013;
constexpr SHORT BACKPACK_FIRST = 18;
constexpr SHORT BACKPACK_LAST = 33;
// Passed in place of a real slot number when the exact slot does not matter.
constexpr SHORT ANY_FREE_SLOT = 0x7FFF;
constexpr DWORD CONTROL_CONTAINER_BAR = 52;
constexpr DWORD CONTROL_BACKPACK_BAR = 53;
// Slots 18 to 33 make 16 cells, two to a row, so 8 rows. Two rows show at a time, which leaves 6
// as the last top row, showing rows 6 and 7.
constexpr INT BACKPACK_MAX_TOP = 6;
// A swap's count for the whole stack.
constexpr WORD WHOLE_STACK = 0xFFFF;

COmnGame* Game() { return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL; }

CScreenWorld* World() { return g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineWorld : NULL; }

BOOL SessionOpen() { return g_pTessel != NULL && g_pTessel->cNetwork.GetSessionOpen(); }

// The party position of the container's user (-1 when it is not in the party).
SHORT UserPortrait(COmnGame* pGame)
{
    return pGame->GetCharacterPortraitNum(pGame->m_iContainerSprite);
}

void RepaintPanel(CUIPanel* pPanel)
{
    if (pPanel != NULL) {
        pPanel->InvalidateRect(NULL);
    }
}

CUIControlScrollBarWorldContainer* BarOf(CUIPanel* pPanel, DWORD nId)
{
    // The cast gives NULL both for a missing control and for one of another class. Callers then
    // write the top row into the world screen themselves.
    return pPanel != NULL ? dynamic_cast<CUIControlScrollBarWorldContainer*>(pPanel->GetControl(nId)) : NULL;
}

} // namespace

// ---- item cells ----

CUIControlButtonWorldContainerSlot::CUIControlButtonWorldContainerSlot(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
    m_vcUnidentified.SetResRef(CResRef("STORTIN2"), IsDoubleSize());
    m_vcUnusable.SetResRef(CResRef("STORTINT"), IsDoubleSize());
}

CUIControlButtonWorldContainerSlot::~CUIControlButtonWorldContainerSlot() = default;

// Takes the press: shows the pressed frame, captures the left button for this cell and resets the
// tooltip state. FALSE means the press was not handled.
BOOL CUIControlButtonWorldContainerSlot::OnLButtonDown(int /*x*/, int /*y*/)
{
    if (!m_bActive || (m_nMouseButtons & MOUSE_LBUTTON) == 0) {
        return FALSE;
    }
    SetFrame(m_nPressedFrame);
    m_bPressed = TRUE;
    CUIManager* pManager = GetManager();
    if (pManager != NULL) {
        pManager->SetCapture(this, CUIManager::CAPTURE_LBUTTON);
    }
    InvalidateRect();
    if (pManager != NULL) {
        // A press ends the tooltip wait: it is disarmed, blocked for this control's ID and its
        // counter starts again from 0.
        pManager->m_bToolTipArmed = 0;
        pManager->m_nToolTipBlockedID = m_nID;
        pManager->m_nToolTipCounter = 0;
    }
    return TRUE;
}

// Checks that there is an open container and that this player may use it, then hands the click to
// one of the two transfer methods. Both rely on these checks: they use World() and Game() without
// testing them again.
void CUIControlButtonWorldContainerSlot::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenInventory* pInventory = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineInventory : NULL;
    CScreenWorld* pWorld = World();
    COmnGame* pGame = Game();
    // The inventory screen only plays the items' sounds: without one they are left out.
    (void)pInventory;
    TESSEL_ASSERT_MSG(pWorld != NULL, "pWorld != NULL");
    TESSEL_ASSERT_MSG(pGame != NULL, "pGame != NULL");
    if (pWorld == NULL || pGame == NULL) {
        return;
    }
    TESSEL_ASSERT_MSG(pGame->m_iContainer != CGameObjectArray::INVALID_INDEX,
        "nContainer != CGameObjectArray::INVALID_INDEX");
    // The tests after the asserts repeat the conditions so that the method still returns early
    // where an assert does not stop the program.
    if (pGame->m_iContainer == CGameObjectArray::INVALID_INDEX) {
        return;
    }
    // 2. In a session only the player who controls the user moves items.
    if (SessionOpen()) {
        CGameObject* pUser = NULL;
        const LONG nUser = pGame->m_iContainerSprite;
        // One attempt: only the game loop denies, so a deny never clears while this waits.
        const BYTE rc = pGame->GetObjectArray().GetShare(nUser, CGameObjectArray::THREAD_ASYNCH, &pUser, INFINITE);
        // When the user object cannot be shared, the click is dropped and no item has moved yet.
        if (rc != CGameObjectArray::SUCCESS) {
            return;
        }
        // The controller's ID is copied out while the share is held, because pUser may not be read
        // after the release.
        const LONG nController = pUser->m_remotePlayerId;
        pGame->GetObjectArray().ReleaseShare(nUser, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        if (nController != static_cast<LONG>(g_pTessel->cNetwork.GetLocalPlayerID())) {
            return;
        }
    }
    // One log line per click that reaches a cell (written with "Logging On").
    if (g_bLoggingOn) {
        g_logLine.Format("CScreenWorld: container cell %d\n", static_cast<int>(m_nID));
        LogWrite(&g_logFile, &g_logLine);
    }
    // The cell's kind decides the direction: a container cell moves its item to the user, a
    // backpack cell moves its item to the container.
    if (IsContainerCell()) {
        TakeFromContainer();
    } else {
        PutIntoContainer();
    }
    // 5.
    pWorld->UpdateContainerEncumbrance();
}

// Lifts the stack out of the container, then tries the purse or the first free backpack slot, and
// puts it back if neither took it. Throughout, pItem is the item in hand: non-NULL means it still
// needs a place, so each step that hands it on must leave it NULL.
void CUIControlButtonWorldContainerSlot::TakeFromContainer()
{
    CScreenWorld* pWorld = World();
    COmnGame* pGame = Game();
    CScreenInventory* pInventory = g_pTavrelTessel->m_pEngineInventory;
    const LONG nContainer = pGame->m_iContainer;
    const SHORT nSlot = ContainerSlot(m_nID, pWorld->m_nContainerTopRow);
    const SHORT nPortrait = UserPortrait(pGame);
    STRREF strError = static_cast<STRREF>(-1);
    CItem* pItem = NULL;
    // Swapping with an empty hand picks the item up: pItem goes in as NULL and comes back as the
    // slot's former content.
    pGame->SwapItemContainer(nContainer, nSlot, &pItem, &strError, WHOLE_STACK, FALSE);
    // Still NULL means that nothing was picked up, so there is nothing to move or to put back.
    if (pItem == NULL) {
        return;
    }
    if (pInventory != NULL) {
        pInventory->PlayItemSound(NULL, pItem);
    }
    BOOL bMoved = FALSE;
    if (pItem->GetResRef() == CResRef("MISC07")) {
        // Gold goes into the purse.
        pGame->AddPartyGold(static_cast<LONG>(pItem->GetUsageCount(0)));
        pGame->AddDisposableItem(pItem);
        pItem = NULL;
        bMoved = TRUE;
    } else {
        SHORT nFree = -1;
        // A user outside the party has portrait -1, so the loop body never runs, nFree stays -1
        // and the item takes the put-back path.
        for (SHORT n = BACKPACK_FIRST; n <= BACKPACK_LAST && nPortrait >= 0; n++) {
            CItem* pInSlot = NULL;
            STRREF strName = static_cast<STRREF>(-1);
            CResRef icon;
            CResRef resRef;
            WORD nCount = 0;
            pGame->GetInventoryItemInfo(nPortrait, n, &pInSlot, &strName, icon, resRef, &nCount);
            if (pInSlot == NULL) {
                nFree = n;
                break;
            }
        }
        if (nFree != -1) {
            // Two cells make a row: slot 25 gives (25 - 18) / 2 = 3. With top row 0 only rows 0
            // and 1 show, so the view scrolls to row 3 and the new item is visible. Slot 33 gives
            // row 7, which is capped at 6 and still shows as the lower row.
            const INT nRow = (nFree - BACKPACK_FIRST) / 2;
            if (nRow < pWorld->m_nPartyTopRow || nRow > pWorld->m_nPartyTopRow + 1) {
                if (CUIControlScrollBarWorldContainer* pBar = BarOf(m_pPanel, CONTROL_BACKPACK_BAR)) {
                    pBar->SetTopRow(std::min(nRow, BACKPACK_MAX_TOP));
                } else {
                    pWorld->m_nPartyTopRow = std::min(nRow, BACKPACK_MAX_TOP);
                }
            }
            // Success takes both a TRUE result and an empty hand. An item still in pItem after the
            // swap needs a place, whatever the call returned.
            if (pGame->SwapItemBackpack(nPortrait, &pItem, nFree, &strError, WHOLE_STACK, FALSE, FALSE) && pItem == NULL) {
                bMoved = TRUE;
            }
        }
    }
    if (pItem != NULL) {
        // Not placed: back where it was, else into any free container slot, else the game's
        // fallback for the user.
        if (!pGame->SwapItemContainer(nContainer, nSlot, &pItem, &strError, WHOLE_STACK, FALSE) || pItem != NULL) {
            if (!pGame->SwapItemContainer(nContainer, ANY_FREE_SLOT, &pItem, &strError, WHOLE_STACK, FALSE) || pItem != NULL) {
                if (pItem != NULL) {
                    // The last resort gives the item to the container's user by object index
                    // rather than by portrait, so it does not need a party position. pItem is
                    // cleared because the item is no longer in hand.
                    pGame->PutItemInPack(pItem, pGame->m_iContainerSprite);
                    pItem = NULL;
                }
            }
        }
    }
    // The message goes out only once the item has reached the purse or the chosen backpack slot.
    // It carries an empty item and names the container as both source and target.
    if (bMoved && g_pTavrelTessel != NULL) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(
            new CMessageSetContainerItem(CCreatureFileItem(), ANY_FREE_SLOT, 1, nContainer, nContainer), FALSE);
    }
    // The whole panel is repainted, since a move changes a container cell and a backpack cell and
    // may have scrolled the view.
    RepaintPanel(m_pPanel);
}

// The opposite of TakeFromContainer, with the same rule for pItem: while it is not NULL, the item
// is in hand and must still be placed.
void CUIControlButtonWorldContainerSlot::PutIntoContainer()
{
    CScreenWorld* pWorld = World();
    COmnGame* pGame = Game();
    CScreenInventory* pInventory = g_pTavrelTessel->m_pEngineInventory;
    const LONG nContainer = pGame->m_iContainer;
    const SHORT nPortrait = UserPortrait(pGame);
    // Without a party position there is no backpack to read from, so the method leaves before it
    // lifts anything.
    if (nPortrait < 0) {
        return;
    }
    const SHORT nSlot = BackpackSlot(m_nID, pWorld->m_nPartyTopRow);
    STRREF strError = static_cast<STRREF>(-1);
    CItem* pItem = NULL;
    // The hand is empty on entry, so this swap lifts the whole stack out of the backpack slot; an
    // empty slot leaves pItem NULL and ends the click.
    pGame->SwapItemBackpack(nPortrait, &pItem, nSlot, &strError, WHOLE_STACK, FALSE, FALSE);
    if (pItem == NULL) {
        return;
    }
    // The first empty container slot.
    SHORT nFree = 0;
    const WORD nItems = pGame->GetContainerItemCount(nContainer);
    // If there is no gap, the loop ends with nFree equal to the item count. Five filled slots give
    // nFree 5, the slot just past the last one, and that is the slot the swap below asks for.
    for (; nFree < static_cast<SHORT>(nItems); nFree++) {
        CItem* pInSlot = NULL;
        STRREF strName = static_cast<STRREF>(-1);
        CResRef icon;
        CResRef resRef;
        WORD nCount = 0;
        pGame->GetContainerItemInfo(nContainer, nFree, &pInSlot, &strName, icon, resRef, &nCount);
        if (pInSlot == NULL) {
            break;
        }
    }
    // Three cells make a row. With top row 0, a free slot 5 gives row 1, which is already visible,
    // while slot 7 gives row 2 and scrolls the view there.
    const INT nRow = nFree / 3;
    if (nRow < pWorld->m_nContainerTopRow || nRow > pWorld->m_nContainerTopRow + 1) {
        if (CUIControlScrollBarWorldContainer* pBar = BarOf(m_pPanel, CONTROL_CONTAINER_BAR)) {
            pBar->SetTopRow(nRow);
        } else {
            pWorld->m_nContainerTopRow = nRow;
        }
    }
    // A successful swap empties pItem, so the pointer is kept aside for the sound at the end.
    CItem* pPlaced = pItem;
    BOOL bPlaced = pGame->SwapItemContainer(nContainer, nFree, &pItem, &strError, WHOLE_STACK, FALSE) && pItem == NULL;
    // The places are tried in order: the chosen slot, any free container slot, the backpack slot
    // the item came from, and last the game's fallback for the user. A return to the old backpack
    // slot also counts as placed, so the sound plays then too.
    if (!bPlaced) {
        bPlaced = pGame->SwapItemContainer(nContainer, ANY_FREE_SLOT, &pItem, &strError, WHOLE_STACK, FALSE) && pItem == NULL;
    }
    if (!bPlaced) {
        bPlaced = pGame->SwapItemBackpack(nPortrait, &pItem, nSlot, &strError, WHOLE_STACK, FALSE, FALSE) && pItem == NULL;
    }
    if (!bPlaced && pItem != NULL) {
        pGame->PutItemInPack(pItem, pGame->m_iContainerSprite);
        pItem = NULL;
    }
    if (bPlaced && pInventory != NULL) {
        pInventory->PlayItemSound(pPlaced, NULL);
    }
    RepaintPanel(m_pPanel);
}

// Copies what the cell has to show of one slot into the m_nDrawn and m_drawn fields, which Render
// draws from. FALSE means that the owner was held and the fields are unchanged; TRUE means that
// they now describe this slot, even if it is empty.
BOOL CUIControlButtonWorldContainerSlot::ReadSlot(LONG nOwner, SHORT nSlot, SHORT nPortrait)
{
    COmnGame* pGame = Game();
    CGameObjectArray& objects = pGame->GetObjectArray();
    CGameObject* pOwner = NULL;
    // One attempt: the frame holds the render lock, which the game loop takes while it holds its
    // objects (an opener's own update opens this panel; its lines go to the message window).
    const BYTE rc = objects.GetShare(nOwner, CGameObjectArray::THREAD_SYNCH, &pOwner, INFINITE);
    // Leaving before the fields are written keeps the last snapshot whole, so Render can show it
    // again for the same slot.
    if (rc == CGameObjectArray::DENIED) {
        return FALSE;
    }
    CItem* pItem = NULL;
    STRREF strName = static_cast<STRREF>(-1);
    CResRef icon;
    CResRef resRef;
    WORD nCount = 0;
    Overlay nOverlay = OVERLAY_NONE;
    // A failure other than a denial skips the reads but still reaches the assignments below. The
    // cell then gets an empty icon and a count of 0, and the old picture goes.
    if (rc == CGameObjectArray::SUCCESS) {
        // Under this share the game loop cannot take the owner: the reads below get it at once,
        // and the slot's item stays as it is while its flags are read.
        if (IsContainerCell()) {
            pGame->GetContainerItemInfo(nOwner, nSlot, &pItem, &strName, icon, resRef, &nCount,
                CGameObjectArray::THREAD_SYNCH);
        } else {
            pGame->GetInventoryItemInfo(nPortrait, nSlot, &pItem, &strName, icon, resRef, &nCount,
                CGameObjectArray::THREAD_SYNCH);
        }
        // One overlay at most: unidentified before unusable.
        if (!icon.IsEmpty() && pItem != NULL) {
            // An item that is not identified gets its overlay without the usability check, which
            // is why at most one overlay results.
            if ((pItem->GetFlags() & CItem::FLAG_IDENTIFIED) == 0) {
                nOverlay = OVERLAY_UNIDENTIFIED;
            } else {
                STRREF strError = 0;
                // Usability is judged for a party member, so a user with portrait -1 gets no
                // unusable overlay.
                if (nPortrait >= 0 && !pGame->CheckItemUsable(nPortrait, pItem, &strError, FALSE)) {
                    nOverlay = OVERLAY_UNUSABLE;
                }
            }
        }
        // From here on only copied values are used. pItem is not read after the release, when the
        // game loop may change the slot again.
        objects.ReleaseShare(nOwner, CGameObjectArray::THREAD_SYNCH, INFINITE);
    }
    // Owner and slot are stored along with the picture so that Render can tell whether an old
    // snapshot still belongs to the slot the cell now stands for.
    m_nDrawnOwner = nOwner;
    m_nDrawnSlot = nSlot;
    m_drawnIcon = icon;
    m_nDrawnCount = nCount;
    m_drawnName = strName;
    m_nDrawnOverlay = nOverlay;
    return TRUE;
}

// Works in two stages: first it settles the snapshot of the cell's slot, then it draws the button,
// the icon, the overlay and the tooltip from that snapshot alone. No item is touched while
// drawing.
BOOL CUIControlButtonWorldContainerSlot::Render(BOOL bForce)
{
    if (!IsVisible() || (m_nRenderCount <= 0 && !bForce)) {
        return FALSE;
    }
    CScreenWorld* pWorld = World();
    COmnGame* pGame = Game();
    if (pWorld == NULL || pGame == NULL) {
        return FALSE;
    }
    // 2, 3. The slot is read before the cell is drawn, so that a cell whose owner is held can ask
    // for the next frame after the drawing has counted this one.
    const SHORT nPortrait = UserPortrait(pGame);
    LONG nOwner = CGameObjectArray::INVALID_INDEX;
    SHORT nSlot = -1;
    // The same control stands for different slots as its grid scrolls, so the slot is worked out
    // from the current top row on each draw. A backpack cell whose user is not in the party gets
    // no owner.
    if (IsContainerCell()) {
        nOwner = pGame->m_iContainer;
        nSlot = ContainerSlot(m_nID, pWorld->m_nContainerTopRow);
    } else if (nPortrait >= 0) {
        nOwner = pGame->m_iContainerSprite;
        nSlot = BackpackSlot(m_nID, pWorld->m_nPartyTopRow);
    }
    BOOL bHeld = FALSE;
    if (nOwner == CGameObjectArray::INVALID_INDEX) {
        // With no owner the old snapshot is dropped, so the cell is drawn as an empty button.
        m_nDrawnOwner = CGameObjectArray::INVALID_INDEX;
        m_drawnIcon = CResRef();
    } else if (!ReadSlot(nOwner, nSlot, nPortrait)) {
        // The game loop holds the owner: what this cell showed of the same slot is drawn again
        // (nothing for another slot).
        bHeld = TRUE;
        // If the view scrolled while the owner was held, the snapshot still shows the slot from
        // before the scroll. Drawing it would put an item in the wrong cell, so the cell stays
        // empty until a later read succeeds.
        if (m_nDrawnOwner != nOwner || m_nDrawnSlot != nSlot) {
            m_nDrawnOwner = CGameObjectArray::INVALID_INDEX;
            m_drawnIcon = CResRef();
        }
    }
    // 1.
    const BOOL bDrawn = CUIControlButton::Render(bForce);
    if (bHeld) {
        InvalidateRect();
    }
    if (!bDrawn) {
        return FALSE;
    }
    // An empty cell shows the general hint for its grid; a cell with an item shows the item's name
    // instead.
    STRREF strToolTip = IsContainerCell() ? TOOLTIP_CONTAINER_CELL : TOOLTIP_BACKPACK_CELL;
    if (!m_drawnIcon.IsEmpty()) {
        strToolTip = m_drawnName;
        // 4.
        const RECT rControl = GetScreenRect();
        RECT rClip;
        // A cell entirely outside the clip skips the icon and the overlay, but its tooltip is
        // still updated below.
        if (IntersectRect(&rClip, &rControl, &m_rClip)) {
            CIcon::RenderIcon(CPoint(rControl.left, rControl.top), CSize(m_nWidth, m_nHeight), CRect(rClip),
                m_drawnIcon, IsDoubleSize(), 0, m_nDrawnCount, FALSE, 0, FALSE);
            // 5.
            CVidCell* pOverlay = m_nDrawnOverlay == OVERLAY_UNIDENTIFIED ? &m_vcUnidentified
                : m_nDrawnOverlay == OVERLAY_UNUSABLE                    ? &m_vcUnusable
                                                                         : NULL;
            CVidMode* pVidMode = g_pTessel != NULL ? g_pTessel->GetCurrentVideoMode() : NULL;
            // The overlay is tested first, so an item without one causes no lock here. The unlock
            // sits inside the branch because it may run only after a successful lock.
            if (pOverlay != NULL && pVidMode != NULL && pVidMode->BKLock(rClip)) {
                pOverlay->SetSequence(0);
                pOverlay->SetFrame(0);
                // Drawing is relative to the locked rectangle. If the cell starts at x 100 and the
                // clip at x 110, the overlay is placed at -10 and the part to the left of the clip
                // is cut off by rLocal.
                const RECT rLocal = { 0, 0, rClip.right - rClip.left, rClip.bottom - rClip.top };
                RenderCell(pVidMode, *pOverlay, pOverlay == &m_vcUnidentified ? CResRef("STORTIN2") : CResRef("STORTINT"),
                    rControl.left - rClip.left, rControl.top - rClip.top, rLocal, OVERLAY_FLAGS);
                pVidMode->BKUnlock();
            }
        }
    }
    // 6.
    SetToolTipStrRef(strToolTip);
    return TRUE;
}

// ---- picture of the container kind ----

CUIControlButtonWorldContainerIcon::CUIControlButtonWorldContainerIcon(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
}

CUIControlButtonWorldContainerIcon::~CUIControlButtonWorldContainerIcon() = default;

// Replaces the picture and asks for a repaint. A NULL name is treated as an empty one, and Render
// then draws no picture.
void CUIControlButtonWorldContainerIcon::SetIcon(const char* szResRef)
{
    // The main thread draws the picture: it changes under the render lock.
    CUIManager* pManager = GetManager();
    if (pManager != NULL) {
        pManager->m_csRender.Lock();
    }
    // The name and the cell loaded from it change under one lock, so that a draw does not pair the
    // old name with the new picture.
    m_iconResRef = CResRef(szResRef != NULL ? szResRef : "");
    m_vcIcon.SetResRef(m_iconResRef, IsDoubleSize());
    if (pManager != NULL) {
        pManager->m_csRender.Unlock();
    }
    InvalidateRect();
}

// FALSE comes back only when BeginRender refuses the pass. After that the result is TRUE even
// where no picture could be drawn.
BOOL CUIControlButtonWorldContainerIcon::Render(BOOL bForce)
{
    if (!BeginRender(bForce)) {
        return FALSE;
    }
    if (m_iconResRef.IsEmpty()) {
        return TRUE;
    }
    CVidMode* pVidMode = g_pTessel != NULL ? g_pTessel->GetCurrentVideoMode() : NULL;
    RECT rDraw;
    if (pVidMode == NULL || !GetDrawRect(rDraw)) {
        return TRUE;
    }
    // A picture missing from the data set is logged once and draws nothing.
    if (m_vcIcon.m_cResCell.GetRes() == NULL) {
        LogImageFailure(m_iconResRef);
        return TRUE;
    }
    const RECT rControl = GetScreenRect();
    if (pVidMode->BKLock(rDraw)) {
        const RECT rLocal = { 0, 0, rDraw.right - rDraw.left, rDraw.bottom - rDraw.top };
        // As with the item overlays, the position is the control's offset inside the locked
        // rectangle and is negative when the left or top edge is clipped away.
        RenderCell(pVidMode, m_vcIcon, m_iconResRef, rControl.left - rDraw.left, rControl.top - rDraw.top, rLocal,
            RENDER_FLAG_IMAGE);
        pVidMode->BKUnlock();
    }
    return TRUE;
}

// ---- close button ----

CUIControlButtonWorldContainerClose::CUIControlButtonWorldContainerClose(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
}

CUIControlButtonWorldContainerClose::~CUIControlButtonWorldContainerClose() = default;

void CUIControlButtonWorldContainerClose::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenWorld* pWorld = World();
    if (pWorld == NULL) {
        return;
    }
    // The render lock is held until the method returns, so the panel cannot be drawn while
    // StopContainer is halfway through its work.
    CSingleLock lock(&pWorld->m_cUIManager.m_csRender, TRUE);
    pWorld->StopContainer();
}

// ---- scroll bars ----

CUIControlScrollBarWorldContainer::CUIControlScrollBarWorldContainer(
    CUIPanel* pPanel, const CHU_CONTROL_SCROLLBAR* pControlInfo)
    : CUIControlScrollBar(pPanel, pControlInfo)
{
}

CUIControlScrollBarWorldContainer::~CUIControlScrollBarWorldContainer() = default;

// Returns the highest top row, not the number of rows. For the container that is what
// GetContainerRowCount gives: a result of 3 allows top rows 0 to 3, five rows in total with two on
// show.
INT CUIControlScrollBarWorldContainer::GetMaxTopRow()
{
    CScreenWorld* pWorld = World();
    COmnGame* pGame = Game();
    if (m_nID == CONTROL_CONTAINER_BAR) {
        return (pWorld != NULL && pGame != NULL) ? pWorld->GetContainerRowCount(pGame->m_iContainer) : 0;
    }
    TESSEL_ASSERT_MSG(m_nID == CONTROL_BACKPACK_BAR, "FALSE");
    return BACKPACK_MAX_TOP;
}

// The top rows live in the world screen, not in the bar, so the bar, the cells and the transfer
// methods work from the same value.
INT CUIControlScrollBarWorldContainer::GetTopRow()
{
    CScreenWorld* pWorld = World();
    if (pWorld == NULL) {
        return 0;
    }
    return m_nID == CONTROL_CONTAINER_BAR ? pWorld->m_nContainerTopRow : pWorld->m_nPartyTopRow;
}

void CUIControlScrollBarWorldContainer::Adjust()
{
    CScreenWorld* pWorld = World();
    COmnGame* pGame = Game();
    if (pWorld == NULL) {
        return;
    }
    if (m_nID == CONTROL_CONTAINER_BAR) {
        const INT nRows = pGame != NULL ? pWorld->GetContainerRowCount(pGame->m_iContainer) : 0;
        // The 2 added turns the highest top row back into a total, and the last argument is the
        // number of visible rows. A limit of 3 is passed on as 5 rows, 2 of them showing.
        AdjustScrollBar(pWorld->m_nContainerTopRow, nRows + 2, 2);
    } else {
        AdjustScrollBar(pWorld->m_nPartyTopRow, pWorld->GetPartyRowCount(), 2);
    }
}

// Stores the row as given, without limiting it, so callers pass a row that is already in range. It
// then repaints the grid's cells and moves the knob to match.
void CUIControlScrollBarWorldContainer::SetTopRow(INT nTop)
{
    CScreenWorld* pWorld = World();
    if (pWorld == NULL) {
        return;
    }
    if (m_nID == CONTROL_CONTAINER_BAR) {
        pWorld->m_nContainerTopRow = nTop;
    } else {
        pWorld->m_nPartyTopRow = nTop;
    }
    if (m_pPanel != NULL) {
        // Controls 0 to 5 are the container cells, two rows of three; 10 to 13 are the backpack
        // cells, two rows of two. Only the grid that scrolled is repainted.
        const DWORD nFirst = m_nID == CONTROL_CONTAINER_BAR ? 0 : 10;
        const DWORD nLast = m_nID == CONTROL_CONTAINER_BAR ? 5 : 13;
        for (DWORD nId = nFirst; nId <= nLast; nId++) {
            if (CUIControlBase* pCell = m_pPanel->GetControl(nId)) {
                pCell->InvalidateRect();
            }
        }
    }
    // Comes after the new row is stored, because Adjust reads the row back from the world screen
    // to place the knob.
    Adjust();
}

void CUIControlScrollBarWorldContainer::OnKnobMoved()
{
    // Both limits guard the sum below: a negative maximum would give a negative row, and a range
    // of 0 would divide by zero.
    const INT nMax = std::max(GetMaxTopRow(), 0);
    const INT nRange = std::max(m_nKnobRange, 1);
    // Multiplying before dividing keeps the fraction until the end. With a maximum of 6 and a
    // range of 100, position 50 gives row 3 and position 99 gives 594 / 100 = 5, so row 6 is
    // reached only at the very end.
    SetTopRow(nMax * m_nKnobPos.load() / nRange);
}

void CUIControlScrollBarWorldContainer::OnLineUp()
{
    const INT nTop = GetTopRow();
    // Row 0 is the top, so nothing is stored or repainted there.
    if (nTop >= 1) {
        SetTopRow(nTop - 1);
    }
}

void CUIControlScrollBarWorldContainer::OnLineDown()
{
    const INT nTop = GetTopRow();
    if (nTop < GetMaxTopRow()) {
        SetTopRow(nTop + 1);
    }
}

void CUIControlScrollBarWorldContainer::OnPageUp(DWORD nLines)
{
    // A page moves by one row at most, which keeps one of the two visible rows on screen. A count
    // of 5 gives a step of 1, and a count of 0 gives no move.
    const INT nStep = nLines < 2 ? static_cast<INT>(nLines) : 1;
    const INT nTop = GetTopRow();
    const INT nNew = std::max(nTop - nStep, 0);
    // At the top the row does not change, and the repaint is skipped.
    if (nNew != nTop) {
        SetTopRow(nNew);
    }
}

void CUIControlScrollBarWorldContainer::OnPageDown(DWORD nLines)
{
    const INT nStep = nLines < 2 ? static_cast<INT>(nLines) : 1;
    const INT nTop = GetTopRow();
    // The limit can also pull the view back when the list has become shorter: with top row 4 and a
    // maximum of 2, min(5, 2) moves it to row 2. The test below rejects a negative result.
    const INT nNew = std::min(nTop + nStep, GetMaxTopRow());
    if (nNew != nTop && nNew >= 0) {
        SetTopRow(nNew);
    }
}
