// CGameSprite: the portrait button's picture, drawn by the portrait controls of the screens that
// show the party (through COmnGame::RenderPortrait, which holds a THREAD_SYNCH share of the
// creature; render path).
//
// The picture is the small portrait (the fallback "noportsm" when it is missing or neither 8 nor
// 24 bits deep) in a 38 x 60 area (76 x 120 at double size) centred in the button less a 3-pixel
// margin (6 at double size): drawn red-tinted whole, then again untinted over its top rows, so
// that the hit points lost show as red rising from the bottom; a dead creature's picture is grey.
// TEMPORARY (periphery I: portrait and area-map marks): the selection frame and its highlight,
// the time-stop and sepia looks, the arena game's hidden details and the state and dialog icons
// over the picture.
#include "CGameSprite.h"

#include <algorithm>

#include "CVidOmn.h"
#include "CVidPalette.h"

namespace {

const CResRef PORTRAIT_FALLBACK("noportsm");
constexpr COLORREF TINT_HURT = RGB(120, 30, 30);
constexpr COLORREF TINT_WHOLE = RGB(255, 255, 255);
constexpr COLORREF TINT_DEAD = RGB(180, 180, 180);
constexpr DWORD FLAGS_PICTURE = CVIDPALETTE_TINT;
constexpr DWORD FLAGS_DEAD = CVIDPALETTE_TINT | CVIDPALETTE_GREY;

} // namespace

BOOL CGameSprite::SetPortraitImage(BOOL bDoubleSize)
{
    // A resource that cannot be had, or of another depth, gives way to the fallback.
    m_bmpPortrait.m_bDoubleSize = bDoubleSize;
    m_bmpPortrait.m_resBitmap.SetResRef(CResRef(m_baseStats.m_portraitSmall), TRUE, FALSE);
    if (m_bmpPortrait.m_resBitmap.GetRes() != nullptr) {
        const WORD nBits = m_bmpPortrait.GetBitCount(FALSE);
        if (nBits == 24 || nBits == 8) {
            return TRUE;
        }
    }
    m_bmpPortrait.m_resBitmap.SetResRef(PORTRAIT_FALLBACK, TRUE, FALSE);
    return m_bmpPortrait.m_resBitmap.GetRes() != nullptr;
}

void CGameSprite::RenderPortrait(const CPoint& pos, const CSize& size, BOOL /*bPressed*/, BOOL /*bHighlight*/,
    BOOL /*bOwnFrameColor*/, const CRect& rClip, BOOL bDoubleSize)
{
    // 1. Sizes.
    const LONG nScale = bDoubleSize ? 2 : 1;
    const LONG w = 38 * nScale;
    const LONG h = 60 * nScale;
    const LONG nMargin = 3 * nScale;
    // 3. The image.
    if (!SetPortraitImage(bDoubleSize)) {
        return;
    }
    // 4. The button's rectangle and the image area inside its margin.
    const LONG x0 = pos.x + std::max<LONG>(0, (size.cx - w) / 2 - nMargin);
    const LONG y0 = pos.y + std::max<LONG>(0, (size.cy - h) / 2 - nMargin);
    const CRect rImage(x0 + nMargin, y0 + nMargin, x0 + nMargin + w, y0 + nMargin + h);
    // 5. Health.
    const LONG nMax = std::max<LONG>(1, GetActiveStats()->m_nMaxHitPoints);
    const LONG nCurrent = m_baseStats.m_hitPoints;
    const BOOL bDead = nCurrent < 1;
    const LONG nMissing = std::clamp<LONG>((GetActiveStats()->m_nMaxHitPoints - nCurrent) * h / nMax, 0, h);
    // 8. The picture, clipped to the clip: grey when dead; otherwise red whole and then untinted
    // over its top h - missing rows.
    CRect rDraw;
    if (!rDraw.IntersectRect(&rImage, &rClip)) {
        return;
    }
    m_bmpPortrait.SetTintColor(bDead ? TINT_DEAD : TINT_HURT);
    m_bmpPortrait.Render(
        CVIDOMN_SURFACE_BACK, rImage.left, rImage.top, rDraw, bDead ? FLAGS_DEAD : FLAGS_PICTURE, FALSE);
    if (bDead) {
        return;
    }
    const CRect rWhole(rImage.left, rImage.top, rImage.right, rImage.bottom - nMissing);
    CRect rWholeDraw;
    if (rWholeDraw.IntersectRect(&rWhole, &rClip)) {
        m_bmpPortrait.SetTintColor(TINT_WHOLE);
        m_bmpPortrait.Render(CVIDOMN_SURFACE_BACK, rImage.left, rImage.top, rWholeDraw, FLAGS_PICTURE, FALSE);
    }
}
