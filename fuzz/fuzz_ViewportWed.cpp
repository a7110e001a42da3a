// Draws any bytes as an area's tile map through the area viewport. The input's first bytes are
// the parameters, the rest the WED. When the record parser accepts the WED, its overlays are
// given tile sets of our own (1 to 300 tiles, some with rain tile sets) and it is attached to the
// viewport of an area through the resource manager; the viewport is set, and 6 frames are drawn
// at view positions, scroll directions, explored maps and world times taken from the input, with
// a screen shake on some of them; then sprites at positions from the input are stamped out by the
// walls (the FX steps) and door outlines are drawn. What must hold:
//   - nothing outside the viewport of the back surface changes (its border is a canary pattern);
//   - nothing crashes, hangs, reads or writes outside memory or overflows (AddressSanitizer,
//     UndefinedBehaviorSanitizer): lookup starts and counts past the tables, tile indexes past the
//     tile set, negative secondaries, counts and speeds of 0, walls of 1 and 2 vertices, vertex
//     indexes past the array, wall groups of 0 x 0, overlays of 65,535 x 65,535, areas one tile
//     wide, views far outside the area;
//   - every VRAM use is given back when the WED is detached (every pool slot free).
// The pool holds 3 slots or 4,800 (input bit), at 16 or 32 bits.
//
// Input: byte 0 flags (bit 0: 32 bits, bit 1: 4,800 slots, bit 2: weather area, bit 3: night
// tiles, bit 4: rain, bit 5: shake), bytes 1-5 the tile set of overlays 0-4, bytes 6-7 the
// viewport's size, then 6 frame records of 8 bytes (x and y as signed 16-bit values, the scroll
// direction, a 16-bit value for the world time and the scroll speed, a byte whose low 6 bits
// scale x and y, bit 6 makes them the view position and bit 7 the scroll destination), then 4
// sprite records of 8 bytes (x, y, height, fill mode, flags). The explored map of every frame is
// read from the WED's bytes. The WED is the rest; shorter inputs are not drawn.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds written by the
// data-set writer.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "CEngine.h"
#include "CGameArea.h"
#include "COmnGame.h"
#include "COmnVRamPool.h"
#include "COmnara.h"
#include "CResWED.h"
#include "CTavrelTessel.h"
#include "CVidOmn.h"
#include "CWedWriter.h"
#include "FuzzRuleSet.h"
#include "FuzzSeeds.h"
#include "FuzzSurface.h"
#include "FuzzTessel.h"
#include "TisBuilder.h"
#include "afx/CSingleLock.h"
#include "stream/CWriteStream.h"

namespace {

const char* const kWed = "FZWED";
const size_t PARAM_BYTES = 8;
const int FRAMES = 6;
const size_t FRAME_BYTES = 8;
const int SPRITES = 4;
const size_t SPRITE_BYTES = 8;
const size_t HEADER_BYTES = PARAM_BYTES + FRAMES * FRAME_BYTES + SPRITES * SPRITE_BYTES;
const LONG BACK_WIDTH = 800;
const LONG BACK_HEIGHT = 600;
const INT MANY_SLOTS = 4800;
const INT FEW_SLOTS = 3;

// The tile sets an overlay may name: their tile counts (a rain set beside some).
struct STileSet {
    const char* szName;
    int nTiles;
    bool bRain;
};
const STileSet kTileSets[] = {
    { "FZT1", 1, false },
    { "FZT2", 2, true },
    { "FZT7", 7, true },
    { "FZT64", 64, false },
    { "FZT300", 300, true },
};
const size_t TILE_SETS = sizeof(kTileSets) / sizeof(kTileSets[0]);

std::vector<BYTE> TileSetFile(int nTiles, uint32_t nSeed)
{
    TisBuilder tis;
    for (int i = 0; i < nTiles; i++) {
        tis.Add(TisBuilder::Seeded(nSeed + static_cast<uint32_t>(i)));
    }
    return tis.File();
}

CFuzzRuleSet& Set()
{
    static CFuzzRuleSet* s_pSet = nullptr;
    if (s_pSet != nullptr) {
        return *s_pSet;
    }
    std::vector<std::pair<std::string, std::vector<BYTE>>> aFiles;
    // The WED's file exists from the start (the scan indexes it); each input rewrites it.
    aFiles.push_back({ std::string(kWed) + ".WED", std::vector<BYTE>(1, 0) });
    uint32_t nSeed = 1;
    for (const STileSet& set : kTileSets) {
        aFiles.push_back({ std::string(set.szName) + ".TIS", TileSetFile(set.nTiles, nSeed) });
        nSeed += 1000;
        if (set.bRain) {
            aFiles.push_back({ std::string(set.szName) + "R.TIS", TileSetFile(set.nTiles, nSeed) });
            nSeed += 1000;
        }
    }
    s_pSet = new CFuzzRuleSet({}, {}, aFiles);
    g_pTavrelTessel->m_pObjectGame = new COmnGame();
    return *s_pSet;
}

// The display: a 2D mode as the active engine's, drawing on memory surfaces of one depth (the
// back surface larger than any viewport, the FX surface, and the VRAM tile surfaces of the pool).
struct SDisplay {
    CVidOmn* pMode = nullptr;
    CEngine* pEngine = nullptr;
    SFuzzDepth depth;
    std::vector<LPDIRECTDRAWSURFACE> aVRam;
};

SDisplay& Display(int nBits)
{
    static SDisplay* s_apDisplays[2] = {};
    SDisplay*& pDisplay = s_apDisplays[nBits == 32 ? 1 : 0];
    if (pDisplay == nullptr) {
        pDisplay = new SDisplay();
        pDisplay->pMode = new CVidOmn();
        pDisplay->pEngine = new CEngine();
        pDisplay->pEngine->pVidMode = pDisplay->pMode;
        pDisplay->depth = FuzzMakeDepth(nBits, BACK_WIDTH, BACK_HEIGHT);
        pDisplay->aVRam.resize(MANY_SLOTS);
        for (LPDIRECTDRAWSURFACE& p : pDisplay->aVRam) {
            p = FuzzMakeSurface(pDisplay->depth.pDraw, 64, 64);
        }
    }
    return *pDisplay;
}

// Reads the parameters; past the end of the input every byte is 0.
class CParams {
public:
    CParams(const uint8_t* pData, size_t nSize)
        : m_pData(pData)
        , m_nSize(std::min(nSize, HEADER_BYTES))
    {
    }
    BYTE Byte(size_t n) const { return n < m_nSize ? m_pData[n] : 0; }
    SHORT Short(size_t n) const { return static_cast<SHORT>(Byte(n) | (Byte(n + 1) << 8)); }

private:
    const uint8_t* m_pData;
    size_t m_nSize;
};

// Gives overlay n of the accepted WED the tile set chosen by the parameters (in the copy that is
// written to the WED's file).
void NameTileSets(std::vector<BYTE>& aWed, CResWED& parsed, const CParams& params)
{
    const DWORD nOverlays = std::min<DWORD>(parsed.GetOverlayCount(), 5);
    for (DWORD n = 0; n < nOverlays; n++) {
        const CWedOverlay overlay = parsed.GetOverlay(static_cast<LONG>(n));
        if (!overlay) {
            continue;
        }
        const size_t nAt = static_cast<size_t>(overlay.GetData() - parsed.m_pData) + 4;
        if (nAt + 8 > aWed.size()) {
            continue;
        }
        char name[8] = {};
        const char* szName = kTileSets[params.Byte(1 + n) % TILE_SETS].szName;
        memcpy(name, szName, std::min<size_t>(strlen(szName), 8));
        memcpy(&aWed[nAt], name, 8);
    }
}

void CheckCanary(const SDisplay& display, const std::vector<BYTE>& aBefore, const RECT& rView, int nBytes)
{
    const std::vector<BYTE> aAfter
        = FuzzSurfaceBytes(display.depth.aSurfaces[CVIDOMN_SURFACE_BACK], BACK_WIDTH, BACK_HEIGHT, nBytes, false);
    // Row by row: the spans left and right of the viewport, whole rows above and below it.
    const LONG nLeft = std::clamp<LONG>(rView.left, 0, BACK_WIDTH);
    const LONG nRight = std::clamp<LONG>(rView.right, nLeft, BACK_WIDTH);
    for (LONG y = 0; y < BACK_HEIGHT; y++) {
        const bool bViewRow = y >= rView.top && y < rView.bottom;
        const LONG aSpans[2][2] = { { 0, bViewRow ? nLeft : BACK_WIDTH }, { bViewRow ? nRight : BACK_WIDTH, BACK_WIDTH } };
        for (const auto& span : aSpans) {
            const size_t nAt = (static_cast<size_t>(y) * BACK_WIDTH + static_cast<size_t>(span[0])) * nBytes;
            const size_t nLength = static_cast<size_t>(span[1] - span[0]) * nBytes;
            if (nLength > 0 && memcmp(&aAfter[nAt], &aBefore[nAt], nLength) != 0) {
                fprintf(stderr, "fuzz_ViewportWed: a pixel of row %ld outside the viewport changed\n",
                    static_cast<long>(y));
                FuzzCheck(false);
            }
        }
    }
}

void Draw(CGameArea& area, CResWED* pWed, const CParams& params, const std::vector<BYTE>& aExplored)
{
    const BYTE nFlags = params.Byte(0);
    const int nBits = (nFlags & 0x01) != 0 ? 32 : 16;
    const int nBytes = nBits / 8;
    SDisplay& display = Display(nBits);
    CVidOmn& mode = *display.pMode;
    FuzzUseSurfaces(g_pTessel, &mode, display.depth, nBits);
    g_pTessel->m_pActiveEngine = display.pEngine;
    mode.m_pVRamSurfaces = display.aVRam.data();
    mode.m_nVRamSurfaces = (nFlags & 0x02) != 0 ? MANY_SLOTS : FEW_SLOTS;

    COmnGame& game = *g_pTavrelTessel->GetObjectGame();
    COmnVRamPool& pool = game.m_cVRamPool;
    FuzzCheck(pool.Init(&mode) != FALSE);

    COmnara& view = area.m_cOmnara;
    WORD wAreaFlags = 0;
    wAreaFlags |= (nFlags & 0x04) != 0 ? 0x04 : 0;
    wAreaFlags |= (nFlags & 0x08) != 0 ? 0x40 : 0;
    if (view.AttachWED(pWed, wAreaFlags, 1)) {
        view.SetVRamPool(&pool);
        view.nTileVariants = 3;
        view.nRainLevel = (nFlags & 0x10) != 0 ? 3 : 0;
        view.nNewRainLevel = view.nRainLevel.load();
        // A viewport from 64 x 64 to 736 x 594 at (32, 3).
        const RECT rView = { 32, 3, 32 + 64 + params.Byte(6) * 672 / 255, 3 + 64 + params.Byte(7) * 530 / 255 };
        view.SetViewPort(rView);
        area.m_visibility.Init(&area);
        if ((nFlags & 0x20) != 0) {
            view.SetScreenShake(1, params.Byte(1), CPoint(params.Byte(2) % 16, params.Byte(3) % 16));
        }
        game.m_worldTime.m_active = 1;
        const std::vector<BYTE> aBefore
            = FuzzSurfaceBytes(display.depth.aSurfaces[CVIDOMN_SURFACE_BACK], BACK_WIDTH, BACK_HEIGHT, nBytes, true);
        for (int f = 0; f < FRAMES; f++) {
            const size_t nAt = PARAM_BYTES + static_cast<size_t>(f) * FRAME_BYTES;
            const INT nScale = 1 + (params.Byte(nAt + 7) & 0x3F);
            const INT x = params.Short(nAt) * nScale;
            const INT y = params.Short(nAt + 2) * nScale;
            const BYTE nDirection = static_cast<BYTE>(params.Byte(nAt + 4) % 10);
            game.m_worldTime.m_gameTime = static_cast<DWORD>(params.Short(nAt + 5)) * 7u;
            if ((params.Byte(nAt + 7) & 0x40) != 0) {
                view.SetViewPosition(x, y, TRUE);
            }
            if ((params.Byte(nAt + 7) & 0x80) != 0) {
                CSingleLock lock(&view.cViewLock, TRUE);
                view.ptScrollDest = CPoint(x, y);
                view.nScrollSpeed = static_cast<SHORT>(params.Short(nAt + 5));
            }
            if (!aExplored.empty()) {
                area.m_visibility.Unmarshal(aExplored.data(), static_cast<DWORD>(aExplored.size()));
            }
            view.Render(&mode, CVIDOMN_SURFACE_BACK, nDirection, &area.m_visibility);
        }
        CheckCanary(display, aBefore, rView, nBytes);

        // Sprites stamped out by the walls in front of them, then door outlines.
        for (int s = 0; s < SPRITES; s++) {
            const size_t nAt = PARAM_BYTES + FRAMES * FRAME_BYTES + static_cast<size_t>(s) * SPRITE_BYTES;
            const CPoint pos(params.Short(nAt) * 4, params.Short(nAt + 2) * 4);
            const CPoint centre(32, 70);
            RECT rFx = { 0, 0, 64, 80 };
            const DWORD dwFx = params.Byte(nAt + 6) & 0x80;
            if (view.FXPrep(&rFx, dwFx, CVIDOMN_SURFACE_BACK, &pos, &centre) && view.FXLock(&rFx, dwFx)) {
                const RECT rSprite = { pos.x - 32, pos.y - 70, pos.x + 32, pos.y + 10 };
                view.FXRenderClippingPolys(pos.x, pos.y, params.Byte(nAt + 4), &centre, &rSprite, params.Byte(nAt + 5),
                    params.Byte(nAt + 6) & 0x7F);
                view.FXUnlock(dwFx, &rFx, &centre);
                view.BltFromFX(CVIDOMN_SURFACE_BACK, &rFx, pos.x, pos.y, centre.x, centre.y, dwFx);
            }
            const CPoint aDoor[] = { pos, CPoint(pos.x + params.Byte(nAt + 4) * 4, pos.y),
                CPoint(pos.x + params.Byte(nAt + 5) * 3, pos.y + params.Byte(nAt + 6) * 3) };
            const RECT rDoor = { pos.x, pos.y, pos.x + 1024, pos.y + 768 };
            view.DrawPolygon(aDoor, static_cast<SHORT>(1 + s % 3), rDoor, RGB(200, 30, 30));
        }
        CheckCanary(display, aBefore, rView, nBytes);
        area.m_visibility.Uninit();
    }
    view.FreeWED();
    for (INT n = 0; n < pool.nSlots; n++) {
        FuzzCheck(pool.GetSlot(n)->nTile == -1);
    }
    pool.Destroy();
    view.bShaking = 0;
}

void AddSeeds(const std::string& sCorpus)
{
    if (sCorpus.empty()) {
        return;
    }
    WED_DESC desc;
    WED_OVERLAY base;
    base.nWidth = 12;
    base.nHeight = 10;
    base.sTileSet = "FZT64";
    for (WORD n = 0; n < 120; n++) {
        WED_TILE tile;
        tile.nFirstIndex = static_cast<WORD>(n % 60);
        tile.nFrameCount = static_cast<WORD>(1 + n % 3);
        tile.nAnimationSpeed = static_cast<BYTE>(n % 4);
        tile.nOverlayBits = static_cast<BYTE>(n % 7 == 0 ? 0x02 : n % 11 == 0 ? 0x03 : n % 13 == 0 ? 0x01 : 0);
        tile.nAlternativeTile = static_cast<SHORT>(n % 7 == 0 ? 61 : -1);
        base.aTiles.push_back(tile);
    }
    for (WORD n = 0; n < 64; n++) {
        base.aTileIndices.push_back(n);
    }
    WED_OVERLAY water;
    water.nWidth = 1;
    water.nHeight = 1;
    water.sTileSet = "FZT7";
    water.aTiles.resize(1);
    water.aTiles[0].nFrameCount = 4;
    water.aTileIndices = { 0, 1, 2, 3 };
    desc.aOverlays = { base, water };
    WED_POLYGON wall;
    wall.aVertices = { { 100, 300 }, { 300, 300 }, { 300, 100 }, { 100, 100 } };
    wall.nFlags = 0x01;
    WED_POLYGON two;
    two.aVertices = { { 400, 400 }, { 500, 450 } };
    WED_POLYGON plain;
    plain.aVertices = { { 500, 100 }, { 700, 120 }, { 650, 300 } };
    desc.aWallPolygons = { wall, two, plain };
    CWriteStream out;
    std::string sError;
    if (!CWedWriter::Write(desc, out, sError)) {
        return;
    }
    std::vector<BYTE> aHeader(HEADER_BYTES, 0);
    aHeader[0] = 0x26;
    aHeader[1] = 3;
    aHeader[2] = 2;
    aHeader[6] = 180;
    aHeader[7] = 160;
    for (int f = 0; f < FRAMES; f++) {
        const size_t nAt = PARAM_BYTES + static_cast<size_t>(f) * FRAME_BYTES;
        aHeader[nAt] = static_cast<BYTE>(f * 13);
        aHeader[nAt + 2] = static_cast<BYTE>(f * 7);
        aHeader[nAt + 4] = static_cast<BYTE>(f % 10);
        aHeader[nAt + 5] = static_cast<BYTE>(f);
        aHeader[nAt + 7] = static_cast<BYTE>(f % 3 == 0 ? 0x41 : f % 3 == 1 ? 0x80 : 0x00);
    }
    for (int s = 0; s < SPRITES; s++) {
        const size_t nAt = PARAM_BYTES + FRAMES * FRAME_BYTES + static_cast<size_t>(s) * SPRITE_BYTES;
        aHeader[nAt] = static_cast<BYTE>(50 + s * 10);
        aHeader[nAt + 2] = static_cast<BYTE>(60 + s * 5);
        aHeader[nAt + 4] = 35;
        aHeader[nAt + 6] = static_cast<BYTE>(s);
    }
    std::vector<BYTE> aSeed = aHeader;
    aSeed.insert(aSeed.end(), out.Data(), out.Data() + out.Size());
    WriteFuzzSeed(sCorpus, "seed-viewport-walls", aSeed);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    Set();
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pInput, size_t nInput)
{
    if (nInput > 0x20000 || nInput <= HEADER_BYTES) {
        return 0;
    }
    CFuzzRuleSet& set = Set();
    const CParams params(pInput, nInput);
    const BYTE* pWedBytes = pInput + HEADER_BYTES;
    const size_t nWed = nInput - HEADER_BYTES;
    std::vector<BYTE> aWed(pWedBytes, pWedBytes + nWed);
    {
        CPlaced<CResWED> parsed(pWedBytes, nWed);
        if (!parsed.Parse()) {
            return 0;
        }
        NameTileSets(aWed, parsed, params);
    }
    // The renamed bytes must still parse (the names are not read by the parser's checks).
    {
        CPlaced<CResWED> renamed(aWed.data(), aWed.size());
        FuzzCheck(renamed.Parse() != FALSE);
    }
    set.WriteFile(std::string(kWed) + ".WED", aWed.data(), aWed.size());

    // The explored map: from the WED's own bytes, so that it varies with the input.
    std::vector<BYTE> aExplored(pWedBytes, pWedBytes + std::min<size_t>(nWed, 4096));

    CDimm& dimm = g_pTessel->cDimm;
    CResWED* pWed = static_cast<CResWED*>(dimm.GetResObject(CResRef(kWed), CResWED::RES_TYPE));
    FuzzCheck(pWed != nullptr);
    pWed->Request();
    CGameArea* pArea = new CGameArea(0);
    pArea->m_pGame = g_pTavrelTessel->GetObjectGame();
    Draw(*pArea, pWed, params, aExplored);
    delete pArea;
    dimm.ReleaseResObject(pWed);
    return 0;
}
