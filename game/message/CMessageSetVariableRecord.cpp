// CMessageSetVariableRecord (TEMPORARY (message families II and VEF visual effects); see the header).
#include "CMessageSetVariableRecord.h"

#include "CGameArea.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CVariableHash.h"

namespace {

// The table the scope names for the target, or NULL.
CVariableHash* RecordScopeTable(const CString& sScope, CGameObject* pTarget)
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr) {
        return nullptr;
    }
    if (sScope.CompareNoCase("GLOBAL") == 0) {
        return &pGame->m_variables;
    }
    if (sScope.CompareNoCase("LOCALS") == 0) {
        return pTarget != nullptr && pTarget->GetObjectType() == CGameObject::TYPE_SPRITE
            ? static_cast<CGameSprite*>(pTarget)->m_pLocalVariables
            : nullptr;
    }
    if (sScope.CompareNoCase("MYAREA") == 0) {
        return pTarget != nullptr && pTarget->GetArea() != nullptr ? &pTarget->GetArea()->m_variables : nullptr;
    }
    CGameArea* pArea = pGame->GetArea(sScope);
    return pArea != nullptr ? &pArea->m_variables : nullptr;
}

} // namespace

BOOL CMessageSetVariableRecord::RunsWithoutTarget() const
{
    return m_sScope.CompareNoCase("LOCALS") != 0 && m_sScope.CompareNoCase("MYAREA") != 0;
}

void CMessageSetVariableRecord::Run(CGameObject* pTarget)
{
    CVariableHash* pTable = RecordScopeTable(m_sScope, pTarget);
    if (pTable == nullptr) {
        return;
    }
    // The name: at most its 32 characters (no terminator when all are used).
    INT nLength = 0;
    while (nLength < static_cast<INT>(CVariableHash::NAME_LENGTH) && m_record.m_name[nLength] != '\0') {
        nLength++;
    }
    const CString sName(m_record.m_name, nLength);
    CVariable* pVariable = pTable->FindKey(sName);
    if (pVariable != nullptr) {
        *pVariable = m_record;
        return;
    }
    CVariable copy = m_record;
    pTable->AddKey(copy);
}
