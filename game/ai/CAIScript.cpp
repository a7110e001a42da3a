// CAIScript (TEMPORARY (the scripts-and-dialogs issue); see the header).
#include "CAIScript.h"

#include "CKeyTable.h"
#include "CTessel.h"

std::atomic<LONG> CAIScript::s_nInstances { 0 };

CAIScript::CAIScript(const CResRef& resRef)
    : m_resRef(resRef)
{
    s_nInstances++;
}

CAIScript::~CAIScript() { s_nInstances--; }

BOOL CAIScript::IsPresent() const
{
    if (m_resRef == CResRef() || g_pTessel == NULL) {
        return FALSE;
    }
    return g_pTessel->cDimm.GetKeyTable()->FindKey(m_resRef, RESOURCE_TYPE, FALSE) != NULL;
}
