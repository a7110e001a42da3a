// CGameEffectStat143: the recording stand-in.
#include "CGameEffectStat143.h"

#include "CGameSprite.h"
#include "CStandInLog.h"

BOOL CGameEffectStat143::ApplyEffect(CGameSprite* pSprite)
{
    const LONG id = pSprite != nullptr ? pSprite->m_id : -1;
    CStandInLog::Add("CGameEffectStat143::ApplyEffect %ld %ld %ld", static_cast<long>(id),
        static_cast<long>(m_param1), static_cast<long>(m_param2));
    return TRUE;
}
