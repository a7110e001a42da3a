/*
 * Tells whether an effect is covered by the entries of an immunity list. It tries the comparison
 * of the whole effect first, then the looser matches that the entry's flags permit, and the first
 * match ends the walk.
 */
#include "CImmunitiesEffect.h"

#include <cstring>

#include "CGameEffect.h"

BOOL CImmunitiesEffect::OnList(const CGameEffect& effect) const
{
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        const CGameEffect* pEntry = static_cast<const CGameEffect*>(GetNext(pos));
        BOOL bSameId = pEntry->m_effectId == effect.m_effectId;
        if (pEntry->IsSameEffect(effect)) {
            return TRUE;
        }
        if (pEntry->m_compareIdOnly && bSameId) {
            return TRUE;
        }
        // The flags are alternatives, not conditions that add up: an entry with both the param1
        // and param2 flags matches when either value agrees.
        if (pEntry->m_compareIdAndParam2 && bSameId && pEntry->m_param2 == effect.m_param2) {
            return TRUE;
        }
        if (pEntry->m_compareIdAndResource && bSameId
            && memcmp(pEntry->m_resource.GetBuffer(), effect.m_resource.GetBuffer(), CResRef::SIZE) == 0) {
            return TRUE;
        }
        if (pEntry->m_compareIdAndParam1 && bSameId && pEntry->m_param1 == effect.m_param1) {
            return TRUE;
        }
    }
    return FALSE;
}
