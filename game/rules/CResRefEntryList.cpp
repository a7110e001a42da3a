/*
 * Keeps a list of heap-allocated CResRefEntry objects that it owns. Adding and assigning allocate
 * new entries, and ClearAll, which the destructor also runs, deletes them. CPtrList holds bare
 * pointers, so removing a node by other means would leak its entry.
 */
#include "CResRefEntryList.h"

#include <cstring>

#include "CResRefEntry.h"

CResRefEntryList::CResRefEntryList()
    : CPtrList(10)
{
}

CResRefEntryList::~CResRefEntryList()
{
    ClearAll();
}

CResRefEntryList& CResRefEntryList::operator=(const CResRefEntryList& other)
{
    // Without this test, self-assignment would delete the entries it is about to copy.
    if (this == &other) {
        return *this;
    }
    ClearAll();
    POSITION pos = other.GetHeadPosition();
    while (pos != nullptr) {
        AddTail(new CResRefEntry(*static_cast<const CResRefEntry*>(other.GetNext(pos))));
    }
    return *this;
}

void CResRefEntryList::AddEntry(const CResRef& res, LONG nValue)
{
    AddTail(new CResRefEntry(res, nValue));
}

void CResRefEntryList::ClearAll()
{
    if (IsEmpty()) {
        return; // the usual case on every statistics refresh
    }
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        delete static_cast<CResRefEntry*>(GetNext(pos));
    }
    RemoveAll();
}

BOOL CResRefEntryList::OnList(const CResRef& res) const
{
    return Find(res) != nullptr;
}

CResRefEntry* CResRefEntryList::Find(const CResRef& res) const
{
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        CResRefEntry* pEntry = static_cast<CResRefEntry*>(GetNext(pos));
        // Compares every byte of the name, so case matters; the first match wins among duplicates.
        if (memcmp(pEntry->m_res.GetBuffer(), res.GetBuffer(), CResRef::SIZE) == 0) {
            return pEntry;
        }
    }
    return nullptr;
}
