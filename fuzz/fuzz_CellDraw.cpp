// Draws any bytes as a sprite cell (BAM) through every pixel writer and drawing form at 16 bits
// (5-6-5), 24 and 32 bits, into memory with canary borders. What must hold:
//   - the FX writers (plain, shadow, brightest, translucent, the 24/32-bit half writer) write
//     nothing outside the frame's box;
//   - the clipped writers (16, 24, 32 bits, the 32-bit alpha form for plain frames) write nothing
//     outside the clip rectangle;
//   - the FX form (CVidCell::FXRender) into the mode's FX lock writes nothing outside the locked
//     area, and a frame whose box does not lie inside it answers FALSE with nothing written;
//   - the memory form (CVidCell::Render into locked memory) writes nothing outside the clip;
//   - nothing reads outside the exactly sized copy of the input (AddressSanitizer) and no
//     arithmetic overflows (UndefinedBehaviourSanitizer).
//
// Input: byte 0 is the mode: bit 0 set = raw decoding, where the frame is described directly
// (width and height up to 300, the run-length index, plain or encoded, the stream) and wrapped
// into a one-frame BAM; clear = the rest after the parameters is the BAM file itself. Bytes 1-12
// are the drawing parameters (see SParams). The forms that fetch the frame themselves are called
// only after CVidCell::GetFrame succeeded, since a frame that cannot be fetched is an assertion of
// the FX form by design. Each input draws at most MAX_FRAMES frames, so that the fuzzer gets
// through many inputs; the frames of one file are reached by inputs with fewer sequences first.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds built by the test
// fixtures' sprite builder: the named test sprites and a raw stream crossing rows.
#include "BamBuilder.h"
#include "CEngine.h"
#include "CResCell.h"
#include "CTessel.h"
#include "CVidCell.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "CVidPalette.h"
#include "CVideo.h"
#include "FuzzSeeds.h"
#include "FuzzTessel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const int BORDER = 4; // canary pixels around every drawing area
const BYTE CANARY = 0xC5;
const int SURFACE_WIDTH = 96; // the memory form's surface
const int SURFACE_HEIGHT = 80;
const int FX_WIDTH = 128; // the FX lock of the FX form
const int FX_HEIGHT = 100;
const size_t PARAM_BYTES = 12;
// Per input: the frames drawn (at most FRAMES_PER_SEQUENCE of each sequence), and the size up to
// which a frame also goes through the FX writers directly (an area of its own size; wide and tall
// frames up to 2048 pixels stay in). The other forms draw into areas of fixed size.
const int MAX_FRAMES = 8;
const WORD FRAMES_PER_SEQUENCE = 4;
const DWORD MAX_DIRECT_PIXELS = 160 * 160;

struct SParams {
    DWORD dwFlags; // render and palette flags
    INT nTransVal; // 0..256
    BOOL bShadowOn;
    BOOL bDouble;
    BOOL bTranslucentShadows;
    BOOL bAlphaMode; // the 32-bit clipped writer's alpha form (plain frames only)
    INT x; // position of the frame's centre (FX and memory forms)
    INT y;
    POINT ptSource;
    RECT rClip; // inside the memory form's surface
};

SParams ReadParams(const BYTE* p)
{
    static const DWORD PALETTE_FLAGS[8]
        = { CVIDPALETTE_GREY, CVIDPALETTE_SEPIA, CVIDPALETTE_TINT, CVIDPALETTE_LIGHTEN, CVIDPALETTE_ADD,
              CVIDPALETTE_DARK_TRANSPARENT, CVIDPALETTE_KEY_IF_GREEN, CVIDPALETTE_NO_KEY };
    SParams params;
    params.dwFlags = p[0]
        & (CVIDIMG_TRANSLUCENT | CVIDCELL_TRANSLUCENT_SHADOW | CVIDCELL_BRIGHTEST | CVIDIMG_MIRROR_X
            | CVIDIMG_MIRROR_Y);
    if ((params.dwFlags & CVIDIMG_TRANSLUCENT) && (params.dwFlags & CVIDCELL_BRIGHTEST)) {
        params.dwFlags &= ~static_cast<DWORD>(CVIDCELL_BRIGHTEST); // an assertion of the FX form
    }
    for (int i = 0; i < 8; i++) {
        if (p[1] & (1u << i)) {
            params.dwFlags |= PALETTE_FLAGS[i];
        }
    }
    params.nTransVal = p[2] == 255 ? 256 : p[2];
    params.bShadowOn = (p[3] & 1) != 0;
    params.bDouble = (p[3] & 2) != 0;
    params.bTranslucentShadows = (p[3] & 4) != 0;
    params.bAlphaMode = (p[3] & 8) != 0;
    params.x = static_cast<signed char>(p[4]) * 2;
    params.y = static_cast<signed char>(p[5]) * 2;
    params.ptSource = POINT { p[6], p[7] };
    LONG l = p[8] % (SURFACE_WIDTH + 1);
    LONG t = p[9] % (SURFACE_HEIGHT + 1);
    LONG r = p[10] % (SURFACE_WIDTH + 1);
    LONG b = p[11] % (SURFACE_HEIGHT + 1);
    params.rClip = RECT { l < r ? l : r, t < b ? t : b, l < r ? r : l, t < b ? b : t };
    return params;
}

// The canary bytes: byte i of an area starts as CANARY + 7 i (mod 256), a pattern of period 256,
// so that a row written one place off shows. Pattern() + (i mod 256) holds the bytes from i on,
// for a run of up to MAX_ROW_BYTES.
const size_t MAX_ROW_BYTES = (2048 + 2 * BORDER) * 4;

const BYTE* Pattern()
{
    static const std::vector<BYTE> aPattern = [] {
        std::vector<BYTE> a(256 + MAX_ROW_BYTES);
        for (size_t k = 0; k < a.size(); k++) {
            a[k] = static_cast<BYTE>(CANARY + k * 7);
        }
        return a;
    }();
    return aPattern.data();
}

// A drawing area of w x h pixels (w at most 2048) with a canary border, in a buffer of exactly its
// size (AddressSanitizer sees a write past it); Origin() is pixel (0, 0).
class CArea {
public:
    CArea(int nWidth, int nHeight, int nBytes)
        : m_nWidth(nWidth)
        , m_nHeight(nHeight)
        , m_nBytes(nBytes)
        , m_lPitch(static_cast<LONG>((nWidth + 2 * BORDER) * nBytes))
        , m_nSize(static_cast<size_t>(m_lPitch) * (nHeight + 2 * BORDER))
        , m_pBytes(new BYTE[m_nSize])
    {
        for (size_t i = 0; i < m_nSize; i += static_cast<size_t>(m_lPitch)) {
            memcpy(&m_pBytes[i], Pattern() + i % 256, static_cast<size_t>(m_lPitch));
        }
    }
    BYTE* Origin() { return m_pBytes.get() + static_cast<size_t>(BORDER) * m_lPitch + BORDER * m_nBytes; }
    LONG Pitch() const { return m_lPitch; }
    // Every byte outside the rectangle (area coordinates, right and bottom exclusive) as it was:
    // whole rows above and below it, the parts left and right of it on its rows.
    bool UnchangedOutside(LONG left, LONG top, LONG right, LONG bottom) const
    {
        const LONG nLeft = std::clamp<LONG>(left, -BORDER, m_nWidth + BORDER);
        const LONG nRight = std::clamp<LONG>(right, nLeft, m_nWidth + BORDER);
        const LONG nTop = std::clamp<LONG>(top, -BORDER, m_nHeight + BORDER);
        const LONG nBottom = std::clamp<LONG>(bottom, nTop, m_nHeight + BORDER);
        const bool bEmpty = nLeft >= nRight || nTop >= nBottom;
        for (LONG y = -BORDER; y < m_nHeight + BORDER; y++) {
            if (bEmpty || y < nTop || y >= nBottom) {
                if (!Same(y, -BORDER, m_nWidth + BORDER)) {
                    return false;
                }
            } else if (!Same(y, -BORDER, nLeft) || !Same(y, nRight, m_nWidth + BORDER)) {
                return false;
            }
        }
        return true;
    }

private:
    // Pixels x0 (inclusive) to x1 (exclusive) of row y as they were.
    bool Same(LONG y, LONG x0, LONG x1) const
    {
        if (x0 >= x1) {
            return true;
        }
        const size_t i = static_cast<size_t>(y + BORDER) * m_lPitch + static_cast<size_t>(x0 + BORDER) * m_nBytes;
        return memcmp(&m_pBytes[i], Pattern() + i % 256, static_cast<size_t>(x1 - x0) * m_nBytes) == 0;
    }

    int m_nWidth;
    int m_nHeight;
    int m_nBytes;
    LONG m_lPitch;
    size_t m_nSize;
    std::unique_ptr<BYTE[]> m_pBytes;
};

// The application object, an engine and its 2D display mode, without surfaces: the writers read
// the mode's pixel format and key, the FX form its lock descriptor.
struct SWorld {
    CFuzzTessel* pTessel;
    CEngine* pEngine;
    CVidOmn* pMode;
};

SWorld& World()
{
    static SWorld world = [] {
        SWorld w;
        w.pTessel = new CFuzzTessel();
        w.pMode = new CVidOmn();
        w.pEngine = new CEngine();
        w.pEngine->pVidMode = w.pMode;
        w.pTessel->m_pActiveEngine = w.pEngine;
        return w;
    }();
    return world;
}

void SetDepth(int nBits)
{
    SWorld& world = World();
    DDPIXELFORMAT format;
    memset(&format, 0, sizeof(format));
    format.dwSize = sizeof(format);
    format.dwRGBBitCount = static_cast<DWORD>(nBits);
    if (nBits == 16) {
        format.dwRBitMask = 0xF800;
        format.dwGBitMask = 0x07E0;
        format.dwBBitMask = 0x001F;
    } else {
        format.dwRBitMask = 0xFF0000;
        format.dwGBitMask = 0x00FF00;
        format.dwBBitMask = 0x0000FF;
    }
    world.pMode->SetPixelFormat(format);
    world.pMode->m_dwColorKey = world.pMode->m_dwGBitMask;
    world.pTessel->cVideo.m_nBitsPerPixel = static_cast<WORD>(nBits);
}

// The FX writers of the depth straight into an area of exactly the frame's size.
void DrawFxWriters(CVidCell& cell, int nBits, const SParams& params)
{
    const BAMFRAMEENTRY* pFrame = cell.m_pFrame;
    const DWORD w = pFrame->nWidth;
    const DWORD h = pFrame->nHeight;
    if (static_cast<ULONGLONG>(w) * h > MAX_DIRECT_PIXELS || w > 2048 || h > 2048) {
        return;
    }
    // One area for the five writers: each may leave anything inside the box, which is only the
    // next one's background.
    CArea area(static_cast<int>(w), static_cast<int>(h), nBits / 8);
    for (int nWriter = 0; nWriter < 5; nWriter++) {
        void* p = area.Origin();
        const LONG lPitch = area.Pitch();
        const DWORD f = params.dwFlags;
        const INT t = params.nTransVal;
        if (nBits == 16) {
            switch (nWriter) {
            case 0:
                cell.Render16(p, lPitch, f);
                break;
            case 1:
                cell.RenderShadow16(p, lPitch, f);
                break;
            case 2:
                cell.RenderBrightest16(p, lPitch, f);
                break;
            case 3:
                cell.RenderTranslucent16(p, lPitch, f, t);
                break;
            default:
                break;
            }
        } else if (nBits == 24) {
            switch (nWriter) {
            case 0:
                cell.RenderFX24(p, lPitch, f);
                break;
            case 1:
                cell.RenderFXShadow24(p, lPitch, f);
                break;
            case 2:
                cell.RenderFXBrightest24(p, lPitch, f);
                break;
            case 3:
                cell.RenderFXTranslucent24(p, lPitch, f, t);
                break;
            default:
                cell.RenderFXHalf24(p, lPitch, f);
                break;
            }
        } else {
            switch (nWriter) {
            case 0:
                cell.RenderFX32(p, lPitch, f, 255);
                break;
            case 1:
                cell.RenderFXShadow32(p, lPitch, f);
                break;
            case 2:
                cell.RenderFXBrightest32(p, lPitch, f);
                break;
            case 3:
                cell.RenderFXTranslucent32(p, lPitch, f, t);
                break;
            default:
                cell.RenderFXHalf32(p, lPitch, f);
                break;
            }
        }
        Check(area.UnchangedOutside(0, 0, static_cast<LONG>(w), static_cast<LONG>(h)));
    }
}

// The clipped writer of the depth into the surface, frame top-left at the centre position.
void DrawClippedWriter(CVidCell& cell, CResCell& res, int nBits, const SParams& params)
{
    CArea area(SURFACE_WIDTH, SURFACE_HEIGHT, nBits / 8);
    cell.RealizePalette(params.dwFlags);
    const POINT ptPos = { params.x, params.y };
    const RECT& r = params.rClip;
    if (nBits == 16) {
        cell.RenderClipped16(area.Origin(), area.Pitch(), &ptPos, &r, params.dwFlags, &params.ptSource);
    } else if (nBits == 24) {
        cell.RenderDirect24(area.Origin(), area.Pitch(), &ptPos, &r, nullptr, &params.ptSource);
    } else {
        // The alpha form asserts on run-length encoded frames by design.
        const BOOL bAlpha = params.bAlphaMode && !res.IsFrameCompressed(cell.m_pFrame, cell.m_bDoubleSize);
        cell.RenderDirect32(area.Origin(), area.Pitch(), &ptPos, &r, nullptr, &params.ptSource, bAlpha);
    }
    Check(area.UnchangedOutside(r.left, r.top, r.right, r.bottom));
}

// The FX form into the mode's FX lock (an area of FX_WIDTH x FX_HEIGHT).
void DrawFxForm(CVidCell& cell, int nBits, const SParams& params)
{
    CVidOmn& mode = *World().pMode;
    CArea area(FX_WIDTH, FX_HEIGHT, nBits / 8);
    memset(&mode.m_SurfaceDesc, 0, sizeof(mode.m_SurfaceDesc));
    mode.m_SurfaceDesc.dwSize = sizeof(mode.m_SurfaceDesc);
    mode.m_SurfaceDesc.dwWidth = FX_WIDTH;
    mode.m_SurfaceDesc.dwHeight = FX_HEIGHT;
    mode.m_SurfaceDesc.lPitch = area.Pitch();
    mode.m_SurfaceDesc.lpSurface = area.Origin();
    mode.m_SurfaceDesc.rcLocked = RECT { 0, 0, FX_WIDTH, FX_HEIGHT };
    mode.m_rLock = mode.m_SurfaceDesc.rcLocked;
    if (!cell.GetFrame(FALSE)) {
        mode.m_SurfaceDesc.lpSurface = nullptr;
        return;
    }
    const LONGLONG left = static_cast<LONGLONG>(params.x) - cell.m_pFrame->nCenterX;
    const LONGLONG top = static_cast<LONGLONG>(params.y) - cell.m_pFrame->nCenterY;
    const bool bInside = left >= 0 && top >= 0 && left + cell.m_pFrame->nWidth <= FX_WIDTH
        && top + cell.m_pFrame->nHeight <= FX_HEIGHT;
    const BOOL bResult
        = cell.FXRender(area.Origin(), area.Pitch(), params.x, params.y, params.dwFlags, params.nTransVal);
    Check(bInside || !bResult);
    Check(bInside ? area.UnchangedOutside(0, 0, FX_WIDTH, FX_HEIGHT) : area.UnchangedOutside(0, 0, 0, 0));
    mode.m_SurfaceDesc.lpSurface = nullptr;
}

// The memory form into the surface within the clip.
void DrawMemoryForm(CVidCell& cell, int nBits, const SParams& params)
{
    CArea area(SURFACE_WIDTH, SURFACE_HEIGHT, nBits / 8);
    if (!cell.GetFrame(FALSE)) {
        return;
    }
    cell.RealizePalette(params.dwFlags);
    const RECT& r = params.rClip;
    cell.Render(area.Origin(), area.Pitch(), params.x, params.y, &r, FALSE, params.dwFlags, &params.ptSource);
    Check(area.UnchangedOutside(r.left, r.top, r.right, r.bottom));
}

void DrawAll(CResCell& res, const SParams& params)
{
    g_bTranslucentShadows = params.bTranslucentShadows;
    // One demand held over the whole draw, so that the forms' own demand and release do not
    // forget the parse between frames.
    const BOOL bHeld = res.Demand() != nullptr;
    CVidCell cell;
    cell.m_cResCell.m_pRes = &res;
    const DWORD nSequences = res.GetSequenceCount();
    int nDrawn = 0;
    for (DWORD s = 0; s < nSequences && nDrawn < MAX_FRAMES; s++) {
        const WORD nFrames = res.m_pSequences[s].nFrames;
        for (WORD f = 0; f < nFrames && f < FRAMES_PER_SEQUENCE && nDrawn < MAX_FRAMES; f++) {
            const BAMFRAMEENTRY* pFrame = res.GetFrame(static_cast<WORD>(s), f, FALSE);
            if (pFrame == nullptr) {
                continue;
            }
            nDrawn++;
            // Doubled frames decode into the video object's buffer: small ones only.
            const BOOL bDouble = params.bDouble && pFrame->nWidth <= 256 && pFrame->nHeight <= 256;
            for (int nBits : { 16, 24, 32 }) {
                SetDepth(nBits);
                cell.m_bShadowOn = static_cast<BYTE>(params.bShadowOn);
                cell.m_bDoubleSize = bDouble;
                cell.m_pFrame = res.GetFrame(static_cast<WORD>(s), f, bDouble);
                DrawFxWriters(cell, nBits, params);
                DrawClippedWriter(cell, res, nBits, params);
                cell.m_pFrame = nullptr;
                cell.m_nCurrentSequence = static_cast<WORD>(s);
                cell.m_nCurrentFrame = static_cast<SHORT>(f);
                cell.SetLoop(FALSE);
                DrawFxForm(cell, nBits, params);
                DrawMemoryForm(cell, nBits, params);
                cell.m_pFrame = nullptr;
            }
        }
    }
    cell.m_cResCell.m_pRes = nullptr;
    if (bHeld) {
        res.Release();
    }
    g_pTessel->cVideo.FreeDoubleSizeData();
}

void Put16(std::vector<BYTE>& a, DWORD n)
{
    a.push_back(static_cast<BYTE>(n));
    a.push_back(static_cast<BYTE>(n >> 8));
}

void Put32(std::vector<BYTE>& a, DWORD n)
{
    Put16(a, n & 0xFFFF);
    Put16(a, n >> 16);
}

// A one-frame BAM around a raw frame description: width (2 bytes), height (2), run-length index,
// plain flag, centre x, centre y (signed bytes), then the stored pixels.
std::vector<BYTE> WrapRaw(const BYTE* p, size_t n)
{
    if (n < 8) {
        return {};
    }
    const DWORD w = (p[0] | (p[1] << 8)) % 301;
    const DWORD h = (p[2] | (p[3] << 8)) % 301;
    const BYTE nRle = p[4];
    const BOOL bPlain = (p[5] & 1) != 0;
    std::vector<BYTE> a;
    const char* szSig = "BAM V1  ";
    a.insert(a.end(), szSig, szSig + 8);
    Put16(a, 1); // frames
    a.push_back(1); // sequences
    a.push_back(nRle);
    Put32(a, 24); // frame entries
    Put32(a, 24 + 12 + 4); // palette
    Put32(a, 24 + 12 + 4 + 1024); // lookup table
    Put16(a, w);
    Put16(a, h);
    Put16(a, static_cast<WORD>(static_cast<signed char>(p[6])));
    Put16(a, static_cast<WORD>(static_cast<signed char>(p[7])));
    Put32(a, (24 + 12 + 4 + 1024 + 2) | (bPlain ? BAM_FRAME_PLAIN : 0));
    Put16(a, 1); // sequence 0: one frame from lookup entry 0
    Put16(a, 0);
    for (int i = 0; i < 256; i++) {
        // Entry 0 pure green, 1 black, the rest a spread of colours.
        const BYTE q[4] = { static_cast<BYTE>(i == 0 ? 0 : i * 37), static_cast<BYTE>(i == 0 ? 255 : i * 11),
            static_cast<BYTE>(i == 0 ? 0 : i * 3), 0 };
        a.insert(a.end(), q, q + 4);
    }
    a[24 + 12 + 4 + 4] = 0; // entry 1 black
    a[24 + 12 + 4 + 5] = 0;
    a[24 + 12 + 4 + 6] = 0;
    Put16(a, 0); // lookup: frame 0
    a.insert(a.end(), p + 8, p + n);
    return a;
}

void AddSeeds(const std::string& sCorpus)
{
    // Parameters: shadow, translucent at 100, tint, the centre near the middle, a clip inside.
    const BYTE aParams[PARAM_BYTES] = { CVIDIMG_TRANSLUCENT, 0x04, 100, 0x05, 30, 25, 0, 1, 5, 4, 90, 70 };
    const BYTE aParams2[PARAM_BYTES] = { CVIDCELL_BRIGHTEST, 0x21, 255, 0x0B, 200, 10, 3, 0, 0, 0, 96, 80 };
    const std::pair<const char*, BamBuilder> named[] = { { "sprite", BamBuilder::Sprite() },
        { "rleedge", BamBuilder::RleEdge() }, { "wide", BamBuilder::Wide() },
        { "empty", BamBuilder::Empty() }, { "number", BamBuilder::Number() },
        { "pointer", BamBuilder::Pointer() }, { "viscells", BamBuilder::VisCells() } };
    for (const auto& [szName, bam] : named) {
        for (int k = 0; k < 2; k++) {
            std::vector<BYTE> a(1, 0);
            const BYTE* pParams = k == 0 ? aParams : aParams2;
            a.insert(a.end(), pParams, pParams + PARAM_BYTES);
            const std::vector<BYTE> aBam = bam.Bam();
            a.insert(a.end(), aBam.begin(), aBam.end());
            WriteFuzzSeed(sCorpus, std::string("seed-") + szName + (k == 0 ? "-a" : "-b"), a);
        }
    }
    // Raw: the 4 x 3 stream 5 0 1 6 0 4 7 8 9 and a plain 3 x 2 frame.
    std::vector<BYTE> a(1, 1);
    a.insert(a.end(), aParams, aParams + PARAM_BYTES);
    const BYTE aRaw[] = { 4, 0, 3, 0, 0, 0, 1, 1, 5, 0, 1, 6, 0, 4, 7, 8, 9 };
    a.insert(a.end(), aRaw, aRaw + sizeof(aRaw));
    WriteFuzzSeed(sCorpus, "seed-raw-rle", a);
    std::vector<BYTE> b(1, 1);
    b.insert(b.end(), aParams2, aParams2 + PARAM_BYTES);
    const BYTE aPlain[] = { 3, 0, 2, 0, 0, 1, 0, 0, 1, 2, 3, 0, 1, 2 };
    b.insert(b.end(), aPlain, aPlain + sizeof(aPlain));
    WriteFuzzSeed(sCorpus, "seed-raw-plain", b);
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
    if (nInput < 1 + PARAM_BYTES || nInput > 0x20000) {
        return 0;
    }
    const BYTE nMode = pInput[0];
    const SParams params = ReadParams(pInput + 1);
    const BYTE* pData = pInput + 1 + PARAM_BYTES;
    const size_t nSize = nInput - 1 - PARAM_BYTES;
    std::vector<BYTE> aBam;
    if (nMode & 1) {
        aBam = WrapRaw(pData, nSize);
    } else {
        aBam.assign(pData, pData + nSize);
    }
    if (aBam.empty()) {
        return 0;
    }
    // The kept assertion on the game's own files (a table offset not below the size).
    if (aBam.size() >= 24 && memcmp(aBam.data(), "BAM V1  ", 8) == 0) {
        const DWORD nTable
            = aBam[12] | (aBam[13] << 8) | (aBam[14] << 16) | (static_cast<DWORD>(aBam[15]) << 24);
        if (!(nTable < aBam.size())) {
            return 0;
        }
    }
    CPlaced<CResCell> res(aBam.data(), aBam.size());
    if (!res.Parse()) {
        return 0;
    }
    // Loaded as far as the resource manager can tell (a loose-file locator, no archive), so that
    // the cell's own demands find the bytes in place.
    res.m_dwFlags.fetch_or(CRES_LOADED | CRES_ONLOADED_DONE);
    res.m_dwID = 0xFFF00000;
    res.m_nBytesRead = res.m_nResSizeFile;
    DrawAll(res, params);
    return 0;
}
