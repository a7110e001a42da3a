// CSearchRequest: one walk that a creature asks the path-search thread to plan.
#pragma once

#include "PlTypes.h"

class CSearchRequest {
public:
    CSearchRequest();
    ~CSearchRequest();
};
