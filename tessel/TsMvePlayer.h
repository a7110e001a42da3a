// The movie player's module-wide state and the functions its source files share
// (TsMve.cpp: interface, buffers, chunks, frame reader; TsMveRecords.cpp: the record loop;
// TsMveSound.cpp: sound; TsMveClock.cpp: the movie clock). Not for other callers.
#pragma once

#include <vector>

#include "TsMve.h"
#include "TsMveVideo.h"

constexpr int MVE_RING_SIZE = 60;

// Everything one movie (or one frame reader) plays with. The frame reader works on a copy of
// its own: the interface swaps it in for the length of a call.
struct MVE_STATE {
    // Callbacks.
    MVE_ALLOC_CALLBACK pfnAlloc = nullptr;
    MVE_FREE_CALLBACK pfnFree = nullptr;
    MVE_READ_CALLBACK pfnRead = nullptr;
    MVE_SHOWFRAME_CALLBACK pfnShowFrame = nullptr;
    MVE_PALETTE_CALLBACK pfnPalette = nullptr;
    MVE_ABORT_CALLBACK pfnAbort = nullptr;

    // The I/O buffer: the current chunk body followed by the next chunk's header.
    BYTE* pIo = nullptr; // the caller's or the player's own, whichever holds the chunk
    BYTE* pCallerIo = nullptr;
    DWORD nCallerIoBytes = 0;
    BYTE* pOwnIo = nullptr;
    DWORD nOwnIoBytes = 0;
    void* hFile = nullptr;
    DWORD nChunkBody = 0; // bytes of the body in the buffer
    DWORD nRecord = 0; // offset of the next record in the body
    ULONGLONG nChunkFileOffset = 0; // the body's byte offset in the file
    ULONGLONG nFileRead = 0; // bytes read so far

    // Screen.
    int nScreenWidth = 0;
    int nScreenHeight = 0;
    int nScreenPitch = 0;
    int nScreenUnused = 0;
    BYTE* pWindow = nullptr;
    BYTE* pWindowEnd = nullptr;
    DWORD nWindowSize = 0;
    DWORD nGranularity = 0;
    DWORD nBanks = 1;
    MVE_BANK_CALLBACK pfnBank = nullptr;
    BOOL bScreenTrueColor = FALSE;
    int nOptions = 0;
    int nBytesPerPixel = 4;
    BOOL bModeOpcode = TRUE;
    int nCurrentMode = 0;
    int nX = -1; // the position MVE_PrepMovie was given
    int nY = -1;

    // Output objects.
    LPDIRECTDRAW pDirectDraw = nullptr;
    LPDIRECTDRAWSURFACE pPrimary = nullptr;
    BOOL bMemoryMode = FALSE;
    BYTE aPixelFormat[32] = {};

    // Frame buffers: the caller's (MVE_SetFrameBuffers) and the player's own.
    BYTE* apCallerFrame[2] = { nullptr, nullptr };
    DWORD nCallerFrameBytes = 0;
    BYTE* apOwnFrame[2] = { nullptr, nullptr };
    DWORD nOwnFrameBytes = 0;
    BOOL bFrames = FALSE; // a video-buffers record made them
    MVE_VIDEO_FRAME frame;
    MVE_VIDEO_AREA lastArea; // what the last video record decoded
    std::vector<BYTE> aMap; // the decoding map in force
    BOOL bMap = FALSE;
    std::vector<BYTE> aSkip; // the skip map in force
    BOOL bSkip = FALSE;
    BOOL bSkipInChunk = FALSE; // a skip map was set in the current chunk

    // Palette: 256 RGB triples (6-bit components) and the black one used to blank entries.
    BYTE aPalette[768] = {};
    BYTE aBlack[768] = {};

    // Movie clock.
    BOOL bClock = FALSE;
    ULONGLONG nPeriod = 0;
    ULONGLONG nDeadline = 0;
    BOOL bLate = FALSE; // set by the start-audio record for the frame that follows
    BOOL bDropMark = FALSE; // the previous frame was dropped

    // Sound.
    LPDIRECTSOUND pDirectSound = nullptr;
    LPDIRECTSOUNDBUFFER pSound = nullptr;
    DWORD nSoundBytes = 0; // the buffer's real size
    DWORD nSoundWrite = 0; // the player's write cursor
    DWORD nSoundRate = 0; // bytes per second
    BOOL bSound16 = FALSE;
    BOOL bSoundStereo = FALSE;
    BOOL bSoundCompressed = FALSE;
    LONG lVolume = 0;
    LONG lPan = 0;
    DWORD aRing[MVE_RING_SIZE] = {};
    int nRingRead = 0;
    int nRingWrite = 0;
    DWORD nLastAudio = 0; // length of the last audio record written
    DWORD nTrackMask = 1;

    // Counters and state.
    int nShown = 0;
    int nDropped = 0;
    BOOL bPrepared = FALSE;
    BOOL bPaused = FALSE;
    int nStuck = 0; // the code a step answered; repeated until release or prepare

    // Frame reader: the callback that receives the records it does not decode.
    BOOL bFrameReader = FALSE;
    MVE_FRAME_CALLBACK pfnFrame = nullptr;
};

extern MVE_STATE g_mve;

// Memory through the callbacks (malloc and free by default).
void* MveAlloc(DWORD nBytes);
void MveFree(void* pMemory);
// One log line for a refused record: opcode, the record's byte offset in the file, reason.
void MveLogRefusal(int nOpcode, ULONGLONG nOffset, const char* szReason);

// Reads the next chunk (its header is in the 4 bytes after the current body): MVE_ERR_OK or
// MVE_ERR_IO.
int MveReadNextChunk();
// Runs records until a frame has been handled (MVE_ERR_OK), the movie ends or fails.
int MveRunRecords();
// Opcode 5: makes the frame buffers.
int MveCreateVideoBuffers(int nBlocksWide, int nBlocksHigh, int nCount, BOOL bTrueColor, ULONGLONG nOffset);

// The movie clock (TsMveClock.cpp), in microseconds.
ULONGLONG MveNow();
void MveClockSpin();
// Opcode 2: starts the clock with this period (unchanged when it runs with it already).
void MveClockCreate(ULONGLONG nPeriod);
// Waits for the deadline, then moves it on by one period (nothing when the clock is stopped).
void MveClockWait();
// Frame pacing at a start-audio record: waits until a quarter period after the deadline, moves
// it on, and marks the frame late when the wait overshot by more than half a period (unless the
// previous frame was dropped).
void MveClockPace();
// The next deadline nDelay microseconds from now.
void MveClockRestart(ULONGLONG nDelay);
void MveClockStop();

// Sound (TsMveSound.cpp).
// Opcode 3: the sound buffer.
int MveSoundInit(BYTE nVersion, const BYTE* pData, DWORD nData, ULONGLONG nOffset);
// Opcodes 8 and 9: an audio record.
int MveSoundRecord(BYTE nOpcode, const BYTE* pData, DWORD nData, ULONGLONG nOffset);
// Decodes nLength bytes (nLength / 2 samples) of delta-coded 16-bit sound, whose data
// (nLength / 2 + nChannels bytes) the caller has checked to be present, into aOut (nLength bytes).
void MveSoundDecodeDelta(const BYTE* pData, DWORD nLength, int nChannels, std::vector<BYTE>& aOut);
// Opcode 4 after the pacing: keeps sound and clock together.
void MveSoundStart();
void MveSoundPause();
// Stops and releases the sound buffer.
void MveSoundRelease();
