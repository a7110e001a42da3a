// CPtrArray: a growable array of untyped pointers.
//
// Indexes run from 0 to GetSize() - 1; accessing outside that range is a program error (checked
// in debug builds), except SetAtGrow, which grows the array. New slots are NULL. The array owns
// only its storage, never what the pointers point to; typed arrays that own their elements
// delete them themselves. Not copyable (use Copy). Not thread-safe.
#pragma once

#include "PlTypes.h"
#include "afx/CObject.h"

class CPtrArray : public CObject {
public:
    CPtrArray();
    ~CPtrArray() override;

    int GetSize() const { return m_nSize; }
    int GetCount() const { return m_nSize; }
    int GetUpperBound() const { return m_nSize - 1; }
    BOOL IsEmpty() const { return m_nSize == 0; }
    // Sets the number of elements (new ones are NULL). nGrowBy, when not -1, sets how many slots
    // a later growth adds at least.
    void SetSize(int nNewSize, int nGrowBy = -1);
    void FreeExtra();
    void RemoveAll();

    void* GetAt(int nIndex) const;
    void SetAt(int nIndex, void* newElement);
    void*& ElementAt(int nIndex);
    void* operator[](int nIndex) const { return GetAt(nIndex); }
    void*& operator[](int nIndex) { return ElementAt(nIndex); }
    const void** GetData() const { return const_cast<const void**>(m_pData); }
    void** GetData() { return m_pData; }

    void SetAtGrow(int nIndex, void* newElement);
    int Add(void* newElement); // the new element's index
    int Append(const CPtrArray& src); // the index of the first appended element
    void Copy(const CPtrArray& src);

    // Inserts nCount copies of newElement at nIndex (which may be GetSize() or beyond: the
    // array grows), or the elements of another array.
    void InsertAt(int nIndex, void* newElement, int nCount = 1);
    void InsertAt(int nStartIndex, CPtrArray* pNewArray);
    // Removes nCount elements from nIndex; the range must lie inside the array.
    void RemoveAt(int nIndex, int nCount = 1);

private:
    void Grow(int nMinCapacity);

    void** m_pData = nullptr;
    int m_nSize = 0;
    int m_nMaxSize = 0;
    int m_nGrowBy = 0; // 0: grow by an eighth of the size, at least 4 and at most 1024
};
