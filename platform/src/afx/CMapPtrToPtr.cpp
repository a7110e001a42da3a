// CMapPtrToPtr (see CMapPtrToPtr.h).
#include "afx/CMapPtrToPtr.h"

// Only hands nBlockSize to CPlMap, whose destructor frees the entries.
CMapPtrToPtr::CMapPtrToPtr(int nBlockSize)
    : CPlMap(nBlockSize)
{
}

CMapPtrToPtr::~CMapPtrToPtr() = default;
