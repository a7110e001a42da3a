// CPersistentEffectBurn, CPersistentEffectFire, CPersistentEffectElectric: the flicker of a creature
// burning or being electrocuted to death.
#include "CPersistentEffect.h"

#include <cstdlib>

#include "CAnimationBase.h"
#include "CGameSprite.h"
#include "CMessageHandler.h"
#include "CMessageSetSequence.h"
#include "CTavrelTessel.h"

namespace {

// The colour the creature keeps once the flicker is over (a dark grey).
constexpr COLORREF PERSISTENT_BURN_COLOR_END = 0x4B4B4B;
// The brightness the flicker falls toward.
constexpr INT PERSISTENT_BURN_BRIGHTNESS_END = 75;

// A creature already in its dying or twitching sequence keeps it.
BOOL PersistentBurnSequenceHolds(const CGameSprite* pSprite)
{
    return pSprite->m_nSequence == CGameSprite::SEQ_DIE || pSprite->m_nSequence == CGameSprite::SEQ_TWITCH;
}

void PersistentBurnSendSequence(CGameSprite* pSprite, SHORT nSequence)
{
    if (PersistentBurnSequenceHolds(pSprite)) {
        return;
    }
    CMessage* pMessage = new CMessageSetSequence(pSprite->m_id, pSprite->m_id, static_cast<BYTE>(nSequence));
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
    } else {
        delete pMessage;
    }
}

// The colour effect on all colour ranges. A creature without an animation object shows nothing
// (its flicker still runs and ends).
void PersistentBurnColor(CGameSprite* pSprite, COLORREF rgb)
{
    if (CAnimationBase* pAnimation = pSprite->GetAnimation()) {
        pAnimation->SetColorEffectAll(0, rgb, 1);
    }
}

void PersistentBurnTint(CGameSprite* pSprite, BYTE nBrightness)
{
    const COLORREF rgb = static_cast<COLORREF>(nBrightness) | static_cast<COLORREF>(nBrightness) << 8
        | static_cast<COLORREF>(nBrightness) << 16;
    PersistentBurnColor(pSprite, rgb);
}

} // namespace

CPersistentEffectBurn::CPersistentEffectBurn()
{
    m_type = TYPE_BURN;
}

void CPersistentEffectBurn::PlaySound(const CResRef& sound, CGameSprite* pSprite)
{
    // The creature's own sound path: the sound message for the other machines, then the sound at
    // the creature's position on channel 14, fire and forget unless it loops.
    pSprite->PlaySoundResRef(sound);
}

void CPersistentEffectBurn::Burn(CGameSprite* pSprite, const char* szSound, BYTE nSpriteEffect)
{
    const BOOL bFirst = m_tick == 0;
    m_tick++;
    if (bFirst) {
        m_repeats = static_cast<SHORT>((rand() * 6 >> 15) + 4);
        PlaySound(CResRef(szSound), pSprite);
        pSprite->StartSpriteEffect(nSpriteEffect, 0, static_cast<BYTE>(m_repeats * 8));
        PersistentBurnTint(pSprite, m_brightness);
        PersistentBurnSendSequence(pSprite, CGameSprite::SEQ_DAMAGE);
        m_brightnessStep = static_cast<BYTE>((255 - PERSISTENT_BURN_BRIGHTNESS_END) / (2 * m_repeats));
        m_brightness = static_cast<BYTE>(m_brightness - m_brightnessStep);
        m_done = FALSE;
        return;
    }
    if (m_repeats == 0) {
        PersistentBurnColor(pSprite, PERSISTENT_BURN_COLOR_END);
        PersistentBurnSendSequence(pSprite, CGameSprite::SEQ_DIE);
        m_done = TRUE;
        return;
    }
    PersistentBurnTint(pSprite, m_brightness);
    m_brightness = static_cast<BYTE>(m_brightness - m_brightnessStep);
    if ((m_tick & 1) != 0) {
        return;
    }
    PersistentBurnSendSequence(pSprite, CGameSprite::SEQ_DAMAGE);
    m_repeats--;
}

void CPersistentEffectFire::Update(CGameSprite* pSprite, LONG /*nTicks*/)
{
    Burn(pSprite, SOUND, SPRITE_EFFECT);
}

void CPersistentEffectElectric::Update(CGameSprite* pSprite, LONG /*nTicks*/)
{
    Burn(pSprite, SOUND, SPRITE_EFFECT);
}
