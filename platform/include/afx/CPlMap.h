// CPlMap: the hash map behind CMapWordToPtr, CMapPtrToPtr, CMapStringToPtr and
// CMapStringToString.
//
// The table has a fixed number of buckets (17 unless InitHashTable chose another number before
// the first insertion); each bucket holds a chain with the newest key first. Iteration
// (GetStartPosition / GetNextAssoc) walks the buckets in order and each chain from its head, so
// the order depends only on the keys and the order of insertion, the same on every run (for
// pointer keys, on the pointer values). During an iteration the entry just returned may be
// removed; other changes invalidate the iteration.
// Keys: a WORD key hashes as key >> 4, a pointer as its address >> 4, a string key byte by byte
// (h = h * 33 + byte); string keys compare exactly, case included.
// The map owns its entries, not what pointer values point to. Not copyable; not thread-safe.
// The member functions are defined and instantiated in CPlMap.cpp for the four maps only.
#pragma once

#include "PlTypes.h"
#include "afx/CObject.h"
#include "afx/Position.h"

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE> class CPlMap : public CObject {
public:
    // nBlockSize is accepted for compatibility; entries are allocated one at a time.
    explicit CPlMap(int nBlockSize = 10);
    ~CPlMap() override;

    int GetCount() const { return m_nCount; }
    int GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // TRUE and the value when the key is present; FALSE (rValue untouched) otherwise.
    BOOL Lookup(ARG_KEY key, VALUE& rValue) const;
    // The value under key, inserted empty (NULL / "") when absent.
    VALUE& operator[](ARG_KEY key);
    void SetAt(ARG_KEY key, ARG_VALUE newValue);
    BOOL RemoveKey(ARG_KEY key);
    void RemoveAll();

    POSITION GetStartPosition() const;
    // Gives the entry at rNextPosition and moves it on (NULL after the last entry).
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const;

    UINT GetHashTableSize() const { return m_nHashTableSize; }
    // Chooses the number of buckets; only while the map is empty.
    void InitHashTable(UINT nHashSize, BOOL bAllocNow = TRUE);

protected:
    struct CAssoc;

    CAssoc* FindAssoc(ARG_KEY key, UINT& rnBucket) const;

    CAssoc** m_pHashTable = nullptr;
    UINT m_nHashTableSize = 17;
    int m_nCount = 0;
    int m_nBlockSize;
};
