/*
 * Owns heap-allocated id/value pairs through a list of untyped pointers: adding allocates a pair,
 * and destruction and assignment both free the pairs through ClearAll.
 */
#include "CIdPairList.h"

#include "CIdPair.h"

CIdPairList::CIdPairList()
    : CPtrList(10)
{
}

CIdPairList::~CIdPairList()
{
    ClearAll();
}

CIdPairList& CIdPairList::operator=(const CIdPairList& other)
{
    // Self-assignment would otherwise delete the pairs before they are copied.
    if (this == &other) {
        return *this;
    }
    ClearAll();
    POSITION pos = other.GetHeadPosition();
    while (pos != nullptr) {
        AddTail(new CIdPair(*static_cast<const CIdPair*>(other.GetNext(pos))));
    }
    return *this;
}

// An id already listed gets a second entry.
void CIdPairList::AddPair(DWORD nId, LONG nValue)
{
    AddTail(new CIdPair(nId, nValue));
}

void CIdPairList::ClearAll()
{
    if (IsEmpty()) {
        return; // the usual case on every statistics refresh
    }
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        delete static_cast<CIdPair*>(GetNext(pos));
    }
    // Frees only the list nodes, so the pairs must be deleted first.
    RemoveAll();
}

BOOL CIdPairList::OnList(DWORD nId) const
{
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        if (static_cast<const CIdPair*>(GetNext(pos))->m_nId == nId) {
            return TRUE;
        }
    }
    return FALSE;
}
