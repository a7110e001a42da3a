// CVariableHash: a table of game variables by name (the area's variables and named objects, the
// game's globals), open addressing over a fixed number of entries that doubles when full.
#pragma once

#include "CVariable.h"
#include "PlTypes.h"

class CVariableHash {
public:
    explicit CVariableHash(LONG nTableEntries);
    ~CVariableHash();

    CVariableHash(const CVariableHash&) = delete;
    CVariableHash& operator=(const CVariableHash&) = delete;
};
