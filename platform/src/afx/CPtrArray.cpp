// CPtrArray (see CPtrArray.h).
#include "afx/CPtrArray.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "afx/AfxDebug.h"

namespace {

// Sizes beyond this are a broken invariant of the caller (the array is indexed with int).
const int MAX_ELEMENTS = INT_MAX / static_cast<int>(sizeof(void*));

// Takes a 64-bit size so that callers can add or double int counts without overflow before the
// test. A bad size ends the process.
void CheckSize(long long nSize)
{
    if (nSize < 0 || nSize > MAX_ELEMENTS) {
        fprintf(stderr, "CPtrArray: size %lld out of range\n", nSize);
        abort();
    }
}

} // namespace

CPtrArray::CPtrArray() = default;

// The array owns its block of pointers, not the objects they point at.
CPtrArray::~CPtrArray()
{
    delete[] m_pData;
}

// Ensures capacity only; m_nSize is unchanged and the new slots are uninitialised, so callers must
// fill them before raising m_nSize.
void CPtrArray::Grow(int nMinCapacity)
{
    if (nMinCapacity <= m_nMaxSize) {
        return;
    }
    int nGrowBy = m_nGrowBy;
    if (nGrowBy == 0) {
        // With no step set, the step is an eighth of the size, held between 4 and 1024: size 10
        // gives 4, size 100 gives 12, size 10000 gives 1024.
        nGrowBy = m_nSize / 8;
        nGrowBy = nGrowBy < 4 ? 4 : (nGrowBy > 1024 ? 1024 : nGrowBy);
    }
    long long nNewMax = static_cast<long long>(m_nMaxSize) + nGrowBy;
    if (nNewMax < nMinCapacity) {
        nNewMax = nMinCapacity;
    }
    // Callers have already passed nMinCapacity through CheckSize, so this cap trims only the spare
    // room.
    if (nNewMax > MAX_ELEMENTS) {
        nNewMax = MAX_ELEMENTS;
    }
    void** pNewData = new void*[static_cast<size_t>(nNewMax)];
    // An empty array may have no block at all, so the copy is skipped.
    if (m_nSize > 0) {
        memcpy(pNewData, m_pData, static_cast<size_t>(m_nSize) * sizeof(void*));
    }
    delete[] m_pData;
    m_pData = pNewData;
    m_nMaxSize = static_cast<int>(nNewMax);
}

// A negative nGrowBy keeps the current step, and 0 selects the automatic one. Shrinking changes
// only the count and keeps the block; use FreeExtra or RemoveAll to give memory back.
void CPtrArray::SetSize(int nNewSize, int nGrowBy)
{
    ASSERT(nNewSize >= 0);
    CheckSize(nNewSize);
    if (nGrowBy >= 0) {
        m_nGrowBy = nGrowBy;
    }
    if (nNewSize > m_nMaxSize) {
        // A first sizing allocates exactly; later growth follows the growth rule.
        if (m_pData == nullptr) {
            m_pData = new void*[static_cast<size_t>(nNewSize)];
            m_nMaxSize = nNewSize;
        } else {
            Grow(nNewSize);
        }
    }
    // Slots uncovered by growth are cleared, since they may hold pointers left from before an
    // earlier shrink.
    if (nNewSize > m_nSize) {
        memset(m_pData + m_nSize, 0, static_cast<size_t>(nNewSize - m_nSize) * sizeof(void*));
    }
    m_nSize = nNewSize;
}

// Moves the elements to a block of exactly m_nSize, or to none when the array is empty.
void CPtrArray::FreeExtra()
{
    if (m_nSize == m_nMaxSize) {
        return;
    }
    void** pNewData = nullptr;
    if (m_nSize > 0) {
        pNewData = new void*[static_cast<size_t>(m_nSize)];
        memcpy(pNewData, m_pData, static_cast<size_t>(m_nSize) * sizeof(void*));
    }
    delete[] m_pData;
    m_pData = pNewData;
    m_nMaxSize = m_nSize;
}

void CPtrArray::RemoveAll()
{
    delete[] m_pData;
    m_pData = nullptr;
    m_nSize = 0;
    m_nMaxSize = 0;
}

void* CPtrArray::GetAt(int nIndex) const
{
    ASSERT(nIndex >= 0 && nIndex < m_nSize);
    return m_pData[nIndex];
}

void CPtrArray::SetAt(int nIndex, void* newElement)
{
    ASSERT(nIndex >= 0 && nIndex < m_nSize);
    m_pData[nIndex] = newElement;
}

// The reference points into the block, so any call that reallocates or frees the block leaves it
// dangling.
void*& CPtrArray::ElementAt(int nIndex)
{
    ASSERT(nIndex >= 0 && nIndex < m_nSize);
    return m_pData[nIndex];
}

// Writing past the end extends the array and fills the gap with NULL: index 5 on a size of 3
// clears slots 3 to 5, stores into 5 and makes the size 6.
void CPtrArray::SetAtGrow(int nIndex, void* newElement)
{
    ASSERT(nIndex >= 0);
    if (nIndex >= m_nSize) {
        // Checked before nIndex + 1 is computed as an int below.
        CheckSize(static_cast<long long>(nIndex) + 1);
        int nOldSize = m_nSize;
        Grow(nIndex + 1);
        memset(m_pData + nOldSize, 0, static_cast<size_t>(nIndex + 1 - nOldSize) * sizeof(void*));
        m_nSize = nIndex + 1;
    }
    m_pData[nIndex] = newElement;
}

int CPtrArray::Add(void* newElement)
{
    int nIndex = m_nSize;
    SetAtGrow(nIndex, newElement);
    return nIndex;
}

// Returns the index of the first appended element, which is the old size even when src is empty.
int CPtrArray::Append(const CPtrArray& src)
{
    int nOldSize = m_nSize;
    if (this == &src) {
        // Appending the array to itself: the source grows with us, so copy its count first.
        CheckSize(2LL * nOldSize);
        Grow(2 * nOldSize);
        if (nOldSize > 0) {
            // Grow may have moved the block, so both pointers are taken from m_pData afterwards.
            memcpy(m_pData + nOldSize, m_pData, static_cast<size_t>(nOldSize) * sizeof(void*));
        }
        m_nSize = 2 * nOldSize;
        return nOldSize;
    }
    CheckSize(static_cast<long long>(nOldSize) + src.m_nSize);
    Grow(nOldSize + src.m_nSize);
    if (src.m_nSize > 0) {
        memcpy(m_pData + nOldSize, src.m_pData, static_cast<size_t>(src.m_nSize) * sizeof(void*));
    }
    m_nSize = nOldSize + src.m_nSize;
    return nOldSize;
}

// Takes over the elements only; src's spare capacity is not copied.
void CPtrArray::Copy(const CPtrArray& src)
{
    if (this == &src) {
        return;
    }
    SetSize(src.m_nSize);
    if (src.m_nSize > 0) {
        memcpy(m_pData, src.m_pData, static_cast<size_t>(src.m_nSize) * sizeof(void*));
    }
}

// Stores the same pointer nCount times. Inserting 2 at index 1 of {a, b, c} shifts b and c to
// slots 3 and 4, then fills slots 1 and 2.
void CPtrArray::InsertAt(int nIndex, void* newElement, int nCount)
{
    ASSERT(nIndex >= 0 && nCount > 0);
    if (nIndex < 0 || nCount <= 0) {
        return;
    }
    int nOldSize = m_nSize;
    if (nIndex >= nOldSize) {
        // Inserting at or beyond the end grows the array; the gap is NULL.
        CheckSize(static_cast<long long>(nIndex) + nCount);
        SetSize(nIndex + nCount);
    } else {
        CheckSize(static_cast<long long>(nOldSize) + nCount);
        Grow(nOldSize + nCount);
        // The two ranges can overlap, hence memmove.
        memmove(m_pData + nIndex + nCount, m_pData + nIndex,
            static_cast<size_t>(nOldSize - nIndex) * sizeof(void*));
        m_nSize = nOldSize + nCount;
    }
    for (int i = 0; i < nCount; i++) {
        m_pData[nIndex + i] = newElement;
    }
}

void CPtrArray::InsertAt(int nStartIndex, CPtrArray* pNewArray)
{
    ASSERT(nStartIndex >= 0);
    if (pNewArray == nullptr || pNewArray->m_nSize == 0 || nStartIndex < 0) {
        return;
    }
    // Copied first: the source may be this array.
    int nCount = pNewArray->m_nSize;
    void** pCopy = new void*[static_cast<size_t>(nCount)];
    memcpy(pCopy, pNewArray->m_pData, static_cast<size_t>(nCount) * sizeof(void*));
    // Opens the gap by filling it with the first element; the copy below then writes the real
    // values.
    InsertAt(nStartIndex, pCopy[0], nCount);
    memcpy(m_pData + nStartIndex, pCopy, static_cast<size_t>(nCount) * sizeof(void*));
    delete[] pCopy;
}

// Closes the gap without freeing the objects pointed at or reducing the capacity.
void CPtrArray::RemoveAt(int nIndex, int nCount)
{
    ASSERT(nIndex >= 0 && nCount >= 0 && nIndex <= m_nSize - nCount);
    if (nIndex < 0 || nCount <= 0 || nIndex >= m_nSize) {
        return;
    }
    // Trims a count that runs past the end: from index 3 of 5 elements at most 2 go.
    if (nCount > m_nSize - nIndex) {
        nCount = m_nSize - nIndex;
    }
    memmove(m_pData + nIndex, m_pData + nIndex + nCount,
        static_cast<size_t>(m_nSize - nIndex - nCount) * sizeof(void*));
    m_nSize -= nCount;
}
