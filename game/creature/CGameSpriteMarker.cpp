// CGameSpriteMarker: a creature's selection circle or target marker: its per-tick colour and its
// drawing.
#include "CGameSpriteMarker.h"

#include "CGameArea.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "COmnara.h"
#include "CTavrelTessel.h"
#include "CVidMode.h"
#include "CreatureRenderServices.h"
#include "TsAssert.h"

CGameSpriteMarker::CGameSpriteMarker()
    : m_bVisible(1)
    , m_nHideCount(0)
    , m_nShowTicks(0)
    , m_nFlashTicks(0)
    , m_rgbColor(0)
    , m_reticle {}
    , m_bPulse(0)
{
}

// Hides nest: op 0 clears the flag and counts up, op 1 counts down and sets the flag again only
// when the count is back at zero. After two hides one show changes nothing, so each op 0 needs its
// own op 1.
BYTE CGameSpriteMarker::SetHidden(BYTE op)
{
    std::atomic_ref<BYTE> visible(m_bVisible);
    switch (op) {
    case 0:
        visible.store(0, std::memory_order_relaxed);
        m_nHideCount++;
        break;
    case 1:
        m_nHideCount--;
        if (m_nHideCount == 0) {
            visible.store(1, std::memory_order_relaxed);
        }
        break;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        break;
    }
    return visible.load(std::memory_order_relaxed);
}

// Triangle wave that moves one step every two frames: 0, 1, 2, 3, 4, 3, 2, 1, repeating after 16
// frames. Frame 10 gives 10 >> 1 = 5, which folds back to 8 - 5 = 3.
SHORT CGameSpriteMarker::Phase(DWORD nFrameCount)
{
    const DWORD q = (nFrameCount >> 1) % 8;
    return static_cast<SHORT>(q > 4 ? 8 - q : q);
}

// Runs each channel through 20 steps: from black up to its own value, on to 255, back to its value
// and down towards black. A channel of 100 gives 0 at step 0, 100 at 5, 162 at 7, 255 at 10, 100
// at 15 and 20 at 19.
DWORD CGameSpriteMarker::PickedPulse(DWORD rgbColor, DWORD p)
{
    const LONG aIn[3] = { GetRValue(rgbColor), GetGValue(rgbColor), GetBValue(rgbColor) };
    LONG aOut[3];
    const LONG n = static_cast<LONG>(p % 20);
    for (int i = 0; i < 3; i++) {
        const LONG c = aIn[i];
        LONG v;
        if (n < 5) {
            v = c * n / 5;
        } else if (n < 10) {
            v = c + (n - 5) * (255 - c) / 5;
        } else if (n < 15) {
            v = 255 - (n - 10) * (255 - c) / 5;
        } else {
            v = c - (n - 15) * c / 5;
        }
        aOut[i] = v & 0xFF;
    }
    return RGB(aOut[0], aOut[1], aOut[2]);
}

// Chooses the colour that Draw uses later. White for a talking or centred creature comes before
// panic, and panic before allegiance; the stopped-time tint and then the picked pulse are laid
// over whichever won.
void CGameSpriteMarker::Update(CGameSprite* pSprite)
{
    if (m_nShowTicks != 0) {
        m_nShowTicks--;
    }
    if (m_nFlashTicks != 0) {
        m_nFlashTicks--;
    }
    m_bPulse = 0;

    COmnGame* pGame = CreatureRenderServices::Game();
    const BOOL bCentred = CreatureRenderServices::IsCentred(pSprite);
    const BOOL bOurs = CreatureRenderServices::IsControlledHere(pSprite);
    const SHORT nPortrait = pGame != nullptr ? pGame->GetCharacterPortraitNum(pSprite->m_id) : -1;

    DWORD rgb;
    if (pSprite->m_nTalkingTicks > 0 || bCentred) {
        rgb = COLOR_WHITE;
        m_bPulse = 1;
        if (bOurs) {
            if (pGame != nullptr && nPortrait != -1) {
                pGame->UpdatePortrait(nPortrait, 1);
            }
            // Reloaded on each pass while the creature talks, so after the talk the countdown
            // below asks for two more portrait redraws.
            pSprite->m_nPortraitRedrawTicks = 2;
        }
    } else {
        const DWORD nState = pSprite->GetActiveStats()->m_generalState;
        const BOOL bPanic = pSprite->m_bPanicking || (nState & 0x4) != 0
            || ((nState & 0x2) != 0 && pSprite->m_bBerserkActive);
        const BYTE ea = pSprite->m_typeAIOriginal.m_ea;
        if (bPanic) {
            rgb = COLOR_PANIC;
        } else if (ea < 31) {
            // 29 and 28 are tested before selection and control, so such a creature keeps its
            // colour even when selected.
            if (ea == 29) {
                rgb = COLOR_NEUTRAL;
            } else if (ea == 28) {
                rgb = COLOR_HOSTILE;
            } else if (pSprite->m_bSelected) {
                rgb = COLOR_SELECTED;
            } else if (bOurs && pSprite->m_nNoControlTicks == 0) {
                // Green falls by 7 for each brightness step: 0 gives 128, 5 gives 128 - 35 = 93.
                rgb = RGB(0, (128 - 7 * static_cast<LONG>(CreatureRenderServices::BrightnessByte())) & 0xFF, 0);
            } else {
                rgb = COLOR_OTHER;
            }
        } else if (ea == 253) {
            rgb = COLOR_OTHER;
        } else if (ea <= 199) {
            rgb = COLOR_NEUTRAL;
        } else if (ea == 201) {
            rgb = COLOR_ENEMY_ALLY;
        } else if (ea == 202) {
            rgb = COLOR_NEUTRAL;
        } else {
            rgb = COLOR_HOSTILE;
        }
    }

    // Stopped time greys or browns every marker but those of the creatures that act in it.
    if (!CreatureRenderServices::ActsInStoppedTime(pSprite)) {
        // The sum is divided by four, not three, so the tint is darker than the mean: white gives
        // 765 >> 2 = 191, which is (191, 191, 191) in grey and (212, 191, 159) in sepia.
        const LONG a = static_cast<LONG>((GetRValue(rgb) + GetGValue(rgb) + GetBValue(rgb)) >> 2);
        if (CreatureRenderServices::TimeStopGreyTicks() > 0) {
            rgb = RGB(a, a, a);
        } else if (CreatureRenderServices::SepiaTicks() > 0) {
            rgb = RGB(a + 21 > 255 ? 255 : a + 21, a > 255 ? 255 : a, a - 32 < 0 ? 0 : a - 32);
        }
    }

    if (pSprite->m_nTalkingTicks < 1 && pSprite->m_nPortraitRedrawTicks != 0) {
        pSprite->m_nPortraitRedrawTicks--;
        if (pGame != nullptr && nPortrait != -1) {
            pGame->UpdatePortrait(nPortrait, 1);
        }
    }

    if (CreatureRenderServices::IsPicked(pSprite)) {
        rgb = PickedPulse(rgb, CreatureRenderServices::FrameCount() % 20);
    }
    m_rgbColor = rgb;
}

void CGameSpriteMarker::Render(CVidMode* pVidMode, INT nSurface, CGameSprite* pSprite)
{
    // The rectangle's right and bottom edges serve as the two radii, so nothing is drawn when it
    // is null or either edge is zero.
    const RECT* pBounds = pSprite->m_animation.GetBoundingRect();
    const LONG rx = pBounds != nullptr ? pBounds->right : 0;
    const LONG ry = pBounds != nullptr ? pBounds->bottom : 0;
    if (rx == 0 || ry == 0 || pSprite->GetActiveStats()->GetAtOffset(150) != 0 || pSprite->m_pArea == nullptr) {
        return;
    }
    const BOOL bReticle = pSprite->m_id == CreatureRenderServices::PickedTarget(pSprite->m_pArea);
    // In Draw a cleared flag selects the reticle instead of the ellipse, not an absent marker. The
    // matching SetHidden(1) below must follow, or the count stays up and the reticle remains.
    if (bReticle) {
        SetHidden(0);
    }
    const CPoint pt = pSprite->m_pos;
    Draw(pVidMode, nSurface, &pSprite->m_pArea->m_cOmnara, &pt, rx, ry);
    if (bReticle) {
        SetHidden(1);
    }
}

void CGameSpriteMarker::Draw(
    CVidMode* pVidMode, INT /*nSurface*/, COmnara* pViewport, const CPoint* pPoint, LONG radiusX, LONG radiusY)
{
    if (pVidMode == nullptr || pViewport == nullptr || pPoint == nullptr) {
        return;
    }
    // Fade and brightness go into a local copy; m_rgbColor stays unadjusted, so repeated draws do
    // not compound them.
    const COLORREF rgb = pVidMode->ApplyBrightnessContrast(pVidMode->ApplyFadeAmount(static_cast<COLORREF>(m_rgbColor)));
    const CRect& rView = pViewport->rViewPort;
    const CPoint centre(
        pPoint->x - pViewport->nCurrentX + rView.left, pPoint->y - pViewport->nCurrentY + rView.top);
    const SHORT nPhase = Phase(CreatureRenderServices::FrameCount());
    switch (GetVisible()) {
    case 0: {
        // Both inner radii come from radiusX: 24 gives 22 across and 22 * 3 / 4 = 16 down.
        const SHORT nInner = static_cast<SHORT>(radiusX - 2);
        m_reticle.m_nCenterX = centre.x;
        m_reticle.m_nCenterY = centre.y;
        m_reticle.m_nRadiusX = static_cast<SHORT>(radiusX);
        m_reticle.m_nRadiusY = static_cast<SHORT>(radiusY);
        m_reticle.m_nInnerRadiusX = nInner;
        m_reticle.m_nInnerRadiusY = static_cast<SHORT>(nInner * 3 / 4);
        m_reticle.m_nPhase = nPhase;
        m_reticle.m_nPhaseY = static_cast<SHORT>(nPhase * 3 / 4);
        m_reticle.m_nDashLength = 4;
        m_reticle.m_nValue = static_cast<SHORT>(m_reticle.m_nDashLength / 2);
        CVidMode::RECTICLEDESC desc;
        desc.x = m_reticle.m_nCenterX;
        desc.y = m_reticle.m_nCenterY;
        desc.xAxis = m_reticle.m_nRadiusX;
        desc.yAxis = m_reticle.m_nRadiusY;
        desc.xTick = m_reticle.m_nInnerRadiusX;
        desc.yTick = m_reticle.m_nInnerRadiusY;
        desc.xOffset = m_reticle.m_nPhase;
        desc.yOffset = m_reticle.m_nPhaseY;
        desc.xTrim = m_reticle.m_nDashLength;
        desc.yTrim = m_reticle.m_nValue;
        pVidMode->DrawRecticle(desc, rView, rgb);
        break;
    }
    case 1: {
        SIZE radii = { radiusX, radiusY };
        if (m_bPulse) {
            // The phase swells the radii by up to 4 across and 3 down; phase 3 adds 3 and 9 / 4 =
            // 2.
            radii.cx += nPhase;
            radii.cy += nPhase * 3 / 4;
        }
        const POINT ptCentre = { centre.x, centre.y };
        pVidMode->DrawEllipse(ptCentre, radii, rView, rgb);
        break;
    }
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        break;
    }
}
