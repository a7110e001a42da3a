/*
 * Builds a byte buffer that grows up to a fixed limit. The vector's size is the room made ready
 * and m_nSize the bytes written, so the first is never below the second. After a failure Grow
 * hands out no more room until Clear resets the flag.
 */
#include "stream/CWriteStream.h"

#include "stream/ByteOrder.h"

#include <cstring>
#include <new>
#include <stdexcept>

CWriteStream::CWriteStream(DWORD nMaxSize)
    : m_nSize(0)
    , m_nMaxSize(nMaxSize)
    , m_bFailed(FALSE)
{
}

void CWriteStream::Clear()
{
    // The vector keeps its room, so refilling the stream needs no new allocation up to that size.
    m_nSize = 0;
    m_bFailed = FALSE;
}

void CWriteStream::Extend(size_t nSize)
{
    if (nSize > m_aData.capacity()) {
        // At least double the room (within the limit), so that a long run of small writes costs
        // a logarithmic number of reallocations.
        size_t nRoom = m_aData.capacity() * 2;
        // With a limit of 1000, a first request for 1 byte makes 64 ready, and a later one for 65
        // makes 128.
        nRoom = nRoom < 64 ? 64 : nRoom;
        nRoom = nRoom > m_nMaxSize ? m_nMaxSize : nRoom;
        m_aData.reserve(nRoom > nSize ? nRoom : nSize);
    }
    const size_t nRoom = m_aData.capacity() < m_nMaxSize ? m_aData.capacity() : m_nMaxSize;
    m_aData.resize(nRoom > nSize ? nRoom : nSize);
}

BYTE* CWriteStream::Grow(DWORD n)
{
    if (m_bFailed) {
        return nullptr;
    }
    const DWORD nOld = m_nSize;
    // Compared by subtraction because nOld + n could wrap; nOld never exceeds the limit.
    if (n > m_nMaxSize - nOld) {
        m_bFailed = TRUE;
        return nullptr;
    }
    try {
        Extend(static_cast<size_t>(nOld) + n);
    } catch (const std::bad_alloc&) {
        m_bFailed = TRUE;
        return nullptr;
    } catch (const std::length_error&) {
        m_bFailed = TRUE;
        return nullptr;
    }
    m_nSize = nOld + n;
    return m_aData.data() + nOld;
}

void CWriteStream::Reserve(DWORD nBytes)
{
    const DWORD nOld = m_nSize;
    if (m_bFailed || nBytes > m_nMaxSize - nOld || nBytes <= m_aData.size() - nOld) {
        return;
    }
    try {
        // Reserving the exact size first keeps Extend from doubling it. Running out of memory here
        // does not fail the stream, since smaller writes may still succeed.
        m_aData.reserve(static_cast<size_t>(nOld) + nBytes);
        Extend(static_cast<size_t>(nOld) + nBytes);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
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
    if (BYTE* p = Room(n)) {
        memcpy(p, pSrc, n);
    }
}

void CWriteStream::WriteZeros(DWORD n)
{
    if (n == 0) {
        return;
    }
    if (BYTE* p = Room(n)) {
        memset(p, 0, n);
    }
}

void CWriteStream::WriteResRef(const char* pszName)
{
    BYTE aName[RESREF_SIZE] = {};
    if (pszName != nullptr) {
        // Longer names are cut, and a name that fills the field has no terminating zero.
        for (DWORD i = 0; i < RESREF_SIZE && pszName[i] != '\0'; i++) {
            aName[i] = static_cast<BYTE>(pszName[i]);
        }
    }
    WriteBytes(aName, RESREF_SIZE);
}

BOOL CWriteStream::PatchUint32LE(DWORD nOffset, DWORD v)
{
    // A range outside Size() fails the whole stream, so Grow refuses later writes too.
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
