// CContingencyList: a creature's stored contingencies (spells cast when a condition comes true).
//
// TEMPORARY stand-in: the script-actions issue replaces it with the real list, its element type
// and the operations that fill it. Until then nothing can put an entry into it, so ClearAll and
// assignment only have to keep it empty; the statistics record already calls them where the real
// list needs them.
#pragma once

#include "afx/CPtrList.h"

class CContingencyList : public CPtrList {
public:
    CContingencyList()
        : CPtrList(10)
    {
    }
    ~CContingencyList() override { ClearAll(); }
    CContingencyList& operator=(const CContingencyList& other)
    {
        if (this != &other) {
            ClearAll();
        }
        return *this;
    }

    void ClearAll() { RemoveAll(); }
};
