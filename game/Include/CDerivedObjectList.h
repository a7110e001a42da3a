// CDerivedObjectList: the periodic (persistent) effect objects made during a statistics pass.
//
// TEMPORARY stand-in: the effects-and-projectiles issue replaces it with the real list, its element
// type and the operations that fill it. Until then nothing can put an entry into it, so ClearAll
// and assignment only have to keep it empty; the statistics record already calls them where the
// real list needs them.
#pragma once

#include "afx/CPtrList.h"

class CDerivedObjectList : public CPtrList {
public:
    CDerivedObjectList()
        : CPtrList(10)
    {
    }
    ~CDerivedObjectList() override { ClearAll(); }
    CDerivedObjectList& operator=(const CDerivedObjectList& other)
    {
        if (this != &other) {
            ClearAll();
        }
        return *this;
    }

    void ClearAll() { RemoveAll(); }
};
