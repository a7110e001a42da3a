// The test application's movie engine (see the header).
#include "CMovieStandInEngine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "CRes.h"
#include "CSoundMixer.h"
#include "CTessel.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "TsMve.h"
#include "win32/VirtualKeys.h"

namespace {

// The player's callbacks get no object: what they draw with is program-wide, as the movie screen
// keeps it.
struct SMovieOutput {
    DWORD aTable[256] = {};
    DWORD dwMask[3] = { 0xF800, 0x07E0, 0x001F }; // red, green, blue of the back surface
    int nShift[3] = { 10, 5, -1 }; // highest set bit of each mask - 5
    DWORD nClearCount = 0; // frames that clear the surface first
    // Atomic because GetFramesDrawn reads it without taking the movie's lock.
    std::atomic<DWORD> nFramesDrawn { 0 };
    RECT rLastDrawn = { 0, 0, 0, 0 };
};
SMovieOutput g_output;

// A read position over bytes it does not own: they belong to the engine's vector or to the
// demanded resource, and must outlive the player's use of them.
struct SMemoryMovie {
    const BYTE* pData = nullptr;
    size_t nSize = 0;
    size_t nPos = 0;
};
SMemoryMovie g_file;

// Bit number counted from 0, or -1 for an empty mask: 0xF800 gives 15, 0x001F gives 4.
int HighestSetBit(DWORD dw)
{
    int n = -1;
    while (dw != 0) {
        dw >>= 1;
        n++;
    }
    return n;
}

// A negative shift goes right. Shifts of 32 or more are undefined in C++, so they give 0 here.
// With 6-bit value 63, shift 10 and mask 0xF800 give 0xF800, while shift -1 and mask 0x001F give
// 31.
DWORD ShiftMask(DWORD nValue, int nShift, DWORD dwMask)
{
    const DWORD v
        = nShift >= 0 ? (nShift < 32 ? nValue << nShift : 0) : (-nShift < 32 ? nValue >> -nShift : 0);
    return v & dwMask;
}

CVidMode* ActiveMode()
{
    return g_pTessel != NULL ? g_pTessel->GetCurrentVideoMode() : NULL;
}

BOOL ReadPixelFormat(CVidMode* pMode, DDPIXELFORMAT& pf)
{
    if (pMode == NULL || pMode->pSurfaces == NULL || pMode->pSurfaces[CVIDOMN_SURFACE_BACK] == NULL) {
        return FALSE;
    }
    std::memset(&pf, 0, sizeof(pf));
    // DirectDraw checks dwSize to recognise the structure, so it is set before the call.
    pf.dwSize = sizeof(pf);
    return pMode->pSurfaces[CVIDOMN_SURFACE_BACK]->GetPixelFormat(&pf) == DD_OK;
}

// The back surface's masks and their shifts; the previous values stay when the format cannot be
// read.
void ReadSurfaceMasks()
{
    DDPIXELFORMAT pf;
    if (!ReadPixelFormat(ActiveMode(), pf)) {
        return;
    }
    const DWORD adw[3] = { pf.dwRBitMask, pf.dwGBitMask, pf.dwBBitMask };
    for (int i = 0; i < 3; i++) {
        g_output.dwMask[i] = adw[i];
        g_output.nShift[i] = HighestSetBit(adw[i]) - 5;
    }
}

void* MovieAlloc(DWORD nBytes)
{
    return std::malloc(nBytes);
}

void MovieFree(void* p)
{
    std::free(p);
}

BOOL MovieRead(void* hFile, void* pBuffer, DWORD nBytes)
{
    SMemoryMovie* pFile = static_cast<SMemoryMovie*>(hFile);
    if (pFile == nullptr || pBuffer == nullptr) {
        return FALSE;
    }
    // Cannot wrap below zero, as nPos grows by at most what is left.
    const size_t nLeft = pFile->nSize - pFile->nPos;
    const size_t nTake = std::min<size_t>(nLeft, nBytes);
    if (nTake > 0) {
        std::memcpy(pBuffer, pFile->pData + pFile->nPos, nTake);
    }
    // A short read still delivers and consumes what there is: 16 bytes asked with 10 left copies
    // 10 and answers FALSE.
    pFile->nPos += nTake;
    return nTake == nBytes;
}

void MovieSetPalette(const BYTE* pPalette, int nFirst, int nCount)
{
    CMovieStandInEngine::PaletteToTable(pPalette, nFirst, nCount, g_output.dwMask, g_output.aTable);
}

// The places of the components of a 5-5-5 pixel on a 24- or 32-bit surface: for each component
// value (0..31), the value x 8 at its mask's place.
struct SWideTables {
    DWORD aRed[32];
    DWORD aGreen[32];
    DWORD aBlue[32];

    explicit SWideTables(const DWORD* pdwMask)
    {
        DWORD* apTable[3] = { aRed, aGreen, aBlue };
        for (int c = 0; c < 3; c++) {
            for (DWORD v = 0; v < 32; v++) {
                // A component x 8 has its top bit at bit 7, hence the 7. For mask 0xFF0000 (top
                // bit 23) the shift is 16, and value 31 becomes 248 << 16 = 0xF80000.
                apTable[c][v] = ShiftMask(v * 8, HighestSetBit(pdwMask[c]) - 7, pdwMask[c]);
            }
        }
    }

    // Red is in bits 10 to 14, green in 5 to 9, blue in 0 to 4; bit 15 is ignored.
    DWORD Widen(WORD w) const { return aRed[(w >> 10) & 31] | aGreen[(w >> 5) & 31] | aBlue[w & 31]; }
};

// One row of pixels stored at 2 or 4 bytes (T), each the value convert gives for pixel x.
template <typename T, typename Convert>
void StoreRow(BYTE* pTarget, size_t nWidth, Convert convert)
{
    for (size_t x = 0; x < nWidth; x++) {
        const T v = static_cast<T>(convert(x));
        // memcpy lets the target address have any alignment.
        std::memcpy(pTarget + x * sizeof(T), &v, sizeof(T));
    }
}

// One row stored at 3 bytes, low byte first.
template <typename Convert>
void StoreRow24(BYTE* pTarget, size_t nWidth, Convert convert)
{
    for (size_t x = 0; x < nWidth; x++, pTarget += 3) {
        const DWORD dw = convert(x);
        // Exactly three bytes are written, since a DWORD store would spill into the next pixel or
        // past the row's end.
        pTarget[0] = static_cast<BYTE>(dw);
        pTarget[1] = static_cast<BYTE>(dw >> 8);
        pTarget[2] = static_cast<BYTE>(dw >> 16);
    }
}

// One row of the frame into the surface at nBytes per pixel through convert.
template <typename Convert>
void CopyRow(BYTE* pTarget, int nBytes, size_t nWidth, Convert convert)
{
    switch (nBytes) {
    case 2:
        StoreRow<WORD>(pTarget, nWidth, convert);
        break;
    case 3:
        StoreRow24(pTarget, nWidth, convert);
        break;
    // Stands for 4 bytes: CopyFrame refuses other depths before it gets here.
    default:
        StoreRow<DWORD>(pTarget, nWidth, convert);
        break;
    }
}

void MovieShowFrame(BYTE* pBuffer, int nPitch, int nHeight, int nSrcX, int nSrcY, int nSrcWidth,
    int nSrcHeight, int nDstX, int nDstY, BOOL bTrueColor)
{
    CVidMode* pMode = ActiveMode();
    if (pMode == NULL || pBuffer == nullptr || nPitch <= 0 || nHeight <= 0) {
        return;
    }
    // The clear comes before the lock, as DirectDraw does not allow a blit onto a locked surface.
    // It is used up even if the lock then fails.
    if (g_output.nClearCount > 0) {
        pMode->FillSurface(CVIDOMN_SURFACE_BACK, RGB(0, 0, 0));
        g_output.nClearCount--;
    }
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    if (!pMode->LockSurface(CVIDOMN_SURFACE_BACK, &desc, NULL)) {
        return; // the frame is dropped
    }
    g_output.rLastDrawn = CMovieStandInEngine::CopyFrame(pBuffer, nPitch, nHeight, nSrcX, nSrcY, nSrcWidth,
        nSrcHeight, nDstX, nDstY, bTrueColor, desc, g_output.aTable, g_output.dwMask);
    // The surface has to be unlocked before the flip, and desc.lpSurface must not be used after
    // this point.
    pMode->UnLockSurface(CVIDOMN_SURFACE_BACK, desc.lpSurface);
    pMode->Flip(FALSE);
    g_output.nFramesDrawn++;
}

} // namespace

// pNext is only borrowed: the destructor releases the movie but never deletes the next engine.
CMovieStandInEngine::CMovieStandInEngine(const CResRef& movie, CEngine* pNext)
    : m_cMovie(movie)
    , m_pNext(pNext)
    , m_aKeyFlags {}
{
    m_aKeys[0] = CKeyInfo(VK_ESCAPE, 0, 0);
}

// An empty vector does not count as a movie: EngineActivated then turns to m_cMovie, which this
// constructor leaves at its default.
CMovieStandInEngine::CMovieStandInEngine(std::vector<BYTE> aMovie, CEngine* pNext)
    : m_aMovie(std::move(aMovie))
    , m_pNext(pNext)
    , m_aKeyFlags {}
{
    m_aKeys[0] = CKeyInfo(VK_ESCAPE, 0, 0);
}

CMovieStandInEngine::~CMovieStandInEngine()
{
    ReleaseMovie();
}

void CMovieStandInEngine::PaletteToTable(
    const BYTE* pPalette, int nFirst, int nCount, const DWORD* pdwMask, DWORD* pTable)
{
    if (pPalette == nullptr) {
        return;
    }
    int anShift[3];
    for (int c = 0; c < 3; c++) {
        anShift[c] = HighestSetBit(pdwMask[c]) - 5;
    }
    // Entries are read at their absolute index, so pPalette points at entry 0 and not at nFirst.
    // On a 5-6-5 surface, white (63, 63, 63) becomes 0xF800 | 0x07E0 | 0x001F = 0xFFFF.
    for (int i = std::max(nFirst, 0); i < nFirst + nCount && i < 256; i++) {
        const BYTE* p = pPalette + 3 * i;
        DWORD dw = 0;
        for (int c = 0; c < 3; c++) {
            dw |= ShiftMask(p[c], anShift[c], pdwMask[c]);
        }
        pTable[i] = dw;
    }
}

RECT CMovieStandInEngine::CopyFrame(const BYTE* pBuffer, int nPitch, int nHeight, int nSrcX, int nSrcY,
    int nSrcWidth, int nSrcHeight, int nDstX, int nDstY, BOOL bTrueColor, const DDSURFACEDESC& desc,
    const DWORD* pTable, const DWORD* pdwMask)
{
    if (pBuffer == nullptr || nPitch <= 0 || nHeight <= 0 || desc.lpSurface == nullptr) {
        return RECT { 0, 0, 0, 0 };
    }
    // Pixels: true-colour frames count x positions and widths in bytes.
    const long long nPixelBytes = bTrueColor ? 2 : 1;
    // A true-colour nSrcX of 64 bytes is pixel 32. The sums use long long so that extreme
    // arguments do not overflow before clipping.
    long long sx = nSrcX / nPixelBytes;
    long long sy = nSrcY;
    long long w = nSrcWidth / nPixelBytes;
    long long h = nSrcHeight;
    // The screen position is the frame's; the rectangle lands at its own place within the frame.
    long long dx = nDstX / nPixelBytes + sx;
    long long dy = static_cast<long long>(nDstY) + sy;
    const long long nBufferWidth = nPitch / nPixelBytes;
    // Whole bytes only: a bit count of 8 or 15 gives 1, which the depth check below refuses.
    const int nBytes = static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount / 8);
    // Clipped to the frame buffer, then to the surface.
    auto clip = [&](long long& a, long long& b, long long& n, long long nLimitA, long long nLimitB) {
        // Cutting the start of one side moves the other side's start equally, which keeps source
        // and target aligned. With a = -10, b = 5, n = 100 the result is a = 0, b = 15, n = 90.
        if (a < 0) {
            n += a;
            b -= a;
            a = 0;
        }
        // This can only raise a, so the first correction stays valid.
        if (b < 0) {
            n += b;
            a -= b;
            b = 0;
        }
        // n may go negative when nothing overlaps; the check after both clips catches that.
        n = std::min(n, std::min(nLimitA - a, nLimitB - b));
    };
    clip(sx, dx, w, nBufferWidth, static_cast<long long>(desc.dwWidth));
    clip(sy, dy, h, nHeight, static_cast<long long>(desc.dwHeight));
    if (w <= 0 || h <= 0 || (nBytes != 2 && nBytes != 3 && nBytes != 4)) {
        return RECT { 0, 0, 0, 0 };
    }
    // Row by row, each row one loop of the depth's stores: 8-bit pixels through the table, true
    // colour unchanged at 16 bits and through the component tables at 24 and 32.
    const size_t nWidth = static_cast<size_t>(w);
    const SWideTables wide(pdwMask);
    for (long long y = 0; y < h; y++) {
        // Back to bytes for the source. Both pitches are in bytes and may be larger than the
        // visible row, so each row's address is computed afresh.
        const BYTE* pSource = pBuffer + (sy + y) * nPitch + sx * nPixelBytes;
        BYTE* pTarget = static_cast<BYTE*>(desc.lpSurface) + (dy + y) * desc.lPitch + dx * nBytes;
        if (!bTrueColor) {
            // A byte index cannot leave the 256 entries of the table.
            CopyRow(pTarget, nBytes, nWidth, [pSource, pTable](size_t x) { return pTable[pSource[x]]; });
        } else if (nBytes == 2) {
            // Stored as they stand: the frame holds the surface's own 16-bit format.
            std::memcpy(pTarget, pSource, nWidth * 2);
        } else {
            CopyRow(pTarget, nBytes, nWidth, [pSource, &wide](size_t x) {
                WORD wPixel;
                std::memcpy(&wPixel, pSource + 2 * x, 2);
                return wide.Widen(wPixel);
            });
        }
    }
    // Right and bottom are exclusive: 10 pixels from x = 5 give left 5, right 15.
    return RECT { static_cast<LONG>(dx), static_cast<LONG>(dy), static_cast<LONG>(dx + w), static_cast<LONG>(dy + h) };
}

const DWORD* CMovieStandInEngine::PaletteTable()
{
    return g_output.aTable;
}

RECT CMovieStandInEngine::LastDrawnRect()
{
    // Program-wide, and activation does not reset it: until a new movie draws, it holds the
    // previous movie's rectangle.
    return g_output.rLastDrawn;
}

DWORD CMovieStandInEngine::GetFramesDrawn() const
{
    return g_output.nFramesDrawn.load();
}

// Both callers already hold m_csMovie, which is not recursive, so this must not lock it. The movie
// is not released here; that is left to ReleaseMovie.
void CMovieStandInEngine::Finish(int nResult)
{
    // The result is stored before the flag, so a thread that sees IsFinished also gets the
    // matching result.
    m_nResult = nResult;
    m_bFinished = TRUE;
    if (m_bReport) {
        int nShown = 0;
        int nDropped = 0;
        MVE_GetFrameCounts(&nShown, &nDropped);
        printf("movie: %s ended (%d, %s): %u frames drawn, %d dropped\n", Name().c_str(), nResult,
            nResult == 1 ? "ended by the viewer" : MVE_ErrorText(nResult),
            static_cast<unsigned>(GetFramesDrawn()), nDropped);
        fflush(stdout);
    }
}

std::string CMovieStandInEngine::Name() const
{
    return m_aMovie.empty() ? std::string(static_cast<const char*>(m_cMovie.GetResRefStr()))
                            : std::string("movie");
}

void CMovieStandInEngine::EngineActivated()
{
    // Has to come before the lock below, because ReleaseMovie takes the same non-recursive mutex.
    ReleaseMovie();
    // The callbacks' state changes only under the movie's lock, as the steps use it.
    std::lock_guard<std::mutex> lock(m_csMovie);
    m_bFinished = FALSE;
    m_bAbort = FALSE;
    m_nResult = 0;
    g_output.nFramesDrawn = 0;
    // Where two buffers are flipped in turn, clearing two frames running reaches both; otherwise
    // old pixels around the movie could flicker through.
    g_output.nClearCount = 2;

    // The movie's bytes: given, or the resource demanded (held until the movie is released).
    g_file = SMemoryMovie();
    if (!m_aMovie.empty()) {
        g_file.pData = m_aMovie.data();
        g_file.nSize = m_aMovie.size();
    } else if (g_pTessel != NULL && m_cMovie.IsValid()) {
        m_pRes = g_pTessel->cDimm.GetResObject(m_cMovie, RES_TYPE_MOVIE);
        if (m_pRes != nullptr) {
            g_file.pData = static_cast<const BYTE*>(m_pRes->Demand());
            g_file.nSize = m_pRes->m_nResSizeFile;
            if (g_file.pData == nullptr) {
                // The demand failed, so only the reference from GetResObject is given back,
                // without a Release.
                g_pTessel->cDimm.ReleaseResObject(m_pRes);
                m_pRes = nullptr;
            }
        }
    }
    CVidMode* pMode = ActiveMode();
    DDPIXELFORMAT pf;
    // Without bytes or a readable back surface the player is never set up. m_bPlaying stays FALSE,
    // so neither a step nor ReleaseMovie calls into it, and the next asynchronous update moves on.
    if (g_file.pData == nullptr || !ReadPixelFormat(pMode, pf)) {
        if (m_bReport) {
            printf("movie: %s is not in the data set\n", Name().c_str());
            fflush(stdout);
        }
        Finish(MVE_ERR_IO);
        return;
    }
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    pMode->pSurfaces[CVIDOMN_SURFACE_BACK]->GetSurfaceDesc(&desc);
    const int nWidth = static_cast<int>(desc.dwWidth);
    const int nHeight = static_cast<int>(desc.dwHeight);

    MVE_MemCallbacks(&MovieAlloc, &MovieFree);
    MVE_SetModeCallback(&MovieShowFrame);
    MVE_IoCallbacks(&MovieRead);
    MVE_SetPaletteCallback(&MovieSetPalette);
    MVE_SetScreenParams(nWidth, nHeight, nWidth, 0, NULL, 0, 0, NULL, TRUE);
    MVE_SetDirectSound(m_bSound && g_pTessel != NULL ? g_pTessel->cSoundMixer.m_pDirectSound : NULL);
    // A 16-bit true-colour format: the surface's own on 16-bit surfaces, 5-5-5 on the others (the
    // show-frame callback widens it).
    DDPIXELFORMAT format;
    std::memset(&format, 0, sizeof(format));
    format.dwFlags = DDPF_RGB;
    format.dwRGBBitCount = 16;
    if (pf.dwRGBBitCount == 16) {
        format.dwRBitMask = pf.dwRBitMask;
        format.dwGBitMask = pf.dwGBitMask;
        format.dwBBitMask = pf.dwBBitMask;
    } else {
        format.dwRBitMask = 0x7C00;
        format.dwGBitMask = 0x03E0;
        format.dwBBitMask = 0x001F;
    }
    MVE_Reset(&format);
    // The address of g_file is the handle that comes back to MovieRead as hFile. A failure is only
    // recorded here; m_bPlaying is set regardless, so that the steps report the end and
    // ReleaseMovie still closes the player.
    m_nPrepResult = MVE_PrepMovie(&g_file, -1, -1, 0);
    m_bPlaying = TRUE;
    pMode->m_bPointerVisible = FALSE;
    // Still under the lock, so that no step can convert a palette with the masks of an earlier
    // display mode.
    ReadSurfaceMasks();
    if (m_bReport) {
        // g_pTessel needs no check here: without it ActiveMode gives NULL and the function has
        // already returned.
        printf("movie: %s playing (%d), %s\n", Name().c_str(), m_nPrepResult,
            m_bSound && g_pTessel->cSoundMixer.m_pDirectSound != NULL ? "with sound" : "silent");
        fflush(stdout);
    }
}

// May be called repeatedly, as activation, deactivation, destruction and the destructor all do:
// m_bPlaying and m_pRes make a second call do nothing.
void CMovieStandInEngine::ReleaseMovie()
{
    {
        // The lock waits for a running step to end. The player is closed before the resource is
        // let go, because it reads straight from the resource's bytes.
        std::lock_guard<std::mutex> lock(m_csMovie);
        if (m_bPlaying) {
            MVE_ReleaseMovie();
            m_bPlaying = FALSE;
        }
    }
    if (m_pRes != nullptr) {
        // Undoes Demand; ReleaseResObject then undoes GetResObject.
        m_pRes->Release();
        if (g_pTessel != NULL) {
            g_pTessel->cDimm.ReleaseResObject(m_pRes);
        }
        m_pRes = nullptr;
    }
}

void CMovieStandInEngine::EngineDeactivated()
{
    ReleaseMovie();
    // Brings back the pointer that EngineActivated hid.
    if (pVidMode != NULL) {
        pVidMode->m_bPointerVisible = TRUE;
    }
}

void CMovieStandInEngine::EngineDestroyed()
{
    ReleaseMovie();
}

void CMovieStandInEngine::TimerSynchronousUpdate()
{
    if (m_bFinished) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_csMovie);
    // Checked again under the lock, since another thread may have released the movie while this
    // one waited for it.
    if (!m_bPlaying) {
        return;
    }
    // Tested before the step, so no further frame is drawn once the viewer has ended the movie.
    if (m_bAbort) {
        Finish(1);
        return;
    }
    const int nResult = MVE_StepMovie();
    if (nResult != 0) {
        Finish(nResult);
    }
}

void CMovieStandInEngine::TimerAsynchronousUpdate()
{
    if (m_bFinished && m_pNext != nullptr) {
        // Cleared first, so the next engine is selected only once. Without a next engine the flag
        // stays set and the engine remains finished.
        m_bFinished = FALSE;
        SelectEngine(m_pNext);
    }
}

SHORT CMovieStandInEngine::GetNumVirtualKeys()
{
    return 1;
}

CKeyInfo* CMovieStandInEngine::GetVirtualKeys()
{
    return m_aKeys;
}

BYTE* CMovieStandInEngine::GetVirtualKeysFlags()
{
    return m_aKeyFlags;
}

void CMovieStandInEngine::OnKeyDown(SHORT nKeys)
{
    // m_aKeyFlags holds the codes of the pressed keys in its first nKeys places; the second limit
    // keeps i inside its single element.
    for (SHORT i = 0; i < nKeys && i < 1; i++) {
        if (m_aKeyFlags[i] == VK_ESCAPE) {
            m_bAbort = TRUE;
        }
    }
}

BOOL CMovieStandInEngine::CheckMouseLButton()
{
    return TRUE;
}

void CMovieStandInEngine::OnLButtonDown(LONG, LONG)
{
    // Only sets the flag, like Escape: the next synchronous update ends the movie, so input
    // handling never touches the player or waits for its lock.
    m_bAbort = TRUE;
}
