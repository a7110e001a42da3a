// CGameSprite: the start of a scripted move, a straight walk of a fixed distance or a walk along
// part of a circle, without path search; StepScriptedMove (CGameSprite_Facing.cpp) advances it.
#include "CGameSprite.h"

namespace {

constexpr double SCRIPTED_MOVE_PI = 3.1415926535;
constexpr SHORT SCRIPTED_MOVE_SEQUENCE = 10;

} // namespace

void CGameSprite::StartScriptedMove(BYTE nQuarterTurns, BYTE nSide, SHORT nDistance)
{
    m_bSearchFailed = FALSE;
    ClearPath();
    DropSearchRequest();
    m_nScriptedMoveDistance = nDistance;
    m_fScriptedMoveDone = 0.0;
    m_nScriptedMoveSide = static_cast<CHAR>(nSide);
    m_posOld = m_pos;
    m_posLastStep = m_pos;
    m_bWalkBackwards = FALSE;
    m_bReverseWalkFrames = FALSE;
    SetSequence(SCRIPTED_MOVE_SEQUENCE);
    // A rate of 0 would divide by zero: the move has no updates, so the next one ends it.
    const INT r = GetMovementRate();
    if (nQuarterTurns == 0) {
        m_nScriptedMoveSide = 0;
        m_fScriptedMoveTotal = r > 0 ? static_cast<double>(nDistance / r) : 0.0;
        return;
    }
    m_fScriptedMoveTotal = r > 0 ? (nQuarterTurns * SCRIPTED_MOVE_PI * nDistance / r) / 2 : 0.0;
    const INT nSideDistance = m_nScriptedMoveSide * nDistance;
    switch ((((m_nDirection + 2) / 4) % 4) * 4) {
    case 0:
        m_posOld.x += nSideDistance;
        break;
    case 4:
        m_posOld.y += (nSideDistance * 3) / 4;
        break;
    case 8:
        m_posOld.x -= nSideDistance;
        break;
    default:
        m_posOld.y -= (nSideDistance * 3) / 4;
        break;
    }
    m_fScriptedMoveAngle = (8 - m_nDirection) * SCRIPTED_MOVE_PI / 8;
    if (m_nScriptedMoveSide == -1) {
        m_fScriptedMoveAngle += SCRIPTED_MOVE_PI;
    }
}
