// The paper dolls' exported part bitmaps and their cache (see PaperDollBitmaps.h).
#include "PaperDollBitmaps.h"

#include <cstring>

#include "CDimm.h"
#include "COmnGame.h"
#include "CResHelper.h"
#include "CResPLT.h"
#include "CResRef.h"
#include "CTavrelTessel.h"
#include "CTessel.h"
#include "CUIControlButton.h"
#include "CUIPanel.h"
#include "CVidBitmap.h"
#include "CVidCell.h"
#include "CVidPalette.h"
#include "TsAssert.h"

namespace {

constexpr WORD RES_TYPE_BITMAP = 1;
constexpr int DOLL_WIDTH = 128;
constexpr int DOLL_HEIGHT = 160;
// The pictures are stored as an upper and a lower half; the lower one is drawn this far down.
constexpr int DOLL_LOWER_OFFSET = 80;
constexpr DWORD DOLL_BITMAP_FLAGS = 5;
constexpr DWORD DOLL_CELL_FLAGS = 4;
const char* const BODY_BITMAP = "PpDollBo";

BOOL IsEntry(INT nEntry)
{
    return nEntry >= 0 && nEntry < COmnGame::PAPER_DOLL_PARTS;
}

} // namespace

namespace PaperDollBitmaps {

BOOL IsCurrent(const COmnGame& game, INT nEntry, const CString& sName, const CVidPalette& palette)
{
    TESSEL_ASSERT(IsEntry(nEntry));
    return IsEntry(nEntry) && sName == game.m_asPaperDollNames[nEntry]
        && memcmp(palette.m_rangeColors, game.m_aPaperDollColors[nEntry], CVidPalette::NUM_RANGES) == 0;
}

BOOL Export(COmnGame& game, INT nEntry, const CString& sName, const CVidPalette& palette,
    const char* szBitmap, BOOL bRequest)
{
    TESSEL_ASSERT(IsEntry(nEntry));
    if (!IsEntry(nEntry) || palette.m_nType != CVidPalette::TYPE_RANGE || g_pTessel == nullptr) {
        return FALSE;
    }
    // The export writes through the bitmap's key entry: without one the part is drawn from its
    // cell.
    if (g_pTessel->cDimm.GetResID(CResRef(szBitmap), RES_TYPE_BITMAP) == 0xFFFFFFFF) {
        return FALSE;
    }
    CResHelper<CResPLT, CResPLT::PLT_RES_TYPE> plt;
    plt.SetResRef(CResRef(sName), bRequest, FALSE);
    CResPLT* pPlt = plt.GetRes();
    BOOL bExported = FALSE;
    if (pPlt != nullptr && pPlt->Demand() != nullptr) {
        if (pPlt->ExportToBitmap(game.m_sTempSaveDir, CString(szBitmap), palette.m_rangeColors)) {
            game.m_asPaperDollNames[nEntry] = sName;
            memcpy(game.m_aPaperDollColors[nEntry], palette.m_rangeColors, CVidPalette::NUM_RANGES);
            bExported = TRUE;
        }
        pPlt->Release();
    }
    return bExported;
}

BOOL GetDrawArea(const CUIControlButton& button, RECT& rDoll, RECT& rClip)
{
    const BOOL bDouble = button.IsDoubleSize();
    const RECT rScreen = button.GetScreenRect();
    rDoll = { rScreen.left, rScreen.top, rScreen.left + (bDouble ? 2 * DOLL_WIDTH : DOLL_WIDTH),
        rScreen.top + (bDouble ? 2 * DOLL_HEIGHT : DOLL_HEIGHT) };
    return IntersectRect(&rClip, &rDoll, &button.m_rClip);
}

void DrawBitmap(const char* szBitmap, BOOL bDouble, const RECT& rDoll, const RECT& rClip)
{
    CVidBitmap bitmap(CResRef(szBitmap), bDouble);
    bitmap.Render(0, rDoll.left, rDoll.top, CRect(rClip), DOLL_BITMAP_FLAGS, FALSE);
}

void DrawCellHalf(CVidCell& cell, BOOL bLower, BOOL bDouble, const RECT& rDoll, const RECT& rClip)
{
    const int nLower = bLower ? (bDouble ? 2 * DOLL_LOWER_OFFSET : DOLL_LOWER_OFFSET) : 0;
    cell.SetSequence(0);
    cell.SetFrame(bLower ? 2 : 0);
    cell.Render(0, rDoll.left, rDoll.top + nLower, rClip, nullptr, 0, DOLL_CELL_FLAGS, -1);
}

BOOL DrawBody(CUIControlButton& button, CVidCell& cell, const CString& sName)
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr) {
        return FALSE;
    }
    const CVidPalette& palette = cell.m_cPalette;
    const INT nBody = COmnGame::PAPER_DOLL_BODY;
    const BOOL bBitmap = IsCurrent(*pGame, nBody, sName, palette)
        || Export(*pGame, nBody, sName, palette, BODY_BITMAP, TRUE);

    CVidMode* pVidMode = g_pTessel != nullptr ? g_pTessel->GetCurrentVideoMode() : nullptr;
    TESSEL_ASSERT(pVidMode != NULL && button.m_pPanel != NULL);
    RECT rDoll;
    RECT rClip;
    if (!GetDrawArea(button, rDoll, rClip)) {
        return TRUE;
    }
    const BOOL bDouble = button.IsDoubleSize();
    if (bBitmap) {
        DrawBitmap(BODY_BITMAP, bDouble, rDoll, rClip);
    } else {
        DrawCellHalf(cell, FALSE, bDouble, rDoll, rClip);
        DrawCellHalf(cell, TRUE, bDouble, rDoll, rClip);
    }
    return TRUE;
}

} // namespace PaperDollBitmaps
