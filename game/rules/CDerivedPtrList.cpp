/*
 * Keeps an ordered list of pointer-sized numbers; it stores the values only and frees nothing they
 * may refer to.
 */
#include "CDerivedPtrList.h"

CDerivedPtrList::CDerivedPtrList()
{
    // Lists of the statistics record grow ten entries at a time.
    m_values.reserve(10);
}

CDerivedPtrList::~CDerivedPtrList() = default;

CDerivedPtrList& CDerivedPtrList::operator=(const CDerivedPtrList& other)
{
    if (this != &other) {
        m_values = other.m_values;
    }
    return *this;
}

void CDerivedPtrList::AddTail(uintptr_t nValue)
{
    m_values.push_back(nValue);
}

void CDerivedPtrList::ClearAll()
{
    m_values.clear();
}

// Duplicates are kept, and the first one's index is returned, or -1 when none matches.
int CDerivedPtrList::Find(uintptr_t nValue) const
{
    for (size_t i = 0; i < m_values.size(); i++) {
        if (m_values[i] == nValue) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Later entries move down by one, so indices found earlier are stale afterwards.
void CDerivedPtrList::RemoveAt(int nIndex)
{
    if (nIndex >= 0 && static_cast<size_t>(nIndex) < m_values.size()) {
        m_values.erase(m_values.begin() + nIndex);
    }
}
