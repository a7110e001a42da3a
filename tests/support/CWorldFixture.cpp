// CWorldFixture (see the header).
#include "CWorldFixture.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "BamBuilder.h"
#include "CGameTestTessel.h"
#include "CGameArea.h"
#include "COmnara.h"
#include "CVidCell.h"
#include "COmnGame.h"
#include "CVisibilityMap.h"
#include "CScreenWorld.h"
#include "CShellArtGenerator.h"
#include "CTestEngine.h"
#include "CVidOmn.h"
#include "CWedWriter.h"
#include "ChuBuilder.h"
#include "FogReference.h"
#include "UiArt.h"
#include "UiFonts.h"
#include "VideoMemoryCap.h"
#include "dx/DDraw.h"
#include "dx/DDrawTestHooks.h"
#include "stream/CWriteStream.h"
#include "win32/Ini.h"
#include "win32/TestHooks.h"
#include "win32/User.h"
#include "win32/Time.h"

namespace {

// The game's option file, in the game folder (the working directory while the fixture lives).
const char* const GAME_INI = ".\\Tavrel.ini";

std::vector<BYTE> WedFile(const WED_DESC& desc)
{
    CWriteStream out;
    std::string sError;
    EXPECT_TRUE(CWedWriter::Write(desc, out, sError)) << sError;
    return std::vector<BYTE>(out.Data(), out.Data() + out.Size());
}

WED_POLYGON Polygon(std::initializer_list<std::pair<int, int>> aPoints, BYTE nFlags)
{
    WED_POLYGON polygon;
    polygon.nFlags = nFlags;
    for (const auto& p : aPoints) {
        polygon.aVertices.push_back(WED_VERTEX { static_cast<WORD>(p.first), static_cast<WORD>(p.second) });
    }
    return polygon;
}

// Area A: every cell its own tile.
WED_DESC AreaAMap()
{
    WED_DESC desc;
    WED_OVERLAY overlay;
    overlay.nWidth = 32;
    overlay.nHeight = 24;
    overlay.sTileSet = CWorldFixture::AREA_A;
    for (WORD n = 0; n < 32 * 24; n++) {
        WED_TILE tile;
        tile.nFirstIndex = n;
        overlay.aTiles.push_back(tile);
        overlay.aTileIndices.push_back(n);
    }
    desc.aOverlays.push_back(overlay);
    return desc;
}

// DMSMALL's tile set: ground tiles 0-7, animation frames 8-10, stencils 11 (left half lets the
// dither through) and 12 (nothing lets it through), shore tiles 13-15.
const WORD SMALL_STENCIL_LEFT = 11;
const WORD SMALL_STENCIL_NONE = 12;

WED_DESC SmallMap()
{
    WED_DESC desc;
    WED_OVERLAY base;
    base.nWidth = 12;
    base.nHeight = 10;
    base.sTileSet = CWorldFixture::AREA_SMALL;
    // Lookup: entries 0-7 the ground tiles, 8-10 the animation, 11-13 the shore tiles (tiles 13-15:
    // a tile drawn over the pond is never also drawn plain, and shore cells share a tile only with
    // cells of the same stencil, for its VRAM copy holds the form it was first drawn in).
    for (WORD n = 0; n < 11; n++) {
        base.aTileIndices.push_back(n);
    }
    for (WORD n = 13; n < 16; n++) {
        base.aTileIndices.push_back(n);
    }
    for (int y = 0; y < 10; y++) {
        for (int x = 0; x < 12; x++) {
            WED_TILE tile;
            tile.nFirstIndex = static_cast<WORD>((x + 3 * y) % 8); // shared through the lookup
            const bool bPond = x >= 3 && x <= 6 && y >= 4 && y <= 6;
            const bool bWater = x >= 4 && x <= 5 && y == 5;
            if (x == CWorldFixture::SMALL_ANIMATED_X && y == CWorldFixture::SMALL_ANIMATED_Y) {
                tile.nFirstIndex = 8;
                tile.nFrameCount = 3;
                tile.nAnimationSpeed = 2;
            } else if (bWater) {
                tile.nOverlayBits = 0x03; // no base tile, overlay 1
            } else if (bPond) {
                const BOOL bLeft = x == 3 || x == 6;
                tile.nFirstIndex = static_cast<WORD>(bLeft ? 11 + y % 2 : 13);
                tile.nOverlayBits = 0x02;
                tile.nAlternativeTile = static_cast<SHORT>(bLeft ? SMALL_STENCIL_LEFT : SMALL_STENCIL_NONE);
            } else if (x == CWorldFixture::SMALL_BLACK_X && y == CWorldFixture::SMALL_BLACK_Y) {
                tile.nOverlayBits = 0x01; // no base tile and no overlay: black
            } else if (x == 8 && y == 2) {
                // A tiled object in its second state shows its secondary tile.
                tile.nAlternativeTile = 7;
                tile.nStateFlags = 2;
            }
            base.aTiles.push_back(tile);
        }
    }
    desc.aOverlays.push_back(base);
    WED_OVERLAY water;
    water.nWidth = 1;
    water.nHeight = 1;
    water.sTileSet = CWorldFixture::SMALL_WATER;
    WED_TILE frames;
    frames.nFirstIndex = 0;
    frames.nFrameCount = 4;
    water.aTiles.push_back(frames);
    water.aTileIndices = { 0, 1, 2, 3 };
    desc.aOverlays.push_back(water);
    // Three walls: a block, a slanted wall filled by the simple filler, and a wall whose first two
    // vertices are only its (horizontal) base line.
    desc.aWallPolygons.push_back(Polygon({ { 128, 64 }, { 256, 64 }, { 256, 160 }, { 128, 160 } }, 0));
    desc.aWallPolygons.push_back(Polygon({ { 448, 96 }, { 544, 64 }, { 576, 200 }, { 470, 230 } }, 0x08));
    desc.aWallPolygons.push_back(
        Polygon({ { 512, 480 }, { 704, 480 }, { 512, 400 }, { 704, 400 }, { 704, 480 }, { 512, 480 } }, 0x05));
    return desc;
}

TisTile Striped(uint32_t nSeed, int nFrame)
{
    TisTile tile = TisBuilder::Seeded(nSeed);
    for (int y = 0; y < 64; y++) {
        for (int x = 0; x < 64; x++) {
            // A band that moves with the frame, so that each frame differs from the others.
            if ((x + y + 16 * nFrame) % 64 < 8) {
                tile.aPixels[static_cast<size_t>(y) * 64 + x] = static_cast<BYTE>(9 + nFrame);
            }
        }
    }
    return tile;
}

BamBuilder FogSprite()
{
    BamBuilder bam;
    bam.SetRleIndex(0);
    bam.SetPalette(BamBuilder::TestPalette(BamBuilder::ENTRY1_BLACK, 3));
    std::vector<WORD> aFrames;
    for (const std::vector<BYTE>& pixels : FogReference::TestFrames()) {
        BamFrameSpec frame;
        frame.nWidth = 32;
        frame.nHeight = 32;
        frame.aPixels = pixels;
        aFrames.push_back(bam.AddFrame(frame));
    }
    bam.AddSequence(aFrames);
    return bam;
}

std::vector<BYTE> ShellSprite(const char* szKind)
{
    std::vector<BYTE> a;
    std::string sError;
    EXPECT_TRUE(CShellArtGenerator::MakeSprite(szKind, a, sError)) << sError;
    return a;
}

// The layout of CWorldFixture::WorldLayout.
std::vector<BYTE> WorldLayoutBytes(BOOL bSideBars)
{
    ChuBuilder chu;
    CHU_TEXTDISPLAY_DESC text;
    text.sTextFont = UiFonts::MONO13;
    text.sInitialsFont = UiFonts::MONO13;
    text.rgbText = 0xE0E0E0;
    text.rgbInitials = 0x80C0F0;
    CHU_SCROLLBAR_DESC bar;
    bar.sBam = "WSCROLL";
    bar.nFrameUp = 0;
    bar.nFrameUpPressed = 1;
    bar.nFrameDown = 2;
    bar.nFrameDownPressed = 3;
    bar.nFrameTrough = 4;
    bar.nFrameKnob = 5;
    // A bottom panel p pixels high with a text display (and its scroll bar) at the given ids.
    auto Bottom = [&](DWORD nId, WORD nHeight, int nText, int nBar) {
        chu.Panel(nId, 64, static_cast<WORD>(480 - nHeight), 512, nHeight, "WPANEL");
        if (nText >= 0) {
            CHU_TEXTDISPLAY_DESC t = text;
            t.nScrollBarId = nBar >= 0 ? static_cast<DWORD>(nBar) : 0xFFFFFFFFu;
            chu.TextDisplay(static_cast<DWORD>(nText), 8, 6, 484, static_cast<WORD>(nHeight - 12), t);
        }
        if (nBar >= 0) {
            CHU_SCROLLBAR_DESC b = bar;
            b.nTextDisplayId = static_cast<DWORD>(nText);
            chu.ScrollBar(static_cast<DWORD>(nBar), 496, 6, 12, static_cast<WORD>(nHeight - 12), b);
        }
    };
    CHU_BUTTON_DESC button;
    button.sBam = "WSCROLL";
    button.nFramePressed = 1;
    button.nFrameDisabled = 3;
    chu.Panel(0, 0, 0, 64, 480, "WSIDE");
    for (DWORD n = 0; bSideBars && n < 9; n++) {
        chu.Button(n, 4, static_cast<WORD>(4 + 36 * n), 56, 30, button);
    }
    chu.Panel(1, 576, 0, 64, 480, "WSIDE");
    for (DWORD n = 0; bSideBars && n < 6; n++) {
        chu.Button(n, 4, static_cast<WORD>(4 + 70 * n), 56, 60, button);
    }
    chu.Panel(2, 64, 390, 512, 90, "WPANEL");
    chu.Panel(3, 64, 390, 512, 42, "WPANEL");
    Bottom(4, 90, 3, 4);
    Bottom(6, 90, -1, -1);
    Bottom(7, 282, 1, 2);
    Bottom(8, 90, -1, -1);
    Bottom(9, 42, -1, -1);
    Bottom(12, 154, 1, 2);
    Bottom(13, 282, 1, 2);
    Bottom(14, 246, 1, 2);
    Bottom(16, 246, 10, 11);
    Bottom(17, 139, -1, -1);
    Bottom(18, 282, 1, 2);
    Bottom(19, 282, 1, 2);
    Bottom(21, 246, 1, 2);
    Bottom(22, 154, 1, 2);
    Bottom(24, 110, -1, -1);
    chu.Panel(25, 170, 150, 300, 120, "WPANEL");
    chu.Panel(26, 170, 150, 300, 120, "WPANEL");
    chu.Panel(27, 0, 0, 64, 64, "WSIDE");
    chu.Panel(28, 576, 0, 64, 64, "WSIDE");
    Bottom(29, 282, 1, 2);
    Bottom(30, 282, 1, 2);
    Bottom(31, 246, 1, 2);
    return chu.Bytes();
}

// The next nBytes bytes of the back surface's seeded generator into pRow (a buffer of the
// caller's): the loop skips the sanitizers' per-byte checks, which cost the viewport tests more
// than the bytes.
__attribute__((no_sanitize("address", "undefined"))) void WorldFixtureNoiseRow(uint32_t& v, BYTE* pRow, size_t nBytes)
{
    for (size_t x = 0; x < nBytes; x++) {
        v = v * 1103515245u + 12345u;
        pRow[x] = static_cast<BYTE>(v >> 16);
    }
}

} // namespace

std::vector<BYTE> CWorldFixture::WorldLayout(BOOL bSideBars) { return WorldLayoutBytes(bSideBars); }

CWorldFixture::CWorldFixture(const std::string& sArea)
    : m_session(sArea)
    , m_sArea(sArea)
{
    CAreaFixture& area = m_session.Area();
    area.m_bWithoutWED = TRUE; // the tile maps are written here
    if (sArea == AREA_SMALL) {
        area.m_nTilesX = 12;
        area.m_nTilesY = 10;
    } else {
        area.m_nTilesX = 32;
        area.m_nTilesY = 24;
    }
    area.Record().Explored(64 * area.m_nTilesX, 64 * area.m_nTilesY, 0xFF);
}

CWorldFixture::~CWorldFixture()
{
    StopDisplay();
    ReleaseClock();
    if (m_bHooked) {
        // The desktop size, the display's pixel format and video memory: the system's again.
        PlResetDDrawTestHooks();
        PlResetTestHooks();
    }
}

void CWorldFixture::WriteSet()
{
    RecordSetBuilder& set = m_session.Set();
    m_weds[AREA_A] = WedFile(AreaAMap());
    m_weds[AREA_SMALL] = WedFile(SmallMap());
    for (const auto& wed : m_weds) {
        set.Record(wed.first, "WED", wed.second);
    }
    TisBuilder& a = m_tileSets[AREA_A];
    for (uint32_t n = 0; n < 32 * 24; n++) {
        a.Add(TisBuilder::Seeded(1000 + n));
    }
    TisBuilder& small = m_tileSets[AREA_SMALL];
    for (uint32_t n = 0; n < 11; n++) {
        small.Add(TisBuilder::Seeded(5000 + n));
    }
    small.Add(TisBuilder::Stencil(TisBuilder::STENCIL_LEFT_ZERO));
    small.Add(TisBuilder::Stencil(TisBuilder::STENCIL_NO_ZERO));
    for (uint32_t n = 0; n < 3; n++) {
        small.Add(TisBuilder::Seeded(5100 + n));
    }
    TisBuilder& water = m_tileSets[SMALL_WATER];
    for (int n = 0; n < 4; n++) {
        water.Add(Striped(6000, n));
    }
    for (const auto& tis : m_tileSets) {
        set.Record(tis.first, "TIS", tis.second.File());
    }
    set.Record(SMALL_SPRITE, "BAM", SpriteBam().Bam());
    set.Record("FOGOWAR", "BAM", FogSprite().Bam());
    set.Record("CURSORS", "BAM", ShellSprite("cursors"));
    set.Record("CURSARW", "BAM", ShellSprite("cursorArrows"));
    set.Record("TOOLSCRL", "BAM", ShellSprite("scrollCursors"));
    for (const auto& font : UiFonts::All()) {
        set.Record(font.first, "BAM", font.second);
    }
    for (const char* szFont : { "TOOLFONT", "VARNEL", "NORMAL" }) {
        set.Record(szFont, "BAM", UiFonts::Mono13().Bam());
    }
    set.Record("WSCROLL", "BAM", UiArt::ScrollBar().Bam());
    const BYTE aSide[3] = { 60, 50, 40 };
    const BYTE aPanel[3] = { 40, 40, 56 };
    std::vector<BYTE> aMos;
    std::string sError;
    EXPECT_TRUE(CShellArtGenerator::MakeFlatMosaic(64, 480, aSide, aMos, sError)) << sError;
    set.Record("WSIDE", "MOS", aMos);
    EXPECT_TRUE(CShellArtGenerator::MakeFlatMosaic(512, 282, aPanel, aMos, sError)) << sError;
    set.Record("WPANEL", "MOS", aMos);
    set.Record("GUIW", "CHU", WorldLayoutBytes(FALSE));
}

COmnGame& CWorldFixture::Build()
{
    WriteSet();
    // The game's own options, read when the application object is made: the screen size (the
    // desktop reported large enough for a window of it) and a window, not the full screen.
    PlHookSystemMetric(SM_CXFULLSCREEN, 4096);
    PlHookSystemMetric(SM_CYFULLSCREEN, 4096);
    m_bHooked = TRUE;
    WritePrivateProfileString("Program Options", "Resolution", std::to_string(m_nResolution).c_str(), GAME_INI);
    WritePrivateProfileString("Program Options", "Full Screen", "0", GAME_INI);
    return m_session.Build();
}

std::vector<VidRef::Tile> CWorldFixture::Tiles(const std::string& sName) const
{
    std::vector<VidRef::Tile> aTiles;
    const TisBuilder& tis = TileSet(sName);
    for (DWORD n = 0; n < tis.GetTileCount(); n++) {
        const TisTile& t = tis.Tile(n);
        VidRef::Tile tile;
        tile.aPixels.assign(t.aPixels.begin(), t.aPixels.end());
        for (int i = 0; i < 256; i++) {
            tile.palette.push_back(VidRef::Entry { t.aPalette[4 * i], t.aPalette[4 * i + 1], t.aPalette[4 * i + 2],
                t.aPalette[4 * i + 3] });
        }
        aTiles.push_back(tile);
    }
    return aTiles;
}

VidRef::ViewportScene CWorldFixture::ReferenceScene(
    CGameArea& area, EVidFormat eFormat, const VidRef::Rect& rViewPort, const VidRef::Point& ptView)
{
    VidRef::ViewportScene scene;
    scene.display = VidRef::Display(eFormat);
    scene.rViewPort = rViewPort;
    scene.ptView = ptView;
    if (m_wedMaps.count(m_sArea) == 0) {
        std::string sError;
        EXPECT_TRUE(VidRef::ReadWed(WedBytes(m_sArea), m_wedMaps[m_sArea], sError)) << sError;
    }
    const VidRef::WedMap& wed = m_wedMaps[m_sArea];
    scene.pWed = &wed;
    for (size_t n = 0; n < wed.aOverlays.size() && n < 5; n++) {
        const std::string& sSet = wed.aOverlays[n].sTileSet;
        if (m_tileSets.count(sSet) == 0) {
            continue;
        }
        if (m_tiles.count(sSet) == 0) {
            m_tiles[sSet] = Tiles(sSet);
        }
        scene.apLayers[n] = &m_tiles[sSet];
    }
    scene.aVisibility = VisibilityWords(area, scene.nVisWidth, scene.nVisHeight);
    std::unique_ptr<FogReference>& pFog = m_fogs[eFormat];
    if (pFog == nullptr) {
        pFog = std::make_unique<FogReference>(
            FogReference::TestFrames(), BamBuilder::TestPalette(BamBuilder::ENTRY1_BLACK, 3), eFormat);
    }
    scene.pFog = pFog.get();
    return scene;
}

BamBuilder CWorldFixture::SpriteBam()
{
    BamBuilder bam;
    bam.SetRleIndex(0);
    bam.SetPalette(BamBuilder::TestPalette(BamBuilder::ENTRY1_BLACK, 7));
    BamFrameSpec frame;
    frame.nWidth = 40;
    frame.nHeight = 56;
    frame.nCentreX = 20;
    frame.nCentreY = 52;
    // Transparent runs, shadow pixels (blended with the ground) and colours.
    frame.aPixels = BamBuilder::RandomPixels(frame.nWidth, frame.nHeight, 0, 77);
    bam.AddSequence({ bam.AddFrame(frame) });
    return bam;
}

VidRef::Cell CWorldFixture::SpriteReference(COLORREF rgbTint)
{
    const BamBuilder bam = SpriteBam();
    VidRef::Cell cell;
    cell.frame = VidRef::MakeFrame(bam.Frames()[0], bam.GetRleIndex());
    for (const RGBQUAD& q : bam.GetPalette()) {
        cell.palette.push_back(VidRef::Entry { q.rgbBlue, q.rgbGreen, q.rgbRed, q.rgbReserved });
    }
    cell.colors.rgbTint = rgbTint;
    return cell;
}

BOOL CWorldFixture::DrawSprite(COmnara& view, CVidCell& cell, const CPoint& pt, DWORD dwFlags)
{
    const BamBuilder bam = SpriteBam();
    const BamFrameSpec& frame = bam.Frames()[0];
    // The FX rectangle holds the frame with its top-left at the FX surface's origin; the area
    // rectangle it covers is the frame's, placed by its centre at pt.
    RECT rFx = { 0, 0, frame.nWidth, frame.nHeight };
    const CPoint centre(frame.nCentreX, frame.nCentreY);
    const RECT rArea = { pt.x - centre.x, pt.y - centre.y, pt.x - centre.x + frame.nWidth,
        pt.y - centre.y + frame.nHeight };
    if (!view.FXPrep(&rFx, CVIDCELL_FXPREP_COPYFROMBACK, CVIDOMN_SURFACE_BACK, &pt, &centre)) {
        return FALSE;
    }
    if (!view.FXLock(&rFx, dwFlags)) {
        return FALSE;
    }
    const BOOL bRendered = view.FXRender(&cell, centre.x, centre.y, dwFlags, 0);
    view.FXRenderClippingPolys(pt.x, pt.y, 0, &centre, &rArea, 0, dwFlags);
    view.FXUnlock(dwFlags, nullptr, &centre);
    return bRendered && view.BltFromFX(CVIDOMN_SURFACE_BACK, &rFx, pt.x, pt.y, centre.x, centre.y, dwFlags);
}

VidRef::ViewportSprite CWorldFixture::ReferenceSprite(const VidRef::Cell& cell, const CPoint& pt, DWORD dwFlags)
{
    VidRef::ViewportSprite sprite;
    sprite.cell = cell;
    sprite.ptPos = VidRef::Point { pt.x, pt.y };
    const VidRef::Frame& f = cell.frame;
    sprite.rArea = VidRef::Rect { pt.x - f.nCentreX, pt.y - f.nCentreY, pt.x - f.nCentreX + f.nWidth,
        pt.y - f.nCentreY + f.nHeight };
    sprite.dwFlags = dwFlags;
    return sprite;
}

void CWorldFixture::MakeFogBand(CGameArea& area, int nFirstRow)
{
    CVisibilityMap& map = area.m_visibility;
    ASSERT_NE(map.m_pMap, nullptr);
    for (int y = nFirstRow; y < map.m_nHeight; y++) {
        for (int x = 0; x < map.m_nWidth; x++) {
            std::atomic<WORD>& w = map.m_pMap[static_cast<size_t>(y) * map.m_nWidth + x];
            w.store(static_cast<WORD>(w.load() & 0x7FFF));
        }
    }
}

std::vector<uint16_t> CWorldFixture::VisibilityWords(CGameArea& area, int& nWidth, int& nHeight)
{
    CVisibilityMap& map = area.m_visibility;
    nWidth = map.m_nWidth;
    nHeight = map.m_nHeight;
    std::vector<uint16_t> a;
    if (map.m_pMap == nullptr) {
        return a;
    }
    for (int n = 0; n < nWidth * nHeight; n++) {
        a.push_back(map.m_pMap[n].load());
    }
    return a;
}

BOOL CWorldFixture::StartDisplay(EVidFormat eFormat)
{
    StopDisplay();
    m_eFormat = eFormat;
    CGameTestTessel& app = App();
    m_bHooked = TRUE;
    PlDDrawSetRgb555(eFormat == EVidFormat::RGB555);
    // Video memory for the screens of the resolution asked for (the mode's statics may still hold
    // the previous layout's size while the cap is set).
    const DWORD nBytes = static_cast<DWORD>(VidPixelFormat::Of(eFormat).BytesPerPixel());
    DWORD dwMemory = DrawingVideoMemory(static_cast<int>(nBytes));
    const DWORD dwScreen = static_cast<DWORD>(m_nResolution) * static_cast<DWORD>(m_nResolution * 3 / 4) * nBytes;
    const DWORD dwLaidOut = static_cast<DWORD>(CVidMode::SCREENWIDTH) * CVidMode::SCREENHEIGHT * nBytes;
    if (dwScreen > dwLaidOut) {
        dwMemory += 2 * (dwScreen - dwLaidOut);
    }
    PlDDrawCapVideoMemory(dwMemory);
    // The depth is read from the game's options when the mode activates.
    const std::string sBits = std::to_string(VidPixelFormat::Of(eFormat).nBits);
    WritePrivateProfileString("Program Options", "BitsPerPixel", sBits.c_str(), GAME_INI);
    app.m_bFullScreen = 0;
    if (!m_bWindow) {
        if (!app.InitInstance(NULL, 1)) {
            ADD_FAILURE() << "the display did not start";
            return FALSE;
        }
        // No sound: the mixer gives its device back at once.
        app.cSoundMixer.CleanUp();
        m_bWindow = TRUE;
        // Mode 0 comes up under the first recording engine; SelectWorldScreen moves it to the
        // world screen.
        CTestEngine& engine = m_session.Engine(0);
        if (!engine.SelectVideoMode(0)) {
            ADD_FAILURE() << "mode 0 was not selected";
            return FALSE;
        }
        app.SelectEngine(&engine);
    } else {
        // The window stays; the display comes up again in the new format.
        HWND hWnd = app.GetWnd()->GetSafeHwnd();
        CVidMode* pMode = app.cVideo.GetVideoMode(0);
        if (!app.cVideo.Initialize2d(hWnd, FALSE) || pMode == nullptr || !pMode->ActivateVideoMode(NULL, hWnd, FALSE)) {
            ADD_FAILURE() << "the display did not start again";
            return FALSE;
        }
        app.cVideo.cSoftBlt.Init();
    }
    m_bDisplay = TRUE;
    return TRUE;
}

void CWorldFixture::StopDisplay()
{
    if (!m_bDisplay) {
        return;
    }
    CVidMode* pMode = Mode();
    if (pMode != nullptr) {
        pMode->DeactivateVideoMode(NULL);
    }
    App().cVideo.CleanUp();
    m_bDisplay = FALSE;
}

CVidMode* CWorldFixture::Mode() const
{
    return m_bDisplay ? const_cast<SessionFixture&>(m_session).App().GetCurrentVideoMode() : nullptr;
}

VidRef::Image CWorldFixture::BackSurface() const
{
    const int nBpp = VidPixelFormat::Of(m_eFormat).BytesPerPixel();
    CVidOmn* pMode = static_cast<CVidOmn*>(Mode());
    if (pMode == nullptr || pMode->pSurfaces == nullptr || pMode->pSurfaces[CVIDOMN_SURFACE_BACK] == nullptr) {
        ADD_FAILURE() << "no back surface";
        return VidRef::Image();
    }
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    if (!pMode->LockSurface(CVIDOMN_SURFACE_BACK, &desc, NULL)) {
        ADD_FAILURE() << "the back surface did not lock";
        return VidRef::Image();
    }
    VidRef::Image image(static_cast<int>(desc.dwWidth), static_cast<int>(desc.dwHeight), nBpp);
    const BYTE* pRows = static_cast<const BYTE*>(desc.lpSurface);
    for (DWORD y = 0; y < desc.dwHeight; y++) {
        std::memcpy(image.aBytes.data() + static_cast<size_t>(y) * desc.dwWidth * nBpp,
            pRows + static_cast<size_t>(y) * desc.lPitch, static_cast<size_t>(desc.dwWidth) * nBpp);
    }
    pMode->UnLockSurface(CVIDOMN_SURFACE_BACK, desc.lpSurface);
    return image;
}

void CWorldFixture::FillBackSurface(uint32_t nSeed)
{
    CVidOmn* pMode = static_cast<CVidOmn*>(Mode());
    ASSERT_NE(pMode, nullptr);
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    ASSERT_TRUE(pMode->LockSurface(CVIDOMN_SURFACE_BACK, &desc, NULL));
    const size_t nRow = static_cast<size_t>(desc.dwWidth) * VidPixelFormat::Of(m_eFormat).BytesPerPixel();
    uint32_t v = nSeed * 2654435761u + 1;
    // Each row made in a buffer of its own, then copied into the surface (one checked copy a row).
    std::vector<BYTE> aRow(nRow);
    for (DWORD y = 0; y < desc.dwHeight; y++) {
        WorldFixtureNoiseRow(v, aRow.data(), nRow);
        std::memcpy(static_cast<BYTE*>(desc.lpSurface) + static_cast<size_t>(y) * desc.lPitch, aRow.data(), nRow);
    }
    pMode->UnLockSurface(CVIDOMN_SURFACE_BACK, desc.lpSurface);
}

void CWorldFixture::FixClock(DWORD dwNow)
{
    PlFreezeTickCount(TRUE);
    PlSetTickCountOffset(0);
    const DWORD dwStanding = GetTickCount();
    PlSetTickCountOffset(dwNow - dwStanding);
    m_bClockFixed = TRUE;
}

void CWorldFixture::ReleaseClock()
{
    if (!m_bClockFixed) {
        return;
    }
    PlSetTickCountOffset(0);
    PlFreezeTickCount(FALSE);
    m_bClockFixed = FALSE;
}

void CWorldFixture::SelectWorldScreen()
{
    // The session's world screen takes mode 0 and becomes the active engine; its activation
    // rebuilds the tile pool, activates the visible area and sets the pointer.
    CScreenWorld& world = m_session.World();
    if (m_bDisplay) {
        EXPECT_TRUE(world.SelectVideoMode(0));
    }
    App().SelectEngine(&world);
}
