// CStartupEngine: The starting engine: loads the cursors and hands over to the start screen.
#pragma once

#include "CTavrelEngine.h"

class CStartupEngine : public CTavrelEngine {
public:
    CStartupEngine();
    ~CStartupEngine() override;
};
