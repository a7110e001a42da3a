// CPlList: the list behind CPtrList, CObList and CStringList (see CPlList.h).
#include "afx/CPlList.h"

#include "afx/AfxDebug.h"
#include "afx/CString.h"

// Implements a doubly linked list whose nodes are allocated one by one and whose POSITION values
// are node pointers in disguise. Additions funnel into InsertBefore and InsertAfter, single
// removals into RemoveAt, so the links, both end pointers and m_nCount are kept in step in few
// places. A position stays usable until its own node is removed; other insertions and removals do
// not move it.
template <class TYPE>
CPlList<TYPE>::CPlList(int nBlockSize)
    : m_nBlockSize(nBlockSize)
{
}

template <class TYPE> CPlList<TYPE>::~CPlList()
{
    RemoveAll();
}

// The list must not be empty. The value is copied out first, because RemoveAt deletes the node
// that holds it.
template <class TYPE> TYPE CPlList<TYPE>::RemoveHead()
{
    ASSERT(m_pNodeHead != nullptr);
    TYPE value = m_pNodeHead->data;
    RemoveAt(PositionOf(m_pNodeHead));
    return value;
}

template <class TYPE> TYPE CPlList<TYPE>::RemoveTail()
{
    ASSERT(m_pNodeTail != nullptr);
    TYPE value = m_pNodeTail->data;
    RemoveAt(PositionOf(m_pNodeTail));
    return value;
}

// On an empty list the head position is null, which InsertBefore takes to mean "at the head".
template <class TYPE> POSITION CPlList<TYPE>::AddHead(const TYPE& newElement)
{
    return InsertBefore(PositionOf(m_pNodeHead), newElement);
}

template <class TYPE> POSITION CPlList<TYPE>::AddTail(const TYPE& newElement)
{
    return InsertAfter(PositionOf(m_pNodeTail), newElement);
}

// Null is ignored. Adding {3, 4} to {1, 2} puts in 4 and then 3, giving {3, 4, 1, 2}; the source
// list keeps its elements.
template <class TYPE> void CPlList<TYPE>::AddHead(CPlList* pNewList)
{
    if (pNewList == nullptr) {
        return;
    }
    // Walking the other list from its tail keeps its order at our head. Adding a list to itself
    // works because the walk starts from the old tail and only moves backwards over old nodes.
    POSITION position = pNewList->GetTailPosition();
    int nRemaining = pNewList->GetCount();
    while (position != nullptr && nRemaining-- > 0) {
        AddHead(pNewList->GetPrev(position));
    }
}

template <class TYPE> void CPlList<TYPE>::AddTail(CPlList* pNewList)
{
    if (pNewList == nullptr) {
        return;
    }
    POSITION position = pNewList->GetHeadPosition();
    // The count is taken before the loop because the list may be added to itself. With {a, b} the
    // walk would otherwise run on into the copies it has just appended and never reach an end.
    int nRemaining = pNewList->GetCount();
    while (position != nullptr && nRemaining-- > 0) {
        AddTail(pNewList->GetNext(position));
    }
}

template <class TYPE> void CPlList<TYPE>::RemoveAll()
{
    CNode* pNode = m_pNodeHead;
    while (pNode != nullptr) {
        // The link is read before the delete, since the node is gone afterwards.
        CNode* pNext = pNode->pNext;
        delete pNode;
        pNode = pNext;
    }
    m_pNodeHead = nullptr;
    m_pNodeTail = nullptr;
    m_nCount = 0;
}

template <class TYPE> void CPlList<TYPE>::SetAt(POSITION position, const TYPE& newElement)
{
    CNode* pNode = NodeOf(position);
    ASSERT(pNode != nullptr);
    pNode->data = newElement;
}

// Each neighbour link falls back to the matching end pointer when there is no neighbour, so
// removing the sole node leaves both ends null. The position is dead afterwards; fetch the next
// one before calling this.
template <class TYPE> void CPlList<TYPE>::RemoveAt(POSITION position)
{
    CNode* pNode = NodeOf(position);
    ASSERT(pNode != nullptr);
    if (pNode->pPrev != nullptr) {
        pNode->pPrev->pNext = pNode->pNext;
    } else {
        m_pNodeHead = pNode->pNext;
    }
    if (pNode->pNext != nullptr) {
        pNode->pNext->pPrev = pNode->pPrev;
    } else {
        m_pNodeTail = pNode->pPrev;
    }
    delete pNode;
    m_nCount--;
}

template <class TYPE> POSITION CPlList<TYPE>::InsertBefore(POSITION position, const TYPE& newElement)
{
    CNode* pOld = NodeOf(position);
    if (pOld == nullptr) {
        pOld = m_pNodeHead;
    }
    // The initialisers are next, previous, data. The node is complete before any existing link is
    // changed to point at it.
    CNode* pNode = new CNode { pOld, pOld != nullptr ? pOld->pPrev : nullptr, newElement };
    if (pOld == nullptr) {
        // Empty list.
        m_pNodeHead = pNode;
        m_pNodeTail = pNode;
    } else {
        if (pOld->pPrev != nullptr) {
            pOld->pPrev->pNext = pNode;
        } else {
            m_pNodeHead = pNode;
        }
        pOld->pPrev = pNode;
    }
    m_nCount++;
    return PositionOf(pNode);
}

// Mirror image of InsertBefore: a null position means "after the tail", which is what AddTail
// relies on when the list is empty.
template <class TYPE> POSITION CPlList<TYPE>::InsertAfter(POSITION position, const TYPE& newElement)
{
    CNode* pOld = NodeOf(position);
    if (pOld == nullptr) {
        pOld = m_pNodeTail;
    }
    CNode* pNode = new CNode { pOld != nullptr ? pOld->pNext : nullptr, pOld, newElement };
    if (pOld == nullptr) {
        m_pNodeHead = pNode;
        m_pNodeTail = pNode;
    } else {
        if (pOld->pNext != nullptr) {
            pOld->pNext->pPrev = pNode;
        } else {
            m_pNodeTail = pNode;
        }
        pOld->pNext = pNode;
    }
    m_nCount++;
    return PositionOf(pNode);
}

// The search begins after startAfter, or at the head when that is null, so passing back the last
// result finds the next equal element.
template <class TYPE> POSITION CPlList<TYPE>::Find(const TYPE& searchValue, POSITION startAfter) const
{
    CNode* pNode = NodeOf(startAfter);
    pNode = pNode == nullptr ? m_pNodeHead : pNode->pNext;
    for (; pNode != nullptr; pNode = pNode->pNext) {
        if (pNode->data == searchValue) {
            return PositionOf(pNode);
        }
    }
    return nullptr;
}

// Walks from the head, so the cost grows with nIndex. An index outside 0 to m_nCount - 1 gives
// null.
template <class TYPE> POSITION CPlList<TYPE>::FindIndex(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_nCount) {
        return nullptr;
    }
    CNode* pNode = m_pNodeHead;
    while (nIndex-- > 0) {
        pNode = pNode->pNext;
    }
    return PositionOf(pNode);
}

// The template bodies live in this source file, so a new element type needs its own line here to
// link.
template class CPlList<void*>;
template class CPlList<CObject*>;
template class CPlList<CString>;
