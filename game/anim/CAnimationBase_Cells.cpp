// CAnimationBase: the cell helpers every family uses to bind, release and draw its BAM cells, the
// colour ranges of its palettes, its fault lines and its variant sound names (see the header).
#include "CAnimationBase.h"

#include <algorithm>
#include <cstring>

#include "COmnGame.h"
#include "COmnara.h"
#include "CResBitmap.h"
#include "CTavrelTessel.h"
#include "CVidCell.h"
#include "CVidPalette.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "afx/CSize.h"
#include "win32/Random.h"

namespace {

// The game's colour gradient image, or NULL without a game object.
CVidBitmap* GradientImage()
{
    if (g_pTavrelTessel == NULL) {
        return NULL;
    }
    COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
    return (pGame != NULL) ? &pGame->m_rgbMasterBitmap : NULL;
}

// A cell's image held over a check and the draw that follows it: the image's tables are read by
// the first demand and kept until the hold ends, where each step alone would read them again.
class CImageHold {
public:
    explicit CImageHold(CVidCell& cell)
        : m_pRes(cell.m_cResCell.GetRes())
    {
        if (m_pRes != NULL) {
            m_pRes->Demand();
        }
    }
    ~CImageHold()
    {
        if (m_pRes != NULL) {
            m_pRes->Release();
        }
    }
    CImageHold(const CImageHold&) = delete;
    CImageHold& operator=(const CImageHold&) = delete;

private:
    CResCell* const m_pRes;
};

} // namespace

void CAnimationBase::BindCell(CVidCell& cell, const CString& name, BOOL bLog)
{
    const CResRef resRef(name);
    if (cell.m_cResCell.GetResRef() == resRef) {
        return; // bound already (or empty and asked to be empty)
    }
    // A rebound image goes on where the old one was (armour changes while walking).
    const WORD nSequence = cell.m_nCurrentSequence;
    const SHORT nFrame = cell.m_nCurrentFrame;
    const BOOL bKnownMissing
        = std::find(m_missingCellNames.begin(), m_missingCellNames.end(), resRef) != m_missingCellNames.end();
    // A name found missing before leaves the cell empty without a second look-up.
    cell.SetResRef(bKnownMissing ? CResRef() : resRef, FALSE);
    cell.m_nCurrentSequence = nSequence;
    cell.m_nCurrentFrame = nFrame;
    if (!bKnownMissing && !resRef.IsEmpty() && cell.m_cResCell.GetRes() == NULL) {
        m_missingCellNames.push_back(resRef);
        if (bLog && g_bLoggingOn) {
            g_logLine.Format("Could Not Find Resource: %s.BAM (animation 0x%04X)\n",
                static_cast<LPCSTR>(resRef.GetResRefStr()), static_cast<unsigned>(m_animationID));
            LogWrite(&g_errFile, &g_logLine);
            LogFlush(&g_errFile);
        }
    }
}

void CAnimationBase::ReleaseCell(CVidCell& cell)
{
    CResCell* pRes = cell.m_cResCell.GetRes();
    if (pRes != NULL && cell.m_cResCell.m_bRequested) {
        pRes->CancelRequest();
        cell.m_cResCell.m_bRequested = FALSE;
    }
}

void CAnimationBase::LogDataFault(const char* what, DWORD value) const
{
    if (g_bLoggingOn) {
        g_logLine.Format("Animation 0x%04X: %s: %u (0x%X)\n", static_cast<unsigned>(m_animationID), what,
            static_cast<unsigned>(value), static_cast<unsigned>(value));
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
    }
}

void CAnimationBase::SetPaletteRange(CVidPalette& palette, INT range, BYTE colour)
{
    CVidBitmap* pGradients = GradientImage();
    if (pGradients == NULL) {
        palette.m_rangeColors[range] = colour;
        return;
    }
    palette.SetRange(range, colour, *pGradients);
}

void CAnimationBase::ApplyColorRanges(CVidPalette& palette, const BYTE* colorRangeValues)
{
    for (INT i = 0; i < CVidPalette::NUM_RANGES; i++) {
        SetPaletteRange(palette, i, colorRangeValues[i]);
    }
}

BOOL CAnimationBase::IsCellAtFirstFrame(const CVidCell& constCell)
{
    CVidCell& cell = const_cast<CVidCell&>(constCell); // the header queries are not const
    const SHORT nFrame = cell.m_nCurrentFrame;
    if (cell.m_cResCell.GetRes() == NULL) {
        return nFrame == 0;
    }
    const WORD nSequences = cell.GetNumberSequences(FALSE);
    WORD nSequence = cell.m_nCurrentSequence;
    if (nSequence >= nSequences) {
        nSequence = 0;
    }
    const INT nLength = (nSequences > 0) ? cell.GetSequenceLength(nSequence, FALSE) : 0;
    if (nLength <= 0) {
        return nFrame == 0;
    }
    INT nResolved;
    if (cell.m_bLoop) {
        nResolved = nFrame % nLength;
        if (nResolved < 0) {
            nResolved += nLength;
        }
    } else {
        nResolved = std::clamp<INT>(nFrame, 0, nLength - 1);
    }
    return nResolved == 0;
}

BOOL CAnimationBase::IsCellDrawable(CVidCell& cell)
{
    CResCell* pRes = cell.m_cResCell.GetRes();
    if (pRes == NULL) {
        return FALSE;
    }
    if (cell.m_pFrame != NULL) {
        return TRUE; // a draw in progress holds its frame
    }
    // An empty cycle has no frame of its own (the BAM's frame table may still answer one of
    // another cycle): the cycle the draw would resolve to must hold frames.
    const WORD nSequences = CellCycleCount(cell);
    const WORD nSequence = (cell.m_nCurrentSequence < nSequences) ? cell.m_nCurrentSequence : 0;
    if (nSequences == 0 || CellCycleLength(cell, nSequence) <= 0) {
        return FALSE;
    }
    if (!cell.GetFrame(FALSE)) {
        return FALSE; // GetFrame gave its demand back
    }
    // Only the answer was wanted: the draw fetches the frame again (the sequence and frame are
    // now in range, so it finds the same one).
    cell.m_pFrame = NULL;
    pRes->Release();
    return TRUE;
}

BOOL CAnimationBase::DrawCell(
    COmnara* pViewport, CVidCell* pCell, const POINT& center, DWORD dwFlags, INT nTransparency)
{
    TESSEL_ASSERT(pViewport != NULL);
    if (pViewport == NULL || pCell == NULL) {
        return FALSE;
    }
    const CImageHold hold(*pCell);
    if (!IsCellDrawable(*pCell)) {
        return FALSE;
    }
    return pViewport->FXRender(pCell, center.x, center.y, dwFlags, nTransparency);
}

char* CAnimationBase::NewVariantSoundName(const char* szStem, INT nVariants)
{
    char* szName = new char[8];
    std::memset(szName, 0, 8);
    size_t nLength = 0;
    while (nLength < 6 && szStem != NULL && szStem[nLength] != '\0' && szStem[nLength] != ' ') {
        szName[nLength] = szStem[nLength];
        nLength++;
    }
    const INT nVariant = (nVariants > 0) ? (rand() * nVariants) >> 15 : 0;
    if (nVariant != nVariants - 1 && nVariants > 0) {
        szName[nLength] = static_cast<char>('a' + nVariant);
    }
    return szName;
}

COLORREF CAnimationBase::DarkenedTint(COLORREF rgbCell, COLORREF rgbLight)
{
    COLORREF result = 0;
    for (INT nShift = 0; nShift <= 16; nShift += 8) {
        const INT nCell = static_cast<INT>((rgbCell >> nShift) & 0xFF);
        const INT nLight = static_cast<INT>((rgbLight >> nShift) & 0xFF);
        result |= static_cast<COLORREF>(std::max(0, nCell - (255 - nLight))) << nShift;
    }
    return result;
}

WORD CAnimationBase::CellCycleCount(CVidCell& cell)
{
    if (cell.m_cResCell.GetRes() == NULL) {
        return 0;
    }
    return cell.GetNumberSequences(FALSE);
}

INT CAnimationBase::CellCycleLength(CVidCell& cell, WORD cycle)
{
    if (cell.m_cResCell.GetRes() == NULL) {
        return 0;
    }
    return cell.GetSequenceLength(cycle, FALSE);
}

SHORT CAnimationBase::RandomCellFrame(CVidCell& cell)
{
    const INT nFrames = CellCycleLength(cell, cell.m_nCurrentSequence);
    return static_cast<SHORT>((rand() * nFrames) >> 15);
}

BOOL CAnimationBase::GetGradientColor(INT nRow, INT nColumn, COLORREF& rgb)
{
    CVidBitmap* pGradients = GradientImage();
    if (pGradients == NULL || nRow < 0 || nColumn < 0) {
        return FALSE;
    }
    CSize size(0, 0);
    RGBQUAD colour {};
    // One demand around both reads: the size check keeps the pixel read inside the picture.
    if (pGradients->m_resBitmap.GetRes() == NULL || pGradients->m_resBitmap.GetRes()->Demand() == NULL) {
        if (pGradients->m_resBitmap.GetRes() != NULL) {
            pGradients->m_resBitmap.GetRes()->Release();
        }
        return FALSE;
    }
    BOOL bFound = FALSE;
    if (pGradients->GetImageDimensions(size, TRUE) && nColumn < size.cx && nRow < size.cy
        && pGradients->GetPixelColor(colour, nColumn, nRow, TRUE)) {
        rgb = RGB(colour.rgbRed, colour.rgbGreen, colour.rgbBlue);
        bFound = TRUE;
    }
    pGradients->m_resBitmap.GetRes()->Release();
    return bFound;
}
