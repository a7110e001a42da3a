// CObList (see CObList.h).
#include "afx/CObList.h"

CObList::CObList(int nBlockSize)
    : CPlList(nBlockSize)
{
}

CObList::~CObList() = default;
