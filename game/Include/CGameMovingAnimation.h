// CGameMovingAnimation: an area object showing a creature animation that flies along a straight
// line, facing its direction, until a countdown or its animation's sequence ends (the flames of
// the 3D fireball, the trail puffs of projectiles). At an impassable cell it reflects, disappears
// or stops being drawn, by its wall mode.
//
// Positions and steps are in 1/1024 pixel; the object's position is the exact one >> 10.
//
// Threads: the constructor and AIUpdate on the game-loop thread (the area's tick holds the object
// denied); Render on the main thread under a THREAD_SYNCH share, so the two never overlap.
#pragma once

#include "CGameObject.h"
#include "CSound.h"
#include "CSpriteAnimation.h"
#include "afx/CString.h"

class CGameMovingAnimation : public CGameObject {
public:
    static constexpr BYTE WALL_REFLECT = 0;
    static constexpr BYTE WALL_DISAPPEAR = 1;

    // Builds the animation facing the velocity's direction, the sound (none for an empty or
    // unknown name), registers the object and enters the area's front list at posExact >> 10 and
    // posZ; with bPlaySound the sound then loops at the position. When the object table refuses
    // it the object deletes itself: the caller keeps no pointer after the call. ticks 0: the
    // object lives until its animation's sequence ends.
    CGameMovingAnimation(WORD animationId, BYTE* colorRanges, const CString& sound, CGameArea* pArea,
        const CPoint& posExact, LONG posZ, const CPoint& velocityExact, WORD ticks, BYTE fadeBelow,
        BYTE wallMode, BOOL bPlaySound);
    // The same object for a creator that goes on using it: the animation takes the brightest and
    // the blend-2000 flags before the object enters the area. NULL when it could not be made (no
    // animation for the id, or the object table is full).
    static CGameMovingAnimation* Make(WORD animationId, BYTE* colorRanges, const CString& sound,
        CGameArea* pArea, const CPoint& posExact, LONG posZ, const CPoint& velocityExact, WORD ticks,
        BYTE fadeBelow, BYTE wallMode, BOOL bPlaySound, BYTE bBrightest, BYTE bBlend2000);
    ~CGameMovingAnimation() override;
    CGameMovingAnimation(const CGameMovingAnimation&) = delete;
    CGameMovingAnimation& operator=(const CGameMovingAnimation&) = delete;

    void AIUpdate() override;
    // Leaves the area and the object table and deletes the object.
    void RemoveFromArea() override;
    void Render(CGameArea* pArea, CVidMode* pVidMode, INT nSurface) override;

    // The animation id (0 without an animation), which the area's air clearing reads.
    WORD GetAnimationId() const;

    BYTE m_terrainTable[16];
    CSpriteAnimation m_animation;
    BOOL m_bVisible;
    CPoint m_posExact;
    CPoint m_velocity;
    WORD m_nTicksLeft;
    BYTE m_nFadeBelow;
    BYTE m_nWallMode;
    CSound m_sound;

private:
    struct SUnplaced { };
    // Builds the animation, the sound and the members; the object is not registered yet.
    CGameMovingAnimation(SUnplaced, WORD animationId, BYTE* colorRanges, const CString& sound,
        CGameArea* pArea, const CPoint& posExact, const CPoint& velocityExact, WORD ticks, BYTE fadeBelow,
        BYTE wallMode);
    // Registers the object and enters the area; FALSE when it has no animation or the table
    // refuses it.
    BOOL Enter(CGameArea* pArea, LONG posZ, BOOL bPlaySound);
};
