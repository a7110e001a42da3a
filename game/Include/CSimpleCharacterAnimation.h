// CSimpleCharacterAnimation: figures drawn from one BAM without equipment layers, animation ids
// 0x4000 to 0x4FFF.
//
// The BAM (named by the prefix itself) holds five groups of sixteen directional cycles, so
// nothing is mirrored: cycle = group * 16 + direction. Groups: 0 stand (sequences 2, 3, 7 and
// every sequence without a group of its own, shown as 7), 1 pause (6), 2 damage (4), 3 lying (1
// awake, 5 die, 16 sleep), 4 the repeated idle motion (9). The figure keeps the direction it was
// built with: ChangeDirection is the base's empty operation, and every cycle follows the
// construction direction.
//
// IsSupportedId answers the id table (second nibble 0 with low nibble 0 or 2, 1 with 0 to 2, 2
// to 8 with any). There is no sound table and no footprint (personal space 0: the figure does
// not walk).
//
// Threads: no lock of its own; it runs on the threads of the creature that owns it.
#pragma once

#include "CSingleBodyAnimation.h"
#include "CVidCell.h"
#include "PlTypes.h"
#include "afx/CString.h"

class CSimpleCharacterAnimation : public CSingleBodyAnimation {
public:
    // Groups of the BAM (sixteen cycles each).
    static constexpr WORD GROUP_STAND = 0;
    static constexpr WORD GROUP_PAUSE = 1;
    static constexpr WORD GROUP_DAMAGE = 2;
    static constexpr WORD GROUP_LYING = 3;
    static constexpr WORD GROUP_TWITCH = 4;
    static constexpr WORD DIRECTIONS = 16;

    static BOOL IsSupportedId(WORD animationID);

    // Builds the figure of the id with the creature's seven colour values (must not be NULL) and
    // the facing (0 to 15), which it keeps.
    CSimpleCharacterAnimation(WORD animationID, const BYTE* colorRangeValues, WORD facing);
    ~CSimpleCharacterAnimation() override;

    // ---- overrides (slot order) ------------------------------------------------------------------

    BYTE CanLieDown() override;
    void Render(COmnara* pViewport, CVidMode* pVidMode, INT nSurface, RECT& rFx, const POINT& ptPos,
        const POINT& ptCenter, DWORD dwRenderFlags, COLORREF rgbTint, const RECT& rClip, BYTE nFillMode,
        BOOL bUnlockWithRect, LONG zOffset, BYTE nTransparency) override;
    // The group of the sequence (see the header); pause and stand start at a random frame unless
    // the figure already was in that group, the others at frame 0; awake then steps back once so
    // that the lying cycle runs backwards from its end. A sequence outside 1 to 16 is logged and
    // taken as 7.
    WORD SetSequence(WORD sequence) override;
    BYTE GetCurrentSequenceAndFrame(SHORT& sequence, SHORT& frame) override;
    BYTE GetCurrentResRefs(CString& body, CString& part2, CString& part3, CString& part4) override;

    // ---- members, in declaration order -----------------------------------------------------------
    CVidCell* m_currentVidCellBase; // always &m_vidCell
    CVidCell m_vidCell; // the BAM named by the prefix
    BYTE m_bCanLieDown;
};
