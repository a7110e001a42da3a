// CVidOmn: drawing the software pointer (see the header).
#include "CVidOmn.h"

#include <algorithm>
#include <cstring>

#include "CResCell.h"
#include "CResHelper.h"
#include "CTessel.h"
#include "VidFrameWriter.h"

namespace {

const WORD BAM_TYPE = 1000;

BOOL IsEmpty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// TEMPORARY: the pointer's BAM, demanded for the time of one drawing, until the sprite cell
// holds it.
class CPointerBam {
public:
    explicit CPointerBam(const CString& sName)
        : m_pCell(NULL)
    {
        m_helper.SetResRef(CResRef(sName), FALSE, FALSE);
        CResCell* pCell = m_helper.GetRes();
        if (pCell != NULL && pCell->Demand() != NULL) {
            m_pCell = pCell;
        } else if (pCell != NULL) {
            pCell->Release();
        }
    }
    ~CPointerBam()
    {
        if (m_pCell != NULL) {
            m_pCell->Release();
        }
    }
    CPointerBam(const CPointerBam&) = delete;
    CPointerBam& operator=(const CPointerBam&) = delete;

    CResCell* Cell() const { return m_pCell; }
    const BAMFRAMEENTRY* Frame() const { return (m_pCell != NULL) ? m_pCell->GetFrame(0, 0) : NULL; }

private:
    CResHelper<CResCell, BAM_TYPE> m_helper;
    CResCell* m_pCell;
};

} // namespace

BOOL CVidOmn::RenderPointer(INT nSurface)
{
    CTessel* pApp = g_pTessel;
    if (pApp == NULL) {
        return FALSE;
    }
    if (pApp->cVideo.Is3dAccelerated()) {
        // TEMPORARY: the OpenGL pointer comes with the OpenGL path.
        return TRUE;
    }
    pApp->m_csPointer.Lock();
    const BOOL bDrawn = pApp->m_bPointerDrawn;
    pApp->m_csPointer.Unlock();
    if (bDrawn) {
        return FALSE; // already drawn at this position
    }

    m_csPointer.Lock();
    const BOOL bPointer = m_pPointer != NULL;
    const INT nNumber = m_nPointerNumber;
    m_csPointer.Unlock();
    if (!m_bPointerInWindow || !bPointer || !m_bPointerVisible) {
        m_bPointerSaved = FALSE;
        return FALSE;
    }

    pApp->m_csPointer.Lock();
    pApp->m_bPointerDrawn = TRUE;
    const POINT pt = pApp->m_ptPointer;
    pApp->m_csPointer.Unlock();
    const RECT rClip = { 0, 0, static_cast<LONG>(SCREENWIDTH), static_cast<LONG>(SCREENHEIGHT) };

    // The background of the last place goes back first.
    LPDIRECTDRAWSURFACE pTarget = SurfaceAt(nSurface);
    LPDIRECTDRAWSURFACE pSave = SurfaceAt(CVIDOMN_SURFACE_POINTERSAVE);
    if (m_bPointerSaved && !IsEmpty(m_rPointer) && pTarget != NULL && pSave != NULL) {
        RECT rSource = { 0, 0, m_rPointer.right - m_rPointer.left, m_rPointer.bottom - m_rPointer.top };
        RetryBltFast(pTarget, static_cast<DWORD>(m_rPointer.left), static_cast<DWORD>(m_rPointer.top), pSave,
            &rSource, DDBLTFAST_WAIT, TRUE);
    }

    m_bPointerSaved = TRUE;
    m_csPointer.Lock();
    SavePointerBackground(nSurface, pt.x, pt.y, rClip, nNumber > 0, &m_rPointer);
    RenderPointerCell(nSurface, nNumber, pt.x, pt.y, rClip);
    m_csPointer.Unlock();
    return TRUE;
}

BOOL CVidOmn::RenderPointerFront()
{
    // Nothing can be drawn on the shown picture between presents: the pointer moves with each
    // present, as with m_bPointerFlipOnly.
    return TRUE;
}

void CVidOmn::SavePointerBackground(
    INT nSurface, LONG x, LONG y, const RECT& rClip, BOOL bNumber, RECT* pRect)
{
    *pRect = { 0, 0, 0, 0 };
    CPointerBam bam(m_sPointerResRef);
    const BAMFRAMEENTRY* pFrame = bam.Frame();
    if (pFrame == NULL) {
        return;
    }
    RECT r;
    r.left = x - pFrame->nCenterX;
    r.top = y - pFrame->nCenterY;
    r.right = r.left + pFrame->nWidth;
    r.bottom = r.top + pFrame->nHeight;
    if (bNumber) {
        // Room for the digits.
        r.right = std::max<LONG>(r.right, x + 16);
        r.bottom = std::max<LONG>(r.bottom, y + 16);
    }
    r.left = std::max(r.left, rClip.left);
    r.top = std::max(r.top, rClip.top);
    r.right = std::min(r.right, rClip.right);
    r.bottom = std::min(r.bottom, rClip.bottom);
    if (IsEmpty(r)) {
        return;
    }
    LPDIRECTDRAWSURFACE pSource = SurfaceAt(nSurface);
    LPDIRECTDRAWSURFACE pSave = SurfaceAt(CVIDOMN_SURFACE_POINTERSAVE);
    if (pSource == NULL || pSave == NULL) {
        return;
    }
    RetryBltFast(pSave, 0, 0, pSource, &r, DDBLTFAST_WAIT, TRUE);
    *pRect = r;
}

void CVidOmn::RenderPointerCell(INT nSurface, INT nNumber, LONG x, LONG y, const RECT& rClip)
{
    CPointerBam bam(m_sPointerResRef);
    const BAMFRAMEENTRY* pFrame = bam.Frame();
    if (pFrame == NULL) {
        return;
    }
    const LONG nCenterX = pFrame->nCenterX;
    const LONG nCenterY = pFrame->nCenterY;
    const LONG nWidth = pFrame->nWidth;
    const LONG nHeight = pFrame->nHeight;
    const RGBQUAD* pPalette = bam.Cell()->GetPalette();

    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    if (!LockSurface(nSurface, &desc, NULL)) {
        return;
    }
    DrawCellFrame(*this, *bam.Cell(), 0, x, y, pPalette, desc, rClip);

    if (nNumber > 0) {
        // The digits take the pointer's palette.
        CPointerBam digits(CString("NUMBER"));
        if (digits.Cell() != NULL) {
            const LONG dx = std::max<LONG>(9, nWidth - nCenterX - 7);
            const LONG dy = std::max<LONG>(9, nHeight - nCenterY - 7);
            LONG px = x + dx;
            const LONG py = y + dy;
            INT n = nNumber;
            while (n > 0 && px >= x - nCenterX) {
                const WORD nDigit = static_cast<WORD>(n % 10);
                n /= 10;
                DrawCellFrame(*this, *digits.Cell(), nDigit, px, py, pPalette, desc, rClip);
                px -= 5;
            }
        }
    }
    UnLockSurface(nSurface, desc.lpSurface);
}
