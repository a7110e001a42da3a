// CGameSprite: facing and direction (see the header's Walk block). Directions are 0..15, 0 down the
// screen, 4 left, 8 up, 12 right, growing clockwise as seen on the screen.
#include <cmath>

#include "CGameArea.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CSoundMixer.h"
#include "CTavrelTessel.h"

namespace {

COmnGame* GameOf()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// Directions wrap modulo 16.
SHORT WrapDirection(LONG nDirection)
{
    return static_cast<SHORT>(((nDirection % 16) + 16) % 16);
}

// The direction of a step (dx, dy); the deltas are 64-bit, so that neither the difference of two
// far-apart points nor the factors of the slope tests overflow.
SHORT DirectionOfStep(LONGLONG dx, LONGLONG dy)
{
    if (dx == 0 && dy == 0) {
        return 0;
    }
    const LONGLONG a = dx < 0 ? -dx : dx;
    const LONGLONG b = dy < 0 ? -dy : dy;
    // k: how many of the four slope tests hold, in order, stopping at the first that fails.
    SHORT k = 0;
    if (27 * b > 6 * a) {
        k++;
        if (27 * b > 16 * a) {
            k++;
            if (24 * b > 38 * a) {
                k++;
                if (7 * b > 38 * a) {
                    k++;
                }
            }
        }
    }
    if (dy >= 0) {
        return dx >= 0 ? WrapDirection(12 + k) : static_cast<SHORT>(4 - k);
    }
    return dx >= 0 ? static_cast<SHORT>(12 - k) : static_cast<SHORT>(4 + k);
}

} // namespace

SHORT ComputeDirection(const CPoint& from, const CPoint& to)
{
    return DirectionOfStep(static_cast<LONGLONG>(to.x) - from.x, static_cast<LONGLONG>(to.y) - from.y);
}

SHORT CGameSprite::GetDirectionTo(const CPoint& target)
{
    if (target == m_pos) {
        return m_nTargetDirection;
    }
    // The vertical distance counts four thirds (the view's perspective). A point may come from a
    // file (an effect's source, a script's point): scaled in 64 bits, so any coordinate is safe.
    const LONGLONG dy = static_cast<LONGLONG>(target.y) * 4 / 3 - static_cast<LONGLONG>(m_pos.y) * 4 / 3;
    return DirectionOfStep(static_cast<LONGLONG>(target.x) - m_pos.x, dy);
}

void CGameSprite::SetDirection(SHORT nDirectionAsked)
{
    // A facing from a script or a data file may lie outside 0-15: the turning would never reach it.
    const SHORT nDirection = WrapDirection(nDirectionAsked);
    m_nTargetDirection = nDirection;
    const LONG nDiff = static_cast<LONG>(nDirection) - m_nDirection;
    m_nTurnStep = nDirection > m_nDirection ? 1 : -1;
    // The short way round; a difference of exactly 8 either way turns with +1.
    if (nDiff > 8 || nDiff < -7) {
        m_nTurnStep = static_cast<SHORT>(-m_nTurnStep);
    }
    m_nTurnBoost = (nDiff == 8 || nDiff == -8) ? 4 : 0;
    if (m_nSequence == SEQ_WALK && m_bWalkBackwards) {
        if (nDiff == 8 || nDiff == -8) {
            // Walk on backwards instead of turning round: the target is the current facing.
            m_nTargetDirection = WrapDirection(nDirection + 8);
            m_nTurnStep = static_cast<SHORT>(-m_nTurnStep);
        } else {
            m_bWalkBackwards = FALSE;
        }
    }
}

void CGameSprite::SetFacing(SHORT nDirectionAsked)
{
    const SHORT nDirection = WrapDirection(nDirectionAsked);
    m_nDirection = nDirection;
    m_nTargetDirection = nDirection;
    if (m_animation.m_animation != NULL) {
        m_animation.ChangeDirection(nDirection);
    }
    if (m_bBlur) {
        UpdateFrontPoint();
    }
}

void CGameSprite::TurnTowardTarget()
{
    if (m_nTargetDirection == m_nDirection) {
        return;
    }
    const LONG nRate = GetMovementRate();
    if (nRate < 12) {
        // Slow creatures turn every other update, by the parity of their id.
        const LONG nPeriod = 2 - nRate / 6;
        COmnGame* pGame = GameOf();
        const ULONGLONG nTime = pGame != nullptr ? pGame->GetWorldTimer().m_gameTime.load() : 0;
        if (static_cast<LONG>(nTime % static_cast<ULONGLONG>(nPeriod))
            != ((m_id % nPeriod) + nPeriod) % nPeriod) {
            return;
        }
    }
    if (m_nTurnBoost > 0) {
        m_nTurnBoost = static_cast<SHORT>(m_nTurnBoost - 2);
        if (m_nTurnBoost < 2) {
            m_nDirection = WrapDirection(m_nDirection + 2 * m_nTurnStep);
        }
    }
    m_nDirection = WrapDirection(m_nDirection + m_nTurnStep);
    if (m_nDirection != m_nTargetDirection) {
        m_nDirection = WrapDirection(m_nDirection + m_nTurnStep);
    }
    if (m_animation.m_animation != NULL) {
        m_animation.ChangeDirection(m_nDirection);
    }
    // The armour rustles as the creature turns, under the footstep conditions.
    if (FootstepsAllowed() && m_pArea != nullptr && GameOf() != nullptr
        && m_pArea == GameOf()->GetVisibleArea() && m_animation.m_animation != NULL) {
        m_nCurrentAnimationSound = 0;
        m_sndAnimation[0].Stop();
        const CString sArmor = TakeSoundName(m_animation.GetArmorSound());
        if (!sArmor.IsEmpty()) {
            PlayCreatureSound(m_sndAnimation[0], sArmor);
        }
    }
}

void CGameSprite::UpdateFrontPoint()
{
    const LONG nRate = GetMovementRate();
    const LONG nRateY = (nRate * 3) >> 2;
    m_posOld = m_pos;
    const SHORT d = m_nDirection;
    if (d >= 2 && d <= 7) {
        m_posOld.x += nRate;
    } else if (d >= 10 && d <= 15) {
        m_posOld.x -= nRate;
    }
    if ((d >= 0 && d <= 3) || d == 14 || d == 15) {
        m_posOld.y -= nRateY;
    } else if (d >= 6 && d <= 11) {
        m_posOld.y += nRateY;
    }
}

void CGameSprite::StepScriptedMove()
{
    if (!(m_fScriptedMoveDone < m_fScriptedMoveTotal)) {
        return;
    }
    const double t = std::min(m_fScriptedMoveDone + 1.0, m_fScriptedMoveTotal);
    const double D = m_nScriptedMoveDistance;
    const double T = m_fScriptedMoveTotal;
    if (m_nScriptedMoveSide == 0) {
        const LONG nAlong = static_cast<LONG>(std::trunc(D * t / T));
        const LONG nAlongY = static_cast<LONG>(std::trunc(D * t / T * 3.0 / 4.0));
        switch (m_nDirection) {
        case 0:
            m_pos.y = m_posOld.y + nAlongY;
            break;
        case 4:
            m_pos.x = m_posOld.x - nAlong;
            break;
        case 12:
            m_pos.x = m_posOld.x + nAlong;
            break;
        default:
            m_pos.y = m_posOld.y - nAlongY;
            break;
        }
    } else if (D > 0.0) {
        const double r = GetMovementRate();
        const double angle = m_nScriptedMoveSide * t * r / D + m_fScriptedMoveAngle;
        m_pos.x = m_posOld.x + static_cast<LONG>(std::trunc(std::cos(angle) * D));
        m_pos.y = m_posOld.y - static_cast<LONG>(std::trunc(std::sin(angle) * D * 3.0 / 4.0));
        const SHORT nAround = GetDirectionTo(m_posOld);
        SetDirection(WrapDirection(nAround + (m_nScriptedMoveSide > 0 ? 4 : 12)));
    }
    // The exact position follows, so that a walk started afterwards begins where the creature is.
    m_posExact = CPoint(m_pos.x * 1024, static_cast<LONG>(static_cast<LONGLONG>(m_pos.y) * 4096 / 3));
    m_fScriptedMoveDone += 1.0;
    if (m_fScriptedMoveDone + 1.0 >= m_fScriptedMoveTotal) {
        SetSequence(SEQ_READY);
    }
}
