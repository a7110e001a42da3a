// CVariableHash: a table of game variables by name (the area's variables and named objects, the
// game's globals, a creature's locals), open addressing with linear probing, keyed by the name
// with spaces removed and upper-cased; it doubles when full.
#pragma once

#include "CVariable.h"
#include "PlTypes.h"
#include "afx/CString.h"

class CGameSprite;

class CVariableHash {
public:
    explicit CVariableHash(LONG nTableEntries);
    ~CVariableHash();

    CVariableHash(const CVariableHash&) = delete;
    CVariableHash& operator=(const CVariableHash&) = delete;

    BOOL AddKey(CVariable& var);
    CVariable* FindKey(CString name);
    void ClearAll();
    // *pnCount = used records; when not 0, *ppData is a new array of them (slot order) that the
    // caller frees with delete[].
    void Marshal(CVariable** ppData, WORD* pnCount);
    void MarshalLocalsToEffects(CGameSprite* pSprite);

    CVariable* m_pTable;
    LONG m_nTableEntries;
};
