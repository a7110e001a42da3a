// CMessagePlaySound (TEMPORARY (message families I and II); see the header).
#include "CMessagePlaySound.h"

#include "CGameSprite.h"
#include "CSound.h"

void CMessagePlaySound::Run(CGameObject* pTarget)
{
    if (pTarget == nullptr || pTarget->GetObjectType() != CGameObject::TYPE_SPRITE || m_sound == CResRef()) {
        return;
    }
    // The sound's own object: fire and forget, so it plays on after this one is gone.
    CSound sound;
    sound.m_cResRef.SetResRef(m_sound, TRUE, FALSE);
    sound.SetFireForget(TRUE);
    sound.SetChannel(m_nChannel >= 0 ? m_nChannel : CGameSprite::FEEDBACK_SOUND_CHANNEL, pTarget->m_pArea);
    sound.PlayAt(pTarget->m_pos.x, pTarget->m_pos.y, 0, FALSE);
}
