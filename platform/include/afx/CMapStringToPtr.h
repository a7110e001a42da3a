// CMapStringToPtr: a hash map from CString keys (case-sensitive) to untyped pointers (see CPlMap.h).
#pragma once

#include "afx/CPlMap.h"
#include "afx/CString.h"

extern template class CPlMap<CString, LPCTSTR, void*, void*>;

class CMapStringToPtr : public CPlMap<CString, LPCTSTR, void*, void*> {
public:
    explicit CMapStringToPtr(int nBlockSize = 10);
    ~CMapStringToPtr() override;
};
