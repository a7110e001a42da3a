// CGameSprite: drawing a creature (its body through its animation, mirror images, blur, overlays
// and particle clouds), the edge arrows that point at creatures off the screen, and the decision
// which of its two markers the area's object marker draws.
//
// Main thread, inside the area's render pass, with the creature under a THREAD_SYNCH share.
#include "CGameSprite.h"

#include <algorithm>
#include <atomic>

#include "CGameArea.h"
#include "CGameOptions.h"
#include "CGameSave.h"
#include "COmnGame.h"
#include "COmnara.h"
#include "CParticleCloud.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CVidCell.h"
#include "CVidMode.h"
#include "CreatureRenderServices.h"
#include "SessionServices.h"
#include "TsAssert.h"

// ---- what the drawing reads of the world -----------------------------------------------------------

namespace CreatureRenderServices {

// Gives null until the global object exists, so the callers below test the result and fall back to
// a neutral answer instead of assuming a running game.
COmnGame* Game() { return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr; }

// A relaxed read is enough because the count serves as a phase for the shimmer and the blinking
// arrows. Without the global object it stays 0 and both hold still.
DWORD FrameCount() { return g_pTessel != nullptr ? g_pTessel->m_nFrameCount.load(std::memory_order_relaxed) : 0; }

// With no game the answer is 0xFFFFFFFF, which equals none of the modes tested below, so IsCentred
// says no and EffectiveFeedbackLevel does not take it for 0x3016E.
DWORD InputMode()
{
    COmnGame* pGame = Game();
    // Written on the game loop while frames are drawn: read as one relaxed atomic word.
    return pGame != nullptr ? std::atomic_ref<DWORD>(pGame->m_gameSave.m_mode).load(std::memory_order_relaxed)
                            : 0xFFFFFFFFu;
}

// Picks between two ways of drawing: with acceleration a dimmed body gets a halved tint and mirror
// images are translucent; without it (or without the global object) bDimmed is set and the images
// are drawn with translucency 0.
BOOL Is3dAccelerated() { return g_pTessel != nullptr && g_pTessel->cVideo.Is3dAccelerated(); }

BYTE BrightnessByte()
{
    CVidMode* pMode = g_pTessel != nullptr ? g_pTessel->GetCurrentVideoMode() : nullptr;
    // Read on the game loop (a marker's colour) while the main thread may set the byte for the
    // save's pictures: read as one relaxed atomic byte, as it is written there.
    return pMode != nullptr ? std::atomic_ref<BYTE>(pMode->m_nGammaCorrection).load(std::memory_order_relaxed) : 0;
}

BOOL IsPaused()
{
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    return pWorld != nullptr && pWorld->m_bPaused.load(std::memory_order_relaxed) != 0;
}

// Narrower than IsPaused: m_bPlayerPaused must be set as well. A pause without it still dithers
// the bodies but does not raise the feedback level to 6.
BOOL IsPauseDisplayed()
{
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    return pWorld != nullptr && pWorld->m_bPaused.load(std::memory_order_relaxed) != 0
        && pWorld->m_bPlayerPaused.load(std::memory_order_relaxed) != 0;
}

BOOL IsDeathSequence()
{
    COmnGame* pGame = Game();
    return pGame != nullptr && pGame->m_bPartyDeath != 0;
}

// A second switch beside m_bFasterBlur. Either one takes away the blur's translucency in
// RenderTranslucency; the four staggered bodies in Render depend on m_bBlur and movement alone.
BOOL IsAutoBlurOff()
{
    COmnGame* pGame = Game();
    return pGame != nullptr && pGame->m_cOptions.GetAutomatedState(CGameOptions::AUTOMATED_FASTER_BLUR) != 0;
}

LONG TimeStopCaster()
{
    COmnGame* pGame = Game();
    return pGame != nullptr ? pGame->m_idTimeStopCaster.load(std::memory_order_relaxed) : CGameObjectArray::INVALID_INDEX;
}

LONG TimeStopGreyTicks()
{
    COmnGame* pGame = Game();
    return pGame != nullptr ? pGame->m_nTimeStopGreyTicks.load(std::memory_order_relaxed) : 0;
}

LONG SepiaTicks()
{
    COmnGame* pGame = Game();
    return pGame != nullptr ? pGame->m_nSepiaTicks.load(std::memory_order_relaxed) : 0;
}

// Does not ask whether time is stopped at all. Render therefore pairs it with the grey and sepia
// tick counts before it sets a flag that keeps the creature's colours.
BOOL ActsInStoppedTime(CGameSprite* pSprite)
{
    return pSprite->m_id == TimeStopCaster() || pSprite->GetActiveStats()->GetAtOffset(197) != 0;
}

BOOL IsControlledHere(CGameSprite* pSprite)
{
    return pSprite->IsControlledHere();
}

// True within 15 pixels across and 11 down of the middle of the view, both limits included. With
// the view at x 1000 and a viewport 640 wide the middle is 1320, so x from 1305 to 1335 counts.
// RenderMarkers uses it at feedback level 1.
BOOL IsCentred(CGameSprite* pSprite)
{
    const DWORD nMode = InputMode();
    if ((nMode != 0x182 && nMode != 0x502) || pSprite->m_pArea == nullptr) {
        return FALSE;
    }
    COmnara& view = pSprite->m_pArea->m_cOmnara;
    INT viewX = 0;
    INT viewY = 0;
    view.GetViewPosition(viewX, viewY);
    const LONG dx = pSprite->m_pos.x - (viewX + view.rViewPort.Width() / 2);
    const LONG dy = pSprite->m_pos.y - (viewY + view.rViewPort.Height() / 2);
    return dx > -16 && dx < 16 && dy > -12 && dy < 12;
}

LONG Picked(CGameArea* pArea)
{
    return pArea != nullptr ? pArea->m_iPicked.load(std::memory_order_relaxed) : CGameObjectArray::INVALID_INDEX;
}

LONG PickedTarget(CGameArea* pArea)
{
    return pArea != nullptr ? pArea->m_iPickedTarget.load(std::memory_order_relaxed) : CGameObjectArray::INVALID_INDEX;
}

BOOL IsPicked(CGameSprite* pSprite)
{
    return pSprite->m_pArea != nullptr
        && (pSprite->m_id == Picked(pSprite->m_pArea) || pSprite->m_id == PickedTarget(pSprite->m_pArea));
}

// The order matters: a displayed pause wins over the death sequence, so both together give 6, the
// level that shows the most, and not 1. The player's option applies only when neither rule does.
// The party arrows and the markers both go through here, so they change together.
DWORD EffectiveFeedbackLevel(DWORD nLevel)
{
    if (IsPauseDisplayed()) {
        return 6;
    }
    if (IsDeathSequence() || InputMode() == 0x3016E) {
        return 1;
    }
    return nLevel;
}

} // namespace CreatureRenderServices

namespace {

using namespace CreatureRenderServices;

// Mirror-image offsets from the creature's position, by image index.
constexpr LONG MIRROR_DX[8] = { -25, 25, 0, 0, -18, 18, 18, -18 };
// Read in pairs with MIRROR_DX. As y grows downwards, a negative value puts the image behind the
// creature and a positive one in front: index 2 is (0, -25), behind, and index 3 is (0, 25), in
// front. The two index lists in Render rely on these signs.
constexpr LONG MIRROR_DY[8] = { 0, 0, -25, 25, -18, 18, -18, 18 };

// Overlay cells by index of m_overlays.
constexpr INT OVERLAY_SANCTUARY = 0;
constexpr INT OVERLAY_ENTANGLE = 1;
constexpr INT OVERLAY_MINOR_GLOBE = 2;
constexpr INT OVERLAY_SHIELD = 3;
// Has no row in SPELL_OVERLAYS on purpose of order: Render draws it by itself beneath the body, so
// it can appear together with one of the spell overlays.
constexpr INT OVERLAY_GREASE = 4;
constexpr INT OVERLAY_WEB = 5;

// Render flags.
constexpr DWORD FLAG_TRANSLUCENT = 0x2;
constexpr DWORD FLAG_BRIGHTEST = 0x8;
constexpr DWORD FLAG_KEEP_GREY = 0x800;
constexpr DWORD FLAG_KEEP_SEPIA = 0x1000;
constexpr DWORD FLAG_LIGHTING = 0x10000;
constexpr DWORD FLAG_BODY = 0x20000;

// The spell overlays in the order of precedence, with the look each is drawn with.
struct SOverlayLook {
    INT nIndex;
    DWORD dwFlags;
    // Takes precedence over nTranslucency: RenderOverlay looks at the translucency only when this
    // is FALSE.
    BYTE bBrightest;
    BYTE nTranslucency;
};
// The row order is the rule, not just a listing: GetDrawnSpellOverlay takes the first active row,
// so with shield and web both active only the shield is drawn. The flags 0x30000 are FLAG_LIGHTING
// and FLAG_BODY together.
constexpr SOverlayLook SPELL_OVERLAYS[] = {
    { OVERLAY_SANCTUARY, 0x30000, TRUE, 0 },
    { OVERLAY_MINOR_GLOBE, 0, FALSE, 128 },
    { OVERLAY_SHIELD, 0, FALSE, 128 },
    { OVERLAY_ENTANGLE, 0x30000, TRUE, 0 },
    { OVERLAY_WEB, 0x30000, FALSE, 0 },
};

// The first row is the answer for an index without a row. Render passes only what
// GetDrawnSpellOverlay found in the same table, so there the creature's own row is found.
const SOverlayLook& OverlayLook(INT nIndex)
{
    for (const SOverlayLook& look : SPELL_OVERLAYS) {
        if (look.nIndex == nIndex) {
            return look;
        }
    }
    return SPELL_OVERLAYS[0];
}

// The fog tile of a point clamped into the area: explored, and seen now.
void FogTile(CGameArea* pArea, const CPoint& pt, BOOL& bExplored, BOOL& bSeen)
{
    // The clamp is needed for mirror images, whose offset can leave the area: a creature at x 10
    // has an image at -15, which is looked up as 0. The lower bound is applied last, so even an
    // area size of 0 ends at tile 0 and not at -1.
    const LONG w = pArea->m_cOmnara.nAreaX;
    const LONG h = pArea->m_cOmnara.nAreaY;
    LONG x = pt.x > w - 1 ? w - 1 : pt.x;
    LONG y = pt.y > h - 1 ? h - 1 : pt.y;
    x = x < 0 ? 0 : x;
    y = y < 0 ? 0 : y;
    const LONG tx = x / CVisibilityMap::TILE_SIZE;
    const LONG ty = y / CVisibilityMap::TILE_SIZE;
    bExplored = pArea->m_visibility.IsTileExplored(tx, ty);
    bSeen = pArea->m_visibility.IsTileSeen(tx, ty);
}

// The part of the area the frame shows: the view position of the frame being drawn, the size of
// the viewport's screen rectangle.
CRect VisibleWorldRect(COmnara& view)
{
    return CRect(view.nCurrentX, view.nCurrentY, view.nCurrentX + view.rViewPort.Width(),
        view.nCurrentY + view.rViewPort.Height());
}

// An empty rectangle intersects nothing, so bounds that an animation left at zero count as outside
// the view.
BOOL Meets(const RECT& a, const CRect& b)
{
    CRect r;
    const CRect ra(a);
    return r.IntersectRect(&ra, &b);
}

} // namespace

// The values CGameSprite::Render works out once and hands to every drawing of the body.
struct CGameSprite::SRenderValues {
    CGameArea* pArea;
    CVidMode* pVidMode;
    INT nSurface;
    // Starts empty because GetCurrentCenter may leave it untouched; RenderBody takes an empty
    // frame as nothing to draw.
    RECT rFrame = { 0, 0, 0, 0 };
    POINT ptReference = { 0, 0 };
    CRect rVisible;
    // The flags for the body and its mirror images. They hold FLAG_BODY from the start and gain
    // lighting and the colour-keeping flags in later steps, so they must be complete before the
    // first mirror image is drawn.
    DWORD dwFlags;
    COLORREF rgbTint;
    BYTE bDither;
    // Set only without 3D acceleration. With it the dimming is already in rgbTint, and this stays
    // 0 so that the body is not dimmed twice.
    BYTE bDimmed;
    BYTE nTranslucency;
};

// Draws from back to front: clouds beneath, rear mirror images, ground overlay, body, front
// images, sprite effect, one spell overlay, remaining clouds. What the body and its images share
// is worked out once into v before the first of them is drawn; changing the order of the drawing
// steps changes what covers what.
void CGameSprite::Render(CGameArea* pArea, CVidMode* pVidMode, INT nSurface)
{
    TESSEL_ASSERT_MSG(pVidMode != NULL, "pVidMode != NULL");
    CDerivedStats* pStats = GetActiveStats();
    const BOOL bTakesPart = m_bScheduled && m_bEnabled && m_bActive;
    const BOOL bAlive = (pStats->m_generalState & CDerivedStats::STATE_DEAD) == 0;

    // 1. The locator arrow shows even for a creature that is hidden otherwise.
    if (m_nLocatorTicks > 0 && bTakesPart && pStats->GetAtOffset(150) == 0 && m_pArea == pArea) {
        DrawLocatorArrow(pArea, pVidMode, nSurface);
    }

    // 2. Visibility.
    if (!bTakesPart || (bAlive && m_nCountdown < 1) || m_pArea != pArea || pArea == nullptr
        || (m_typeAI.m_ea > 15 && m_bInvisibleShimmer && (pStats->m_generalState & 0x10) != 0)
        || pStats->GetAtOffset(150) != 0 || pStats->GetAtOffset(201) != 0) {
        // The countdown test applies to the living alone, so a dead creature is still drawn on an
        // explored tile when m_nCountdown has run out, unless one of the other tests hides it.
        return;
    }
    BOOL bExplored = FALSE;
    BOOL bSeen = FALSE;
    FogTile(pArea, m_pos, bExplored, bSeen);
    // Unexplored ground hides the creature completely. Ground that is explored but not seen now
    // lets it through, and step 7 dims it.
    if (!bExplored) {
        return;
    }

    // 3. Particle clouds of kinds 4 to 12, beneath the body.
    RenderParticleClouds(pVidMode, nSurface, TRUE);

    COmnara& view = pArea->m_cOmnara;
    SRenderValues v;
    v.pArea = pArea;
    v.pVidMode = pVidMode;
    v.nSurface = nSurface;

    // 4. Geometry.
    m_animation.GetCurrentCenter(v.rFrame, v.ptReference, m_posZ);
    // The point on the ground, with the terrain's height offset but without m_posZ, which is
    // handed to the animation separately. Adding it here would count it twice.
    const CPoint ptDraw(m_pos.x, m_pos.y + pArea->GetHeightOffset(m_pos, m_listType));
    v.rVisible = VisibleWorldRect(view);

    // 5. Dithering.
    COmnGame* pGame = Game();
    v.bDither = static_cast<BYTE>(m_id == Picked(pArea) || (pGame != nullptr && pGame->m_cOptions.m_bAlwaysDither)
        || IsPaused());

    // 6. Tint, lighting and infravision.
    v.rgbTint = pArea->GetTintColor(CPoint(m_pos.x, ptDraw.y + m_posZ), m_listType);
    v.dwFlags = FLAG_BODY;
    // Lighting needs area flag 0x02 and is off again when area flag 0x40 and day/night bit 0x02
    // are both set.
    const BOOL bLighting = (view.wAreaFlags & 0x02) != 0 && !((view.wAreaFlags & 0x40) != 0 && (view.nDayNight & 0x02) != 0);
    if (pArea->m_nCreatureCount1 != 0 && m_animation.DetectedByInfravision() && bAlive) {
        const COLORREF rgbLight = bLighting ? pVidMode->GetLightingColor() : RGB(255, 255, 255);
        const DWORD r = GetRValue(v.rgbTint) * GetRValue(rgbLight) / 255;
        const DWORD g = GetGValue(v.rgbTint) * GetGValue(rgbLight) / 255;
        const DWORD b = GetBValue(v.rgbTint) * GetBValue(rgbLight) / 255;
        // The limits are tested on the tint as the light would leave it. Tint (200, 200, 200)
        // under light (120, 120, 180) gives (94, 94, 141): dark enough, so the creature turns red.
        // A red component of 101 would keep the area's tint. The red tint goes without
        // FLAG_LIGHTING, which the other branch sets.
        if (r <= 100 && g <= 100 && b <= 200) {
            v.rgbTint = RGB(255, 100, 100);
        } else if (bLighting) {
            v.dwFlags |= FLAG_LIGHTING;
        }
    } else if (bLighting) {
        v.dwFlags |= FLAG_LIGHTING;
    }

    // 7. Dimming: half seen creatures and unseen tiles.
    v.bDimmed = 0;
    // Since step 2 turned away living creatures with a countdown below 1, the first half means 1
    // to 7. The dead are dimmed by the fog tile alone.
    if ((bAlive && m_nCountdown < 8) || !bSeen) {
        if (!Is3dAccelerated()) {
            v.bDimmed = 1;
        } else {
            // Comes after the infravision step, so the red tint is halved as well: (255, 100, 100)
            // becomes (127, 50, 50).
            v.rgbTint = RGB(GetRValue(v.rgbTint) / 2, GetGValue(v.rgbTint) / 2, GetBValue(v.rgbTint) / 2);
        }
    }

    // 8. Creatures that act in stopped time keep their own colours.
    if (ActsInStoppedTime(this)) {
        if (TimeStopGreyTicks() > 0) {
            v.dwFlags |= FLAG_KEEP_GREY;
        }
        if (SepiaTicks() > 0) {
            v.dwFlags |= FLAG_KEEP_SEPIA;
        }
    }

    // 9. Translucency.
    v.nTranslucency = RenderTranslucency();

    // 10. Mirror images behind the body.
    static constexpr BYTE BEHIND[] = { 2, 4, 6, 0, 1 };
    // Goes from the farthest row (dy -25) to the images level with the creature, so nearer ones
    // cover those behind. An index is drawn when the count exceeds it: three images means 2, 0 and
    // 1 here and none in front.
    for (BYTE index : BEHIND) {
        if (m_nMirrorImages > index) {
            RenderMirrorImage(index, v);
        }
    }

    // 11. The ground overlay.
    if (m_overlays[OVERLAY_GREASE].m_bActive) {
        RenderOverlay(pVidMode, nSurface, &m_overlays[OVERLAY_GREASE].m_cell, 0x30000, FALSE, 0, v.bDimmed, v.bDither);
    }

    // 12. The body, or four of it along the last step under the blur look.
    if (m_bBlur && m_pos != m_posOld) {
        // Half of the last step, and the shift rounds towards minus infinity: 3 gives 1, -3 gives
        // -2. After a move of 8 the bodies stand 0, 4, 8 and 12 behind the present point, the
        // present one drawn first. A creature that did not move takes the other branch, which
        // avoids four bodies on one spot.
        const CPoint step((m_pos.x - m_posOld.x) >> 1, (m_pos.y - m_posOld.y) >> 1);
        for (LONG k = 0; k < 4; k++) {
            RenderBody(v, CPoint(ptDraw.x - k * step.x, ptDraw.y - k * step.y), v.dwFlags, v.nTranslucency);
        }
    } else {
        RenderBody(v, ptDraw, v.dwFlags, v.nTranslucency);
    }

    // 13. Mirror images in front of the body.
    static constexpr BYTE IN_FRONT[] = { 7, 5, 3 };
    // The rest of the eight images, again from back to front: the two at dy 18, then index 3 at dy
    // 25.
    for (BYTE index : IN_FRONT) {
        if (m_nMirrorImages > index) {
            RenderMirrorImage(index, v);
        }
    }

    // 14. The sprite effect.
    RenderSpriteEffect(pVidMode, nSurface, v.bDimmed, v.bDither);

    // 15. One spell overlay: the first active one.
    const INT nOverlay = GetDrawnSpellOverlay();
    // The test must come before the index is used, as -1 means that no spell overlay is active.
    if (nOverlay != -1) {
        const SOverlayLook& look = OverlayLook(nOverlay);
        RenderOverlay(pVidMode, nSurface, &m_overlays[nOverlay].m_cell, look.dwFlags, look.bBrightest,
            look.nTranslucency, v.bDimmed, v.bDither);
    }

    // 16. The remaining particle clouds, over the body.
    RenderParticleClouds(pVidMode, nSurface, FALSE);
}

INT CGameSprite::GetDrawnSpellOverlay()
{
    for (const SOverlayLook& look : SPELL_OVERLAYS) {
        if (m_overlays[look.nIndex].m_bActive) {
            return look.nIndex;
        }
    }
    return -1;
}

// The sources are not added up. Blur gives 180, the shimmer replaces that value, and the stat at
// offset 60 can only raise the result. RenderMirrorImage does not use the outcome; its images have
// their own value.
BYTE CGameSprite::RenderTranslucency()
{
    LONG nTranslucency = 0;
    COmnGame* pGame = Game();
    if (m_bBlur && !(pGame != nullptr && pGame->m_cOptions.m_bFasterBlur) && !IsAutoBlurOff()) {
        nTranslucency = 180;
    }
    if (m_bInvisibleShimmer) {
        // A triangle wave over 80 frames: frame 0 gives d 40 and translucency 204, frame 40 gives
        // d 0 and 102, frame 60 gives 153, and at frame 80 it is back at 204.
        const LONG f = static_cast<LONG>(FrameCount() % 80);
        const LONG d = f > 40 ? f - 40 : 40 - f;
        nTranslucency = (d + 40) * 255 / 100;
    }
    const LONG nStat60 = GetActiveStats()->GetAtOffset(60);
    // Only the low byte is compared and kept: a stat of 256 passes the first test, but its low
    // byte 0 raises nothing.
    if (nStat60 > 0 && (nStat60 & 0xFF) > nTranslucency) {
        nTranslucency = nStat60 & 0xFF;
    }
    return static_cast<BYTE>(nTranslucency);
}

// Render calls this twice a frame, once with TRUE before the body and once with FALSE after it. A
// cloud's direction matches exactly one of the two calls, so no cloud is drawn twice or left out.
void CGameSprite::RenderParticleClouds(CVidMode* pVidMode, INT nSurface, BOOL bBeneath)
{
    POSITION pos = m_lstParticleClouds.GetHeadPosition();
    while (pos != nullptr) {
        // GetNext moves pos on before the null check, so skipping an empty entry cannot stall the
        // loop.
        CParticleCloud* pCloud = static_cast<CParticleCloud*>(m_lstParticleClouds.GetNext(pos));
        if (pCloud == nullptr) {
            continue;
        }
        // A cloud whose particles are gone draws nothing.
        const BOOL bKindBeneath = pCloud->m_nDirection >= 4 && pCloud->m_nDirection <= 12;
        if (bKindBeneath == bBeneath) {
            pCloud->Render(pVidMode, nSurface);
        }
    }
}

// Takes the ground point of this one drawing, so each blur copy and mirror image is tested against
// the view by itself: the body can be off the screen while an image of it still shows.
void CGameSprite::RenderBody(SRenderValues& v, const CPoint& pt, DWORD dwFlags, BYTE nTranslucency)
{
    // A family that draws nothing leaves the frame and its bounds as they were: empty, drawn
    // nowhere.
    if (v.rFrame.right <= v.rFrame.left || v.rFrame.bottom <= v.rFrame.top) {
        return;
    }
    RECT rBounds = { 0, 0, 0, 0 };
    const POINT ptPos = { pt.x, pt.y };
    m_animation.CalculateBoundsRect(rBounds, ptPos, v.ptReference, m_posZ, v.rFrame.right - v.rFrame.left,
        v.rFrame.bottom - v.rFrame.top);
    if (!Meets(rBounds, v.rVisible)) {
        return;
    }
    // The animation gets a copy, so the shared frame in v stays as it was for the next body of the
    // same frame.
    RECT rFrame = v.rFrame;
    m_animation.Render(&v.pArea->m_cOmnara, v.pVidMode, v.nSurface, rFrame, ptPos, v.ptReference, dwFlags,
        v.rgbTint, rBounds, v.bDither, v.bDimmed, m_posZ, nTranslucency);
}

// The index must be 0 to 7, the range of the offset tables. The height offset is taken at the
// image's own ground point, so an image on different terrain stands at that terrain's height and
// not at the creature's.
void CGameSprite::RenderMirrorImage(BYTE index, SRenderValues& v)
{
    CGameArea* pArea = v.pArea;
    const CPoint ptGround(m_pos.x + MIRROR_DX[index], m_pos.y + MIRROR_DY[index]);
    const CPoint pt(ptGround.x, ptGround.y + pArea->GetHeightOffset(ptGround, m_listType));

    // Only where the creature could stand: a passable search cell (or terrain 14), an explored tile.
    const LONG w = pArea->m_cOmnara.nAreaX;
    const LONG h = pArea->m_cOmnara.nAreaY;
    // Keeps the cell lookup inside the area for images past its edge. Search cells are 16 by 12
    // pixels: ground point (100, 50) is cell (6, 4).
    LONG cx = ptGround.x > w - 1 ? w - 1 : ptGround.x;
    LONG cy = ptGround.y > h - 1 ? h - 1 : ptGround.y;
    cx = cx < 0 ? 0 : cx;
    cy = cy < 0 ? 0 : cy;
    SHORT nTerrain = 0;
    const BYTE nCost = pArea->m_search.GetCost(CPoint(cx / 16, cy / 12), m_walkingTerrainTable, nTerrain, FALSE);
    if (nCost == 0xFF && nTerrain != 14) {
        return;
    }
    BOOL bExplored = FALSE;
    BOOL bSeen = FALSE;
    FogTile(pArea, ptGround, bExplored, bSeen);
    if (!bExplored) {
        return;
    }
    if (Is3dAccelerated()) {
        // The fixed 96 takes the place of v.nTranslucency, so the images look the same whether or
        // not the creature itself is blurred or shimmering.
        RenderBody(v, pt, v.dwFlags | FLAG_TRANSLUCENT, 96);
    } else {
        RenderBody(v, pt, v.dwFlags, 0);
    }
}

// Draws a cell through the FX surface in a fixed order: prepare, lock, render, cut out the walls,
// unlock, copy to the target surface. All early returns lie before a successful lock, so a held
// lock is always given back.
void CGameSprite::RenderOverlay(CVidMode* pVidMode, INT nSurface, CVidCell* pCell, DWORD dwFlags, BYTE bBrightest,
    BYTE nTranslucency, BYTE bDimmed, BYTE bDither)
{
    TESSEL_ASSERT_MSG(pVidMode != NULL, "pVidMode != NULL");
    if (pCell == nullptr || m_pArea == nullptr) {
        return;
    }
    CSize size;
    CPoint centre;
    if (!pCell->GetCurrentFrameSize(size, FALSE) || !pCell->GetCurrentCenterPoint(centre, FALSE)) {
        return;
    }
    COmnara& view = m_pArea->m_cOmnara;
    // Two points are kept apart: the walls that cover the overlay are chosen at this ground
    // anchor, while the picture itself is placed at ptTop, moved by m_posZ. Using ptTop for both
    // would choose walls by the creature's height above ground.
    const CPoint anchor(m_pos.x, m_pos.y + 1 + m_pArea->GetHeightOffset(m_pos, m_listType));
    const CPoint ptTop(anchor.x, anchor.y + m_posZ);
    if (bBrightest) {
        dwFlags |= FLAG_BRIGHTEST;
    } else if (nTranslucency != 0) {
        dwFlags |= FLAG_TRANSLUCENT;
    }
    // Looks that blend need the background in the FX surface; the plain look begins with a clear
    // fill. The shield (FALSE, 128) gets FLAG_TRANSLUCENT and the copy from the back, the web
    // (FALSE, 0) gets 0x101.
    dwFlags |= (!bBrightest && nTranslucency == 0) ? 0x101 : COmnara::FX_COPYFROMBACK;
    RECT rFx = { 0, 0, size.cx, size.cy };
    const RECT rArea = { ptTop.x - centre.x, ptTop.y - centre.y, ptTop.x - centre.x + size.cx,
        ptTop.y - centre.y + size.cy };
    if (!view.FXPrep(&rFx, dwFlags, nSurface, &ptTop, &centre)) {
        return;
    }
    if (!view.FXLock(&rFx, dwFlags)) {
        return;
    }
    view.FXRender(pCell, centre.x, centre.y, dwFlags, nTranslucency);
    view.FXRenderClippingPolys(anchor.x, anchor.y, m_posZ, &centre, &rArea, bDither, dwFlags);
    if (bDimmed) {
        view.FXUnlock(dwFlags, &rFx, &centre);
    } else {
        view.FXUnlock(dwFlags, nullptr, nullptr);
    }
    view.BltFromFX(nSurface, &rFx, ptTop.x, ptTop.y, centre.x, centre.y, dwFlags);
}

// Plays in two stages: the impact cell until its sequence ends, then the scattered pieces. The
// first stage returns on its own, so the two are not drawn in the same frame. Nothing is drawn
// once m_nEffectTicks is 0.
void CGameSprite::RenderSpriteEffect(CVidMode* pVidMode, INT nSurface, BYTE bDimmed, BYTE bDither)
{
    TESSEL_ASSERT_MSG(pVidMode != NULL, "pVidMode != NULL");
    if (m_nEffectTicks == 0 || m_pArea == nullptr) {
        return;
    }
    COmnara& view = m_pArea->m_cOmnara;
    const DWORD dwMirror
        = (m_animation.m_animation != nullptr && m_animation.m_animation->IsMirroring()) ? 0x10 : 0;
    const LONG nHeightOffset = m_pArea->GetHeightOffset(m_pos, m_listType);
    // The walls in front of the creature are those in front of its feet.
    const LONG xFeet = m_pos.x;
    const LONG yFeet = m_pos.y + nHeightOffset;
    // Clear fill, or the back surface copied in for the brightest writer.
    auto fxFlags = [dwMirror](DWORD dwEffect) {
        return dwMirror | dwEffect | ((dwEffect & FLAG_BRIGHTEST) != 0 ? COmnara::FX_COPYFROMBACK : 0x101);
    };

    // The impact: its current frame with the centre half the creature's reference height above
    // its feet.
    if (!m_cellEffect.IsEndOfSequence(FALSE)) {
        CSize size;
        CPoint centre;
        if (!m_cellEffect.GetCurrentFrameSize(size, FALSE)
            || !m_cellEffect.GetCurrentCenterPoint(centre, FALSE)) {
            return;
        }
        const DWORD dwFlags = fxFlags(m_dwEffectFlags);
        // With a reference height of 60 the centre lies 30 above the feet, further moved by
        // m_posZ.
        const CPoint pt(m_pos.x, m_pos.y + nHeightOffset - m_ptEffectReference.y / 2 + m_posZ);
        RECT rFx = { 0, 0, size.cx, size.cy };
        const RECT rArea
            = { pt.x - centre.x, pt.y - centre.y, pt.x - centre.x + size.cx, pt.y - centre.y + size.cy };
        if (!view.FXPrep(&rFx, dwFlags, nSurface, &pt, &centre) || !view.FXLock(&rFx, dwFlags)) {
            return;
        }
        view.FXRender(&m_cellEffect, centre.x, centre.y, dwFlags, 0);
        view.FXRenderClippingPolys(xFeet, yFeet, m_posZ, &centre, &rArea, bDither, dwFlags);
        if (bDimmed) {
            view.FXUnlock(dwFlags, &rFx, &centre);
        } else {
            view.FXUnlock(dwFlags, nullptr, nullptr);
        }
        view.BltFromFX(nSurface, &rFx, pt.x, pt.y, centre.x, centre.y, dwFlags);
        return;
    }

    // The pieces, scattered over the area the effect started on.
    if (m_pEffectPieceFrames == nullptr || m_pEffectPieceOffsets == nullptr) {
        return;
    }
    CSize fxSize;
    if (!pVidMode->GetFXSize(fxSize)) {
        return; // no FX surface to draw through
    }
    // The right and bottom of the effect frame are used directly as width and height, which holds
    // for a rectangle that starts at (0, 0).
    LONG w = m_rEffectFrame.right;
    LONG h = 0;
    LONG nShift = 0;
    // Fits the frame's height to the FX surface: 0 takes it whole, 1 its lower part, 2 its upper
    // part. For 1 with a frame 300 high and a surface of 256, h is 254 and nShift 46. The shift is
    // added to the area's point and subtracted from each piece, so the pieces keep their place in
    // the world.
    switch (m_nEffectPlacement) {
    case 0:
        h = m_rEffectFrame.bottom;
        break;
    case 1:
        h = fxSize.cy - 2;
        nShift = m_rEffectFrame.bottom - (fxSize.cy - 2);
        break;
    case 2:
        h = fxSize.cy - 2;
        break;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        return;
    }
    // A last limit for all placements, as case 0 takes the frame's height without looking at the
    // surface.
    w = std::min<LONG>(w, fxSize.cx - 1);
    h = std::min<LONG>(h, fxSize.cy - 1);
    if (w <= 0 || h <= 0) {
        return;
    }
    const DWORD dwFlags = fxFlags(m_dwEffectPiecesFlags);
    // The area's top-left is the creature's point less its reference point; the reference is the
    // hot spot, so that a mirrored area lands where the unmirrored one would.
    const CPoint pt(m_pos.x, m_pos.y + nHeightOffset + m_posZ + nShift);
    const CPoint hot(m_ptEffectReference);
    RECT rFx = { 0, 0, w, h };
    const RECT rArea = { pt.x - hot.x, pt.y - hot.y, pt.x - hot.x + w, pt.y - hot.y + h };
    if (!view.FXPrep(&rFx, dwFlags, nSurface, &pt, &hot) || !view.FXLock(&rFx, dwFlags)) {
        return;
    }
    const LONG nRows = m_nEffectPieceRows;
    // Slots per row, and so the stride of both arrays: spreads of 3 and 6 give 8. It has to agree
    // with the layout the arrays were filled with. With 0 or less the loop does not run.
    const LONG nSlots = static_cast<LONG>(m_nEffectPieceSpreadLow) - 1 + m_nEffectPieceSpreadHigh;
    const auto* pFrames = reinterpret_cast<const WORD*>(m_pEffectPieceFrames);
    const auto* pOffsets = reinterpret_cast<const LONG*>(m_pEffectPieceOffsets);
    // The lock is already held here, so the unlock below happens in any case; the flag only spares
    // the wall clipping, the dimming and the copy when no piece was drawn.
    BOOL bDrawn = FALSE;
    for (LONG r = 0; r < nRows && nSlots > 0; r++) {
        for (LONG n = 0; n < nSlots; n++) {
            // Row 2, slot 3 with 8 slots is entry 19, whose x and y offsets are at 38 and 39.
            const LONG k = r * nSlots + n;
            const WORD wEntry = pFrames[k];
            // Ends this row only; the following rows are still read.
            if (wEntry == 0xFFFF) {
                break;
            }
            // The entry packs the sequence in its high byte and the frame in its low byte: 0x0203
            // is sequence 2, frame 3. Both must be set before the size and centre are asked for.
            m_cellEffectPieces.SetSequence(static_cast<WORD>(wEntry >> 8));
            m_cellEffectPieces.SetFrame(static_cast<SHORT>(wEntry & 0xFF));
            CSize size;
            CPoint centre;
            if (!m_cellEffectPieces.GetCurrentFrameSize(size, FALSE)
                || !m_cellEffectPieces.GetCurrentCenterPoint(centre, FALSE)) {
                continue;
            }
            LONG px = m_ptEffectReference.x - centre.x + pOffsets[k * 2];
            if (dwMirror != 0) {
                // Reflects the piece within the width of the area: in a width of 200, x 50 becomes
                // 150.
                px = w - px;
            }
            const LONG py = m_ptEffectReference.y - centre.y + pOffsets[k * 2 + 1] - nShift;
            const LONG fw = size.cx;
            const LONG fh = size.cy;
            // A piece that does not fit is left out, not cut off: it must lie wholly inside the
            // area, and its point at least a quarter of its size from the edges. A piece 40 wide
            // with centre 20 in a width of 200 is drawn for px 20 to 179.
            if (px < fw / 4 || px > w - fw / 4 || py < fh / 4 || py > h - fh / 4 || px - centre.x < 0
                || px - centre.x + fw >= w || py - centre.y < 0 || py - centre.y + fh >= h) {
                continue;
            }
            view.FXRender(&m_cellEffectPieces, px, py, dwFlags, 0);
            bDrawn = TRUE;
        }
    }
    if (bDrawn) {
        view.FXRenderClippingPolys(xFeet, yFeet, m_posZ, &hot, &rArea, bDither, dwFlags);
    }
    if (bDimmed && bDrawn) {
        view.FXUnlock(dwFlags, &rFx, &hot);
    } else {
        view.FXUnlock(dwFlags, nullptr, nullptr);
    }
    if (bDrawn) {
        view.BltFromFX(nSurface, &rFx, pt.x, pt.y, hot.x, hot.y, dwFlags);
    }
}

// ---- edge arrows -----------------------------------------------------------------------------------

BOOL CGameSprite::GetLocatorArrowPlace(CGameArea* pArea, WORD& nSequence, CPoint& anchor)
{
    CDerivedStats* pStats = GetActiveStats();
    if (!(m_bScheduled && m_bEnabled && m_bActive) || (pStats->m_generalState & CDerivedStats::STATE_DEAD) != 0
        || pArea == nullptr || m_pArea != pArea) {
        return FALSE;
    }
    COmnara& view = pArea->m_cOmnara;
    // A family that draws nothing leaves frame and bounds as they were: empty.
    RECT rFrame = { 0, 0, 0, 0 };
    POINT ptReference = { 0, 0 };
    m_animation.GetCurrentCenter(rFrame, ptReference, m_posZ);
    const POINT ptDraw = { m_pos.x, m_pos.y + pArea->GetHeightOffset(m_pos, m_listType) };
    RECT rBounds = { 0, 0, 0, 0 };
    m_animation.CalculateBoundsRect(
        rBounds, ptDraw, ptReference, m_posZ, rFrame.right - rFrame.left, rFrame.bottom - rFrame.top);
    const CRect rVisible = VisibleWorldRect(view);
    // The whole picture decides, not the point: a creature standing just outside the view with a
    // part of it still showing gets no arrow.
    if (Meets(rBounds, rVisible)) {
        return FALSE; // on screen
    }
    const CRect& rScreen = view.rViewPort;
    const LONG yz = ptDraw.y + m_posZ;
    // 0 is before the view, 1 level with it, 2 beyond it; a point exactly on a border counts as
    // level. Column and row together choose the arrow.
    const INT nColumn = m_pos.x < rVisible.left ? 0 : (m_pos.x > rVisible.right ? 2 : 1);
    const INT nRow = yz < rVisible.top ? 0 : (yz > rVisible.bottom ? 2 : 1);
    // Arrow sequences: 0 east, 1 north-east, 2 north, 3 north-west, 4 west, 5 south-west, 6 south,
    // 7 south-east. The corners are the corner pixels of the viewport's screen rectangle.
    static constexpr WORD SEQUENCES[3][3] = { { 3, 2, 1 }, { 4, 0xFFFF, 0 }, { 5, 6, 7 } };
    if (SEQUENCES[nRow][nColumn] == 0xFFFF) {
        return FALSE; // the bounds miss the view, but the point lies in it
    }
    // Outside the middle column the arrow sticks to the edge; the right edge is one less because
    // the rectangle's right border is not part of it. In the middle column the area's x is turned
    // into a screen x.
    const LONG aX[3] = { rScreen.left, rScreen.left + m_pos.x - rVisible.left, rScreen.right - 1 };
    const LONG aY[3] = { rScreen.top, rScreen.top + ptDraw.y - rVisible.top, rScreen.bottom - 1 };
    // The outputs are written only on this path, so callers must not use them after FALSE. For a
    // view of 1000 to 1640 by 500 to 980, a creature at (900, 700) on level ground has column 0
    // and row 1: sequence 4, at the left edge, 200 below the top.
    nSequence = SEQUENCES[nRow][nColumn];
    anchor = CPoint(aX[nColumn], aY[nRow]);
    return TRUE;
}

void CGameSprite::DrawLocatorArrow(CGameArea* pArea, CVidMode* pVidMode, INT nSurface)
{
    WORD nSequence = 0;
    CPoint anchor;
    COmnGame* pGame = Game();
    if (!GetLocatorArrowPlace(pArea, nSequence, anchor) || pVidMode == nullptr || pGame == nullptr) {
        return;
    }
    // One cell, owned by the game, serves the arrows of all creatures. Sequence, frame and tint
    // are what the previous arrow left, so all three are set before each drawing.
    CVidCell& arrows = pGame->m_vcLocator;
    arrows.SetSequence(nSequence);
    arrows.SetFrame(0);
    // The flash colour applies while ticks remain; otherwise the arrow has the colour of the
    // creature's selection marker, so the two can be matched by eye.
    const COLORREF rgb = (m_bDamageFlash && m_nDamageFlashTicks >= 1) ? m_rgbDamageFlash : m_markerSelection.m_rgbColor;
    arrows.SetTintColor(pVidMode->ApplyFadeAmount(rgb));
    // A mode without the surface (a display not set up yet) gets no arrow.
    if (pVidMode->pSurfaces == nullptr || nSurface < 0 || static_cast<DWORD>(nSurface) >= pVidMode->GetNumSurfaces()
        || pVidMode->pSurfaces[nSurface] == nullptr) {
        return;
    }
    arrows.Render(nSurface, anchor.x, anchor.y, pArea->m_cOmnara.rViewPort, nullptr, 0, FLAG_BODY, -1);
}

// Decides whether a party member's arrow is wanted at the present feedback level. DrawLocatorArrow
// still refuses when the creature is dead, in another area or on the screen.
void CGameSprite::DrawPartyArrow(CGameArea* pArea, CVidMode* pVidMode, INT nSurface)
{
    COmnGame* pGame = Game();
    if (pGame == nullptr) {
        return;
    }
    const DWORD nLevel = EffectiveFeedbackLevel(pGame->m_cOptions.m_nLocatorFeedbackLevel);
    if (pGame->m_gameSave.m_bArenaMode && !IsControlledHere()) {
        return;
    }
    if (pGame->GetCharacterPortraitNum(m_id) == -1) {
        return;
    }
    // On for the second half of every 20 frames: the remainders 10 to 19.
    const BOOL bFlashBlink = m_bDamageFlash && m_nDamageFlashTicks != 0 && FrameCount() % 20 >= 10;
    BOOL bShown;
    // Each level shows at least what the one below it does: 1 nothing, 2 a flashing member's
    // blink, 3 also the picked member, 4 to 6 every member. A displayed pause therefore brings up
    // all arrows, and the death sequence none.
    switch (nLevel) {
    case 1:
        bShown = FALSE;
        break;
    case 2:
        bShown = bFlashBlink;
        break;
    case 3:
        bShown = bFlashBlink || m_id == Picked(pArea);
        break;
    case 4:
    case 5:
    case 6:
        bShown = TRUE;
        break;
    default:
        bShown = FALSE;
        break;
    }
    if (bShown) {
        DrawLocatorArrow(pArea, pVidMode, nSurface);
    }
}

// ---- markers ---------------------------------------------------------------------------------------

void CGameSprite::RenderMarkers(CVidMode* pVidMode, INT nSurface)
{
    CGameArea* pArea = m_pArea;
    if (pArea == nullptr) {
        return;
    }
    BOOL bExplored = FALSE;
    BOOL bSeen = FALSE;
    FogTile(pArea, m_pos, bExplored, bSeen);
    CDerivedStats* pStats = GetActiveStats();
    if (!bExplored || (m_typeAI.m_ea > 15 && m_bInvisibleShimmer && (pStats->m_generalState & 0x10) != 0)
        || pStats->GetAtOffset(169) != 0 || (m_baseStats.m_generalState & CDerivedStats::STATE_DEAD) != 0) {
        return;
    }
    COmnGame* pGame = Game();
    // Without a game the level is 5, which falls in the range the switch below knows.
    const DWORD nLevel = EffectiveFeedbackLevel(pGame != nullptr ? pGame->m_cOptions.m_guiFeedBackLevel : 5);
    const BOOL bCentred = IsCentred(this);
    const BOOL bPicked = IsPicked(this);
    const BOOL bControllable = IsControllable(FALSE);
    const BOOL bTalking = m_nTalkingTicks > 0;
    const BOOL bShowTicks = m_markerSelection.m_nShowTicks != 0;
    const BOOL bSelectedOrPicked = m_bSelected || bPicked;

    // The destination marker's point and flag, read together (the group writes them on the
    // game-loop thread).
    CPoint ptTarget;
    BOOL bShowTarget;
    m_ptTarget.Get(ptTarget, bShowTarget);
    BOOL bCircle = FALSE;
    BOOL bTarget = FALSE;
    switch (nLevel) {
    case 1:
        // At this level being selected is no reason for a circle by itself. It is also the one
        // level where standing in the middle of the view counts.
        bCircle = bTalking || bCentred || bPicked || m_markerSelection.m_nFlashTicks != 0;
        bTarget = (bPicked || bShowTicks || bShowTarget) && bControllable;
        break;
    case 2: {
        // Reasons shared by both markers. Talking is kept out of them because it brings up the
        // circle but not the destination marker.
        const BOOL bFirstReasons = m_bSelected || bPicked || bShowTicks;
        bCircle = bFirstReasons || bTalking;
        bTarget = bFirstReasons && bControllable;
        break;
    }
    case 3:
        bCircle = bControllable || bPicked || bShowTicks || bTalking;
        bTarget = bControllable && bSelectedOrPicked;
        break;
    case 4:
        bCircle = bControllable || m_markerSelection.GetVisible() == 0 || bPicked || bTalking;
        bTarget = bControllable && bSelectedOrPicked;
        break;
    case 5:
        // What this level has beyond level 4 is the test for creatures with m_ea of 200 or more.
        bCircle = bControllable || m_markerSelection.GetVisible() == 0 || bPicked || bTalking
            || m_typeAI.m_ea >= 200;
        bTarget = bControllable && bSelectedOrPicked;
        break;
    case 6:
        bCircle = TRUE;
        bTarget = bControllable && bSelectedOrPicked;
        break;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        return;
    }
    if (bCircle) {
        m_markerSelection.Render(pVidMode, nSurface, this);
    }
    // An x of -1 means that there is no destination point, so the marker is left out even where
    // the level asks for it.
    if (bTarget && ptTarget.x != -1) {
        m_markerTarget.Draw(pVidMode, nSurface, &pArea->m_cOmnara, &ptTarget, 12, 9);
    }
}

