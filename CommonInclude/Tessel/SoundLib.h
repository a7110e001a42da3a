// The sound library: samples played through DirectSound, either loaded whole into one buffer
// (static) or streamed from a file through a ring of fixed-size blocks that SoundService refills
// as the play cursor advances. Samples can be paused, looped, positioned and faded in volume by a
// 40 ms periodic timer. It carries the music: the mixer initialises it, the music player creates
// its one stream with it and MusicService refills that stream every frame.
//
// State is module-wide (one library per process). Every entry point answers an error code of the
// SOUND_ERR_* table, which is also stored as the last error (SoundErrorText(-1)).
//
// Threads and locks: the library owns one recursive lock. Every library and music-player entry
// point, MusicService and the fade tick take it, so the entry points may be called from any
// thread; the fade tick runs on the multimedia timer's thread. A caller with a lock of its own
// around its calls (the mixer's music lock) takes that lock first, never while it holds the
// library's. Callbacks run with the library lock held and may call any library or music function,
// but must not wait for another thread that calls into the library.
#pragma once

#include "PlTypes.h"
#include "afx/CString.h"
#include "dx/DSound.h"

class CSongSectionList;

// Error codes (SoundErrorText gives their texts).
enum {
    SOUND_OK = 0,
    SOUND_ERR_DETECTION = 8, // the device could not be created
    SOUND_ERR_NO_DEVICE = 20,
    SOUND_ERR_NOT_INITIALIZED = 21,
    SOUND_ERR_NO_SOUND = 22, // null sample, or a sample without buffer
    SOUND_ERR_NOT_SUPPORTED = 23,
    SOUND_ERR_NO_BUFFERS = 24,
    SOUND_ERR_FILE_NOT_FOUND = 25,
    SOUND_ERR_ALREADY_PLAYING = 26,
    SOUND_ERR_NOT_PLAYING = 27,
    SOUND_ERR_ALREADY_PAUSED = 28,
    SOUND_ERR_NOT_PAUSED = 29,
    SOUND_ERR_INVALID_HANDLE = 30,
    SOUND_ERR_NO_MEMORY = 31,
    SOUND_ERR_UNKNOWN = 32, // also: a DirectSound call failed
};

// Sample flags (given to SoundCreate).
enum {
    SOUND_SAMPLE_STATIC = 0x01, // the whole file in one buffer (set when STREAMED is absent)
    SOUND_SAMPLE_STREAMED = 0x02,
    SOUND_SAMPLE_DESTROY_WHEN_FINISHED = 0x04,
    SOUND_SAMPLE_LOOP = 0x10, // loop for ever
    SOUND_SAMPLE_ENDLESS = 0x20, // the end of the file does not end the stream; running dry does
};

// Format flags (given to SoundCreate) and the run-time bits the library keeps beside them.
enum {
    SOUND_FORMAT_VOLUME = 0x02, // always set by SoundCreate
    SOUND_FORMAT_PAN = 0x04,
    SOUND_FORMAT_16BIT = 0x08,
    SOUND_FORMAT_LOOPING = 0x20, // the buffer plays looping (streams, looping samples)
    SOUND_FORMAT_FREQUENCY = 0x40,
    SOUND_FORMAT_ENDED = 0x80, // data ended: stop when the play cursor passes
    SOUND_FORMAT_END_BY_LENGTH = 0x100, // the end is found by the file length (no file loop)
    SOUND_FORMAT_SILENCE = 0x200, // refill with silence
};

// State flags.
enum {
    SOUND_STATE_FINISHED = 0x01,
    SOUND_STATE_PLAYING = 0x02,
    SOUND_STATE_FADING = 0x04,
    SOUND_STATE_PAUSED = 0x08,
};

// Notification codes handed to a sample's callback.
enum {
    SOUND_NOTIFY_FINISHED = 0x0001, // finished or destroyed (once)
    SOUND_NOTIFY_LOOPED = 0x0400, // a looping file wrapped to its loop start
    SOUND_NOTIFY_FADE_DONE = 0x4000,
    SOUND_NOTIFY_RAN_DRY = 0x8000, // the stream's reader said "no more data" too often
};

// SoundFade's end actions.
enum {
    SOUND_FADE_STOP = 0, // stop (destroy a destroy-when-finished sample)
    SOUND_FADE_PAUSE = 1, // pause and restore the start volume
    SOUND_FADE_KEEP = 2, // keep playing
};

// Fade timer period in milliseconds.
#define SOUND_FADE_PERIOD_MS 40

// A sample: allocated and owned by the library; callers hold the pointer until they destroy it,
// until SoundShutdown, or until a destroy-when-finished sample destroys itself (its destroy
// callback and the FINISHED notification tell).
struct SOUNDSAMPLE;

// The seven file functions of a sample. open answers a handle (>= 0) or -1; read answers the
// bytes delivered, and more than asked means "no data is left" (the block is used as
// delivered); seek answers the new position or -1; length answers the file length (a stream
// without end answers INT32_MAX).
typedef int (*SOUND_OPEN_FUNC)(const char* szName, int nFlags);
typedef int (*SOUND_CLOSE_FUNC)(int nHandle);
typedef int (*SOUND_READ_FUNC)(int nHandle, void* pBuffer, unsigned int nBytes);
typedef int (*SOUND_WRITE_FUNC)(int nHandle, const void* pBuffer, unsigned int nBytes);
typedef LONG (*SOUND_SEEK_FUNC)(int nHandle, LONG nOffset, int nOrigin);
typedef LONG (*SOUND_TELL_FUNC)(int nHandle);
typedef LONG (*SOUND_LENGTH_FUNC)(int nHandle);

// Open flags understood by the file functions (the library opens with SOUND_OPEN_BINARY).
enum {
    SOUND_OPEN_WRITE = 0x0001,
    SOUND_OPEN_READWRITE = 0x0002,
    SOUND_OPEN_TEXT = 0x4000,
    SOUND_OPEN_BINARY = 0x8000,
};

// Notification callback: the sample, a SOUND_NOTIFY_* code and the user value. Runs with the
// library lock held, on the thread that serviced, faded or destroyed the sample.
typedef void (*SOUND_CALLBACK)(SOUNDSAMPLE* pSample, int nCode, DWORD_PTR dwUser);
// Called while a sample is destroyed, before its memory goes.
typedef void (*SOUND_DESTROY_CALLBACK)(SOUNDSAMPLE* pSample, DWORD_PTR dwUser);
// The path hook: file names pass through it before they are opened (identity by default).
typedef CString (*SOUND_PATH_HOOK)(const char* szName);

// ---- Set-up ----

// Stores rate, blocks and block size, marks the library initialised with fades available. With
// pDirectSound the library uses that device (lent: never released here); without, it creates
// its own (failure: 8), sets the exclusive cooperative level on hWnd (failure: the device is
// released, 32), creates the primary buffer (32) and sets its format to PCM at nRate, stereo and
// 16 bits when the device reports them (32). The master volume becomes 32767.
int SoundInit(HWND hWnd, LPDIRECTSOUND pDirectSound, int nBlocks, int nBlockSize, int nRate);
// Destroys every sample, stops the fade timer, releases the library's own primary buffer and
// device, clears the initialised flag. The fade timer is killed after the lock is released (a
// running tick is waited for), so a tick may run concurrently and finds nothing to do.
void SoundShutdown();
// Replaces the file functions that new samples copy; a null function keeps the current one.
void SoundSetDefaultFileCallbacks(SOUND_OPEN_FUNC pfnOpen, SOUND_CLOSE_FUNC pfnClose, SOUND_READ_FUNC pfnRead,
    SOUND_WRITE_FUNC pfnWrite, SOUND_SEEK_FUNC pfnSeek, SOUND_TELL_FUNC pfnTell, SOUND_LENGTH_FUNC pfnLength);
// Restores the library's own defaults (files of the host through the platform path layer).
void SoundResetDefaultFileCallbacks();
// Sets the path hook (null: identity) and applies it to a name.
void SoundSetPathHook(SOUND_PATH_HOOK pfnHook);
CString SoundApplyPathHook(const char* szName);
// 0..32767, else 32 and nothing changes; re-applies every sample's volume.
int SoundSetMasterVolume(int nVolume);
int SoundGetMasterVolume();
// Services every sample once (SoundService), in list order; safe against samples that destroy
// themselves or others from their callbacks.
int MusicService();
// TRUE while a fade is running.
BOOL SoundIsAnyFading();
// The text of an error code; -1 means the last error; codes outside 0..32 give the text of 32.
const char* SoundErrorText(int nError);
int SoundGetLastError();

// ---- Samples ----

// A new sample (null with 21 when not initialised), linked at the head of the sample list.
SOUNDSAMPLE* SoundCreate(int nSampleFlags, int nFormatFlags);
// Changes the blocks and block size of a stream (the refill limit keeps its value).
int SoundSetBuffering(SOUNDSAMPLE* pSample, int nBlocks, int nBlockSize);
// Mode 3 makes the format stereo; other modes change nothing.
int SoundSetChannels(SOUNDSAMPLE* pSample, int nMode);
// Per-sample file functions (null keeps one).
int SoundSetFileCallbacks(SOUNDSAMPLE* pSample, SOUND_OPEN_FUNC pfnOpen, SOUND_CLOSE_FUNC pfnClose,
    SOUND_READ_FUNC pfnRead, SOUND_WRITE_FUNC pfnWrite, SOUND_SEEK_FUNC pfnSeek, SOUND_TELL_FUNC pfnTell,
    SOUND_LENGTH_FUNC pfnLength);
int SoundSetCallback(SOUNDSAMPLE* pSample, SOUND_CALLBACK pfnCallback, DWORD_PTR dwUser);
int SoundSetDestroyCallback(SOUNDSAMPLE* pSample, SOUND_DESTROY_CALLBACK pfnCallback, DWORD_PTR dwUser);
// Loop count (-1 for ever), loop start and end in bytes (end -1: the end of the file). A count
// other than 0 makes the file loop.
int SoundSetLoop(SOUNDSAMPLE* pSample, int nCount, LONGLONG nStart, LONGLONG nEnd);
// Opens the file (through the path hook, binary) and loads the sample; 25 when it does not open.
int SoundOpen(SOUNDSAMPLE* pSample, const char* szName);
int SoundPlay(SOUNDSAMPLE* pSample);
// Plays from byte nPosition (after a rewind), or on from the current position when negative.
int SoundPlayFrom(SOUNDSAMPLE* pSample, LONGLONG nPosition);
int SoundStop(SOUNDSAMPLE* pSample);
int SoundPause(SOUNDSAMPLE* pSample);
int SoundResume(SOUNDSAMPLE* pSample);
int SoundRewind(SOUNDSAMPLE* pSample);
int SoundSetPosition(SOUNDSAMPLE* pSample, LONGLONG nBytes);
// The buffer's play cursor in bytes (-1 without a buffer).
LONG SoundGetBufferPosition(SOUNDSAMPLE* pSample);
int SoundSetVolume(SOUNDSAMPLE* pSample, int nVolume);
int SoundGetVolume(SOUNDSAMPLE* pSample);
// Fades the volume to nTarget over nMilliseconds (SOUND_FADE_* end action).
int SoundFade(SOUNDSAMPLE* pSample, int nMilliseconds, int nTarget, int nMode);
BOOL SoundIsPlaying(SOUNDSAMPLE* pSample);
BOOL SoundIsFinished(SOUNDSAMPLE* pSample);
BOOL SoundIsPaused(SOUNDSAMPLE* pSample);
int SoundService(SOUNDSAMPLE* pSample);
int SoundDestroy(SOUNDSAMPLE* pSample);
// The section list that tells which song, section and section offset each byte of the stream's
// buffer came from (never null for a live sample). Read it with the library lock held, that is
// from a callback or through the music player's MusicGetPlaying* queries.
CSongSectionList* SoundGetSectionList(SOUNDSAMPLE* pSample);

// The DirectSound attenuation in hundredths of a decibel of a 0..32767 volume (−10,000 for 0).
LONG SoundVolumeToAttenuation(int nVolume);
