// CMapStringToString: a hash map from CString keys (case-sensitive) to CString values (see CPlMap.h).
#pragma once

#include "afx/CPlMap.h"
#include "afx/CString.h"

extern template class CPlMap<CString, LPCTSTR, CString, LPCTSTR>;

class CMapStringToString : public CPlMap<CString, LPCTSTR, CString, LPCTSTR> {
public:
    explicit CMapStringToString(int nBlockSize = 10);
    ~CMapStringToString() override;
};
