// CSequenceSoundList: the sounds an animation sequence may play. One entry is picked at random
// when the sequence starts and played once, at the creature, when the animation reaches the frame
// that asks for it. Creature animations hold one list per sequence.
//
// The list owns its entries (each a wave resource name and a key that the animation's frame
// passes to Play). Used on the game-loop thread by the creature's animation; no lock.
#pragma once

#include "CResRef.h"
#include "PlTypes.h"
#include "afx/CPtrList.h"

class CGameSprite;

// One entry: a wave resource (type 4) and its key.
struct CSequenceSound {
    CResRef m_cResRef;
    INT m_nKey;
};

class CSequenceSoundList : public CPtrList {
public:
    // Pitch and volume variance of the sounds played (500-Hz units, percent).
    static const INT PITCH_VARIANCE = 5;
    static const INT VOLUME_VARIANCE = 20;

    // Empty (block size 10), nothing picked.
    CSequenceSoundList();
    // Frees every entry.
    ~CSequenceSoundList() override;
    CSequenceSoundList(const CSequenceSoundList&) = delete;
    CSequenceSoundList& operator=(const CSequenceSoundList&) = delete;

    // Appends an entry.
    void AddSound(const CResRef& cResRef, INT nKey);
    // Frees every entry; nothing picked.
    void ClearAll();

    // Clears the played flag and picks entry k = rand() × count / 32768 (none when the list is
    // empty).
    void PickRandom();
    // Plays the picked entry once for the creature: TRUE at once when it was already played;
    // FALSE when nothing is picked or its key is not nKey (unless nKey is -1). Otherwise the
    // entry's sound plays at the creature's position (height 0), in its area, on its voice
    // channel, with pitch variance 5 and volume variance 20, fire-and-forget so that it plays out
    // after this call; the played flag is set: TRUE.
    BOOL Play(INT nKey, CGameSprite* pSprite);

    CSequenceSound* m_pPicked; // null when nothing is picked
    BOOL m_bPlayed;
    INT m_nChannel; // the channel of the last play
};
