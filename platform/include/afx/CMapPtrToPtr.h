// CMapPtrToPtr: a hash map from untyped pointer keys to untyped pointers (see CPlMap.h).
#pragma once

#include "afx/CPlMap.h"

extern template class CPlMap<void*, void*, void*, void*>;

class CMapPtrToPtr : public CPlMap<void*, void*, void*, void*> {
public:
    explicit CMapPtrToPtr(int nBlockSize = 10);
    ~CMapPtrToPtr() override;
};
