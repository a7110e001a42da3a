// CMapWordToPtr: a hash map from WORD keys to untyped pointers (see CPlMap.h).
#pragma once

#include "afx/CPlMap.h"

extern template class CPlMap<WORD, WORD, void*, void*>;

class CMapWordToPtr : public CPlMap<WORD, WORD, void*, void*> {
public:
    explicit CMapWordToPtr(int nBlockSize = 10);
    ~CMapWordToPtr() override;
};
