// CGameEffectMorale: the recording stand-in.
#include "CGameEffectMorale.h"

#include "CGameSprite.h"
#include "CStandInLog.h"

BOOL CGameEffectMorale::ApplyEffect(CGameSprite* pSprite)
{
    const LONG id = pSprite != nullptr ? pSprite->m_id : -1;
    CStandInLog::Add("CGameEffectMorale::ApplyEffect %ld %ld %ld", static_cast<long>(id),
        static_cast<long>(m_param1), static_cast<long>(m_param2));
    return TRUE;
}
