// TEMPORARY (merge: replaced by Tiles, whose COmnara_Render.cpp, COmnara_Requests.cpp,
// COmnTileSet.cpp and CResVRamTile.cpp take this file's place): the least of the viewport's
// drawing and tile requests, and of a tile layer, that the rest of the viewport and the area's
// render need to build and run. The area render's calls are recorded in CStandInLog as the
// stand-in viewport recorded them.
#include "COmnara.h"

#include "CStandInLog.h"
#include "CTessel.h"
#include "COmnTileSet_Shim.h"

// Nothing is drawn. The call is logged with its scroll direction, the mode and the current view
// position are kept in the viewport, and the caller gets the preset m_nRenderAnswer.
INT COmnara::Render(CVidMode* pMode, INT /*nSurface*/, LONG nScrollDirection, CVisibilityMap* /*pVisibilityMap*/)
{
    CStandInLog::Add("COmnara::Render %ld", static_cast<long>(nScrollDirection));
    pVidMode = pMode;
    INT x;
    INT y;
    GetViewPosition(x, y);
    nCurrentX = x;
    nCurrentY = y;
    return m_nRenderAnswer;
}

BOOL COmnara::ReleaseVRamTiles()
{
    // The rectangle is only forgotten here, with no tile set touched. The result still tells
    // whether one was held.
    if (rVRamTiles.left < 0) {
        return FALSE;
    }
    rVRamTiles.SetRect(-1, -1, -1, -1);
    return TRUE;
}

// Just the bookkeeping of a request: the corners are stored as given, and the mask is 1 whatever
// the area's flags.
void COmnara::RequestTiles(INT x1, INT y1, INT x2, INT y2)
{
    CancelRequestedTiles(nRequestMask);
    nRequestMask = 1;
    nRequestScrollDir = 0;
    rRequestedTiles.SetRect(x1, y1, x2, y2);
}

BOOL COmnara::CancelRequestedTiles(BYTE /*nMask*/)
{
    // All four corners must be -1 to mean none, because RequestTiles stores corners unclamped and
    // a single one may be -1.
    if (rRequestedTiles.left == -1 && rRequestedTiles.top == -1 && rRequestedTiles.right == -1
        && rRequestedTiles.bottom == -1) {
        return FALSE;
    }
    rRequestedTiles.SetRect(-1, -1, -1, -1);
    nRequestScrollDir = 0;
    return TRUE;
}

void COmnara::EndTextScreen()
{
    bTextScreen = 0;
    dwTextScreenEnd = 0xFFFFFFFF;
    nTextScreenRequests = 0;
}

void COmnara::ApplyLighting() { CStandInLog::Add("COmnara::ApplyLighting"); }

void COmnara::RenderOverlays(CVidMode* /*pMode*/, INT /*nSurface*/, CSearchBitmap* /*pSearch*/)
{
    CStandInLog::Add("COmnara::RenderOverlays");
}

void COmnara::FadeFill(CVidMode* /*pMode*/, INT /*nSurface*/, DWORD colour, BYTE intensity)
{
    // Colour 0x00FF00 at intensity 128 is logged as "COmnara::FadeFill 00FF00 128". The cast makes
    // the argument fit %lX however DWORD is defined.
    CStandInLog::Add("COmnara::FadeFill %06lX %d", static_cast<unsigned long>(colour), intensity);
}

void COmnara::ResetTileCache() { CStandInLog::Add("COmnara::ResetTileCache"); }

void COmnara::DrawEllipse(const CPoint& ptCentre, LONG nRadiusX, LONG nRadiusY, DWORD colour)
{
    CStandInLog::Add("COmnara::DrawEllipse %ld %ld %ld %ld %06lX", static_cast<long>(ptCentre.x),
        static_cast<long>(ptCentre.y), static_cast<long>(nRadiusX), static_cast<long>(nRadiusY),
        static_cast<unsigned long>(colour));
}

void COmnara::DrawRect(const CPoint& pt1, const CPoint& pt2, DWORD colour)
{
    CStandInLog::Add("COmnara::DrawRect %ld %ld %ld %ld %06lX", static_cast<long>(pt1.x), static_cast<long>(pt1.y),
        static_cast<long>(pt2.x), static_cast<long>(pt2.y), static_cast<unsigned long>(colour));
}

// ---- the tile layer ----

BOOL COmnTileSet::Load(DWORD nLocator, const CResRef& name, DWORD nLocator2, const CResRef& name2)
{
    // The old tiles go first, so a load that fails leaves the layer empty.
    FreeTiles();
    DWORD nCount = 0;
    if (g_pTessel != nullptr) {
        // When there is a second locator, its resource gives the count, and the loop below uses
        // that count for both tiles of each pair.
        nCount = nLocator2 == 0 ? g_pTessel->cDimm.GetNumTiles(nLocator, name, CResTile::TILE_RES_TYPE)
                                : g_pTessel->cDimm.GetNumTiles(nLocator2, name2, CResTile::TILE_RES_TYPE);
    }
    // A count of 0x4000 (16384) still passes. Without g_pTessel the count stays 0 and the load is
    // refused.
    if (nLocator2 == 0xFFFFFFFF || nCount < 1 || nCount > 0x4000) {
        return FALSE;
    }
    pTiles = new CResVRamTile*[nCount];
    nTiles = static_cast<INT>(nCount);
    for (DWORD i = 0; i < nCount; i++) {
        CResVRamTile* pTile = new CResVRamTile();
        pTile->m_resRef = name;
        // IDs run on from the locator: with 100, tile 3 gets 103. The secondary tile adds the same
        // i to its own locator, which keeps the pairs aligned.
        pTile->SetID(nLocator + i);
        if (nLocator2 != 0) {
            pTile->pSecondary = new CResTile();
            pTile->pSecondary->m_resRef = name2;
            pTile->pSecondary->SetID(nLocator2 + i);
        }
        pTiles[i] = pTile;
    }
    return TRUE;
}

void COmnTileSet::FreeTiles()
{
    for (INT i = 0; i < nTiles; i++) {
        if (pTiles[i] != nullptr) {
            // Both resources are dumped while the tile still exists. The secondary is not deleted
            // here because the tile's destructor does that.
            pTiles[i]->Dump(TRUE);
            if (pTiles[i]->pSecondary != nullptr) {
                pTiles[i]->pSecondary->Dump(TRUE);
            }
            delete pTiles[i];
        }
    }
    delete[] pTiles;
    pTiles = nullptr;
    // With the count at 0 and the pointer null, another call does nothing.
    nTiles = 0;
}
