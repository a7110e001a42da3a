// COmnara: the tiles that hold VRAM slots, the tiles whose data are requested, and the text
// screen shown in the area's place.
#include "COmnara.h"

#include "CGameArea.h"
#include "COmnTileSet.h"
#include "CResWED.h"
#include "TsAssert.h"
#include "win32/Kernel.h"
#include "win32/Time.h"

namespace {

// Overlay maps larger than the largest area are not walked (their WED is refused on attachment).
constexpr DWORD MAX_OVERLAY_CELLS = 80 * 60;

// The area's lock around the text screen's changes, when the viewport has an area.
class CAreaLock {
public:
    // A null area makes both the lock and the unlock do nothing, so a viewport without an area
    // runs the same code.
    explicit CAreaLock(CGameArea* pArea)
        : m_pArea(pArea)
    {
        if (m_pArea != nullptr) {
            m_pArea->m_critSect.Lock();
        }
    }
    ~CAreaLock()
    {
        if (m_pArea != nullptr) {
            m_pArea->m_critSect.Unlock();
        }
    }
    // A copy would unlock the same critical section a second time.
    CAreaLock(const CAreaLock&) = delete;
    CAreaLock& operator=(const CAreaLock&) = delete;

private:
    CGameArea* m_pArea;
};

// All four edges count as inside, unlike Win32's PtInRect, which leaves out the right and bottom
// ones. The loops in SetVRamTileRect run to the same inclusive edges.
BOOL InRect(const RECT& r, INT x, INT y)
{
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

INT Clamp(INT v, INT nLow, INT nHigh)
{
    // nHigh must not be below nLow, so the callers first check that the area has tiles: with no
    // columns nHigh would be -1.
    return v < nLow ? nLow : (v > nHigh ? nHigh : v);
}

} // namespace

// ---- the tiles drawn at a cell ----------------------------------------------------------------

void COmnara::CellTiles(INT x, INT y, ECellAction eAction, BYTE mask, INT nPriority)
{
    // One walk serves all four actions, so release and cancel find their tiles the same way as
    // acquire and request. The cell's state is read anew on each call, so such a pair matches only
    // while that state stays the same.
    if (pResWED == nullptr || x < 0 || y < 0 || x >= nTilesX || y >= nTilesY) {
        return;
    }
    const CWedTileMapEntry entry = pResWED->GetTileMapEntry(0, x, y);
    if (!entry) {
        return;
    }
    const BOOL bRequests = eAction == CELL_REQUEST || eAction == CELL_CANCEL;
    auto apply = [&](COmnTileSet* pSet, INT nTile, BYTE nMask) {
        if (pSet == nullptr) {
            return;
        }
        switch (eAction) {
        case CELL_ACQUIRE:
            pSet->AcquireVRam(nTile);
            break;
        case CELL_RELEASE:
            pSet->ReleaseVRam(nTile);
            break;
        case CELL_REQUEST:
            pSet->Request(nTile, nMask, nPriority);
            break;
        case CELL_CANCEL:
            pSet->CancelRequest(nTile, nMask);
            break;
        }
    };
    // Every frame tile of a tile-map entry (a count of 0 counts as 1).
    auto frames = [&](COmnTileSet* pSet, const CWordSpan& lookup, const CWedTileMapEntry& e, BYTE nMask) {
        // With a first index of 10 and a count of 3, lookup entries 10, 11 and 12 give the tiles.
        // An entry the lookup cannot supply is skipped.
        const DWORD nCount = e.GetFrameCount() == 0 ? 1 : e.GetFrameCount();
        for (DWORD i = 0; i < nCount; i++) {
            WORD nTile = 0;
            if (lookup.Get(static_cast<DWORD>(e.GetFirstIndex()) + i, nTile)) {
                apply(pSet, nTile, nMask);
            }
        }
    };

    const BYTE bits = entry.GetOverlayBits();
    const SHORT nAlternative = entry.GetAlternativeTile();
    const BYTE nBaseMask = static_cast<BYTE>(mask & 0x03);
    if (WedCellDrawsBase(bits)) {
        const CWordSpan lookup = pResWED->GetTileIndexLookup(0);
        if (lookup) {
            if (WedCellShowsAlternative(entry.GetStateFlags(), nAlternative)) {
                // The alternative is already a tile number, so it bypasses the index lookup that
                // the frame tiles go through.
                apply(pTileSets[0], nAlternative, nBaseMask);
            } else {
                frames(pTileSets[0], lookup, entry, nBaseMask);
            }
        }
    }
    const int nOverlay = GetWedCellOverlay(bits);
    if (nOverlay >= 1 && nOverlay <= 4) {
        const CWedOverlay overlay = pResWED->GetOverlay(nOverlay);
        const CWordSpan lookup = pResWED->GetTileIndexLookup(nOverlay);
        const DWORD nCells = overlay ? static_cast<DWORD>(overlay.GetWidth()) * overlay.GetHeight() : 0;
        // The overlay's whole map is walked for each area cell that shows it, not just one cell of
        // the map. A 4 by 4 overlay shown by ten cells means 160 visits.
        if (overlay && lookup && nCells <= MAX_OVERLAY_CELLS) {
            // Overlay tiles get a single bit, 4 instead of 1 when the rain bit is set, so a cancel
            // needs the mask its request was made with.
            const BYTE nOverlayMask = (mask & COmnTileSet::REQUEST_SECONDARY2) != 0 ? 4 : 1;
            for (DWORD i = 0; i < nCells; i++) {
                const CWedTileMapEntry cell = pResWED->GetTileMapEntryByIndex(overlay, i);
                if (cell) {
                    frames(pTileSets[nOverlay], lookup, cell, nOverlayMask);
                }
            }
        }
        // Acquire and release leave this tile out; only its data are requested or cancelled.
        if (bRequests && nAlternative != -1) {
            // The base tile's stencil.
            apply(pTileSets[0], nAlternative, nBaseMask);
        }
    }
}

// ---- the VRAM working set ---------------------------------------------------------------------

void COmnara::SetVRamTileRect(INT x1, INT y1, INT x2, INT y2)
{
    if (nTilesX <= 0 || nTilesY <= 0) {
        return;
    }
    RECT rNew;
    rNew.left = Clamp(x1, 0, nTilesX - 1);
    rNew.top = Clamp(y1, 0, nTilesY - 1);
    rNew.right = Clamp(x2, 0, nTilesX - 1);
    rNew.bottom = Clamp(y2, 0, nTilesY - 1);
    const BOOL bOld = rVRamTiles.left >= 0;
    if (bOld) {
        for (INT y = rVRamTiles.top; y <= rVRamTiles.bottom; y++) {
            for (INT x = rVRamTiles.left; x <= rVRamTiles.right; x++) {
                // Cells in both rectangles are left alone. If columns 0 to 9 become 2 to 11 with
                // the rows unchanged, columns 0 and 1 are released here and 10 and 11 are acquired
                // below.
                if (!InRect(rNew, x, y)) {
                    CellTiles(x, y, CELL_RELEASE, 0, 0);
                }
            }
        }
    }
    for (INT y = rNew.top; y <= rNew.bottom; y++) {
        for (INT x = rNew.left; x <= rNew.right; x++) {
            if (!bOld || !InRect(rVRamTiles, x, y)) {
                CellTiles(x, y, CELL_ACQUIRE, 0, 0);
            }
        }
    }
    // Stored last because both loops still compare with the old rectangle. It is clamped, so a
    // negative left can stand for no rectangle.
    rVRamTiles = rNew;
}

BOOL COmnara::ReleaseVRamTiles()
{
    // Once the rectangle is reset below, a second call ends here instead of releasing the same
    // tiles twice.
    if (rVRamTiles.left < 0) {
        return FALSE;
    }
    for (INT y = rVRamTiles.top; y <= rVRamTiles.bottom; y++) {
        for (INT x = rVRamTiles.left; x <= rVRamTiles.right; x++) {
            CellTiles(x, y, CELL_RELEASE, 0, 0);
        }
    }
    rVRamTiles.SetRect(-1, -1, -1, -1);
    return TRUE;
}

// ---- the request working set ------------------------------------------------------------------

void COmnara::RequestTile(INT x, INT y, BYTE mask, INT nPriority)
{
    CellTiles(x, y, CELL_REQUEST, mask, nPriority);
}

void COmnara::CancelTileRequest(INT x, INT y, BYTE mask)
{
    CellTiles(x, y, CELL_CANCEL, mask, 0);
}

// The x pair comes before the y pair, unlike in RequestTiles, and x2 and y2 are excluded. Cells
// outside the area are skipped, so callers may pass unclamped ends. nPriority has no effect on a
// cancel.
void COmnara::RequestRange(INT x1, INT x2, INT y1, INT y2, BYTE mask, INT nPriority, BOOL bCancel)
{
    for (INT y = y1; y < y2; y++) {
        for (INT x = x1; x < x2; x++) {
            if (x < 0 || y < 0 || x >= nTilesX || y >= nTilesY) {
                continue;
            }
            if (bCancel) {
                CancelTileRequest(x, y, mask);
            } else {
                RequestTile(x, y, mask, nPriority);
            }
        }
    }
}

namespace {

// The mask of the requests: the tile variants in an area with night tiles, else the tile; plus
// the rain tiles while it rains in a weather area.
BYTE RequestMask(WORD wAreaFlags, BYTE nTileVariants, INT nRainLevel)
{
    BYTE mask = (wAreaFlags & 0x40) != 0 ? nTileVariants : 1;
    if ((wAreaFlags & 0x04) != 0 && nRainLevel != 0) {
        mask |= COmnTileSet::REQUEST_SECONDARY2;
    }
    return mask;
}

} // namespace

void COmnara::RequestTiles(INT x1, INT y1, INT x2, INT y2)
{
    // The old requests go first, with the mask they were made with: flags, variants or rain may
    // have changed since, and the new mask could name other tiles.
    CancelRequestedTiles(nRequestMask);
    const BYTE mask = RequestMask(wAreaFlags, nTileVariants, nRainLevel);
    nRequestMask = mask;
    auto z = [](INT v) { return v > 0 ? v : 0; };
    auto cx = [this](INT v) { return v < nTilesX - 1 ? v : nTilesX - 1; };
    auto cy = [this](INT v) { return v < nTilesY - 1 ? v : nTilesY - 1; };
    // The interior first, at the higher priority.
    RequestRange(z(x1 + 3), cx(x2 - 3), z(y1 + 3), cy(y2 - 3), mask, 2, FALSE);
    // A ring three cells deep around it.
    for (INT k = 0; k < 3; k++) {
        // These ends are not clamped, as RequestRange drops what falls outside. With y1 at 10, k
        // takes rows 10, 11 and 12.
        RequestRange(x1, x2, y1 + k, y1 + k + 1, mask, 1, FALSE);
        RequestRange(x1, x2, y2 - k, y2 - k + 1, mask, 1, FALSE);
    }
    for (INT k = 0; k < 3; k++) {
        RequestRange(x1 + k, x1 + k + 1, y1 + 3, y2 - 3, mask, 1, FALSE);
        RequestRange(x2 - k, x2 - k + 1, y1 + 3, y2 - 3, mask, 1, FALSE);
    }
    // Zero tells CancelRequestedTiles that there are no scroll strips to cancel.
    nRequestScrollDir = 0;
    rRequestedTiles.SetRect(x1, y1, x2, y2);
}

// Request and cancel share this geometry, so a cancel with the same corners and direction visits
// the same cells. Directions run clockwise: 1 is up, 3 right, 5 down, 7 left, and the even numbers
// are the diagonals between them.
void COmnara::ScrolledTiles(INT x1, INT y1, INT x2, INT y2, BYTE d, BYTE mask, BOOL bCancel)
{
    auto z = [](INT v) { return v > 0 ? v : 0; };
    auto cx = [this](INT v) { return v < nTilesX - 1 ? v : nTilesX - 1; };
    auto cy = [this](INT v) { return v < nTilesY - 1 ? v : nTilesY - 1; };
    RequestRange(z(x1 + 1), cx(x2 - 1), z(y1 + 1), cy(y2 - 1), mask, 2, bCancel);
    // The leading strip: rows (x range, y range) and columns.
    auto strip = [&](INT xa, INT xb, INT ya, INT yb) { RequestRange(xa, xb, ya, yb, mask, 1, bCancel); };
    auto columnRight = [&]() { strip(cx(x2), cx(x2 + 1), z(y1), cy(y2)); };
    // With x1 at 5 this is column 4 alone. With x1 at 0 both ends are 0 and the strip is empty,
    // since nothing lies further left.
    auto columnLeft = [&]() { strip(z(x1 - 1), z(x1), z(y1), cy(y2)); };
    switch (d) {
    case 1:
        strip(z(x1), cx(x2), z(y1 - 1), z(y1));
        break;
    case 2:
        // On a diagonal the row is one cell longer to take in the corner. The column does not
        // reach into that row, so the corner is visited once.
        strip(z(x1), cx(x2 + 1), z(y1 - 1), z(y1));
        columnRight();
        break;
    case 3:
        columnRight();
        break;
    case 4:
        strip(z(x1), cx(x2 + 1), cy(y2), cy(y2 + 1));
        columnRight();
        break;
    case 5:
        strip(z(x1), cx(x2), cy(y2), cy(y2 + 1));
        break;
    case 6:
        strip(z(x1 - 1), cx(x2), cy(y2), cy(y2 + 1));
        columnLeft();
        break;
    case 7:
        columnLeft();
        break;
    case 8:
        strip(z(x1 - 1), cx(x2), z(y1 - 1), z(y1));
        columnLeft();
        break;
    default:
        // The interior has already been walked by now; an unknown direction adds no strip.
        TESSEL_ASSERT(FALSE);
        break;
    }
}

void COmnara::RequestScrolledTiles(INT x1, INT y1, INT x2, INT y2, BYTE nDirection)
{
    // Must run before the mask, direction and rectangle below are overwritten, because the cancel
    // rebuilds its cells from them.
    CancelRequestedTiles(nRequestMask);
    const BYTE mask = RequestMask(wAreaFlags, nTileVariants, nRainLevel);
    nRequestMask = mask;
    ScrolledTiles(x1, y1, x2, y2, nDirection, mask, FALSE);
    nRequestScrollDir = nDirection;
    rRequestedTiles.SetRect(x1, y1, x2, y2);
}

void COmnara::CancelScrolledTiles(BYTE mask)
{
    // All four corners are tested because they are stored unclamped: a real rectangle can have a
    // left of -1.
    if (rRequestedTiles.left == -1 && rRequestedTiles.top == -1 && rRequestedTiles.right == -1
        && rRequestedTiles.bottom == -1) {
        return;
    }
    // Keeps other directions away from the assertion in ScrolledTiles. The rectangle stays stored;
    // CancelRequestedTiles clears it.
    if (nRequestScrollDir >= 1 && nRequestScrollDir <= 8) {
        ScrolledTiles(rRequestedTiles.left, rRequestedTiles.top, rRequestedTiles.right, rRequestedTiles.bottom,
            static_cast<BYTE>(nRequestScrollDir), mask, TRUE);
    }
}

BOOL COmnara::CancelRequestedTiles(BYTE mask)
{
    if (rRequestedTiles.left == -1 && rRequestedTiles.top == -1 && rRequestedTiles.right == -1
        && rRequestedTiles.bottom == -1) {
        return FALSE;
    }
    if (nRequestScrollDir != 0) {
        // A strip above or to the left lies outside the stored rectangle, so the pass below would
        // not reach it.
        CancelScrolledTiles(mask);
    }
    if (nTilesX > 0 && nTilesY > 0) {
        const INT x1 = Clamp(rRequestedTiles.left, 0, nTilesX - 1);
        const INT x2 = Clamp(rRequestedTiles.right, 0, nTilesX - 1);
        const INT y1 = Clamp(rRequestedTiles.top, 0, nTilesY - 1);
        const INT y2 = Clamp(rRequestedTiles.bottom, 0, nTilesY - 1);
        // The stored corners are inclusive and RequestRange excludes its ends, hence the added 1:
        // corners 2 and 5 visit 2, 3, 4 and 5.
        RequestRange(x1, x2 + 1, y1, y2 + 1, mask, 0, TRUE);
    }
    rRequestedTiles.SetRect(-1, -1, -1, -1);
    return TRUE;
}

// ---- the text screen --------------------------------------------------------------------------

namespace {

// The requests counted on the picture go with it when another picture (or none) replaces it: the
// holder lets go of the resource object, after which they could no longer be cancelled.
void DropCountedRequests(CVidBitmap& picture, const CResRef& next, WORD& nRequests)
{
    CRes* pRes = picture.m_resBitmap.GetRes();
    // The same picture keeps its requests and its count, so showing it again adds to them.
    if (next == picture.m_resBitmap.GetResRef()) {
        return;
    }
    for (WORD i = 0; i < nRequests; i++) {
        if (pRes != nullptr) {
            pRes->CancelRequest();
        }
    }
    nRequests = 0;
}

} // namespace

void COmnara::SetTextScreen(const CResRef& picture, STRREF text, INT duration)
{
    CAreaLock lock(pArea);
    // Has to come before SetResRef, while the holder still gives the old resource.
    DropCountedRequests(cTextScreenPicture, picture, nTextScreenRequests);
    cTextScreenPicture.m_resBitmap.SetResRef(picture, TRUE, FALSE);
    CRes* pRes = cTextScreenPicture.m_resBitmap.GetRes();
    if (pRes != nullptr) {
        pRes->Request();
        // The count lets EndTextScreen cancel as many requests as were made: the same picture set
        // twice in a row counts 2.
        nTextScreenRequests++;
    }
    strTextScreen = text;
    // The end is a tick count in milliseconds: at tick 10000 a duration of 5000 gives 15000. A
    // duration of -1 stores 0xFFFFFFFF, the value EndTextScreen also leaves.
    dwTextScreenEnd = duration == -1 ? 0xFFFFFFFF : GetTickCount() + static_cast<DWORD>(duration);
    bTextScreen = 1;
}

void COmnara::SetTextScreenText(STRREF text, INT duration)
{
    CAreaLock lock(pArea);
    // A screen of text alone has no picture, so the former picture's requests are dropped before
    // its holder is emptied.
    DropCountedRequests(cTextScreenPicture, CResRef(), nTextScreenRequests);
    cTextScreenPicture.m_resBitmap.SetResRef(CResRef(), TRUE, FALSE);
    strTextScreen = text;
    dwTextScreenEnd = duration == -1 ? 0xFFFFFFFF : GetTickCount() + static_cast<DWORD>(duration);
    bTextScreen = 1;
}

void COmnara::EndTextScreen()
{
    CAreaLock lock(pArea);
    bTextScreen = 0;
    dwTextScreenEnd = 0xFFFFFFFF;
    CRes* pRes = cTextScreenPicture.m_resBitmap.GetRes();
    // The picture stays in its holder; only its requests are cancelled. A second call finds a
    // count of 0 and cancels nothing.
    for (WORD i = 0; i < nTextScreenRequests; i++) {
        if (pRes != nullptr) {
            pRes->CancelRequest();
        }
    }
    nTextScreenRequests = 0;
}
