// CreatureRenderBed: an area, a recording video mode and probe creatures for drawing tests.
#include "CreatureRenderBed.h"

#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CTestEngine.h"

namespace {
constexpr LONG AREA_W = 640;
constexpr LONG AREA_H = 480;
constexpr LONG CELLS_X = 40;
constexpr LONG CELLS_Y = 40;
} // namespace

// Indexed by terrain code, so only entry 1 is passable.
const BYTE CreatureRenderBed::TERRAIN_TABLE[16] = { 255, 1, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
    255, 255, 255 };

CProbeAnimation::CProbeAnimation()
{
    m_boundingRect = { -16, -12, 16, 12 };
}

void CProbeAnimation::GetCurrentCenter(RECT& frameRect, POINT& center, LONG /*zOffset*/)
{
    m_nCenterQueries++;
    frameRect = { 0, 0, 20, 40 };
    center = { 10, 35 };
}

// The height shifts top and bottom alike. For a 20 x 40 frame with centre (10, 35) drawn at (100,
// 200) and height 0, the bounds are (90, 165, 110, 205).
void CProbeAnimation::CalculateBoundsRect(
    RECT& out, const POINT& pos, const POINT& center, LONG zOffset, LONG width, LONG height)
{
    out.left = pos.x - center.x;
    out.top = pos.y - center.y + zOffset;
    out.right = out.left + width;
    out.bottom = out.top + height;
}

void CProbeAnimation::Render(COmnara* /*pViewport*/, CVidMode* /*pVidMode*/, INT /*nSurface*/, RECT& /*rFx*/,
    const POINT& ptPos, const POINT& /*ptCenter*/, DWORD dwRenderFlags, COLORREF rgbTint, const RECT& /*rClip*/,
    BYTE nFillMode, BOOL bUnlockWithRect, LONG zOffset, BYTE nTransparency)
{
    // The record's names differ from the parameters: bDither holds the fill mode, bDimmed the
    // bUnlockWithRect argument and nTranslucency the transparency.
    m_aDraws.push_back({ ptPos, dwRenderFlags, rgbTint, nFillMode, static_cast<BYTE>(bUnlockWithRect),
        nTransparency, zOffset });
}

BOOL CProbeVidMode::DrawEllipse(const POINT& ptCentre, const SIZE& axes, const RECT& rClip, COLORREF rgbColor)
{
    m_aEllipses.push_back({ ptCentre, axes, rClip, rgbColor });
    // Reports success although nothing is drawn, so a caller that checks the result carries on as
    // after a real drawing.
    return TRUE;
}

BOOL CProbeVidMode::DrawRecticle(const RECTICLEDESC& recticleDesc, const RECT& rClip, COLORREF rgbColor)
{
    m_aReticles.push_back({ recticleDesc, rClip, rgbColor });
    return TRUE;
}

CreatureRenderBed::CreatureRenderBed()
    : m_pEngine(new CTestEngine("render bed"))
    , m_aCells(static_cast<size_t>(CELLS_X * CELLS_Y), 0x10)
{
    CGameArea& area = Area();
    area.m_cOmnara.nAreaX = AREA_W;
    area.m_cOmnara.nAreaY = AREA_H;
    area.m_cOmnara.rViewPort = CRect(0, 0, AREA_W, AREA_H);
    area.m_cOmnara.nCurrentX = 0;
    area.m_cOmnara.nCurrentY = 0;
    area.m_cOmnara.SetViewPosition(0, 0, TRUE);
    area.m_search.InitFromValues(&area, m_aCells.data(), CELLS_X, CELLS_Y, 8);
    // The visibility map must be initialised before the loop, which reads its width and height and
    // writes its tiles.
    area.m_visibility.Init(&area);
    for (LONG ty = 0; ty < area.m_visibility.m_nHeight; ty++) {
        for (LONG tx = 0; tx < area.m_visibility.m_nWidth; tx++) {
            SetFog(tx, ty, 0x8001);
        }
    }
    // The previous engine is saved before it is replaced, so that the destructor can put it back.
    m_pSavedEngine = g_pTessel->m_pActiveEngine;
    m_pEngine->pVidMode = &m_mode;
    g_pTessel->m_pActiveEngine = m_pEngine.get();
    SetFrame(0);
}

CreatureRenderBed::~CreatureRenderBed()
{
    // The bed owns its creatures. Each is detached from the area and taken out of the object table
    // before it is deleted, so the table keeps no pointer to a freed sprite.
    for (CGameSprite* pSprite : m_aCreatures) {
        pSprite->m_pArea = nullptr;
        if (pSprite->m_id != CGameObjectArray::INVALID_INDEX) {
            Game().m_cObjectArray.Delete(pSprite->m_id, CGameObjectArray::THREAD_ASYNCH, nullptr, INFINITE);
        }
        delete pSprite;
    }
    // The global pointer is restored here because m_pEngine is destroyed after this body ends. The
    // area is still usable at this point, as m_fix is the first member and so is destroyed last.
    g_pTessel->m_pActiveEngine = m_pSavedEngine;
    m_pEngine->pVidMode = nullptr;
    Area().m_visibility.Uninit();
    Area().m_search.Uninit();
}

CGameSprite* CreatureRenderBed::Creature(const CPoint& pt)
{
    CGameSprite* pSprite = new CGameSprite();
    Game().m_cObjectArray.Add(&pSprite->m_id, pSprite, INFINITE);
    m_aCreatures.push_back(pSprite);
    pSprite->SetAnimation(new CProbeAnimation());
    pSprite->m_bScheduled = TRUE;
    pSprite->m_bEnabled = TRUE;
    pSprite->m_bActive = TRUE;
    pSprite->m_nCountdown = 8;
    // The area pointer, position and list type are set directly, which is why the creature belongs
    // to the area without being in its lists.
    pSprite->m_pArea = &Area();
    pSprite->m_pos = pt;
    pSprite->m_posOld = pt;
    pSprite->m_listType = CGameObject::LIST_FRONT;
    memcpy(pSprite->m_walkingTerrainTable, TERRAIN_TABLE, sizeof(TERRAIN_TABLE));
    return pSprite;
}

CProbeAnimation& CreatureRenderBed::Probe(CGameSprite* pSprite)
{
    // The cast is unchecked: it holds for sprites from Creature() as long as their animation has
    // not been replaced by another type.
    return *static_cast<CProbeAnimation*>(pSprite->GetAnimation());
}

void CreatureRenderBed::SetTerrain(LONG cx, LONG cy, BYTE nCode)
{
    // Cells are stored row by row with the terrain code in the high four bits: cell (3, 2) is
    // index 83, and code 1 is stored as 0x10. Both coordinates must be 0-39. The search map is
    // then set up again from the changed cells.
    m_aCells[static_cast<size_t>(cy * CELLS_X + cx)] = static_cast<BYTE>(nCode << 4);
    Area().m_search.InitFromValues(&Area(), m_aCells.data(), CELLS_X, CELLS_Y, 8);
}

void CreatureRenderBed::SetFog(LONG tx, LONG ty, WORD wValue)
{
    CVisibilityMap& map = Area().m_visibility;
    // Tiles are also stored row by row, but with the visibility map's own width, so tile
    // coordinates are not search cell coordinates. They are not range-checked here.
    map.m_pMap[ty * map.m_nWidth + tx].store(wValue);
}

void CreatureRenderBed::SetFrame(DWORD nFrame) { g_pTessel->m_nFrameCount = nFrame; }
