// CDerivedStatsTemplate: the fixed block at the start of a creature's statistics record.
//
// On the wire (network messages) the block is exactly SIZE = 688 bytes, little-endian and packed:
// the state flags at byte 0, then the 201 statistics addressed by stat id 1-201 and one resource
// name at bytes 458-465. In memory the fields below are naturally aligned, so the block is never
// copied whole between memory and wire: CDerivedStats::Marshal and Unmarshal write and read it
// field by field (the field table in CDerivedStats.cpp gives each stat id its wire offset, width,
// reset value, clamp and combination).
//
// The fields are in wire order. The comment after each gives its stat id and wire offset.
// Widths: SHORT signed 16-bit, WORD unsigned 16-bit, LONG signed 32-bit, DWORD unsigned 32-bit
// (experience, gold, morale and the bit sets that operator+= combines with or).
// Fields named m_nStat<id> are written by effects; their meaning is that of the effect opcode
// that writes them.
#pragma once

#include "CResRef.h"
#include "PlTypes.h"

class CDerivedStatsTemplate {
public:
    // Bytes of the block on the wire.
    static constexpr DWORD SIZE = 688;
    // Wire offset of the resource name.
    static constexpr DWORD RESREF_OFFSET = 458;
    // Stat ids run from 1 to STAT_COUNT.
    static constexpr SHORT STAT_COUNT = 201;

    DWORD m_generalState; // state flags (0x800 = dead), offset 0, not addressable by stat id
    SHORT m_nMaxHitPoints; // [1] offset 4
    SHORT m_nArmorClass; // [2] offset 6
    SHORT m_nACModifier1; // [3] offset 8
    SHORT m_nACModifier2; // [4] offset 10
    SHORT m_nACModifier3; // [5] offset 12
    SHORT m_nACModifier4; // [6] offset 14
    SHORT m_nTHAC0; // [7] offset 16
    SHORT m_nNumberOfAttacks; // [8] offset 18
    SHORT m_nSaveVSDeath; // [9] offset 20
    SHORT m_nSaveVSWands; // [10] offset 22
    SHORT m_nSaveVSPoly; // [11] offset 24
    SHORT m_nSaveVSBreath; // [12] offset 26
    SHORT m_nSaveVSSpell; // [13] offset 28
    SHORT m_nResistFire; // [14] offset 30
    SHORT m_nResistCold; // [15] offset 32
    SHORT m_nResistElectricity; // [16] offset 34
    SHORT m_nResistAcid; // [17] offset 36
    SHORT m_nResistMagic; // [18] offset 38
    SHORT m_nResistMagicFire; // [19] offset 40
    SHORT m_nResistMagicCold; // [20] offset 42
    SHORT m_nResistSlashing; // [21] offset 44
    SHORT m_nResistCrushing; // [22] offset 46
    SHORT m_nResistPiercing; // [23] offset 48
    SHORT m_nResistMissile; // [24] offset 50
    SHORT m_nLore; // [25] offset 52
    SHORT m_nLockPicking; // [26] offset 54
    SHORT m_nMoveSilently; // [27] offset 56
    SHORT m_nTraps; // [28] offset 58
    SHORT m_nPickPocket; // [29] offset 60
    SHORT m_nFatigue; // [30] offset 62
    SHORT m_nIntoxication; // [31] offset 64
    SHORT m_nLuck; // [32] offset 66
    SHORT m_nTracking; // [33] offset 68
    WORD m_nLevel1; // [34] offset 70
    WORD m_nLevel2; // [68] offset 72
    WORD m_nLevel3; // [69] offset 74
    SHORT m_nSex; // [35] offset 76
    SHORT m_nSTR; // [36] offset 78
    SHORT m_nSTRExtra; // [37] offset 80
    SHORT m_nINT; // [38] offset 82
    SHORT m_nWIS; // [39] offset 84
    SHORT m_nDEX; // [40] offset 86
    SHORT m_nCON; // [41] offset 88
    SHORT m_nCHR; // [42] offset 90
    DWORD m_nXPValue; // [43] offset 92
    DWORD m_nXP; // [44] offset 96
    DWORD m_nGold; // [45] offset 100
    DWORD m_nMoraleBreak; // [46] offset 104
    DWORD m_nMoraleRecoveryTime; // [47] offset 108
    SHORT m_nReputation; // [48] offset 112
    SHORT m_nHatedRace; // [49] offset 114
    LONG m_nHideInShadows; // [135] offset 116
    LONG m_nDetectIllusion; // [136] offset 120
    LONG m_nSetTraps; // [137] offset 124
    SHORT m_nStat50; // [50] offset 128
    SHORT m_nStat51; // [51] offset 130
    SHORT m_nStat52; // [52] offset 132
    SHORT m_nStat53; // [53] offset 134
    SHORT m_nStat54; // [54] offset 136
    SHORT m_nStat55; // [55] offset 138
    SHORT m_nStat56; // [56] offset 140
    SHORT m_nStat57; // [57] offset 142
    DWORD m_nStat58; // [58] offset 144
    DWORD m_nStat59; // [59] offset 148
    DWORD m_nStat61; // [61] offset 152
    DWORD m_nStat62; // [62] offset 156
    DWORD m_nStat63; // [63] offset 160
    DWORD m_nStat64; // [64] offset 164
    DWORD m_nStat65; // [65] offset 168
    DWORD m_nStat66; // [66] offset 172
    DWORD m_nStat67; // [67] offset 176
    DWORD m_nStat70; // [70] offset 180
    SHORT m_nStat60; // [60] offset 184
    SHORT m_nStat71; // [71] offset 186
    SHORT m_nStat72; // [72] offset 188
    SHORT m_nStat73; // [73] offset 190
    SHORT m_nStat74; // [74] offset 192
    LONG m_nStat75; // [75] offset 194
    LONG m_nStat76; // [76] offset 198
    SHORT m_nStat77; // [77] offset 202
    SHORT m_nStat78; // [78] offset 204
    SHORT m_nStat79; // [79] offset 206
    SHORT m_nStat80; // [80] offset 208
    LONG m_nSeeInvisible; // [81] offset 210
    LONG m_nStat82; // [82] offset 214
    LONG m_nStat83; // [83] offset 218
    LONG m_nStat84; // [84] offset 222
    LONG m_nStat85; // [85] offset 226
    LONG m_nStat86; // [86] offset 230
    LONG m_nStat87; // [87] offset 234
    LONG m_nStat88; // [88] offset 238
    LONG m_anProficiencies[46]; // [89-134] weapon proficiencies (low 3 bits), offset 242
    LONG m_nStat138; // [138] offset 426
    LONG m_nStat139; // [139] offset 430
    LONG m_nStat140; // [140] offset 434
    LONG m_nStat141; // [141] offset 438
    LONG m_nStat142; // [142] offset 442
    LONG m_nStat143; // [143] offset 446
    LONG m_nStat144; // [144] offset 450
    LONG m_nStat145; // [145] offset 454
    CResRef m_effectResRef; // offset 458, not addressable by stat id
    LONG m_nStat146; // [146] offset 466
    LONG m_nStat147; // [147] offset 470
    LONG m_nStat148; // [148] offset 474
    LONG m_nStat149; // [149] offset 478
    LONG m_nStat150; // [150] offset 482
    LONG m_nStat188; // [188] offset 486
    SHORT m_nStat151; // [151] offset 490
    DWORD m_nKit; // [152] offset 492
    LONG m_nStat153; // [153] offset 496
    LONG m_nStat154; // [154] offset 500
    LONG m_nStat155; // [155] offset 504
    LONG m_nStat156; // [156] offset 508
    LONG m_nStat157; // [157] offset 512
    LONG m_nStat158; // [158] offset 516
    LONG m_nStat159; // [159] offset 520
    LONG m_nStat160; // [160] offset 524
    LONG m_nStat161; // [161] offset 528
    LONG m_nStat162; // [162] offset 532
    LONG m_nStat163; // [163] offset 536
    LONG m_nStat164; // [164] offset 540
    LONG m_nStat165; // [165] offset 544
    LONG m_nStat166; // [166] offset 548
    LONG m_nStat167; // [167] offset 552
    LONG m_nStat168; // [168] offset 556
    DWORD m_nStat169; // [169] offset 560
    LONG m_nStat170; // [170] offset 564
    LONG m_nStat171; // [171] offset 568
    LONG m_nStat172; // [172] offset 572
    LONG m_nStat173; // [173] offset 576
    DWORD m_nStat174; // [174] offset 580
    DWORD m_nStat175; // [175] offset 584
    LONG m_nStat176; // [176] offset 588
    LONG m_nStat177; // [177] offset 592
    LONG m_nStat178; // [178] offset 596
    LONG m_nStat179; // [179] offset 600
    LONG m_nStat180; // [180] offset 604
    LONG m_nStat181; // [181] offset 608
    LONG m_nStat182; // [182] offset 612
    DWORD m_nStat183; // [183] offset 616
    LONG m_nStat184; // [184] offset 620
    DWORD m_nStat185; // [185] offset 624
    DWORD m_nStat186; // [186] offset 628
    DWORD m_nStat187; // [187] offset 632
    LONG m_nStat189; // [189] offset 636
    DWORD m_nStat190; // [190] offset 640
    DWORD m_nStat191; // [191] offset 644
    DWORD m_nStat192; // [192] offset 648
    DWORD m_nStat193; // [193] offset 652
    LONG m_nStat194; // [194] offset 656
    DWORD m_nStat195; // [195] offset 660
    DWORD m_nStat196; // [196] offset 664
    DWORD m_nStat197; // [197] offset 668
    DWORD m_nStat198; // [198] offset 672
    LONG m_nStat199; // [199] offset 676
    LONG m_nStat200; // [200] offset 680
    DWORD m_nStat201; // [201] offset 684
};

// The field types have the widths the wire format gives them.
static_assert(sizeof(SHORT) == 2 && sizeof(WORD) == 2, "16-bit statistics");
static_assert(sizeof(LONG) == 4 && sizeof(DWORD) == 4, "32-bit statistics");
static_assert(sizeof(CResRef) == 8, "the resource name field is 8 bytes");
