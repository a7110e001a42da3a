// CGameSprite: the break-up of a dying creature into bouncing pieces (ice, stone, gore, or a
// collapse that throws none).
#include "CGameSprite.h"

#include <algorithm>
#include <cstdlib>

#include "AnimationObjectSupport.h"
#include "CAnimationBase.h"
#include "CGameBouncingAnimation.h"
#include "CParticleCloud.h"
#include "TsAssert.h"

namespace {

using AnimationObjectSupport::Draw;

struct SPieceKind {
    BYTE nColor;
    WORD nNewAnimation;
    // 0: 10 + random 0 .. 15 pieces of nNewAnimation; otherwise the list's pieces in turn.
    INT nListed;
    WORD aPieces[7];
};

const SPieceKind PIECE_KINDS[4] = {
    { 71, 0x100, 0, {} },
    { 72, 0x100, 0, {} },
    { 70, 0x230, 7, { 0x210, 0x200, 0x200, 0x220, 0x220, 0x240, 0x240 } },
    { 72, 0x100, -1, {} },
};

constexpr LONG PIECE_HIGHEST = 196;
constexpr BYTE PIECE_LIE_TICKS = 128;
constexpr BYTE PIECE_FADE_BELOW = 32;

} // namespace

void CGameSprite::SpawnBouncingPieces(BYTE nPieceKind)
{
    // 1. The creature hops up from half its height.
    RECT rFrame = { 0, 0, 0, 0 };
    POINT ptCenter = { 0, 0 };
    if (m_animation.m_animation != nullptr) {
        m_animation.GetCurrentCenter(rFrame, ptCenter, 0);
    }
    const LONG h = ptCenter.y;
    m_posZ = -h / 2;
    m_nBounceSpeed = static_cast<LONG>(m_nBouncesLeft) * Draw(3) + m_nBouncesLeft;
    m_bHasPersonalSpace = TRUE;

    // 2.
    if (m_pArea == nullptr) {
        return;
    }

    // 3. The new look and the pieces.
    if (nPieceKind >= 4) {
        TESSEL_ASSERT_MSG(FALSE, "FALSE");
        return;
    }
    const SPieceKind& kind = PIECE_KINDS[nPieceKind];
    m_baseStats.m_animationType = kind.nNewAnimation;
    std::fill(m_baseStats.m_colors, m_baseStats.m_colors + CCreatureFileHeader::COLOR_COUNT, kind.nColor);
    m_animation.SetAnimation(nullptr);
    m_animation.SetAnimation(CAnimationBase::Create(kind.nNewAnimation, m_baseStats.m_colors, 0));

    INT nPieces = kind.nListed;
    if (nPieces == 0) {
        nPieces = 10 + Draw(16);
    }
    for (INT i = 0; i < nPieces; i++) {
        const WORD nAnimation = kind.nListed > 0 ? kind.aPieces[i] : kind.nNewAnimation;
        const LONG vx = Draw(7) - 3;
        const LONG vy = Draw(7) - 3;
        const LONG r = std::rand();
        const LONG posZ = std::max(-PIECE_HIGHEST, -(r * (3 * h / 5) / 32768 + h / 5));
        const LONG b = m_nBouncesLeft;
        const LONG nFallSpeed = b * Draw(3) + b;
        // The piece enters the area itself, or deletes itself when the object table is full.
        new CGameBouncingAnimation(nAnimation, m_baseStats.m_colors, CString(), m_pArea, m_pos,
            CPoint(vx, vy), posZ, nFallSpeed, PIECE_LIE_TICKS, PIECE_FADE_BELOW);
    }
    if (nPieceKind == 2) {
        StartBloodEffect(0, 0, CParticleCloud::TYPE_SPRAY);
    }
}
