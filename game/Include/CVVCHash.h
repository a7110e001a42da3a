// CVVCHash: draw flags per visual-effect animation name.
//
// TEMPORARY stand-in (a later issue: the projectile family and visual effects): an empty table
// whose look-up answers 0 (no flags) for every name.
#pragma once

#include "CResRef.h"
#include "PlTypes.h"

class CVVCHash {
public:
    CVVCHash() = default;

    // The draw flags of an animation (0: none known).
    DWORD GetFlags(const CResRef& /*animation*/) const { return 0; }
};
