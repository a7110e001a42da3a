/*
 * Plays static and streamed samples through DirectSound buffers, fades their volume and reports
 * events to callbacks. SoundCreate links a sample into a global list, SoundOpen reads its file and
 * makes the buffer in LoadSample, and SoundPlay starts it. After that the caller must run
 * MusicService or SoundService regularly, since RefillStream replaces played blocks there and the
 * end of a sample is noticed there. Fades advance from a timer through FadeTick. One lock guards
 * the shared state; callbacks run under it and may destroy samples, so a sample is checked with
 * IsLive before it is touched again.
 */
#include "SoundLib.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "CSongSectionList.h"
#include "Music.h"
#include "ReadAhead.h"
#include "SoundLibLock.h"
#include "SoundLibTestHooks.h"
#include "TsUtil.h"
#include "afx/CCriticalSection.h"
#include "win32/Time.h"

// A running fade.
struct SOUNDFADE {
    // The volume the fade runs to, 0 to 32767. FadeTick ends the fade at the first step that would
    // reach or pass it.
    int nTarget = 0;
    // Gives the direction of the fade, and is the volume put back after a fade that ends in a
    // pause.
    int nStart = 0;
    int nCurrent = 0;
    // Signed change per tick, negative when fading out.
    int nStep = 0;
    // Decides what happens on arrival at volume 0; for other targets it has no effect.
    int nMode = SOUND_FADE_STOP;
};

// One sound with its file, its DirectSound buffer and its play state. desc.lpwfxFormat points at
// the wfx member of the same object, so a sample must stay at its address and must not be copied.
struct SOUNDSAMPLE {
    // File functions and the open file.
    SOUND_OPEN_FUNC pfnOpen = nullptr;
    SOUND_CLOSE_FUNC pfnClose = nullptr;
    SOUND_READ_FUNC pfnRead = nullptr;
    SOUND_WRITE_FUNC pfnWrite = nullptr;
    SOUND_SEEK_FUNC pfnSeek = nullptr;
    SOUND_TELL_FUNC pfnTell = nullptr;
    SOUND_LENGTH_FUNC pfnLength = nullptr;
    // -1 means no open file; a static sample goes back to -1 as soon as its data is loaded.
    int nFile = -1;

    std::vector<BYTE> aBlock; // the refill block (streams)
    LPDIRECTSOUNDBUFFER pBuffer = nullptr;
    DSBUFFERDESC desc {};
    WAVEFORMATEX wfx {};

    int nFormatFlags = 0;
    int nStateFlags = 0;
    int nSampleFlags = 0;
    // Ring offset saved by SoundPause and put back by SoundResume.
    DWORD dwPausePosition = 0;
    int nVolume = 32767;
    // Loops still to go: each jump back takes one off a positive count, 0 ends the looping, and a
    // negative count loops without end.
    int nLoopCount = 0;
    LONGLONG nLoopStart = 0;
    // File offset at which a loop pass ends; -1 lets the pass run to the end of the file.
    LONGLONG nLoopEnd = -1;
    // A refill waits until at least this many blocks have been played.
    int nMinBlocks = 1;

    LONGLONG nFileLength = 0;
    LONGLONG nStreamPosition = 0; // bytes played, wrapped at the file length
    LONGLONG nSectionOffset = 0; // running offset in the current music section
    // Upper bound in bytes for one refill, set in SoundCreate from the default block count and
    // size.
    LONGLONG nRefillLimit = 0;
    // Ring block at which the next refill starts.
    int nLastBlock = 0;
    // Play cursor at the last look; its distance to the present cursor is what has been played
    // since.
    DWORD dwLastCursor = 0;
    int nBlocks = 0;
    int nBlockSize = 0;

    SOUND_CALLBACK pfnCallback = nullptr;
    DWORD_PTR dwUser = 0;
    SOUND_DESTROY_CALLBACK pfnDestroy = nullptr;
    DWORD_PTR dwDestroyUser = 0;

    SOUNDSAMPLE* pNext = nullptr;
    SOUNDSAMPLE* pPrev = nullptr;
    // Owned by the sample and deleted with it in FreeSample.
    CSongSectionList* pSections = nullptr;
    // Null while no fade runs. The record belongs to the sample until EndFade hands it to
    // g_aFreeFades.
    SOUNDFADE* pFade = nullptr;
    DWORD dwSerial = 0; // tells a live sample from a new one at the same address
};

namespace {

// Indexed directly by the error code, so the order has to match the SOUND_OK and SOUND_ERR_
// values. The unknown error comes last because SoundErrorText uses it as the upper limit.
const char* const SOUND_ERROR_TEXTS[] = {
    "sound: No error",
    "sound: SOS driver not loaded",
    "sound: SOS invalid pointer",
    "sound: SOS detect initialized",
    "sound: SOS fail on file open",
    "sound: SOS memory fail",
    "sound: SOS invalid driver ID",
    "sound: SOS no driver found",
    "sound: SOS detection failure",
    "sound: SOS driver loaded",
    "sound: SOS invalid handle",
    "sound: SOS no handles",
    "sound: SOS paused",
    "sound: SOS not paused",
    "sound: SOS invalid data",
    "sound: SOS drv file fail",
    "sound: SOS invalid port",
    "sound: SOS invalid IRQ",
    "sound: SOS invalid DMA",
    "sound: SOS invalid DMA IRQ",
    "sound: no device",
    "sound: not initialized",
    "sound: no sound",
    "sound: function not supported",
    "sound: no buffers available",
    "sound: file not found",
    "sound: already playing",
    "sound: not playing",
    "sound: already paused",
    "sound: not paused",
    "sound: invalid handle",
    "sound: no memory available",
    "sound: unknown error",
};

// ---- the C run-time's file functions, on host files found through the platform path layer ----

int CrtOpen(const char* szName, int nFlags)
{
    const BOOL bWrite = (nFlags & (SOUND_OPEN_WRITE | SOUND_OPEN_READWRITE)) != 0;
    CString sHost;
    if (!ReadAheadHostPath(szName, bWrite, sHost)) {
        return -1;
    }
    // Plain writing creates or empties the file; read-write creates a missing file but keeps the
    // contents of an existing one.
    int nMode = O_RDONLY;
    if ((nFlags & SOUND_OPEN_WRITE) != 0) {
        nMode = O_WRONLY | O_CREAT | O_TRUNC;
    } else if ((nFlags & SOUND_OPEN_READWRITE) != 0) {
        nMode = O_RDWR | O_CREAT;
    }
    return open(sHost, nMode | O_CLOEXEC, 0644);
}

int CrtClose(int nHandle)
{
    return close(nHandle);
}

int CrtRead(int nHandle, void* pBuffer, unsigned int nBytes)
{
    return static_cast<int>(ReadFull(nHandle, static_cast<BYTE*>(pBuffer), nBytes));
}

int CrtWrite(int nHandle, const void* pBuffer, unsigned int nBytes)
{
    const ssize_t n = write(nHandle, pBuffer, nBytes);
    return n < 0 ? -1 : static_cast<int>(n);
}

LONG CrtSeek(int nHandle, LONG nOffset, int nOrigin)
{
    const off_t n = lseek(nHandle, nOffset, nOrigin);
    // A position beyond 32 bits is reported as INT32_MAX, although the file itself has moved to
    // the full position.
    return n < 0 ? -1 : static_cast<LONG>(std::min<off_t>(n, INT32_MAX));
}

LONG CrtTell(int nHandle)
{
    return CrtSeek(nHandle, 0, SEEK_CUR);
}

LONG CrtLength(int nHandle)
{
    // The length is found by seeking to the end, so the old position is noted here and restored
    // below; otherwise the next read would start at the end.
    const off_t nHere = lseek(nHandle, 0, SEEK_CUR);
    const off_t nEnd = lseek(nHandle, 0, SEEK_END);
    if (nHere >= 0) {
        lseek(nHandle, nHere, SEEK_SET);
    }
    return nEnd < 0 ? -1 : static_cast<LONG>(std::min<off_t>(nEnd, INT32_MAX));
}

// ---- module state ----

CCriticalSection g_csSoundLib;

BOOL g_bSoundInitialized = FALSE;
BOOL g_bFadesAvailable = FALSE;
LPDIRECTSOUND g_pSoundDevice = nullptr;
// Tells whether SoundInit created the device. One handed in by the caller is not released in
// SoundShutdown.
BOOL g_bOwnDevice = FALSE;
LPDIRECTSOUNDBUFFER g_pPrimaryBuffer = nullptr;
// SoundInit replaces this rate and the two block values below. SoundCreate copies them, so samples
// that exist already keep their own.
int g_nSoundRate = 22050;
int g_nSoundBlocks = 16;
int g_nSoundBlockSize = 8192;
int g_nMasterVolume = 32767;
SOUNDSAMPLE* g_pSampleList = nullptr;
std::vector<SOUNDSAMPLE*> g_aFadingSamples;
// Records of ended fades kept for reuse: EndFade adds to the list, TakeFadeRecord draws from it
// and SoundShutdown frees the rest.
std::vector<SOUNDFADE*> g_aFreeFades;
UINT g_nFadeTimer = 0; // 0: none
int g_nLastError = SOUND_OK;
// Number of reads in a row, over all streams, that claimed more bytes than a block holds; see
// RefillStream.
int g_nOverLongReads = 0;
// Starts at 1 because serial 0 marks a sample that is being destroyed.
DWORD g_dwNextSerial = 1;
std::atomic<DWORD> g_nTicksEntered { 0 };

SOUND_OPEN_FUNC g_pfnDefaultOpen = CrtOpen;
SOUND_CLOSE_FUNC g_pfnDefaultClose = CrtClose;
SOUND_READ_FUNC g_pfnDefaultRead = CrtRead;
SOUND_WRITE_FUNC g_pfnDefaultWrite = CrtWrite;
SOUND_SEEK_FUNC g_pfnDefaultSeek = CrtSeek;
SOUND_TELL_FUNC g_pfnDefaultTell = CrtTell;
SOUND_LENGTH_FUNC g_pfnDefaultLength = CrtLength;
SOUND_PATH_HOOK g_pfnPathHook = nullptr;

// The fade timer, replaceable by tests.
UINT PlatformTimerStart(UINT nPeriod, LPTIMECALLBACK pfnTick, DWORD_PTR dwUser)
{
    return timeSetEvent(nPeriod, 10, pfnTick, dwUser, TIME_PERIODIC | TIME_CALLBACK_FUNCTION);
}

void PlatformTimerStop(UINT nTimer)
{
    timeKillEvent(nTimer);
}

SOUNDLIB_TIMER_START g_pfnTimerStart = PlatformTimerStart;
SOUNDLIB_TIMER_STOP g_pfnTimerStop = PlatformTimerStop;
// Starts at 1, since a timer number of 0 means that no timer runs.
UINT g_nManualTimerNext = 1;

UINT ManualTimerStart(UINT, LPTIMECALLBACK, DWORD_PTR)
{
    return g_nManualTimerNext++;
}

void ManualTimerStop(UINT)
{
}

// Stores the code for SoundGetLastError and passes it through, so callers can return it in one
// step. When library functions nest, the outer one stores its code last.
int Result(int nCode)
{
    g_nLastError = nCode;
    return nCode;
}

// Compares addresses and reads the serial from the list entry, so pSample may already point to
// freed memory. The serial tells the old sample from a new one that was allocated at the same
// address.
BOOL IsLive(const SOUNDSAMPLE* pSample, DWORD dwSerial)
{
    for (const SOUNDSAMPLE* p = g_pSampleList; p != nullptr; p = p->pNext) {
        if (p == pSample) {
            return p->dwSerial == dwSerial;
        }
    }
    return FALSE;
}

// Hands a notification to the sample's callback; FALSE when the callback destroyed the sample
// (it must not be touched any more).
BOOL Notify(SOUNDSAMPLE* pSample, int nCode)
{
    if (pSample->pfnCallback == nullptr) {
        return TRUE;
    }
    // Taken before the callback, because the sample may be gone when it returns.
    const DWORD dwSerial = pSample->dwSerial;
    pSample->pfnCallback(pSample, nCode, pSample->dwUser);
    return IsLive(pSample, dwSerial);
}

void ApplyVolume(SOUNDSAMPLE* pSample)
{
    if (pSample->pBuffer != nullptr) {
        // Multiplied in 64 bits and then scaled back: volume 16384 at master volume 16384 gives
        // 268435456 / 32767 = 8192.
        const LONGLONG nEffective = static_cast<LONGLONG>(pSample->nVolume) * g_nMasterVolume / 32767;
        pSample->pBuffer->SetVolume(SoundVolumeToAttenuation(static_cast<int>(nEffective)));
    }
}

// Locks a range of the buffer, restoring a lost buffer once.
HRESULT LockBuffer(SOUNDSAMPLE* pSample, DWORD dwOffset, DWORD dwBytes, LPVOID* pp1, LPDWORD pn1, LPVOID* pp2,
    LPDWORD pn2)
{
    // A range that runs over the end of the ring comes back in two parts, so callers have to copy
    // into both.
    HRESULT hr = pSample->pBuffer->Lock(dwOffset, dwBytes, pp1, pn1, pp2, pn2, 0);
    if (hr == DSERR_BUFFERLOST) {
        pSample->pBuffer->Restore();
        hr = pSample->pBuffer->Lock(dwOffset, dwBytes, pp1, pn1, pp2, pn2, 0);
    }
    return hr;
}

DWORD RingSize(const SOUNDSAMPLE* pSample)
{
    // 0 until LoadSample has created the buffer.
    return pSample->desc.dwBufferBytes;
}

int RingBlocks(const SOUNDSAMPLE* pSample)
{
    return pSample->nBlockSize > 0 ? static_cast<int>(RingSize(pSample) / static_cast<DWORD>(pSample->nBlockSize)) : 0;
}

// Records in the section list what one read of nSize bytes at buffer position nStart delivered,
// with the player's song and section taken before the read.
void RecordRead(SOUNDSAMPLE* pSample, int nSongBefore, int nSectionBefore, LONGLONG nStart, LONGLONG nSize)
{
    // The new bytes are the tail of the read. If 3000 of 8192 bytes are new, the old section gets
    // 5192 bytes at nStart, the new one gets 3000 bytes at nStart + 5192 with section offset 0,
    // and the running offset becomes 3000. The clamp keeps both lengths from going negative.
    const LONGLONG nNew = std::clamp<LONGLONG>(MusicGetNewSectionBytes(), 0, nSize);
    const int nSongAfter = MusicGetCurrentSong();
    const int nSectionAfter = MusicGetCurrentSection();
    pSample->pSections->Insert(nSongBefore, nSectionBefore, static_cast<INT>(nStart), static_cast<INT>(nSize - nNew),
        static_cast<INT>(std::min<LONGLONG>(pSample->nSectionOffset, INT32_MAX)));
    if (nNew > 0) {
        pSample->pSections->Insert(
            nSongAfter, nSectionAfter, static_cast<INT>(nStart + nSize - nNew), static_cast<INT>(nNew), 0);
        pSample->nSectionOffset = nNew;
    } else if (nSongAfter == nSongBefore && nSectionAfter == nSectionBefore) {
        pSample->nSectionOffset += nSize - nNew;
    } else {
        // The section changed although no new bytes were reported, so the running offset of the
        // old section no longer applies.
        pSample->nSectionOffset = 0;
    }
}

// Fills and uploads the buffer from the file's current position (SoundOpen, rewind, position).
int LoadSample(SOUNDSAMPLE* pSample)
{
    // A negative length, as from a failed length callback, counts as an empty file.
    pSample->nFileLength = std::max<LONG>(pSample->pfnLength(pSample->nFile), 0);
    LONGLONG nLoadSize = 0;
    if ((pSample->nSampleFlags & SOUND_SAMPLE_STREAMED) != 0) {
        if ((pSample->nFormatFlags & SOUND_FORMAT_LOOPING) == 0) {
            // A stream that plays once still needs a ring that runs round. END_BY_LENGTH marks
            // this case: RefillStream then ends the stream by the file length, and short reads are
            // padded with zeros instead of looping back.
            pSample->nFormatFlags |= SOUND_FORMAT_LOOPING | SOUND_FORMAT_END_BY_LENGTH;
        }
        const LONGLONG nBlock = std::max(pSample->nBlockSize, 1);
        nLoadSize = static_cast<LONGLONG>(pSample->nBlocks) * nBlock;
        if (pSample->nFileLength < nLoadSize) {
            // A file shorter than the ring gets a ring of whole blocks that just holds it: 20000
            // bytes in blocks of 8192 need 3 blocks, 24576 bytes. An empty file still gets one
            // block.
            nLoadSize = std::max<LONGLONG>((pSample->nFileLength + nBlock - 1) / nBlock, 1) * nBlock;
        }
    } else {
        pSample->nSampleFlags = (pSample->nSampleFlags & ~SOUND_SAMPLE_STREAMED) | SOUND_SAMPLE_STATIC;
        nLoadSize = pSample->nFileLength;
    }
    if (pSample->pBuffer != nullptr) {
        // A buffer made by an earlier load is used again at its old size, so a rewind or a second
        // open must not load more than it holds.
        nLoadSize = std::min<LONGLONG>(nLoadSize, RingSize(pSample));
    }
    // An empty static file is turned away here, as 0 is below DSBSIZE_MIN.
    if (nLoadSize < DSBSIZE_MIN || nLoadSize > DSBSIZE_MAX) {
        return SOUND_ERR_UNKNOWN;
    }

    std::vector<BYTE> aLoad(static_cast<size_t>(nLoadSize));
    const int nSong = MusicGetCurrentSong();
    const int nSection = MusicGetCurrentSection();
    const int nRead = pSample->pfnRead(pSample->nFile, aLoad.data(), static_cast<unsigned int>(nLoadSize));
    if (nRead > nLoadSize || nRead < 0) {
        // A negative or too large count gives no usable length, so the whole load is zeroed.
        std::fill(aLoad.begin(), aLoad.end(), 0);
    } else if (nRead < nLoadSize) {
        const BOOL bFileLoops = (pSample->nFormatFlags & SOUND_FORMAT_LOOPING) != 0
            && (pSample->nFormatFlags & SOUND_FORMAT_END_BY_LENGTH) == 0;
        if (bFileLoops && nRead > 0) {
            for (size_t i = static_cast<size_t>(nRead); i < aLoad.size(); ++i) {
                // Each byte copies the one nRead places before it, so the data repeats: a read of
                // ABC into a load of 8 bytes becomes ABCABCAB.
                aLoad[i] = aLoad[i - static_cast<size_t>(nRead)];
            }
        } else {
            std::fill(aLoad.begin() + nRead, aLoad.end(), 0);
        }
    }
    // The load is recorded as one read at ring position 0, including any bytes that were padded or
    // repeated.
    RecordRead(pSample, nSong, nSection, 0, nLoadSize);

    if (pSample->pBuffer == nullptr) {
        if (g_pSoundDevice == nullptr) {
            return SOUND_ERR_UNKNOWN;
        }
        pSample->desc.dwBufferBytes = static_cast<DWORD>(nLoadSize);
        if (FAILED(g_pSoundDevice->CreateSoundBuffer(&pSample->desc, &pSample->pBuffer, nullptr))
            || pSample->pBuffer == nullptr) {
            pSample->pBuffer = nullptr;
            // Set back so that RingSize does not report a ring that was not created.
            pSample->desc.dwBufferBytes = 0;
            return SOUND_ERR_UNKNOWN;
        }
    }
    LPVOID p1 = nullptr;
    LPVOID p2 = nullptr;
    DWORD n1 = 0;
    DWORD n2 = 0;
    if (FAILED(LockBuffer(pSample, 0, static_cast<DWORD>(nLoadSize), &p1, &n1, &p2, &n2))) {
        return SOUND_ERR_UNKNOWN;
    }
    const DWORD nFirst = std::min<DWORD>(n1, static_cast<DWORD>(nLoadSize));
    if (p1 != nullptr) {
        memcpy(p1, aLoad.data(), nFirst);
    }
    if (p2 != nullptr) {
        memcpy(p2, aLoad.data() + nFirst, std::min<DWORD>(n2, static_cast<DWORD>(nLoadSize) - nFirst));
    }
    if (FAILED(pSample->pBuffer->Unlock(p1, n1, p2, n2))) {
        return SOUND_ERR_UNKNOWN;
    }

    if ((pSample->nSampleFlags & SOUND_SAMPLE_STATIC) != 0) {
        if (pSample->nFile >= 0) {
            // A static sample now lies wholly in its buffer. With nFile at -1, SoundRewind and
            // SoundSetPosition just move the play cursor and do not load again.
            pSample->pfnClose(pSample->nFile);
            pSample->nFile = -1;
        }
    } else {
        // RefillStream reads one block at a time into this vector, so it has to hold nBlockSize
        // bytes.
        pSample->aBlock.assign(static_cast<size_t>(std::max(pSample->nBlockSize, 1)), 0);
    }
    return SOUND_OK;
}

// Reads one block of a looping file that came back short: loops back to the loop start until
// the block is full, as the loop count allows.
int ReadLoopRest(SOUNDSAMPLE* pSample, int nDone, LONGLONG nBlockStart)
{
    // Returns the number of bytes in the block, or -1 when the callback destroyed the sample.
    // Several passes may be needed: with 5000 of 8192 bytes done, loop start 0 and loop end 1000,
    // the passes read 1000, 1000, 1000 and 192 bytes, and each takes one off a positive loop
    // count.
    const int nBlockSize = pSample->nBlockSize;
    while (nDone < nBlockSize) {
        if (pSample->nLoopCount == 0) {
            // Looping ends: one final read completes the block.
            pSample->nFormatFlags &= ~SOUND_FORMAT_LOOPING;
            // With the loop range cleared, this read and later refills run on past the old loop
            // end as through a plain file.
            pSample->nLoopStart = 0;
            pSample->nLoopEnd = -1;
            const int nSong = MusicGetCurrentSong();
            const int nSection = MusicGetCurrentSection();
            const int nGot = std::clamp(
                pSample->pfnRead(pSample->nFile, pSample->aBlock.data() + nDone,
                    static_cast<unsigned int>(nBlockSize - nDone)),
                0, nBlockSize - nDone);
            RecordRead(pSample, nSong, nSection, nBlockStart + nDone, nGot);
            nDone += nGot;
            break;
        }
        if (pSample->nLoopCount > 0) {
            --pSample->nLoopCount;
        }
        // The file already stands at the loop start when the callback below is told about the
        // loop.
        pSample->pfnSeek(pSample->nFile, static_cast<LONG>(std::clamp<LONGLONG>(pSample->nLoopStart, 0, INT32_MAX)), 0);
        if (!Notify(pSample, SOUND_NOTIFY_LOOPED)) {
            // The sample and its block are gone, so the caller must leave without touching either.
            return -1;
        }
        LONGLONG nWant = nBlockSize - nDone;
        if (pSample->nLoopEnd >= 0) {
            nWant = std::clamp<LONGLONG>(pSample->nLoopEnd - pSample->pfnTell(pSample->nFile), 0, nWant);
        }
        const int nSong = MusicGetCurrentSong();
        const int nSection = MusicGetCurrentSection();
        const int nGot = std::clamp(
            pSample->pfnRead(pSample->nFile, pSample->aBlock.data() + nDone, static_cast<unsigned int>(nWant)), 0,
            static_cast<int>(nWant));
        RecordRead(pSample, nSong, nSection, nBlockStart + nDone, nGot);
        nDone += nGot;
        // Fewer bytes than asked for mean that the reader has no more to give now, so no further
        // pass is tried and the rest of the block is zeroed.
        if (nGot < nWant) {
            break;
        }
    }
    if (nDone < nBlockSize) {
        memset(pSample->aBlock.data() + nDone, 0, static_cast<size_t>(nBlockSize - nDone));
    }
    return nDone;
}

// Refills the blocks that the play cursor has left behind. FALSE when a callback destroyed the
// sample.
BOOL RefillStream(SOUNDSAMPLE* pSample)
{
    // An ended stream gets no more data; the next SoundService call finishes it.
    if ((pSample->nFormatFlags & SOUND_FORMAT_ENDED) != 0 || pSample->nBlockSize <= 0) {
        return TRUE;
    }
    DWORD dwPlay = 0;
    DWORD dwWrite = 0;
    if (FAILED(pSample->pBuffer->GetCurrentPosition(&dwPlay, &dwWrite))) {
        return TRUE;
    }
    const DWORD dwRing = RingSize(pSample);
    LONGLONG nMoved = static_cast<LONGLONG>(dwPlay) - pSample->dwLastCursor;
    if (dwPlay < pSample->dwLastCursor) {
        // The cursor wrapped: in a ring of 131072 bytes, going from 130000 to 2000 gives -128000 +
        // 131072 = 3072 bytes. A full lap between two calls cannot be seen, so service calls must
        // come more often than the ring takes to play.
        nMoved += dwRing;
    }
    pSample->nStreamPosition += nMoved;
    pSample->dwLastCursor = dwPlay;

    if ((pSample->nFormatFlags & SOUND_FORMAT_END_BY_LENGTH) != 0) {
        if ((pSample->nSampleFlags & SOUND_SAMPLE_ENDLESS) != 0) {
            // An endless stream ignores the file length and ends once its reader has run dry,
            // which set the silence flag.
            if ((pSample->nFormatFlags & SOUND_FORMAT_SILENCE) != 0) {
                pSample->nFormatFlags |= SOUND_FORMAT_ENDED;
            }
        } else if (pSample->nStreamPosition >= pSample->nFileLength) {
            // ENDED lets the next SoundService call finish the sample, while SILENCE makes the
            // refill below write zeros instead of reading on.
            pSample->nFormatFlags |= SOUND_FORMAT_ENDED | SOUND_FORMAT_SILENCE;
        }
        if (pSample->nFileLength > 0 && pSample->nStreamPosition > pSample->nFileLength) {
            // Keeps the position within the file. A position exactly at the file length is left as
            // it is.
            pSample->nStreamPosition %= pSample->nFileLength;
        }
    }

    const int nBlockSize = pSample->nBlockSize;
    const int nRingBlocks = RingBlocks(pSample);
    if (nRingBlocks <= 0) {
        return TRUE;
    }
    const int nCurrent = static_cast<int>(dwPlay / static_cast<DWORD>(nBlockSize)) % nRingBlocks;
    // The cursor is still in the block where the next refill would start, so no block has been
    // left behind yet.
    if (nCurrent == pSample->nLastBlock) {
        return TRUE;
    }
    // Blocks from the last refill up to, but not including, the one being played. With 16 blocks,
    // last block 14 and current block 2, the count is (2 - 14 + 16) % 16 = 4: blocks 14, 15, 0 and
    // 1.
    int nCount = (nCurrent - pSample->nLastBlock + nRingBlocks) % nRingBlocks;
    if (static_cast<LONGLONG>(nCount) * nBlockSize >= pSample->nRefillLimit) {
        // Limits the refill to nRefillLimit bytes, rounded up to whole blocks.
        nCount = static_cast<int>((pSample->nRefillLimit + nBlockSize - 1) / nBlockSize);
    }
    if (nCount < pSample->nMinBlocks) {
        // nLastBlock stays where it is, so played blocks add up until there are enough for a
        // refill.
        return TRUE;
    }

    LPVOID p1 = nullptr;
    LPVOID p2 = nullptr;
    DWORD n1 = 0;
    DWORD n2 = 0;
    const DWORD dwOffset = static_cast<DWORD>(pSample->nLastBlock) * static_cast<DWORD>(nBlockSize);
    if (FAILED(LockBuffer(pSample, dwOffset, static_cast<DWORD>(nCount) * static_cast<DWORD>(nBlockSize), &p1, &n1,
            &p2, &n2))) {
        // Nothing was written and nLastBlock is unchanged, so a later call tries again from the
        // same block.
        return TRUE;
    }
    const DWORD dwLocked = n1 + n2;
    if (dwLocked < static_cast<DWORD>(nCount) * static_cast<DWORD>(nBlockSize)) {
        nCount = static_cast<int>(dwLocked / static_cast<DWORD>(nBlockSize));
        if (nCount < pSample->nMinBlocks) {
            pSample->pBuffer->Unlock(p1, n1, p2, n2);
            return TRUE;
        }
    }

    DWORD dwCopied = 0;
    for (int i = 0; i < nCount; ++i) {
        BYTE* pBlock = pSample->aBlock.data();
        const LONGLONG nBlockStart = static_cast<LONGLONG>((pSample->nLastBlock + i) % nRingBlocks) * nBlockSize;
        if ((pSample->nFormatFlags & SOUND_FORMAT_SILENCE) != 0) {
            memset(pBlock, 0, static_cast<size_t>(nBlockSize));
        } else {
            LONGLONG nWant = nBlockSize;
            if (pSample->nLoopEnd >= 0) {
                // The read stops at the loop end. The short count that results is what sends a
                // looping file into ReadLoopRest below.
                nWant = std::clamp<LONGLONG>(pSample->nLoopEnd - pSample->pfnTell(pSample->nFile), 0, nWant);
            }
            const int nSong = MusicGetCurrentSong();
            const int nSection = MusicGetCurrentSection();
            int nGot = pSample->pfnRead(pSample->nFile, pBlock, static_cast<unsigned int>(nWant));
            // Recorded before the count is examined, so the entry covers the whole block even when
            // the reader delivered less.
            RecordRead(pSample, nSong, nSection, nBlockStart, nBlockSize);
            if (nGot > nBlockSize) {
                // More than a block: the reader's "no data is left"; the block is used as delivered.
                nGot = nBlockSize;
                // With 16 blocks the 18th over-long read in a row switches the stream to silence,
                // which is later than one full round of the ring.
                if (++g_nOverLongReads > pSample->nBlocks + 1) {
                    // Unlocked before the callback, which may destroy the sample and release the
                    // buffer. nLastBlock is not moved on this path, so the next refill begins at
                    // the same block, now with zeros.
                    pSample->pBuffer->Unlock(p1, n1, p2, n2);
                    pSample->nFormatFlags |= SOUND_FORMAT_SILENCE;
                    // The count is the library's, shared by all streams: the next stream starts afresh.
                    g_nOverLongReads = 0;
                    return Notify(pSample, SOUND_NOTIFY_RAN_DRY);
                }
            } else {
                // A read within the block size breaks the row, whichever stream it came from.
                g_nOverLongReads = 0;
                nGot = std::max(nGot, 0);
                if (nGot < nBlockSize) {
                    const BOOL bFileLoops = (pSample->nFormatFlags & SOUND_FORMAT_LOOPING) != 0
                        && (pSample->nFormatFlags & SOUND_FORMAT_END_BY_LENGTH) == 0;
                    if (bFileLoops) {
                        if (ReadLoopRest(pSample, nGot, nBlockStart) < 0) {
                            // The callback destroyed the sample: the buffer went with it.
                            return FALSE;
                        }
                    } else {
                        memset(pBlock + nGot, 0, static_cast<size_t>(nBlockSize - nGot));
                    }
                }
            }
        }
        // Copy into the locked range, continuing into its second part.
        const DWORD dwBlock = static_cast<DWORD>(nBlockSize);
        // A block can straddle the two locked parts. With n1 = 12288 and blocks of 8192, the
        // second block puts 4096 bytes at the end of p1 and the other 4096 at the start of p2.
        const DWORD dwFirst = dwCopied < n1 ? std::min(dwBlock, n1 - dwCopied) : 0;
        if (dwFirst > 0) {
            memcpy(static_cast<BYTE*>(p1) + dwCopied, pBlock, dwFirst);
        }
        // Unsigned, so it wraps to a huge value when the block ends before the end of the first
        // part. The test of dwFirst below keeps that value from being used.
        const DWORD dwSecondAt = dwCopied + dwFirst - n1;
        if (dwFirst < dwBlock && dwSecondAt < n2) {
            memcpy(static_cast<BYTE*>(p2) + dwSecondAt, pBlock + dwFirst, std::min(dwBlock - dwFirst, n2 - dwSecondAt));
        }
        dwCopied += dwBlock;
    }
    pSample->pBuffer->Unlock(p1, n1, p2, n2);
    // Set after the data is in the ring; the next refill then starts with the block that is
    // playing now.
    pSample->nLastBlock = nCurrent;
    return TRUE;
}

SOUNDFADE* TakeFadeRecord()
{
    // Ended records were reset by EndFade, so a reused one starts like a new one. The result is
    // null when memory runs out.
    if (!g_aFreeFades.empty()) {
        SOUNDFADE* pFade = g_aFreeFades.back();
        g_aFreeFades.pop_back();
        return pFade;
    }
    return new (std::nothrow) SOUNDFADE;
}

// Takes the sample's fade out of the running list and gives the record back.
void EndFade(SOUNDSAMPLE* pSample)
{
    // Without a fade this does nothing, so SoundDestroy can call it for any sample.
    if (pSample->pFade == nullptr) {
        return;
    }
    g_aFadingSamples.erase(
        std::remove(g_aFadingSamples.begin(), g_aFadingSamples.end(), pSample), g_aFadingSamples.end());
    *pSample->pFade = SOUNDFADE();
    g_aFreeFades.push_back(pSample->pFade);
    pSample->pFade = nullptr;
    pSample->nStateFlags &= ~SOUND_STATE_FADING;
}

// One fade tick, with the library lock held.
void FadeTick(UINT nTimer)
{
    // Drops a late tick of a timer that has been stopped or replaced since; both leave a different
    // number in g_nFadeTimer.
    if (nTimer == 0 || nTimer != g_nFadeTimer) {
        return;
    }
    // The loop runs over a copy, because EndFade and the callbacks change g_aFadingSamples on the
    // way.
    std::vector<std::pair<SOUNDSAMPLE*, DWORD>> aFading;
    for (SOUNDSAMPLE* pSample : g_aFadingSamples) {
        aFading.emplace_back(pSample, pSample->dwSerial);
    }
    for (const auto& [pSample, dwSerial] : aFading) {
        // An earlier callback in this tick may have destroyed this sample or ended its fade.
        if (!IsLive(pSample, dwSerial) || pSample->pFade == nullptr) {
            continue;
        }
        SOUNDFADE& fade = *pSample->pFade;
        const LONGLONG nNext = static_cast<LONGLONG>(fade.nCurrent) + fade.nStep;
        // Compares in the direction of the fade. When start and target are equal the step is 0 and
        // the second test fails, so such a fade ends on its first tick.
        const BOOL bGoesOn = fade.nTarget > fade.nStart ? nNext < fade.nTarget : nNext > fade.nTarget;
        if (bGoesOn) {
            fade.nCurrent = static_cast<int>(nNext);
            SoundSetVolume(pSample, fade.nCurrent);
            continue;
        }
        const SOUNDFADE ended = fade;
        if (ended.nTarget == 0 && ended.nMode != SOUND_FADE_KEEP) {
            if (ended.nMode == SOUND_FADE_PAUSE) {
                SoundPause(pSample);
                // The old volume comes back only after the pause, so it is not heard now but is in
                // place for SoundResume.
                SoundSetVolume(pSample, ended.nStart);
            } else if ((pSample->nSampleFlags & SOUND_SAMPLE_DESTROY_WHEN_FINISHED) != 0) {
                // Destruction ends the fade and notifies FINISHED; no FADE_DONE follows.
                SoundDestroy(pSample);
                continue;
            } else {
                SoundStop(pSample);
                SoundSetVolume(pSample, ended.nTarget);
            }
        }
        if (!IsLive(pSample, dwSerial)) {
            continue;
        }
        // The record goes back before the callback, which may start a new fade or destroy the
        // sample.
        EndFade(pSample);
        Notify(pSample, SOUND_NOTIFY_FADE_DONE);
    }
    // A callback above may have started another fade; the timer then goes on running.
    if (g_aFadingSamples.empty() && g_nFadeTimer != 0) {
        const UINT nTimerToStop = g_nFadeTimer;
        g_nFadeTimer = 0;
        // The tick may stop its own timer while holding the lock: the stop does not wait for it.
        g_pfnTimerStop(nTimerToStop);
    }
}

void CALLBACK FadeTimerProc(UINT nTimer, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR)
{
    // Counted before the lock is taken, so a tick that is still waiting for the lock shows up as
    // well.
    g_nTicksEntered.fetch_add(1);
    CSoundLibLock lock;
    FadeTick(nTimer);
}

void FreeSample(SOUNDSAMPLE* pSample)
{
    delete pSample->pSections;
    delete pSample;
}

} // namespace

CCriticalSection& SoundLibLockObject()
{
    return g_csSoundLib;
}

CSoundLibLock::CSoundLibLock()
{
    // Library functions call each other with the lock held, as SoundPause calls SoundStop, so the
    // critical section has to let the same thread enter again.
    g_csSoundLib.Lock();
}

CSoundLibLock::~CSoundLibLock()
{
    g_csSoundLib.Unlock();
}

// ---- Set-up ----

LONG SoundVolumeToAttenuation(int nVolume)
{
    if (nVolume <= 0) {
        return DSBVOLUME_MIN;
    }
    // In hundredths of a decibel, where each halving of the volume takes off 1000. Volume 32767
    // gives 0, 16384 gives -1000, and from 32 downwards the result is at the DirectSound minimum
    // of -10000.
    const double dAttenuation = -1000.0 * std::log2(32767.0 / nVolume);
    return static_cast<LONG>(std::clamp(std::lround(dAttenuation), static_cast<long>(DSBVOLUME_MIN), 0L));
}

// With a device from the caller, just the settings are stored: hWnd is not used and no primary
// buffer is made. Otherwise the library creates the device, takes the exclusive level, which also
// permits setting the primary format, and chooses that format from the device's capabilities.
int SoundInit(HWND hWnd, LPDIRECTSOUND pDirectSound, int nBlocks, int nBlockSize, int nRate)
{
    CSoundLibLock lock;
    g_nSoundRate = nRate;
    g_nSoundBlocks = nBlocks;
    g_nSoundBlockSize = nBlockSize;
    g_bSoundInitialized = TRUE;
    g_bFadesAvailable = TRUE;
    if (pDirectSound != nullptr) {
        g_pSoundDevice = pDirectSound;
        g_bOwnDevice = FALSE;
    } else {
        LPDIRECTSOUND pDevice = nullptr;
        if (FAILED(DirectSoundCreate(nullptr, &pDevice, nullptr)) || pDevice == nullptr) {
            g_bSoundInitialized = FALSE;
            g_bFadesAvailable = FALSE;
            return Result(SOUND_ERR_DETECTION);
        }
        g_pSoundDevice = pDevice;
        g_bOwnDevice = TRUE;
        BOOL bFailed = FAILED(pDevice->SetCooperativeLevel(hWnd, DSSCL_EXCLUSIVE));
        if (!bFailed) {
            DSBUFFERDESC desc {};
            desc.dwSize = sizeof(desc);
            desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
            bFailed = FAILED(pDevice->CreateSoundBuffer(&desc, &g_pPrimaryBuffer, nullptr))
                || g_pPrimaryBuffer == nullptr;
        }
        if (!bFailed) {
            DSCAPS caps {};
            caps.dwSize = sizeof(caps);
            // Missing capabilities are not an error; the primary buffer then keeps the format it
            // has.
            if (SUCCEEDED(pDevice->GetCaps(&caps))) {
                WAVEFORMATEX wfx {};
                wfx.wFormatTag = WAVE_FORMAT_PCM;
                wfx.nChannels = (caps.dwFlags & DSCAPS_PRIMARYSTEREO) != 0 ? 2 : 1;
                wfx.wBitsPerSample = (caps.dwFlags & DSCAPS_PRIMARY16BIT) != 0 ? 16 : 8;
                wfx.nSamplesPerSec = static_cast<DWORD>(nRate);
                wfx.nBlockAlign = static_cast<WORD>(wfx.nChannels * wfx.wBitsPerSample / 8);
                wfx.nAvgBytesPerSec = wfx.nSamplesPerSec * wfx.nBlockAlign;
                bFailed = FAILED(g_pPrimaryBuffer->SetFormat(&wfx));
            }
        }
        if (bFailed) {
            // Takes back everything done so far, so that after a failure SoundCreate reports an
            // uninitialized library and SoundShutdown finds nothing to release.
            if (g_pPrimaryBuffer != nullptr) {
                g_pPrimaryBuffer->Release();
                g_pPrimaryBuffer = nullptr;
            }
            pDevice->Release();
            g_pSoundDevice = nullptr;
            g_bOwnDevice = FALSE;
            g_bSoundInitialized = FALSE;
            g_bFadesAvailable = FALSE;
            return Result(SOUND_ERR_UNKNOWN);
        }
    }
    g_nMasterVolume = 32767;
    return Result(SOUND_OK);
}

void SoundShutdown()
{
    UINT nTimer = 0;
    {
        CSoundLibLock lock;
        // Each SoundDestroy unlinks the head, which moves the list on. This has to come before the
        // free records are deleted, since ending a fade adds its record to that list.
        while (g_pSampleList != nullptr) {
            SoundDestroy(g_pSampleList);
        }
        nTimer = g_nFadeTimer;
        // Cleared under the lock, so a tick that is waiting for it finds no matching timer and
        // leaves.
        g_nFadeTimer = 0;
        for (SOUNDFADE* pFade : g_aFreeFades) {
            delete pFade;
        }
        g_aFreeFades.clear();
        g_aFadingSamples.clear();
        if (g_bOwnDevice) {
            if (g_pPrimaryBuffer != nullptr) {
                g_pPrimaryBuffer->Release();
            }
            if (g_pSoundDevice != nullptr) {
                g_pSoundDevice->Release();
            }
        }
        g_pPrimaryBuffer = nullptr;
        g_pSoundDevice = nullptr;
        g_bOwnDevice = FALSE;
        g_bSoundInitialized = FALSE;
        g_bFadesAvailable = FALSE;
        g_nOverLongReads = 0;
    }
    // Stopped outside the lock: the stop waits for a running tick, which takes the lock.
    if (nTimer != 0) {
        g_pfnTimerStop(nTimer);
    }
}

// A null argument keeps the current default. Existing samples are unaffected, because SoundCreate
// copies the functions into each sample.
void SoundSetDefaultFileCallbacks(SOUND_OPEN_FUNC pfnOpen, SOUND_CLOSE_FUNC pfnClose, SOUND_READ_FUNC pfnRead,
    SOUND_WRITE_FUNC pfnWrite, SOUND_SEEK_FUNC pfnSeek, SOUND_TELL_FUNC pfnTell, SOUND_LENGTH_FUNC pfnLength)
{
    CSoundLibLock lock;
    g_pfnDefaultOpen = pfnOpen != nullptr ? pfnOpen : g_pfnDefaultOpen;
    g_pfnDefaultClose = pfnClose != nullptr ? pfnClose : g_pfnDefaultClose;
    g_pfnDefaultRead = pfnRead != nullptr ? pfnRead : g_pfnDefaultRead;
    g_pfnDefaultWrite = pfnWrite != nullptr ? pfnWrite : g_pfnDefaultWrite;
    g_pfnDefaultSeek = pfnSeek != nullptr ? pfnSeek : g_pfnDefaultSeek;
    g_pfnDefaultTell = pfnTell != nullptr ? pfnTell : g_pfnDefaultTell;
    g_pfnDefaultLength = pfnLength != nullptr ? pfnLength : g_pfnDefaultLength;
}

void SoundResetDefaultFileCallbacks()
{
    CSoundLibLock lock;
    g_pfnDefaultOpen = CrtOpen;
    g_pfnDefaultClose = CrtClose;
    g_pfnDefaultRead = CrtRead;
    g_pfnDefaultWrite = CrtWrite;
    g_pfnDefaultSeek = CrtSeek;
    g_pfnDefaultTell = CrtTell;
    g_pfnDefaultLength = CrtLength;
}

void SoundSetPathHook(SOUND_PATH_HOOK pfnHook)
{
    CSoundLibLock lock;
    g_pfnPathHook = pfnHook;
}

// Gives the name that SoundOpen hands to the open function: the hook's answer, or the name itself
// without a hook. A null name becomes an empty string and does not reach the hook.
CString SoundApplyPathHook(const char* szName)
{
    CSoundLibLock lock;
    if (szName == nullptr) {
        return CString();
    }
    return g_pfnPathHook != nullptr ? g_pfnPathHook(szName) : CString(szName);
}

int SoundSetMasterVolume(int nVolume)
{
    CSoundLibLock lock;
    if (nVolume < 0 || nVolume > 32767) {
        // A value out of range is refused and changes nothing, whereas SoundSetVolume clamps it.
        return Result(SOUND_ERR_UNKNOWN);
    }
    g_nMasterVolume = nVolume;
    for (SOUNDSAMPLE* pSample = g_pSampleList; pSample != nullptr; pSample = pSample->pNext) {
        // The buffers hold the combined volume, so each sample has to be set again when the master
        // changes.
        ApplyVolume(pSample);
    }
    return Result(SOUND_OK);
}

int SoundGetMasterVolume()
{
    CSoundLibLock lock;
    return g_nMasterVolume;
}

int MusicService()
{
    CSoundLibLock lock;
    // Snapshot first: a sample's callback may destroy it, others, or create new ones.
    std::vector<std::pair<SOUNDSAMPLE*, DWORD>> aSamples;
    for (SOUNDSAMPLE* pSample = g_pSampleList; pSample != nullptr; pSample = pSample->pNext) {
        aSamples.emplace_back(pSample, pSample->dwSerial);
    }
    for (const auto& [pSample, dwSerial] : aSamples) {
        if (IsLive(pSample, dwSerial)) {
            // Samples that a callback creates during this pass are not in the snapshot and wait
            // for the next call.
            SoundService(pSample);
        }
    }
    return Result(SOUND_OK);
}

BOOL SoundIsAnyFading()
{
    CSoundLibLock lock;
    return !g_aFadingSamples.empty();
}

const char* SoundErrorText(int nError)
{
    CSoundLibLock lock;
    // -1 asks for the text of the last stored error; other codes outside the table get the text
    // for an unknown error.
    if (nError == -1) {
        nError = g_nLastError;
    }
    if (nError < 0 || nError > SOUND_ERR_UNKNOWN) {
        nError = SOUND_ERR_UNKNOWN;
    }
    return SOUND_ERROR_TEXTS[nError];
}

int SoundGetLastError()
{
    CSoundLibLock lock;
    return g_nLastError;
}

// ---- Samples ----

SOUNDSAMPLE* SoundCreate(int nSampleFlags, int nFormatFlags)
{
    CSoundLibLock lock;
    if (!g_bSoundInitialized) {
        Result(SOUND_ERR_NOT_INITIALIZED);
        return nullptr;
    }
    SOUNDSAMPLE* pSample = new (std::nothrow) SOUNDSAMPLE;
    if (pSample == nullptr) {
        Result(SOUND_ERR_NO_MEMORY);
        return nullptr;
    }
    // The functions are copied, so a later change of the defaults cannot separate an open file
    // from the functions that opened it.
    pSample->pfnOpen = g_pfnDefaultOpen;
    pSample->pfnClose = g_pfnDefaultClose;
    pSample->pfnRead = g_pfnDefaultRead;
    pSample->pfnWrite = g_pfnDefaultWrite;
    pSample->pfnSeek = g_pfnDefaultSeek;
    pSample->pfnTell = g_pfnDefaultTell;
    pSample->pfnLength = g_pfnDefaultLength;
    if ((nSampleFlags & SOUND_SAMPLE_STREAMED) == 0) {
        nSampleFlags |= SOUND_SAMPLE_STATIC;
    }
    pSample->nSampleFlags = nSampleFlags;
    pSample->nFormatFlags = nFormatFlags | SOUND_FORMAT_VOLUME;
    if ((nSampleFlags & SOUND_SAMPLE_LOOP) != 0) {
        pSample->nFormatFlags |= SOUND_FORMAT_LOOPING;
        // The loop flag means endless looping; SoundSetLoop can set a count and a range
        // afterwards.
        pSample->nLoopCount = -1;
    }
    pSample->nBlocks = g_nSoundBlocks;
    pSample->nBlockSize = g_nSoundBlockSize;
    pSample->nRefillLimit = static_cast<LONGLONG>(g_nSoundBlocks) * g_nSoundBlockSize;

    WAVEFORMATEX& wfx = pSample->wfx;
    wfx.wFormatTag = WAVE_FORMAT_PCM;
    // Samples start out as mono. SoundSetChannels can switch to stereo, which has to happen before
    // SoundOpen creates the buffer from this format.
    wfx.nChannels = 1;
    wfx.wBitsPerSample = (nFormatFlags & SOUND_FORMAT_16BIT) != 0 ? 16 : 8;
    wfx.nSamplesPerSec = static_cast<DWORD>(g_nSoundRate);
    wfx.nBlockAlign = static_cast<WORD>(wfx.nChannels * wfx.wBitsPerSample / 8);
    wfx.nAvgBytesPerSec = wfx.nSamplesPerSec * wfx.nBlockAlign;
    pSample->desc.dwSize = sizeof(DSBUFFERDESC);
    // Pan and frequency control are requested only when the format flags ask for them, while
    // volume control is requested for every sample because ApplyVolume depends on it.
    pSample->desc.dwFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_CTRLVOLUME
        | ((nFormatFlags & SOUND_FORMAT_PAN) != 0 ? DSBCAPS_CTRLPAN : 0)
        | ((nFormatFlags & SOUND_FORMAT_FREQUENCY) != 0 ? DSBCAPS_CTRLFREQUENCY : 0);
    pSample->desc.lpwfxFormat = &pSample->wfx;
    pSample->pSections = new CSongSectionList;
    pSample->dwSerial = g_dwNextSerial++;

    // Added at the head, so the list runs from the newest sample to the oldest.
    pSample->pNext = g_pSampleList;
    if (g_pSampleList != nullptr) {
        g_pSampleList->pPrev = pSample;
    }
    g_pSampleList = pSample;
    Result(SOUND_OK);
    return pSample;
}

// Leaves the enclosing function with an error code, so it fits functions that return int. It is
// placed after the lock, because it reads and writes shared state.
#define SOUND_CHECK_SAMPLE(pSample)                                                                                \
    if (!g_bSoundInitialized) {                                                                                    \
        return Result(SOUND_ERR_NOT_INITIALIZED);                                                                  \
    }                                                                                                              \
    if ((pSample) == nullptr) {                                                                                    \
        return Result(SOUND_ERR_NO_SOUND);                                                                         \
    }

// For functions that need the DirectSound buffer, which exists only after a successful load; an
// unopened sample therefore reports that there is no sound.
#define SOUND_CHECK_BUFFER(pSample)                                                                                \
    SOUND_CHECK_SAMPLE(pSample)                                                                                    \
    if ((pSample)->pBuffer == nullptr) {                                                                           \
        return Result(SOUND_ERR_NO_SOUND);                                                                         \
    }

// Belongs before SoundOpen, since the ring and the refill block get their sizes while loading.
// Values that are not positive leave the settings as they are, and the call still succeeds.
int SoundSetBuffering(SOUNDSAMPLE* pSample, int nBlocks, int nBlockSize)
{
    CSoundLibLock lock;
    SOUND_CHECK_SAMPLE(pSample)
    if (nBlocks > 0 && nBlockSize > 0) {
        pSample->nBlocks = nBlocks;
        pSample->nBlockSize = nBlockSize;
    }
    return Result(SOUND_OK);
}

int SoundSetChannels(SOUNDSAMPLE* pSample, int nMode)
{
    CSoundLibLock lock;
    SOUND_CHECK_SAMPLE(pSample)
    if (nMode == 3) {
        WAVEFORMATEX& wfx = pSample->wfx;
        wfx.nChannels = 2;
        // Two channels of bits / 8 bytes each: 16-bit samples give a frame of 4 bytes, 8-bit
        // samples one of 2. Modes other than 3 change nothing.
        wfx.nBlockAlign = static_cast<WORD>(wfx.wBitsPerSample / 4);
        wfx.nAvgBytesPerSec = wfx.nBlockAlign * wfx.nSamplesPerSec;
    }
    return Result(SOUND_OK);
}

// Replaces functions for this sample alone; a null argument keeps the one in place. Close, read,
// seek, tell and length work on the handle that the open function returned, so they have to fit
// together.
int SoundSetFileCallbacks(SOUNDSAMPLE* pSample, SOUND_OPEN_FUNC pfnOpen, SOUND_CLOSE_FUNC pfnClose,
    SOUND_READ_FUNC pfnRead, SOUND_WRITE_FUNC pfnWrite, SOUND_SEEK_FUNC pfnSeek, SOUND_TELL_FUNC pfnTell,
    SOUND_LENGTH_FUNC pfnLength)
{
    CSoundLibLock lock;
    SOUND_CHECK_SAMPLE(pSample)
    pSample->pfnOpen = pfnOpen != nullptr ? pfnOpen : pSample->pfnOpen;
    pSample->pfnClose = pfnClose != nullptr ? pfnClose : pSample->pfnClose;
    pSample->pfnRead = pfnRead != nullptr ? pfnRead : pSample->pfnRead;
    pSample->pfnWrite = pfnWrite != nullptr ? pfnWrite : pSample->pfnWrite;
    pSample->pfnSeek = pfnSeek != nullptr ? pfnSeek : pSample->pfnSeek;
    pSample->pfnTell = pfnTell != nullptr ? pfnTell : pSample->pfnTell;
    pSample->pfnLength = pfnLength != nullptr ? pfnLength : pSample->pfnLength;
    return Result(SOUND_OK);
}

// The callback runs with the library lock held and may destroy the sample. It is dropped when the
// sample finishes, so a sample that is played again needs it set anew.
int SoundSetCallback(SOUNDSAMPLE* pSample, SOUND_CALLBACK pfnCallback, DWORD_PTR dwUser)
{
    CSoundLibLock lock;
    SOUND_CHECK_SAMPLE(pSample)
    pSample->pfnCallback = pfnCallback;
    pSample->dwUser = dwUser;
    return Result(SOUND_OK);
}

// This callback comes last, after the buffer has been released and just before the memory is
// freed. The pointer must not be kept beyond it.
int SoundSetDestroyCallback(SOUNDSAMPLE* pSample, SOUND_DESTROY_CALLBACK pfnCallback, DWORD_PTR dwUser)
{
    CSoundLibLock lock;
    SOUND_CHECK_SAMPLE(pSample)
    pSample->pfnDestroy = pfnCallback;
    pSample->dwDestroyUser = dwUser;
    return Result(SOUND_OK);
}

// A negative count loops without end and a negative end means the end of the file. A count of 0
// does not clear the looping flag here; ReadLoopRest clears it when the looping file next comes up
// short.
int SoundSetLoop(SOUNDSAMPLE* pSample, int nCount, LONGLONG nStart, LONGLONG nEnd)
{
    CSoundLibLock lock;
    SOUND_CHECK_SAMPLE(pSample)
    pSample->nLoopCount = nCount;
    pSample->nLoopStart = std::max<LONGLONG>(nStart, 0);
    pSample->nLoopEnd = nEnd < 0 ? -1 : nEnd;
    if (nCount != 0) {
        pSample->nFormatFlags |= SOUND_FORMAT_LOOPING;
    }
    return Result(SOUND_OK);
}

int SoundOpen(SOUNDSAMPLE* pSample, const char* szName)
{
    CSoundLibLock lock;
    SOUND_CHECK_SAMPLE(pSample)
    if (pSample->nFile >= 0) {
        // A sample may be opened again; the file of the previous open is closed first.
        pSample->pfnClose(pSample->nFile);
        pSample->nFile = -1;
    }
    const CString sName = SoundApplyPathHook(szName);
    pSample->nFile = pSample->pfnOpen(sName, SOUND_OPEN_BINARY);
    if (pSample->nFile < 0) {
        pSample->nFile = -1;
        return Result(SOUND_ERR_FILE_NOT_FOUND);
    }
    // If loading fails, the file stays open in nFile until the next SoundOpen or SoundDestroy
    // closes it.
    return Result(LoadSample(pSample));
}

int SoundPlay(SOUNDSAMPLE* pSample)
{
    // -1 keeps the present position, unless the sample has finished and has to be rewound.
    return SoundPlayFrom(pSample, -1);
}

int SoundPlayFrom(SOUNDSAMPLE* pSample, LONGLONG nPosition)
{
    CSoundLibLock lock;
    SOUND_CHECK_BUFFER(pSample)
    if ((pSample->nStateFlags & SOUND_STATE_FINISHED) != 0 || nPosition >= 0) {
        // A finished sample starts from the beginning again. With a position given, the rewind
        // also clears the finished state, which SoundSetPosition does not touch.
        const int nResult = SoundRewind(pSample);
        if (nResult != SOUND_OK) {
            return Result(nResult);
        }
    }
    if (nPosition >= 0) {
        const int nResult = SoundSetPosition(pSample, nPosition);
        if (nResult != SOUND_OK) {
            return Result(nResult);
        }
    }
    ApplyVolume(pSample);
    // Streams have the looping flag from LoadSample even when they play once, because the ring has
    // to run round while it is refilled.
    if (FAILED(pSample->pBuffer->Play(0, 0, (pSample->nFormatFlags & SOUND_FORMAT_LOOPING) != 0 ? DSBPLAY_LOOPING : 0))) {
        return Result(SOUND_ERR_UNKNOWN);
    }
    DWORD dwPlay = 0;
    DWORD dwWrite = 0;
    if (SUCCEEDED(pSample->pBuffer->GetCurrentPosition(&dwPlay, &dwWrite)) && pSample->nBlockSize > 0) {
        const int nRingBlocks = std::max(RingBlocks(pSample), 1);
        // Brings the refill bookkeeping in line with the real cursor. Otherwise the next
        // RefillStream would take the jump to the starting point for played data.
        pSample->nLastBlock = static_cast<int>(dwPlay / static_cast<DWORD>(pSample->nBlockSize)) % nRingBlocks;
        pSample->dwLastCursor = dwPlay;
    }
    pSample->nStateFlags |= SOUND_STATE_PLAYING;
    return Result(SOUND_OK);
}

int SoundStop(SOUNDSAMPLE* pSample)
{
    CSoundLibLock lock;
    SOUND_CHECK_BUFFER(pSample)
    if ((pSample->nStateFlags & SOUND_STATE_PLAYING) == 0) {
        return Result(SOUND_ERR_NOT_PLAYING);
    }
    // The cursor stays where it stopped, so a later SoundPlay goes on from there.
    pSample->pBuffer->Stop();
    pSample->nStateFlags &= ~SOUND_STATE_PLAYING;
    return Result(SOUND_OK);
}

int SoundPause(SOUNDSAMPLE* pSample)
{
    CSoundLibLock lock;
    SOUND_CHECK_BUFFER(pSample)
    if ((pSample->nStateFlags & SOUND_STATE_PLAYING) == 0) {
        // After a pause the playing flag is clear, so a second SoundPause ends here and not at the
        // test below.
        return Result(SOUND_ERR_NOT_PLAYING);
    }
    if ((pSample->nStateFlags & SOUND_STATE_PAUSED) != 0) {
        return Result(SOUND_ERR_ALREADY_PAUSED);
    }
    DWORD dwPlay = 0;
    DWORD dwWrite = 0;
    pSample->pBuffer->GetCurrentPosition(&dwPlay, &dwWrite);
    pSample->dwPausePosition = dwPlay;
    // Set before SoundStop, which clears just the playing flag; a paused sample thus has PAUSED
    // set and PLAYING clear, which is what SoundResume requires.
    pSample->nStateFlags |= SOUND_STATE_PAUSED;
    return SoundStop(pSample);
}

int SoundResume(SOUNDSAMPLE* pSample)
{
    CSoundLibLock lock;
    SOUND_CHECK_BUFFER(pSample)
    if ((pSample->nStateFlags & SOUND_STATE_PAUSED) == 0 || (pSample->nStateFlags & SOUND_STATE_PLAYING) != 0) {
        return Result(SOUND_ERR_NOT_PAUSED);
    }
    pSample->pBuffer->SetCurrentPosition(pSample->dwPausePosition);
    pSample->nStateFlags &= ~SOUND_STATE_PAUSED;
    // Plays without a position, so neither a rewind nor a reload disturbs the data still in the
    // ring, unless the sample has finished.
    return SoundPlay(pSample);
}

int SoundRewind(SOUNDSAMPLE* pSample)
{
    CSoundLibLock lock;
    SOUND_CHECK_BUFFER(pSample)
    if ((pSample->nSampleFlags & SOUND_SAMPLE_STREAMED) != 0 && pSample->nFile >= 0) {
        // The ring holds later parts of the file by now, so a stream has to be loaded again from
        // the start. The counters and the section list are reset first, because LoadSample records
        // its read into them.
        pSample->pfnSeek(pSample->nFile, 0, 0);
        pSample->nFormatFlags &= ~(SOUND_FORMAT_ENDED | SOUND_FORMAT_SILENCE);
        pSample->nStreamPosition = 0;
        pSample->nSectionOffset = 0;
        pSample->nLastBlock = 0;
        pSample->dwLastCursor = 0;
        pSample->pSections->Clear();
        if (FAILED(pSample->pBuffer->SetCurrentPosition(0))) {
            return Result(SOUND_ERR_UNKNOWN);
        }
        const int nResult = LoadSample(pSample);
        if (nResult != SOUND_OK) {
            return Result(nResult);
        }
    } else if (FAILED(pSample->pBuffer->SetCurrentPosition(0))) {
        return Result(SOUND_ERR_UNKNOWN);
    }
    pSample->nStateFlags &= ~SOUND_STATE_FINISHED;
    return Result(SOUND_OK);
}

int SoundSetPosition(SOUNDSAMPLE* pSample, LONGLONG nBytes)
{
    CSoundLibLock lock;
    SOUND_CHECK_BUFFER(pSample)
    nBytes = std::max<LONGLONG>(nBytes, 0);
    if ((pSample->nSampleFlags & SOUND_SAMPLE_STREAMED) != 0 && pSample->nFile >= 0) {
        pSample->nFileLength = std::max<LONG>(pSample->pfnLength(pSample->nFile), 0);
        // Rounded down to a block: byte 20000 with blocks of 8192 loads from 16384.
        const LONGLONG nBlockStart = nBytes - nBytes % std::max(pSample->nBlockSize, 1);
        pSample->pfnSeek(pSample->nFile, static_cast<LONG>(std::min<LONGLONG>(nBlockStart, INT32_MAX)), 0);
        pSample->nFormatFlags &= ~(SOUND_FORMAT_ENDED | SOUND_FORMAT_SILENCE);
        pSample->nLastBlock = 0;
        pSample->dwLastCursor = 0;
        pSample->nStreamPosition = nBytes;
        pSample->pSections->Clear();
        // The loaded data starts at the block that holds the position.
        pSample->nSectionOffset = nBlockStart;
        const int nResult = LoadSample(pSample);
        if (nResult != SOUND_OK) {
            return Result(nResult);
        }
        if (FAILED(pSample->pBuffer->SetCurrentPosition(0))) {
            return Result(SOUND_ERR_UNKNOWN);
        }
    } else if (FAILED(pSample->pBuffer->SetCurrentPosition(
                   static_cast<DWORD>(std::min<LONGLONG>(nBytes, RingSize(pSample)))))) {
        return Result(SOUND_ERR_UNKNOWN);
    }
    return Result(SOUND_OK);
}

// The result is an offset in the buffer, which for a stream wraps with the ring and is not a place
// in the file. -1 stands for no buffer or a failed query.
LONG SoundGetBufferPosition(SOUNDSAMPLE* pSample)
{
    CSoundLibLock lock;
    if (!g_bSoundInitialized || pSample == nullptr || pSample->pBuffer == nullptr) {
        return -1;
    }
    DWORD dwPlay = 0;
    DWORD dwWrite = 0;
    if (FAILED(pSample->pBuffer->GetCurrentPosition(&dwPlay, &dwWrite))) {
        return -1;
    }
    return static_cast<LONG>(dwPlay);
}

int SoundSetVolume(SOUNDSAMPLE* pSample, int nVolume)
{
    CSoundLibLock lock;
    SOUND_CHECK_SAMPLE(pSample)
    pSample->nVolume = std::clamp(nVolume, 0, 32767);
    ApplyVolume(pSample);
    return Result(SOUND_OK);
}

int SoundGetVolume(SOUNDSAMPLE* pSample)
{
    CSoundLibLock lock;
    if (!g_bSoundInitialized || pSample == nullptr) {
        return 0;
    }
    if (pSample->pBuffer == nullptr) {
        return pSample->nVolume;
    }
    LONG nAttenuation = 0;
    if (FAILED(pSample->pBuffer->GetVolume(&nAttenuation))) {
        return pSample->nVolume;
    }
    int nConverted = 0;
    if (nAttenuation > DSBVOLUME_MIN && g_nMasterVolume > 0) {
        // Undoes SoundVolumeToAttenuation and then the master volume.
        const double dVolume = 32767.0 / std::pow(2.0, -nAttenuation / 1000.0) * 32767.0 / g_nMasterVolume;
        nConverted = static_cast<int>(std::clamp(dVolume, 0.0, 32767.0));
    }
    // The way through whole hundredths of a decibel loses precision, so a small difference returns
    // the stored volume. At full master volume, 16384 is set as -1000 and read back as 16383, and
    // the answer is 16384.
    return std::abs(nConverted - pSample->nVolume) < 21 ? pSample->nVolume : nConverted;
}

int SoundFade(SOUNDSAMPLE* pSample, int nMilliseconds, int nTarget, int nMode)
{
    CSoundLibLock lock;
    if (!g_bFadesAvailable) {
        return Result(SOUND_ERR_NOT_INITIALIZED);
    }
    if (pSample == nullptr) {
        return Result(SOUND_ERR_NO_SOUND);
    }
    SOUNDFADE* pFade = pSample->pFade;
    // A sample that is already fading keeps its record and its single list entry; the fade just
    // gets new values and starts from the present volume.
    if (pFade == nullptr) {
        pFade = TakeFadeRecord();
        if (pFade == nullptr) {
            return Result(SOUND_ERR_NO_MEMORY);
        }
        pSample->pFade = pFade;
        g_aFadingSamples.push_back(pSample);
    }
    pFade->nTarget = std::clamp(nTarget, 0, 32767);
    pFade->nStart = SoundGetVolume(pSample);
    pFade->nCurrent = pFade->nStart;
    pFade->nMode = nMode;
    // Computed in 64 bits, as the volume difference times 1000 can approach the 32-bit limit. A
    // duration of 0 or less counts as 1 ms, which avoids a division by zero.
    pFade->nStep = static_cast<int>(static_cast<LONGLONG>(pFade->nTarget - pFade->nStart) * 1000
        / (static_cast<LONGLONG>(std::max(nMilliseconds, 1)) * SOUND_FADE_PERIOD_MS));
    pSample->nStateFlags |= SOUND_STATE_FADING;
    if ((pSample->nStateFlags & SOUND_STATE_PLAYING) == 0) {
        SoundPlay(pSample);
    }
    // One timer serves all fades. If it cannot be started, the fade stays registered and the next
    // SoundFade call tries the timer again.
    if (g_nFadeTimer == 0) {
        g_nFadeTimer = g_pfnTimerStart(SOUND_FADE_PERIOD_MS, FadeTimerProc, 0);
        if (g_nFadeTimer == 0) {
            return Result(SOUND_ERR_UNKNOWN);
        }
    }
    return Result(SOUND_OK);
}

BOOL SoundIsPlaying(SOUNDSAMPLE* pSample)
{
    CSoundLibLock lock;
    if (!g_bSoundInitialized) {
        Result(SOUND_ERR_NOT_INITIALIZED);
        return FALSE;
    }
    if (pSample == nullptr || pSample->pBuffer == nullptr) {
        Result(SOUND_ERR_NO_SOUND);
        return FALSE;
    }
    // Answers from the flag and not from the device, so a sample that has run out counts as
    // playing until SoundService notices. A valid query leaves the last error unchanged.
    return (pSample->nStateFlags & SOUND_STATE_PLAYING) != 0;
}

BOOL SoundIsFinished(SOUNDSAMPLE* pSample)
{
    CSoundLibLock lock;
    if (!g_bSoundInitialized) {
        Result(SOUND_ERR_NOT_INITIALIZED);
        return FALSE;
    }
    if (pSample == nullptr || pSample->pBuffer == nullptr) {
        Result(SOUND_ERR_NO_SOUND);
        return FALSE;
    }
    // The flag is set by SoundService and cleared by SoundRewind. Samples that are destroyed when
    // finished do not reach this state.
    return (pSample->nStateFlags & SOUND_STATE_FINISHED) != 0;
}

BOOL SoundIsPaused(SOUNDSAMPLE* pSample)
{
    CSoundLibLock lock;
    if (!g_bSoundInitialized) {
        Result(SOUND_ERR_NOT_INITIALIZED);
        return FALSE;
    }
    if (pSample == nullptr || pSample->pBuffer == nullptr) {
        Result(SOUND_ERR_NO_SOUND);
        return FALSE;
    }
    return (pSample->nStateFlags & SOUND_STATE_PAUSED) != 0;
}

int SoundService(SOUNDSAMPLE* pSample)
{
    CSoundLibLock lock;
    SOUND_CHECK_BUFFER(pSample)
    if ((pSample->nStateFlags & SOUND_STATE_PLAYING) == 0 || (pSample->nStateFlags & SOUND_STATE_PAUSED) != 0) {
        return Result(SOUND_ERR_NOT_PLAYING);
    }
    DWORD dwStatus = 0;
    if ((pSample->nStateFlags & SOUND_STATE_FINISHED) != 0 || FAILED(pSample->pBuffer->GetStatus(&dwStatus))) {
        return Result(SOUND_ERR_UNKNOWN);
    }
    // A stream counts as over once RefillStream has marked it ended, since its ring would go on
    // playing. Other samples are over when the device reports that the buffer has stopped.
    if ((pSample->nFormatFlags & SOUND_FORMAT_ENDED) == 0 && (dwStatus & DSBSTATUS_PLAYING) != 0) {
        if ((pSample->nSampleFlags & SOUND_SAMPLE_STREAMED) != 0) {
            // The result can be ignored because the sample is not touched again in this call, even
            // if a callback destroyed it.
            RefillStream(pSample);
        }
        return Result(SOUND_OK);
    }
    // Finished.
    const DWORD dwSerial = pSample->dwSerial;
    SOUND_CALLBACK pfnCallback = pSample->pfnCallback;
    // Taken out before the call, so that a SoundDestroy inside the callback or below does not
    // report FINISHED a second time.
    pSample->pfnCallback = nullptr;
    if (pfnCallback != nullptr) {
        pfnCallback(pSample, SOUND_NOTIFY_FINISHED, pSample->dwUser);
        // The callback may have destroyed the sample, so its flags can be read only after this
        // check.
        if (!IsLive(pSample, dwSerial)) {
            return Result(SOUND_OK);
        }
    }
    if ((pSample->nSampleFlags & SOUND_SAMPLE_DESTROY_WHEN_FINISHED) != 0) {
        SoundDestroy(pSample);
    } else {
        pSample->nStateFlags |= SOUND_STATE_FINISHED;
        pSample->pBuffer->Stop();
        pSample->nStateFlags &= ~SOUND_STATE_PLAYING;
    }
    return Result(SOUND_OK);
}

int SoundDestroy(SOUNDSAMPLE* pSample)
{
    CSoundLibLock lock;
    if (pSample == nullptr) {
        return Result(SOUND_ERR_NO_SOUND);
    }
    if (pSample->dwSerial == 0) {
        // Already being destroyed (a callback of its own destruction asked again).
        return Result(SOUND_OK);
    }
    // Out of the list first: from here on the sample counts as gone for every liveness check.
    if (pSample->pPrev != nullptr) {
        pSample->pPrev->pNext = pSample->pNext;
    } else if (g_pSampleList == pSample) {
        // Without a predecessor the sample is the head of the list, so the head moves to the next
        // one.
        g_pSampleList = pSample->pNext;
    }
    if (pSample->pNext != nullptr) {
        pSample->pNext->pPrev = pSample->pPrev;
    }
    pSample->pNext = nullptr;
    pSample->pPrev = nullptr;
    // Marks the destruction as under way, which the test above uses to stop a nested call from
    // freeing the sample twice.
    pSample->dwSerial = 0;

    if (pSample->nFile >= 0) {
        pSample->pfnClose(pSample->nFile);
        pSample->nFile = -1;
    }
    // Takes the sample off the fading list before its memory goes, so that no pointer to it stays
    // behind there.
    EndFade(pSample);
    if ((pSample->nStateFlags & SOUND_STATE_PLAYING) != 0 && pSample->pBuffer != nullptr) {
        pSample->pBuffer->Stop();
        pSample->nStateFlags &= ~SOUND_STATE_PLAYING;
    }
    SOUND_CALLBACK pfnCallback = pSample->pfnCallback;
    pSample->pfnCallback = nullptr;
    if (pfnCallback != nullptr) {
        // Sent even if the sample was never played. The buffer and the section list still exist at
        // this point, while the file is already closed.
        pfnCallback(pSample, SOUND_NOTIFY_FINISHED, pSample->dwUser);
    }
    if (pSample->pBuffer != nullptr) {
        pSample->pBuffer->Release();
        pSample->pBuffer = nullptr;
    }
    if (pSample->pfnDestroy != nullptr) {
        pSample->pfnDestroy(pSample, pSample->dwDestroyUser);
    }
    FreeSample(pSample);
    return Result(SOUND_OK);
}

CSongSectionList* SoundGetSectionList(SOUNDSAMPLE* pSample)
{
    CSoundLibLock lock;
    // The list remains the sample's property, and the pointer becomes invalid when the sample is
    // destroyed.
    return pSample != nullptr ? pSample->pSections : nullptr;
}

// ---- Test controls ----

void SoundLibTestSetFadeTimer(SOUNDLIB_TIMER_START pfnStart, SOUNDLIB_TIMER_STOP pfnStop)
{
    CSoundLibLock lock;
    // Null restores the platform timer. Change these while no fade runs, since a timer started by
    // one pair would otherwise be stopped by the other.
    g_pfnTimerStart = pfnStart != nullptr ? pfnStart : PlatformTimerStart;
    g_pfnTimerStop = pfnStop != nullptr ? pfnStop : PlatformTimerStop;
}

void SoundLibTestUseManualFadeTimer(BOOL bManual)
{
    if (bManual) {
        // The manual pair just hands out numbers; fades then advance solely through
        // SoundLibTestRunFadeTick.
        SoundLibTestSetFadeTimer(ManualTimerStart, ManualTimerStop);
    } else {
        SoundLibTestSetFadeTimer(nullptr, nullptr);
    }
}

void SoundLibTestRunFadeTick()
{
    g_nTicksEntered.fetch_add(1);
    CSoundLibLock lock;
    // Passes the current timer number, so the tick is accepted while a fade timer is set and
    // ignored when the number is 0.
    FadeTick(g_nFadeTimer);
}

UINT SoundLibTestFadeTimer()
{
    CSoundLibLock lock;
    return g_nFadeTimer;
}

DWORD SoundLibTestTicksEntered()
{
    // Read without the lock, so a test can see a waiting tick while the lock is held elsewhere.
    return g_nTicksEntered.load();
}

int SoundLibTestFormatFlags(SOUNDSAMPLE* pSample)
{
    CSoundLibLock lock;
    return pSample->nFormatFlags;
}

int SoundLibTestStateFlags(SOUNDSAMPLE* pSample)
{
    CSoundLibLock lock;
    return pSample->nStateFlags;
}

int SoundLibTestFadeStep(SOUNDSAMPLE* pSample)
{
    CSoundLibLock lock;
    // 0 also stands for no running fade.
    return pSample->pFade != nullptr ? pSample->pFade->nStep : 0;
}

int SoundLibTestFadeCurrent(SOUNDSAMPLE* pSample)
{
    CSoundLibLock lock;
    return pSample->pFade != nullptr ? pSample->pFade->nCurrent : 0;
}

LONGLONG SoundLibTestStreamPosition(SOUNDSAMPLE* pSample)
{
    CSoundLibLock lock;
    return pSample->nStreamPosition;
}

LPDIRECTSOUNDBUFFER SoundLibTestBuffer(SOUNDSAMPLE* pSample)
{
    CSoundLibLock lock;
    return pSample->pBuffer;
}

LPDIRECTSOUND SoundLibTestDevice()
{
    CSoundLibLock lock;
    return g_pSoundDevice;
}

// Resets settings and the last error but leaves samples, the device and a running fade timer
// alone; SoundShutdown deals with those.
void SoundLibTestReset()
{
    CSoundLibLock lock;
    g_nOverLongReads = 0;
    g_pfnPathHook = nullptr;
    g_nLastError = SOUND_OK;
    g_nMasterVolume = 32767;
    SoundResetDefaultFileCallbacks();
    SoundLibTestSetFadeTimer(nullptr, nullptr);
}
