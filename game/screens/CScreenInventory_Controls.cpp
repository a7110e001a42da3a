// The inventory's main-panel controls of their own: the party portraits that take the cursor
// item and the ground pile's scroll bar (see CScreenInventoryControls.h).
#include "CScreenInventoryControls.h"

#include <algorithm>

#include "COmnGame.h"
#include "CScreenInventory.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "ScreenStoreSupport.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

using ScreenStoreSupport::Game;

namespace {

// May still return NULL after the assertion, so callers test the pointer or rely on an earlier
// check that did.
CScreenInventory* Inventory()
{
    CScreenInventory* pInventory = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineInventory : NULL;
    TESSEL_ASSERT(pInventory != NULL);
    return pInventory;
}

} // namespace

// ---- portraits ----

CUIControlButtonInventoryPortrait::CUIControlButtonInventoryPortrait(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonPortraitSelect(pPanel, pControlInfo)
{
}

CUIControlButtonInventoryPortrait::~CUIControlButtonInventoryPortrait() = default;

// With an item on the cursor the click hands it to this portrait's character, the control id being
// the portrait number; otherwise it is an ordinary portrait selection. m_bItemDropped records
// which of the two happened, for the double click that may follow.
void CUIControlButtonInventoryPortrait::OnLButtonClick(int x, int y)
{
    CScreenInventory* pInventory = Inventory();
    if (pInventory != NULL && pInventory->m_pTempItem != NULL) {
        pInventory->GiveToPortrait(static_cast<SHORT>(m_nID), TRUE);
        m_bItemDropped = TRUE;
        return;
    }
    CUIControlButtonPortraitSelect::OnLButtonClick(x, y);
    m_bItemDropped = FALSE;
}

void CUIControlButtonInventoryPortrait::OnLButtonDoubleClick(int x, int y)
{
    // When the first click of the pair dropped an item, the second counts as another single click.
    // This keeps two quick drops from setting off the base class's double-click action.
    if (m_bItemDropped) {
        OnLButtonClick(x, y);
        return;
    }
    CUIControlButtonPortraitSelect::OnLButtonDoubleClick(x, y);
}

// ---- the ground pile's scroll bar ----

CUIControlScrollBarInventoryGround::CUIControlScrollBarInventoryGround(
    CUIPanel* pPanel, const CHU_CONTROL_SCROLLBAR* pControlInfo)
    : CUIControlScrollBar(pPanel, pControlInfo)
{
}

CUIControlScrollBarInventoryGround::~CUIControlScrollBarInventoryGround() = default;

// Counts the items in the pile of the selected character. -1 means there is no pile or no game,
// which differs from 0 for an empty pile: the scroll handlers do nothing on a negative count.
INT CUIControlScrollBarInventoryGround::GetGroundCount()
{
    CScreenInventory* pInventory = Inventory();
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    if (pInventory == NULL || pGame == NULL) {
        return -1;
    }
    const LONG idPile = pInventory->GetGroundPileId(
        pInventory->m_nSelectedCharacter, CGameObjectArray::THREAD_ASYNCH, FALSE);
    if (idPile == CGameObjectArray::INVALID_INDEX) {
        return -1;
    }
    return pGame->GetContainerItemCount(idPile);
}

void CUIControlScrollBarInventoryGround::RepaintGroundSlots()
{
    if (m_pPanel == NULL) {
        return;
    }
    for (DWORD nId = CScreenInventory::CONTROL_GROUND_FIRST; nId <= CScreenInventory::CONTROL_GROUND_LAST;
         nId++) {
        // A panel may lack some of the ground controls, so missing ones are skipped.
        if (CUIControlBase* pPlace = m_pPanel->GetControl(nId)) {
            pPlace->InvalidateRect();
        }
    }
}

void CUIControlScrollBarInventoryGround::UpdateGroundScrollBar()
{
    CScreenInventory* pInventory = Inventory();
    if (pInventory == NULL) {
        return;
    }
    // No pile (-1) is treated as an empty one here, so the bar is still adjusted.
    const INT nCount = std::max(GetGroundCount(), 0);
    // The total is the item count plus one window of places, which matches the handlers below:
    // they let the top run from 0 up to the count itself.
    AdjustScrollBar(
        pInventory->m_nGroundTop.load(std::memory_order_relaxed), nCount + VISIBLE_PLACES, VISIBLE_PLACES);
}

// Shared last step of the handlers. The new top must be stored before the other two calls, since
// UpdateGroundScrollBar reads it back from the screen. The value is not bounded here; callers pass
// one already in range.
void CUIControlScrollBarInventoryGround::SetGroundTop(INT nTop)
{
    CScreenInventory* pInventory = Inventory();
    if (pInventory == NULL) {
        return;
    }
    {
        // The places draw from the top on the main thread.
        CSingleLock lock(&pInventory->m_cUIManager.m_csRender, TRUE);
        pInventory->m_nGroundTop.store(nTop, std::memory_order_relaxed);
    }
    RepaintGroundSlots();
    UpdateGroundScrollBar();
}

void CUIControlScrollBarInventoryGround::OnLineUp()
{
    if (GetGroundCount() < 0) {
        return;
    }
    // Inventory() needs no test here: a count of 0 or more already proves that the screen exists.
    const INT nTop = Inventory()->m_nGroundTop.load(std::memory_order_relaxed);
    SetGroundTop(nTop > 0 ? nTop - 1 : nTop);
}

void CUIControlScrollBarInventoryGround::OnLineDown()
{
    const INT nCount = GetGroundCount();
    if (nCount < 0) {
        return;
    }
    const INT nTop = Inventory()->m_nGroundTop.load(std::memory_order_relaxed);
    // The top may reach nCount, one past the last item's index. With 5 items it stops at 5.
    SetGroundTop(nTop < nCount ? nTop + 1 : nTop);
}

void CUIControlScrollBarInventoryGround::OnPageUp(DWORD nLines)
{
    if (GetGroundCount() < 0) {
        return;
    }
    // A trough click passes 0xFFFFFFFF: a page is at most four places. Signed arithmetic, bounded
    // at 0 before it is stored.
    const INT nStep = static_cast<INT>(std::min(nLines, PAGE_PLACES));
    const INT nTop = Inventory()->m_nGroundTop.load(std::memory_order_relaxed);
    // With the top at 2 and a step of 4 the difference is -2, which becomes 0.
    const INT nNew = std::max(nTop - nStep, 0);
    if (nNew != nTop) {
        SetGroundTop(nNew);
    }
}

void CUIControlScrollBarInventoryGround::OnPageDown(DWORD nLines)
{
    const INT nCount = GetGroundCount();
    if (nCount < 0) {
        return;
    }
    const INT nStep = static_cast<INT>(std::min(nLines, PAGE_PLACES));
    const INT nTop = Inventory()->m_nGroundTop.load(std::memory_order_relaxed);
    // With 5 items, a top of 3 and a step of 4, the result is 5 rather than 7. If the pile has
    // shrunk below the top, the same bound pulls the top back to the count.
    const INT nNew = std::min(nTop + nStep, nCount);
    if (nNew != nTop) {
        SetGroundTop(nNew);
    }
}

void CUIControlScrollBarInventoryGround::OnKnobMoved()
{
    const INT nCount = GetGroundCount();
    if (nCount < 0) {
        return;
    }
    // A knob without a range leaves the position as it is.
    if (m_nKnobRange <= 0) {
        return;
    }
    // Scales the knob's place to the item count: 12 items with the knob at 25 of 100 give 12 * 25
    // / 100 = 3, and the far end gives 12. The product is formed in 64 bits so that it cannot
    // overflow before the division.
    SetGroundTop(static_cast<INT>(static_cast<LONGLONG>(nCount) * m_nKnobPos.load() / m_nKnobRange));
}
