// CPlList: the doubly linked list behind CPtrList, CObList and CStringList.
//
// Each element lives in a node of its own, and a POSITION is that node: it stays valid while its
// element is in the list, whatever is inserted or removed elsewhere. That makes the classic
// removal idiom safe:
//     POSITION pos = list.GetHeadPosition();
//     while (pos != NULL) {
//         POSITION posThis = pos;
//         TYPE value = list.GetNext(pos);   // pos now names the next element
//         if (...) list.RemoveAt(posThis);
//     }
// The list owns its nodes, not what pointer elements point to: RemoveAt, RemoveAll and the
// destructor never delete the objects behind the pointers (typed lists that own their elements
// delete them in their own destructors). Lists are not copyable.
// The member functions are defined in CPlList.cpp and instantiated there for the three element
// types (void*, CObject*, CString) only, so that users compile no list code.
// A list is not thread-safe; its owner locks it where several threads share it.
#pragma once

#include "PlTypes.h"
#include "afx/CObject.h"
#include "afx/Position.h"

template <class TYPE> class CPlList : public CObject {
public:
    // nBlockSize is accepted for compatibility; nodes are allocated one at a time.
    explicit CPlList(int nBlockSize = 10);
    ~CPlList() override;

    int GetCount() const { return m_nCount; }
    int GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // Head and tail. The list must not be empty (checked in debug builds).
    TYPE& GetHead();
    const TYPE& GetHead() const;
    TYPE& GetTail();
    const TYPE& GetTail() const;
    TYPE RemoveHead();
    TYPE RemoveTail();

    POSITION AddHead(const TYPE& newElement);
    POSITION AddTail(const TYPE& newElement);
    // Copies the elements of another list (in order) to the head / the tail. NULL adds nothing.
    void AddHead(CPlList* pNewList);
    void AddTail(CPlList* pNewList);
    void RemoveAll();

    // Iteration. GetNext/GetPrev return the element at rPosition and move rPosition on (to NULL
    // after the last / before the first).
    POSITION GetHeadPosition() const;
    POSITION GetTailPosition() const;
    TYPE& GetNext(POSITION& rPosition);
    const TYPE& GetNext(POSITION& rPosition) const;
    TYPE& GetPrev(POSITION& rPosition);
    const TYPE& GetPrev(POSITION& rPosition) const;

    // Access and change at a position (which must be a valid, non-NULL position of this list).
    TYPE& GetAt(POSITION position);
    const TYPE& GetAt(POSITION position) const;
    void SetAt(POSITION position, const TYPE& newElement);
    void RemoveAt(POSITION position);
    // Insert next to a position; NULL means the head (InsertBefore) or the tail (InsertAfter).
    POSITION InsertBefore(POSITION position, const TYPE& newElement);
    POSITION InsertAfter(POSITION position, const TYPE& newElement);

    // The first element equal to searchValue after startAfter (from the head when NULL), or NULL.
    POSITION Find(const TYPE& searchValue, POSITION startAfter = nullptr) const;
    // The position of the element nIndex from the head, or NULL when out of range.
    POSITION FindIndex(int nIndex) const;

protected:
    struct CNode;

    CNode* m_pNodeHead = nullptr;
    CNode* m_pNodeTail = nullptr;
    int m_nCount = 0;
    int m_nBlockSize;
};
