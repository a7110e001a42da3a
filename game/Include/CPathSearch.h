// CPathSearch: the path search over a snapshot of an area's search map (runs on the path-search
// thread without any lock).
#pragma once

#include "PlTypes.h"

class CPathSearch {
public:
    CPathSearch();
    ~CPathSearch();
};
