// WalkTestAnimation: a plain animation for the tests of walking, facing and sequence changes. The
// test sets its movement rate, move type, list, footprint, footstep interval, walking and armour
// sound names and the answers of SetSequence; it records the facings and sequences it is given.
// Sound names are handed out as new buffers, as the families do.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "CAnimationBase.h"
#include "PlTypes.h"

class WalkTestAnimation : public CAnimationBase {
public:
    // Movement rate nRate (pixels per update), move type 1, front list, footprint 3, no footsteps.
    explicit WalkTestAnimation(BYTE nRate = 9);

    void ChangeDirection(SHORT direction) override;
    BYTE GetListType() override { return m_nListType; }
    int GetMoveType() override { return m_nMoveType; }
    const char* GetArmorSound() override { return NewName(m_sArmorSound); }
    char* GetMovingSound() override { return NewName(m_sAmbientSound); }
    // The name of the terrain code's entry in m_walkingSounds; NULL for a code without one.
    char* GetWalkingSound(SHORT terrain) override;
    // The sequence of m_answers when it names one, else the sequence given.
    WORD SetSequence(WORD sequence) override;
    // The figure's frame: m_rFrame and m_ptCenter as they are set (an empty frame by default); its
    // screen rectangle by the base formula, unmirrored.
    void GetCurrentCenter(RECT& frameRect, POINT& center, LONG zOffset) override;
    void CalculateBoundsRect(
        RECT& out, const POINT& pos, const POINT& center, LONG zOffset, LONG width, LONG height) override;

    BYTE m_nListType = LIST_FRONT;
    int m_nMoveType = 1;
    std::string m_sArmorSound;
    std::string m_sAmbientSound;
    std::map<SHORT, std::string> m_walkingSounds;
    std::map<WORD, WORD> m_answers;
    RECT m_rFrame = { 0, 0, 0, 0 };
    POINT m_ptCenter = { 0, 0 };
    // Every ChangeDirection and SetSequence argument, in order.
    std::vector<SHORT> m_aDirections;
    std::vector<WORD> m_aSequences;

private:
    // A new buffer holding the name (the caller frees it), or an empty constant for "".
    static char* NewName(const std::string& sName);
};
