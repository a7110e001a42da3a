// CScreenSplash: The splash slide show.
#pragma once

#include "CTavrelEngine.h"

class CScreenSplash : public CTavrelEngine {
public:
    CScreenSplash();
    ~CScreenSplash() override;
};
