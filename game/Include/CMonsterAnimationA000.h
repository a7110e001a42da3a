// CMonsterAnimationA000: the armed monster figures of ids 0xA000 to 0xAFFF (the shared layout
// and operations: CMonsterAnimationArmed).
//
// Kinds (id & 0x0F00; the low byte is not read): prefix, personal space, footstep interval,
// weapon codes, falling sound, footstep stem and variants:
//   0x000 "MGNL"  5  7  "S1" "HB"  "FAL_03B"  "WAL_28" 4
//   0x100 "MHOB"  5  7  "S1" "BW"  "FAL_02B"  "WAL_29" 4
//   0x200 "MKOB"  6  9  "SS" "BW"  "FAL_01B"  "WAL_26" 2
// Every kind has false colour. A weapon of the second code plays the three melee attacks with the
// shooting row. IsSupportedId answers the table; built anyway for another id, the figure binds
// nothing and keeps its defaults.
//
// Threads: as CMonsterAnimationArmed.
#pragma once

#include "CMonsterAnimationArmed.h"

class CMonsterAnimationA000 : public CMonsterAnimationArmed {
public:
    // TRUE for the ids of the table (family digit 0xA, second digit 0 to 2).
    static BOOL IsSupportedId(WORD animationID);

    CMonsterAnimationA000(WORD animationID, const BYTE* colorRangeValues, WORD facing);
    ~CMonsterAnimationA000() override;

    // Part 0x00: the body palette; 0x10: the weapon's while one is present; 0x20, 0x30: NULL.
    CVidPalette* GetPartPalette(BYTE part) override;
    // Part 0x00: the prefix; 0x10 to 0x30: "".
    CString GetPartResRef(BYTE part) override;
    // A footstep of the kind's stem and variants (a new buffer, see CAnimationBase).
    char* GetWalkingSound(SHORT terrain) override;
    WORD SetSequence(WORD sequence) override;
    // The body cell's BAM sequence and frame; TRUE.
    BYTE GetCurrentSequenceAndFrame(SHORT& sequence, SHORT& frame) override;
    // The body's and the weapon's BAM names ("" without a weapon), two empty names; TRUE.
    BYTE GetCurrentResRefs(CString& body, CString& part2, CString& part3, CString& part4) override;

    // Footsteps of the kind (NULL stem: an id without a row).
    const char* m_walkingStem;
    BYTE m_walkingVariants;
};
