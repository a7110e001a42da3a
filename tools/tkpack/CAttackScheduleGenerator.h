// The attack schedules of the demo set: the five 8-bit bitmaps a creature's attack round reads,
// one per number of attacks in a round (1 to 5). A round is 100 passes; the pixel at column t and
// row d is the phase of pass t of a round whose delay is d (0 to 10):
//   0 nothing happens (the creature stands ready), 1 nothing changes (mid-swing),
//   6 the wind-up, 7 the swing, 8 the swing is over, 9 the strike,
//   10 + n the decision of attack n + 1 of the round, 15 the round is over.
// Every attack of the round takes one slot: its decision, the wind-up three passes later, the
// swing, the strike seven passes after the decision and the swing's end; the slots share the
// passes from the delay to pass 90 evenly, and pass 99 ends the round.
#pragma once

#include "PlTypes.h"

#include <string>
#include <vector>

class CAttackScheduleGenerator {
public:
    static constexpr DWORD COLUMNS = 101;
    static constexpr DWORD ROWS = 11;
    static constexpr DWORD MAX_ATTACKS = 5;

    static constexpr BYTE PHASE_READY = 0;
    static constexpr BYTE PHASE_HOLD = 1;
    static constexpr BYTE PHASE_WIND_UP = 6;
    static constexpr BYTE PHASE_SWING = 7;
    static constexpr BYTE PHASE_SWING_OVER = 8;
    static constexpr BYTE PHASE_STRIKE = 9;
    static constexpr BYTE PHASE_FIRST_DECISION = 10;
    static constexpr BYTE PHASE_ROUND_OVER = 15;

    // Passes from an attack's decision to its wind-up, swing, strike and swing's end.
    static constexpr DWORD WIND_UP_AFTER = 3;
    static constexpr DWORD SWING_AFTER = 4;
    static constexpr DWORD STRIKE_AFTER = 7;
    static constexpr DWORD SWING_OVER_AFTER = 8;
    // The slots end by this pass; the round ends at the last pass.
    static constexpr DWORD SLOTS_END = 90;
    static constexpr DWORD ROUND_OVER_AT = 99;

    // The phases of the schedule for nAttacks (1 to 5): ROWS rows of COLUMNS, row 0 first.
    static BOOL Schedule(DWORD nAttacks, std::vector<BYTE>& aPhases, std::string& sError);

    // The schedule as an 8-bit bitmap (pixel value = phase, top row = delay 0) over a palette
    // that shows the phases apart.
    static BOOL Make(DWORD nAttacks, std::vector<BYTE>& aOut, std::string& sError);
};
