// CFlyingAnimation: birds flying over an area, animation ids 0xD000 to 0xDFFF.
//
// A bird has one BAM (prefix + "G1") with two groups of nine directional cycles, 0 gliding and 1
// flapping: cycle = group * 9 + d for the directions d 0 to 8; a direction above 8 uses the cycle
// of 16 - d drawn mirrored. It lives on the top vertical list of its area (drawn above
// everything, not blocked by walls, leaving no marks in the search map) and has no colour ranges
// and no sound table. The second nibble names the bird: 0 "AEAG", 1 "AGUL", 2 "AVUL", 3 and 4
// "ABIR" (IsSupportedId); 0xD400 alone is dimmed by the tint argument and hidden by walls.
//
// m_directionTable holds one step of 10 pixels along each even direction.
//
// Threads: no lock of its own; it runs on the threads of the creature that owns it.
#pragma once

#include "CSingleBodyAnimation.h"
#include "CVidCell.h"
#include "PlTypes.h"

class CFlyingAnimation : public CSingleBodyAnimation {
public:
    // The bird kinds this family draws (second nibble 0 to 4 of family 0xD000).
    static BOOL IsSupportedId(WORD animationID);

    // Builds the bird of the id with the creature's seven colour values (must not be NULL; birds
    // do not use them) and the facing (0 to 15).
    CFlyingAnimation(WORD animationID, const BYTE* colorRangeValues, WORD facing);
    ~CFlyingAnimation() override;

    // ---- overrides (slot order) ------------------------------------------------------------------

    void ChangeDirection(SHORT direction) override;
    BYTE CanLieDown() override;
    BYTE DetectedByInfravision() override;
    BYTE GetListType() override;
    int GetMoveType() override;
    int IsMirroring() override;
    void Render(COmnara* pViewport, CVidMode* pVidMode, INT nSurface, RECT& rFx, const POINT& ptPos,
        const POINT& ptCenter, DWORD dwRenderFlags, COLORREF rgbTint, const RECT& rClip, BYTE nFillMode,
        BOOL bUnlockWithRect, LONG zOffset, BYTE nTransparency) override;
    // 2, 3, 7 and 9 shown as asked; 10 shown as asked with a new group (glide or flap by the
    // kind's odds); every other sequence shown as 7 keeping the group. Frame 0.
    WORD SetSequence(WORD sequence) override;

    // ---- members, in declaration order -----------------------------------------------------------
    CVidCell* m_currentVidCellBase; // always &m_vidCell
    CVidCell m_vidCell; // prefix + "G1"
};
