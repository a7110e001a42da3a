#include "stream/CWriteStream.h"

#include "stream/ByteOrder.h"

#include <cstring>
#include <new>
#include <stdexcept>

CWriteStream::CWriteStream(DWORD nMaxSize)
    : m_nMaxSize(nMaxSize)
    , m_bFailed(FALSE)
{
}

void CWriteStream::Clear()
{
    m_aData.clear();
    m_bFailed = FALSE;
}

BYTE* CWriteStream::Grow(DWORD n)
{
    if (m_bFailed) {
        return nullptr;
    }
    DWORD nOld = Size();
    if (n > m_nMaxSize - nOld) {
        m_bFailed = TRUE;
        return nullptr;
    }
    try {
        m_aData.resize(static_cast<size_t>(nOld) + n);
    } catch (const std::bad_alloc&) {
        m_bFailed = TRUE;
        return nullptr;
    } catch (const std::length_error&) {
        m_bFailed = TRUE;
        return nullptr;
    }
    return m_aData.data() + nOld;
}

void CWriteStream::Reserve(DWORD nBytes)
{
    const DWORD nOld = Size();
    if (m_bFailed || nBytes > m_nMaxSize - nOld) {
        return;
    }
    try {
        m_aData.reserve(static_cast<size_t>(nOld) + nBytes);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
}

void CWriteStream::WriteUint8(BYTE v)
{
    if (BYTE* p = Grow(1)) {
        p[0] = v;
    }
}

void CWriteStream::WriteUint16LE(WORD v)
{
    if (BYTE* p = Grow(2)) {
        ::WriteUint16LE(p, v);
    }
}

void CWriteStream::WriteUint32LE(DWORD v)
{
    if (BYTE* p = Grow(4)) {
        ::WriteUint32LE(p, v);
    }
}

void CWriteStream::WriteInt8(int8_t v)
{
    WriteUint8(static_cast<BYTE>(v));
}

void CWriteStream::WriteInt16LE(SHORT v)
{
    WriteUint16LE(static_cast<WORD>(v));
}

void CWriteStream::WriteInt32LE(LONG v)
{
    WriteUint32LE(static_cast<DWORD>(v));
}

void CWriteStream::WriteBytes(const void* pSrc, DWORD n)
{
    if (n == 0) {
        return;
    }
    if (pSrc == nullptr) {
        m_bFailed = TRUE;
        return;
    }
    if (BYTE* p = Grow(n)) {
        memcpy(p, pSrc, n);
    }
}

void CWriteStream::WriteZeros(DWORD n)
{
    if (n == 0) {
        return;
    }
    if (BYTE* p = Grow(n)) {
        memset(p, 0, n);
    }
}

void CWriteStream::WriteResRef(const char* pszName)
{
    BYTE aName[RESREF_SIZE] = {};
    if (pszName != nullptr) {
        for (DWORD i = 0; i < RESREF_SIZE && pszName[i] != '\0'; i++) {
            aName[i] = static_cast<BYTE>(pszName[i]);
        }
    }
    WriteBytes(aName, RESREF_SIZE);
}

BOOL CWriteStream::PatchUint32LE(DWORD nOffset, DWORD v)
{
    if (m_bFailed || !IsRangeInside(nOffset, 4, Size())) {
        m_bFailed = TRUE;
        return FALSE;
    }
    ::WriteUint32LE(m_aData.data() + nOffset, v);
    return TRUE;
}

BOOL CWriteStream::PatchUint16LE(DWORD nOffset, WORD v)
{
    if (m_bFailed || !IsRangeInside(nOffset, 2, Size())) {
        m_bFailed = TRUE;
        return FALSE;
    }
    ::WriteUint16LE(m_aData.data() + nOffset, v);
    return TRUE;
}
