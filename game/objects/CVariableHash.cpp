// CVariableHash: a table of game variables by name.
#include "CVariableHash.h"

CVariableHash::CVariableHash(LONG nTableEntries)
    : m_pTable(new CVariable[nTableEntries > 0 ? nTableEntries : 1])
    , m_nTableEntries(nTableEntries > 0 ? nTableEntries : 1)
{
}

CVariableHash::~CVariableHash() { delete[] m_pTable; }

// Skeleton: the objects owner builds the table.
BOOL CVariableHash::AddKey(CVariable& /*var*/) { return FALSE; }

CVariable* CVariableHash::FindKey(CString /*name*/) { return nullptr; }

void CVariableHash::ClearAll() { }

void CVariableHash::Marshal(CVariable** /*ppData*/, WORD* pnCount) { *pnCount = 0; }

void CVariableHash::MarshalLocalsToEffects(CGameSprite* /*pSprite*/) { }
