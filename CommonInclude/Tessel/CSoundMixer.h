// CSoundMixer: the one sound mixer of the process, the member cSoundMixer of the application
// object.
//
// It owns the DirectSound device and its primary buffer, the channels (CSoundChannel), the list
// of sounds that play (CPlayingSound entries, newest first), the looping sounds, the pending
// sounds (looping sounds cut off for lack of room or because their area is not shown, restarted
// later), the listener, the current area, the dimming of other sounds while a voice speaks, the
// 3D environment (CSoundEnvironment) and the control of the music player (Music.h): the song
// list, ten music slots, each song's resume position and the music lock.
//
// The application calls Initialize when it sets up video and sound and from its sound restart,
// CleanUp when it stops sound, at shut-down and on destruction, and UpdateMusic once per update
// of the game-loop thread; sounds (CSound) and the game call the rest.
//
// Off (after construction, "Disable Sound", a failed set-up or CleanUp) → on (Initialize
// succeeded). The music is ready only when the sound library and the music player initialised.
// Every sound operation does nothing (or answers FALSE) while off; music operations do nothing
// while the music is not ready.
//
// Threads and locks:
//   - m_csSounds (recursive) is held around every use of the playing, looping and pending
//     lists, the channel queues, the dimming count and the channels' reductions: by the
//     mixer's operations and by CSound around its list work. Sounds start on the game-loop
//     and the main thread; the re-entry guards only stop re-entry through the mixer's own
//     calls.
//   - m_csMusic serialises every call into the music player and the sound library; it is taken
//     before the library's own lock, never while that is held.
//   - The two are never held together.
#pragma once

#include <atomic>

#include <vector>

#include "CSoundEnvironment.h"
#include "PlTypes.h"
#include "afx/CCriticalSection.h"
#include "afx/CPoint.h"
#include "afx/CPtrArray.h"
#include "afx/CPtrList.h"
#include "afx/CString.h"
#include "dx/DSound.h"

class CWnd;
class CSound;
class CSoundChannel;
class CPlayingSound;

#define CSOUNDMIXER_MAX_SONGS 100
#define CSOUNDMIXER_MAX_MUSICSLOTS 10

class CSoundMixer {
public:
    // The current-area value while no area is shown: it matches no area, so only sounds without
    // an area play.
    static void* const NO_AREA_SHOWN;

    // A song's stored play position: where StopMusic left it.
    struct SSongResume {
        INT nSong;
        INT nSection;
        INT nOffset; // bytes into the section's decoded audio
    };

    // Lists, slots (all 0), music directory "./music", no current or last song, the environment,
    // the root table; sound off.
    CSoundMixer();
    // Frees the resume records, CleanUp.
    ~CSoundMixer();

    CSoundMixer(const CSoundMixer&) = delete;
    CSoundMixer& operator=(const CSoundMixer&) = delete;

    // ---- lifecycle ----

    // Sets up channels 0 … nChannels (nChannels for sounds, one more), then, unless [Program
    // Options] "Disable Sound" is set, the device on pWnd's window, its primary buffer at
    // 22,050 Hz, the sound library and the music player, the application's song list, and the
    // 3D environment with its listener. A device that cannot be had leaves sound off with a
    // warning naming the error. A device still held is an assertion. nMaxSounds is the most
    // sounds that play at once. TRUE when sound is on.
    BOOL Initialize(CWnd* pWnd, INT nMaxSounds, BYTE nChannels);
    // Deletes the channels, shuts the music player and the sound library down, ReleaseAll; off.
    void CleanUp();
    // Releases the listener and the environment, deletes every playing entry, releases the
    // buffers of the pending sounds and empties that list, releases the primary buffer and the
    // device. Sets m_bReleased until the next Initialize.
    void ReleaseAll();

    // ---- channels ----

    // The channel's type (0 when off or n is outside 0 … N).
    INT GetChannelType(INT nChannel);
    // The channel's effective volume, not exempt from dimming (0 outside 0 … N).
    INT GetChannelVolume(INT nChannel);
    // The channel record (null outside 0 … N): the game sets types and volumes through it.
    CSoundChannel* GetChannel(INT nChannel);
    // The area units that make a pan of 100; values of 0 or less are ignored.
    void SetPanScale(INT nPanScale);

    // ---- sounds (CSound and the game) ----

    void AddLooping(CSound* pSound);
    void RemoveLooping(CSound* pSound);
    BOOL IsPending(CSound* pSound);
    void RemovePending(CSound* pSound);
    // A new entry at the head of the playing list (when sound is on).
    void AddPlaying(CSound* pSound);
    BOOL IsInPlayingList(CSound* pSound);
    // The sound's entry takes over its buffer and its dimming request, so the object may go
    // while the buffer plays on. FALSE when the sound has no entry.
    BOOL DetachSound(CSound* pSound);
    // An entry of channel n still plays.
    BOOL IsChannelBusy(INT nChannel);
    // Deletes every entry of channel n.
    void StopChannel(INT nChannel);
    // Makes room for a sound of priority nPriority: finished entries and entries of other areas
    // go; when the list is still full, the lowest entry below nPriority goes (a looping sound to
    // the pending list). FALSE when there is no room.
    BOOL MakeRoom(INT nPriority);
    // Drops finished entries and those of areas not shown, trims the list to the maximum,
    // refreshes the looping sounds and restarts pending ones while there is room.
    void UpdateSoundList();
    // Refreshes every looping sound, then every other sound that plays.
    void RefreshSounds();
    // RefreshSounds for a caller that already holds m_csSounds.
    void RefreshSoundsLocked();
    // Starts the next sound of each queue channel whose first sound ended.
    void AdvanceQueues();
    // Takes (TRUE) or gives back (FALSE) a dimming request.
    void Dim(BOOL bOn);
    // The world tick: the reduction of every channel that is no longer dimmed falls by 1.
    void UpdateChannelDimming();
    // The world tick, once per update: the hold count of every channel that does not loop falls
    // by 1 while it is positive.
    void UpdateChannelTimers();
    // The channel's volume as a sound sees it (with its exemption); 0 outside 0 … N.
    INT GetChannelVolumeFor(INT nChannel, BOOL bExempt);

    // ---- listener and area ----

    void GetListenerPosition(CPoint& ptXY, INT& nZ);
    // Stores the position, moves the 3D listener at once, refreshes every sound.
    void SetListenerPosition(INT nX, INT nY, INT nZ);
    // The area whose sounds may play (null: every area; NO_AREA_SHOWN: none).
    void SetCurrentArea(void* pArea);
    void* GetCurrentArea();
    // Whether a sound of pArea may play now.
    BOOL AreaMayPlay(void* pArea);
    // Updates the A3D listener, which is never used: nothing.
    void UpdateListener();

    // ---- 3D environment ----

    // CSoundEnvironment::SetReverb with the environment and the three float bit patterns (the
    // application's restore of what it saved from m_dwEnvironment).
    void SetEnvironment(DWORD dwEnvironment, DWORD dwVolume, DWORD dwDecayTime, DWORD dwDamping);
    // The environment's operations; m_dwEnvironment follows what they store.
    BOOL SetReverb(INT nEnvironment, FLOAT fVolume, FLOAT fDecayTime, FLOAT fDamping);
    BOOL SetPreset(INT nIndex);
    BOOL ApplyAreaReverb(const CString& sAreaName);

    // ---- music ----

    void SetMusicDirectory(const CString& sDirectory);
    void LoadSongList(INT nNumSongs, const char* const* apszNames);
    void SetMusicSlot(INT nSlot, INT nSong);
    void StartMusic(INT nSlot, BOOL bImmediate);
    // nMode: 1 at once, 2 queued, 3 fade 1.5 s, 4 and 6 fade 15 s, 5 fade 200 ms, 7 fade 10 ms.
    // A song of -1 stops (mode 1 at once; fading modes fade out; others through the tag).
    // Without bRestart a song resumes where StopMusic left it.
    void StartSong(INT nSong, INT nMode, BOOL bRestart);
    // Stores the current song's position; at once, or through its tag.
    void StopMusic(BOOL bImmediate);
    void SetMusicVolume(INT nPercent);
    void HalveMusicVolume(BOOL bHalve);
    // The music service of one update (game-loop thread).
    void UpdateMusic();
    // The music player's debug output: "TsSound::MusicDebugFunc : <text>" in the log.
    static int MusicDebugFunc(const char* szText);
    // The song's stored position (FALSE when none).
    BOOL GetSongResume(INT nSong, SSongResume* pResume);

    // ---- members, in the original's order ----

    LPDIRECTSOUND m_pDirectSound; // the movie screen hands it to the movie player
    LPDIRECTSOUNDBUFFER m_pPrimaryBuffer;
    CCriticalSection m_csMusic;
    // Switched on and off by the thread that starts or stops the sound (the game loop may, when a
    // creature leaves for another area) while sounds on other threads read it.
    std::atomic<BOOL> m_bSoundOn;
    BOOL m_bRemovingLooping;
    BOOL m_bReleased;
    BOOL m_bInUpdate; // guard of ReleaseAll, UpdateSoundList and MakeRoom
    BOOL m_bInAdvanceQueues;
    CPtrArray m_aChannels; // CSoundChannel*, owned: 0 … N
    CPtrList m_lLooping; // CSound*, not owned
    CPtrList m_lPlaying; // CPlayingSound*, owned, newest first
    CPtrList m_lPending; // CSound*, not owned
    HWND m_hWnd;
    INT m_nChannels; // N
    INT m_nMaxSounds;
    INT m_nPanScale;
    INT m_nListenerX; // negative: no listener yet
    INT m_nListenerY;
    INT m_nListenerZ;
    void* m_pCurrentArea;
    INT m_aMusicSlots[CSOUNDMIXER_MAX_MUSICSLOTS];
    CString m_sMusicDirectory;
    std::atomic<BOOL> m_bMusicReady; // as m_bSoundOn: the sound restart may come from the game loop
    INT m_nCurrentSong; // -1: none
    INT m_nNumSongs;
    INT m_nLastSong; // -1: none
    CSoundEnvironment m_cSoundEnvironment;
    DWORD m_dwEnvironmentFlags; // what m_cSoundEnvironment.Init answered (0 when off)
    LPDIRECTSOUND3DLISTENER m_pListener;
    BYTE m_bA3DActive; // the alternative 3D renderer: never in use (always 0)
    BYTE m_aRootTable[10001]; // entry i: the truncated square root of i
    std::vector<SSongResume> m_lSongResume;
    INT m_nDimCount;
    INT m_nSavedMusicVolume; // saved by HalveMusicVolume; 0 when none
    // The environment's stored explicit reverb as the application reads it: the environment,
    // then volume, decay time and damping as float bit patterns (0 after a preset or an area
    // reverb).
    DWORD m_dwEnvironment[4];
    CCriticalSection m_csSounds;

private:
    // Deletes one entry of the playing list (nothing when it is not listed): the buffer is
    // released and a dimming request of the entry given back.
    void DeletePlaying(CPlayingSound* pEntry);
    // The playing list's entries now, newest first.
    std::vector<CPlayingSound*> PlayingEntries();
    friend class CSound;
    // Moves a looping sound to the pending list (once).
    void AddPending(CSound* pSound);
    // The entry's sound belongs to an area that is not shown.
    BOOL IsOfOtherArea(CPlayingSound* pEntry);
    // m_dwEnvironment from the environment's stored reverb.
    void UpdateEnvironmentCopy();
    void DeleteChannels();
    // CleanUp's work (the destructor's too, which the test recorder does not see as a call).
    void ReleaseDevice();
    // Records an entry point the application calls (test hook, SoundMixerTestHooks.h).
    static void Record(const char* szFormat, ...);
};
