// The demo scene (see the header).
#include "CDemoSceneEngine.h"

#include <SDL.h>

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "CImeUI.h"
#include "CResTile.h"
#include "CSoundMixer.h"
#include "CTessel.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "CVidTile.h"
#include "CVideo.h"
#include "afx/CSingleLock.h"

namespace {

const INT SCREEN_WIDTH = 640;
const INT SCREEN_HEIGHT = 480;
const RECT SCREEN = { 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT };
// At most one particle is added per tick, so the scene needs at least 160 ticks after loading to
// reach this cap.
const size_t MAX_PARTICLES = 160;

// The tile set's type, the loose and archived locator's tile-index bits.
const WORD TILESET_TYPE = 1003;
const DWORD TILE_INDEX_BITS = 0x3FFF;
// The figure the wall cuts stands at (120, 330): the wall is a slanted pillar across its tunic.
const CVIDPOLY_VERTEX WALL[4] = { { 114, 240 }, { 124, 240 }, { 130, 350 }, { 118, 350 } };
// The frame at which the probes are printed once (the third: the images are all loaded by then).
const DWORD PROBE_FRAME = 2;

// Gives null before the application object exists. The drawing helpers use the result unchecked,
// because TimerSynchronousUpdate has tested the mode and its back surface before it calls them.
CVidMode* Mode()
{
    return (g_pTessel != NULL) ? g_pTessel->GetCurrentVideoMode() : NULL;
}

// One channel of a surface pixel widened to 8 bits (the high bits repeated below).
int Widen(DWORD dwPixel, DWORD dwMask)
{
    // A mask without bits would keep the shift loop below running for ever.
    if (dwMask == 0) {
        return 0;
    }
    int nShift = 0;
    while (((dwMask >> nShift) & 1) == 0) {
        nShift++;
    }
    // For the mask 0x07E0 the shift is 5 and nBits is 6: a value of 63 becomes (63 << 2) | (63 >>
    // 4) = 255, and 32 becomes 128 | 2 = 130. Full intensity thus reads as 255 at each depth,
    // which a plain shift would leave at 252. The second shift, 2 * nBits - 8, takes masks of at
    // least four bits.
    const int nBits = static_cast<int>(std::bitset<32>(dwMask).count());
    const DWORD v = (dwPixel & dwMask) >> nShift;
    if (nBits >= 8) {
        return static_cast<int>(v >> (nBits - 8));
    }
    return static_cast<int>((v << (8 - nBits)) | (v >> (2 * nBits - 8)));
}

// The pixel at (x, y) of a surface locked whole.
DWORD ReadPixel(const DDSURFACEDESC& desc, INT nBytes, INT x, INT y)
{
    // Rows are lPitch bytes apart, which may be more than the width times the pixel size.
    const BYTE* p = static_cast<const BYTE*>(desc.lpSurface) + static_cast<LONG>(y) * desc.lPitch + x * nBytes;
    DWORD dw = 0;
    for (INT i = 0; i < nBytes; i++) {
        dw |= static_cast<DWORD>(p[i]) << (8 * i);
    }
    // The fourth byte of a 32-bit pixel carries no colour and is dropped. CountInk and CountInkOf
    // mask their reference colour the same way, or no pixel would compare equal.
    return nBytes == 4 ? (dw & 0xFFFFFF) : dw;
}

} // namespace

constexpr INT CDemoSceneEngine::TILE_X[4];
constexpr RECT CDemoSceneEngine::TEXT_PANEL;
constexpr RECT CDemoSceneEngine::EDIT_FIELD;
// Entry i goes with FONT_COLOURS[i] and with m_apFonts[i], so the two tables have to keep the same
// order.
const char* const CDemoSceneEngine::FONT_NAMES[FONTS] = { "NORMAL", "VARNEL", "STONEBIG", "STONESML", "TOOLFONT",
    "FLOATTXT" };
const COLORREF CDemoSceneEngine::FONT_COLOURS[FONTS] = { RGB(255, 255, 255), RGB(240, 200, 64), RGB(255, 128, 64),
    RGB(128, 224, 255), RGB(160, 255, 160), RGB(255, 96, 160) };

// Loads no images or sounds; those wait for EngineActivated, and m_bReady stays FALSE until they
// are there.
CDemoSceneEngine::CDemoSceneEngine()
    : m_bLastChimePlayed(FALSE)
    , m_nFrames(0)
    , m_aKeyFlags {}
    , m_nTicks(0)
    , m_bReady(FALSE)
    , m_pTileSurface(NULL)
    , m_aWallVertices {}
    , m_bImeOpened(FALSE)
    , m_bProbeFrame(FALSE)
    , m_bImeShown(FALSE)
{
    m_aKeys[0] = CKeyInfo('S', 0, 0);
    for (INT i = 0; i < 4; i++) {
        m_aWallVertices[i] = WALL[i];
    }
    m_wall.SetPoly(m_aWallVertices, static_cast<WORD>(4));
}

CDemoSceneEngine::~CDemoSceneEngine()
{
    ReleaseImages();
}

// Can run more than once, as both EngineDestroyed and the destructor call it: each pointer is
// cleared when it is released, so a second pass finds nothing left to do.
void CDemoSceneEngine::ReleaseImages()
{
    if (m_pChime != NULL && g_pTessel != NULL) {
        CSoundMixer& mixer = g_pTessel->cSoundMixer;
        // The mixer refers to this scene as its current area, so it has to let go before the scene
        // goes away. An area set by someone else in the meantime is left alone.
        if (mixer.GetCurrentArea() == this) {
            mixer.SetCurrentArea(NULL);
        }
    }
    m_pChime.reset();
    CVidMode* pMode = Mode();
    // The video mode holds the bare address of the pointer cell. It is taken out of the mode
    // before m_pPointer frees the cell, or the mode would be left with a dangling pointer.
    if (pMode != NULL && m_pPointer != NULL && pMode->GetPointer() == m_pPointer.get()) {
        pMode->SetPointer(NULL, FALSE, 0);
    }
    m_pWalker.reset();
    m_pRangeWalker.reset();
    m_pPointer.reset();
    m_pGradients.reset();
    m_pRangePalette.reset();
    m_pBackground.reset();
    for (auto& pTile : m_apTiles) {
        pTile.reset();
    }
    m_pStencil.reset();
    if (m_pTileSurface != NULL) {
        m_pTileSurface->Release();
        m_pTileSurface = NULL;
    }
    m_pPicture8.reset();
    m_pPicture24.reset();
    for (auto& pFont : m_apFonts) {
        pFont.reset();
    }
    // The text line gives up the keyboard.
    if (m_bImeOpened && g_pTessel != NULL) {
        g_pTessel->m_cImeUI.CloseIme(g_pTessel->GetWnd()->m_hWnd);
    }
    m_bImeOpened = FALSE;
    // Stops TimerAsynchronousUpdate from using the freed figures, and makes the next
    // TimerSynchronousUpdate load everything again.
    m_bReady = FALSE;
}

void CDemoSceneEngine::EngineDestroyed()
{
    ReleaseImages();
}

void CDemoSceneEngine::EngineActivated()
{
    // TimerSynchronousUpdate also calls this method when the scene is not ready, so a second
    // activation must not load the images again or restart the song.
    if (m_bReady) {
        return;
    }
    m_pWalker = std::make_unique<CVidCell>(CResRef("DMWALK"), FALSE);
    m_pWalker->SetLoop(TRUE);

    // The second figure wears a range palette: tunic and hair from two rows of the gradient
    // bitmap, the fixed colours (ranges 2-5) from the sprite's own palette; its tunic pulses red.
    m_pRangeWalker = std::make_unique<CVidCell>(CResRef("DMWALK"), FALSE);
    m_pGradients = std::make_unique<CVidBitmap>(CResRef("DEMOGRAD"), FALSE);
    m_pRangePalette = std::make_unique<CVidPalette>(CVidPalette::TYPE_RANGE);
    // The sprite's palette is read only between Demand and Release, while its data is held. When
    // Demand gives nothing, there is nothing to release.
    if (m_pRangeWalker->m_cResCell.GetRes() != NULL && m_pRangeWalker->m_cResCell.GetRes()->Demand() != NULL) {
        const RGBQUAD* pOwn = m_pRangeWalker->m_cResCell.GetRes()->GetPalette();
        // Copies the sprite's own colours for the whole span up to the mixed ones first; SetRange
        // then replaces ranges 0 and 1. In the opposite order the copy would wipe out the gradient
        // rows.
        for (INT i = CVidPalette::RANGE_FIRST; pOwn != NULL && i < CVidPalette::MIX_FIRST; i++) {
            m_pRangePalette->m_pPalette[i] = pOwn[i];
        }
        m_pRangeWalker->m_cResCell.GetRes()->Release();
    }
    if (m_pGradients->m_resBitmap.GetRes() != NULL) {
        m_pRangePalette->SetRange(0, 20, *m_pGradients);
        m_pRangePalette->SetRange(1, 30, *m_pGradients);
    }
    // The mixed entries are worked out from the finished ranges, so this follows both the copy and
    // SetRange.
    CVidPalette::MixRanges(m_pRangePalette->m_pPalette);
    m_pRangeWalker->SetPalette(*m_pRangePalette);
    m_pRangeWalker->SetColorEffect(CVIDIMG_EFFECT_TINT, 0, RGB(255, 60, 60), 24);

    m_pPointer = std::make_unique<CVidCell>();
    CVidMode* pMode = Mode();
    if (pMode != NULL) {
        pMode->SetPointer(m_pPointer.get(), CString("DMPTR"), FALSE, 7);
        pMode->m_bPointerVisible = TRUE;
        pMode->LoadVisibilityCells("DMVIS");
        // DrawTiles uses this one-tile surface as scratch space for the stencilled tile. Without
        // it the pointer stays NULL and that tile is left out.
        pMode->CreateSurface(&m_pTileSurface, CSize(CResTile::TILE_EDGE, CResTile::TILE_EDGE));
    }

    // The background, the pictures and the fonts.
    m_pBackground = std::make_unique<CVidMosaic>(CResRef("DMBACK"), FALSE);
    m_pPicture8 = std::make_unique<CVidBitmap>(CResRef("DMPAL"), FALSE);
    m_pPicture24 = std::make_unique<CVidBitmap>(CResRef("DMKEY"), FALSE, 24);
    for (INT i = 0; i < FONTS; i++) {
        m_apFonts[i] = std::make_unique<CVidFont>();
        m_apFonts[i]->SetResRef(CResRef(FONT_NAMES[i]), FALSE, TRUE);
    }
    // Tiles are made as the area code makes them: the tile set's name and each tile's locator.
    if (g_pTessel != NULL) {
        // Keeps the upper bits of the set's id and puts the tile number into the low 14: an id of
        // 0x00104005 and tile 1 give 0x00104001. The number must therefore stay below 16384. An
        // unknown set gives a null tile, which DrawTiles checks for.
        auto makeTile = [](const char* szSet, DWORD nTile) -> std::unique_ptr<CResTile> {
            const DWORD nID = g_pTessel->cDimm.GetResID(CResRef(szSet), TILESET_TYPE);
            if (nID == 0xFFFFFFFF) {
                return nullptr;
            }
            auto pTile = std::make_unique<CResTile>((nID & ~TILE_INDEX_BITS) | nTile);
            pTile->m_resRef = szSet;
            return pTile;
        };
        m_apTiles[0] = makeTile("DMTILE", 0);
        m_apTiles[1] = makeTile("DMTILE", 1);
        m_pStencil = makeTile("DMTSTEN", 0);
        // The text line takes the keyboard: the input method on, as an edit control turns it on.
        g_pTessel->m_cImeUI.OpenIme(g_pTessel->GetWnd()->m_hWnd);
        m_bImeOpened = TRUE;
        printf("demo: text %s, input method %s\n",
            g_pTessel->IsWindowsFont() ? "in the ini's face (Font Name)" : "in the bitmap fonts",
            g_pTessel->m_bIMEEnabled ? "on" : "off (Double Byte Character Support=0)");
        fflush(stdout);
    }

    // Sound: the scene is the current area, heard from the window's centre; a pointer at the
    // window's edge pans half way. The song starts once (StartSong resumes nothing here).
    if (g_pTessel != NULL) {
        CSoundMixer& mixer = g_pTessel->cSoundMixer;
        mixer.SetCurrentArea(this);
        mixer.SetListenerPosition(SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2, 0);
        mixer.SetPanScale(SCREEN_WIDTH);
        m_pChime = std::make_unique<CSound>(CResRef(CHIME), CHIME_RANGE, 0, FALSE, 0);
        m_pChime->SetChannel(0, this);
        mixer.StartSong(SONG, 1, FALSE);
        printf("demo: sound %s, music %s, song %d playing\n", mixer.m_bSoundOn ? "on" : "off (silent)",
            mixer.m_bMusicReady ? "ready" : "off", mixer.m_nCurrentSong);
        fflush(stdout);
    }
    // Set last, because TimerAsynchronousUpdate takes it as proof that both walking figures exist
    // and uses them without a null check.
    m_bReady = TRUE;
}

// Places the particle by arithmetic on the tick count and the number of live particles, not by
// random numbers, so equal states give equal particles. nKind indexes COLOURS and has to be 0, 1
// or 2.
void CDemoSceneEngine::SpawnParticle(INT nKind)
{
    // Area coordinates in 1/1024 pixel: a drawn row is (3 y / 4 - z) / 1024.
    const INT x = static_cast<INT>((m_nTicks * 97 + m_aParticles.size() * 53) % SCREEN_WIDTH) * 1024;
    const INT y = (300 + static_cast<INT>(m_nTicks * 31 % 300)) * 1024;
    const INT z = (200 + static_cast<INT>(m_nTicks * 17 % 150)) * 1024;
    static const COLORREF COLOURS[3] = { RGB(180, 200, 255), RGB(255, 220, 120), RGB(255, 120, 60) };
    // Five drifts in turn: -512, -256, 0, 256 and 512, so the particles spread evenly to both
    // sides.
    const INT nDrift = static_cast<INT>(m_nTicks % 5) * 256 - 512;
    m_aParticles.emplace_back(x, y, z, nDrift, 0, -1024, COLOURS[nKind], static_cast<WORD>(3 + nKind), 256, 0);
    // The kinds live in a second vector with the same indexes. Whatever adds or erases a particle
    // has to do the same here, or DrawParticles picks the wrong style.
    m_aParticleKinds.push_back(nKind);
}

void CDemoSceneEngine::TimerAsynchronousUpdate()
{
    // Ticks count even before the scene is loaded, while scripted clicks and the scripted
    // composition stay queued until it is ready.
    m_nTicks++;
    if (!m_bReady) {
        return;
    }
    for (const POINT& pt : m_aScriptedClicks) {
        OnLButtonDown(pt.x, pt.y);
    }
    m_aScriptedClicks.clear();
    if (!m_sScriptedComposition.empty()) {
        // What the system's input method sends while it composes; the event pump turns it into
        // the input-method messages of the window procedure.
        SDL_Event event = {};
        event.type = SDL_TEXTEDITING_EXT;
        // The pushed event carries its own heap copy, which passes to whoever takes the event from
        // the queue. SDL_PushEvent returns 1 only when the event was queued; on a filtered event
        // or an error the copy is freed here.
        event.editExt.text = SDL_strdup(m_sScriptedComposition.c_str());
        event.editExt.length = static_cast<Sint32>(m_sScriptedComposition.size());
        if (SDL_PushEvent(&event) != 1) {
            SDL_free(event.editExt.text);
        }
        m_sScriptedComposition.clear();
    }
    // Both figures step together on every fourth tick, so the walk runs at a quarter of the
    // timer's rate.
    if (m_nTicks % 4 == 0) {
        m_pWalker->FrameAdvance();
        m_pRangeWalker->FrameAdvance();
    }
    // The index moves on only when nothing was erased: after an erase the next particle has slid
    // into place i and still needs its update.
    for (size_t i = 0; i < m_aParticles.size();) {
        if (m_aParticles[i].Update() == CPARTICLE_STATE_DEAD) {
            m_aParticles.erase(m_aParticles.begin() + static_cast<ptrdiff_t>(i));
            m_aParticleKinds.erase(m_aParticleKinds.begin() + static_cast<ptrdiff_t>(i));
        } else {
            i++;
        }
    }
    if (m_aParticles.size() < MAX_PARTICLES) {
        SpawnParticle(static_cast<INT>(m_nTicks % 3));
    }
}

// Locks the whole back surface, so x and y are screen coordinates. The drawing steps call it
// outside their own BKLock and BKUnlock pairs, and the line is printed after the unlock to keep
// the lock short.
void CDemoSceneEngine::Probe(const char* szName, INT x, INT y)
{
    CVidMode* pMode = Mode();
    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof(desc);
    if (!pMode->LockSurface(CVIDOMN_SURFACE_BACK, &desc, NULL)) {
        return;
    }
    const INT nBytes = g_pTessel->cVideo.GetBitsPerPixels() / 8;
    const DWORD dw = ReadPixel(desc, nBytes, x, y);
    pMode->UnLockSurface(CVIDOMN_SURFACE_BACK, desc.lpSurface);
    printf("demo: probe %s (%d,%d) %d %d %d\n", szName, static_cast<int>(x), static_cast<int>(y),
        Widen(dw, pMode->m_dwRBitMask), Widen(dw, pMode->m_dwGBitMask), Widen(dw, pMode->m_dwBBitMask));
    fflush(stdout);
}

// Counts the pixels in rBox that differ from the ground colour, and how many distinct values they
// have: one shade means flat glyphs, more mean smoothed edges or several colours. Both results are
// 0 when the surface can't be locked, the same as for an empty box.
void CDemoSceneEngine::CountInk(const RECT& rBox, COLORREF rgbGround, INT& nInk, INT& nShades)
{
    nInk = 0;
    nShades = 0;
    CVidMode* pMode = Mode();
    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof(desc);
    if (!pMode->LockSurface(CVIDOMN_SURFACE_BACK, &desc, NULL)) {
        return;
    }
    const INT nBytes = g_pTessel->cVideo.GetBitsPerPixels() / 8;
    // The ground is converted to the surface's own format first. At 16 bits a colour loses its low
    // bits, so a comparison with the 24-bit value would count the ground itself as ink.
    const DWORD dwGround = pMode->ConvertToSurfaceRGB(rgbGround) & (nBytes == 4 ? 0xFFFFFF : 0xFFFFFFFF);
    std::set<DWORD> shades;
    for (INT y = rBox.top; y < rBox.bottom; y++) {
        for (INT x = rBox.left; x < rBox.right; x++) {
            const DWORD dw = ReadPixel(desc, nBytes, x, y);
            if (dw != dwGround) {
                nInk++;
                shades.insert(dw);
            }
        }
    }
    pMode->UnLockSurface(CVIDOMN_SURFACE_BACK, desc.lpSurface);
    nShades = static_cast<INT>(shades.size());
}

// The converse of CountInk: it counts the pixels that match one colour exactly, which suits a box
// whose border and fill would both count as ink there.
void CDemoSceneEngine::CountInkOf(const RECT& rBox, COLORREF rgbInk, INT& nInk)
{
    nInk = 0;
    CVidMode* pMode = Mode();
    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof(desc);
    if (!pMode->LockSurface(CVIDOMN_SURFACE_BACK, &desc, NULL)) {
        return;
    }
    const INT nBytes = g_pTessel->cVideo.GetBitsPerPixels() / 8;
    const DWORD dwInk = pMode->ConvertToSurfaceRGB(rgbInk) & (nBytes == 4 ? 0xFFFFFF : 0xFFFFFFFF);
    for (INT y = rBox.top; y < rBox.bottom; y++) {
        for (INT x = rBox.left; x < rBox.right; x++) {
            nInk += ReadPixel(desc, nBytes, x, y) == dwInk ? 1 : 0;
        }
    }
    pMode->UnLockSurface(CVIDOMN_SURFACE_BACK, desc.lpSurface);
}

void CDemoSceneEngine::DrawBackground()
{
    CVidMode* pMode = Mode();
    // The mosaic, the whole screen of it.
    if (m_pBackground != NULL && m_pBackground->Render(CVIDOMN_SURFACE_BACK, 0, 0, SCREEN, SCREEN, 0, FALSE)) {
        // These points are read again by later steps: "tile-dither-key", "tile-stencil-key",
        // "bitmap-key", "bitmap-shadow" and "figure" probe the same places. Equal values mean the
        // background shows through, so the probes have to run before anything is drawn over it.
        if (Probing()) {
            Probe("mosaic", 404, 200);
            Probe("mosaic-tile", TILE_X[1] + 1, TILE_Y);
            Probe("mosaic-stencil", TILE_X[2] + 33, TILE_Y + 32);
            Probe("mosaic-bitmap", BITMAP_KEYED_X, BITMAP_Y);
            Probe("mosaic-shadow", BITMAP_SHADOW_X + 29, BITMAP_Y + 13);
            Probe("mosaic-figure", 113, 300);
        }
        return;
    }
    // Without it, bands from a dusk blue at the top to a dark green ground.
    for (INT nBand = 0; nBand < 24; nBand++) {
        const RECT r = { 0, nBand * 20, SCREEN_WIDTH, nBand * 20 + 20 };
        const COLORREF rgb = nBand < 14 ? RGB(20 + nBand * 4, 30 + nBand * 5, 90 + nBand * 6)
                                        : RGB(30 + (nBand - 14) * 3, 70 + (nBand - 14) * 5, 30);
        pMode->FillRect(CVIDOMN_SURFACE_BACK, rgb, 0, r);
    }
}

void CDemoSceneEngine::DrawTiles()
{
    CVidMode* pMode = Mode();
    LPDIRECTDRAWSURFACE pBack = pMode->pSurfaces[CVIDOMN_SURFACE_BACK];
    // The blended copy needs both tiles, so when either is missing the whole row is left out, its
    // probes included.
    if (m_apTiles[0] == NULL || m_apTiles[1] == NULL) {
        return;
    }
    // Plain, straight into the back surface.
    CVidTile tile(m_apTiles[0].get());
    tile.RenderToSurface(pBack, TILE_X[0], TILE_Y, SCREEN, 0);
    // Dithered: every other pixel becomes the key, and the FX copy lets the mosaic through there.
    CVidTile other(m_apTiles[1].get());
    other.Render(CVIDOMN_SURFACE_BACK, TILE_X[1], TILE_Y, SCREEN, CVIDTILE_KEYED | CVIDTILE_DITHER);
    // Through the stencil: dithered inside its disc, plain outside; drawn on the tile surface and
    // copied with the key.
    if (m_pStencil != NULL && m_pTileSurface != NULL) {
        const RECT rTile = { 0, 0, CResTile::TILE_EDGE, CResTile::TILE_EDGE };
        // The copy to the back surface happens only after a successful render; otherwise the old
        // content of the tile surface would appear on the screen.
        if (tile.RenderStenciled(m_pTileSurface, 0, 0, m_pStencil.get(), rTile, CVIDTILE_DITHER)) {
            RECT rSource = rTile;
            g_pTessel->cVideo.cSoftBlt.BltFast(pBack, static_cast<DWORD>(TILE_X[2]), static_cast<DWORD>(TILE_Y),
                m_pTileSurface, &rSource, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
        }
    }
    // Blended half and half with the other tile.
    tile.RenderBlended(pBack, TILE_X[3], TILE_Y, SCREEN, m_apTiles[1].get(), 128, 0);
    if (Probing()) {
        Probe("tile-plain", TILE_X[0], TILE_Y);
        Probe("tile-dither", TILE_X[1], TILE_Y);
        Probe("tile-dither-key", TILE_X[1] + 1, TILE_Y);
        Probe("tile-stencil-plain", TILE_X[2] + 1, TILE_Y);
        Probe("tile-stencil-key", TILE_X[2] + 33, TILE_Y + 32);
        Probe("tile-blend", TILE_X[3], TILE_Y);
    }
}

void CDemoSceneEngine::DrawBitmaps()
{
    const CRect rScreen(SCREEN);
    if (m_pPicture8 != NULL) {
        m_pPicture8->Render(CVIDOMN_SURFACE_BACK, BITMAP8_X, BITMAP_Y, rScreen, 0, FALSE);
    }
    if (m_pPicture24 != NULL) {
        m_pPicture24->Render(CVIDOMN_SURFACE_BACK, BITMAP_KEYED_X, BITMAP_Y, rScreen, CVIDIMG_TRANSPARENT, FALSE);
        m_pPicture24->Render(CVIDOMN_SURFACE_BACK, BITMAP_SHADOW_X, BITMAP_Y, rScreen,
            CVIDIMG_TRANSPARENT | CVIDCELL_TRANSLUCENT_SHADOW, FALSE);
    }
    if (Probing()) {
        Probe("bitmap8", BITMAP8_X + 10, BITMAP_Y + 7);
        Probe("bitmap-key", BITMAP_KEYED_X, BITMAP_Y);
        Probe("bitmap-core", BITMAP_KEYED_X + 18, BITMAP_Y + 12);
        Probe("bitmap-shadow", BITMAP_SHADOW_X + 29, BITMAP_Y + 13);
    }
}

void CDemoSceneEngine::DrawWall()
{
    // A pillar in the background; the first figure walks behind it (DrawFigures cuts it there).
    CVidMode* pMode = Mode();
    const RECT rWall = { 100, 230, 140, 360 };
    if (pMode->BKLock(rWall)) {
        const RECT rClip = { 0, 0, rWall.right - rWall.left, rWall.bottom - rWall.top };
        // The lock's pixel (0, 0) is the screen's (rWall.left, rWall.top): the vertices move.
        CVIDPOLY_VERTEX aMoved[4];
        for (INT i = 0; i < 4; i++) {
            // With the lock's corner at (100, 230), the vertex (114, 240) becomes (14, 10) and
            // (130, 350) becomes (30, 120). The locked rectangle has to enclose the wall, since a
            // negative difference would wrap in the WORD cast.
            aMoved[i].x = static_cast<WORD>(WALL[i].x - rWall.left);
            aMoved[i].y = static_cast<WORD>(WALL[i].y - rWall.top);
        }
        CVidPoly wall;
        wall.SetPoly(aMoved, static_cast<WORD>(4));
        pMode->BKRenderPolygon(
            &wall, rClip, pMode->ConvertToSurfaceRGB(WALL_COLOUR), CVIDPOLY_SOLID, POINT { rWall.left, rWall.top });
        pMode->BKUnlock();
    }
}

void CDemoSceneEngine::DrawText()
{
    CVidMode* pMode = Mode();
    pMode->FillRect(CVIDOMN_SURFACE_BACK, TEXT_PANEL_COLOUR, 0, TEXT_PANEL);
    // Remembers where each line was drawn, because the ink can be counted only after BKUnlock. The
    // boxes start out empty, so a skipped font is still reported, with ink=0.
    struct SLine {
        RECT rBox;
    } aLines[FONTS] = {};
    if (!pMode->BKLock(TEXT_PANEL)) {
        return;
    }
    const RECT rClip = { 0, 0, TEXT_PANEL.right - TEXT_PANEL.left, TEXT_PANEL.bottom - TEXT_PANEL.top };
    INT yTop = 4;
    for (INT i = 0; i < FONTS; i++) {
        CVidFont& font = *m_apFonts[i];
        const SHORT nBase = font.GetBaseHeight(FALSE);
        const SHORT nHeight = font.GetFontHeight(FALSE);
        // A font without a usable base line or height is skipped and takes up no row.
        if (nBase < 0 || nHeight <= 0) {
            continue;
        }
        font.SetColor(FONT_COLOURS[i], TEXT_PANEL_COLOUR, TRUE);
        const CString sText = CString(FONT_NAMES[i]) + ": Quick wizards jinx the gnomes' bevy";
        // The text position is the base line, not the top of the line, so nBase is added.
        // Coordinates here count from the panel's corner, while the box stored next is in screen
        // coordinates and cut at the panel's lower edge.
        pMode->TextOut(&font, sText, 6, yTop + nBase, rClip, 0, FALSE);
        aLines[i].rBox = { TEXT_PANEL.left, TEXT_PANEL.top + yTop, TEXT_PANEL.right,
            std::min<LONG>(TEXT_PANEL.top + yTop + nHeight, TEXT_PANEL.bottom) };
        yTop += nHeight + 2;
    }
    pMode->BKUnlock();
    if (Probing()) {
        for (INT i = 0; i < FONTS; i++) {
            INT nInk = 0;
            INT nShades = 0;
            if (aLines[i].rBox.bottom > aLines[i].rBox.top) {
                CountInk(aLines[i].rBox, TEXT_PANEL_COLOUR, nInk, nShades);
            }
            printf("demo: text %s ink=%d shades=%d\n", FONT_NAMES[i], static_cast<int>(nInk), static_cast<int>(nShades));
        }
        fflush(stdout);
    }
}

void CDemoSceneEngine::DrawEditLine()
{
    // The text line, as an edit control draws itself: a field, its text and a cursor.
    CVidMode* pMode = Mode();
    CVidFont& font = *m_apFonts[0];
    pMode->FillRect(CVIDOMN_SURFACE_BACK, RGB(16, 16, 32), 0, EDIT_FIELD);
    pMode->DrawRect(EDIT_FIELD, CVIDOMN_SURFACE_BACK, SCREEN, RGB(200, 200, 220));
    const SHORT nBase = font.GetBaseHeight(FALSE);
    const SHORT nHeight = font.GetFontHeight(FALSE);
    if (nBase < 0 || nHeight <= 0) {
        return;
    }
    if (pMode->BKLock(EDIT_FIELD)) {
        // The clip leaves two pixels at the sides and one above and below, so long text cannot run
        // over the frame drawn before.
        const RECT rClip = { 2, 1, EDIT_FIELD.right - EDIT_FIELD.left - 2, EDIT_FIELD.bottom - EDIT_FIELD.top - 1 };
        font.SetColor(RGB(255, 255, 200), RGB(16, 16, 32), TRUE);
        // Centres the line and then goes down to its base: in a field 20 high, a font of height 12
        // and base 9 is drawn at 4 + 9 = 13.
        pMode->TextOut(&font, CString("Name: ") + m_sEditText + "_", 4,
            (EDIT_FIELD.bottom - EDIT_FIELD.top - nHeight) / 2 + nBase, rClip, 0, FALSE);
        pMode->BKUnlock();
    }
    // While the system's input method composes, the game's window shows the composition beside
    // the field.
    CImeUI& ime = g_pTessel->m_cImeUI;
    if (ime.GetCompositionText().IsEmpty()) {
        return;
    }
    const CRect rWindow = ime.CalculateWindowRect(CPoint(0, 0), CSize(SCREEN_WIDTH, SCREEN_HEIGHT),
        CPoint(EDIT_FIELD.left, EDIT_FIELD.top),
        CSize(EDIT_FIELD.right - EDIT_FIELD.left, EDIT_FIELD.bottom - EDIT_FIELD.top), nHeight);
    if (rWindow.IsRectEmpty()) {
        return;
    }
    ime.Render(rWindow, rWindow, &font, FALSE);
    if (Probing()) {
        INT nInk = 0;
        CountInkOf(rWindow, RGB(255, 255, 255), nInk);
        printf("demo: ime window (%d,%d,%d,%d) ink=%d\n", static_cast<int>(rWindow.left),
            static_cast<int>(rWindow.top), static_cast<int>(rWindow.right), static_cast<int>(rWindow.bottom),
            static_cast<int>(nInk));
        fflush(stdout);
        Probe("ime-border", rWindow.left, rWindow.top);
        Probe("ime-fill", rWindow.right - 4, rWindow.bottom - 4);
    }
}

void CDemoSceneEngine::DrawFigures()
{
    // Selection ellipses under two figures, then the four figures.
    CVidMode* pMode = Mode();
    const POINT aFeet[4] = { { 120, 330 }, { 250, 330 }, { 380, 330 }, { 510, 330 } };
    // The ellipses come first so that the figures stand on top of them.
    pMode->DrawEllipse(aFeet[0], SIZE { 18, 6 }, SCREEN, RGB(80, 255, 80));
    pMode->DrawEllipse(aFeet[3], SIZE { 18, 6 }, SCREEN, RGB(255, 255, 80));
    m_pWalker->SetSequence(0);
    // The first figure is behind the pillar: the wall polygon cuts it.
    m_pWalker->Render(CVIDOMN_SURFACE_BACK, aFeet[0].x, aFeet[0].y, SCREEN, &m_wall, 1, 0, -1);
    if (Probing()) {
        // At row 300 the slanted wall spans about x 116 to 127. The first probe therefore lands on
        // the pillar, where the figure must be cut away, and the second just left of it, where the
        // figure must show.
        Probe("wall", 122, 300);
        Probe("figure", 113, 300);
    }
    m_pWalker->Render(CVIDOMN_SURFACE_BACK, aFeet[1].x, aFeet[1].y, SCREEN, NULL, 0,
        CVIDIMG_TRANSLUCENT | CVIDCELL_TRANSLUCENT_SHADOW, 128);
    m_pWalker->Render(CVIDOMN_SURFACE_BACK, aFeet[2].x, aFeet[2].y, SCREEN, NULL, 0,
        CVIDIMG_MIRROR_X | CVIDCELL_TRANSLUCENT_SHADOW, -1);
    m_pRangeWalker->Render(CVIDOMN_SURFACE_BACK, aFeet[3].x, aFeet[3].y, SCREEN, NULL, 0, CVIDCELL_TRANSLUCENT_SHADOW, -1);
}

void CDemoSceneEngine::DrawPrimitives()
{
    CVidMode* pMode = Mode();
    const RECT rPanel = { 20, 380, 620, 460 };
    pMode->DrawRect(rPanel, CVIDOMN_SURFACE_BACK, SCREEN, RGB(230, 200, 120));
    pMode->DrawLine(30, 420, 610, 400, CVIDOMN_SURFACE_BACK, SCREEN, RGB(255, 255, 255));
    pMode->DrawThickLine(30, 440, 610, 450, CVIDOMN_SURFACE_BACK, SCREEN, 3, RGB(255, 140, 40));
    CVidMode::RECTICLEDESC reticle = {};
    reticle.x = 250;
    reticle.y = 330;
    reticle.xAxis = 20;
    reticle.yAxis = 8;
    reticle.xTick = 3;
    reticle.yTick = 3;
    reticle.xOffset = 2;
    reticle.yOffset = 2;
    reticle.xTrim = 2;
    reticle.yTrim = 2;
    pMode->DrawRecticle(reticle, SCREEN, RGB(120, 220, 255));
    // A warm light where the mouse is not: over the second figure, and the visibility cells in a
    // corner.
    if (pMode->BKLock(SCREEN)) {
        pMode->DrawLightingEffect(&pMode->m_SurfaceDesc, POINT { 250, 300 }, SIZE { 60, 40 }, RGB(200, 160, 90),
            RGB(128, 128, 128));
        pMode->BKUnlock();
    }
    RECT rCell;
    // Cells 0 to 3 come from the first visibility surface and 4 to 7 from the second. They run
    // from right to left, 36 pixels apart: cell 0 at x 560, cell 7 at 308.
    for (INT nCell = 0; nCell < 8; nCell++) {
        CVidMode::GetVisibilityCellRect(nCell, &rCell);
        const INT nSource = nCell < 4 ? CVIDOMN_SURFACE_VISIBILITY0 : CVIDOMN_SURFACE_VISIBILITY1;
        g_pTessel->cVideo.cSoftBlt.BltFast(pMode->pSurfaces[CVIDOMN_SURFACE_BACK], static_cast<DWORD>(560 - nCell * 36),
            10, pMode->pSurfaces[nSource], &rCell, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
    }
}

void CDemoSceneEngine::DrawParticles()
{
    CVidMode* pMode = Mode();
    if (!pMode->BKLock(SCREEN)) {
        return;
    }
    // Kind 0 is drawn as lines, 1 as dots and 2 as blobs; the kind is looked up under the
    // particle's own index.
    for (size_t i = 0; i < m_aParticles.size(); i++) {
        const INT nKind = m_aParticleKinds[i];
        pMode->BKRenderParticle(&m_aParticles[i], SCREEN,
            nKind == 0 ? CPARTICLE_DRAW_LINES : nKind == 1 ? CPARTICLE_DRAW_DOTS : CPARTICLE_DRAW_BLOBS, 5);
    }
    pMode->BKUnlock();
}

// Draws one whole frame and shows it. A call without a video mode or back surface returns early
// and does not count as a frame, so PROBE_FRAME counts frames really drawn.
void CDemoSceneEngine::TimerSynchronousUpdate()
{
    CVidMode* pMode = Mode();
    if (pMode == NULL || pMode->pSurfaces == NULL || pMode->pSurfaces[CVIDOMN_SURFACE_BACK] == NULL) {
        return;
    }
    if (!m_bReady) {
        EngineActivated();
    }
    const BOOL bComposing = !g_pTessel->m_cImeUI.GetCompositionText().IsEmpty();
    // Probes run on frame 2 and once more on the first frame with a composition. m_bImeShown is
    // updated only after drawing and then stays TRUE, so later compositions print nothing.
    m_bProbeFrame = m_nFrames == PROBE_FRAME || (bComposing && !m_bImeShown);
    // Later steps cover earlier ones: the background fills the screen, the wall has to be there
    // before the figure that is cut by it, and the particles lie over everything.
    DrawBackground();
    DrawTiles();
    DrawBitmaps();
    DrawWall();
    DrawText();
    DrawFigures();
    DrawPrimitives();
    DrawEditLine();
    DrawParticles();
    m_bImeShown = m_bImeShown || bComposing;
    m_bProbeFrame = FALSE;
    // The flip follows all the probes, since they read the finished pixels from the back surface.
    pMode->Flip(TRUE);
    m_nFrames++;
}

SHORT CDemoSceneEngine::GetNumVirtualKeys()
{
    // Has to match the number of keys set up in m_aKeys; OnKeyDown keeps to the same limit of one.
    return 1;
}

CKeyInfo* CDemoSceneEngine::GetVirtualKeys()
{
    return m_aKeys;
}

BYTE* CDemoSceneEngine::GetVirtualKeysFlags()
{
    return m_aKeyFlags;
}

void CDemoSceneEngine::OnKeyDown(SHORT nKeys)
{
    // The input method's result goes into the text line, as an edit control takes it.
    if (g_pTessel != NULL) {
        CImeUI& ime = g_pTessel->m_cImeUI;
        // Held across both the copy and the clearing of the result, so that text arriving in
        // between cannot be lost.
        CSingleLock lock(&ime.m_critSectIme, TRUE);
        if (!ime.m_strResult.IsEmpty()) {
            m_sEditText += ime.m_strResult;
            ime.m_strResult.Empty();
            // A call that delivers composed text stops here, so its keys cannot also set off the
            // screenshot.
            return;
        }
    }
    for (SHORT i = 0; i < nKeys && i < 1; i++) {
        if (m_aKeyFlags[i] == 'S' && Mode() != NULL) {
            Mode()->RequestPrintScreen();
            printf("demo: a screenshot is written into ScrnShot at the next frame\n");
            fflush(stdout);
        }
    }
}

BOOL CDemoSceneEngine::CheckMouseMove()
{
    return TRUE;
}

BOOL CDemoSceneEngine::CheckMouseLButton()
{
    return TRUE;
}

void CDemoSceneEngine::OnLButtonDown(LONG x, LONG y)
{
    // Before the scene is loaded, or after it is released, a click does nothing and
    // m_bLastChimePlayed keeps its value.
    if (m_pChime == NULL) {
        return;
    }
    m_bLastChimePlayed = m_pChime->PlayAt(static_cast<INT>(x), static_cast<INT>(y), 0, TRUE);
    printf("demo: chime at (%d, %d), pan %d%s\n", static_cast<int>(x), static_cast<int>(y), m_pChime->GetPan(),
        m_bLastChimePlayed ? "" : " (not played)");
    fflush(stdout);
}

// Reads songs.txt from the folder and returns the number of songs given to the mixer. A result of
// 0 means the mixer was left untouched, be it because the file is missing, names no song or names
// too many.
INT CDemoSceneEngine::LoadSongList(CSoundMixer& mixer, const char* szFolder)
{
    std::ifstream list(std::string(szFolder) + "/songs.txt");
    std::vector<std::string> aNames;
    std::string sLine;
    while (std::getline(list, sLine)) {
        std::istringstream words(sLine);
        std::string sName;
        // Only the first word of a line counts, so names cannot contain spaces. Blank lines and
        // lines starting with # are skipped.
        if ((words >> sName) && sName[0] != '#') {
            aNames.push_back(sName);
        }
    }
    // A list over the limit is refused as a whole, not cut short.
    if (aNames.empty() || aNames.size() > static_cast<size_t>(CSOUNDMIXER_MAX_SONGS)) {
        return 0;
    }
    std::vector<const char*> apszNames;
    // The pointers are collected only once aNames is complete: a push_back that moves the strings
    // would leave earlier c_str pointers dangling.
    for (const std::string& sName : aNames) {
        apszNames.push_back(sName.c_str());
    }
    mixer.SetMusicDirectory(szFolder);
    mixer.LoadSongList(static_cast<INT>(apszNames.size()), apszNames.data());
    return static_cast<INT>(apszNames.size());
}
