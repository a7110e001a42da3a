// CVariable: one game variable (the 84-byte record of the variable tables).
#pragma once

#include "PlTypes.h"

class CVariable {
public:
    CVariable();
};
