// CSoundMixer: the sound mixer, the member cSoundMixer of the application object.
//
// TEMPORARY stand-in: issue 14 replaces this class with the real mixer over OpenAL and
// moves the checks made on it onto a test double. It keeps only what the application object
// uses, plays nothing and records every call in CStandInLog.
#pragma once

#include "PlTypes.h"

class CWnd;

class CSoundMixer {
public:
    CSoundMixer();
    ~CSoundMixer();

    // Opens the sound device on the main window with nChannels channels (nBlockSize is the block
    // size of one of its lists) and has the application load its song list. TRUE.
    BOOL Initialize(CWnd* pWnd, INT nBlockSize, BYTE nChannels);
    // Stops every sound and releases the device.
    void CleanUp();
    // The music service of one update (counted, not logged: it runs every update), except that
    // it is logged while m_bLogUpdateMusic is set.
    void UpdateMusic();
    // Starts song nSong (-1 plays nothing); becomes the current song.
    void StartSong(INT nSong, INT nMode, INT nUnused);
    // Stops the current song (the current song number stays).
    void StopMusic(INT nMode);
    // Sets the four values of the current 3D environment.
    void SetEnvironment(DWORD dw0, DWORD dw1, DWORD dw2, DWORD dw3);
    // Updates the 3D listener.
    void UpdateListener();

    INT m_nCurrentSong; // -1: none
    DWORD m_dwEnvironment[4]; // the current 3D environment
    BYTE m_bA3DActive; // 3D output active

    // Test controls and counters.
    DWORD m_nUpdateMusicCalls;
    BOOL m_bLogUpdateMusic;
};
