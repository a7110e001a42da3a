// CGameSprite: two small queries of the combat code: whether the creature is drawn inside the
// visible part of its area, and its proficiency with an item.
#include "CGameSprite.h"

#include <algorithm>

#include "CAnimationBase.h"
#include "CGameArea.h"
#include "CItem.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "SwingRules.h"

BOOL CGameSprite::IsOnScreen(BOOL /*bCurrentFrame*/)
{
    if (m_pArea == nullptr) {
        return FALSE;
    }
    const CSize cells = m_pArea->m_search.m_gridSquareDimensions;
    const CPoint pos(std::clamp<LONG>(m_pos.x, 0, std::max<LONG>(0, cells.cx * 16 - 1)),
        std::clamp<LONG>(m_pos.y, 0, std::max<LONG>(0, cells.cy * 12 - 1)));
    // The fog of war: a tile never explored hides the creature.
    if (!m_pArea->m_visibility.IsPointExplored(pos)) {
        return FALSE;
    }
    // The animation base has one centre query; the stand frame and the current frame share it.
    RECT rFrame = { 0, 0, 0, 0 };
    POINT ptCenter = { 0, 0 };
    m_animation.GetCurrentCenter(rFrame, ptCenter, m_posZ);
    const POINT ptDraw = { pos.x, pos.y + m_pArea->GetHeightOffset(pos, m_listType) };
    RECT rBounds = { 0, 0, 0, 0 };
    m_animation.CalculateBoundsRect(
        rBounds, ptDraw, ptCenter, m_posZ, rFrame.right - rFrame.left, rFrame.bottom - rFrame.top);
    // The game loop asks while the render lays out the view: the view position is read under the
    // view's own lock (the laid-out nCurrentX / nCurrentY belong to the render).
    COmnara& view = m_pArea->m_cOmnara;
    INT nViewX = 0;
    INT nViewY = 0;
    view.GetViewPosition(nViewX, nViewY);
    const CRect rView(nViewX, nViewY, nViewX + view.rViewPort.Width(), nViewY + view.rViewPort.Height());
    const CRect rImage(rBounds);
    CRect rMeet;
    return rMeet.IntersectRect(&rImage, &rView);
}

SHORT CGameSprite::GetItemProficiency(CItem* pItem)
{
    if (pItem == nullptr) {
        return 0;
    }
    // The class proficiency's index by item type (-1: none).
    SHORT nClassValue = 0;
    const WORD nType = pItem->GetItemType();
    INT nIndex = -1;
    switch (nType) {
    case 20:
        nIndex = 0;
        break;
    case 16:
    case 19:
        nIndex = 1;
        break;
    case 15:
        nIndex = 2;
        break;
    case 29:
    case 30:
        nIndex = 3;
        break;
    case 17:
    case 21:
    case 26:
        nIndex = 4;
        break;
    case 22:
    case 23:
        nIndex = 5;
        break;
    case 25:
        nIndex = 6;
        break;
    case 18:
    case 24:
    case 27:
        nIndex = 7;
        break;
    default:
        break;
    }
    if (nType == 28) {
        nClassValue = 1;
    } else if (nIndex >= 0) {
        nClassValue = GetProficiency(static_cast<BYTE>(nIndex));
    }

    const BYTE nStat = pItem->GetProficiencyType();
    SHORT nItemValue = 0;
    if (nStat >= 89 && nStat <= 134) {
        nItemValue = GetProficiency(nStat);
    } else if (nStat == 0) {
        nItemValue = 1;
    }

    SHORT nResult = nClassValue;
    if (nClassValue > 0 || nItemValue > 0) {
        nResult = std::max(nClassValue, nItemValue);
    }
    if (nResult < 0 && !SwingRules::IsPartyMember(*this)) {
        nResult = 0;
    }
    return nResult;
}
