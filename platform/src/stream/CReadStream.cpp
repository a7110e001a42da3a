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

BOOL CReadStream::Fits(DWORD n)
{
    if (m_bFailed || n > m_nSize - m_nPos) {
        m_bFailed = TRUE;
        return FALSE;
    }
    return TRUE;
}

BYTE CReadStream::ReadUint8()
{
    if (!Fits(1)) {
        return 0;
    }
    return m_pData[m_nPos++];
}

WORD CReadStream::ReadUint16LE()
{
    if (!Fits(2)) {
        return 0;
    }
    WORD v = ::ReadUint16LE(m_pData + m_nPos);
    m_nPos += 2;
    return v;
}

DWORD CReadStream::ReadUint32LE()
{
    if (!Fits(4)) {
        return 0;
    }
    DWORD v = ::ReadUint32LE(m_pData + m_nPos);
    m_nPos += 4;
    return v;
}

int8_t CReadStream::ReadInt8()
{
    return static_cast<int8_t>(ReadUint8());
}

SHORT CReadStream::ReadInt16LE()
{
    return static_cast<SHORT>(ReadUint16LE());
}

LONG CReadStream::ReadInt32LE()
{
    return static_cast<LONG>(ReadUint32LE());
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

BOOL CReadStream::Skip(DWORD n)
{
    if (!Fits(n)) {
        return FALSE;
    }
    m_nPos += n;
    return TRUE;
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
