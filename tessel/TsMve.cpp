// The movie player's interface: configuration, preparing and stepping a movie, releasing it,
// the whole-movie runners and the frame reader (see TsMve.h).
//
// File header (26 bytes), read together with the first chunk header (4 bytes):
//     0  20  "Velquarin MVE File", 0x1A, 0x00
//    20   2  header size, 26
//    22   2  version, 0x0100
//    24   2  check: (bitwise NOT of the version) − check = −4660, as 16-bit values
//    26   2  length of the first chunk body
//    28   2  chunk type (not used)
// Each chunk body is read together with the next chunk's 4-byte header.
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "TsLog.h"
#include "TsMvePlayer.h"
#include "TsMveTestHooks.h"

// The one state that all functions here work on. The frame reader swaps its own state in, so
// helpers that use g_mve serve both the player and a reader.
MVE_STATE g_mve;

namespace {

const BYTE MVE_SIGNATURE[20] = { 'V', 'e', 'l', 'q', 'u', 'a', 'r', 'i', 'n', ' ', 'M', 'V', 'E', ' ', 'F',
    'i', 'l', 'e', 0x1A, 0x00 };
constexpr WORD MVE_HEADER_SIZE = 26;
constexpr WORD MVE_VERSION = 0x0100;
constexpr int MVE_CHECK_RELATION = -4660;
// Player-owned buffers get this much beyond what was asked.
constexpr DWORD MVE_SLACK = 100;

WORD ReadU16(const BYTE* p)
{
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

// Frees the buffers the current state owns (I/O and frame buffers); the caller's stay.
void FreeOwnFrames()
{
    // MveFree ignores null, so this also cleans up after just one of the two allocations
    // succeeded.
    MveFree(g_mve.apOwnFrame[0]);
    MveFree(g_mve.apOwnFrame[1]);
    g_mve.apOwnFrame[0] = nullptr;
    g_mve.apOwnFrame[1] = nullptr;
    g_mve.nOwnFrameBytes = 0;
    // The frame description points into the buffers just freed, so it is cleared along with them.
    g_mve.bFrames = FALSE;
    g_mve.frame = MVE_VIDEO_FRAME();
}

void FreeOwnIo()
{
    // pIo may point at the caller's buffer instead, and then it must survive.
    if (g_mve.pIo == g_mve.pOwnIo) {
        g_mve.pIo = nullptr;
    }
    MveFree(g_mve.pOwnIo);
    g_mve.pOwnIo = nullptr;
    g_mve.nOwnIoBytes = 0;
}

void ForgetMaps()
{
    g_mve.aMap.clear();
    g_mve.aSkip.clear();
    g_mve.bMap = FALSE;
    g_mve.bSkip = FALSE;
    g_mve.bSkipInChunk = FALSE;
}

// Stops the clock and the sound (the sound buffer is released).
void StopPlayback()
{
    MveClockStop();
    MveSoundRelease();
}

// Reads a chunk body of nLength bytes and the next chunk header into the I/O buffer.
int ReadChunk(DWORD nLength)
{
    // The extra 4 bytes are the header of the next chunk. A body of 1000 bytes needs 1004, and a
    // new buffer for it gets 1104. With a 16-bit length the sum cannot overflow.
    const DWORD nNeed = nLength + 4u;
    // The choice is made for each chunk: the caller's buffer if it is large enough, then the
    // player's own, and otherwise a new allocation that replaces the own one.
    if (g_mve.pCallerIo != nullptr && g_mve.nCallerIoBytes >= nNeed) {
        g_mve.pIo = g_mve.pCallerIo;
    } else if (g_mve.pOwnIo != nullptr && g_mve.nOwnIoBytes >= nNeed) {
        g_mve.pIo = g_mve.pOwnIo;
    } else {
        FreeOwnIo();
        g_mve.pOwnIo = static_cast<BYTE*>(MveAlloc(nNeed + MVE_SLACK));
        if (g_mve.pOwnIo == nullptr) {
            g_mve.pIo = nullptr;
            return MVE_ERR_IO;
        }
        g_mve.nOwnIoBytes = nNeed + MVE_SLACK;
        g_mve.pIo = g_mve.pOwnIo;
    }
    // Cleared before the read, so that a failed read does not leave the old chunk's length and
    // record position beside overwritten bytes.
    g_mve.nChunkBody = 0;
    g_mve.nRecord = 0;
    if (g_mve.pfnRead == nullptr || !g_mve.pfnRead(g_mve.hFile, g_mve.pIo, nNeed)) {
        MveLogRefusal(1, g_mve.nFileRead, "the chunk cannot be read");
        return MVE_ERR_IO;
    }
    // The offset of this body's first byte in the file, taken before the running count moves past
    // it.
    g_mve.nChunkFileOffset = g_mve.nFileRead;
    g_mve.nFileRead += nNeed;
    g_mve.nChunkBody = nLength;
    g_mve.bSkipInChunk = FALSE;
    return MVE_ERR_OK;
}

// Checks the signature and reads the first chunk of the file in g_mve.hFile.
int OpenFile()
{
    g_mve.nFileRead = 0;
    g_mve.nChunkBody = 0;
    g_mve.nRecord = 0;
    if (g_mve.pfnRead == nullptr) {
        return MVE_ERR_IO;
    }
    // The 26-byte file header and the first chunk's 4-byte header, in one read.
    BYTE aHeader[30];
    // A file too short for the header is a failed read, not a wrong header.
    if (!g_mve.pfnRead(g_mve.hFile, aHeader, sizeof(aHeader))) {
        MveLogRefusal(-1, 0, "the file is shorter than its header");
        return MVE_ERR_IO;
    }
    const WORD nSize = ReadU16(aHeader + 20);
    const WORD nVersion = ReadU16(aHeader + 22);
    const WORD nCheck = ReadU16(aHeader + 24);
    // For version 0x0100 the complement is 0xFEFF, or −257 as a signed value. Subtracting the
    // check must give −4660, so the one check value accepted is 4403 (0x1133). nCheck itself is
    // used unsigned.
    const int nRelation = static_cast<int>(static_cast<SHORT>(static_cast<WORD>(~nVersion))) - nCheck;
    if (std::memcmp(aHeader, MVE_SIGNATURE, sizeof(MVE_SIGNATURE)) != 0 || nSize != MVE_HEADER_SIZE
        || nVersion != MVE_VERSION || nRelation != MVE_CHECK_RELATION) {
        MveLogRefusal(-1, 0, "the file header is not a movie's");
        return MVE_ERR_INVALID;
    }
    g_mve.nFileRead = sizeof(aHeader);
    // nFileRead is now 30, so the first body is recorded at file offset 30.
    return ReadChunk(ReadU16(aHeader + 26));
}

// Runs the whole movie (see MVE_RunMovie).
int RunMovie(void* hFile, int x, int y, int nTrack, BOOL bStopAtEnd)
{
    // A failed preparation skips the loop, and its code becomes the result.
    int nResult = MVE_PrepMovie(hFile, x, y, nTrack);
    while (nResult == MVE_ERR_OK) {
        nResult = MVE_StepMovie();
        if (nResult != MVE_ERR_OK) {
            break;
        }
        // Asked after each successful step. An answer of 0 goes on, −1 pauses and asks again, and
        // any other value ends the run and is returned as the result.
        int nAbort = g_mve.pfnAbort != nullptr ? g_mve.pfnAbort() : 0;
        while (nAbort == -1) {
            MVE_Pause();
            nAbort = g_mve.pfnAbort != nullptr ? g_mve.pfnAbort() : 0;
        }
        nResult = nAbort;
    }
    // Also reached after an abort or a failed preparation. Without bStopAtEnd, the clock and sound
    // are left as they are, except that a failing step has already stopped them itself.
    if (bStopAtEnd) {
        StopPlayback();
    }
    // Reaching the end of the movie is a success for the whole-movie runners.
    return nResult == MVE_ERR_EOF ? MVE_ERR_OK : nResult;
}

} // namespace

// Blocks from here must go back through MveFree under the same callbacks, because malloc serves
// when no allocation callback is set.
void* MveAlloc(DWORD nBytes)
{
    return g_mve.pfnAlloc != nullptr ? g_mve.pfnAlloc(nBytes) : std::malloc(nBytes);
}

void MveFree(void* pMemory)
{
    if (pMemory == nullptr) {
        return;
    }
    if (g_mve.pfnFree != nullptr) {
        g_mve.pfnFree(pMemory);
    } else {
        std::free(pMemory);
    }
}

// Writes nothing unless logging is on. Callers pass −1 as the record number when the file header
// is at fault, since no record has been reached yet.
void MveLogRefusal(int nOpcode, ULONGLONG nOffset, const char* szReason)
{
    if (g_bLoggingOn) {
        g_logLine.Format("Movie: record %d at byte %llu: %s\n", nOpcode, nOffset, szReason);
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
}

int MveReadNextChunk()
{
    // The next body's length lies directly behind the current body, where the previous read put
    // it. It is fetched before ReadChunk runs, which may free or overwrite that buffer.
    return ReadChunk(ReadU16(g_mve.pIo + g_mve.nChunkBody));
}

int MveCreateVideoBuffers(int nBlocksWide, int nBlocksHigh, int nCount, BOOL bTrueColor, ULONGLONG nOffset)
{
    // All refusals by size, pixel format or screen come before any buffer is touched, so they
    // leave the existing frames as they were.
    MVE_STATE& s = g_mve;
    // The game's largest screen is 2048 × 1536, well inside these limits.
    if (nBlocksWide < 1 || nBlocksHigh < 1 || nCount < 1 || 8LL * nBlocksWide > 4096
        || 8LL * nBlocksHigh * nCount > 4096) {
        MveLogRefusal(5, nOffset, "the frame size is out of range");
        return MVE_ERR_VIDEO;
    }
    // A true-colour movie needs a 16-bit RGB pixel format.
    DDPIXELFORMAT pf = {};
    if (bTrueColor) {
        if (s.bMemoryMode) {
            // Reads the i-th little-endian 32-bit word of the stored DDPIXELFORMAT. Words 1, 3, 4,
            // 5 and 6 are the flags, the bit count and the three colour masks.
            auto field = [&](int i) {
                const BYTE* p = s.aPixelFormat + 4 * i;
                return static_cast<DWORD>(
                    p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24));
            };
            pf.dwFlags = field(1);
            pf.dwRGBBitCount = field(3);
            pf.dwRBitMask = field(4);
            pf.dwGBitMask = field(5);
            pf.dwBBitMask = field(6);
        } else if (s.pPrimary == nullptr || FAILED(s.pPrimary->GetPixelFormat(&pf))) {
            pf = DDPIXELFORMAT();
        }
        if ((pf.dwFlags & DDPF_RGB) == 0 || pf.dwRGBBitCount != 16) {
            MveLogRefusal(5, nOffset, "a true-colour movie needs a 16-bit RGB pixel format");
            return MVE_ERR_VIDEO;
        }
        if (!s.bScreenTrueColor) {
            MveLogRefusal(5, nOffset, "the screen takes no true-colour movies");
            return MVE_ERR_SCREEN;
        }
    }
    // Half height applies to palette movies alone, when the low two option bits are 1 or 2; the
    // values 0 and 3 keep all rows.
    const BOOL bHalf = !bTrueColor && ((s.nOptions & 3) == 1 || (s.nOptions & 3) == 2);
    // Bytes per row: 80 blocks give 640, or 1280 in true colour at two bytes per pixel.
    const int nPitch = 8 * nBlocksWide * (bTrueColor ? 2 : 1);
    const int nRows = 8 * nBlocksHigh * nCount / (bHalf ? 2 : 1);

    // The screen must hold the movie at its position; the width unrounded, as shown.
    const LONGLONG nMovieWidth = static_cast<LONGLONG>(nPitch) * 4 / s.nBytesPerPixel / (bTrueColor ? 2 : 1);
    // Option bit 4 doubles the height needed on screen. A movie 60 blocks high with one field has
    // 480 rows; with options 5 it stores 240 rows and again needs 480 lines.
    const LONGLONG nMovieHeight = static_cast<LONGLONG>(nRows) * ((s.nOptions & 4) != 0 ? 2 : 1);
    // A negative position counts as 0 in the size check.
    const LONGLONG x = s.nX > 0 ? s.nX : 0;
    const LONGLONG y = s.nY > 0 ? s.nY : 0;
    if (s.nScreenWidth < nMovieWidth + x || s.nScreenHeight < nMovieHeight + y) {
        MveLogRefusal(5, nOffset, "the screen is too small for the movie");
        return MVE_ERR_SCREEN;
    }

    // Size of one buffer. The limits above keep it at or below 8192 × 4096 bytes, so it fits a
    // DWORD.
    const DWORD nBytes = static_cast<DWORD>(nPitch) * static_cast<DWORD>(nRows);
    BYTE* apFrame[2];
    // The caller's buffers are used as a pair or not at all, and each must hold nBytes.
    if (s.apCallerFrame[0] != nullptr && s.apCallerFrame[1] != nullptr && s.nCallerFrameBytes >= nBytes) {
        apFrame[0] = s.apCallerFrame[0];
        apFrame[1] = s.apCallerFrame[1];
    } else {
        // Own buffers that are large enough are kept from one movie or size change to the next;
        // otherwise both are replaced together.
        if (s.apOwnFrame[0] == nullptr || s.nOwnFrameBytes < nBytes) {
            FreeOwnFrames();
            s.apOwnFrame[0] = static_cast<BYTE*>(MveAlloc(nBytes + MVE_SLACK));
            s.apOwnFrame[1] = static_cast<BYTE*>(MveAlloc(nBytes + MVE_SLACK));
            if (s.apOwnFrame[0] == nullptr || s.apOwnFrame[1] == nullptr) {
                FreeOwnFrames();
                return MVE_ERR_VIDEO;
            }
            s.nOwnFrameBytes = nBytes + MVE_SLACK;
        }
        apFrame[0] = s.apOwnFrame[0];
        apFrame[1] = s.apOwnFrame[1];
    }
    // New buffers start black, so a copy from a buffer not yet drawn gives the same picture on
    // every run.
    std::memset(apFrame[0], 0, nBytes);
    std::memset(apFrame[1], 0, nBytes);

    // Starts from a fresh description, so that nothing from an earlier size or colour mode is left
    // in it.
    s.frame = MVE_VIDEO_FRAME();
    s.frame.pCurrent = apFrame[0];
    s.frame.pPrevious = apFrame[1];
    s.frame.nBufferBytes = nBytes;
    s.frame.nPitch = nPitch;
    s.frame.nRows = nRows;
    s.frame.nBlocksWide = nBlocksWide;
    s.frame.nBlocksHigh = nBlocksHigh;
    s.frame.nFields = nCount;
    s.frame.bTrueColor = bTrueColor;
    s.frame.bHalfHeight = bHalf;
    if (bTrueColor) {
        MveSetColorMasks(&s.frame, pf.dwRBitMask, pf.dwGBitMask, pf.dwBBitMask);
    }
    MvePrepareVideo(&s.frame);
    // The whole frame, in blocks.
    s.lastArea = MVE_VIDEO_AREA { 0, 0, nBlocksWide, nBlocksHigh };
    // Set last, when the buffers and their description are complete.
    s.bFrames = TRUE;
    return MVE_ERR_OK;
}

const char* MVE_ErrorText(int nCode)
{
    static const char* const s_aszText[] = {
        "Movie aborted with special code", // 2 and above
        "Movie aborted", // 1
        "Movie completed normally", // 0
        "Movie completed normally", // -1
        "File I/O error or Unable to allocate I/O buffers", "Unable to create timer",
        "Unable to allocate sound buffers", "Unable to allocate video buffers",
        "Insufficient screen resolution for movie", "Unable to setup graphics mode used by movie",
        "Invalid movie file", "Incorrect screen color mode", "StepMovie() without PrepMovie()",
        "Unable to initialize DirectDraw", "DirectDraw Surface Lost",
        "Unknown movie error code", // -13 and below
    };
    // Clamping keeps the index within the 16 entries. Code −8 gives index 10, "Invalid movie
    // file"; 7 becomes 2 and gives index 0.
    const int nClamped = nCode > 2 ? 2 : (nCode < -13 ? -13 : nCode);
    return s_aszText[2 - nClamped];
}

// Blocks already allocated are later freed through the new function, so change the pair while the
// player owns no buffers, for example after MVE_ReleaseMovie.
void MVE_MemCallbacks(MVE_ALLOC_CALLBACK pfnAlloc, MVE_FREE_CALLBACK pfnFree)
{
    g_mve.pfnAlloc = pfnAlloc;
    g_mve.pfnFree = pfnFree;
}

void MVE_IoCallbacks(MVE_READ_CALLBACK pfnRead)
{
    g_mve.pfnRead = pfnRead;
}

// Call this before MVE_PrepMovie and not between steps: it may free the buffer that holds the next
// chunk's header. A null pointer stores size 0, so ReadChunk goes back to its own buffer.
void MVE_SetIoBuffer(void* pBuffer, DWORD nBytes)
{
    FreeOwnIo();
    g_mve.pCallerIo = static_cast<BYTE*>(pBuffer);
    g_mve.nCallerIoBytes = pBuffer != nullptr ? nBytes : 0;
}

// nBytes is the size of each buffer, not of both together. The pair is looked at when video
// buffers are next created, and the memory stays the caller's.
void MVE_SetFrameBuffers(void* pBuffer1, void* pBuffer2, DWORD nBytes)
{
    g_mve.apCallerFrame[0] = static_cast<BYTE*>(pBuffer1);
    g_mve.apCallerFrame[1] = static_cast<BYTE*>(pBuffer2);
    g_mve.nCallerFrameBytes = nBytes;
}

void MVE_SetDirectSound(LPDIRECTSOUND pDirectSound)
{
    g_mve.pDirectSound = pDirectSound;
}

// The value is stored even without a sound buffer, so the call is allowed before a movie has one;
// an existing buffer changes at once.
void MVE_SetSoundVolume(LONG lVolume)
{
    g_mve.lVolume = lVolume;
    if (g_mve.pSound != nullptr) {
        g_mve.pSound->SetVolume(lVolume);
    }
}

void MVE_SetSoundPan(LONG lPan)
{
    g_mve.lPan = lPan;
    if (g_mve.pSound != nullptr) {
        g_mve.pSound->SetPan(lPan);
    }
}

// Call MVE_SetOptions first, because option bit 4 decides here whether the pitch is doubled: 2560
// becomes 5120. Changing the options later does not update the stored pitch.
void MVE_SetScreenParams(int nWidth, int nHeight, int nPitch, int nUnused, void* pWindow, DWORD nWindowSize,
    DWORD nGranularity, MVE_BANK_CALLBACK pfnBank, BOOL bTrueColor)
{
    MVE_STATE& s = g_mve;
    s.nScreenWidth = nWidth;
    s.nScreenHeight = nHeight;
    s.nScreenPitch = (s.nOptions & 4) != 0 ? nPitch * 2 : nPitch;
    s.nScreenUnused = nUnused;
    s.pWindow = static_cast<BYTE*>(pWindow);
    s.nWindowSize = nWindowSize;
    // Kept as an address only: the banked window is never written.
    s.pWindowEnd = reinterpret_cast<BYTE*>(reinterpret_cast<uintptr_t>(pWindow) + nWindowSize);
    s.nGranularity = nGranularity;
    // A granularity of 0 means a single bank and avoids a division by zero.
    s.nBanks = nGranularity != 0 ? nWindowSize / nGranularity : 1;
    s.pfnBank = pfnBank;
    s.bScreenTrueColor = bTrueColor;
    // Switched off by each call, so MVE_EnableModeOpcode has to come afterwards.
    s.bModeOpcode = FALSE;
}

void MVE_SetShowFrameCallback(MVE_SHOWFRAME_CALLBACK pfnShowFrame)
{
    g_mve.pfnShowFrame = pfnShowFrame;
}

void MVE_SetPaletteCallback(MVE_PALETTE_CALLBACK pfnPalette)
{
    g_mve.pfnPalette = pfnPalette;
}

void MVE_SetVgaMode() { }

void MVE_SetVgaDoubleScan() { }

void MVE_EnableModeOpcode()
{
    g_mve.bModeOpcode = TRUE;
    g_mve.nCurrentMode = 0;
}

// Leaves the memory mode that MVE_Reset turns on. No reference is added here, so the object must
// outlive its use by the player.
void MVE_SetDirectDraw(LPDIRECTDRAW pDirectDraw)
{
    g_mve.pDirectDraw = pDirectDraw;
    g_mve.bMemoryMode = FALSE;
}

void MVE_SetPrimarySurface(LPDIRECTDRAWSURFACE pSurface)
{
    g_mve.pPrimary = pSurface;
    g_mve.bMemoryMode = FALSE;
}

// Switches to memory mode, in which MVE_PrepMovie needs no DirectDraw object. With a null format
// the stored one is all zeros; it then lacks the RGB flag, and true-colour movies are refused.
void MVE_Reset(const void* pPixelFormat)
{
    FreeOwnFrames();
    g_mve.bMemoryMode = TRUE;
    g_mve.pDirectDraw = nullptr;
    g_mve.pPrimary = nullptr;
    if (pPixelFormat != nullptr) {
        std::memcpy(g_mve.aPixelFormat, pPixelFormat, sizeof(g_mve.aPixelFormat));
    } else {
        std::memset(g_mve.aPixelFormat, 0, sizeof(g_mve.aPixelFormat));
    }
}

void MVE_SetAbortCallback(MVE_ABORT_CALLBACK pfnAbort)
{
    g_mve.pfnAbort = pfnAbort;
}

void MVE_SetOptions(int nOptions)
{
    g_mve.nOptions = nOptions;
}

// Every value other than 3 is taken as 4. The number divides in the screen-width check, so it must
// not become 0.
void MVE_SetScreenBytesPerPixel(int nBytes)
{
    g_mve.nBytesPerPixel = nBytes == 3 ? 3 : 4;
}

int MVE_PrepMovie(void* hFile, int x, int y, int nTrack)
{
    MVE_STATE& s = g_mve;
    if (!s.bMemoryMode && s.pDirectDraw == nullptr) {
        return MVE_ERR_DIRECTDRAW;
    }
    // Cleared before the file is opened, so that after a failure MVE_StepMovie answers that
    // nothing is prepared.
    s.bPrepared = FALSE;
    s.nStuck = MVE_ERR_OK;
    s.nX = x;
    s.nY = y;
    // Tracks 0 to 15 select one bit, so track 3 gives mask 8. Any other number gives 0, which
    // selects no track.
    s.nTrackMask = nTrack >= 0 && nTrack < 16 ? 1u << nTrack : 0u;
    s.hFile = hFile;
    // The old picture no longer counts, but the own buffers stay allocated for
    // MveCreateVideoBuffers to reuse.
    s.bFrames = FALSE;
    ForgetMaps();
    const int nResult = OpenFile();
    if (nResult != MVE_ERR_OK) {
        return nResult;
    }
    s.bPrepared = TRUE;
    s.bPaused = FALSE;
    s.bLate = FALSE;
    s.bDropMark = FALSE;
    s.nShown = 0;
    s.nDropped = 0;
    return MVE_ERR_OK;
}

int MVE_StepMovie()
{
    if (!g_mve.bPrepared) {
        return MVE_ERR_NOT_PREPARED;
    }
    // The first result other than OK is final: later steps repeat it without running records until
    // the movie is prepared again or released.
    if (g_mve.nStuck != MVE_ERR_OK) {
        return g_mve.nStuck;
    }
    g_mve.bPaused = FALSE;
    const int nResult = MveRunRecords();
    if (nResult != MVE_ERR_OK) {
        // The normal end leaves the clock and sound alone, so the caller decides when to stop
        // them; any other ending stops them here.
        if (nResult != MVE_ERR_EOF) {
            StopPlayback();
        }
        g_mve.nStuck = nResult;
    }
    return nResult;
}

void MVE_Pause()
{
    MveSoundPause();
    MveClockWait();
}

// Playback stops before the buffers are freed. Callbacks, options and the caller's buffers stay
// set, so another movie can be prepared without configuring again.
void MVE_ReleaseMovie()
{
    StopPlayback();
    FreeOwnIo();
    // FreeOwnIo leaves pIo alone when it points at the caller's buffer, so it is cleared here.
    g_mve.pIo = nullptr;
    FreeOwnFrames();
    ForgetMaps();
    g_mve.bPrepared = FALSE;
    g_mve.bPaused = FALSE;
    g_mve.nStuck = MVE_ERR_OK;
    g_mve.nChunkBody = 0;
    g_mve.nRecord = 0;
}

int MVE_RunMovie(void* hFile, int x, int y, int nTrack)
{
    return RunMovie(hFile, x, y, nTrack, TRUE);
}

// Leaves the clock and sound running after the last step; MVE_ReleaseMovie stops them.
int MVE_RunMovieContinue(void* hFile, int x, int y, int nTrack)
{
    return RunMovie(hFile, x, y, nTrack, FALSE);
}

void MVE_GetFrameCounts(int* pnShown, int* pnDropped)
{
    if (pnShown != nullptr) {
        *pnShown = g_mve.nShown;
    }
    if (pnDropped != nullptr) {
        *pnDropped = g_mve.nDropped;
    }
}

// ---------------------------------------------------------------------------------------------
// Frame reader: a state of its own, swapped in for the length of each call so that the player's
// movie goes on untouched.

struct MVE_FRAME_READER {
    MVE_STATE state;
};

namespace {

// Runs fn with the reader's state in place of the player's.
template <class F> auto WithReader(MVE_FRAME_READER* pReader, F fn)
{
    // While fn runs, g_mve is the reader's state, also for any callback reached from it. The
    // player and a reader must therefore not run on two threads at once.
    std::swap(g_mve, pReader->state);
    struct Restore {
        MVE_FRAME_READER* p;
        ~Restore() { std::swap(g_mve, p->state); }
    } restore { pReader };
    // The result is formed before the destructor swaps the states back, and the swap happens even
    // if fn throws.
    return fn();
}

void ReleaseReaderBuffers()
{
    FreeOwnIo();
    FreeOwnFrames();
}

} // namespace

// Returns null when memory runs out or the file is refused. Both allocation callbacks are copied,
// so the reader keeps releasing with the matching function even if the player's pair changes
// later.
MVE_FRAME_READER* MVE_FrameOpen(MVE_READ_CALLBACK pfnRead, void* hFile, MVE_FRAME_CALLBACK pfnCallback)
{
    void* pMemory = MveAlloc(sizeof(MVE_FRAME_READER));
    if (pMemory == nullptr) {
        return nullptr;
    }
    MVE_FRAME_READER* pReader = new (pMemory) MVE_FRAME_READER;
    MVE_STATE& r = pReader->state;
    // The player's configuration, without anything it owns or plays with.
    r.pfnAlloc = g_mve.pfnAlloc;
    r.pfnFree = g_mve.pfnFree;
    r.pfnRead = pfnRead;
    r.hFile = hFile;
    r.bMemoryMode = TRUE;
    // With 4 bytes per pixel the width check compares the movie's own pixel width, which
    // MveCreateVideoBuffers limits to 4096.
    r.nScreenWidth = 4096;
    r.nScreenHeight = 4096;
    r.nBytesPerPixel = 4;
    r.bModeOpcode = FALSE;
    r.nTrackMask = 0;
    r.bFrameReader = TRUE;
    r.pfnFrame = pfnCallback;
    const int nResult = WithReader(pReader, [] {
        const int n = OpenFile();
        if (n != MVE_ERR_OK) {
            ReleaseReaderBuffers();
        } else {
            g_mve.bPrepared = TRUE;
        }
        return n;
    });
    if (nResult != MVE_ERR_OK) {
        // Copied out first, since the destructor ends the life of the state that holds it.
        MVE_FREE_CALLBACK pfnFree = pReader->state.pfnFree;
        pReader->~MVE_FRAME_READER();
        if (pfnFree != nullptr) {
            pfnFree(pMemory);
        } else {
            std::free(pMemory);
        }
        return nullptr;
    }
    return pReader;
}

// The outputs are written on success alone. The buffer belongs to the reader, so the caller must
// not free it or use it after MVE_FrameClose.
int MVE_FrameRead(MVE_FRAME_READER* pReader, BYTE** ppBuffer, int* pnWidth, int* pnHeight)
{
    if (pReader == nullptr) {
        return MVE_ERR_NOT_PREPARED;
    }
    return WithReader(pReader, [&] {
        int nResult = g_mve.nStuck;
        if (nResult == MVE_ERR_OK) {
            nResult = MveRunRecords();
            // Every result is kept, so the end of the movie or an error is returned again by all
            // later calls.
            g_mve.nStuck = nResult;
        }
        if (nResult == MVE_ERR_OK) {
            if (ppBuffer != nullptr) {
                *ppBuffer = g_mve.frame.pCurrent;
            }
            // The width is the row length in bytes: a true-colour frame 640 pixels wide reports
            // 1280.
            if (pnWidth != nullptr) {
                *pnWidth = g_mve.frame.nPitch;
            }
            if (pnHeight != nullptr) {
                *pnHeight = g_mve.frame.nRows;
            }
        }
        return nResult;
    });
}

// Reads the reader's state directly, because no helper that depends on g_mve is called. The
// palette pointer leads into the reader and ends with it; width and height are the frame's, not
// the palette's.
void MVE_FrameGetPalette(MVE_FRAME_READER* pReader, BYTE** ppPalette, int* pnWidth, int* pnHeight)
{
    if (pReader == nullptr) {
        return;
    }
    if (ppPalette != nullptr) {
        *ppPalette = pReader->state.aPalette;
    }
    if (pnWidth != nullptr) {
        *pnWidth = pReader->state.frame.nPitch;
    }
    if (pnHeight != nullptr) {
        *pnHeight = pReader->state.frame.nRows;
    }
}

void MVE_FrameClose(MVE_FRAME_READER* pReader)
{
    if (pReader == nullptr) {
        return;
    }
    // The helpers free what g_mve owns, so the reader's state must be swapped in for them. The
    // file handle is not closed and stays the caller's.
    WithReader(pReader, [] {
        ReleaseReaderBuffers();
        return 0;
    });
    MVE_FREE_CALLBACK pfnFree = pReader->state.pfnFree;
    pReader->~MVE_FRAME_READER();
    if (pfnFree != nullptr) {
        pfnFree(pReader);
    } else {
        std::free(pReader);
    }
}

// ---------------------------------------------------------------------------------------------
// Test controls

void MveTestReset()
{
    // Must come before the state is overwritten, since the state holds the pointers to the owned
    // buffers and the callback that frees them.
    MVE_ReleaseMovie();
    g_mve = MVE_STATE();
    MveTestSetClock(nullptr);
}

const BYTE* MveTestPalette()
{
    return g_mve.aPalette;
}

void* MveTestSoundBuffer()
{
    return g_mve.pSound;
}
