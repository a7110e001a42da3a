// CGameSprite: the portrait button's picture and the creature's dot on the area map, both drawn
// in the creature's map colour rules.
//
// The portrait (drawn by the portrait controls of the screens that show the party, through
// COmnGame::RenderPortrait, which holds a THREAD_SYNCH share of the creature; render path) is the
// small portrait (the fallback "noportsm" when it is missing or neither 8 nor 24 bits deep) in a
// 38 x 60 area (76 x 120 at double size) centred in the button less a 3-pixel margin (6 at double
// size): drawn red-tinted whole, then again untinted over its top rows, so that the hit points
// lost show as red rising from the bottom; a dead creature's picture is grey. Over it go the
// selection frame (and the highlight frame inside it), greyed or browned while time is stopped,
// then the state icons in rows from the bottom left, the level-up notice and the dialog icons. In
// an arena game another machine's creature shows neither its health nor its state icons.
//
// The map dot (the area-map screen, inside its render pass with the back surface locked) is an
// ellipse of the animation's size in the map colour.
#include "CGameSprite.h"

#include <algorithm>

#include "CAnimationBase.h"
#include "CDerivedStats.h"
#include "CGameArea.h"
#include "CGameSpriteMarker.h"
#include "COmnGame.h"
#include "CScreenMap.h"
#include "CTavrelEngine.h"
#include "CTavrelTessel.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "CVidPalette.h"
#include "CreatureRenderServices.h"
#include "SessionServices.h"
#include "TsAssert.h"

namespace {

const CResRef PORTRAIT_FALLBACK("noportsm");
constexpr COLORREF TINT_HURT = RGB(120, 30, 30);
constexpr COLORREF TINT_WHOLE = RGB(255, 255, 255);
constexpr COLORREF TINT_DEAD = RGB(180, 180, 180);
constexpr DWORD FLAGS_PICTURE = CVIDPALETTE_TINT;
constexpr DWORD FLAGS_DEAD = CVIDPALETTE_TINT | CVIDPALETTE_GREY;

// Map and frame colours.
constexpr COLORREF COLOR_PANIC = RGB(255, 255, 0);
constexpr COLORREF COLOR_OURS_SELECTED = RGB(0, 250, 0);
constexpr COLORREF COLOR_OURS = RGB(0, 128, 0);
constexpr COLORREF COLOR_OTHER_SELECTED = RGB(190, 183, 255);
constexpr COLORREF COLOR_OTHER = RGB(115, 100, 198);
constexpr COLORREF COLOR_HOSTILE = RGB(255, 0, 32);
constexpr COLORREF COLOR_NEUTRAL = RGB(64, 255, 255);
constexpr COLORREF COLOR_HIGHLIGHT = RGB(255, 255, 0);

// Sequences of the "STATES" icons.
constexpr SHORT STATE_ICON_FIRST = 65;
constexpr SHORT STATE_ICON_LEVEL_UP = 254;
constexpr SHORT STATE_ICON_DIALOG_A = 154;
constexpr SHORT STATE_ICON_DIALOG_B = 153;
constexpr LONG ICON_SIZE = 13;

// The stat that lets a creature act in stopped time.
constexpr SHORT STAT_ACTS_IN_STOPPED_TIME = 197;

CTavrelEngine* ActiveScreen()
{
    return g_pTavrelTessel != nullptr ? dynamic_cast<CTavrelEngine*>(g_pTavrelTessel->m_pActiveEngine) : nullptr;
}

COmnGame* PortraitGame() { return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr; }

// The EA values drawn as the party's.
BOOL IsPartyEA(BYTE ea) { return ea == 2 || ea == 3 || ea == 4 || ea == 5 || ea == 7 || ea == 30; }

// The colour as stopped time shows it: grey, else brown while the sepia countdown runs.
COLORREF TimeLook(COLORREF rgb)
{
    const LONG a = static_cast<LONG>((GetRValue(rgb) + GetGValue(rgb) + GetBValue(rgb)) >> 2);
    if (CreatureRenderServices::TimeStopGreyTicks() > 0) {
        return RGB(a, a, a);
    }
    if (CreatureRenderServices::SepiaTicks() > 0) {
        return RGB(std::min<LONG>(a + 21, 255), std::min<LONG>(a, 255), std::max<LONG>(a - 32, 0));
    }
    return rgb;
}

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

COLORREF CGameSprite::GetMapColor()
{
    COmnGame* pGame = PortraitGame();
    CTavrelEngine* pScreen = ActiveScreen();
    const LONG nPortrait = pGame != nullptr ? pGame->GetCharacterPortraitNum(m_id) : -1;
    const BOOL bSelected = pScreen != nullptr && nPortrait == pScreen->GetSelectedCharacter();
    COLORREF rgb;
    const BYTE ea = m_typeAIOriginal.m_ea;
    if (IsPartyEA(ea)) {
        if (m_bPanicking) {
            rgb = COLOR_PANIC;
        } else if (IsControlledHere() && m_nNoControlTicks == 0) {
            rgb = bSelected ? COLOR_OURS_SELECTED : COLOR_OURS;
        } else {
            rgb = bSelected ? COLOR_OTHER_SELECTED : COLOR_OTHER;
        }
    } else if (ea == 255 || ea == 254) {
        rgb = COLOR_HOSTILE;
    } else {
        rgb = COLOR_NEUTRAL;
    }
    if (pScreen != nullptr && nPortrait == pScreen->GetPickedCharacter()) {
        rgb = CGameSpriteMarker::PickedPulse(rgb, CreatureRenderServices::FrameCount() % 20);
    }
    return rgb;
}

void CGameSprite::RenderPortrait(const CPoint& pos, const CSize& size, BOOL /*bPressed*/, BOOL bHighlight,
    BOOL bOwnFrameColor, const CRect& rClip, BOOL bDoubleSize)
{
    COmnGame* pGame = PortraitGame();
    CTavrelEngine* pScreen = ActiveScreen();
    // 1. Sizes.
    const LONG s = bDoubleSize ? 2 : 1;
    const LONG w = 38 * s;
    const LONG h = 60 * s;
    const LONG nMargin = 3 * s;
    const LONG nFrameStep = 1 * s;
    // 2. Another machine's creature in an arena game keeps its health and states to itself.
    const BOOL bHidden = SessionServices::InSession() && !IsControlledHere() && pGame != nullptr
        && pGame->m_gameSave.m_bArenaMode != 0;
    // 3. The image.
    if (!SetPortraitImage(bDoubleSize)) {
        return;
    }
    // 4. The button's rectangle and the image area inside its margin.
    const LONG x0 = pos.x + std::max<LONG>(0, (size.cx - w) / 2 - nMargin);
    const LONG y0 = pos.y + std::max<LONG>(0, (size.cy - h) / 2 - nMargin);
    const LONG x1 = x0 + w + 2 * nMargin;
    const LONG y1 = y0 + h + 2 * nMargin;
    const CRect rImage(x0 + nMargin, y0 + nMargin, x1 - nMargin, y1 - nMargin);
    // 5. Health (hit points above the maximum lose nothing, below 0 lose everything).
    const LONG nMax = std::max<LONG>(1, GetActiveStats()->m_nMaxHitPoints);
    const LONG nCurrent = m_baseStats.m_hitPoints;
    const BOOL bDead = nCurrent < 1;
    const LONG nMissing = std::clamp<LONG>((GetActiveStats()->m_nMaxHitPoints - nCurrent) * h / nMax, 0, h);
    const LONG nPortrait = pGame != nullptr ? pGame->GetCharacterPortraitNum(m_id) : -1;

    // 6. The frame colour.
    COLORREF rgbFrame = 0;
    if (!bOwnFrameColor) {
        if (g_pTavrelTessel != nullptr && pScreen != nullptr
            && pScreen == static_cast<CTavrelEngine*>(g_pTavrelTessel->m_pEngineMap)) {
            rgbFrame = GetMapColor();
        } else if (pScreen != nullptr && nPortrait != -1 && nPortrait == pScreen->GetSelectedCharacter()) {
            rgbFrame = IsControlledHere() && m_nNoControlTicks == 0 ? COLOR_OURS_SELECTED : COLOR_OTHER_SELECTED;
        }
    } else {
        const BOOL bPicked = m_pArea != nullptr && m_pArea->m_iPicked.load() == m_id;
        if (bPicked || m_nTalkingTicks.load() > 0) {
            rgbFrame = m_markerSelection.m_rgbColor;
        } else if (m_bSelected) {
            rgbFrame = COLOR_OURS_SELECTED;
        }
    }
    // 7. Stopped time: every frame but the caster's, and the caster's too when it acts in stopped
    // time by its own stat. A portrait without a frame keeps none.
    const BOOL bTimeLook = m_id != CreatureRenderServices::TimeStopCaster()
        || GetActiveStats()->GetAtOffset(STAT_ACTS_IN_STOPPED_TIME) != 0;
    if (bTimeLook && rgbFrame != 0) {
        rgbFrame = TimeLook(rgbFrame);
    }

    // 8. The picture, clipped to the clip: grey when dead; white when hidden; otherwise red over
    // its bottom `missing` rows and untinted over the top h - missing rows. Both draws write every
    // pixel of their rectangle, so the red one is cut to the rows the untinted one leaves (drawing
    // it whole first and the untinted rows over it gives the same pixels).
    CRect rDraw;
    if (rDraw.IntersectRect(&rImage, &rClip)) {
        COLORREF rgbTint = TINT_HURT;
        if (bDead) {
            rgbTint = TINT_DEAD;
        } else if (bHidden) {
            rgbTint = TINT_WHOLE;
        } else if (m_bDamageFlash) {
            rgbTint = RGB((120 + m_nDamageFlash) & 0xFF, 30, 30);
        }
        CRect rTinted = rDraw;
        CRect rWholeDraw;
        if (!bDead) {
            const CRect rWhole(rImage.left, rImage.top, rImage.right, rImage.bottom - nMissing);
            if (rWholeDraw.IntersectRect(&rWhole, &rClip)) {
                rTinted.top = std::max<LONG>(rTinted.top, rWholeDraw.bottom);
            }
        }
        if (rTinted.top < rTinted.bottom) {
            m_bmpPortrait.SetTintColor(rgbTint);
            m_bmpPortrait.Render(
                CVIDOMN_SURFACE_BACK, rImage.left, rImage.top, rTinted, bDead ? FLAGS_DEAD : FLAGS_PICTURE, FALSE);
        }
        if (!rWholeDraw.IsRectEmpty()) {
            m_bmpPortrait.SetTintColor(TINT_WHOLE);
            m_bmpPortrait.Render(CVIDOMN_SURFACE_BACK, rImage.left, rImage.top, rWholeDraw, FLAGS_PICTURE, FALSE);
        }
    }

    // 9. The frame and the highlight inside it, within the clip less its last row and column; a
    // side on that edge or past it is left out.
    CVidMode* pVidMode = pScreen != nullptr ? pScreen->pVidMode : nullptr;
    if (pVidMode != nullptr && rgbFrame != 0) {
        const CRect rLines(rClip.left, rClip.top, rClip.right - 1, rClip.bottom - 1);
        const auto frame = [&](LONG l, LONG t, LONG r, LONG b, COLORREF rgb) {
            pVidMode->DrawLine(l, t, r, t, CVIDOMN_SURFACE_BACK, rLines, rgb);
            pVidMode->DrawLine(l, t, l, b, CVIDOMN_SURFACE_BACK, rLines, rgb);
            if (r < rLines.right) {
                pVidMode->DrawLine(r, t, r, b, CVIDOMN_SURFACE_BACK, rLines, rgb);
            }
            if (b < rLines.bottom) {
                pVidMode->DrawLine(l, b, r, b, CVIDOMN_SURFACE_BACK, rLines, rgb);
            }
        };
        frame(x0, y0, x1 - 1, y1 - 1, rgbFrame);
        if (bHighlight) {
            frame(x0 + nFrameStep, y0 + nFrameStep, x1 - 1 - nFrameStep, y1 - 1 - nFrameStep, COLOR_HIGHLIGHT);
        }
    }

    // 10., 11. The icons, cut to the image area and the clip.
    if (m_cellStates.m_cResCell.GetRes() == nullptr) {
        return;
    }
    CRect rIcons;
    if (!rIcons.IntersectRect(&rImage, &rClip)) {
        return;
    }
    m_cellStates.m_bDoubleSize = bDoubleSize;
    const auto icon = [&](SHORT nSequence, LONG x, LONG y) {
        m_cellStates.SetSequence(nSequence);
        m_cellStates.SetFrame(0);
        m_cellStates.Render(CVIDOMN_SURFACE_BACK, x, y, rIcons, nullptr, 0, 0, -1);
    };
    if (!bHidden) {
        const WORD nSequences = m_cellStates.GetNumberSequences(FALSE);
        LONG x = rImage.left;
        LONG y = rImage.bottom;
        for (const SHORT nIcon : m_lstPortraitIcons) {
            if (nIcon < 0 || nIcon >= nSequences) {
                continue;
            }
            icon(static_cast<SHORT>(nIcon + STATE_ICON_FIRST), x, y);
            x += ICON_SIZE * s;
            if (x > rImage.right + s - ICON_SIZE * s) {
                x = rImage.left;
                y -= ICON_SIZE * s;
            }
        }
        if (m_bLevelUpNotice) {
            icon(STATE_ICON_LEVEL_UP, rImage.right + s, rImage.top);
        }
    }
    if (m_nDialogStateA != 0) {
        icon(STATE_ICON_DIALOG_A, rImage.left + ICON_SIZE * s, rImage.top);
    }
    if (m_nDialogStateB != 0) {
        icon(STATE_ICON_DIALOG_B, rImage.left + ICON_SIZE * s, rImage.top);
    }
}

void CGameSprite::RenderMapMark(CVidMode* pVidMode, const RECT& rMap, const POINT& ptCentre, LONG nScale)
{
    if (pVidMode == nullptr) {
        return;
    }
    COmnGame* pGame = PortraitGame();
    if (pGame != nullptr && pGame->m_gameSave.m_bArenaMode != 0 && !IsControlledHere()) {
        return;
    }
    TESSEL_ASSERT_MSG(m_animation.m_animation != nullptr, "m_animation != NULL");
    if (m_animation.m_animation == nullptr) {
        return;
    }
    const LONG nSize = m_animation.m_animation->GetSize();
    const LONG rx = nScale >= 2 ? nSize : std::max<LONG>(3, nSize - 2);
    const LONG ry = nSize * 3 / 4;
    const COLORREF rgb = pVidMode->ApplyBrightnessContrast(GetMapColor());
    pVidMode->BKDrawEllipse(ptCentre, SIZE { rx, ry }, rMap, rgb);
}

void CGameSprite::MarkMapMarkersMoved(BOOL bWholeParty)
{
    COmnGame* pGame = PortraitGame();
    if (pGame == nullptr || g_pTavrelTessel == nullptr || g_pTavrelTessel->m_pEngineMap == nullptr
        || g_pTavrelTessel->m_pActiveEngine != g_pTavrelTessel->m_pEngineMap) {
        return;
    }
    // A single-player map that pauses the game sees nobody move.
    if (!SessionServices::InSession() && pGame->m_cOptions.m_bPausingMap != 0) {
        return;
    }
    const LONG nPortrait = pGame->GetCharacterPortraitNum(m_id);
    CUIControlButtonMapAreaMap* pMap = g_pTavrelTessel->m_pEngineMap->GetAreaMap();
    if (nPortrait < 0 || nPortrait >= CUIControlButtonMapAreaMap::NUM_PARTY_MARKERS || pMap == nullptr) {
        return;
    }
    const LONG nMembers = std::clamp<LONG>(pGame->m_nCharacters, 0, CUIControlButtonMapAreaMap::NUM_PARTY_MARKERS);
    const BYTE nMask = bWholeParty ? static_cast<BYTE>((1u << nMembers) - 1) : static_cast<BYTE>(1u << nPortrait);
    pMap->m_nMovedMembers.fetch_or(nMask);
}
