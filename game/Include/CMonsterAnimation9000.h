// CMonsterAnimation9000 and CMonsterAnimation8000: the monster figures of ids 0x9000 to 0x9FFF
// and 0x8000 to 0x8FFF, three BAM groups each split into a main and an extend file (the shared
// layout and operations: CMonsterAnimationThreeGroup).
//
// Id tables (id & 0x0F00; the low byte is not read):
//   0x9000  0x000 "MOGR": false colour, personal space 6, footsteps "WAL_09" (4 variants).
//   0x8000  0x000 "MWYV": tint colours, personal space 8, chunks 255, footsteps "WAL_17"
//                  (2 variants), idle sound "WAL_77" (2 variants);
//           0x100 "MCAR": tint colours, personal space 6, size 5, blood 56, chunks 255, sound
//                  table "MCWL", footsteps "WAL_13" (4 variants), no idle sound.
// IsSupportedId answers the table; the factory builds a class only for ids it accepts. Built
// anyway for another id, the figure binds nothing and keeps its defaults.
//
// Cycles: 0x9000 files hold 8 cycles a group, cycle c for directions 2c and 2c + 1 (the main
// file cycles 0 to 4, the extend file 5 to 7); 0x8000 files hold 16 a group, one per direction,
// both files indexed alike. Mirrored, 0x9000 directions 10 to 15 show (17 - d) mod 16 / 2;
// 0x8000 shows 16 - d for the walking group (G1, index 0) and 17 - d for every other.
//
// Threads: as CMonsterAnimationThreeGroup.
#pragma once

#include "CMonsterAnimationThreeGroup.h"

class CMonsterAnimation9000 : public CMonsterAnimationThreeGroup {
public:
    static constexpr SHORT CYCLES_PER_GROUP = 8;

    // TRUE for the ids of the table (family digit 9, second digit 0).
    static BOOL IsSupportedId(WORD animationID);

    CMonsterAnimation9000(WORD animationID, const BYTE* colorRangeValues, WORD facing);
    ~CMonsterAnimation9000() override;

    void ChangeDirection(SHORT direction) override;
    WORD SetSequence(WORD sequence) override;
};

class CMonsterAnimation8000 : public CMonsterAnimationThreeGroup {
public:
    static constexpr SHORT CYCLES_PER_GROUP = 16;

    // TRUE for the ids of the table (family digit 8, second digit 0 or 1).
    static BOOL IsSupportedId(WORD animationID);

    CMonsterAnimation8000(WORD animationID, const BYTE* colorRangeValues, WORD facing);
    ~CMonsterAnimation8000() override;

    void ChangeDirection(SHORT direction) override;
    // 1: the path search lets these figures move freely.
    int GetMoveType() override;
    // The idle loop of the kind (a new buffer), or the shared empty string.
    char* GetMovingSound() override;
    WORD SetSequence(WORD sequence) override;
};
