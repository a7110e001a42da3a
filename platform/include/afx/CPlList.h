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
// The walk and access members (positions, GetNext/GetPrev, GetAt, head and tail) are inline here:
// every list walk calls them once per node. The rest is defined in CPlList.cpp and instantiated
// there for the three element types (void*, CObject*, CString) only.
// A list is not thread-safe; its owner locks it where several threads share it.
#pragma once

#include "PlTypes.h"
#include "afx/CObject.h"
#include "afx/Position.h"

// Reports a failed check and aborts (afx/AfxDebug.h); used by the inline members' debug checks.
[[noreturn]] void PlAfxAssertFailed(const char* pszFile, int nLine, const char* pszExpression);

template <class TYPE> class CPlList : public CObject {
public:
    // nBlockSize is accepted for compatibility; nodes are allocated one at a time.
    explicit CPlList(int nBlockSize = 10);
    ~CPlList() override;

    int GetCount() const { return m_nCount; }
    int GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // Head and tail. The list must not be empty (checked in debug builds).
    TYPE& GetHead() { return CheckedNode(m_pNodeHead)->data; }
    const TYPE& GetHead() const { return CheckedNode(m_pNodeHead)->data; }
    TYPE& GetTail() { return CheckedNode(m_pNodeTail)->data; }
    const TYPE& GetTail() const { return CheckedNode(m_pNodeTail)->data; }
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
    POSITION GetHeadPosition() const { return PositionOf(m_pNodeHead); }
    POSITION GetTailPosition() const { return PositionOf(m_pNodeTail); }
    TYPE& GetNext(POSITION& rPosition)
    {
        CNode* pNode = CheckedNode(NodeOf(rPosition));
        rPosition = PositionOf(pNode->pNext);
        return pNode->data;
    }
    const TYPE& GetNext(POSITION& rPosition) const
    {
        CNode* pNode = CheckedNode(NodeOf(rPosition));
        rPosition = PositionOf(pNode->pNext);
        return pNode->data;
    }
    TYPE& GetPrev(POSITION& rPosition)
    {
        CNode* pNode = CheckedNode(NodeOf(rPosition));
        rPosition = PositionOf(pNode->pPrev);
        return pNode->data;
    }
    const TYPE& GetPrev(POSITION& rPosition) const
    {
        CNode* pNode = CheckedNode(NodeOf(rPosition));
        rPosition = PositionOf(pNode->pPrev);
        return pNode->data;
    }

    // Access and change at a position (which must be a valid, non-NULL position of this list).
    TYPE& GetAt(POSITION position) { return CheckedNode(NodeOf(position))->data; }
    const TYPE& GetAt(POSITION position) const { return CheckedNode(NodeOf(position))->data; }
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
    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
    };

    static CNode* NodeOf(POSITION position) { return reinterpret_cast<CNode*>(position); }
    static POSITION PositionOf(CNode* pNode) { return reinterpret_cast<POSITION>(pNode); }
    // The node itself; a null node (an empty list's head or tail, a NULL position) is a caller's
    // fault, caught in debug builds.
    static CNode* CheckedNode(CNode* pNode)
    {
#ifndef NDEBUG
        if (pNode == nullptr) {
            PlAfxAssertFailed(__FILE__, __LINE__, "pNode != nullptr");
        }
#endif
        return pNode;
    }

    CNode* m_pNodeHead = nullptr;
    CNode* m_pNodeTail = nullptr;
    int m_nCount = 0;
    int m_nBlockSize;
};
