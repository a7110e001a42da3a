// CGameBouncingAnimation: a piece of a creature that bursts, or debris of a projectile: an area
// object showing a creature animation that is thrown up, falls, bounces on the ground and off
// walls, lies still for a while and disappears (out of its area and the object table, deleted).
//
// The height posZ is negative above the ground. Search-map cells are 16 x 12 pixels; a landing on
// a cell of terrain code 12 swallows the piece.
//
// Threads: the constructor and AIUpdate on the game-loop thread (the area's tick holds the object
// denied); Render on the main thread under a THREAD_SYNCH share, so the two never overlap.
#pragma once

#include "CGameObject.h"
#include "CSound.h"
#include "CSpriteAnimation.h"
#include "afx/CString.h"

class CGameBouncingAnimation : public CGameObject {
public:
    // Builds the animation (facing 0), the sound (none for an empty or unknown name), registers
    // the object and enters the area's front list at pos and posZ. When the object table refuses
    // it the object deletes itself: the caller keeps no pointer after the call.
    CGameBouncingAnimation(WORD animationId, BYTE* colorRanges, const CString& sound, CGameArea* pArea,
        const CPoint& pos, const CPoint& velocity, LONG posZ, LONG fallSpeed, BYTE lieTicks, BYTE fadeBelow);
    ~CGameBouncingAnimation() override;
    CGameBouncingAnimation(const CGameBouncingAnimation&) = delete;
    CGameBouncingAnimation& operator=(const CGameBouncingAnimation&) = delete;

    void AIUpdate() override;
    // Writes strref 16502 and answers TRUE: a lying piece never holds up a save.
    BOOL CanSaveGame(STRREF* pStrError, BOOL bArg) override;
    // Leaves the area and the object table and deletes the object.
    void RemoveFromArea() override;
    void Render(CGameArea* pArea, CVidMode* pVidMode, INT nSurface) override;

    BYTE m_terrainTable[16];
    CSpriteAnimation m_animation;
    BOOL m_bFalling;
    CPoint m_velocity;
    LONG m_nFallSpeed;
    BYTE m_nBouncesLeft;
    BYTE m_nLieTicks;
    BYTE m_nFadeBelow;
    CSound m_sound;
};
