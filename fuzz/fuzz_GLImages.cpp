// Draws any bytes through the OpenGL display's image operations on the recording entry-point table
// (no display, no context): the block walks of the sprite forms and the bitmap row walk compute
// offsets into the staging buffers from file fields, and the font textures index glyph arrays by
// text bytes. What must hold:
//   - nothing reads or writes outside the exactly sized copy of the input, the staging buffers or
//     any other memory (AddressSanitizer), and no arithmetic overflows (UndefinedBehaviourSanitizer);
//   - every draw gives back the demands it took;
//   - every recorded upload stays within a 256 x 256 texture.
//
// Input: byte 0 chooses the form (modulo 5): 0 a BAM through CVidCell::Render3d, RenderBlocks3d
// and FXRender3d; 1 a MOS through CVidMosaic::Render3d; 2 a BMP through CVidBitmap::Render3d; 3 a
// font BAM and a text through CVidFont::Render3d; 4 two tile records (a tile and its stencil) through
// CVidTile::LoadStencilTexture3d, LoadTexture3d and RenderTexture3d. Bytes 1-15 are the drawing parameters
// (see SParams); the rest is the file (for fonts: the text, as long as byte 14 says, then the BAM).
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds made by the test
// fixtures' builders (sprites, mosaics, bitmaps, fonts, tiles).
#include "BamBuilder.h"
#include "BmpBuilder.h"
#include "CEngine.h"
#include "CResBitmap.h"
#include "CResCell.h"
#include "CResMosaic.h"
#include "CResTile.h"
#include "CTessel.h"
#include "CVidBitmap.h"
#include "CVidCell.h"
#include "CVidFont.h"
#include "CVidMode.h"
#include "CVidMosaic.h"
#include "CVidOmn.h"
#include "CVidTile.h"
#include "CVideo.h"
#include "FontBamBuilder.h"
#include "FuzzSeeds.h"
#include "FuzzTessel.h"
#include "MosBuilder.h"
#include "RecordingGL.h"
#include "TisBuilder.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

const size_t PARAM_BYTES = 15;
const WORD MAX_SEQUENCES = 3;
const WORD FRAMES_PER_SEQUENCE = 3;

enum EForm { FORM_BAM, FORM_MOS, FORM_BMP, FORM_FONT, FORM_TIS, FORM_COUNT };

struct SParams {
    INT x;
    INT y;
    RECT rClip; // may reach past the screen
    RECT rLock; // the FX lock of FXRender3d, up to 765 wide
    DWORD dwFlags;
    INT nTransVal;
    BOOL bBackwardsCompatible;
    BOOL bTranslucentShadows;
    BOOL bShadowOn;
    BYTE nAlpha;
    size_t nText;
};

INT Signed16(const BYTE* p)
{
    return static_cast<INT>(static_cast<SHORT>(p[0] | (p[1] << 8)));
}

SParams ReadParams(const BYTE* p)
{
    SParams s;
    s.x = Signed16(p + 0);
    s.y = Signed16(p + 2);
    const LONG l = static_cast<LONG>(p[4]) * 3 - 64;
    const LONG t = static_cast<LONG>(p[5]) * 2 - 32;
    s.rClip = RECT { l, t, l + static_cast<LONG>(p[6]) * 3, t + static_cast<LONG>(p[7]) * 2 };
    s.rLock = RECT { 0, 0, static_cast<LONG>(p[6]) * 3, static_cast<LONG>(p[7]) * 3 };
    s.dwFlags = p[8]
        & (CVIDIMG_TRANSPARENT | CVIDIMG_TRANSLUCENT | CVIDCELL_TRANSLUCENT_SHADOW | CVIDCELL_BRIGHTEST
            | CVIDIMG_MIRROR_X | CVIDIMG_MIRROR_Y);
    if (p[9] & 1) {
        s.dwFlags |= 0x200; // the colour-multiply blend
    }
    s.nTransVal = p[10] == 255 ? 256 : p[10];
    s.bBackwardsCompatible = (p[11] & 1) != 0;
    s.bTranslucentShadows = (p[11] & 2) != 0;
    s.bShadowOn = (p[11] & 4) != 0;
    s.nAlpha = p[12];
    s.nText = std::min<size_t>(p[13], 64);
    return s;
}

// The application object on the OpenGL path, an engine and its display mode (the staging buffers),
// and the recording table in place of the OpenGL library, for the whole run.
struct SWorld {
    CFuzzTessel* pTessel;
    CEngine* pEngine;
    CVidOmn* pMode;
    RecordingGL* pRecorder;
};

SWorld& World()
{
    static SWorld world = [] {
        SWorld w;
        w.pTessel = new CFuzzTessel();
        w.pTessel->cVideo.m_b3dAccelerated = TRUE;
        w.pTessel->cVideo.m_nTextureFormat = GL_RGBA;
        w.pTessel->cVideo.m_nBitsPerPixel = 32;
        w.pMode = new CVidOmn();
        w.pEngine = new CEngine();
        w.pEngine->pVidMode = w.pMode;
        w.pTessel->m_pActiveEngine = w.pEngine;
        w.pRecorder = new RecordingGL();
        return w;
    }();
    return world;
}

// Every recorded upload lies within a 256 x 256 texture and carries the texels it names; the
// record is emptied for the next input.
void CheckUploads()
{
    RecordingGL& rec = *World().pRecorder;
    for (const SGLCall& call : rec.Calls()) {
        if (call.sName == "glTexImage2D") {
            Check(call.aArgs[3] >= 0 && call.aArgs[3] <= 256 && call.aArgs[4] >= 0 && call.aArgs[4] <= 256);
        } else if (call.sName == "glTexSubImage2D") {
            Check(call.aArgs[2] >= 0 && call.aArgs[3] >= 0);
            Check(call.aArgs[2] + call.aArgs[4] <= 256 && call.aArgs[3] + call.aArgs[5] <= 256);
        }
    }
    rec.Clear();
}

void DrawBam(CResCell& res, const SParams& s)
{
    g_bTranslucentShadows = s.bTranslucentShadows;
    const BOOL bHeld = res.Demand() != nullptr;
    CVidCell cell;
    cell.m_cResCell.m_pRes = &res;
    const DWORD nSequences = bHeld ? res.GetSequenceCount() : 0;
    for (DWORD q = 0; q < nSequences && q < MAX_SEQUENCES; q++) {
        const WORD nFrames = res.m_pSequences[q].nFrames;
        for (WORD f = 0; f < nFrames && f < FRAMES_PER_SEQUENCE; f++) {
            if (res.GetFrame(static_cast<WORD>(q), f, FALSE) == nullptr) {
                continue;
            }
            cell.m_bShadowOn = static_cast<BYTE>(s.bShadowOn);
            cell.m_nCurrentSequence = static_cast<WORD>(q);
            cell.m_nCurrentFrame = static_cast<SHORT>(f);
            cell.SetLoop(FALSE);
            cell.m_pFrame = nullptr;
            // The forms that fetch the frame assert when it cannot be fetched, by design. The
            // demand this fetch takes is the one the first draw gives back.
            const LONG nDemands = res.GetDemands();
            if (!cell.GetFrame(FALSE)) {
                continue;
            }
            cell.Render3d(s.x, s.y, s.rClip, NULL, 0, s.dwFlags, s.nTransVal, 0);
            Check(res.GetDemands() == nDemands);
            cell.RenderBlocks3d(s.x, s.y, s.rClip, FALSE, s.dwFlags);
            Check(res.GetDemands() == nDemands);
            cell.FXRender3d(s.x, s.y, s.rLock, s.rClip, FALSE, s.dwFlags, FALSE);
            Check(res.GetDemands() == nDemands);
            CheckUploads();
        }
    }
    cell.m_pFrame = nullptr;
    cell.m_cResCell.m_pRes = nullptr;
    if (bHeld) {
        res.Release();
    }
}

void DrawMos(CResMosaic& res, const SParams& s)
{
    CVidMosaic mosaic;
    mosaic.SetRes(&res);
    const LONG nDemands = res.GetDemands();
    const RECT rSrc = { 0, 0, s.rLock.right, s.rLock.bottom };
    mosaic.Render3d(s.x, s.y, rSrc, s.rClip, s.dwFlags, FALSE);
    Check(res.GetDemands() == nDemands);
    mosaic.SetRes(nullptr);
    CheckUploads();
}

void DrawBmp(CResBitmap& res, const SParams& s)
{
    CVidBitmap bitmap;
    bitmap.SetRes(&res);
    const LONG nDemands = res.GetDemands();
    bitmap.Render3d(s.x, s.y, CRect(s.rClip), s.dwFlags, FALSE);
    Check(res.GetDemands() == nDemands);
    bitmap.SetRes(nullptr);
    CheckUploads();
}

void DrawFont(CResCell& res, const std::string& sText, const SParams& s)
{
    // Copied tables make the kind trust a table offset (past the bytes it stops the program, by
    // design): the fuzzed BAM is read as one with a BAH beside it.
    res.m_bCopyTables = FALSE;
    CVidFont font;
    font.m_cResCell.m_pRes = &res;
    const CString text(sText.data(), static_cast<int>(sText.size()));
    for (int nPass = 0; nPass < 2; nPass++) {
        if (nPass == 1) {
            font.SetColor(RGB(255, 200, 0), RGB(0, 0, 64), TRUE);
        }
        const LONG nDemands = res.GetDemands();
        font.Render3d(text, s.x, s.y, &s.rClip, s.dwFlags & CVIDIMG_TRANSLUCENT, FALSE);
        Check(res.GetDemands() == nDemands);
        CheckUploads();
    }
    font.m_cResCell.m_pRes = nullptr;
}

// Two tile records: the tile and its stencil (a short record is given as it is: the OpenGL forms
// answer FALSE for missing tile data).
void DrawTiles(const BYTE* pData, size_t nSize, const SParams& s)
{
    const size_t nRecord = CResTile::TILE_RECORD_SIZE;
    const size_t nFirst = std::min(nSize, nRecord);
    CPlaced<CResTile> tile(pData, nFirst);
    CPlaced<CResTile> stencil(pData + nFirst, nSize - nFirst);
    tile.MarkLoaded();
    stencil.MarkLoaded();
    CVidTile vidTile(&tile);
    // Pool names 8 and up, and the work texture 2.
    const DWORD nTexture = (s.nAlpha & 4) ? 2 : 8 + (s.nAlpha % 4);
    vidTile.LoadStencilTexture3d(nTexture, &stencil, s.dwFlags & CVIDIMG_TRANSPARENT, s.nAlpha);
    CheckUploads();
    vidTile.LoadTexture3d(nTexture, s.dwFlags & CVIDIMG_TRANSPARENT, s.nAlpha);
    vidTile.RenderTexture3d(nTexture, s.rClip, s.x, s.y, s.dwFlags & CVIDIMG_TRANSLUCENT);
    Check(tile.GetDemands() == 0 && stencil.GetDemands() == 0);
    CheckUploads();
}

void AddSeed(const std::string& sCorpus, const std::string& sName, EForm eForm, const BYTE* pParams,
    const std::vector<BYTE>& aFile, const std::string& sText = std::string())
{
    std::vector<BYTE> a(1, static_cast<BYTE>(eForm));
    a.insert(a.end(), pParams, pParams + PARAM_BYTES);
    a[1 + 13] = static_cast<BYTE>(sText.size());
    a.insert(a.end(), sText.begin(), sText.end());
    a.insert(a.end(), aFile.begin(), aFile.end());
    WriteFuzzSeed(sCorpus, "seed-" + sName, a);
}

void AddSeeds(const std::string& sCorpus)
{
    // Centre (100, 80); clip (-4, 8)-(596, 408); lock 600 x 600; translucent at 128.
    const BYTE aParams[PARAM_BYTES]
        = { 100, 0, 80, 0, 20, 20, 200, 200, CVIDIMG_TRANSLUCENT, 0, 128, 0x06, 128, 0, 0 };
    // Mirrored, brightest, transparent, "Backwards Compatible 3d", a clip reaching past the screen.
    const BYTE aParams2[PARAM_BYTES] = { 0x30, 0x02, 0xF0, 0x01, 250, 250, 255, 255,
        CVIDIMG_TRANSPARENT | CVIDCELL_BRIGHTEST | CVIDIMG_MIRROR_X, 1, 0, 0x05, 255, 0, 0 };
    const std::pair<const char*, BamBuilder> bams[]
        = { { "sprite", BamBuilder::Sprite() }, { "wide", BamBuilder::Wide() },
              { "empty", BamBuilder::Empty() }, { "pointer", BamBuilder::Pointer() } };
    for (const auto& [szName, bam] : bams) {
        AddSeed(sCorpus, std::string("bam-") + szName + "-a", FORM_BAM, aParams, bam.Bam());
        AddSeed(sCorpus, std::string("bam-") + szName + "-b", FORM_BAM, aParams2, bam.Bam());
    }
    AddSeed(sCorpus, "mos-m650", FORM_MOS, aParams, MosBuilder::M650().Bytes());
    AddSeed(sCorpus, "mos-small", FORM_MOS, aParams2, MosBuilder(130, 70, 64, 9).Bytes());
    AddSeed(sCorpus, "bmp-8", FORM_BMP, aParams, BmpSpec::Seeded8(300, 40, 3).Bytes());
    AddSeed(sCorpus, "bmp-24", FORM_BMP, aParams2, BmpSpec::Seeded24(5, 7, 4).Bytes());
    AddSeed(sCorpus, "bmp-4", FORM_BMP, aParams, BmpSpec::Seeded4(20, 10, 5).Bytes());
    AddSeed(sCorpus, "font-box", FORM_FONT, aParams, FontBamBuilder::Box().Bam(), "Box text 0123");
    AddSeed(sCorpus, "font-fixed", FORM_FONT, aParams2, FontBamBuilder::Fixed().Bam(),
        std::string("A\xFF"
                    "B",
            3));
    TisBuilder tis;
    tis.Add(TisBuilder::Seeded(7));
    tis.Add(TisBuilder::Stencil(TisBuilder::STENCIL_LEFT_ZERO));
    const std::vector<BYTE> aTis = tis.File();
    const size_t nRecords = 2 * static_cast<size_t>(CResTile::TILE_RECORD_SIZE);
    if (aTis.size() >= nRecords) {
        AddSeed(sCorpus, "tis-pair", FORM_TIS, aParams, std::vector<BYTE>(aTis.end() - nRecords, aTis.end()));
        AddSeed(sCorpus, "tis-short", FORM_TIS, aParams2,
            std::vector<BYTE>(aTis.end() - nRecords, aTis.end() - 100));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    World();
    const std::string sCorpus = FuzzCorpusFolder(*pArgc, *pArgv);
    if (!sCorpus.empty()) {
        AddSeeds(sCorpus);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pInput, size_t nInput)
{
    if (nInput < 1 + PARAM_BYTES || nInput > 0x80000) {
        return 0;
    }
    SWorld& world = World();
    const EForm eForm = static_cast<EForm>(pInput[0] % FORM_COUNT);
    const SParams s = ReadParams(pInput + 1);
    world.pTessel->cVideo.m_bBackwardsCompatible3d = s.bBackwardsCompatible;
    const BYTE* pData = pInput + 1 + PARAM_BYTES;
    size_t nSize = nInput - 1 - PARAM_BYTES;
    switch (eForm) {
    case FORM_BAM: {
        // The kept assertion on the game's own files (a table offset not below the size).
        if (nSize >= 24 && memcmp(pData, "BAM V1  ", 8) == 0) {
            const DWORD nTable
                = pData[12] | (pData[13] << 8) | (pData[14] << 16) | (static_cast<DWORD>(pData[15]) << 24);
            if (!(nTable < nSize)) {
                return 0;
            }
        }
        CPlaced<CResCell> res(pData, nSize);
        if (!res.Parse()) {
            return 0;
        }
        res.MarkLoaded();
        DrawBam(res, s);
        break;
    }
    case FORM_MOS: {
        CPlaced<CResMosaic> res(pData, nSize);
        res.MarkLoaded();
        DrawMos(res, s);
        break;
    }
    case FORM_BMP: {
        CPlaced<CResBitmap> res(pData, nSize);
        res.MarkLoaded();
        DrawBmp(res, s);
        break;
    }
    case FORM_FONT: {
        const size_t nText = std::min(s.nText, nSize);
        std::string sText(reinterpret_cast<const char*>(pData), nText);
        sText = sText.substr(0, sText.find('\0'));
        CPlaced<CResCell> res(pData + nText, nSize - nText);
        res.MarkLoaded();
        DrawFont(res, sText, s);
        break;
    }
    default:
        DrawTiles(pData, nSize, s);
        break;
    }
    world.pRecorder->Clear();
    return 0;
}
