// CGameBouncingAnimation: an animation object that hops along a line (a thrown or bouncing thing).
//
// TEMPORARY (a later issue: bouncing and moving animation objects): only the data its destructor
// releases: its sound and its animation (owned, may be NULL).
//
// Threads: the game loop's.
#pragma once

#include "CGameObject.h"
#include "CSound.h"

class CAnimationBase;

class CGameBouncingAnimation : public CGameObject {
public:
    CGameBouncingAnimation() = default;
    // Releases the sound, deletes the animation; the object base then takes the object out of its
    // area.
    ~CGameBouncingAnimation() override;
    CGameBouncingAnimation(const CGameBouncingAnimation&) = delete;
    CGameBouncingAnimation& operator=(const CGameBouncingAnimation&) = delete;

    CSound m_sound;
    CAnimationBase* m_pAnimation = nullptr;
};
