// CGameEffectRandomSummon::RandomSummon: TEMPORARY (effect opcode classes): the call is recorded.
#include "CGameEffectOpcodes.h"
#include "CGameObject.h"

INT CGameEffectRandomSummon::s_nCalls = 0;
LONG CGameEffectRandomSummon::s_lastTarget = -1;

void CGameEffectRandomSummon::RandomSummon(CGameEffect* /*pEffect*/, CGameObject* pTarget)
{
    s_nCalls++;
    s_lastTarget = pTarget != nullptr ? pTarget->GetId() : -1;
}
