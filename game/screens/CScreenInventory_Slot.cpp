// CUIControlButtonInventorySlot: the inventory's item places (see CScreenInventoryControls.h).
#include "CScreenInventoryControls.h"

#include "CGameSprite.h"
#include "CIcon.h"
#include "CItem.h"
#include "COmnGame.h"
#include "CScreenInventory.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "ScreenStoreSupport.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"
#include "dx/DDraw.h"

namespace {

// Runs one item place of the inventory screen: it picks the frame that shows where a held item
// fits, draws the item with its overlay, and turns mouse input into item moves. ActivateToolTip
// keeps the frame current and, for ground places, looks up the pile id that Render later reads
// from the cache. A press swaps the place with m_pTempItem, the item in hand; moves only note that
// the drag has left the place; the release decides where the item ends up. The double click relies
// on state left by the first click, so m_bDragLeftSlot must outlive the release.
constexpr DWORD RENDER_FLAG_IMAGE = 0x1;
// The overlays are drawn with render flag 2 (translucent).
constexpr DWORD OVERLAY_FLAGS = RENDER_FLAG_IMAGE | CVIDIMG_TRANSLUCENT;

BOOL IsWeaponControl(DWORD nId)
{
    return nId >= 1 && nId <= 4;
}
// A bag: double-clicked, it opens as a store.
constexpr WORD ITEM_TYPE_BAG = 36;

// Ground places hold no slot of their own: control 68 is the first visible row of the pile and 72
// the fifth, so item numbers are counted from 68.
BOOL IsGroundControl(DWORD nId)
{
    return nId >= 68 && nId <= 72;
}

// Gives NULL while the tessel object does not exist. A result other than NULL therefore also
// proves that g_pTavrelTessel is set, which OnLButtonDblClk relies on.
COmnGame* Game()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

} // namespace

CUIControlButtonInventorySlot::CUIControlButtonInventorySlot(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON | MOUSE_RBUTTON, 1)
{
    // The drag logic depends on OnMouseMove, which records that the pointer has left the place
    // while the button is held.
    SetNeedMouseMove();
    m_vcUnidentified.SetResRef(CResRef("STORTIN2"), IsDoubleSize());
    m_vcUnusable.SetResRef(CResRef("STORTINT"), IsDoubleSize());
}

CUIControlButtonInventorySlot::~CUIControlButtonInventorySlot() = default;

// Asserts that the screen exists but still returns the pointer as it is, so callers test it for
// NULL themselves.
CScreenInventory* CUIControlButtonInventorySlot::Inventory() const
{
    CScreenInventory* pInventory = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineInventory : NULL;
    TESSEL_ASSERT(pInventory != NULL);
    return pInventory;
}

// Picks the picture Render puts in a place that holds no item. Controls without a case, such as 5
// to 7 and the backpack's 30 to 45, get a default CResRef, and Render skips the icon when IsEmpty
// holds.
CResRef CUIControlButtonInventorySlot::GetEmptyBackground(DWORD nId)
{
    switch (nId) {
    case 1:
    case 2:
    case 3:
    case 4:
        return CResRef("STONWEAP");
    case 11:
        return CResRef("STONARM");
    case 12:
        return CResRef("STONGLET");
    case 13:
        return CResRef("STONHELM");
    case 14:
        return CResRef("STONAMUL");
    case 15:
    case 16:
    case 17:
        return CResRef("STONQUIV");
    case 21:
        return CResRef("STONBELT");
    case 22:
    case 23:
        return CResRef("STONRING");
    case 24:
        return CResRef("STONCLOK");
    case 25:
        return CResRef("STONBOOT");
    case 26:
        return CResRef("STONSHIL");
    default:
        return CResRef();
    }
}

// Gives the text for a place without an item, or -1 for a control outside the listed ranges.
// Render starts from this text and replaces it with the item's name when there is an item to show.
STRREF CUIControlButtonInventorySlot::GetEmptyToolTip(DWORD nId)
{
    if (nId >= 1 && nId <= 4) {
        return 12010;
    }
    if (nId >= 5 && nId <= 7) {
        return 12012;
    }
    if (nId >= 11 && nId <= 14) {
        // The texts run in control order: control 13 gives 11997 + 2 = 11999.
        return 11997 + (nId - 11);
    }
    if (nId >= 15 && nId <= 17) {
        return 12009;
    }
    if (nId >= 21 && nId <= 26) {
        // This run continues where the one above ends: control 21 gives 12001 and control 24 gives
        // 12004.
        return 12001 + (nId - 21);
    }
    if (nId >= 30 && nId <= 45) {
        return 12013;
    }
    if (IsGroundControl(nId)) {
        return 12011;
    }
    return static_cast<STRREF>(-1);
}

// Redraws only on a real change. The tooltip tick comes here again and again, and without the test
// each tick would invalidate the control.
void CUIControlButtonInventorySlot::SetSlotFrame(WORD nFrame)
{
    if (GetFrame() != nFrame) {
        SetFrame(nFrame);
        InvalidateRect();
    }
}

// ---- highlight ----

void CUIControlButtonInventorySlot::ActivateToolTip(BOOL bOver)
{
    // The base class gets the call even for a hidden control; only the frame update below is left
    // out.
    CUIControlBase::ActivateToolTip(bOver);
    if (!IsVisible()) {
        return;
    }
    CScreenInventory* pInventory = Inventory();
    if (pInventory == NULL) {
        return;
    }
    // A place already framed as wielded is let through, so its frame is worked out anew instead of
    // dropping to plain while a popup is open.
    if (m_pPanel != NULL && !m_bActive && GetFrame() != FRAME_WIELDED) {
        // A popup covers the main panel: its controls are inactive.
        SetSlotFrame(FRAME_PLAIN);
        return;
    }
    // The stored mouse position is in screen coordinates, while IsOverSlot works within the panel.
    // With the panel at x 100, a mouse at 300 becomes 200.
    const POINT ptOrigin = m_pPanel != NULL ? m_pPanel->m_ptOrigin : POINT { 0, 0 };
    const int x = pInventory->m_ptMousePos.x - ptOrigin.x;
    const int y = pInventory->m_ptMousePos.y - ptOrigin.y;
    // Controls 15 to 17 take the weapon path too, because the selected weapon may be an item in
    // one of them, fired from a launcher in a weapon slot.
    if (IsWeaponControl(m_nID) || (m_nID >= 15 && m_nID <= 17)) {
        UpdateFrameWeapon(x, y);
    } else if ((m_nID >= 5 && m_nID <= 7) || (m_nID >= 11 && m_nID <= 14) || (m_nID >= 21 && m_nID <= 26)) {
        UpdateFrameEquipment(x, y);
    } else if (m_nID >= 30 && m_nID <= 45) {
        UpdateFrameBackpack(x, y);
    } else if (IsGroundControl(m_nID)) {
        // The tooltip tick runs on the game loop: the pile the renders read is looked up here.
        if (pInventory->m_nSelectedCharacter >= 0
            && pInventory->m_nSelectedCharacter < CScreenInventory::MAX_CHARACTERS) {
            pInventory->GetGroundPileId(
                pInventory->m_nSelectedCharacter, CGameObjectArray::THREAD_ASYNCH, FALSE);
        }
        UpdateFrameGround(x, y);
    } else {
        TESSEL_ASSERT(FALSE);
    }
}

// Frames a place by whether the held item may go there: plain when the hand is empty or the item
// is refused, otherwise one of two fitting frames, depending on the pointer. UpdateFrameWeapon
// also falls back to this for places that are not in use.
void CUIControlButtonInventorySlot::UpdateFrameEquipment(int x, int y)
{
    CScreenInventory* pInventory = Inventory();
    COmnGame* pGame = Game();
    if (pInventory == NULL || pGame == NULL || pInventory->m_pTempItem == NULL) {
        SetSlotFrame(FRAME_PLAIN);
        return;
    }
    STRREF strError = 0;
    // CheckItemSlot takes the address of an item pointer. It gets a local copy, so the call cannot
    // change m_pTempItem itself.
    CItem* pItem = pInventory->m_pTempItem;
    const BOOL bFits = pGame->CheckItemSlot(static_cast<SHORT>(pInventory->m_nSelectedCharacter),
        CScreenInventory::GetSlotFromControl(m_nID), &pItem, &strError);
    SetSlotFrame(bFits ? (IsOverSlot(x, y) ? FRAME_FITS_OVER : FRAME_FITS) : FRAME_PLAIN);
}

// No slot check is made here: a backpack place lights up only under the pointer, and only while an
// item is held.
void CUIControlButtonInventorySlot::UpdateFrameBackpack(int x, int y)
{
    CScreenInventory* pInventory = Inventory();
    SetSlotFrame(pInventory != NULL && pInventory->m_pTempItem != NULL && IsOverSlot(x, y) ? FRAME_FITS_OVER
                                                                                           : FRAME_PLAIN);
}

// The ground is framed as fitting for whatever item is held, again without a slot check, and the
// frame changes under the pointer.
void CUIControlButtonInventorySlot::UpdateFrameGround(int x, int y)
{
    CScreenInventory* pInventory = Inventory();
    if (pInventory == NULL || pInventory->m_pTempItem == NULL) {
        SetSlotFrame(FRAME_PLAIN);
        return;
    }
    SetSlotFrame(IsOverSlot(x, y) ? FRAME_FITS_OVER : FRAME_FITS);
}

// Marks the places in use: the selected weapon's slot and, if that item needs a launcher, the
// launcher's slot. Both can be marked at once. The character is read under a share, and only the
// two slot numbers are kept for the decision afterwards.
void CUIControlButtonInventorySlot::UpdateFrameWeapon(int x, int y)
{
    CScreenInventory* pInventory = Inventory();
    COmnGame* pGame = Game();
    if (pInventory == NULL || pGame == NULL) {
        return;
    }
    const LONG id = pInventory->GetShownCharacterId();
    CGameObject* pObject = NULL;
    BYTE rc;
    // SHARED and DENIED are treated as passing states and tried again. Any other failure ends the
    // loop, and the place is then framed like ordinary equipment.
    do {
        rc = pGame->GetObjectArray().GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
    } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
    if (rc != CGameObjectArray::SUCCESS) {
        UpdateFrameEquipment(x, y);
        return;
    }
    SHORT nWielded = -1;
    SHORT nLauncher = -1;
    if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
        CGameSprite* pSprite = static_cast<CGameSprite*>(pObject);
        nWielded = pSprite->m_equipment.m_selectedWeapon;
        // The selected slot is checked against the array's bounds before it is used as an index;
        // -1 or a number that is too high counts as no weapon.
        CItem* pWielded = nWielded >= 0 && nWielded < CGameSprite::SLOT_COUNT
            ? pSprite->m_equipment.m_items[nWielded]
            : NULL;
        // The ability is read from the item's demanded data, so the view and its bytes are used
        // only between this Demand and the Release below. A failed Demand needs no Release.
        if (pWielded != NULL && pWielded->Demand()) {
            CItemAbilityView ability = pWielded->GetAbility(pSprite->m_equipment.m_selectedWeaponAbility);
            SHORT nSlot = -1;
            CItem* pLauncher = ability ? pSprite->GetLauncher(ability.GetBytes(), &nSlot) : NULL;
            if (pLauncher != NULL) {
                // A launcher found in none of the weapon slots (creature data from a save) counts as
                // no launcher.
                for (SHORT n = 35; n <= 38; n++) {
                    if (pSprite->m_equipment.m_items[n] == pLauncher) {
                        nLauncher = n;
                        break;
                    }
                }
            }
            pWielded->Release();
        }
    }
    // The sprite and its items must not be touched after this line. The slot numbers are plain
    // copies and stay usable.
    pGame->GetObjectArray().ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    const SHORT nSlot = CScreenInventory::GetSlotFromControl(m_nID);
    if (nSlot != nWielded && nSlot != nLauncher) {
        UpdateFrameEquipment(x, y);
        return;
    }
    if (pInventory->m_pTempItem == NULL) {
        SetSlotFrame(FRAME_WIELDED);
        return;
    }
    STRREF strError = 0;
    CItem* pItem = pInventory->m_pTempItem;
    const BOOL bFits = pGame->CheckItemSlot(
        static_cast<SHORT>(pInventory->m_nSelectedCharacter), nSlot, &pItem, &strError);
    // Differs from UpdateFrameEquipment in the refused case: the place falls back to the wielded
    // frame, so the weapon in use stays marked while an unsuitable item is held.
    SetSlotFrame(bFits ? (IsOverSlot(x, y) ? FRAME_FITS_OVER : FRAME_FITS) : FRAME_WIELDED);
}

// ---- drawing ----

BOOL CUIControlButtonInventorySlot::Render(BOOL bForce)
{
    // Without bForce, a control with no renders pending has nothing to draw.
    if (!IsVisible() || (m_nRenderCount <= 0 && !bForce)) {
        return FALSE;
    }
    CScreenInventory* pInventory = Inventory();
    COmnGame* pGame = Game();
    if (pInventory == NULL || pGame == NULL) {
        return FALSE;
    }
    // 2. A weapon place beyond the class's count is not drawn.
    if (!pInventory->IsSlotEnabled(m_nID)) {
        // The base Render is not reached on this path, so the pending renders are taken off here.
        // The tooltip is cleared as well, so the undrawn place does not keep an old text.
        if (m_nRenderCount > 0 && GetManager() != NULL) {
            GetManager()->DecrementRenderCount(m_nRenderCount);
        }
        SetToolTipStrRef(static_cast<STRREF>(-1));
        return FALSE;
    }
    // 3.
    if (!CUIControlButton::Render(bForce)) {
        return FALSE;
    }
    // 4. and 5.
    STRREF strToolTip = static_cast<STRREF>(-1);
    CResRef icon;
    CResRef resRef;
    STRREF strName = static_cast<STRREF>(-1);
    WORD nCount = 0;
    CItem* pItem = NULL;
    // Read once, so that the choice of icon and the overlay test below agree even if the flag
    // changes during the call. The relaxed load orders no other data.
    const BOOL bEnabled = pInventory->m_bItemsEnabled.load(std::memory_order_relaxed);
    const LONG nPortrait = pInventory->m_nSelectedCharacter;
    if (IsGroundControl(m_nID)) {
        strToolTip = GetEmptyToolTip(m_nID);
        // The pile id cached by the game loop; nothing when none was looked up.
        const LONG idPile = nPortrait >= 0 && nPortrait < CScreenInventory::MAX_CHARACTERS
            ? pInventory->GetGroundPileId(nPortrait, CGameObjectArray::THREAD_SYNCH, FALSE)
            : CGameObjectArray::INVALID_INDEX;
        if (idPile != CGameObjectArray::INVALID_INDEX) {
            // The scroll position is added to the row: with m_nGroundTop at 10, control 70 asks
            // for item 10 + 2 = 12.
            pGame->GetContainerItemInfo(idPile,
                static_cast<SHORT>(pInventory->m_nGroundTop.load(std::memory_order_relaxed) + (m_nID - 68)),
                &pItem, &strName, icon, resRef, &nCount, CGameObjectArray::THREAD_SYNCH);
            // An empty icon means that this row has no item, so the ground text chosen above
            // stays.
            if (!icon.IsEmpty()) {
                strToolTip = strName;
            }
        }
    } else {
        const SHORT nSlot = CScreenInventory::GetSlotFromControl(m_nID);
        if (nSlot < 0) {
            return FALSE;
        }
        strToolTip = GetEmptyToolTip(m_nID);
        pGame->GetInventoryItemInfo(static_cast<SHORT>(nPortrait), nSlot, &pItem, &strName, icon, resRef,
            &nCount, CGameObjectArray::THREAD_SYNCH);
        // With items switched off the place looks empty: background picture, no count, and no item
        // for the overlay step. The ground branch has no such step; there the flag only holds back
        // the overlay.
        if (icon.IsEmpty() || !bEnabled) {
            icon = GetEmptyBackground(m_nID);
            nCount = 0;
            pItem = NULL;
        } else {
            strToolTip = strName;
        }
    }
    // 6.
    const RECT rControl = GetScreenRect();
    RECT rClip;
    // IntersectRect gives FALSE when the control lies wholly outside the clip rectangle, and then
    // nothing is drawn. A disabled control's icon is tinted.
    if (!icon.IsEmpty() && IntersectRect(&rClip, &rControl, &m_rClip)) {
        CIcon::RenderIcon(CPoint(rControl.left, rControl.top), CSize(m_nWidth, m_nHeight), CRect(rClip), icon,
            IsDoubleSize(), m_bEnabled ? 0 : CIcon::FLAG_TINTED, nCount, FALSE, 0, FALSE);
    }
    // 7. One overlay at most: unidentified before unusable.
    if (pItem != NULL && bEnabled && IntersectRect(&rClip, &rControl, &m_rClip)) {
        CVidCell* pOverlay = NULL;
        // Usability is asked only for identified items, so one that is both unidentified and
        // unusable shows the unidentified overlay.
        if ((pItem->GetFlags() & CItem::FLAG_IDENTIFIED) == 0) {
            pOverlay = &m_vcUnidentified;
        } else {
            STRREF strError = 0;
            if (!pGame->CheckItemUsable(static_cast<SHORT>(nPortrait), pItem, &strError, FALSE)) {
                pOverlay = &m_vcUnusable;
            }
        }
        CVidMode* pVidMode = g_pTessel != NULL ? g_pTessel->GetCurrentVideoMode() : NULL;
        // The lock is tried last, only when there is something to draw, and each successful BKLock
        // is paired with the BKUnlock below.
        if (pOverlay != NULL && pVidMode != NULL && pVidMode->BKLock(rClip)) {
            pOverlay->SetSequence(0);
            pOverlay->SetFrame(0);
            // Only the clipped part is locked, so drawing coordinates start at its corner. With
            // the control at x 100 and the clip at 110, the cell is drawn at -10 and its first ten
            // columns are cut off.
            const RECT rLocal = { 0, 0, rClip.right - rClip.left, rClip.bottom - rClip.top };
            RenderCell(pVidMode, *pOverlay,
                pOverlay == &m_vcUnidentified ? CResRef("STORTIN2") : CResRef("STORTINT"),
                rControl.left - rClip.left, rControl.top - rClip.top, rLocal, OVERLAY_FLAGS);
            pVidMode->BKUnlock();
        }
    }
    // 8.
    SetToolTipStrRef(strToolTip);
    return TRUE;
}

// ---- mouse ----

BOOL CUIControlButtonInventorySlot::OnLButtonDown(int /*x*/, int /*y*/)
{
    if (!m_bActive || (m_nMouseButtons & MOUSE_LBUTTON) == 0) {
        return FALSE;
    }
    m_bPressed = TRUE;
    CUIManager* pManager = GetManager();
    if (pManager != NULL) {
        // With the capture set, the moves and the release reach this control even when the pointer
        // is outside it, and the drag code needs both.
        pManager->SetCapture(this, CUIManager::CAPTURE_LBUTTON);
    }
    InvalidateRect();
    if (pManager != NULL) {
        // Stops a tooltip from appearing over the place that has just been pressed, and restarts
        // the count.
        pManager->m_bToolTipArmed = 0;
        pManager->m_nToolTipBlockedID = m_nID;
        pManager->m_nToolTipCounter = 0;
    }
    if (CScreenInventory* pInventory = Inventory()) {
        // The same call picks up or puts down, depending on what the hand and the place hold.
        // Calling it again for the same place undoes it, which OnLButtonUp uses.
        pInventory->SwapWithSlot(m_nID, TRUE, 0xFFFF, TRUE);
    }
    m_bDragging = TRUE;
    // Cleared only here, at the next press. The release leaves it alone, because a following
    // double click still asks whether the first click was dragged away.
    m_bDragLeftSlot = FALSE;
    return TRUE;
}

void CUIControlButtonInventorySlot::OnMouseMove(int x, int y)
{
    // Once set, the flag stays set when the pointer comes back; that is how the release tells a
    // returned drag from a plain click.
    if (m_bDragging && !IsOverSlot(x, y)) {
        m_bDragLeftSlot = TRUE;
    }
}

// Ends a drag by where the button is released: on the same place, another place, the paper doll, a
// portrait or nothing. Where the target refuses the item or there is no target, the item is
// swapped back into the place it came from.
void CUIControlButtonInventorySlot::OnLButtonUp(int x, int y)
{
    CScreenInventory* pInventory = Inventory();
    if (m_bDragging && pInventory != NULL) {
        if (IsOverSlot(x, y)) {
            // The drag went out and came back: the press is undone. Otherwise the item stays in
            // hand (click to pick up, click again to put down).
            if (m_bDragLeftSlot) {
                pInventory->SwapWithSlot(m_nID, TRUE, 0xFFFF, TRUE);
            }
        } else {
            const LONG nTarget = pInventory->GetSlotAtPoint(x, y);
            if (nTarget == -1) {
                const POINT ptOrigin = m_pPanel != NULL ? m_pPanel->m_ptOrigin : POINT { 0, 0 };
                // Portraits are looked up in screen coordinates, so the panel origin is added back
                // to the panel position that GetSlotAtPoint took.
                const LONG nPortrait = pInventory->GetPortraitAtPoint(x + ptOrigin.x, y + ptOrigin.y);
                if (nPortrait == -1) {
                    pInventory->SwapWithSlot(m_nID, TRUE, 0xFFFF, TRUE);
                } else {
                    pInventory->GiveToPortrait(static_cast<SHORT>(nPortrait), TRUE);
                }
            } else if (nTarget == CScreenInventory::CONTROL_PAPER_DOLL) {
                // AutoEquip looks for a place itself; if it reports failure, the item returns to
                // this place.
                if (!pInventory->AutoEquip()) {
                    pInventory->SwapWithSlot(m_nID, FALSE, 0xFFFF, TRUE);
                }
            } else if (!pInventory->SwapWithSlot(static_cast<DWORD>(nTarget), TRUE, 0xFFFF, TRUE)) {
                pInventory->SwapWithSlot(m_nID, FALSE, 0xFFFF, TRUE);
            }
        }
        m_bDragging = FALSE;
    }
    CUIControlButton::OnLButtonUp(x, y);
}

BOOL CUIControlButtonInventorySlot::OnLButtonDblClk(int /*x*/, int /*y*/)
{
    if (!m_bActive || (m_nMouseButtons & MOUSE_LBUTTON) == 0) {
        return FALSE;
    }
    // The first click of the pair has put the item on the cursor: it goes back into its slot
    // (stacks kept apart), and then a stack opens the split popup and a bag its store.
    CScreenInventory* pInventory = Inventory();
    if (pInventory == NULL) {
        return TRUE;
    }
    BOOL bStack = FALSE;
    CResRef cResStore;
    // Everything needed later is read before the swap, because afterwards m_pTempItem no longer
    // points to this item.
    if (CItem* pItem = pInventory->m_pTempItem) {
        // Both tests are needed: a stackable item with a count of 1 leaves nothing to split and
        // opens no popup.
        bStack = pItem->GetMaxStackAmount() > 1 && pItem->GetUsageCount(0) > 1;
        if (pItem->GetItemType() == ITEM_TYPE_BAG) {
            cResStore = pItem->GetResRef();
        }
        pInventory->SwapWithSlot(m_nID, TRUE, 0xFFFF, FALSE);
    }
    // Nothing opens if the first click was dragged away, or if the hand still holds an item after
    // the swap.
    if (m_bDragLeftSlot || pInventory->m_pTempItem != NULL) {
        return TRUE;
    }
    if (bStack) {
        // The lock keeps rendering out while the popup's slot and quantity are set and the popup
        // is opened. A stack comes before a bag, so only one of the two can open.
        CSingleLock lock(&pInventory->m_cUIManager.m_csRender, TRUE);
        pInventory->m_nPopupSlot = static_cast<INT>(m_nID);
        pInventory->m_nQuantity = 1;
        pInventory->SummonPopup(CScreenInventory::PANEL_QUANTITY);
    } else if (!cResStore.IsEmpty()) {
        COmnGame* pGame = Game();
        const LONG id = pInventory->GetShownCharacterId();
        CGameObject* pObject = NULL;
        // One attempt: a character busy elsewhere opens nothing.
        if (pGame != NULL && id != CGameObjectArray::INVALID_INDEX
            && pGame->GetObjectArray().GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
                == CGameObjectArray::SUCCESS) {
            // The id may belong to an object that is not a sprite; the cast then gives NULL and no
            // store opens. The share is released below in either case.
            CGameSprite* pSprite = dynamic_cast<CGameSprite*>(pObject);
            CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld();
            if (pSprite != NULL && pWorld != NULL && CScreenInventory::IsControlledLocally(pSprite)) {
                pWorld->StartStore(pSprite->GetAIType(), pSprite->GetAIType(), cResStore, 1, 0, 0);
            }
            pGame->GetObjectArray().ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
    }
    return TRUE;
}

void CUIControlButtonInventorySlot::OnRButtonClick(int /*x*/, int /*y*/)
{
    CScreenInventory* pInventory = Inventory();
    if (pInventory == NULL || IsGroundControl(m_nID)) {
        // Ground items are never described.
        return;
    }
    CSingleLock lock(&pInventory->m_cUIManager.m_csRender, TRUE);
    BOOL bAllowed = FALSE;
    {
        // The inner block ends the life of the access object, and with it the share, before the
        // code below goes on.
        ScreenStoreSupport::CObjectAccess access(
            pInventory->GetShownCharacterId(), CGameObjectArray::THREAD_SYNCH, FALSE);
        bAllowed = access.Sprite() != NULL && CScreenInventory::IsControlledLocally(access.Sprite());
    }
    // The share is given back first: the description takes the character exclusively.
    if (!bAllowed) {
        return;
    }
    CItem* pItem = NULL;
    STRREF strName;
    CResRef icon;
    CResRef resRef;
    WORD nCount;
    pInventory->GetSlotItemInfo(m_nID, pItem, strName, icon, resRef, nCount);
    if (pItem != NULL) {
        // The slot is stored before the popup opens, so the description panel can tell which item
        // it is for.
        pInventory->m_nPopupSlot = static_cast<INT>(m_nID);
        pInventory->SummonPopup(CScreenInventory::PANEL_DESCRIPTION);
    }
}
