// CPtrList (see CPtrList.h).
#include "afx/CPtrList.h"

CPtrList::CPtrList(int nBlockSize)
    : CPlList(nBlockSize)
{
}

CPtrList::~CPtrList() = default;
