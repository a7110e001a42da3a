// CGameEffectSummon::PlaySummonVisual: TEMPORARY (effect opcode classes): the call is recorded.
#include "CGameEffectOpcodes.h"
#include "CGameSprite.h"

INT CGameEffectSummon::s_nVisualCalls = 0;
CResRef CGameEffectSummon::s_lastVisual;
LONG CGameEffectSummon::s_lastVisualTarget = -1;

void CGameEffectSummon::PlaySummonVisual(const CResRef& visual, CGameSprite* pSprite)
{
    s_nVisualCalls++;
    s_lastVisual = visual;
    s_lastVisualTarget = pSprite != nullptr ? pSprite->GetId() : -1;
}
