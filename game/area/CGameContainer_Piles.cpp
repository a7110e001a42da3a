// CGameContainer: ground piles: their icons, their drawing, time skips and the daily clean-up.
#include "CGameContainer.h"

#include "CBagAccess.h"
#include "CGameArea.h"
#include "CMessageSetContainerItem.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CStore.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"
#include "TsLog.h"

namespace {

// Can return null, which callers must handle: EmptyBagStore then reports the bag as emptied, and
// RenderPile treats the pile as not picked.
COmnGame* PileGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

} // namespace

// Rebuilds the icons from the head of the item list. RenderPile draws from m_nPileIcons and not
// from the list, so this has to run after the list changes.
void CGameContainer::RefreshPileIcons()
{
    if (!IsPile()) {
        return;
    }
    m_nPileIcons = 0;
    // The limit counts usable icons, not items. With five items of which the second has no icon
    // resource, the first, third and fourth are shown.
    for (POSITION pos = m_lstItems.GetHeadPosition(); pos != nullptr && m_nPileIcons < 3;) {
        CItem* pItem = m_lstItems.GetNext(pos);
        if (pItem == nullptr) {
            continue;
        }
        const CResRef icon = pItem->GetGroundIcon();
        // Allocated on first need and then kept, so a count above zero guarantees that RenderPile
        // finds the array.
        if (m_aPileIcons == nullptr) {
            m_aPileIcons = std::make_unique<CVidCell[]>(3);
        }
        CVidCell& cell = m_aPileIcons[m_nPileIcons];
        // The cells outlive a refresh, so one that already holds the right loaded icon is not set
        // again.
        if (cell.m_cResCell.GetResRef() != icon || cell.m_cResCell.GetRes() == nullptr) {
            cell.SetResRef(icon);
        }
        // An icon whose resource does not exist is not counted.
        if (cell.m_cResCell.GetRes() == nullptr || cell.m_cResCell.GetResRef().IsEmpty()) {
            continue;
        }
        cell.SetSequence(0);
        cell.SetFrame(0);
        m_nPileIcons++;
    }
}

// Returns FALSE only when CleanUpPile has marked the pile for deletion.
BOOL CGameContainer::CompressTime(DWORD deltaTime)
{
    m_bNewPile = 0;
    const SHORT nHighlight = m_nTrapHighlightTime.load(std::memory_order_relaxed);
    // Lowers the highlight time and stops at 0: 40 less 15 leaves 25, while 40 less 60 gives 0.
    // The separate test for negatives is needed because a negative value cast to DWORD becomes
    // huge and would pass the first comparison.
    m_nTrapHighlightTime.store(static_cast<DWORD>(nHighlight) < deltaTime || nHighlight < 0
            ? 0
            : static_cast<SHORT>(nHighlight - deltaTime),
        std::memory_order_relaxed);
    // A skip of exactly one day leaves the pile alone; only a longer one cleans it.
    if (!IsPile() || deltaTime <= TICKS_PER_DAY) {
        return TRUE;
    }
    return CleanUpPile();
}

BOOL CGameContainer::CleanUpPile()
{
    // Starts TRUE and can only turn FALSE, so a single kept item or unreachable bag saves the
    // pile.
    BOOL bEmptied = TRUE;
    for (POSITION pos = m_lstItems.GetHeadPosition(); pos != nullptr;) {
        // GetNext moves pos on, so the old position is saved for RemoveAt; removing that entry
        // leaves pos valid.
        const POSITION at = pos;
        CItem* pItem = m_lstItems.GetNext(pos);
        if (pItem == nullptr) {
            m_lstItems.RemoveAt(at);
            continue;
        }
        if (pItem->GetItemType() == ITEM_TYPE_BAG) {
            // The store must be dealt with before the bag is deleted, because the bag's resref is
            // what finds it. If the store held items to keep, the bag may still go, but the pile
            // must stay to receive them.
            const BYTE nBag = EmptyBagStore(pItem);
            if (nBag != BAG_EMPTIED) {
                bEmptied = FALSE;
            }
            if (nBag == BAG_UNREACHABLE) {
                continue;
            }
        }
        if ((pItem->GetFlagsFile() & ITEMFLAG_KEEP_ON_GROUND) != 0) {
            bEmptied = FALSE;
        } else {
            m_lstItems.RemoveAt(at);
            delete pItem;
        }
    }
    // Runs after the removals so that no icon of a deleted item remains.
    RefreshPileIcons();
    if (bEmptied) {
        m_bDeleteMe = 1;
        return FALSE;
    }
    return TRUE;
}

BYTE CGameContainer::EmptyBagStore(CItem* pBag)
{
    COmnGame* pGame = PileGame();
    if (pGame == nullptr) {
        return BAG_EMPTIED;
    }
    // Outside a session the store is read and written back here; in a session the host's held
    // copy is changed and every machine is told (CBagAccess).
    CBagAccess access(*pGame, pBag->GetResRef());
    if (!access.Open()) {
        // A client that could not fetch the store has closed the session and leaves the bag; a
        // store the host cannot hold counts as a missing one.
        return access.ClientFetchFailed() ? BAG_UNREACHABLE : BAG_EMPTIED;
    }
    CStore& store = access.Store();
    if (store.m_header.m_nStoreType != CStore::STORE_TYPE_CONTAINER) {
        WarningFailed(__LINE__, __FILE__, "FALSE",
            static_cast<const char*>(pBag->GetResRef().GetResRefStr() + " store file is not type BAG"));
        // Nothing is taken from a store of the wrong type, yet the result lets the caller treat
        // the bag like an ordinary item.
        access.Close(FALSE);
        return BAG_EMPTIED;
    }
    BYTE nResult = BAG_EMPTIED;
    // n moves on after each Take, so the loop relies on Take leaving the entry count and the later
    // indexes unchanged.
    for (INT n = 0; n < store.GetNumItemEntries(); n++) {
        CItem item;
        if (store.GetItem(n, item) && (item.GetFlagsFile() & ITEMFLAG_KEEP_ON_GROUND) != 0) {
            CCreatureFileItem record;
            item.GetCreatureFileItem(&record);
            // Kept items go back to this pile through a message carrying a copy of the item's
            // record, made before the entry is taken from the store.
            SessionServices::SendGameMessage(
                new CMessageSetContainerItem(record, SLOT_APPEND, 0, m_id, m_id));
            nResult = BAG_KEPT_ITEM;
        }
        access.Take(n);
    }
    access.Close(TRUE);
    return nResult;
}

void CGameContainer::RenderPile(CGameArea* pArea, CVidMode* /*pVidMode*/, INT nSurface)
{
    if (m_nPileIcons == 0 || pArea == nullptr || !pArea->m_visibility.IsPointExplored(m_pos)) {
        return;
    }
    // The combined frame of the icons in use, from the last to the first.
    CPoint anchor(0, 0);
    CRect extent(0, 0, 0, 0);
    for (INT i = m_nPileIcons - 1; i >= 0; i--) {
        CPoint c;
        CSize size;
        if (!m_aPileIcons[i].GetCurrentCenterPoint(c, FALSE)
            || !m_aPileIcons[i].GetCurrentFrameSize(size, FALSE)) {
            continue;
        }
        // Icons are aligned on their centre points. Moving the anchor widens the extent by the
        // same amount, so icons already measured still fit: centre 10 with width 20 gives 20, then
        // centre 16 with width 18 moves the anchor by 6 and gives 26.
        if (c.x > anchor.x) {
            extent.right += c.x - anchor.x;
            anchor.x = c.x;
        }
        if (size.cx > extent.right) {
            extent.right = size.cx;
        }
        if (c.y > anchor.y) {
            extent.bottom += c.y - anchor.y;
            anchor.y = c.y;
        }
        if (size.cy > extent.bottom) {
            extent.bottom = size.cy;
        }
    }
    COmnara& view = pArea->m_cOmnara;
    const CPoint pt(m_pos.x, m_pos.y + pArea->GetHeightOffset(m_pos, m_listType));
    const CRect rScreen(pt.x - anchor.x, pt.y - anchor.y + m_posZ, pt.x - anchor.x + extent.Width(),
        pt.y - anchor.y + m_posZ + extent.Height());
    const CRect rVisible(view.nCurrentX, view.nCurrentY, view.nCurrentX + view.rViewPort.Width(),
        view.nCurrentY + view.rViewPort.Height());
    CRect rMeet;
    // A pile outside the viewport returns before any tint or effect surface work is done.
    if (!rMeet.IntersectRect(&rScreen, &rVisible)) {
        return;
    }
    DWORD rgbTint = pArea->GetTintColor(CPoint(pt.x, pt.y + m_posZ), m_listType);
    BOOL bFog = FALSE;
    if (!pArea->m_visibility.IsTileSeen(
            m_pos.x / CVisibilityMap::TILE_SIZE, m_pos.y / CVisibilityMap::TILE_SIZE)) {
        if (g_pTessel != nullptr && g_pTessel->cVideo.Is3dAccelerated()) {
            // Halves each colour channel. The mask drops the bit that the shift pushes into the
            // neighbouring channel, so 0xFFFFFF becomes 0x7F7F7F.
            rgbTint = (rgbTint >> 1) & 0x7F7F7F;
        } else {
            bFog = TRUE;
        }
    }
    const DWORD dwFlags = 0x1 | 0x10000 | 0x20000 | 0x100;
    RECT rFx = { 0, 0, extent.Width(), extent.Height() };
    const CPoint ptTop(pt.x, pt.y + m_posZ);
    // From here on the surface is locked, so any exit added below must first go through FXUnlock.
    if (!view.FXPrep(&rFx, dwFlags, nSurface, &ptTop, &anchor) || !view.FXLock(&rFx, dwFlags)) {
        return;
    }
    COmnGame* pGame = PileGame();
    // The same test that gives other containers a cyan outline under the pointer; OutlineColour
    // leaves piles out of it, and their icons are lit instead.
    const BOOL bPicked = pArea->m_iPicked.load() == m_id && pGame != nullptr
        && pGame->GetGroup()->GetCount() > 0 && pGame->m_nState == 0;
    // The highlight key (Tab) lights every pile in view as it lights the containers' outlines.
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    const BOOL bHighlightKey = pWorld != nullptr && pWorld->m_nContainerHighlightDelay.load() > 0;
    const BOOL bHighlighted = bPicked || bHighlightKey;
    // Drawn from last to first, so the icon of the item nearest the head of the list ends up on
    // top.
    for (INT i = m_nPileIcons - 1; i >= 0; i--) {
        // A highlighted pile shows its icons at full light.
        m_aPileIcons[i].SetTintColor(bHighlighted ? 0xFFFFFF : rgbTint);
        view.FXRender(&m_aPileIcons[i], anchor.x, anchor.y, dwFlags, 0);
    }
    const RECT rArea = { rScreen.left, rScreen.top, rScreen.right, rScreen.bottom };
    view.FXRenderClippingPolys(pt.x, pt.y, m_posZ, &anchor, &rArea, 0, dwFlags);
    // Fog is applied over the whole combined frame, even for a highlighted pile, and the surface
    // is unlocked before it is copied to the screen.
    view.FXUnlock(dwFlags, bFog ? &rFx : nullptr, bFog ? &anchor : nullptr);
    view.BltFromFX(nSurface, &rFx, ptTop.x, ptTop.y, anchor.x, anchor.y, dwFlags);
}
