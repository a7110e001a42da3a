// CPersistentEffectMove: a creature pushed away from, or pulled toward, a point or an object.
#include "CPersistentEffect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "CGameArea.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"

namespace {

// Distances and steps beyond this (far larger than any area) are held at it: the result is the
// same once the margins are applied, and the fixed-point products stay within 64 bits.
constexpr int64_t PERSISTENT_MOVE_FAR = 1 << 20;

int64_t PersistentMoveHeld(int64_t n)
{
    return std::clamp<int64_t>(n, -PERSISTENT_MOVE_FAR, PERSISTENT_MOVE_FAR);
}

// The position of the reference object, when it can be had.
BOOL PersistentMoveReference(LONG nId, CPoint& pt)
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr) {
        return FALSE;
    }
    CGameObjectArray& objects = pGame->GetObjectArray();
    CGameObject* pObject = nullptr;
    BYTE nResult = 0;
    do {
        nResult = objects.GetShare(nId, CGameObjectArray::THREAD_ASYNCH, &pObject, -1);
    } while (nResult == CGameObjectArray::SHARED || nResult == CGameObjectArray::DENIED);
    if (nResult != CGameObjectArray::SUCCESS) {
        return FALSE;
    }
    pt = pObject->m_pos;
    objects.ReleaseShare(nId, CGameObjectArray::THREAD_ASYNCH, -1);
    return TRUE;
}

} // namespace

CPersistentEffectMove::CPersistentEffectMove()
{
    m_type = TYPE_MOVE;
}

void CPersistentEffectMove::Update(CGameSprite* pSprite, LONG nTicks)
{
    if (IsHeldByTimeStop(pSprite)) {
        return;
    }
    CGameArea* pArea = pSprite->GetArea();
    if (pArea == nullptr) {
        return;
    }
    const LONG nHalf = nTicks >> 1;
    const int64_t nStep = PersistentMoveHeld(static_cast<int64_t>(m_speed) * std::max<LONG>(nHalf, 1));
    // In normal play the creature moves on every other pass.
    if (nHalf == 0 && (m_tick & 1) != 0) {
        return;
    }

    CPoint ptReference(m_pointX, m_pointY);
    if (m_referenceId != -1) {
        CPoint ptObject;
        if (PersistentMoveReference(m_referenceId, ptObject)) {
            ptReference = ptObject;
        }
    }

    // Working coordinates on the ground plane: y scaled by 4/3.
    const int64_t cx = PersistentMoveHeld(pSprite->m_pos.x);
    const int64_t cy = PersistentMoveHeld(pSprite->m_pos.y) * 4 / 3;
    const int64_t rx = PersistentMoveHeld(ptReference.x);
    const int64_t ry = PersistentMoveHeld(ptReference.y) * 4 / 3;
    int64_t dx = rx - cx;
    int64_t dy = ry - cy;
    if (m_direction == DIRECTION_AWAY) {
        dx = -dx;
        dy = -dy;
    }

    int64_t nDestX = 0;
    int64_t nDestY = 0;
    if (m_direction == DIRECTION_TOWARD && dx * dx + (dy * dy * 16) / 9 <= (nStep + 1) * (nStep + 1)) {
        // Within one step: the creature lands on the point itself.
        nDestX = rx * 1024;
        nDestY = ry * 1024;
    } else {
        int64_t nDist = static_cast<int64_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)) + 0.5);
        if (nDist == 0) {
            nDist = 1;
        }
        nDestX = cx * 1024 + (dx * 1024 * nStep) / nDist;
        nDestY = cy * 1024 + (dy * 1024 * nStep) / nDist;
    }

    // Back to area coordinates, then inside the area's margins. The bottom margin is measured
    // from the area's last pixel row, so that the creature stays on the area's map.
    int64_t x = nDestX >> 10;
    int64_t y = ((nDestY * 3) / 4) >> 10;
    const int64_t nWidth = static_cast<SHORT>(pArea->m_cOmnara.nAreaX);
    const int64_t nHeight = static_cast<SHORT>(pArea->m_cOmnara.nAreaY);
    x = std::max<int64_t>(x, MARGIN_X);
    x = std::min<int64_t>(x, nWidth - MARGIN_X);
    y = std::max<int64_t>(y, MARGIN_Y);
    y = std::min<int64_t>(y, nHeight - MARGIN_Y);
    pSprite->JumpToPoint(static_cast<LONG>(x), static_cast<LONG>(y), FALSE, FALSE, FALSE);
}
