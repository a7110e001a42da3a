// CVariable: one game variable.
#include "CVariable.h"

CVariable::CVariable() = default;
