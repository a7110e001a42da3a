// CMessageSetPortraitState's change of the target creature (see the header).
#include "CMessageSetPortraitState.h"

#include "CGameSprite.h"

namespace {

// The overlay each overlay kind switches (index of CGameSprite::m_overlays, in the order of
// CGameSprite::OVERLAY_RESREFS); -1 for the kinds that switch none.
constexpr INT OVERLAY_OF_KIND[10] = { -1, 1, -1, -1, 0, 2, 3, 5, 4, -1 };

constexpr DWORD STATE_INVISIBLE = 0x10;
constexpr DWORD STATE_IMPROVED_INVISIBLE = 0x400000;

} // namespace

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
    if (m_nKind >= sizeof(OVERLAY_OF_KIND) / sizeof(OVERLAY_OF_KIND[0]) || OVERLAY_OF_KIND[m_nKind] < 0) {
        return;
    }
    CGameSprite::SOverlay& overlay = sprite.m_overlays[OVERLAY_OF_KIND[m_nKind]];
    if (m_nValue != 0 && !overlay.m_bActive) {
        overlay.m_cell.SetSequence(0);
        overlay.m_cell.SetFrame(0);
    }
    overlay.m_bActive = m_nValue != 0 ? 1 : 0;
    if (m_nKind >= 4 && m_nKind <= 6) {
        sprite.m_sndTerrain.Stop();
    }
}
