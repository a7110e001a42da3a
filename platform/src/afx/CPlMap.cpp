// CPlMap: the hash map behind the four classic maps (see CPlMap.h).
#include "afx/CPlMap.h"

#include <cstdint>
#include <cstring>

#include "afx/AfxDebug.h"
#include "afx/CString.h"

// Implements a chained hash map: HashKey modulo the table size picks a bucket, and KeysEqual
// searches that bucket's list. The table is allocated on the first insertion, unless InitHashTable
// does it earlier, and it is not resized as entries are added. Insertion goes through operator[],
// which SetAt also uses, while iteration walks each chain and then the following buckets. Each
// entry remembers its bucket so that iteration can go on without hashing the key again.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
struct CPlMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc {
    CAssoc* pNext;
    UINT nBucket; // index of the bucket holding this entry
    KEY key;
    VALUE value;
};

namespace {

// Sixteen neighbouring keys share a hash: 0x20 to 0x2F all give 2.
UINT HashKey(WORD key)
{
    return static_cast<UINT>(key) >> 4;
}

// The shift happens at full pointer width, before the value is cut down to UINT.
UINT HashKey(void* key)
{
    return static_cast<UINT>(reinterpret_cast<uintptr_t>(key) >> 4);
}

UINT HashKey(LPCTSTR key)
{
    // Bytes count as signed chars, as in the 32-bit original, so that the order of iteration
    // over keys with bytes above 0x7F is the same.
    UINT nHash = 0;
    for (; key != nullptr && *key != '\0'; key++) {
        // Multiplies by 33 and adds the byte, wrapping as unsigned: "ab" gives 97 * 33 + 98 =
        // 3299.
        nHash = (nHash << 5) + nHash + static_cast<UINT>(static_cast<int>(static_cast<signed char>(*key)));
    }
    return nHash;
}

bool KeysEqual(WORD a, WORD b)
{
    return a == b;
}

bool KeysEqual(void* a, void* b)
{
    return a == b;
}

// Null equals the empty string here, matching HashKey, which gives 0 for both. Equal keys must
// hash alike or look-ups would miss them.
bool KeysEqual(const CString& a, LPCTSTR b)
{
    return strcmp(a, b != nullptr ? b : "") == 0;
}

template <class CAssoc> POSITION PositionOf(CAssoc* pAssoc)
{
    return reinterpret_cast<POSITION>(pAssoc);
}

template <class CAssoc> CAssoc* AssocOf(POSITION position)
{
    return reinterpret_cast<CAssoc*>(position);
}

} // namespace

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
CPlMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CPlMap(int nBlockSize)
    : m_nBlockSize(nBlockSize)
{
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
CPlMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::~CPlMap()
{
    RemoveAll();
}

// Works only on an empty map, because replacing the table would lose the chains hanging from it.
// Zero is refused since the size is used as a divisor.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CPlMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::InitHashTable(UINT nHashSize, BOOL bAllocNow)
{
    ASSERT(m_nCount == 0 && nHashSize > 0);
    if (m_nCount != 0 || nHashSize == 0) {
        return;
    }
    delete[] m_pHashTable;
    m_pHashTable = nullptr;
    m_nHashTableSize = nHashSize;
    if (bAllocNow) {
        // The trailing () sets every bucket to null, which marks an empty chain.
        m_pHashTable = new CAssoc*[nHashSize]();
    }
}

// Frees the table along with the entries but keeps m_nHashTableSize, so the next insertion
// allocates a table of the same size.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CPlMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveAll()
{
    if (m_pHashTable != nullptr) {
        for (UINT nBucket = 0; nBucket < m_nHashTableSize; nBucket++) {
            CAssoc* pAssoc = m_pHashTable[nBucket];
            while (pAssoc != nullptr) {
                CAssoc* pNext = pAssoc->pNext;
                delete pAssoc;
                pAssoc = pNext;
            }
        }
        delete[] m_pHashTable;
        m_pHashTable = nullptr;
    }
    m_nCount = 0;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CPlMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc* CPlMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::FindAssoc(
    ARG_KEY key, UINT& rnBucket) const
{
    // Set even when there is no table yet, because operator[] uses the bucket number for the entry
    // it then creates.
    rnBucket = HashKey(key) % m_nHashTableSize;
    if (m_pHashTable == nullptr) {
        return nullptr;
    }
    for (CAssoc* pAssoc = m_pHashTable[rnBucket]; pAssoc != nullptr; pAssoc = pAssoc->pNext) {
        if (KeysEqual(pAssoc->key, key)) {
            return pAssoc;
        }
    }
    return nullptr;
}

// On a miss rValue is left untouched, and nothing is inserted.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
BOOL CPlMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::Lookup(ARG_KEY key, VALUE& rValue) const
{
    UINT nBucket;
    CAssoc* pAssoc = FindAssoc(key, nBucket);
    if (pAssoc == nullptr) {
        return FALSE;
    }
    rValue = pAssoc->value;
    return TRUE;
}

// A missing key is inserted with an empty value (null pointer or empty string), so even a read
// through [] can enlarge the map; use Lookup to test for a key. The reference holds until that
// entry is removed.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
VALUE& CPlMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::operator[](ARG_KEY key)
{
    UINT nBucket;
    CAssoc* pAssoc = FindAssoc(key, nBucket);
    if (pAssoc != nullptr) {
        return pAssoc->value;
    }
    if (m_pHashTable == nullptr) {
        m_pHashTable = new CAssoc*[m_nHashTableSize]();
    }
    // The new entry goes to the front of its chain, so later additions are visited first within a
    // bucket.
    pAssoc = new CAssoc { m_pHashTable[nBucket], nBucket, KEY(key), VALUE() };
    m_pHashTable[nBucket] = pAssoc;
    m_nCount++;
    return pAssoc->value;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CPlMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::SetAt(ARG_KEY key, ARG_VALUE newValue)
{
    (*this)[key] = newValue;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
BOOL CPlMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveKey(ARG_KEY key)
{
    if (m_pHashTable == nullptr) {
        return FALSE;
    }
    UINT nBucket = HashKey(key) % m_nHashTableSize;
    // Walks the links rather than the entries, so the bucket's first entry is unhooked in the same
    // way as one further down.
    for (CAssoc** ppAssoc = &m_pHashTable[nBucket]; *ppAssoc != nullptr; ppAssoc = &(*ppAssoc)->pNext) {
        CAssoc* pAssoc = *ppAssoc;
        if (KeysEqual(pAssoc->key, key)) {
            *ppAssoc = pAssoc->pNext;
            delete pAssoc;
            m_nCount--;
            return TRUE;
        }
    }
    return FALSE;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
POSITION CPlMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetStartPosition() const
{
    if (m_nCount == 0 || m_pHashTable == nullptr) {
        return nullptr;
    }
    for (UINT nBucket = 0; nBucket < m_nHashTableSize; nBucket++) {
        if (m_pHashTable[nBucket] != nullptr) {
            return PositionOf(m_pHashTable[nBucket]);
        }
    }
    return nullptr;
}

// The position must be non-null and its entry still present. It is moved on before returning, so
// the entry just delivered may be removed by the caller. It becomes null after the last entry.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CPlMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetNextAssoc(
    POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const
{
    CAssoc* pAssoc = AssocOf<CAssoc>(rNextPosition);
    ASSERT(pAssoc != nullptr);
    rKey = pAssoc->key;
    rValue = pAssoc->value;
    CAssoc* pNext = pAssoc->pNext;
    // Runs only when the chain has ended, and skips empty buckets.
    for (UINT nBucket = pAssoc->nBucket + 1; pNext == nullptr && nBucket < m_nHashTableSize; nBucket++) {
        pNext = m_pHashTable[nBucket];
    }
    rNextPosition = PositionOf(pNext);
}

// Only these four combinations are generated; another map type needs a line here and matching
// HashKey and KeysEqual overloads.
template class CPlMap<WORD, WORD, void*, void*>;
template class CPlMap<void*, void*, void*, void*>;
template class CPlMap<CString, LPCTSTR, CString, LPCTSTR>;
template class CPlMap<CString, LPCTSTR, void*, void*>;
