// CObList: a list of CObject pointers with stable POSITIONs (see CPlList.h).
// Like CPtrList, it never deletes the objects; owning subclasses do that themselves.
#pragma once

#include "afx/CObject.h"
#include "afx/CPlList.h"

extern template class CPlList<CObject*>;

class CObList : public CPlList<CObject*> {
public:
    explicit CObList(int nBlockSize = 10);
    ~CObList() override;
};
