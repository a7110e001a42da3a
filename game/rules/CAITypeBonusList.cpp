/*
 * Keeps a list that owns its type bonuses: copying duplicates the entries, clearing deletes them.
 */
#include "CAITypeBonusList.h"

#include "CAITypeBonus.h"

CAITypeBonusList::CAITypeBonusList()
    : CPtrList(10)
{
}

CAITypeBonusList::~CAITypeBonusList()
{
    ClearAll();
}

CAITypeBonusList& CAITypeBonusList::operator=(const CAITypeBonusList& other)
{
    if (this == &other) {
        return *this;
    }
    // Without the self test above, this would empty the source before it is read.
    ClearAll();
    POSITION pos = other.GetHeadPosition();
    while (pos != nullptr) {
        const CAITypeBonus* pEntry = static_cast<const CAITypeBonus*>(other.GetNext(pos));
        AddTail(new CAITypeBonus(*pEntry));
    }
    return *this;
}

void CAITypeBonusList::AddBonus(const CAIObjectType& type, LONG nBonus)
{
    AddTail(new CAITypeBonus(type, nBonus));
}

void CAITypeBonusList::ClearAll()
{
    if (IsEmpty()) {
        return; // the usual case on every statistics refresh
    }
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        delete static_cast<CAITypeBonus*>(GetNext(pos));
    }
    // RemoveAll frees only the list nodes, so the entries had to be deleted first.
    RemoveAll();
}

// The first match in insertion order wins and bonuses are not summed: with matching entries 2 and
// 5, added in that order, the result is 2.
LONG CAITypeBonusList::GetBonus(const CAIObjectType& type) const
{
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        const CAITypeBonus* pEntry = static_cast<const CAITypeBonus*>(GetNext(pos));
        if (type.OfType(pEntry->m_type, FALSE, FALSE, FALSE)) {
            return pEntry->m_nBonus;
        }
    }
    return 0;
}
