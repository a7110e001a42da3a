// CDWordList: an ordered list of 32-bit values, the typed value list that some rule queries hand
// to their callers (CRuleTables::ResolveSwitchTable). The caller owns the list and deletes it.
//
// Values are held by value (never as pointers made from numbers). Not thread-safe; one owner.
#pragma once

#include <vector>

#include "PlTypes.h"

class CDWordList {
public:
    // nBlockSize: how many values to make room for at first (the list grows as needed).
    explicit CDWordList(int nBlockSize = 10)
    {
        if (nBlockSize > 0) {
            m_aValues.reserve(static_cast<size_t>(nBlockSize));
        }
    }

    int GetCount() const { return static_cast<int>(m_aValues.size()); }
    BOOL IsEmpty() const { return m_aValues.empty(); }
    // The value nIndex from the head (0 to GetCount() - 1); 0 for any other index.
    DWORD GetAt(int nIndex) const
    {
        return nIndex >= 0 && nIndex < GetCount() ? m_aValues[static_cast<size_t>(nIndex)] : 0;
    }
    DWORD GetHead() const { return GetAt(0); }
    DWORD GetTail() const { return GetAt(GetCount() - 1); }
    void AddTail(DWORD nValue) { m_aValues.push_back(nValue); }
    void RemoveAll() { m_aValues.clear(); }

private:
    std::vector<DWORD> m_aValues;
};
