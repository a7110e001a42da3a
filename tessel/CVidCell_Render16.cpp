// The sprite cell's 16-bit writers: the four FX writers (plain, translucent shadow, brightest,
// translucent) that write the whole current frame into the locked FX rectangle, and the clipped
// writer of the memory form.
//
// Frame data is either plain (width x height indexes, row after row) or run-length encoded: a
// byte equal to the BAM's compressed colour index is followed by a count n and stands for n + 1
// transparent pixels (a run may go on into the next rows); every other byte is one pixel. Each
// decoder walks the stream once with the destination moving along, counts columns and rows in
// full 16 bits, and stops at the end of the bytes the BAM kind reports for the frame
// (CResCell::GetFrameDataSize), leaving the rest of the frame unwritten. Runs longer than what is
// left of the frame end the frame.
//
// Pixels are read and written with memcpy: rows of the locked surface need not be aligned for a
// 16-bit access (odd pitches, odd frame positions).
#include "CVidCell.h"

#include <cstring>

#include "CResCell.h"
#include "CTessel.h"
#include "CVidMode.h"
#include "CVidPalette.h"
#include "TsAssert.h"

namespace {

// The display mode's 16-bit format as the writers use it.
struct SFormat16 {
    WORD wRMask;
    WORD wGMask;
    WORD wBMask;
    INT nRShift;
    INT nGShift;
    INT nBShift;
    WORD wKey;
};

SFormat16 FormatOf(const CVidMode& mode)
{
    SFormat16 format;
    format.wRMask = static_cast<WORD>(mode.m_dwRBitMask);
    format.wGMask = static_cast<WORD>(mode.m_dwGBitMask);
    format.wBMask = static_cast<WORD>(mode.m_dwBBitMask);
    format.nRShift = mode.m_nRShift & 15;
    format.nGShift = mode.m_nGShift & 15;
    format.nBShift = mode.m_nBShift & 15;
    format.wKey = static_cast<WORD>(mode.m_dwColorKey);
    return format;
}

inline WORD Load16(const BYTE* p)
{
    WORD w;
    memcpy(&w, p, sizeof(w));
    return w;
}

inline void Store16(BYTE* p, WORD w)
{
    memcpy(p, &w, sizeof(w));
}

// The frame of one FX draw, after the common preparation.
struct SFrame {
    const BYTE* pData; // the frame's bytes (null: none)
    DWORD nAvail; // bytes of pData a decoder may read
    DWORD nWidth;
    DWORD nHeight;
    BOOL bRle;
    BYTE nRleIndex; // the compressed colour index
};

// Per-pixel operations of the writers. Each gets the destination pixel and the frame's index.

// Plain writer: the realized value.
struct SOpPlain {
    const DWORD* pTable;
    void operator()(BYTE* pDest, BYTE nIndex) const { Store16(pDest, static_cast<WORD>(pTable[nIndex])); }
};

// Shadow writer, run form: shadow pixels mixed half with the background; the rest written.
struct SOpShadow {
    const DWORD* pTable;
    WORD wShadow; // realized slot 1
    BOOL bShadowOn;
    WORD wAll; // the three masks together
    WORD wLow; // the lowest bit of each mask
    // Each field the mean of the background's and the shadow's, rounded down: a + b is
    // 2 (a & b) + (a ^ b); halving a ^ b without each field's lowest bit keeps every field's
    // bits inside the field.
    WORD Mix(WORD wBack) const
    {
        const DWORD a = wBack & wAll;
        const DWORD b = wShadow & wAll;
        return static_cast<WORD>(((a & b) + (((a ^ b) & ~static_cast<DWORD>(wLow)) >> 1)) & wAll);
    }
    void operator()(BYTE* pDest, BYTE nIndex) const
    {
        if (nIndex == 1 && bShadowOn) {
            Store16(pDest, Mix(Load16(pDest)));
        } else {
            Store16(pDest, static_cast<WORD>(pTable[nIndex]));
        }
    }
};

// Shadow writer, plain form: index 0 skipped, shadow pixels mixed (skipped without shadows).
struct SOpShadowPlain {
    SOpShadow op;
    void operator()(BYTE* pDest, BYTE nIndex) const
    {
        if (nIndex == 0) {
            return;
        }
        if (nIndex == 1) {
            if (op.bShadowOn) {
                Store16(pDest, op.Mix(Load16(pDest)));
            }
            return;
        }
        Store16(pDest, static_cast<WORD>(op.pTable[nIndex]));
    }
};

// Brightest writer: per channel mask the larger of background and frame.
struct SOpBrightest {
    const DWORD* pTable;
    WORD wMasks[3];
    BYTE nSkip; // plain form: the index left out (the compressed colour index); run form: unused
    BOOL bSkip;
    void operator()(BYTE* pDest, BYTE nIndex) const
    {
        if (bSkip && nIndex == nSkip) {
            return;
        }
        const WORD wBack = Load16(pDest);
        const WORD wFront = static_cast<WORD>(pTable[nIndex]);
        WORD wResult = 0;
        for (WORD wMask : wMasks) {
            const WORD a = static_cast<WORD>(wBack & wMask);
            const WORD b = static_cast<WORD>(wFront & wMask);
            wResult = static_cast<WORD>(wResult | (a > b ? a : b));
        }
        Store16(pDest, wResult);
    }
};

// Translucent writer: the key stays the key, every other pixel is mixed channel by channel
// through the translucency table at step nStep (32: the background kept, the table not read).
struct SOpTranslucent {
    const DWORD* pTable;
    const BYTE* pTrans;
    WORD wMasks[3];
    INT nShifts[3];
    WORD wKey;
    DWORD nStep;
    BOOL bWriteKey; // run form: key pixels are written as the key; plain form: left alone
    void operator()(BYTE* pDest, BYTE nIndex) const
    {
        const WORD wFront = static_cast<WORD>(pTable[nIndex]);
        if (wFront == wKey) {
            if (bWriteKey) {
                Store16(pDest, wKey);
            }
            return;
        }
        if (nStep >= 32) {
            return;
        }
        const WORD wBack = Load16(pDest);
        DWORD dwResult = 0;
        for (int i = 0; i < 3; i++) {
            const DWORD d = (static_cast<DWORD>(wBack & wMasks[i]) >> nShifts[i]) & 63;
            const DWORD c = (static_cast<DWORD>(wFront & wMasks[i]) >> nShifts[i]) & 63;
            dwResult |= (static_cast<DWORD>(pTrans[(d << 11) + (c << 5) + nStep]) << nShifts[i]) & wMasks[i];
        }
        Store16(pDest, static_cast<WORD>(dwResult));
    }
};

// Run-length decoding into the FX rectangle: literal pixels go through op, transparent runs are
// skipped (carried into the following rows). Literal pixels are handed over as stretches that
// end at the row's end, at the next run or at the end of the data.
template <class Op> void DecodeRle(const SFrame& frame, BYTE* pDest, LONG lPitch, const Op& opIn)
{
    // A local copy: the pixel stores cannot alias it, so its fields stay in registers.
    const Op op = opIn;
    const BYTE* pSrc = frame.pData;
    const DWORD nAvail = frame.nAvail;
    const DWORD nWidth = frame.nWidth;
    const DWORD nHeight = frame.nHeight;
    const BYTE nRle = frame.nRleIndex;
    DWORD i = 0;
    DWORD x = 0;
    DWORD y = 0;
    BYTE* pRow = pDest;
    while (i < nAvail) {
        if (pSrc[i] == nRle) {
            if (i + 1 >= nAvail) {
                return;
            }
            x += static_cast<DWORD>(pSrc[i + 1]) + 1;
            i += 2;
            while (x >= nWidth) {
                x -= nWidth;
                if (++y >= nHeight) {
                    return;
                }
                pRow += lPitch;
            }
            continue;
        }
        DWORD nSpan = nWidth - x;
        if (nSpan > nAvail - i) {
            nSpan = nAvail - i;
        }
        const void* pRun = memchr(pSrc + i, nRle, nSpan);
        if (pRun != nullptr) {
            nSpan = static_cast<DWORD>(static_cast<const BYTE*>(pRun) - (pSrc + i));
        }
        BYTE* pPixel = pRow + 2 * static_cast<size_t>(x);
        const BYTE* pIndex = pSrc + i;
        for (DWORD k = 0; k < nSpan; k++) {
            op(pPixel + 2 * static_cast<size_t>(k), pIndex[k]);
        }
        i += nSpan;
        x += nSpan;
        if (x == nWidth) {
            x = 0;
            if (++y >= nHeight) {
                return;
            }
            pRow += lPitch;
        }
    }
}

// Plain frames: row after row, every byte through op, up to the end of the data.
template <class Op> void DecodePlain(const SFrame& frame, BYTE* pDest, LONG lPitch, const Op& opIn)
{
    const Op op = opIn;
    const BYTE* pSrc = frame.pData;
    DWORD nLeft = frame.nAvail;
    BYTE* pRow = pDest;
    for (DWORD y = 0; y < frame.nHeight && nLeft > 0; y++) {
        const DWORD n = nLeft < frame.nWidth ? nLeft : frame.nWidth;
        BYTE* pPixel = pRow;
        for (DWORD x = 0; x < n; x++) {
            op(pPixel, pSrc[x]);
            pPixel += 2;
        }
        pSrc += n;
        nLeft -= n;
        if (y + 1 < frame.nHeight) {
            pRow += lPitch;
        }
    }
}

// The plain writer's run form, with the literal stretch written straight from the table.
void DecodeRlePlain(const SFrame& frame, BYTE* pDest, LONG lPitch, const DWORD* pTable)
{
    DecodeRle(frame, pDest, lPitch, SOpPlain { pTable });
}

// The common preparation of the FX writers: the palette installed (unless set) and realized at
// 16 bits, the shadow slot made the key without shadows, the frame's data fetched. FALSE when
// there is no current mode, no frame or no resource.
BOOL Prepare(CVidCell& cell, DWORD dwFlags, CVidMode*& pMode, SFrame& frame)
{
    frame = SFrame {};
    pMode = g_pTessel != nullptr ? g_pTessel->GetCurrentVideoMode() : nullptr;
    CResCell* pRes = cell.m_cResCell.GetRes();
    if (pMode == nullptr || pRes == nullptr || cell.m_pFrame == nullptr) {
        return FALSE;
    }
    if (!cell.m_bPaletteSet) {
        const RGBQUAD* pEntries = pRes->GetPalette();
        if (pEntries == nullptr) {
            return FALSE;
        }
        cell.m_cPalette.SetPalette(const_cast<RGBQUAD*>(pEntries), 256, CVidPalette::TYPE_RESOURCE);
    }
    cell.m_cPalette.Realize(CVidImage::m_realizedPalette, 16, dwFlags, &cell, 255, FALSE);
    if (!cell.m_bShadowOn) {
        CVidImage::m_realizedPalette[1] = pMode->m_dwColorKey;
    }
    frame.pData = pRes->GetFrameData(cell.m_pFrame, cell.m_bDoubleSize, &frame.nAvail);
    frame.nWidth = cell.m_pFrame->nWidth;
    frame.nHeight = cell.m_pFrame->nHeight;
    frame.bRle = pRes->IsFrameCompressed(cell.m_pFrame, cell.m_bDoubleSize);
    frame.nRleIndex = pRes->GetCompressedColor();
    return TRUE;
}

inline BOOL IsEmpty(const SFrame& frame)
{
    return frame.nWidth == 0 || frame.nHeight == 0;
}

} // namespace

BOOL CVidCell::Render16(void* pDest, LONG lPitch, DWORD dwFlags)
{
    CVidMode* pMode;
    SFrame frame;
    if (!Prepare(*this, dwFlags, pMode, frame)) {
        return FALSE;
    }
    if (IsEmpty(frame)) {
        return TRUE;
    }
    // The kind answers no data for a frame whose pixels do not lie inside the BAM (a truncated
    // stream): a crafted file, not a broken invariant, so no assertion.
    if (frame.pData == nullptr) {
        return FALSE;
    }
    BYTE* p = static_cast<BYTE*>(pDest);
    if (frame.bRle) {
        DecodeRlePlain(frame, p, lPitch, m_realizedPalette);
    } else {
        DecodePlain(frame, p, lPitch, SOpPlain { m_realizedPalette });
    }
    return TRUE;
}

BOOL CVidCell::RenderShadow16(void* pDest, LONG lPitch, DWORD dwFlags)
{
    CVidMode* pMode;
    SFrame frame;
    if (!Prepare(*this, dwFlags, pMode, frame)) {
        return FALSE;
    }
    if (IsEmpty(frame) || frame.pData == nullptr) {
        return FALSE;
    }
    const SFormat16 format = FormatOf(*pMode);
    const WORD wAll = static_cast<WORD>(format.wRMask | format.wGMask | format.wBMask);
    const WORD wLow = static_cast<WORD>((format.wRMask & (~format.wRMask + 1))
        | (format.wGMask & (~format.wGMask + 1)) | (format.wBMask & (~format.wBMask + 1)));
    SOpShadow op { m_realizedPalette, static_cast<WORD>(m_realizedPalette[1]), m_bShadowOn ? TRUE : FALSE,
        wAll, wLow };
    BYTE* p = static_cast<BYTE*>(pDest);
    if (frame.bRle) {
        DecodeRle(frame, p, lPitch, op);
    } else {
        DecodePlain(frame, p, lPitch, SOpShadowPlain { op });
    }
    return TRUE;
}

BOOL CVidCell::RenderBrightest16(void* pDest, LONG lPitch, DWORD dwFlags)
{
    CVidMode* pMode;
    SFrame frame;
    if (!Prepare(*this, dwFlags, pMode, frame)) {
        return FALSE;
    }
    if (IsEmpty(frame)) {
        return TRUE;
    }
    if (frame.pData == nullptr) {
        return FALSE;
    }
    const SFormat16 format = FormatOf(*pMode);
    SOpBrightest op { m_realizedPalette, { format.wRMask, format.wGMask, format.wBMask }, frame.nRleIndex,
        frame.bRle ? FALSE : TRUE };
    BYTE* p = static_cast<BYTE*>(pDest);
    if (frame.bRle) {
        DecodeRle(frame, p, lPitch, op);
    } else {
        DecodePlain(frame, p, lPitch, op);
    }
    return TRUE;
}

BOOL CVidCell::RenderTranslucent16(void* pDest, LONG lPitch, DWORD dwFlags, INT nTransVal)
{
    TESSEL_ASSERT(nTransVal <= 256);
    // Callers assert nTransVal >= 0; a negative value would index before the table: opaque.
    const DWORD nStep = nTransVal > 0 ? static_cast<DWORD>(nTransVal) >> 3 : 0;
    if (m_pTransTable.load() == nullptr && !InitTransTable()) {
        return FALSE;
    }
    CVidMode* pMode;
    SFrame frame;
    if (!Prepare(*this, dwFlags, pMode, frame)) {
        return FALSE;
    }
    if (IsEmpty(frame)) {
        return TRUE;
    }
    if (frame.pData == nullptr) {
        return FALSE;
    }
    const BYTE* pTrans = m_pTransTable.load();
    if (pTrans == nullptr) {
        return FALSE;
    }
    const SFormat16 format = FormatOf(*pMode);
    SOpTranslucent op { m_realizedPalette, pTrans, { format.wRMask, format.wGMask, format.wBMask },
        { format.nRShift, format.nGShift, format.nBShift }, format.wKey, nStep, frame.bRle };
    BYTE* p = static_cast<BYTE*>(pDest);
    if (frame.bRle) {
        DecodeRle(frame, p, lPitch, op);
    } else {
        DecodePlain(frame, p, lPitch, op);
    }
    return TRUE;
}

BOOL CVidCell::RenderClipped16(void* pSurface, LONG lPitch, const POINT* ptPos, const RECT* rClip,
    DWORD /*dwFlags*/, const POINT* ptSource)
{
    if (!(ptSource->x >= 0 && ptSource->y >= 0)) {
        AssertionFailed(__LINE__, __FILE__, "ptSource.x >= 0 && ptSource.y >= 0", nullptr);
    }
    if (!(rClip->top >= 0 && rClip->top <= rClip->bottom && rClip->left >= 0
            && rClip->left <= rClip->right)) {
        AssertionFailed(__LINE__, __FILE__,
            "rClip.top >= 0 && rClip.top <= rClip.bottom && rClip.left >= 0 && rClip.left <= rClip.right",
            nullptr);
    }
    CResCell* pRes = m_cResCell.GetRes();
    if (pRes == nullptr || m_pFrame == nullptr) {
        return FALSE;
    }
    const LONGLONG nWidth = m_pFrame->nWidth;
    const LONGLONG nHeight = m_pFrame->nHeight;
    // Frame column fx lands at column x0 + fx, row fy at row y0 + fy.
    const LONGLONG x0 = static_cast<LONGLONG>(ptPos->x) - ptSource->x;
    const LONGLONG y0 = static_cast<LONGLONG>(ptPos->y) - ptSource->y;
    // The visible window in frame coordinates: columns [fx0, fx1), rows [fy0, fy1).
    LONGLONG fx0 = ptSource->x;
    LONGLONG fy0 = ptSource->y;
    if (rClip->left - x0 > fx0) {
        fx0 = rClip->left - x0;
    }
    if (rClip->top - y0 > fy0) {
        fy0 = rClip->top - y0;
    }
    const LONGLONG fx1 = rClip->right - x0 < nWidth ? rClip->right - x0 : nWidth;
    const LONGLONG fy1 = rClip->bottom - y0 < nHeight ? rClip->bottom - y0 : nHeight;
    if (fx0 >= fx1 || fy0 >= fy1) {
        return TRUE;
    }
    DWORD nAvail = 0;
    const BYTE* pData = pRes->GetFrameData(m_pFrame, m_bDoubleSize, &nAvail);
    if (pData == nullptr) {
        return TRUE;
    }
    const BYTE nRle = pRes->GetCompressedColor();
    const DWORD* pTable = m_realizedPalette;
    BYTE* pBase = static_cast<BYTE*>(pSurface);
    // The destination of frame pixel (fx0, fy) for a visible row fy; every pixel written lies
    // inside rClip, where the caller may write.
    auto rowStart = [&](LONGLONG fy) {
        return pBase + static_cast<ptrdiff_t>(y0 + fy) * lPitch + 2 * static_cast<ptrdiff_t>(x0 + fx0);
    };

    if (!pRes->IsFrameCompressed(m_pFrame, m_bDoubleSize)) {
        for (LONGLONG fy = fy0; fy < fy1; fy++) {
            const ULONGLONG nFirst = static_cast<ULONGLONG>(fy * nWidth + fx0);
            if (nFirst >= nAvail) {
                break;
            }
            ULONGLONG nEnd = static_cast<ULONGLONG>(fy * nWidth + fx1);
            if (nEnd > nAvail) {
                nEnd = nAvail;
            }
            BYTE* pPixel = rowStart(fy);
            for (ULONGLONG i = nFirst; i < nEnd; i++, pPixel += 2) {
                if (pData[i] != nRle) {
                    Store16(pPixel, static_cast<WORD>(pTable[pData[i]]));
                }
            }
        }
        return TRUE;
    }

    // Run-length encoded: decode from the start, drawing only inside the window.
    const DWORD nW = static_cast<DWORD>(nWidth);
    const DWORD nX0 = static_cast<DWORD>(fx0);
    const DWORD nX1 = static_cast<DWORD>(fx1);
    const DWORD nY0 = static_cast<DWORD>(fy0);
    const DWORD nY1 = static_cast<DWORD>(fy1);
    DWORD i = 0;
    DWORD x = 0;
    DWORD y = 0;
    BYTE* pRow = nullptr; // pixel (fx0, y) once y is visible
    while (i < nAvail) {
        const BYTE v = pData[i];
        if (v == nRle) {
            if (i + 1 >= nAvail) {
                break;
            }
            x += static_cast<DWORD>(pData[i + 1]) + 1;
            i += 2;
            if (x >= nW) {
                y += x / nW;
                x %= nW;
                if (y >= nY1) {
                    break;
                }
                pRow = nullptr;
            }
            continue;
        }
        if (y >= nY0 && x >= nX0 && x < nX1) {
            if (pRow == nullptr) {
                pRow = rowStart(y);
            }
            Store16(pRow + 2 * static_cast<size_t>(x - nX0), static_cast<WORD>(pTable[v]));
        }
        i++;
        if (++x == nW) {
            x = 0;
            if (++y >= nY1) {
                break;
            }
            pRow = nullptr;
        }
    }
    return TRUE;
}
