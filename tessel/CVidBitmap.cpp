// CVidBitmap (see the header): construction, the resource, the pixel queries and Render with its
// clipping. The row writers are in CVidBitmap_Writers.cpp.
#include "CVidBitmap.h"

#include <algorithm>
#include <cstdint>

#include "CTessel.h"
#include "CVidMode.h"
#include "TsAssert.h"
#include "dx/DDraw.h"

namespace {

// Demands the resource unless the caller holds a demand, and gives it back on every way out.
class CBitmapDemand {
public:
    // pRes must not be null, as it is used without a test; the callers check it first. With
    // bDemanded set, the object does nothing and Ok() is TRUE, on the caller's word that a demand
    // is held.
    CBitmapDemand(CResBitmap* pRes, BOOL bDemanded)
        : m_pRes(pRes)
        , m_bOwn(!bDemanded)
        , m_bOk(TRUE)
    {
        if (m_bOwn) {
            m_bOk = m_pRes->Demand() != nullptr;
        }
    }
    ~CBitmapDemand()
    {
        if (m_bOwn) {
            m_pRes->Release();
        }
    }
    // A copy would give the same demand back twice.
    CBitmapDemand(const CBitmapDemand&) = delete;
    CBitmapDemand& operator=(const CBitmapDemand&) = delete;
    BOOL Ok() const { return m_bOk; }

private:
    CResBitmap* m_pRes;
    BOOL m_bOwn;
    BOOL m_bOk;
};

} // namespace

CVidBitmap::CVidBitmap()
    : m_nBitCount(CVIDBITMAP_8BIT)
    , m_bDoubleSize(FALSE)
{
}

CVidBitmap::CVidBitmap(WORD nBitCount)
    : m_nBitCount(nBitCount)
    , m_bDoubleSize(FALSE)
{
}

CVidBitmap::CVidBitmap(const CResRef& cResRef, BOOL bDoubleSize)
    : CVidBitmap(cResRef, bDoubleSize, CVIDBITMAP_8BIT)
{
}

CVidBitmap::CVidBitmap(const CResRef& cResRef, BOOL bDoubleSize, WORD nBitCount)
    : m_nBitCount(nBitCount)
    , m_bDoubleSize(bDoubleSize)
{
    m_resBitmap.SetResRef(cResRef, TRUE, FALSE);
}

CVidBitmap::~CVidBitmap() = default;

void CVidBitmap::SetRes(CResBitmap* pRes)
{
    // The old name is dropped before the pointer is set, so this call acts on the previous
    // resource and not on pRes.
    m_resBitmap.SetResRef(CResRef(), FALSE, FALSE);
    m_resBitmap.m_pRes = pRes;
    m_resBitmap.m_bRequested = FALSE;
}

// 0xFFFF stands for every failure: no resource, a failed demand or a negative count from the
// resource.
WORD CVidBitmap::GetBitCount(BOOL bDemanded)
{
    CResBitmap* pRes = m_resBitmap.GetRes();
    TESSEL_ASSERT(pRes != NULL);
    if (pRes == nullptr) {
        return 0xFFFF;
    }
    CBitmapDemand demand(pRes, bDemanded);
    if (!demand.Ok()) {
        return 0xFFFF;
    }
    const int nBits = pRes->GetBitCount();
    return (nBits < 0) ? static_cast<WORD>(0xFFFF) : static_cast<WORD>(nBits);
}

BOOL CVidBitmap::GetImageDimensions(CSize& size, BOOL bDemanded)
{
    CResBitmap* pRes = m_resBitmap.GetRes();
    TESSEL_ASSERT(pRes != NULL);
    if (pRes == nullptr) {
        return FALSE;
    }
    CBitmapDemand demand(pRes, bDemanded);
    if (!demand.Ok()) {
        return FALSE;
    }
    // With m_bDoubleSize set the request is for the doubled size, the same choice Render makes, so
    // both agree on the image's extent.
    pRes->GetImageSize(size, m_bDoubleSize);
    return TRUE;
}

BOOL CVidBitmap::GetPixelColor(RGBQUAD& colour, int x, int y, BOOL bDemanded)
{
    CResBitmap* pRes = m_resBitmap.GetRes();
    TESSEL_ASSERT(pRes != NULL);
    if (pRes == nullptr) {
        return FALSE;
    }
    CBitmapDemand demand(pRes, bDemanded);
    if (!demand.Ok()) {
        return FALSE;
    }
    pRes->GetPixelColor(x, y, colour, m_bDoubleSize);
    return TRUE;
}

BOOL CVidBitmap::GetPixelValue(BYTE& value, int x, int y, BOOL bDemanded)
{
    TESSEL_ASSERT(m_nBitCount == CVIDBITMAP_8BIT || m_nBitCount == CVIDBITMAP_4BIT);
    CResBitmap* pRes = m_resBitmap.GetRes();
    // The depth tested is the member's, not the resource's: it holds what the constructor was
    // given until Render stores the real one. After a 24-bit image has been rendered, this method
    // returns FALSE.
    if (pRes == nullptr || (m_nBitCount != CVIDBITMAP_8BIT && m_nBitCount != CVIDBITMAP_4BIT)) {
        return FALSE;
    }
    CBitmapDemand demand(pRes, bDemanded);
    if (!demand.Ok()) {
        return FALSE;
    }
    value = pRes->GetPixelIndex(x, y, m_bDoubleSize);
    return TRUE;
}

BYTE CVidBitmap::GetPixelValue(int x, int y, BOOL bDemanded)
{
    BYTE value = 0;
    // A failure gives 0, which is also a valid index; callers that must tell them apart need the
    // other overload.
    return GetPixelValue(value, x, y, bDemanded) ? value : static_cast<BYTE>(0);
}

BOOL CVidBitmap::Render(INT nSurface, INT x, INT y, const CRect& rClip, DWORD dwFlags, BOOL bDemanded)
{
    // The 3D path takes over completely, and nSurface plays no part in it.
    if (g_pTessel != nullptr && g_pTessel->cVideo.Is3dAccelerated()) {
        return Render3d(x, y, rClip, dwFlags, bDemanded);
    }
    CResBitmap* pRes = m_resBitmap.GetRes();
    if (pRes == nullptr || rClip.right <= rClip.left || rClip.bottom <= rClip.top) {
        return FALSE;
    }
    CVidMode* pMode = (g_pTessel != nullptr) ? g_pTessel->GetCurrentVideoMode() : nullptr;
    if (pMode == nullptr) {
        return FALSE;
    }
    CBitmapDemand demand(pRes, bDemanded);
    if (!demand.Ok()) {
        return FALSE;
    }

    const int nBits = pRes->GetBitCount();
    if (nBits != 8 && nBits != 24) {
        return FALSE; // 4-bit bitmaps are data only
    }
    // Stored for GetPixelValue, which goes by this member.
    m_nBitCount = static_cast<WORD>(nBits);
    const BYTE* pData = pRes->GetPixelData(m_bDoubleSize);
    if (pData == nullptr) {
        return FALSE;
    }
    CSize size;
    pRes->GetImageSize(size, m_bDoubleSize);
    // The sums are done in 64 bits so that a position near the limits of INT cannot wrap during
    // the clipping.
    const LONGLONG nBpp = nBits / 8;
    LONGLONG w = size.cx;
    LONGLONG h = size.cy;
    // Rows are padded to a multiple of four bytes. A 24-bit row of 5 pixels takes 15 bytes, so
    // nStride is 16 and nSkip, the bytes to pass over between rows, starts at 1.
    const LONGLONG nStride = (nBpp * w + 3) & ~3ll;
    LONGLONG nSkip = nStride - nBpp * w;

    // The destination rectangle cut to rClip; the stored rows run bottom-up, so the part below
    // the clip is skipped at the start of the data.
    LONGLONG left = x;
    LONGLONG top = y;
    // With y at 90, a height of 20 and rClip.bottom at 100, 10 rows are cut and the data starts 10
    // strides in. The minimum keeps pData within the image when the whole of it lies below the
    // clip.
    const LONGLONG nCutBottom = std::max<LONGLONG>(0, top + h - rClip.bottom);
    if (nCutBottom > 0) {
        pData += std::min(nCutBottom, h) * nStride;
        h -= nCutBottom;
    }
    // The top rows come last in the data, so they are left out by shortening h, and pData stays
    // where it is.
    const LONGLONG nCutTop = std::max<LONGLONG>(0, rClip.top - top);
    h -= nCutTop;
    top += nCutTop;
    const LONGLONG nCutRight = std::max<LONGLONG>(0, left + w - rClip.right);
    w -= nCutRight;
    // Pixels cut at either side are still in the data, so their bytes join the gap. In the 5-pixel
    // row, cutting 2 on the right and 1 on the left makes nSkip 1 + 6 + 3 = 10; with the 6 bytes
    // drawn that is again the stride of 16.
    nSkip += nCutRight * nBpp;
    const LONGLONG nCutLeft = std::max<LONGLONG>(0, rClip.left - left);
    if (nCutLeft > 0 && w > 0) {
        pData += nCutLeft * nBpp;
        nSkip += nCutLeft * nBpp;
    }
    w -= nCutLeft;
    left += nCutLeft;
    // The cuts can exceed the image, so w and h may be negative here. An image outside the clip
    // counts as success.
    if (w <= 0 || h <= 0) {
        return TRUE; // wholly outside the clip: nothing to lock
    }

    // Tested before the lock, so that an unsupported depth cannot leave with the surface still
    // locked. g_pTessel is not null at this point, because pMode came from it.
    const INT nDisplayBits = g_pTessel->cVideo.GetBitsPerPixels();
    if (nDisplayBits != 16 && nDisplayBits != 24 && nDisplayBits != 32) {
        return FALSE;
    }
    // Right and bottom are exclusive, and the clipping has already brought all four edges inside
    // rClip.
    RECT rLock = { static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(left + w),
        static_cast<LONG>(top + h) };
    DDSURFACEDESC desc {};
    // DirectDraw requires the structure's size to be set before the call.
    desc.dwSize = sizeof(desc);
    if (!pMode->LockSurface(nSurface, &desc, &rLock)) {
        return FALSE;
    }
    TESSEL_ASSERT((desc.lPitch & 3) == 0);
    // The data begins with the bottom row, so writing starts at the last row of the locked
    // rectangle: with h at 10 that is 9 pitches down.
    BYTE* pDest = static_cast<BYTE*>(desc.lpSurface) + static_cast<LONGLONG>(desc.lPitch) * (h - 1);
    const CSize drawn(static_cast<int>(w), static_cast<int>(h));
    const LONG lSkip = static_cast<LONG>(nSkip);
    BOOL bResult;
    if (nBits == 8) {
        switch (nDisplayBits) {
        case 16:
            bResult = BltFrom8To16(pDest, desc.lPitch, pData, drawn, lSkip, dwFlags);
            break;
        case 24:
            bResult = Render8To24(pDest, desc.lPitch, pData, drawn, lSkip, dwFlags);
            break;
        default:
            bResult = Render8To32(pDest, desc.lPitch, pData, drawn, lSkip, dwFlags);
            break;
        }
    } else {
        // Mid grey serves as a probe: if it comes back changed, a brightness or contrast setting
        // is active and the effects writers are needed. So they are for any flag in the upper 16
        // bits; otherwise the plain writers do.
        const BOOL bEffects = (dwFlags & 0xFFFF0000u) != 0
            || pMode->ApplyBrightnessContrast(RGB(128, 128, 128)) != RGB(128, 128, 128);
        switch (nDisplayBits) {
        case 16:
            bResult = bEffects ? BltFrom24To16Effects(pDest, desc.lPitch, pData, drawn, lSkip, dwFlags)
                               : BltFrom24To16(pDest, desc.lPitch, pData, drawn, lSkip, dwFlags);
            break;
        case 24:
            bResult = bEffects ? Render24To24Effects(pDest, desc.lPitch, pData, drawn, lSkip, dwFlags)
                               : Render24To24(pDest, desc.lPitch, pData, drawn, lSkip, dwFlags);
            break;
        default:
            bResult = bEffects ? Render24To32Effects(pDest, desc.lPitch, pData, drawn, lSkip, dwFlags)
                               : Render24To32(pDest, desc.lPitch, pData, drawn, lSkip, dwFlags);
            break;
        }
    }
    // Each writer's result is kept in bResult instead of being returned at once, so the surface is
    // unlocked whether the drawing worked or not.
    pMode->UnLockSurface(nSurface, desc.lpSurface);
    return bResult;
}
