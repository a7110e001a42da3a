// CMessageSetVariable (TEMPORARY (a later issue: message families); see the header).
#include "CMessageSetVariable.h"

#include "CGameArea.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "CVariableHash.h"

namespace {

// The table the scope names for the target, or NULL.
CVariableHash* ScopeTable(const CString& sScope, CGameObject* pTarget)
{
    // A missing game rules out only GLOBAL and named areas; LOCALS and MYAREA depend on the target
    // alone.
    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    if (sScope.CompareNoCase("GLOBAL") == 0) {
        return pGame != NULL ? &pGame->m_variables : NULL;
    }
    if (sScope.CompareNoCase("LOCALS") == 0) {
        if (pTarget == NULL) {
            return NULL;
        }
        return pTarget->GetObjectType() == CGameObject::TYPE_SPRITE
            ? static_cast<CGameSprite*>(pTarget)->m_pLocalVariables
            : NULL;
    }
    if (sScope.CompareNoCase("MYAREA") == 0) {
        if (pTarget == NULL) {
            return NULL;
        }
        return pTarget->GetArea() != NULL ? &pTarget->GetArea()->m_variables : NULL;
    }
    // Any other scope is taken as an area name, so an unknown name ends in NULL.
    CGameArea* pArea = pGame != NULL ? pGame->GetArea(sScope) : NULL;
    return pArea != NULL ? &pArea->m_variables : NULL;
}

} // namespace

// Must agree with ScopeTable: LOCALS and MYAREA are the two scopes that give NULL without a
// target.
BOOL CMessageSetVariable::RunsWithoutTarget() const
{
    return m_sScope.CompareNoCase("LOCALS") != 0 && m_sScope.CompareNoCase("MYAREA") != 0;
}

void CMessageSetVariable::Run(CGameObject* pTarget)
{
    CVariableHash* pTable = ScopeTable(m_sScope, pTarget);
    if (pTable == NULL) {
        return;
    }
    CVariable* pVariable = pTable->FindKey(m_sName);
    if (pVariable != NULL) {
        // With 5 stored and 3 sent, adding gives 8 and setting gives 3.
        pVariable->m_nValue = m_bAdd ? pVariable->m_nValue + m_nValue : m_nValue;
        return;
    }
    // A variable not found is created with the sent value even when m_bAdd is set, as if it had
    // started from 0.
    CVariable variable;
    const CString sName = m_sName;
    // Caps the copy at 32 characters so that a longer name cannot write past m_name.
    const int nLength = sName.GetLength() < 32 ? sName.GetLength() : 32;
    for (int n = 0; n < nLength; n++) {
        variable.m_name[n] = sName[n];
    }
    variable.m_nValue = m_nValue;
    pTable->AddKey(variable);
}
