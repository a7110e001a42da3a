// The colour opcodes: a colour range changed to a gradient, solid and pulsing glows, tints,
// lights, and one colour pulse over the whole body.
//
// The colour address (low byte of parameter 2) holds the location in its high four bits (0x00
// body, 0x10 weapon, 0x20 shield, 0x30 helmet) and the range 0-6 in its low four bits. A weapon
// carried in the shield hand (the effect comes from the shield slot) takes the weapon colours on
// its shield-hand image. An address the animation does not have (a location above 0x30 or a range
// above 6) ends the effect with one log line before it reaches the animation.
//
// Threads: the game-loop thread, inside the creature's effect pass, with the creature held under
// its deny: the animation's ranges and effects change only while the main thread cannot draw it.
#include "CGameEffect_Colors.h"

#include "CAnimationBase.h"
#include "CDerivedStats.h"
#include "CGameSprite.h"
#include "CPersistentEffect.h"
#include "EffectOpcodeSupport.h"

namespace {

constexpr BYTE LOCATION_MASK = 0xF0;
constexpr BYTE RANGE_MASK = 0x0F;
constexpr BYTE LOCATION_WEAPON = 0x10;
constexpr BYTE LOCATION_SHIELD = 0x20;
constexpr BYTE LOCATION_LAST = 0x30;
constexpr BYTE RANGE_LAST = 6;
constexpr BYTE KIND_TINT = 0;
constexpr BYTE KIND_GLOW = 1;
constexpr BYTE KIND_LIGHT = 2;

// The effect's colour address after the shield-hand rule, or FALSE (one log line, the effect
// ended) when the animation has no such address.
BOOL ColorAddress(CGameEffect& effect, BYTE& nAddress)
{
    nAddress = static_cast<BYTE>(effect.m_param2 & 0xFF);
    if ((nAddress & LOCATION_MASK) == LOCATION_WEAPON && effect.m_sourceSlot == CGameSprite::SLOT_SHIELD) {
        nAddress = static_cast<BYTE>(LOCATION_SHIELD | (nAddress & RANGE_MASK));
    }
    if ((nAddress & LOCATION_MASK) > LOCATION_LAST || (nAddress & RANGE_MASK) > RANGE_LAST) {
        EffectOpcodeSupport::LogUnhandled(effect, "colour address", nAddress);
        effect.m_done = TRUE;
        return FALSE;
    }
    return TRUE;
}

// The address written back into parameter 2 (its other bytes kept).
void StoreAddress(CGameEffect& effect, BYTE nAddress)
{
    effect.m_param2 = static_cast<LONG>((static_cast<DWORD>(effect.m_param2) & ~0xFFu) | nAddress);
}

// The RGB value of the upper three bytes of parameter 1.
COLORREF EffectColor(const CGameEffect& effect)
{
    return static_cast<COLORREF>(effect.m_param1 >> 8);
}

// A colour effect of the kind on the address, on the animation and in the live statistics.
void ApplyColorEffect(CGameSprite* pSprite, BYTE nKind, BYTE nAddress, COLORREF color, BYTE nPeriod)
{
    pSprite->m_bColorEffectsDirty = TRUE;
    if (CAnimationBase* pAnimation = pSprite->GetAnimation()) {
        pAnimation->SetColorEffect(nKind, nAddress, color, nPeriod);
    }
    pSprite->m_derivedStats.m_colorEffects.AddEffect(nKind, nAddress, color, nPeriod);
}

// Opcodes 8, 51 and 52: a steady colour effect of the kind, the address written back.
BOOL ApplySolidColorEffect(CGameEffect& effect, CGameSprite* pSprite, BYTE nKind)
{
    BYTE nAddress = 0;
    if (!ColorAddress(effect, nAddress)) {
        return TRUE;
    }
    StoreAddress(effect, nAddress);
    ApplyColorEffect(pSprite, nKind, nAddress, EffectColor(effect), 1);
    return TRUE;
}

} // namespace

// ---- CGameEffectColorChange (7) ----

CGameEffectColorChange::CGameEffectColorChange(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectColorChange::Copy()
{
    return CopyAs<CGameEffectColorChange>();
}

BOOL CGameEffectColorChange::ApplyEffect(CGameSprite* pSprite)
{
    BYTE nAddress = 0;
    if (!ColorAddress(*this, nAddress)) {
        return TRUE;
    }
    StoreAddress(*this, nAddress);
    const BYTE nGradient = static_cast<BYTE>(m_param1 & 0xFF);
    pSprite->m_bColorRangesDirty = TRUE;
    if (CAnimationBase* pAnimation = pSprite->GetAnimation()) {
        pAnimation->SetColorRange(nAddress, nGradient);
    }
    pSprite->m_derivedStats.m_colorRanges.AddRange(nAddress, nGradient);
    return TRUE;
}

// ---- CGameEffectColorGlowSolid (8) ----

CGameEffectColorGlowSolid::CGameEffectColorGlowSolid(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectColorGlowSolid::Copy()
{
    return CopyAs<CGameEffectColorGlowSolid>();
}

BOOL CGameEffectColorGlowSolid::ApplyEffect(CGameSprite* pSprite)
{
    return ApplySolidColorEffect(*this, pSprite, KIND_GLOW);
}

// The glow goes with the effect: the next pass clears the animation's colour effects.
void CGameEffectColorGlowSolid::OnRemove(CGameSprite* pSprite)
{
    pSprite->m_bColorEffectsDirty = TRUE;
}

// ---- CGameEffectColorGlowPulse (9) ----

CGameEffectColorGlowPulse::CGameEffectColorGlowPulse(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectColorGlowPulse::Copy()
{
    return CopyAs<CGameEffectColorGlowPulse>();
}

// The period is byte 2 of parameter 2; the shield-hand address is used but not written back.
BOOL CGameEffectColorGlowPulse::ApplyEffect(CGameSprite* pSprite)
{
    BYTE nAddress = 0;
    if (!ColorAddress(*this, nAddress)) {
        return TRUE;
    }
    const BYTE nPeriod = static_cast<BYTE>((static_cast<DWORD>(m_param2) >> 16) & 0xFF);
    ApplyColorEffect(pSprite, KIND_GLOW, nAddress, EffectColor(*this), nPeriod);
    return TRUE;
}

// ---- CGameEffectSingleColorPulseAll (50) ----

CGameEffectSingleColorPulseAll::CGameEffectSingleColorPulseAll(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSingleColorPulseAll::Copy()
{
    return CopyAs<CGameEffectSingleColorPulseAll>();
}

// One glow that rises to the colour and falls back over the whole body, run by a colour-pulse
// object in the creature's own periodic list; the effect itself ends at once. The period is the
// signed high word of parameter 2, at least 1.
BOOL CGameEffectSingleColorPulseAll::ApplyEffect(CGameSprite* pSprite)
{
    pSprite->m_bColorEffectsDirty = TRUE;
    CPersistentEffectColorPulse* pPulse = new CPersistentEffectColorPulse();
    const DWORD nColor = static_cast<DWORD>(m_param1);
    for (INT n = 0; n < CPersistentEffectColorPulse::CHANNELS; n++) {
        pPulse->m_colorTarget[n] = static_cast<BYTE>(nColor >> (8 * (n + 1)));
        pPulse->m_colorCurrent[n] = 0;
    }
    pPulse->m_colorEffectKind = KIND_GLOW;
    pPulse->m_restoreColors = TRUE;
    const SHORT nPeriod = static_cast<SHORT>(static_cast<DWORD>(m_param2) >> 16);
    pPulse->m_period = static_cast<WORD>(nPeriod < 1 ? 1 : nPeriod);
    pPulse->m_sourceId = pSprite->m_id;
    pSprite->m_persistentVisualEffects.AddTail(pPulse);
    m_done = TRUE;
    return TRUE;
}

// ---- CGameEffectColorTintSolid (51) ----

CGameEffectColorTintSolid::CGameEffectColorTintSolid(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectColorTintSolid::Copy()
{
    return CopyAs<CGameEffectColorTintSolid>();
}

BOOL CGameEffectColorTintSolid::ApplyEffect(CGameSprite* pSprite)
{
    return ApplySolidColorEffect(*this, pSprite, KIND_TINT);
}

// ---- CGameEffectColorLightSolid (52) ----

CGameEffectColorLightSolid::CGameEffectColorLightSolid(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectColorLightSolid::Copy()
{
    return CopyAs<CGameEffectColorLightSolid>();
}

BOOL CGameEffectColorLightSolid::ApplyEffect(CGameSprite* pSprite)
{
    return ApplySolidColorEffect(*this, pSprite, KIND_LIGHT);
}
