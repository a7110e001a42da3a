// CMapStringToString (see CMapStringToString.h).
#include "afx/CMapStringToString.h"

// Forwards the block size; storage and its release belong to CPlMap.
CMapStringToString::CMapStringToString(int nBlockSize)
    : CPlMap(nBlockSize)
{
}

CMapStringToString::~CMapStringToString() = default;
