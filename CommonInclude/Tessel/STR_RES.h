// STR_RES: what a talk-table lookup fills in for its caller (text, sound, two variances), and
// STRREF, the 32-bit reference of a string.
//
// A STRREF holds the table byte in bits 24 to 31 and the entry index in bits 0 to 23 (see
// CTlkTable). STRREF_NOSTRREF (-1) means no string; strings made during play are numbered from
// 3,000,000 up (CTlkTableOverride).
//
// The caller owns the STR_RES. The sound is a holder by name only: setting it looks the resource
// up in the resource manager (neither requested nor demanded), and a name the manager does not
// know leaves the holder empty. Destruction gives the sound back first, then frees the text.
// One object belongs to one thread at a time.
#pragma once

#include "CResRef.h"
#include "CSound.h"
#include "PlTypes.h"
#include "afx/CString.h"

typedef DWORD STRREF;

// No string.
constexpr STRREF STRREF_NOSTRREF = 0xFFFFFFFFu;

struct STR_RES {
    STR_RES();
    ~STR_RES();

    STR_RES(const STR_RES&) = delete;
    STR_RES& operator=(const STR_RES&) = delete;

    // Holds the sound resource (name, type 4) without requesting it; an unknown name leaves the
    // holder empty.
    void SetSound(const CResRef& cName);
    // Gives the held sound back (the holder's name becomes empty).
    void ClearSound();
    // The held sound's name (empty when none).
    CResRef GetSoundName() const { return cSound.m_cResRef.GetResRef(); }
    // Empty text, no sound, both variances 0.
    void Clear();

    // Declared in this order so that the sound is destroyed before the text.
    CString szText;
    CSound cSound;
    DWORD nPitchVariance;
    DWORD nVolumeVariance;
};
