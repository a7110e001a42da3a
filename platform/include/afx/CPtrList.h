// CPtrList: a list of untyped pointers with stable POSITIONs (see CPlList.h).
//
// Typed lists of the engine derive from it and own their elements: the destructor here is
// virtual (through CObject) and deletes only the nodes, never what the pointers point to.
#pragma once

#include "afx/CPlList.h"

extern template class CPlList<void*>;

class CPtrList : public CPlList<void*> {
public:
    explicit CPtrList(int nBlockSize = 10);
    ~CPtrList() override;
};
