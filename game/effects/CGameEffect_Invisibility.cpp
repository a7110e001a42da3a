// Invisibility, blur, mirror images and sanctuary, and the end of invisibility (see
// CGameEffect_Invisibility.h).
//
// The state bits are written into the live word at every pass (and the base word on the permanent
// path of invisibility); the looks every machine draws go out as CMessageSetPortraitState, which
// runs through the message queue. The statistics rebuild switches a look off once its state is
// gone, so no effect here has a clearing path of its own.
//
// Threads: the game-loop thread, inside the creature's effect pass, with the creature held for
// exclusive access by its area; the sanctuary glow is given to the animation only there.
#include "CGameEffect_Invisibility.h"

#include <algorithm>

#include "CAnimationBase.h"
#include "CDerivedStats.h"
#include "CGameSprite.h"
#include "CMessageAddEffect.h"
#include "CMessageSetPortraitState.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "EffectOpcodeSupport.h"
#include "EffectStates.h"

namespace {

// State bits.
constexpr DWORD STATE_INVISIBLE = 0x10;
constexpr DWORD STATE_DEAD = 0x800;
constexpr DWORD STATE_NONDETECTION = 0x200000;
constexpr DWORD STATE_IMPROVED_INVISIBLE = 0x400000;
constexpr DWORD STATE_BLURRED = 0x20000000;
constexpr DWORD STATE_MIRROR_IMAGES = 0x40000000;
// The kinds of invisibility.
constexpr LONG INVISIBLE_PLAIN = 0;
constexpr LONG INVISIBLE_IMPROVED = 1;
// Looks of CMessageSetPortraitState.
constexpr BYTE LOOK_BLUR = 0;
constexpr BYTE LOOK_INVISIBLE = 2;
constexpr BYTE LOOK_MIRROR_IMAGES = 3;
constexpr BYTE LOOK_SANCTUARY = 4;
constexpr BYTE LOOK_IMPROVED_INVISIBLE = 9;
// Effect ids.
constexpr WORD EFFECT_INVISIBLE = 20;
constexpr WORD EFFECT_MIRROR_IMAGES = 159;
// Mirror image: the level statistic, and the most images.
constexpr SHORT STAT_LEVEL = 34;
constexpr LONG MIRROR_QUOTIENT_MAX = 6;
constexpr LONG MIRROR_IMAGES_BASE = 2;
// Sanctuary: its glow on the animation and the entry recorded in the live colour effects, on
// every range 0-6 of the four colour locations.
constexpr BYTE SANCTUARY_GLOW_KIND = 1;
constexpr COLORREF SANCTUARY_GLOW = 0xFFBD63;
constexpr COLORREF SANCTUARY_RECORDED = 0xA57200;
constexpr BYTE SANCTUARY_PERIOD = 1;
constexpr BYTE COLOUR_LOCATIONS[] = { 0x00, 0x10, 0x20, 0x30 };
constexpr BYTE COLOUR_RANGES = 7;

// Sends the look to every machine, except in the creature's first statistics pass when the look is
// already shown (a creature loaded with it keeps it without a message).
void ShowLook(CGameSprite& sprite, BYTE nKind, BYTE nValue, BOOL bAlreadyShown)
{
    if (bAlreadyShown && sprite.m_bFirstStatsRefresh) {
        return;
    }
    EffectOpcodeSupport::Send(new CMessageSetPortraitState(sprite.m_id, sprite.m_id, nKind, nValue));
}

// Opcodes 47 and 116: invisibility of both kinds ends and its effects leave both lists. Under
// non-detection (as of the last pass) the effect only ends, unless the game is ending.
void RevealAll(CGameEffect& effect, CGameSprite& sprite)
{
    if ((sprite.m_tempStats.m_generalState & STATE_NONDETECTION) != 0) {
        COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
        if (!EffectOpcodeSupport::GameIsEnding(pGame)) {
            effect.m_done = TRUE;
            return;
        }
    }
    EffectStates::Cure(effect, sprite, STATE_INVISIBLE | STATE_IMPROVED_INVISIBLE, EFFECT_INVISIBLE);
}

} // namespace

// ---- CGameEffectInvisible (20) ----

CGameEffectInvisible::CGameEffectInvisible(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectInvisible::Copy()
{
    return CopyAs<CGameEffectInvisible>();
}

// Kinds other than 0 and 1 show the shimmer of improved invisibility and set no bit. The effect
// lasts as long as its timing says.
BOOL CGameEffectInvisible::ApplyEffect(CGameSprite* pSprite)
{
    const BYTE nLook = m_param2 == INVISIBLE_PLAIN ? LOOK_INVISIBLE : LOOK_IMPROVED_INVISIBLE;
    ShowLook(*pSprite, nLook, 1, pSprite->m_bInvisibleShimmer != 0);
    const BOOL bPermanent = m_timing == TIMING_PERMANENT;
    if (m_param2 == INVISIBLE_PLAIN) {
        EffectStates::SetState(*pSprite, STATE_INVISIBLE, bPermanent);
    } else if (m_param2 == INVISIBLE_IMPROVED) {
        EffectStates::SetState(*pSprite, STATE_IMPROVED_INVISIBLE, bPermanent);
    }
    return TRUE;
}

// Improved invisibility always brings a plain invisibility with it, which opcode 136 can end
// alone.
void CGameEffectInvisible::OnAddSpecific(CGameSprite* pSprite)
{
    if (m_param2 != INVISIBLE_IMPROVED) {
        return;
    }
    CGameEffect* pPlain = Copy();
    pPlain->m_param2 = INVISIBLE_PLAIN;
    pSprite->AddEffect(pPlain, 1, TRUE, TRUE);
}

// ---- CGameEffectVisible (47) ----

CGameEffectVisible::CGameEffectVisible(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectVisible::Copy()
{
    return CopyAs<CGameEffectVisible>();
}

BOOL CGameEffectVisible::ApplyEffect(CGameSprite* pSprite)
{
    RevealAll(*this, *pSprite);
    return TRUE;
}

// ---- CGameEffectBlur (65) ----

CGameEffectBlur::CGameEffectBlur(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectBlur::Copy()
{
    return CopyAs<CGameEffectBlur>();
}

// The live word only, on the permanent path too; nothing on a dead creature.
BOOL CGameEffectBlur::ApplyEffect(CGameSprite* pSprite)
{
    if ((pSprite->m_baseStats.m_generalState & STATE_DEAD) != 0) {
        return TRUE;
    }
    pSprite->m_derivedStats.m_generalState |= STATE_BLURRED;
    ShowLook(*pSprite, LOOK_BLUR, 1, pSprite->m_bBlur != 0);
    return TRUE;
}

// ---- CGameEffectDispelInvisible (116) ----

CGameEffectDispelInvisible::CGameEffectDispelInvisible(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectDispelInvisible::Copy()
{
    return CopyAs<CGameEffectDispelInvisible>();
}

BOOL CGameEffectDispelInvisible::ApplyEffect(CGameSprite* pSprite)
{
    RevealAll(*this, *pSprite);
    return TRUE;
}

// ---- CGameEffectMirrorImage (119) ----

CGameEffectMirrorImage::CGameEffectMirrorImage(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectMirrorImage::Copy()
{
    return CopyAs<CGameEffectMirrorImage>();
}

// The images: an effect 159 counting level / 3 + 2 of them (at most 8), sent to the creature so
// that the machine that controls it takes it in; this effect then ends.
BOOL CGameEffectMirrorImage::ApplyEffect(CGameSprite* pSprite)
{
    m_done = TRUE;
    ITEM_EFFECT* pRecord = GetItemEffect();
    pRecord->effectId = EFFECT_MIRROR_IMAGES;
    const LONG nLevel = std::max<LONG>(pSprite->m_derivedStats.GetAtOffset(STAT_LEVEL), 0);
    pRecord->param1 = std::min<LONG>(nLevel / 3, MIRROR_QUOTIENT_MAX) + MIRROR_IMAGES_BASE;
    CGameEffect* pImages = CGameEffect::CreateEffect(pRecord, pSprite->m_pos, pSprite->m_id, CPoint(-1, -1), -1);
    delete pRecord;
    if (pImages == nullptr) {
        return TRUE;
    }
    pImages->m_school = m_school;
    pImages->m_secondaryType = m_secondaryType;
    EffectOpcodeSupport::Send(new CMessageAddEffect(pSprite->m_id, pSprite->m_id, pImages, 0));
    return TRUE;
}

// ---- CGameEffectSanctuary (153) ----

CGameEffectSanctuary::CGameEffectSanctuary(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSanctuary::Copy()
{
    return CopyAs<CGameEffectSanctuary>();
}

// Statistic 63 and a glow over all 28 colour ranges (the four locations, ranges 0-6), on the
// animation at once and in the live colour effects for the rebuild and the other machines.
BOOL CGameEffectSanctuary::ApplyEffect(CGameSprite* pSprite)
{
    pSprite->m_derivedStats.m_nStat63 = 1;
    pSprite->m_bColorEffectsDirty = TRUE;
    CAnimationBase* pAnimation = pSprite->GetAnimation();
    for (const BYTE nLocation : COLOUR_LOCATIONS) {
        for (BYTE nRange = 0; nRange < COLOUR_RANGES; nRange++) {
            const BYTE nAddress = static_cast<BYTE>(nLocation + nRange);
            if (pAnimation != nullptr) {
                pAnimation->SetColorEffect(SANCTUARY_GLOW_KIND, nAddress, SANCTUARY_GLOW, SANCTUARY_PERIOD);
            }
            pSprite->m_derivedStats.m_colorEffects.AddEffect(
                SANCTUARY_GLOW_KIND, nAddress, SANCTUARY_RECORDED, SANCTUARY_PERIOD);
        }
    }
    const INT nOverlay = CMessageSetPortraitState::OverlayOfKind(LOOK_SANCTUARY);
    ShowLook(*pSprite, LOOK_SANCTUARY, 1, pSprite->m_overlays[nOverlay].m_bActive != 0);
    return TRUE;
}

// ---- CGameEffectOp159 (159) ----

CGameEffectOp159::CGameEffectOp159(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp159::Copy()
{
    return CopyAs<CGameEffectOp159>();
}

// The images last while any is left; the hits they absorb count m_param1 down (the damage effect).
// With none left the effect ends and sets no bit; nothing on a dead creature.
BOOL CGameEffectOp159::ApplyEffect(CGameSprite* pSprite)
{
    if ((pSprite->m_baseStats.m_generalState & STATE_DEAD) != 0 || m_param1 == 0) {
        m_done = TRUE;
        return TRUE;
    }
    pSprite->m_derivedStats.m_generalState |= STATE_MIRROR_IMAGES;
    const BYTE nImages = static_cast<BYTE>(m_param1 & 0xFF);
    ShowLook(*pSprite, LOOK_MIRROR_IMAGES, nImages, pSprite->m_nMirrorImages == nImages);
    return TRUE;
}
