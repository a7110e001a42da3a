// CGameSound: a placed ambient sound (object type 0x10) on its area's back list: birdsong, a fire,
// wind. By a 24-hour schedule it either loops one sound for as long as its hour is scheduled or
// plays one of up to ten sounds at random intervals. Built from the ambient-sound records of the
// area record and written back by the area's writer (Marshal), with the corrections of its
// construction (volume at most 100, deviation at most half the interval, the loop flag only with
// one sound).
//
// All its work is done in IsProcessed, which always answers FALSE; a sound draws nothing.
//
// Records from data are taken as they come: a record with no sound in use is kept and written
// back but never plays; a count above 10 plays as 10 and is written back as it came. Waits are
// worked out in 64 bits and saturate at the 32-bit limit.
//
// Threads: construction, the check and SetOn run on the game-loop thread (the message takes the
// sound's deny first); the sound layer mixes what is played.
#pragma once

#include "CAreaFile.h"
#include "CGameObject.h"
#include "CResRef.h"
#include "CSound.h"

class CGameArea;

// The ambient-sound record of the area record (212 bytes, little-endian), field by field.
struct CAreaFileSound {
    static constexpr INT MAX_SOUNDS = 10;

    BYTE m_scriptName[32]; // 0x00: script name, NUL-padded
    WORD m_posX; // 0x20
    WORD m_posY; // 0x22
    WORD m_range; // 0x24: audible range of a positional sound
    WORD m_stored26; // 0x26: kept and written back
    DWORD m_pitchVariance; // 0x28
    WORD m_volumeVariance; // 0x2C
    WORD m_volume; // 0x2E: percent
    BYTE m_sounds[MAX_SOUNDS][8]; // 0x30: WAV resrefs
    WORD m_soundObjectNum; // 0x80: sounds in use
    WORD m_stored82; // 0x82: kept and written back
    DWORD m_interval; // 0x84: seconds between periodic plays
    DWORD m_deviation; // 0x88: seconds of random deviation
    DWORD m_schedule; // 0x8C: one bit per game hour
    DWORD m_dwFlags; // 0x90
    BYTE m_stored94[64]; // 0x94: kept and written back

    // Reads AREA_FILE_SOUND_SIZE bytes.
    void Read(const BYTE* p);
    // Writes AREA_FILE_SOUND_SIZE bytes.
    void Write(BYTE* p) const;
};

class CGameSound : public CGameObject {
public:
    // Flags of the record (offset 0x90); the other bits are kept and written back.
    static constexpr DWORD FLAG_ON = 0x01;
    static constexpr DWORD FLAG_LOOP = 0x02;
    static constexpr DWORD FLAG_NON_POSITIONAL = 0x04;
    static constexpr DWORD FLAG_RANDOM_ORDER = 0x08;
    static constexpr DWORD FLAG_SKIP_LOW_MEM = 0x10;

    // Mixer channels: the non-positional loop, the positional loop, periodic plays.
    static constexpr INT CHANNEL_NON_POSITIONAL = 1;
    static constexpr INT CHANNEL_LOOP = 16;
    static constexpr INT CHANNEL_PERIODIC = 17;

    // From its area and record: corrects the record, prepares the loop or the first wait,
    // registers in the object table, joins the area's back list at the record's point and is named
    // in the area. When the object table has no room it joins no area and keeps the invalid id
    // (the loader drops it).
    CGameSound(CGameArea* pArea, const CAreaFileSound* pSoundObject);
    ~CGameSound() override;
    CGameSound(const CGameSound&) = delete;
    CGameSound& operator=(const CGameSound&) = delete;

    // TRUE with *pStrError -1.
    BOOL CanSaveGame(STRREF* pStrError, BOOL bArg) override;
    BOOL CompressTime(DWORD deltaTime) override;
    // Leaves the area and the object table; the sound deletes itself.
    void RemoveFromArea() override;
    // Plays, starts or stops the sound by its schedule; always FALSE.
    BOOL IsProcessed(BOOL bActive, DWORD nFrameCount) override;

    // A new record (the caller deletes it) holding the sound's.
    void Marshal(CAreaFileSound** pSoundObject) const;

    // Off stops a playing loop at once; on lets a loop start at its next scheduled check.
    void SetOn(BOOL bOn);
    BOOL IsOn() const { return (m_soundObject.m_dwFlags & FLAG_ON) != 0; }

    // The schedule rotated left by one place in 24 bits (the whole DWORD), with its two special
    // values.
    static DWORD RotateSchedule(DWORD nSchedule);
    // The hour index of a game time: ((t + 2250) mod 108000) / 4500.
    static DWORD HourIndex(DWORD nGameTime);
    // (r + interval - deviation) x 15 with r = rand() x (2 x deviation + 1) / 32768, in 64 bits,
    // saturated at the 32-bit limit.
    static DWORD NextWait(DWORD nInterval, DWORD nDeviation);

    CAreaFileSound m_soundObject;
    CSound m_sound;
    BOOL m_bPlaying;
    DWORD m_nNextPlay;
    DWORD m_nPlayCounter;
    BYTE m_nSoundIndex;
    DWORD m_dwSchedule;
    // Periodic plays chosen, and the index of the last one (a test control; the sounds themselves
    // go to the mixer fire-and-forget).
    DWORD m_nPeriodicPlays;
    INT m_nLastPlayed;

private:
    // The sounds in use for playing (the record's count, at most MAX_SOUNDS).
    INT SoundsInUse() const;
    // Held back from starting (the low-memory and combat options).
    BOOL IsHeldBack() const;
    BOOL IsLowMemory() const;
};
