// CDerivedPtrList: a list of pointer-sized values (projectile types the creature is immune to or turns back),
// filled by effects.
//
// The list holds plain integer values, never pointers made from them, and owns nothing: clearing
// or destroying it forgets the values. Assignment replaces the values with the other list's, in
// order. One list is used by one thread at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "PlTypes.h"

class CDerivedPtrList {
public:
    CDerivedPtrList();
    ~CDerivedPtrList();
    CDerivedPtrList(const CDerivedPtrList&) = delete;
    CDerivedPtrList& operator=(const CDerivedPtrList& other);

    void AddTail(uintptr_t nValue);
    // Forgets every value.
    void ClearAll();
    int GetCount() const { return static_cast<int>(m_values.size()); }
    BOOL IsEmpty() const { return m_values.empty(); }
    // The value at nIndex (0 = the head); nIndex must be below GetCount().
    uintptr_t GetAt(int nIndex) const { return m_values[static_cast<size_t>(nIndex)]; }
    // The index of the first value equal to nValue, or -1.
    int Find(uintptr_t nValue) const;
    // Removes the value at nIndex; an index outside the list removes nothing.
    void RemoveAt(int nIndex);

private:
    std::vector<uintptr_t> m_values;
};
