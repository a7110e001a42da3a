// CPersistentEffectColorPulse: a colour that rises and falls on all of a creature's colour ranges.
#include "CPersistentEffect.h"

#include "CAnimationBase.h"
#include "CGameSprite.h"

CPersistentEffectColorPulse::CPersistentEffectColorPulse()
{
    m_type = TYPE_COLOR_PULSE;
}

void CPersistentEffectColorPulse::Update(CGameSprite* pSprite, LONG /*nTicks*/)
{
    // A creature without an animation object shows nothing; the pulse still runs and ends.
    CAnimationBase* pAnimation = pSprite->GetAnimation();
    if (pAnimation != nullptr) {
        const COLORREF rgb = static_cast<COLORREF>(m_colorCurrent[0])
            | static_cast<COLORREF>(m_colorCurrent[1]) << 8 | static_cast<COLORREF>(m_colorCurrent[2]) << 16;
        pAnimation->SetColorEffectAll(m_colorEffectKind, rgb, 1);
    }
    const BOOL bFirst = m_tick == 0;
    m_tick++;
    const LONG nPeriod = m_period != 0 ? m_period : 1;
    if (bFirst) {
        m_done = FALSE;
        for (INT n = 0; n < CHANNELS; n++) {
            switch (m_colorEffectKind) {
            case 0:
                m_colorStep[n] = static_cast<BYTE>((255 - m_colorTarget[n]) / nPeriod);
                break;
            case 1:
            case 2:
                m_colorStep[n] = static_cast<BYTE>(m_colorTarget[n] / nPeriod);
                break;
            default:
                // No creator makes other kinds: the colour stands still.
                m_colorStep[n] = 0;
                break;
            }
        }
    }
    if (m_tick > 2 * nPeriod) {
        m_done = TRUE;
        if (m_restoreColors) {
            if (pAnimation != nullptr) {
                pAnimation->ClearColorEffectsAll();
            }
            // The colour effects of the creature's other effects come back at the next pass.
            pSprite->m_bRefreshStats = TRUE;
        }
        return;
    }
    // Kind 0 falls first, the other kinds rise first.
    const BOOL bDown = (m_colorEffectKind == 0) != (m_tick > nPeriod);
    for (INT n = 0; n < CHANNELS; n++) {
        m_colorCurrent[n] = static_cast<BYTE>(
            bDown ? m_colorCurrent[n] - m_colorStep[n] : m_colorCurrent[n] + m_colorStep[n]);
    }
}
