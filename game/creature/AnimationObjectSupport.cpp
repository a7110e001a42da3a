// The shared services of the area's short-lived animation objects (see the header).
#include "AnimationObjectSupport.h"

#include <cstdlib>

#include "CGameArea.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CSpriteAnimation.h"
#include "CTavrelTessel.h"
#include "CVisibilityMap.h"
#include "TsAssert.h"

namespace AnimationObjectSupport {

// Gives short-lived animation objects their common services: a random draw, a time-stop check,
// removal from the game, a movement cost lookup and drawing. The functions keep no state of their
// own and work through the game object or the area passed in. Drawing goes through visibility,
// frame and view checks before it reaches Render.
const BYTE TERRAIN_TABLE[16] = { 255, 5, 5, 5, 5, 5, 5, 5, 5, 5, 255, 5, 5, 255, 5, 5 };

// Scales a 15-bit random number to 0 through n - 1: a roll of 16384 with n = 10 gives 5.
LONG Draw(LONGLONG n)
{
    return static_cast<LONG>((static_cast<LONGLONG>(std::rand()) * n) >> 15);
}

BOOL HeldByTimeStop(LONG id)
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    return pGame != nullptr && pGame->IsTimeStoppedFor(id);
}

// Takes the object out of its area, then out of the object table, and frees it only once the table
// has let go. After success the caller's pointer is dead. The qualified call runs the base class
// version even if a derived class overrides it.
void RemoveAndDelete(CGameObject* pObject)
{
    pObject->CGameObject::RemoveFromArea();
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr) {
        return;
    }
    // A share held by the drawing thread only delays the deletion: the table answers SHARED
    // until the frame lets the object go.
    BYTE result;
    CGameObject* pDeleted = nullptr;
    do {
        result = pGame->m_cObjectArray.Delete(
            pObject->m_id, CGameObjectArray::THREAD_ASYNCH, &pDeleted, static_cast<INT>(INFINITE));
    } while (result == CGameObjectArray::SHARED);
    if (result != CGameObjectArray::SUCCESS) {
        TESSEL_ASSERT_MSG(FALSE, "FALSE");
        return;
    }
    delete pObject;
}

BYTE CellCost(CGameArea* pArea, LONG x, LONG y, const BYTE* terrainTable)
{
    // Negative coordinates are refused before the division, which would round -5 / 16 to cell 0.
    // Point (40, 30) falls in cell (2, 2).
    if (pArea == nullptr || x < 0 || y < 0) {
        return 255;
    }
    SHORT nCode = 0;
    return pArea->m_search.GetCost(CPoint(x / 16, y / 12), terrainTable, nCode, FALSE);
}

void DrawAnimation(CGameObject& object, CSpriteAnimation& animation, CGameArea* pArea, CVidMode* pVidMode,
    INT nSurface, BOOL bDimmed, BOOL bDither)
{
    const CPoint pos = object.m_pos;
    if (pArea == nullptr || pos.x < 0 || pos.y < 0
        || !pArea->m_visibility.IsTileSeen(
            pos.x / CVisibilityMap::TILE_SIZE, pos.y / CVisibilityMap::TILE_SIZE)) {
        return;
    }
    RECT rFrame = { 0, 0, 0, 0 };
    POINT ptReference = { 0, 0 };
    animation.GetCurrentCenter(rFrame, ptReference, object.m_posZ);
    if (rFrame.right <= rFrame.left || rFrame.bottom <= rFrame.top) {
        return;
    }
    // The ground's height offset moves only the drawing point; the visibility test above uses the
    // object's own position.
    const POINT ptDraw = { pos.x, pos.y + pArea->GetHeightOffset(pos, CGameObject::LIST_BACK) };
    RECT rBounds = { 0, 0, 0, 0 };
    animation.CalculateBoundsRect(
        rBounds, ptDraw, ptReference, object.m_posZ, rFrame.right - rFrame.left, rFrame.bottom - rFrame.top);
    COmnara& view = pArea->m_cOmnara;
    const CRect rVisible(view.nCurrentX, view.nCurrentY, view.nCurrentX + view.rViewPort.Width(),
        view.nCurrentY + view.rViewPort.Height());
    CRect rMeet;
    const CRect rb(rBounds);
    if (!rMeet.IntersectRect(&rb, &rVisible)) {
        return;
    }
    const COLORREF rgbTint = pArea->GetTintColor(CPoint(pos.x, ptDraw.y + object.m_posZ), object.m_listType);
    animation.Render(&view, pVidMode, nSurface, rFrame, ptDraw, ptReference, 0x30000, rgbTint, rBounds,
        static_cast<BYTE>(bDither ? 1 : 0), bDimmed, object.m_posZ, 0);
}

} // namespace AnimationObjectSupport
