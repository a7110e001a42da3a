// CMapStringToPtr (see CMapStringToPtr.h).
#include "afx/CMapStringToPtr.h"

// Adds no behaviour here: construction and clean-up are left to CPlMap.
CMapStringToPtr::CMapStringToPtr(int nBlockSize)
    : CPlMap(nBlockSize)
{
}

CMapStringToPtr::~CMapStringToPtr() = default;
