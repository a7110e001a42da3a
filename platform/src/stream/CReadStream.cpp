/*
 * Reads a byte block it does not own, moving m_nPos forward and keeping one failure flag for the
 * whole stream. Spans and substreams point into the same bytes, so the block must outlive them
 * all. Reset clears the flag; Seek moves the position but leaves an earlier failure standing.
 */
#include "stream/CReadStream.h"

#include "stream/ByteOrder.h"

#include <cstring>

CReadStream::CReadStream()
    : m_pData(nullptr)
    , m_nSize(0)
    , m_nPos(0)
    , m_bFailed(FALSE)
{
}

CReadStream::CReadStream(const BYTE* pData, DWORD nSize)
    : CReadStream()
{
    Reset(pData, nSize);
}

void CReadStream::Reset(const BYTE* pData, DWORD nSize)
{
    m_nPos = 0;
    // Null with size 0 is a valid empty stream; null with a size is a failure.
    if (pData == nullptr && nSize != 0) {
        m_pData = nullptr;
        m_nSize = 0;
        m_bFailed = TRUE;
        return;
    }
    m_pData = pData;
    m_nSize = nSize;
    m_bFailed = FALSE;
}

BOOL CReadStream::ReadBytes(void* pDst, DWORD n)
{
    if (n == 0) {
        return !m_bFailed;
    }
    if (pDst == nullptr) {
        m_bFailed = TRUE;
        return FALSE;
    }
    if (!Fits(n)) {
        // Zeroed so that a caller who ignores the result does not go on with uninitialised bytes.
        memset(pDst, 0, n);
        return FALSE;
    }
    memcpy(pDst, m_pData + m_nPos, n);
    m_nPos += n;
    return TRUE;
}

BOOL CReadStream::ReadResRef(BYTE* pDst)
{
    return ReadBytes(pDst, RESREF_SIZE);
}

const BYTE* CReadStream::ReadSpan(DWORD n)
{
    if (!Fits(n)) {
        return nullptr;
    }
    const BYTE* p = m_pData + m_nPos;
    m_nPos += n;
    return p;
}

BOOL CReadStream::Seek(DWORD nOffset)
{
    if (nOffset > m_nSize) {
        m_bFailed = TRUE;
        return FALSE;
    }
    m_nPos = nOffset;
    return !m_bFailed;
}

BOOL CReadStream::SubStream(DWORD nOffset, DWORD nLength, CReadStream& rOut) const
{
    if (m_bFailed || !IsRangeInside(nOffset, nLength, m_nSize)) {
        rOut.Reset(nullptr, 0);
        // Must follow Reset, which has just cleared the flag.
        rOut.m_bFailed = TRUE;
        return FALSE;
    }
    rOut.Reset(m_pData == nullptr ? nullptr : m_pData + nOffset, nLength);
    return TRUE;
}

BOOL CReadStream::ReadSubStream(DWORD nLength, CReadStream& rOut)
{
    if (!Fits(nLength)) {
        rOut.Reset(nullptr, 0);
        rOut.m_bFailed = TRUE;
        return FALSE;
    }
    rOut.Reset(m_pData == nullptr ? nullptr : m_pData + m_nPos, nLength);
    m_nPos += nLength;
    return TRUE;
}
