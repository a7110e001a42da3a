// CGameBouncingAnimation: a thrown piece that falls, bounces and lies (see the header).
#include "CGameBouncingAnimation.h"

#include <cstdlib>
#include <cstring>

#include "AnimationObjectSupport.h"
#include "CAnimationBase.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CreatureRenderServices.h"
#include "TsAssert.h"

namespace {

using AnimationObjectSupport::Draw;

// Moves a small animated piece through flight, bounces and rest. The constructor registers it with
// the game and puts it into the area, and AIUpdate then carries it on tick by tick while Render
// draws it. Heights above the ground are negative, so a positive fall speed lifts the piece, and
// gravity takes 1 off that speed per tick. Three landings bounce; the next one starts the lying
// time, after which the piece is removed. RemoveFromArea gives the object up for deletion, so the
// code returns without touching a member afterwards.
constexpr SHORT TERRAIN_SWALLOWS = 12;

} // namespace

CGameBouncingAnimation::CGameBouncingAnimation(WORD animationId, BYTE* colorRanges, const CString& sound,
    CGameArea* pArea, const CPoint& pos, const CPoint& velocity, LONG posZ, LONG fallSpeed, BYTE lieTicks,
    BYTE fadeBelow)
    : m_bFalling(TRUE)
    , m_velocity(velocity)
    , m_nFallSpeed(fallSpeed)
    , m_nBouncesLeft(3)
    , m_nLieTicks(lieTicks)
    , m_nFadeBelow(fadeBelow)
{
    std::memcpy(m_terrainTable, AnimationObjectSupport::TERRAIN_TABLE, sizeof(m_terrainTable));
    m_animation.SetAnimation(CAnimationBase::Create(animationId, colorRanges, 0));
    if (!sound.IsEmpty()) {
        m_sound.m_cResRef.SetResRef(CResRef(sound), TRUE, FALSE);
    }
    m_sound.SetChannel(14, pArea);
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    // Without an animation (an id no figure has) there is nothing to show: the piece is not made.
    if (m_animation.m_animation == nullptr || pGame == nullptr
        || pGame->m_cObjectArray.Add(&m_id, this, static_cast<INT>(INFINITE)) != CGameObjectArray::SUCCESS) {
        delete this;
        return;
    }
    CGameObject::AddToArea(pArea, pos, posZ, LIST_FRONT);
}

CGameBouncingAnimation::~CGameBouncingAnimation()
{
    m_sound.Stop();
}

BOOL CGameBouncingAnimation::CanSaveGame(STRREF* pStrError, BOOL /*bArg*/)
{
    *pStrError = 16502;
    return TRUE;
}

void CGameBouncingAnimation::RemoveFromArea()
{
    AnimationObjectSupport::RemoveAndDelete(this);
}

void CGameBouncingAnimation::AIUpdate()
{
    if (AnimationObjectSupport::HeldByTimeStop(m_id)) {
        return;
    }
    if (!m_bFalling) {
        // A piece made to lie 0 ticks goes at its first tick on the ground.
        if (m_nLieTicks == 0 || --m_nLieTicks == 0) {
            RemoveFromArea();
        }
        return;
    }
    const CPoint cell(m_pos.x / 16, m_pos.y / 12);
    // On level ground a bounce speed of 4 gives the heights -4, -7, -9, -10, -10, -9, -7, -4 and
    // 0, where the piece lands again.
    m_posZ -= m_nFallSpeed;
    m_nFallSpeed -= 1;
    BOOL bSound = FALSE;
    if (m_posZ >= 0) {
        m_posZ = 0;
        if (m_pArea != nullptr && m_pArea->m_search.GetTerrainCode(cell.x, cell.y) == TERRAIN_SWALLOWS) {
            RemoveFromArea();
            return;
        }
        if (m_nBouncesLeft == 0) {
            m_bFalling = FALSE;
        } else {
            const LONG b = m_nBouncesLeft;
            // Later bounces have a smaller factor: with b = 2 and a draw of 1 the new speed is 2 *
            // 1 + 2 = 4.
            m_nFallSpeed = b * Draw(3) + b;
            m_nBouncesLeft--;
            bSound = TRUE;
        }
    }
    const LONG h0 = m_pArea != nullptr ? m_pArea->GetHeightOffset(m_pos, LIST_BACK) : 0;
    m_pos.x += m_velocity.x;
    m_pos.y += m_velocity.y;
    const LONG h1 = m_pArea != nullptr ? m_pArea->GetHeightOffset(m_pos, LIST_BACK) : 0;
    const CPoint newCell(m_pos.x / 16, m_pos.y / 12);
    if (newCell != cell) {
        if (AnimationObjectSupport::CellCost(m_pArea, m_pos.x, m_pos.y, m_terrainTable) == 255) {
            // Off the wall: back on each axis whose cell changed, the step turned round.
            if (newCell.x != cell.x) {
                // Twice the step undoes the move and makes it the other way: from x 30 with
                // velocity 5, a blocked 35 becomes 25 and the velocity -5.
                m_pos.x -= 2 * m_velocity.x;
                m_velocity.x = -m_velocity.x;
            }
            if (newCell.y != cell.y) {
                m_pos.y -= 2 * m_velocity.y;
                m_velocity.y = -m_velocity.y;
            }
            bSound = TRUE;
        } else {
            // Entering an open cell carries the change of ground height into z; a step within one
            // cell leaves z alone.
            m_posZ += h1 - h0;
        }
    }
    m_animation.IncrementFrame();
    if (bSound && !m_sound.IsSoundPlaying(FALSE)) {
        m_sound.PlayAt(m_pos.x, m_pos.y, 0, FALSE);
    }
}

void CGameBouncingAnimation::Render(CGameArea* pArea, CVidMode* pVidMode, INT nSurface)
{
    TESSEL_ASSERT_MSG(pVidMode != NULL, "pVidMode != NULL");
    if (pVidMode == NULL) {
        return;
    }
    const COmnGame* pGame = CreatureRenderServices::Game();
    const BOOL bDither = m_id == CreatureRenderServices::Picked(pArea)
        || (pGame != nullptr && pGame->m_cOptions.m_bAlwaysDither) || CreatureRenderServices::IsPaused();
    // The lying time stands still during flight, so this comparison can change only once the piece
    // is on the ground.
    AnimationObjectSupport::DrawAnimation(
        *this, m_animation, pArea, pVidMode, nSurface, m_nLieTicks < m_nFadeBelow, bDither);
}
