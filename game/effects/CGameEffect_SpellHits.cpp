// The spell-hit, casting-glow, visual-effect, splash and visual-immunity opcodes 141, 140, 215,
// 170 and 296.
//
// Threads: the game-loop thread, inside the creature's effect pass, with the creature held for
// exclusive access by its area. The projectile objects fired here join the area's lists on the
// same thread; the render reaches them under the world screen's lock.
#include "CGameEffect_SpellHits.h"

#include "CDerivedStats.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "CImmunitiesEffect.h"
#include "CMessageCreateVisualEffect.h"
#include "CMessageFireProjectile.h"
#include "COmnGame.h"
#include "CProjectileAnimations.h"
#include "CTavrelTessel.h"
#include "CVisualEffect.h"
#include "EffectOpcodeSupport.h"

namespace {

// The elements of the spell hits of kinds 0-30: the animation of kind k is HIT_ELEMENTS[k & 3].
const char* const HIT_ELEMENTS[3] = { "SHAir", "SHEarth", "SHWater" };
// The first projectile type of the element hits (kind 0), and of the glows (school 9).
constexpr WORD HIT_FIRST_TYPE = 118;
constexpr WORD GLOW_FIRST_TYPE = 110;
// The last element kind, and the kinds of the other pictures.
constexpr LONG HIT_LAST_ELEMENT_KIND = 30;
constexpr LONG HIT_FIRE_OVERLAY = 32;
constexpr LONG HIT_LAST_OVERLAY = 34;
constexpr LONG HIT_FLAME_PILLAR = 35;
constexpr LONG HIT_HOLY_PILLAR = 36;
constexpr LONG HIT_AIR_SHIELD = 37;
constexpr LONG HIT_DIMENSION_DOOR = 38;
constexpr LONG HIT_FINGER_OF_DEATH = 39;
// The colour gradients of the overlays of kinds 32, 33 and 34.
constexpr BYTE OVERLAY_GRADIENTS[3] = { 67, 65, 69 };
// The overlay stands this many pixels above the point.
constexpr LONG OVERLAY_RAISE = 2;
const char* const GLOW_ANIMATIONS[8]
    = { "CGNecrom", "CGAltera", "CGEnchan", "CGAbjura", "CGIllusi", "CGConjur", "CGInvoca", "CGDivina" };
// The creature flag that keeps an attached visual effect away.
constexpr DWORD CREATURE_FLAG_NO_ATTACHED_VISUAL = 0x800;

// The draw flags of the spell-hit and glow animations.
constexpr DWORD OBJECT_DRAW_FLAGS = 8;

BOOL SessionOpen()
{
    return g_pTessel != nullptr && g_pTessel->cNetwork.GetSessionOpen();
}

CResRef AreaName(CGameArea* pArea)
{
    return pArea != nullptr ? pArea->m_resRef : CResRef();
}

// A spell-hit object (animation, sound, second animation or empty, 8, 0).
CProjectileShape* NewSpellHit(const CGameEffectVisualSpellHit::SHitPicture& picture)
{
    return new CProjectileShape(picture.animation, picture.sound, picture.second, OBJECT_DRAW_FLAGS, 0);
}

// The visual at the point for the creature, here and on the other machines (height 0).
void CreateVisualAtPoint(const char* szVisual, CGameArea* pArea, const CPoint& point, CGameSprite& sprite)
{
    CVisualEffect::CreateVisualEffect(CString(szVisual), pArea, point, sprite.m_id, sprite.m_pos, 0, 0, -1);
    EffectOpcodeSupport::Send(new CMessageCreateVisualEffect(
        CResRef(szVisual), AreaName(pArea), point, point, 0, sprite.m_id, sprite.m_id));
}

// The overlay of the gradient placed at (x, y - 2).
void PlaceOverlay(BYTE nGradient, CGameArea* pArea, const CPoint& point, CGameSprite& sprite)
{
    auto* p = new CProjectileExplosion();
    // Palette range 0 takes the gradient.
    p->SetColorRange(0, nGradient);
    p->m_sourceId = sprite.m_id;
    p->PlaceAt(pArea, point.x, point.y - OVERLAY_RAISE);
}

// The pillar (animation, no sound, 255, mode, 0, 30), fired at the point.
void FirePillar(const char* szAnimation, LONG nMode, CGameArea* pArea, const CPoint& point, LONG nTargetId,
    CGameSprite& sprite)
{
    auto* p = new CProjectileStrikeColumn(
        CResRef(szAnimation), CResRef(), CProjectileStrikeColumn::NO_COLOUR, nMode, FALSE, 30);
    const LONG nHeight = p->GetTargetHeight(&sprite);
    p->Fire(pArea, sprite.m_id, nTargetId, point.x, point.y, nHeight, 0);
}

// Tells the other machines of the projectile, then fires it here.
void FireWithMessage(CProjectile* p, WORD nType, CGameArea* pArea, LONG nTargetId, const CPoint& point,
    CGameSprite& sprite)
{
    const LONG nHeight = p->GetTargetHeight(&sprite);
    EffectOpcodeSupport::Send(new CMessageFireProjectile(nType, nTargetId, point, nHeight, sprite.m_id, sprite.m_id));
    p->Fire(pArea, sprite.m_id, nTargetId, point.x, point.y, nHeight, 0);
}

} // namespace

// ---- CGameEffectVisualSpellHit (141) ----

CGameEffectVisualSpellHit::CGameEffectVisualSpellHit(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectVisualSpellHit::Copy()
{
    return CopyAs<CGameEffectVisualSpellHit>();
}

BOOL CGameEffectVisualSpellHit::GetHitPicture(LONG nKind, SHitPicture& picture)
{
    picture = SHitPicture();
    if (nKind >= 0 && nKind <= HIT_LAST_ELEMENT_KIND && (nKind & 3) != 3) {
        const LONG nElement = nKind & 3;
        const LONG nLevel = nKind / 4;
        picture.animation = CResRef(HIT_ELEMENTS[nElement]);
        if (nLevel >= 1) {
            CString sSecond;
            sSecond.Format("%s%d", HIT_ELEMENTS[nElement], static_cast<int>(nLevel));
            picture.second = CResRef(sSecond);
        }
        picture.nProjectileType = static_cast<WORD>(HIT_FIRST_TYPE + 3 * nLevel + nElement);
        return TRUE;
    }
    if (nKind == HIT_AIR_SHIELD) {
        picture.animation = CResRef("SHAir");
        picture.second = CResRef("SHAir7");
        picture.nProjectileType = 147;
        return TRUE;
    }
    if (nKind == HIT_FINGER_OF_DEATH) {
        picture.animation = CResRef("SPFDEATH");
        picture.sound = CResRef("EFF_P17");
        picture.nProjectileType = 207;
        return TRUE;
    }
    return FALSE;
}

BOOL CGameEffectVisualSpellHit::ApplyEffect(CGameSprite* pSprite)
{
    CGameArea* pArea = pSprite->GetArea();
    if (pArea == nullptr) {
        return TRUE;
    }
    const BOOL bAtCreature = m_param1 == 0;
    const CPoint point = bAtCreature ? pSprite->m_pos : CPoint(m_targetX, m_targetY);
    const LONG nTargetId = bAtCreature ? pSprite->m_id : -1;

    SHitPicture picture;
    if (GetHitPicture(m_param2, picture)) {
        FireWithMessage(NewSpellHit(picture), picture.nProjectileType, pArea, nTargetId, point, *pSprite);
    } else if (m_param2 == HIT_FIRE_OVERLAY && SessionOpen()) {
        CreateVisualAtPoint("FIRENC01", pArea, point, *pSprite);
    } else if (m_param2 >= HIT_FIRE_OVERLAY && m_param2 <= HIT_LAST_OVERLAY) {
        PlaceOverlay(OVERLAY_GRADIENTS[m_param2 - HIT_FIRE_OVERLAY], pArea, point, *pSprite);
    } else if (m_param2 == HIT_FLAME_PILLAR) {
        FirePillar("FlmStrk", 0, pArea, point, nTargetId, *pSprite);
    } else if (m_param2 == HIT_HOLY_PILLAR) {
        FirePillar("HLYMITE", 1, pArea, point, nTargetId, *pSprite);
    } else if (m_param2 == HIT_DIMENSION_DOOR) {
        CreateVisualAtPoint("SPDIMNDR", pArea, point, *pSprite);
    } else {
        // 3, 7, ... 31 and the kinds beyond 39 have no picture.
        EndOnUnhandledValue(m_param2);
        return TRUE;
    }
    m_done = TRUE;
    return TRUE;
}

// ---- CGameEffectCastingGlow (140) ----

CGameEffectCastingGlow::CGameEffectCastingGlow(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectCastingGlow::Copy()
{
    return CopyAs<CGameEffectCastingGlow>();
}

BOOL CGameEffectCastingGlow::ApplyEffect(CGameSprite* pSprite)
{
    CGameArea* pArea = pSprite->GetArea();
    if (pArea == nullptr) {
        return TRUE;
    }
    if (m_param2 < FIRST_SCHOOL || m_param2 > LAST_SCHOOL) {
        EndOnUnhandledValue(m_param2);
        return TRUE;
    }
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    const DWORD nNow = pGame != nullptr ? pGame->m_worldTime.m_gameTime.load() : 0;
    const LONG nSchool = m_param2 - FIRST_SCHOOL;
    // The glow object (animation, no sound, no second animation, 8, ticks, 0, 0) with its flag set.
    auto* p = new CProjectileCastGlyph(CResRef(GLOW_ANIMATIONS[nSchool]), CResRef(), CResRef(), OBJECT_DRAW_FLAGS,
        TicksToShow(m_duration, nNow), 0, 0);
    FireWithMessage(p, static_cast<WORD>(GLOW_FIRST_TYPE + nSchool), pArea, pSprite->m_id, pSprite->m_pos, *pSprite);
    m_done = TRUE;
    return TRUE;
}

// ---- CGameEffectPlayVisualEffect (215) ----

CGameEffectPlayVisualEffect::CGameEffectPlayVisualEffect(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectPlayVisualEffect::Copy()
{
    return CopyAs<CGameEffectPlayVisualEffect>();
}

BOOL CGameEffectPlayVisualEffect::ApplyEffect(CGameSprite* pSprite)
{
    CGameArea* pArea = pSprite->GetArea();
    if (pArea == nullptr) {
        return TRUE;
    }
    if (pSprite->m_nDeathRefreshCount == 1
        && (pSprite->GetActiveStats()->m_generalState & CDerivedStats::STATE_DEAD) != 0) {
        m_done = TRUE;
        return TRUE;
    }
    switch (m_param2) {
    case KIND_AT_CREATURE:
    case KIND_TO_POINT: {
        const CPoint target = m_param2 == KIND_TO_POINT ? CPoint(m_targetX, m_targetY) : pSprite->m_pos;
        CVisualEffect::CreateVisualEffect(
            m_resource.GetResRefStr(), pArea, pSprite->m_pos, pSprite->m_id, target, VISUAL_HEIGHT, 0, -1);
        EffectOpcodeSupport::Send(new CMessageCreateVisualEffect(m_resource, pArea->m_resRef, pSprite->m_pos,
            target, VISUAL_HEIGHT, pSprite->m_id, pSprite->m_id));
        m_done = TRUE;
        break;
    }
    case KIND_ATTACHED:
        if ((pSprite->m_baseStats.m_flags & CREATURE_FLAG_NO_ATTACHED_VISUAL) == 0) {
            pSprite->AttachVisualEffect(m_resource.GetResRefStr());
        }
        break;
    default:
        break;
    }
    return TRUE;
}

// ---- CGameEffectStartSpriteEffect (170) ----

CGameEffectStartSpriteEffect::CGameEffectStartSpriteEffect(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStartSpriteEffect::Copy()
{
    return CopyAs<CGameEffectStartSpriteEffect>();
}

BOOL CGameEffectStartSpriteEffect::ApplyEffect(CGameSprite* pSprite)
{
    struct Splash {
        BYTE nKind;
        BYTE nSize;
    };
    // By m_param2 1-9: blood small, medium, large; fire three times; shock of sizes 0, 1, 2.
    static const Splash SPLASHES[9] = { { 0, 5 }, { 0, 4 }, { 0, 3 }, { 1, 0 }, { 1, 0 }, { 1, 0 }, { 2, 0 },
        { 2, 1 }, { 2, 2 } };
    if (m_param2 >= 1 && m_param2 <= 9) {
        const Splash& splash = SPLASHES[m_param2 - 1];
        pSprite->StartSpriteEffect(splash.nKind, splash.nSize, 128);
    }
    return TRUE;
}

// ---- CGameEffectOp296 (296) ----

CGameEffectOp296::CGameEffectOp296(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp296::Copy()
{
    return CopyAs<CGameEffectOp296>();
}

BOOL CGameEffectOp296::ApplyEffect(CGameSprite* pSprite)
{
    ITEM_EFFECT record;
    ClearItemEffect(&record, 215);
    CGameEffect* pEntry = CreateEffect(&record, CPoint(-1, -1), -1, CPoint(-1, -1), -1);
    if (pEntry != nullptr) {
        pEntry->m_resource = m_resource;
        pEntry->m_compareIdAndResource = TRUE;
        pSprite->m_derivedStats.m_effectImmunities.AddEffect(pEntry);
    }
    return TRUE;
}
