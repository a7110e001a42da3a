// CGameEffectAnimationChange: the recording stand-in.
#include "CGameEffectAnimationChange.h"

#include "CGameSprite.h"
#include "CStandInLog.h"

BOOL CGameEffectAnimationChange::ApplyEffect(CGameSprite* pSprite)
{
    const LONG id = pSprite != nullptr ? pSprite->m_id : -1;
    CStandInLog::Add("CGameEffectAnimationChange::ApplyEffect %ld %ld %ld", static_cast<long>(id),
        static_cast<long>(m_param1), static_cast<long>(m_param2));
    return TRUE;
}
