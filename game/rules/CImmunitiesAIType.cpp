/*
 * Holds its own heap copies of object types and tests whether a given type matches one of them.
 * The copies live until ClearAll, which assignment and the destructor also call.
 */
#include "CImmunitiesAIType.h"

#include "CAIObjectType.h"

CImmunitiesAIType::CImmunitiesAIType()
    : CPtrList(10)
{
}

CImmunitiesAIType::~CImmunitiesAIType()
{
    ClearAll();
}

CImmunitiesAIType& CImmunitiesAIType::operator=(const CImmunitiesAIType& other)
{
    if (this == &other) {
        return *this;
    }
    ClearAll();
    POSITION pos = other.GetHeadPosition();
    while (pos != nullptr) {
        AddType(*static_cast<const CAIObjectType*>(other.GetNext(pos)));
    }
    return *this;
}

void CImmunitiesAIType::AddType(const CAIObjectType& type)
{
    AddTail(new CAIObjectType(type));
}

void CImmunitiesAIType::ClearAll()
{
    if (IsEmpty()) {
        return; // the usual case on every statistics refresh
    }
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        // GetNext has already moved pos on when the object is deleted.
        delete static_cast<CAIObjectType*>(GetNext(pos));
    }
    RemoveAll();
}

BOOL CImmunitiesAIType::OnList(const CAIObjectType& type) const
{
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        // The argument is tested against the entry, not the reverse; the first match ends the
        // search.
        if (type.OfType(*static_cast<const CAIObjectType*>(GetNext(pos)), FALSE, FALSE, FALSE)) {
            return TRUE;
        }
    }
    return FALSE;
}
