// CGameEffectForceVisible: the recording stand-in.
#include "CGameEffectForceVisible.h"

#include "CGameSprite.h"
#include "CStandInLog.h"

BOOL CGameEffectForceVisible::ApplyEffect(CGameSprite* pSprite)
{
    const LONG id = pSprite != nullptr ? pSprite->m_id : -1;
    CStandInLog::Add("CGameEffectForceVisible::ApplyEffect %ld %ld %ld", static_cast<long>(id),
        static_cast<long>(m_param1), static_cast<long>(m_param2));
    return TRUE;
}
