// CSound: one sound of the audio subsystem, bound by name to its wave resource (type 4).
//
// TEMPORARY stand-in: issue 14 replaces this class with the real sound (buffer, channel,
// volume, position, the WFX record applied on play). It keeps what the talk table uses: the
// holder m_cResRef, whose name the talk table assigns; nothing is requested, demanded or played.
#pragma once

#include "CResHelper.h"
#include "CResWave.h"

class CSound {
public:
    // No resource bound.
    CSound();
    // Gives the held resource back (the holder's destructor).
    ~CSound();

    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    // The wave resource, by name (an empty name means no sound).
    CResHelper<CResWave, 4> m_cResRef;

    // TEMPORARY (replaced by issue 14): what the creatures' sequence sounds use, with the real
    // sound's signatures. The settings are stored; nothing plays (SetChannel, SetFireForget and
    // PlayAt answer FALSE).
    BOOL SetChannel(INT nChannel, void* pArea);
    BOOL SetFireForget(BOOL bFireForget);
    BOOL PlayAt(INT nX, INT nY, INT nZ, BOOL bReplay);
    INT m_nChannel = 0;
    BOOL m_bLooping = FALSE;
    INT m_nPitchVariance = 0;
    INT m_nVolumeVariance = 0;
    BOOL m_bFireForget = FALSE;
    void* m_pArea = nullptr;
};
