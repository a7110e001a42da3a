// CMonsterAnimation2000: the monster figures of ids 0x2000 to 0x2FFF, on the armed layout of
// CMonsterAnimationArmed.
//
// Kinds (id & 0x0F00; the low byte is not read): prefix, personal space, footstep interval,
// weapon codes, falling sound, false colour, invulnerable, second attack, footsteps:
//   0x000 "MSIR"  6  5  ""  "BW"  "FAL_02B"  yes  no   no   "WAL_24" 4
//   0x100 "UVOL"  6  5  "MS" ""   "FAL_02B"  no   yes  no   by terrain
//   0x200 "MOGM"  6  7  "S1" ""   "FAL_03B"  yes  no   yes  "WAL_30" 4
//   0x300 "MDKN"  7  7  ""  ""    "FAL_03B"  no   no   yes  "WAL_30" 4
// Compared with 0xA000: rows 1 and 2 of group 1 change roles (row 2 ready and conjuring, row 1
// pausing), casting plays row 1 of group 2, the three melee attacks share row 0 of group 2, and
// a kind with the second attack plays it in row 2 of group 2 in place of shooting (its shooting
// is ready). The part palette and name queries and the current sequence and names keep the
// base class's answers. IsSupportedId answers the table; built anyway for another id, the figure
// binds nothing and keeps its defaults.
//
// Threads: as CMonsterAnimationArmed.
#pragma once

#include "CMonsterAnimationArmed.h"

class CMonsterAnimation2000 : public CMonsterAnimationArmed {
public:
    // TRUE for the ids of the table (family digit 2, second digit 0 to 3).
    static BOOL IsSupportedId(WORD animationID);

    CMonsterAnimation2000(WORD animationID, const BYTE* colorRangeValues, WORD facing);
    ~CMonsterAnimation2000() override;

    // The kind's stem (4 variants, a new buffer); "UVOL" by the terrain code: NULL where it
    // makes no sound.
    char* GetWalkingSound(SHORT terrain) override;
    int IsFalseColor() override;
    int IsInvulnerable() override;
    WORD SetSequence(WORD sequence) override;

    // Footsteps of the kind (NULL: by terrain, or an id without a row).
    const char* m_walkingStem;
    BOOL m_walkingByTerrain;
};
