// CVariableHash: a table of game variables by name.
#include "CVariableHash.h"

CVariableHash::CVariableHash(LONG /*nTableEntries*/) { }

CVariableHash::~CVariableHash() = default;
