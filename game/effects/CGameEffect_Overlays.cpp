// The overlay, state and movement opcodes (see CGameEffect_Overlays.h).
//
// A timed effect writes the live statistics (m_derivedStats) at every pass: the pass reloads them
// from the creature record first, so what an effect writes lasts as long as the effect. Overlays
// are switched on and off through CMessageSetPortraitState, which runs at the start of the next
// update here (or on the other machines of a session); the rebuild switches off those whose
// statistic is gone.
#include "CGameEffect_Overlays.h"

#include <algorithm>

#include "CAnimationBase.h"
#include "CGameSprite.h"
#include "CMessagePlaySound.h"
#include "CMessageSetPortraitState.h"
#include "EffectOpcodeSupport.h"

using namespace EffectOpcodeSupport;

namespace {

// State bits.
constexpr DWORD OVERLAYS_STATE_HELPLESS = 0x20;
constexpr DWORD OVERLAYS_STATE_DEAD = 0x800;
constexpr DWORD OVERLAYS_STATE_HASTED = 0x8000;
constexpr DWORD OVERLAYS_STATE_SLOWED = 0x10000;
// Overlay kinds of CMessageSetPortraitState.
constexpr BYTE OVERLAY_ENTANGLE = 1;
constexpr BYTE OVERLAY_MINOR_GLOBE = 5;
constexpr BYTE OVERLAY_SHIELD = 6;
constexpr BYTE OVERLAY_WEB = 7;
constexpr BYTE OVERLAY_GREASE = 8;
// Portrait icons.
constexpr SHORT ICON_SLOWED = 41;
constexpr SHORT ICON_HASTED = 38;
constexpr SHORT ICON_IMPROVED_HASTE = 110;
// The portrait-icon effect, whose effects of the slow icon a haste takes away.
constexpr WORD EFFECT_PORTRAIT_ICON = 142;

// Switches the overlay of the kind on. In the creature's first statistics pass an overlay that
// is on already (a creature loaded with it) is left alone; afterwards the message goes out at
// every pass.
void OverlayOn(CGameSprite& sprite, BYTE nKind)
{
    const INT nOverlay = CMessageSetPortraitState::OverlayOfKind(nKind);
    if (sprite.m_bFirstStatsRefresh && nOverlay >= 0 && sprite.m_overlays[nOverlay].m_bActive != 0) {
        return;
    }
    Send(new CMessageSetPortraitState(sprite.m_id, sprite.m_id, nKind, 1));
}

void OverlayOff(CGameSprite& sprite, BYTE nKind)
{
    Send(new CMessageSetPortraitState(sprite.m_id, sprite.m_id, nKind, 0));
}

} // namespace

// ---- CGameEffectShowCreatures (118) ----

CGameEffectShowCreatures::CGameEffectShowCreatures(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectShowCreatures::Copy()
{
    return CopyAs<CGameEffectShowCreatures>();
}

BOOL CGameEffectShowCreatures::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectKnock (125) ----

CGameEffectKnock::CGameEffectKnock(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectKnock::Copy()
{
    return CopyAs<CGameEffectKnock>();
}

BOOL CGameEffectKnock::ApplyEffect(CGameSprite* /*pSprite*/)
{
    m_done = TRUE;
    return TRUE;
}

// ---- CGameEffectMovementRate (126, 176) ----

CGameEffectMovementRate::CGameEffectMovementRate(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectMovementRate::Copy()
{
    return CopyAs<CGameEffectMovementRate>();
}

BOOL CGameEffectMovementRate::ApplyEffect(CGameSprite* pSprite)
{
    // The rebuild puts the current rate back to the base rate before every pass.
    CAnimationBase* pAnimation = pSprite->GetAnimation();
    if (pAnimation == nullptr) {
        return TRUE;
    }
    const LONG nBase = pAnimation->GetDefaultPersonalSpace();
    if (nBase == 0) {
        return TRUE;
    }
    LONG nRate = 0;
    switch (m_param2) {
    case 0:
        // A slowing increment is a negative byte: held at 0 rather than wrapping to a fast rate.
        nRate = pAnimation->GetPersonalSpace() + static_cast<signed char>(m_param1 & 0xFF);
        break;
    case 1:
        nRate = m_param1 & 0xFF;
        break;
    case 2:
        nRate = nBase * static_cast<SHORT>(m_param1 & 0xFFFF) / 100;
        break;
    default:
        LogUnhandled(*this, "movement-rate mode", m_param2);
        m_done = TRUE;
        return TRUE;
    }
    pAnimation->SetPersonalSpace(static_cast<BYTE>(std::clamp<LONG>(nRate, 0, 255)));
    return TRUE;
}

// ---- CGameEffectStat62 (154) ----

CGameEffectStat62::CGameEffectStat62(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat62::Copy()
{
    return CopyAs<CGameEffectStat62>();
}

BOOL CGameEffectStat62::ApplyEffect(CGameSprite* pSprite)
{
    // Entangle and grease exclude each other: the later of the two in a pass wins.
    pSprite->m_derivedStats.m_nStat66 = 0;
    OverlayOff(*pSprite, OVERLAY_GREASE);
    pSprite->m_derivedStats.m_nStat62 = 1;
    OverlayOn(*pSprite, OVERLAY_ENTANGLE);
    return TRUE;
}

// ---- CGameEffectStat64 (155) ----

CGameEffectStat64::CGameEffectStat64(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat64::Copy()
{
    return CopyAs<CGameEffectStat64>();
}

BOOL CGameEffectStat64::ApplyEffect(CGameSprite* pSprite)
{
    pSprite->m_derivedStats.m_nStat64 = 1;
    OverlayOn(*pSprite, OVERLAY_MINOR_GLOBE);
    return TRUE;
}

// ---- CGameEffectStat65 (156) ----

CGameEffectStat65::CGameEffectStat65(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat65::Copy()
{
    return CopyAs<CGameEffectStat65>();
}

BOOL CGameEffectStat65::ApplyEffect(CGameSprite* pSprite)
{
    if ((pSprite->m_baseStats.m_generalState & OVERLAYS_STATE_DEAD) != 0) {
        m_done = TRUE;
        return TRUE;
    }
    pSprite->m_derivedStats.m_nStat65 = 1;
    OverlayOn(*pSprite, OVERLAY_SHIELD);
    return TRUE;
}

// ---- CGameEffectStat67 (157) ----

CGameEffectStat67::CGameEffectStat67(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat67::Copy()
{
    return CopyAs<CGameEffectStat67>();
}

BOOL CGameEffectStat67::ApplyEffect(CGameSprite* pSprite)
{
    CDerivedStats& stats = pSprite->m_derivedStats;
    stats.m_nStat67 = 1;
    OverlayOn(*pSprite, OVERLAY_WEB);
    stats.m_nStat58 = 1;
    stats.m_generalState |= OVERLAYS_STATE_HELPLESS;
    return TRUE;
}

// ---- CGameEffectStat66 (158) ----

CGameEffectStat66::CGameEffectStat66(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat66::Copy()
{
    return CopyAs<CGameEffectStat66>();
}

BOOL CGameEffectStat66::ApplyEffect(CGameSprite* pSprite)
{
    pSprite->m_derivedStats.m_nStat62 = 0;
    OverlayOff(*pSprite, OVERLAY_ENTANGLE);
    pSprite->m_derivedStats.m_nStat66 = 1;
    OverlayOn(*pSprite, OVERLAY_GREASE);
    return TRUE;
}

// ---- CGameEffectStat88 (218) ----

CGameEffectStat88::CGameEffectStat88(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat88::Copy()
{
    return CopyAs<CGameEffectStat88>();
}

BOOL CGameEffectStat88::ApplyEffect(CGameSprite* pSprite)
{
    if ((pSprite->m_baseStats.m_generalState & OVERLAYS_STATE_DEAD) != 0) {
        m_done = TRUE;
        return TRUE;
    }
    pSprite->m_derivedStats.m_nStat88 = m_param1;
    if (m_param1 == 0) {
        m_done = TRUE;
        return TRUE;
    }
    ShowStoneSkin(*pSprite);
    return TRUE;
}

void CGameEffectStat88::OnRemove(CGameSprite* pSprite)
{
    EndStoneSkin(*pSprite);
}

// ---- CGameEffectOp243 (243) ----

CGameEffectOp243::CGameEffectOp243(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp243::Copy()
{
    return CopyAs<CGameEffectOp243>();
}

BOOL CGameEffectOp243::ApplyEffect(CGameSprite* /*pSprite*/)
{
    m_done = TRUE;
    return TRUE;
}

// ---- CGameEffectOp313 (313) ----

CGameEffectOp313::CGameEffectOp313(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp313::Copy()
{
    return CopyAs<CGameEffectOp313>();
}

BOOL CGameEffectOp313::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectOp317 (317) ----

CGameEffectOp317::CGameEffectOp317(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp317::Copy()
{
    return CopyAs<CGameEffectOp317>();
}

BOOL CGameEffectOp317::ApplyEffect(CGameSprite* pSprite)
{
    CDerivedStats& stats = pSprite->m_derivedStats;
    const BOOL bPermanent = m_timing == TIMING_PERMANENT;
    const BOOL bSlowed = (stats.m_generalState & OVERLAYS_STATE_SLOWED) != 0;
    if (bSlowed) {
        // Haste on a slowed creature only cancels the slow.
        stats.m_generalState &= ~OVERLAYS_STATE_SLOWED;
        if (bPermanent) {
            pSprite->m_baseStats.m_generalState &= ~OVERLAYS_STATE_SLOWED;
            m_done = TRUE;
        }
        RemoveFromBothLists(*pSprite, EFFECT_PORTRAIT_ICON, ICON_SLOWED, CResRef());
        RemovePortraitIcon(*pSprite, ICON_SLOWED);
    } else {
        stats.m_generalState |= OVERLAYS_STATE_HASTED;
        if (bPermanent) {
            pSprite->m_baseStats.m_generalState |= OVERLAYS_STATE_HASTED;
            m_done = TRUE;
        }
    }
    SHORT nIcon = ICON_HASTED;
    switch (m_param2) {
    case 1:
        stats.m_nStat155 = 1;
        stats.m_nStat185 = 0;
        nIcon = ICON_IMPROVED_HASTE;
        break;
    case 2:
        stats.m_nStat155 = 0;
        stats.m_nStat185 = 1;
        break;
    default:
        stats.m_nStat155 = 0;
        stats.m_nStat185 = 0;
        break;
    }
    if (!bSlowed) {
        AddPortraitIcon(*pSprite, nIcon);
    }
    return TRUE;
}
