// CVVCHash: draw flags per visual-effect animation name.
//
// TEMPORARY stand-in (replaced by a later issue: projectiles and visual effects): see the owner's notes in this header as it grows.
#pragma once

#include "PlTypes.h"

class CVVCHash {
public:
    CVVCHash() = default;
};
