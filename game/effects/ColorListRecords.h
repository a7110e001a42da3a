// The operations that the two colour lists (CColorRanges, CColorEffects) share, written once for
// either entry type R (CColorRange or CColorEffect: SIZE, Read, Write, m_range). Private to the
// lists' sources.
#pragma once

#include "CColorRange.h"
#include "PlTypes.h"
#include "TsLog.h"
#include "afx/CPtrList.h"

namespace ColorListRecords {

// One call reads at most this many entries (the signed 16-bit counter of the list's record
// format).
constexpr DWORD MAX_RECORDS = 32767;

// Writes one line to the error log: the list's name and what was refused.
inline void LogRefusal(const char* szList, const char* szWhat, DWORD nValue)
{
    if (g_bLoggingOn) {
        g_logLine.Format("%s: %s: %u\n", szList, szWhat, static_cast<unsigned>(nValue));
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
    }
}

template <class R> void ClearAll(CPtrList& list)
{
    while (!list.IsEmpty()) {
        delete static_cast<R*>(list.RemoveHead());
    }
}

template <class R> void Set(CPtrList& list, const CPtrList& other)
{
    if (&list == &other) {
        return;
    }
    ClearAll<R>(list);
    POSITION pos = other.GetHeadPosition();
    while (pos != nullptr) {
        list.AddTail(new R(*static_cast<const R*>(other.GetNext(pos))));
    }
}

// Allocates (new[]) count × SIZE bytes and writes every entry in list order; 0 and a NULL buffer
// for an empty list.
template <class R> LONG Marshal(const CPtrList& list, BYTE** ppData)
{
    *ppData = nullptr;
    const DWORD nSize = static_cast<DWORD>(list.GetCount()) * R::SIZE;
    if (nSize == 0) {
        return 0;
    }
    BYTE* pOut = new BYTE[nSize];
    BYTE* p = pOut;
    POSITION pos = list.GetHeadPosition();
    while (pos != nullptr) {
        static_cast<const R*>(list.GetNext(pos))->Write(p);
        p += R::SIZE;
    }
    *ppData = pOut;
    return static_cast<LONG>(nSize);
}

// Appends the entries of nSize bytes in buffer order. A size that is not a whole number of
// entries, or of more than MAX_RECORDS entries, appends nothing; an entry whose range selector
// is above CColorRange::MAX_RANGE is left out. Each refusal writes one line to the error log.
template <class R> void Unmarshal(CPtrList& list, const char* szList, const BYTE* pData, DWORD nSize)
{
    if (nSize == 0) {
        return;
    }
    if (pData == nullptr || nSize % R::SIZE != 0) {
        LogRefusal(szList, "buffer size not a whole number of entries, nothing read", nSize);
        return;
    }
    const DWORD nCount = nSize / R::SIZE;
    if (nCount > MAX_RECORDS) {
        LogRefusal(szList, "more entries than one list holds, nothing read", nCount);
        return;
    }
    for (DWORD n = 0; n < nCount; n++) {
        R* pEntry = new R();
        pEntry->Read(pData + n * R::SIZE);
        if (pEntry->m_range > CColorRange::MAX_RANGE) {
            LogRefusal(szList, "entry with a range selector above 63 left out", pEntry->m_range);
            delete pEntry;
            continue;
        }
        list.AddTail(pEntry);
    }
}

} // namespace ColorListRecords
