// CStringList (see CStringList.h).
#include "afx/CStringList.h"

// nBlockSize goes straight to CPlList; the constructor adds no state of its own.
CStringList::CStringList(int nBlockSize)
    : CPlList(nBlockSize)
{
}

CStringList::~CStringList() = default;
