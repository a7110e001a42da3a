/*
 * Keeps an ordered list of numbers in a vector; Find gives the index that RemoveAt takes.
 */
#include "CDerivedIdList.h"

CDerivedIdList::CDerivedIdList()
{
    // Lists of the statistics record grow ten entries at a time.
    m_values.reserve(10);
}

CDerivedIdList::~CDerivedIdList() = default;

CDerivedIdList& CDerivedIdList::operator=(const CDerivedIdList& other)
{
    if (this != &other) {
        m_values = other.m_values;
    }
    return *this;
}

void CDerivedIdList::AddTail(DWORD nValue)
{
    m_values.push_back(nValue);
}

void CDerivedIdList::ClearAll()
{
    m_values.clear();
}

// Gives the first index of the value, or -1; with 7, 9, 9 stored, 9 gives 1.
int CDerivedIdList::Find(DWORD nValue) const
{
    for (size_t i = 0; i < m_values.size(); i++) {
        if (m_values[i] == nValue) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// An index outside the list does nothing, so Find's -1 can be passed straight in.
void CDerivedIdList::RemoveAt(int nIndex)
{
    if (nIndex >= 0 && static_cast<size_t>(nIndex) < m_values.size()) {
        m_values.erase(m_values.begin() + nIndex);
    }
}
