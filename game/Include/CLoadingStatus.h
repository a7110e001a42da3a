// CLoadingStatus: the loading-progress screen's state and drawing.
#pragma once

#include "PlTypes.h"

class CLoadingStatus {
public:
    CLoadingStatus();
    ~CLoadingStatus();
};
