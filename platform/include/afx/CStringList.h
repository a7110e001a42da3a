// CStringList: a list of CString values with stable POSITIONs (see CPlList.h).
// Find compares the strings case-sensitively.
#pragma once

#include "afx/CPlList.h"
#include "afx/CString.h"

extern template class CPlList<CString>;

class CStringList : public CPlList<CString> {
public:
    explicit CStringList(int nBlockSize = 10);
    ~CStringList() override;
};
