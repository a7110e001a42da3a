// The paper dolls' exported part bitmaps and their cache (see PaperDollBitmaps.h).
#include "PaperDollBitmaps.h"

#include <cstring>

#include "CDimm.h"
#include "COmnGame.h"
#include "CResHelper.h"
#include "CResPLT.h"
#include "CResRef.h"
#include "CTessel.h"
#include "CVidPalette.h"
#include "TsAssert.h"

namespace {

// Keeps track of which part bitmaps of the paper dolls are up to date and writes new ones. Export
// recolours a part with the palette's range colours into the game's temporary save directory and,
// on success, records name and colours in the game's tables. IsCurrent compares a request with
// that record, so a part needs exporting again after either changes.
constexpr WORD RES_TYPE_BITMAP = 1;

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
    // Range colours are what gets exported and recorded, so a palette of another type is turned
    // away before anything is loaded.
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
            // The record changes after a successful export alone; a failed one leaves the old name
            // and colours, and IsCurrent stays false for the new request.
            game.m_asPaperDollNames[nEntry] = sName;
            memcpy(game.m_aPaperDollColors[nEntry], palette.m_rangeColors, CVidPalette::NUM_RANGES);
            bExported = TRUE;
        }
        pPlt->Release();
    }
    return bExported;
}

} // namespace PaperDollBitmaps
