// CGameSprite: the portrait drawing and the area name the game object's selection and portraits
// use (TEMPORARY (a later issue: portrait and area-map marks)).
#include "CGameSprite.h"

#include "CGameArea.h"
#include "COmnGame.h"
#include "CStandInLog.h"
#include "CTavrelTessel.h"
#include "stream/ByteOrder.h"

void CGameSprite::RenderPortrait(const CPoint& pos, const CSize& size, BOOL bPressed, BOOL bFlag1, BOOL bFlag2,
    const CRect& rClip, BOOL bDoubleSize)
{
    CStandInLog::Add("CGameSprite::RenderPortrait %ld %ld %ld %ld %ld %d %d %d %ld %ld %ld %ld %d",
        static_cast<long>(m_id), static_cast<long>(pos.x), static_cast<long>(pos.y), static_cast<long>(size.cx),
        static_cast<long>(size.cy), bPressed ? 1 : 0, bFlag1 ? 1 : 0, bFlag2 ? 1 : 0, static_cast<long>(rClip.left),
        static_cast<long>(rClip.top), static_cast<long>(rClip.right), static_cast<long>(rClip.bottom),
        bDoubleSize ? 1 : 0);
}

CString CGameSprite::GetCurrentAreaName() const
{
    if (m_pArea != nullptr) {
        return CString(m_pArea->m_resRef.GetResRefStr());
    }
    return m_sCurrentArea;
}
