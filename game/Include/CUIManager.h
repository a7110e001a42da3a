// CUIManager: a screen's panels and controls.
//
// TEMPORARY stand-in (replaced by issue 19): records its calls.
#pragma once

#include "PlTypes.h"

class CUIManager {
public:
    CUIManager();
    ~CUIManager();
};
