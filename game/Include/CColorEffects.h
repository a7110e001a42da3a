// CColorEffects: the colour effects (tints, glows, lights) that effects give to a creature during a
// statistics pass.
//
// TEMPORARY stand-in (a later issue: colour lists) until the real list, its element
// type and the operations that fill it. Until then nothing can put an entry into it, so ClearAll
// and assignment only have to keep it empty; the statistics record already calls them where the
// real list needs them.
#pragma once

#include "afx/CPtrList.h"

class CColorEffects : public CPtrList {
public:
    CColorEffects()
        : CPtrList(10)
    {
    }
    ~CColorEffects() override { ClearAll(); }
    CColorEffects& operator=(const CColorEffects& other)
    {
        if (this != &other) {
            ClearAll();
        }
        return *this;
    }

    void ClearAll() { RemoveAll(); }
};
