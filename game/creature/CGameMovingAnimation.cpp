// CGameMovingAnimation: an animation flying along a line (see the header).
#include "CGameMovingAnimation.h"

#include <cstring>

#include "AnimationObjectSupport.h"
#include "CAnimationBase.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"

// Flies an animation along a straight line until its time, its sequence or a wall ends it. This
// constructor only prepares the object; Enter then registers it and puts it into the area, and
// both the public constructor and Make go through these two steps. Positions and velocities are
// kept in 1/1024 of a map unit, and m_pos is derived from m_posExact after a move. AIUpdate counts
// the ticks, moves the object and handles walls, while Render draws it unless a wall has hidden
// it.
CGameMovingAnimation::CGameMovingAnimation(SUnplaced, WORD animationId, BYTE* colorRanges,
    const CString& sound, CGameArea* pArea, const CPoint& posExact, const CPoint& velocityExact, WORD ticks,
    BYTE fadeBelow, BYTE wallMode)
    : m_bVisible(TRUE)
    , m_posExact(posExact)
    , m_velocity(velocityExact)
    , m_nTicksLeft(ticks)
    , m_nFadeBelow(fadeBelow)
    , m_nWallMode(wallMode)
{
    m_objectType = TYPE_ANIMATION;
    std::memcpy(m_terrainTable, AnimationObjectSupport::TERRAIN_TABLE, sizeof(m_terrainTable));
    const WORD facing = static_cast<WORD>(ComputeDirection(CPoint(0, 0), velocityExact));
    m_animation.SetAnimation(CAnimationBase::Create(animationId, colorRanges, facing));
    if (!sound.IsEmpty()) {
        m_sound.m_cResRef.SetResRef(CResRef(sound), TRUE, FALSE);
    }
    m_sound.SetChannel(14, pArea);
}

// Returns FALSE before the area is touched if there is no animation, no game or no room in the
// object table; deleting the object is then left to the caller.
BOOL CGameMovingAnimation::Enter(CGameArea* pArea, LONG posZ, BOOL bPlaySound)
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    // Without an animation (an id no figure has) there is nothing to show: the object is not made.
    if (m_animation.m_animation == nullptr || pGame == nullptr
        || pGame->m_cObjectArray.Add(&m_id, this, static_cast<INT>(INFINITE)) != CGameObjectArray::SUCCESS) {
        return FALSE;
    }
    CGameObject::AddToArea(pArea, CPoint(m_posExact.x >> 10, m_posExact.y >> 10), posZ, LIST_FRONT);
    if (bPlaySound) {
        // The loop flag is set only for a sound started here. Without it, AIUpdate plays the sound
        // now and then as a single call.
        m_sound.SetLoopingFlag(TRUE);
        m_sound.PlayAt(m_pos.x, m_pos.y, 0, FALSE);
    }
    return TRUE;
}

CGameMovingAnimation::CGameMovingAnimation(WORD animationId, BYTE* colorRanges, const CString& sound,
    CGameArea* pArea, const CPoint& posExact, LONG posZ, const CPoint& velocityExact, WORD ticks,
    BYTE fadeBelow, BYTE wallMode, BOOL bPlaySound)
    : CGameMovingAnimation(SUnplaced {}, animationId, colorRanges, sound, pArea, posExact, velocityExact,
        ticks, fadeBelow, wallMode)
{
    if (!Enter(pArea, posZ, bPlaySound)) {
        delete this;
    }
}

// Sets the drawing flags between building and entering, so the object is already in its final look
// when the area gets it. The result is null on failure. On success the object ends itself through
// RemoveFromArea, so the caller must not delete it.
CGameMovingAnimation* CGameMovingAnimation::Make(WORD animationId, BYTE* colorRanges, const CString& sound,
    CGameArea* pArea, const CPoint& posExact, LONG posZ, const CPoint& velocityExact, WORD ticks,
    BYTE fadeBelow, BYTE wallMode, BOOL bPlaySound, BYTE bBrightest, BYTE bBlend2000)
{
    auto* p = new CGameMovingAnimation(SUnplaced {}, animationId, colorRanges, sound, pArea, posExact,
        velocityExact, ticks, fadeBelow, wallMode);
    if (p->m_animation.m_animation != nullptr) {
        p->m_animation.SetBrightest(bBrightest);
        p->m_animation.SetRenderFlag2000(bBlend2000);
    }
    if (!p->Enter(pArea, posZ, bPlaySound)) {
        delete p;
        return nullptr;
    }
    return p;
}

CGameMovingAnimation::~CGameMovingAnimation()
{
    m_sound.Stop();
}

WORD CGameMovingAnimation::GetAnimationId() const
{
    return m_animation.m_animation != nullptr ? m_animation.m_animation->m_animationID : 0;
}

void CGameMovingAnimation::RemoveFromArea()
{
    AnimationObjectSupport::RemoveAndDelete(this);
}

void CGameMovingAnimation::AIUpdate()
{
    if (AnimationObjectSupport::HeldByTimeStop(m_id)) {
        return;
    }
    // A start value of 0 means no time limit: the object lasts until its sequence ends. Otherwise
    // a value of 3 gives two moves, and the third update removes the object before it moves.
    if (m_nTicksLeft == 0) {
        if (m_animation.IsEndOfSequence()) {
            RemoveFromArea();
            return;
        }
    } else if (--m_nTicksLeft == 0) {
        RemoveFromArea();
        return;
    }
    const CPoint cell(m_pos.x / 16, m_pos.y / 12);
    m_posExact.x += m_velocity.x;
    m_posExact.y += m_velocity.y;
    // The exact position keeps the fraction: from 0 with a velocity of 1536, m_pos.x goes 1, 3, 4.
    m_pos = CPoint(m_posExact.x >> 10, m_posExact.y >> 10);
    const CPoint newCell(m_pos.x / 16, m_pos.y / 12);
    if (newCell != cell) {
        if (AnimationObjectSupport::CellCost(m_pArea, m_pos.x, m_pos.y, m_terrainTable) == 255) {
            if (m_nWallMode == WALL_DISAPPEAR) {
                RemoveFromArea();
                return;
            }
            if (m_nWallMode == WALL_REFLECT) {
                // The point beyond the wall is kept as the start for the new facing. With velocity
                // (1024, 512) and only the x cell changed, the difference to the reflected point
                // is (-2048, 0).
                const CPoint unreflected = m_posExact;
                if (newCell.x != cell.x) {
                    m_posExact.x -= 2 * m_velocity.x;
                    m_velocity.x = -m_velocity.x;
                }
                if (newCell.y != cell.y) {
                    m_posExact.y -= 2 * m_velocity.y;
                    m_velocity.y = -m_velocity.y;
                }
                m_pos = CPoint(m_posExact.x >> 10, m_posExact.y >> 10);
                m_animation.ChangeDirection(ComputeDirection(unreflected, m_posExact));
            } else {
                // In the remaining mode the object flies on unseen behind the wall and shows again
                // at the next open cell it enters.
                m_bVisible = FALSE;
            }
        } else {
            m_bVisible = TRUE;
        }
    }
    m_animation.IncrementFrame();
    if (AnimationObjectSupport::Draw(200) == 0 && !m_sound.IsSoundPlaying(FALSE)) {
        m_sound.PlayAt(m_pos.x, m_pos.y, 0, FALSE);
    }
}

void CGameMovingAnimation::Render(CGameArea* pArea, CVidMode* pVidMode, INT nSurface)
{
    TESSEL_ASSERT_MSG(pVidMode != NULL, "pVidMode != NULL");
    if (pVidMode == NULL || !m_bVisible) {
        return;
    }
    AnimationObjectSupport::DrawAnimation(
        *this, m_animation, pArea, pVidMode, nSurface, m_nTicksLeft < m_nFadeBelow, FALSE);
}
