// CMessageSetPortraitState's change of the target creature (see the header).
#include "CMessageSetPortraitState.h"

#include "CGameSprite.h"

namespace {

// The overlay each overlay kind switches (see OverlayOfKind).
constexpr INT OVERLAY_OF_KIND[10] = { -1, 1, -1, -1, 0, 2, 3, 5, 4, -1 };

constexpr DWORD STATE_INVISIBLE = 0x10;
constexpr DWORD STATE_IMPROVED_INVISIBLE = 0x400000;

} // namespace

// Kinds 10 and above give -1 instead of reading past the table; BYTE is unsigned, so no lower
// check is needed. For example, kind 7 gives overlay 5 and kind 8 gives overlay 4.
INT CMessageSetPortraitState::OverlayOfKind(BYTE nKind)
{
    return nKind < sizeof(OVERLAY_OF_KIND) / sizeof(OVERLAY_OF_KIND[0]) ? OVERLAY_OF_KIND[nKind] : -1;
}

void CMessageSetPortraitState::Run(CGameObject* pTarget)
{
    if (pTarget == nullptr || pTarget->GetObjectType() != CGameObject::TYPE_SPRITE) {
        return;
    }
    CGameSprite& sprite = *static_cast<CGameSprite*>(pTarget);
    switch (m_nKind) {
    case 0:
        sprite.m_bBlur = m_nValue;
        return;
    case 2:
    // Both kinds drive the same shimmer field, but each sets or clears only its own bit in the
    // active stats.
    case 9: {
        sprite.m_bInvisibleShimmer = m_nValue;
        const DWORD dwBit = m_nKind == 2 ? STATE_INVISIBLE : STATE_IMPROVED_INVISIBLE;
        if (m_nValue != 0) {
            sprite.GetActiveStats()->m_generalState |= dwBit;
        } else {
            sprite.GetActiveStats()->m_generalState &= ~dwBit;
        }
        return;
    }
    case 3:
        sprite.m_nMirrorImages = m_nValue;
        return;
    default:
        break;
    }
    // Kinds 0, 2, 3 and 9 have returned by now, so -1 here means a kind with no effect.
    const INT nOverlay = OverlayOfKind(m_nKind);
    if (nOverlay < 0) {
        return;
    }
    CGameSprite::SOverlay& overlay = sprite.m_overlays[nOverlay];
    // Tested before m_bActive is overwritten: only a switch from off to on rewinds the animation,
    // and a repeated "on" lets it continue.
    if (m_nValue != 0 && !overlay.m_bActive) {
        overlay.m_cell.SetSequence(0);
        overlay.m_cell.SetFrame(0);
    }
    overlay.m_bActive = m_nValue != 0 ? 1 : 0;
    // Runs for both on and off.
    if (m_nKind >= 4 && m_nKind <= 6) {
        sprite.m_sndTerrain.Stop();
    }
}
