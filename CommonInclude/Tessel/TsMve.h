// The movie player: plays MVE movies frame by frame through the caller's callbacks.
//
// A caller configures the player (callbacks, screen, sound), prepares a movie with
// MVE_PrepMovie and calls MVE_StepMovie until it answers non-zero; each step runs the movie's
// records until one frame has been handled, paced by the movie clock, and hands that frame to
// the show-frame callback. The movie's sound plays through a DirectSound buffer of the player's
// own, kept in step with the clock. MVE_ReleaseMovie ends the movie; configuration survives it.
//
// The file is read strictly forward through the read callback: the 30-byte header (with the
// first chunk header), then each chunk body together with the next chunk's 4-byte header.
//
// State is module-wide: one movie at a time. The player is not reentrant and keeps no lock; its
// caller serialises the calls (the movie screen does so under its own lock). The clock waits on
// the calling thread.
//
// Every operation that can fail answers one of the MVE_ERR_* codes; MVE_ErrorText gives its
// text. After a step answered non-zero, further steps answer the same code without reading,
// until MVE_ReleaseMovie or MVE_PrepMovie.
#pragma once

#include "PlTypes.h"
#include "dx/DDraw.h"
#include "dx/DSound.h"

// Result codes (also the index of MVE_ErrorText).
enum {
    MVE_ERR_OK = 0, // continue / success
    MVE_ERR_EOF = -1, // end of movie
    MVE_ERR_IO = -2, // read error, or the I/O buffer could not be allocated
    MVE_ERR_TIMER = -3, // timer not created (never answered: the clock always starts)
    MVE_ERR_SOUND = -4, // sound buffer not created
    MVE_ERR_VIDEO = -5, // video buffers not created
    MVE_ERR_SCREEN = -6, // screen too small (or a true-colour movie on a palette screen)
    MVE_ERR_MODE = -7, // graphics mode not set up
    MVE_ERR_INVALID = -8, // invalid movie file
    MVE_ERR_COLORMODE = -9, // wrong screen colour mode (has a text; never answered)
    MVE_ERR_NOT_PREPARED = -10, // step without prepare
    MVE_ERR_DIRECTDRAW = -11, // no DirectDraw object and no memory mode
    MVE_ERR_LOCK = -12, // video data before the frame buffers exist
};

// Memory for the I/O buffer, the frame buffers and the frame reader's contexts.
typedef void* (*MVE_ALLOC_CALLBACK)(DWORD nBytes);
typedef void (*MVE_FREE_CALLBACK)(void* pMemory);
// Reads nBytes from the file into pBuffer; TRUE only when all of them arrived.
typedef BOOL (*MVE_READ_CALLBACK)(void* hFile, void* pBuffer, DWORD nBytes);
// A finished frame: the current frame buffer, its pitch in bytes and its rows; the rectangle to
// show (x and width in bytes, y and height in rows); where it goes on the screen (x in bytes of
// the frame's pixels, y in rows); whether the frame holds 16-bit true-colour pixels.
typedef void (*MVE_SHOWFRAME_CALLBACK)(BYTE* pBuffer, int nPitch, int nHeight, int nSrcX, int nSrcY,
    int nSrcWidth, int nSrcHeight, int nDstX, int nDstY, BOOL bTrueColor);
// Palette entries first .. first + count − 1 changed. pPalette is the whole 256-entry table
// (768 bytes, RGB triples of 6-bit components): entry i is at pPalette + 3 × i.
typedef void (*MVE_PALETTE_CALLBACK)(const BYTE* pPalette, int nFirst, int nCount);
// Asked by the whole-movie runners between frames: 0 goes on, −1 pauses (and asks again), any
// other value ends the run with that value.
typedef int (*MVE_ABORT_CALLBACK)();
// Switches the banked screen window to a bank (stored only: the banked output is not built).
typedef void (*MVE_BANK_CALLBACK)(int nBank);
// The frame reader's records other than the ones it decodes: (opcode, version, data, length).
// Non-zero stops MVE_FrameRead with that value.
typedef int (*MVE_FRAME_CALLBACK)(BYTE nOpcode, BYTE nVersion, const BYTE* pData, DWORD nLength);

// The text of a result code; codes above 1 count as 2, codes below −12 as −13.
const char* MVE_ErrorText(int nCode);

// Configuration. Each call stores its values for the next movie unless said otherwise.
// Allocate and free default to malloc and free.
void MVE_MemCallbacks(MVE_ALLOC_CALLBACK pfnAlloc, MVE_FREE_CALLBACK pfnFree);
void MVE_IoCallbacks(MVE_READ_CALLBACK pfnRead);
// A caller-owned I/O buffer, used while it holds a chunk body and the next chunk header. The
// player's own previous buffer is freed; the caller's is never freed.
void MVE_SetIoBuffer(void* pBuffer, DWORD nBytes);
// Two caller-owned frame buffers of nBytes each, used while they hold a movie's frames.
void MVE_SetFrameBuffers(void* pBuffer1, void* pBuffer2, DWORD nBytes);
// The sound device, or NULL to play movies silently. The player makes its own buffer.
void MVE_SetDirectSound(LPDIRECTSOUND pDirectSound);
// Volume and pan in DirectSound units, applied at once to a live sound buffer.
void MVE_SetSoundVolume(LONG lVolume);
void MVE_SetSoundPan(LONG lPan);
// Screen width and height, the screen pitch in bytes (doubled under option bit 2), a value kept
// unused, the banked screen window (address, size, bank granularity, bank-switch function) and
// whether the screen takes true-colour movies. Disables the movie's own mode record.
void MVE_SetScreenParams(int nWidth, int nHeight, int nPitch, int nUnused, void* pWindow, DWORD nWindowSize,
    DWORD nGranularity, MVE_BANK_CALLBACK pfnBank, BOOL bTrueColor);
void MVE_SetShowFrameCallback(MVE_SHOWFRAME_CALLBACK pfnShowFrame);
// The name other parts of the system use for the show-frame setter: the same function.
inline constexpr auto& MVE_SetModeCallback = MVE_SetShowFrameCallback;
// Without a palette callback palette entries are kept and go nowhere.
void MVE_SetPaletteCallback(MVE_PALETTE_CALLBACK pfnPalette);
// The legacy display set-ups: no effect (a Linux program has no access to the display's
// registers).
void MVE_SetVgaMode();
void MVE_SetVgaDoubleScan();
// Lets the movie's mode record take effect again (current mode 0).
void MVE_EnableModeOpcode();
// DirectDraw output: stores the object and leaves memory mode. Frame buffers stay memory blocks;
// a true-colour movie takes its pixel format from the primary surface.
void MVE_SetDirectDraw(LPDIRECTDRAW pDirectDraw);
void MVE_SetPrimarySurface(LPDIRECTDRAWSURFACE pSurface);
// Releases the frame buffers and selects memory mode with this 32-byte pixel-format block (read
// as a DDPIXELFORMAT; zeros when NULL). True-colour movies need its RGB flag and 16 bits.
void MVE_Reset(const void* pPixelFormat);
void MVE_SetAbortCallback(MVE_ABORT_CALLBACK pfnAbort);
// Bits 0-1 equal to 1 or 2: half-height decoding (the frame buffers hold half the rows). Bit 2:
// the frame lands on every other screen line (screen pitch doubled, screen y halved). A
// true-colour movie accepts no option.
void MVE_SetOptions(int nOptions);
// 3 or 4; any other value means 4.
void MVE_SetScreenBytesPerPixel(int nBytes);

// Playback. x and y of −1 centre the movie; track selects the sound track (0-15; 16 or more
// selects none).
int MVE_PrepMovie(void* hFile, int x, int y, int nTrack);
int MVE_StepMovie();
// Stops the sound once (the next start-audio record plays it again) and waits for the clock.
void MVE_Pause();
// Stops the clock and sound (the sound buffer is released), frees the I/O buffer and the frame
// buffers the player owns.
void MVE_ReleaseMovie();
// Prepare, then step and ask the abort callback in turn until either answers non-zero (pausing
// while it answers −1). 0 for the movie's end, otherwise the code. MVE_RunMovie stops the clock
// and sound at the end; MVE_RunMovieContinue leaves them running.
int MVE_RunMovie(void* hFile, int x, int y, int nTrack);
int MVE_RunMovieContinue(void* hFile, int x, int y, int nTrack);
// Frames handled by show-frame records, and those of them dropped as late.
void MVE_GetFrameCounts(int* pnShown, int* pnDropped);

// The frame reader: reads an 8-bit movie's frames into memory without showing them and without
// disturbing a movie being played.
struct MVE_FRAME_READER;
// NULL when the signature or the first chunk cannot be read (nothing left allocated).
MVE_FRAME_READER* MVE_FrameOpen(MVE_READ_CALLBACK pfnRead, void* hFile, MVE_FRAME_CALLBACK pfnCallback);
// The next frame: 0 with the frame buffer, its pitch (= width) and rows; −1 at the end; an
// error code, or the callback's non-zero answer.
int MVE_FrameRead(MVE_FRAME_READER* pReader, BYTE** ppBuffer, int* pnWidth, int* pnHeight);
// The reader's palette (256 RGB triples of 6-bit components) and its frame size.
void MVE_FrameGetPalette(MVE_FRAME_READER* pReader, BYTE** ppPalette, int* pnWidth, int* pnHeight);
void MVE_FrameClose(MVE_FRAME_READER* pReader);
