// Draws any frame the movie player could hand over through the movie screen's show-frame and
// palette functions, at 16 (5-6-5 and 5-5-5), 24 and 32 bits, onto a memory surface whose pixels
// outside the frame's rectangle hold canary bytes, and through the OpenGL form into its staging
// tiles (an entry table that does nothing). What must hold:
//   - no pixel outside the destination rectangle the arguments name changes (rectangles larger
//     than the surface, negative positions and sources past the frame buffer included);
//   - the palette functions change only the entries first .. first + count - 1 within 0 .. 255;
//   - nothing reads outside the exactly sized frame buffer or palette, and nothing writes outside
//     the surface or the staging buffer (AddressSanitizer); no arithmetic overflows
//     (UndefinedBehaviourSanitizer).
//
// Input: 20 bytes of parameters (see SParams), then 768 bytes of palette (missing bytes are 0),
// then the frame buffer's bytes (repeated to fill pitch x rows).
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds made from the movie
// scenes of the test fixtures: the first frames of the small 8-bit and hi-colour scenes with their
// palette, placed inside the surface, across its edges and past the frame buffer.
#include "CEngine.h"
#include "CTavrelProjector.h"
#include "CTessel.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "CVideo.h"
#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "FuzzSurface.h"
#include "FuzzTessel.h"
#include "MveScenes.h"
#include "TavrelGL.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

const LONG SURFACE_WIDTH = 200;
const LONG SURFACE_HEIGHT = 150;
const size_t PARAM_BYTES = 20;
const size_t PALETTE_BYTES = 768;

struct SParams {
    int nPitch; // bytes per frame-buffer row, 1 .. 1024
    int nRows; // 1 .. 600
    int nSrcX, nSrcY, nWidth, nHeight, nDstX, nDstY;
    BOOL bHiColor;
    int nDepth; // 0: 5-6-5, 1: 5-5-5, 2: 24 bits, 3: 32 bits
    BOOL bBackwardsCompatible;
    int nFirst; // palette
    int nCount;
};

SHORT Short(const BYTE* p)
{
    return static_cast<SHORT>(p[0] | (p[1] << 8));
}

SParams ReadParams(const BYTE* p)
{
    SParams params;
    params.nPitch = 1 + (static_cast<WORD>(Short(p)) % 1024);
    params.nRows = 1 + (static_cast<WORD>(Short(p + 2)) % 600);
    params.nSrcX = Short(p + 4);
    params.nSrcY = Short(p + 6);
    params.nWidth = Short(p + 8);
    params.nHeight = Short(p + 10);
    params.nDstX = Short(p + 12);
    params.nDstY = Short(p + 14);
    params.bHiColor = (p[16] & 1) != 0;
    params.nDepth = (p[16] >> 1) & 3;
    params.bBackwardsCompatible = (p[16] & 8) != 0;
    params.nFirst = static_cast<signed char>(p[17]) * 2;
    params.nCount = Short(p + 18);
    return params;
}

// The surfaces of each depth, made on first use (5-6-5 and 5-5-5 count as two depths).
std::map<int, SFuzzDepth>& Depths()
{
    static std::map<int, SFuzzDepth>* pDepths = new std::map<int, SFuzzDepth>();
    return *pDepths;
}

int Bits(int nDepth)
{
    return nDepth <= 1 ? 16 : nDepth == 2 ? 24 : 32;
}

// The mode draws on the depth's surfaces. Only the surface's own pixel format matters here: the
// show-frame functions read the surface's masks.
void UseDepth(int nDepth)
{
    SFuzzDrawWorld& world = FuzzDrawWorld();
    SFuzzDepth& d = Depths()[nDepth];
    const int nBits = Bits(nDepth);
    if (d.pDraw == nullptr) {
        PlDDrawSetRgb555(nDepth == 1);
        d.pDraw = FuzzMakeDraw(static_cast<DWORD>(nBits));
        d.aSurfaces[CVIDOMN_SURFACE_BACK] = FuzzMakeSurface(d.pDraw, SURFACE_WIDTH, SURFACE_HEIGHT);
        PlDDrawSetRgb555(FALSE);
    }
    world.pMode->pSurfaces = d.aSurfaces;
    world.pMode->m_nSurfaces = CVIDOMN_SURFACE_FX + 1;
    world.pTessel->cVideo.m_nBitsPerPixel = static_cast<WORD>(nBits);
}

// The target's bytes, row after row (w x bytes per pixel each); with bFill, each byte first set
// to its canary value.
std::vector<BYTE> Access(int nBytes, bool bFill)
{
    return FuzzSurfaceBytes(
        FuzzDrawWorld().pMode->pSurfaces[CVIDOMN_SURFACE_BACK], SURFACE_WIDTH, SURFACE_HEIGHT, nBytes, bFill);
}

// The OpenGL entries: they do nothing.
void NoClear(GLbitfield) { }
void NoCap(GLenum) { }
void NoBind(GLenum, GLuint) { }
void NoTexParameter(GLenum, GLenum, GLfloat) { }
void NoPixelStore(GLenum, GLint) { }
void NoColor(GLfloat, GLfloat, GLfloat, GLfloat) { }
void NoSubImage(GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*) { }
void NoImage(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*) { }
void NoBegin(GLenum) { }
void NoCoord(GLfloat, GLfloat) { }
void NoVertex(GLfloat, GLfloat, GLfloat) { }
void NoEnd() { }
GLenum NoError()
{
    return GL_NO_ERROR;
}

void Draw(const SParams& params, const std::vector<BYTE>& aPalette, std::vector<BYTE>& aFrame)
{
    // The palette functions touch only the entries named.
    for (int nGL = 0; nGL < 2; nGL++) {
        DWORD* pTable = nGL == 0 ? CTavrelProjector::PaletteTable() : CTavrelProjector::PaletteTableGL();
        for (int i = 0; i < 256; i++) {
            pTable[i] = 0xA5A5A5A5u;
        }
        if (nGL == 0) {
            CTavrelProjector::MovieSetPalette(aPalette.data(), params.nFirst, params.nCount);
        } else {
            CTavrelProjector::MovieSetPaletteGL(aPalette.data(), params.nFirst, params.nCount);
        }
        for (int i = 0; i < 256; i++) {
            const bool bNamed = i >= params.nFirst
                && static_cast<long long>(i) < static_cast<long long>(params.nFirst) + params.nCount;
            Check(bNamed || pTable[i] == 0xA5A5A5A5u);
        }
    }

    UseDepth(params.nDepth);
    CTavrelProjector::MovieReadSurfaceMasks();
    const int nBits = Bits(params.nDepth);
    const int nBytes = nBits / 8;
    const std::vector<BYTE> aBefore = Access(nBytes, true);
    auto pfnShow = nBits == 16 ? &CTavrelProjector::MovieShowFrame16
        : nBits == 24          ? &CTavrelProjector::MovieShowFrame24
                               : &CTavrelProjector::MovieShowFrame32;
    pfnShow(aFrame.data(), params.nPitch, params.nRows, params.nSrcX, params.nSrcY, params.nWidth,
        params.nHeight, params.nDstX, params.nDstY, params.bHiColor);
    const std::vector<BYTE> aAfter = Access(nBytes, false);
    // The destination rectangle the arguments name, before any clipping.
    const long long k = params.bHiColor ? 2 : 1;
    const long long x0 = params.nDstX / k + params.nSrcX / k;
    const long long y0 = static_cast<long long>(params.nDstY) + params.nSrcY;
    const long long x1 = x0 + params.nWidth / k;
    const long long y1 = y0 + params.nHeight;
    for (LONG y = 0; y < SURFACE_HEIGHT; y++) {
        for (LONG x = 0; x < SURFACE_WIDTH; x++) {
            if (x >= x0 && x < x1 && y >= y0 && y < y1) {
                continue;
            }
            const size_t i = (static_cast<size_t>(y) * SURFACE_WIDTH + x) * nBytes;
            Check(memcmp(&aBefore[i], &aAfter[i], nBytes) == 0);
        }
    }

    // The OpenGL form stages the same rectangle in tiles.
    g_glTable = SGLTable { .glBegin = NoBegin,
        .glBindTexture = NoBind,
        .glClear = NoClear,
        .glColor4f = NoColor,
        .glDisable = NoCap,
        .glEnable = NoCap,
        .glEnd = NoEnd,
        .glGetError = NoError,
        .glPixelStorei = NoPixelStore,
        .glTexCoord2f = NoCoord,
        .glTexEnvf = NoTexParameter,
        .glTexImage2D = NoImage,
        .glTexParameterf = NoTexParameter,
        .glTexSubImage2D = NoSubImage,
        .glVertex3f = NoVertex };
    FuzzDrawWorld().pTessel->cVideo.m_bBackwardsCompatible3d = params.bBackwardsCompatible;
    CTavrelProjector::MovieShowFrameGL(aFrame.data(), params.nPitch, params.nRows, params.nSrcX, params.nSrcY,
        params.nWidth, params.nHeight, params.nDstX, params.nDstY, params.bHiColor);
}

std::vector<BYTE> Seed(const SParams& p, const std::vector<BYTE>& aPalette, const std::vector<BYTE>& aFrame)
{
    std::vector<BYTE> a(PARAM_BYTES, 0);
    auto put = [&a](size_t n, int v) {
        a[n] = static_cast<BYTE>(v);
        a[n + 1] = static_cast<BYTE>(v >> 8);
    };
    put(0, p.nPitch - 1);
    put(2, p.nRows - 1);
    put(4, p.nSrcX);
    put(6, p.nSrcY);
    put(8, p.nWidth);
    put(10, p.nHeight);
    put(12, p.nDstX);
    put(14, p.nDstY);
    a[16] = static_cast<BYTE>((p.bHiColor ? 1 : 0) | (p.nDepth << 1) | (p.bBackwardsCompatible ? 8 : 0));
    a[17] = static_cast<BYTE>(p.nFirst / 2);
    put(18, p.nCount);
    a.insert(a.end(), aPalette.begin(), aPalette.end());
    a.resize(PARAM_BYTES + PALETTE_BYTES, 0);
    a.insert(a.end(), aFrame.begin(), aFrame.end());
    return a;
}

void AddSeeds(const std::string& sCorpus)
{
    for (const char* szScene : { "M8", "M16" }) {
        SMveSceneMovie scene;
        std::string sError;
        if (!MveMakeSmall(szScene, scene, sError) || scene.aFrames.empty()) {
            continue;
        }
        const BOOL bHi = scene.movie.bTrueColour;
        const int nPixels = 64;
        std::vector<BYTE> aFrame;
        for (WORD w : scene.aFrames[0]) {
            aFrame.push_back(static_cast<BYTE>(w));
            if (bHi) {
                aFrame.push_back(static_cast<BYTE>(w >> 8));
            }
        }
        const std::vector<BYTE> aPalette(scene.aPalettes[0].begin(), scene.aPalettes[0].end());
        const int nPitch = nPixels * (bHi ? 2 : 1);
        const struct {
            const char* szName;
            int nSrcX, nSrcY, nWidth, nHeight, nDstX, nDstY, nDepth;
        } aPlaces[] = {
            { "inside", 0, 0, nPitch, nPixels, 20, 10, 3 },
            { "right-edge", 0, 0, nPitch, nPixels, 180 * (bHi ? 2 : 1), 0, 0 },
            { "bottom-edge", 16, 8, nPitch / 2, 48, 0, 120, 2 },
            { "past-buffer", 32, 32, nPitch, nPixels, 0, 0, 1 },
            { "negative", -16, -8, nPitch, nPixels, -4, -4, 3 },
        };
        for (const auto& place : aPlaces) {
            SParams p {};
            p.nPitch = nPitch;
            p.nRows = nPixels;
            p.nSrcX = place.nSrcX;
            p.nSrcY = place.nSrcY;
            p.nWidth = place.nWidth;
            p.nHeight = place.nHeight;
            p.nDstX = place.nDstX;
            p.nDstY = place.nDstY;
            p.bHiColor = bHi;
            p.nDepth = place.nDepth;
            p.nFirst = 0;
            p.nCount = 256;
            WriteFuzzSeed(
                sCorpus, std::string("seed-") + szScene + "-" + place.szName, Seed(p, aPalette, aFrame));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    // The memory surfaces need no screen.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    FuzzDrawWorld();
    const std::string sCorpus = FuzzCorpusFolder(*pArgc, *pArgv);
    if (!sCorpus.empty()) {
        AddSeeds(sCorpus);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pInput, size_t nInput)
{
    if (nInput < PARAM_BYTES || nInput > 0x100000) {
        return 0;
    }
    const SParams params = ReadParams(pInput);
    std::vector<BYTE> aPalette(PALETTE_BYTES, 0);
    const size_t nPalette = std::min(PALETTE_BYTES, nInput - PARAM_BYTES);
    memcpy(aPalette.data(), pInput + PARAM_BYTES, nPalette);
    // The frame buffer, exactly pitch x rows bytes.
    std::vector<BYTE> aFrame(static_cast<size_t>(params.nPitch) * params.nRows);
    const uint8_t* pData = pInput + PARAM_BYTES + nPalette;
    const size_t nData = nInput - PARAM_BYTES - nPalette;
    for (size_t i = 0; i < aFrame.size(); i++) {
        aFrame[i] = nData > 0 ? pData[i % nData] : static_cast<BYTE>(i * 13);
    }
    Draw(params, aPalette, aFrame);
    return 0;
}
