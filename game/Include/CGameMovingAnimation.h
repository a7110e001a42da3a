// CGameMovingAnimation: an animation object that moves across an area.
//
// TEMPORARY (a later issue: bouncing and moving animation objects): only the data its destructor
// releases: its sound and its animation (owned, may be NULL).
//
// Threads: the game loop's.
#pragma once

#include "CGameObject.h"
#include "CSound.h"

class CAnimationBase;

class CGameMovingAnimation : public CGameObject {
public:
    CGameMovingAnimation() = default;
    // Releases the sound, deletes the animation; the object base then takes the object out of its
    // area.
    ~CGameMovingAnimation() override;
    CGameMovingAnimation(const CGameMovingAnimation&) = delete;
    CGameMovingAnimation& operator=(const CGameMovingAnimation&) = delete;

    CSound m_sound;
    CAnimationBase* m_pAnimation = nullptr;
};
