// CMapWordToPtr (see CMapWordToPtr.h).
#include "afx/CMapWordToPtr.h"

// Thin shell over CPlMap, which receives nBlockSize and owns the entries.
CMapWordToPtr::CMapWordToPtr(int nBlockSize)
    : CPlMap(nBlockSize)
{
}

CMapWordToPtr::~CMapWordToPtr() = default;
