// CGameBouncingAnimation: an animation object that hops along a line (a thrown or bouncing thing).
//
// TEMPORARY (a later issue: bouncing and moving animation objects): only the data its destructor
// releases: its sound and its animation (owned, may be NULL).
//
// Threads: the game loop's.
#pragma once

#include "CGameObject.h"
#include "CSound.h"
#include "afx/CString.h"

class CAnimationBase;
class CGameArea;

class CGameBouncingAnimation : public CGameObject {
public:
    CGameBouncingAnimation() = default;
    // A piece thrown from pos: it registers itself and enters the area (and is deleted again when
    // the object table refuses it); the creator keeps no pointer. Until the object moves, it
    // leaves the area at its first update.
    CGameBouncingAnimation(WORD animationId, BYTE* colorRanges, const CString& sound, CGameArea* pArea,
        const CPoint& pos, const CPoint& velocity, LONG posZ, LONG fallSpeed, BYTE lieTicks, BYTE fadeBelow);
    void AIUpdate() override;
    // Releases the sound, deletes the animation; the object base then takes the object out of its
    // area.
    ~CGameBouncingAnimation() override;
    CGameBouncingAnimation(const CGameBouncingAnimation&) = delete;
    CGameBouncingAnimation& operator=(const CGameBouncingAnimation&) = delete;

    CSound m_sound;
    CAnimationBase* m_pAnimation = nullptr;
};
