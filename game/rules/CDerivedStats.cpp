/*
 * Holds a creature's derived statistics: a plain record of 201 numbered values, with lists and
 * per-level arrays around it. One compile-time table gives each statistic its memory place, wire
 * offset, source in the creature file header, limits and way of combining, and constexpr helpers
 * turn it into the groups of offsets that the runtime loops walk. Reload fills the record from a
 * header, operator+= merges a bonus record and then calls CheckLimits, and Marshal and Unmarshal
 * move the record through a 688-byte block. GetClassLevel, SetClassLevel and the getters built on
 * them share LevelField's choice among the three level fields.
 */
#include "CDerivedStats.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "COmnGame.h"
#include "CRuleTables.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "stream/ByteOrder.h"
#include "stream/CReadStream.h"

namespace {

// The game object of the application (none without one).
COmnGame* ObjectGame()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

} // namespace


namespace {

using T = CDerivedStatsTemplate;

// Width and signedness of a statistic (in memory and on the wire).
enum EKind : BYTE { KIND_I16, KIND_U16, KIND_I32, KIND_U32 };
// What Reload stores: a creature file header field (by its file offset) or a constant, or it keeps
// the value; the kit word is assembled from two header words.
enum EReload : BYTE {
    // Two little-endian bytes, zero-extended; a SHORT field gets its sign back when the low 16
    // bits are stored.
    RELOAD_WORD,
    RELOAD_BYTE,
    // For values that may be negative, such as the resistances: byte 0xF6 is -10 here but 246 as
    // RELOAD_BYTE.
    RELOAD_SBYTE,
    RELOAD_DWORD,
    RELOAD_CONST,
    // Stats 56 and 57 use this, so their values survive a Reload.
    RELOAD_KEEP,
    RELOAD_KIT
};
// What CheckLimits enforces: nothing, a lower bound only, a range compared signed, a range
// compared unsigned (after sign extension of 16-bit fields).
enum EClamp : BYTE { CLAMP_NONE, CLAMP_MIN, CLAMP_SIGNED, CLAMP_UNSIGNED };
// How operator+= combines the bonus record's value.
enum ECombine : BYTE { COMBINE_ADD, COMBINE_OR, COMBINE_NONE };

// One table row. Marshal, Unmarshal and GetAtOffset use the rows directly at run time, while
// operator+=, CheckLimits and Reload run over smaller arrays built from them at compile time.
struct SStatField {
    // Repeats the row's position plus one, so that IsTableConsistent can catch a row inserted or
    // moved out of place.
    SHORT nId;
    // Independent of nMemOffset: the block is packed, so a 32-bit value may start at an offset
    // that is no multiple of four, as stat 75 does at 194.
    WORD nWireOffset;
    EKind eKind;
    size_t nMemOffset;
    size_t nMemSize;
    // Computed by STAT and checked in IsTableConsistent. The size alone could not tell a SHORT
    // from a WORD, and the wrong kind would extend negative values wrongly.
    BOOL bKindMatchesType;
    EReload eReload;
    // A creature file offset for the header readings, the value itself for RELOAD_CONST; it has no
    // meaning for RELOAD_KEEP and RELOAD_KIT.
    LONG nReload;
    EClamp eClamp;
    LONG nMin;
    // Not applied under CLAMP_MIN, where the row carries a plain 0: stat 1 has minimum 1 and
    // maximum 0, and a value of 500 stays 500.
    LONG nMax;
    ECombine eCombine;
};

// Maps a field's C++ type to its kind; a member of another type stops the build at the
// static_assert instead of being read with the wrong width.
template <class V> constexpr EKind KindOfType()
{
    if constexpr (std::is_same_v<V, SHORT>) {
        return KIND_I16;
    } else if constexpr (std::is_same_v<V, WORD>) {
        return KIND_U16;
    } else if constexpr (std::is_same_v<V, LONG>) {
        return KIND_I32;
    } else {
        static_assert(std::is_same_v<V, DWORD>, "a statistic is SHORT, WORD, LONG or DWORD");
        return KIND_U32;
    }
}

// Builds one row from the member's name, so that offset, size and type check follow the field if
// it moves or changes. The reference is stripped because decltype of an array element such as
// m_anProficiencies[0] is a reference type.
#define STAT(id, wire, kind, member, reload, reloadArg, clamp, lo, hi, combine)                              \
    {                                                                                                        \
        id, wire, KIND_##kind, offsetof(T, member), sizeof(T::member),                                       \
            KindOfType<std::remove_cvref_t<decltype(T::member)>>() == KIND_##kind, RELOAD_##reload,          \
            reloadArg, CLAMP_##clamp, lo, hi, COMBINE_##combine                                              \
    }

// The statistics by id (entry n - 1 is stat id n): wire offset in the 688-byte block, width,
// field, what Reload stores (creature file offsets), clamp range and combination.
constexpr SStatField STAT_FIELDS[T::STAT_COUNT] = {
    STAT(1, 4, I16, m_nMaxHitPoints, WORD, 0x26, MIN, 1, 0, ADD),
    STAT(2, 6, I16, m_nArmorClass, WORD, 0x48, SIGNED, -20, 20, ADD),
    STAT(3, 8, I16, m_nACModifier1, WORD, 0x4a, SIGNED, -20, 20, ADD),
    STAT(4, 10, I16, m_nACModifier2, WORD, 0x4c, SIGNED, -20, 20, ADD),
    STAT(5, 12, I16, m_nACModifier3, WORD, 0x4e, SIGNED, -20, 20, ADD),
    STAT(6, 14, I16, m_nACModifier4, WORD, 0x50, SIGNED, -20, 20, ADD),
    STAT(7, 16, I16, m_nTHAC0, SBYTE, 0x52, SIGNED, -255, 255, ADD),
    STAT(8, 18, I16, m_nNumberOfAttacks, BYTE, 0x53, SIGNED, 0, 10, ADD),
    STAT(9, 20, I16, m_nSaveVSDeath, BYTE, 0x54, SIGNED, -20, 20, ADD),
    STAT(10, 22, I16, m_nSaveVSWands, BYTE, 0x55, SIGNED, -20, 20, ADD),
    STAT(11, 24, I16, m_nSaveVSPoly, BYTE, 0x56, SIGNED, -20, 20, ADD),
    STAT(12, 26, I16, m_nSaveVSBreath, BYTE, 0x57, SIGNED, -20, 20, ADD),
    STAT(13, 28, I16, m_nSaveVSSpell, BYTE, 0x58, SIGNED, -20, 20, ADD),
    STAT(14, 30, I16, m_nResistFire, SBYTE, 0x59, SIGNED, -128, 127, ADD),
    STAT(15, 32, I16, m_nResistCold, SBYTE, 0x5a, SIGNED, -128, 127, ADD),
    STAT(16, 34, I16, m_nResistElectricity, SBYTE, 0x5b, SIGNED, -128, 127, ADD),
    STAT(17, 36, I16, m_nResistAcid, SBYTE, 0x5c, SIGNED, -128, 127, ADD),
    STAT(18, 38, I16, m_nResistMagic, SBYTE, 0x5d, SIGNED, -128, 127, ADD),
    STAT(19, 40, I16, m_nResistMagicFire, SBYTE, 0x5e, SIGNED, -128, 127, ADD),
    STAT(20, 42, I16, m_nResistMagicCold, SBYTE, 0x5f, SIGNED, -128, 127, ADD),
    STAT(21, 44, I16, m_nResistSlashing, SBYTE, 0x60, SIGNED, -128, 127, ADD),
    STAT(22, 46, I16, m_nResistCrushing, SBYTE, 0x61, SIGNED, -128, 127, ADD),
    STAT(23, 48, I16, m_nResistPiercing, SBYTE, 0x62, SIGNED, -128, 127, ADD),
    STAT(24, 50, I16, m_nResistMissile, SBYTE, 0x63, SIGNED, -128, 127, ADD),
    STAT(25, 52, I16, m_nLore, BYTE, 0x66, SIGNED, 0, 255, ADD),
    STAT(26, 54, I16, m_nLockPicking, BYTE, 0x67, SIGNED, 0, 255, ADD),
    STAT(27, 56, I16, m_nMoveSilently, BYTE, 0x68, SIGNED, 0, 255, ADD),
    STAT(28, 58, I16, m_nTraps, BYTE, 0x69, SIGNED, 0, 255, ADD),
    STAT(29, 60, I16, m_nPickPocket, BYTE, 0x6a, SIGNED, 0, 255, ADD),
    STAT(30, 62, I16, m_nFatigue, BYTE, 0x6b, SIGNED, 0, 100, ADD),
    STAT(31, 64, I16, m_nIntoxication, BYTE, 0x6c, SIGNED, 0, 100, ADD),
    STAT(32, 66, I16, m_nLuck, SBYTE, 0x6d, SIGNED, -20, 20, ADD),
    STAT(33, 68, I16, m_nTracking, BYTE, 0x83, SIGNED, 0, 255, ADD),
    STAT(34, 70, U16, m_nLevel1, BYTE, 0x234, UNSIGNED, 0, 50, ADD),
    STAT(35, 76, I16, m_nSex, BYTE, 0x237, NONE, 0, 0, NONE),
    STAT(36, 78, I16, m_nSTR, BYTE, 0x238, SIGNED, 0, 25, ADD),
    STAT(37, 80, I16, m_nSTRExtra, BYTE, 0x239, SIGNED, 0, 100, ADD),
    STAT(38, 82, I16, m_nINT, BYTE, 0x23a, SIGNED, 0, 25, ADD),
    STAT(39, 84, I16, m_nWIS, BYTE, 0x23b, SIGNED, 0, 25, ADD),
    STAT(40, 86, I16, m_nDEX, BYTE, 0x23c, SIGNED, 0, 25, ADD),
    STAT(41, 88, I16, m_nCON, BYTE, 0x23d, SIGNED, 0, 25, ADD),
    STAT(42, 90, I16, m_nCHR, BYTE, 0x23e, SIGNED, 0, 25, ADD),
    STAT(43, 92, U32, m_nXPValue, DWORD, 0x14, NONE, 0, 0, ADD),
    STAT(44, 96, U32, m_nXP, DWORD, 0x18, NONE, 0, 0, ADD),
    STAT(45, 100, U32, m_nGold, DWORD, 0x1c, NONE, 0, 0, ADD),
    STAT(46, 104, U32, m_nMoraleBreak, BYTE, 0x240, UNSIGNED, 0, 20, ADD),
    STAT(47, 108, U32, m_nMoraleRecoveryTime, WORD, 0x242, NONE, 0, 0, ADD),
    STAT(48, 112, I16, m_nReputation, BYTE, 0x44, UNSIGNED, 10, 200, ADD),
    STAT(49, 114, I16, m_nHatedRace, BYTE, 0x241, NONE, 0, 0, NONE),
    STAT(50, 128, I16, m_nStat50, CONST, 0, SIGNED, -128, 127, ADD),
    STAT(51, 130, I16, m_nStat51, CONST, 0, SIGNED, 0, 100, ADD),
    STAT(52, 132, I16, m_nStat52, CONST, 0, SIGNED, 0, 100, ADD),
    STAT(53, 134, I16, m_nStat53, CONST, 100, SIGNED, 0, 255, ADD),
    STAT(54, 136, I16, m_nStat54, CONST, 100, SIGNED, 0, 255, ADD),
    STAT(55, 138, I16, m_nStat55, CONST, 0, SIGNED, 0, 32767, ADD),
    STAT(56, 140, I16, m_nStat56, KEEP, 0, SIGNED, 0, 32767, ADD),
    STAT(57, 142, I16, m_nStat57, KEEP, 0, SIGNED, 0, 32767, ADD),
    STAT(58, 144, U32, m_nStat58, CONST, 0, NONE, 0, 0, OR),
    STAT(59, 148, U32, m_nStat59, CONST, 0, NONE, 0, 0, OR),
    STAT(60, 184, I16, m_nStat60, CONST, 0, UNSIGNED, 0, 255, ADD),
    STAT(61, 152, U32, m_nStat61, CONST, 0, NONE, 0, 0, OR),
    STAT(62, 156, U32, m_nStat62, CONST, 0, NONE, 0, 0, OR),
    STAT(63, 160, U32, m_nStat63, CONST, 0, NONE, 0, 0, OR),
    STAT(64, 164, U32, m_nStat64, CONST, 0, NONE, 0, 0, OR),
    STAT(65, 168, U32, m_nStat65, CONST, 0, NONE, 0, 0, OR),
    STAT(66, 172, U32, m_nStat66, CONST, 0, NONE, 0, 0, OR),
    STAT(67, 176, U32, m_nStat67, CONST, 0, NONE, 0, 0, OR),
    STAT(68, 72, U16, m_nLevel2, BYTE, 0x235, UNSIGNED, 0, 50, ADD),
    STAT(69, 74, U16, m_nLevel3, BYTE, 0x236, UNSIGNED, 0, 50, ADD),
    STAT(70, 180, U32, m_nStat70, CONST, 0, NONE, 0, 0, OR),
    STAT(71, 186, I16, m_nStat71, CONST, 0, NONE, 0, 0, NONE),
    STAT(72, 188, I16, m_nStat72, CONST, 0, SIGNED, -255, 255, ADD),
    STAT(73, 190, I16, m_nStat73, CONST, 0, SIGNED, -128, 127, ADD),
    STAT(74, 192, I16, m_nStat74, CONST, 0, SIGNED, -128, 127, ADD),
    STAT(75, 194, I32, m_nStat75, CONST, 0, NONE, 0, 0, NONE),
    STAT(76, 198, I32, m_nStat76, CONST, 0, NONE, 0, 0, NONE),
    STAT(77, 202, I16, m_nStat77, CONST, 0, NONE, 0, 0, ADD),
    STAT(78, 204, I16, m_nStat78, CONST, 0, NONE, 0, 0, ADD),
    STAT(79, 206, I16, m_nStat79, CONST, 0, NONE, 0, 0, ADD),
    STAT(80, 208, I16, m_nStat80, CONST, 0, NONE, 0, 0, ADD),
    STAT(81, 210, I32, m_nSeeInvisible, CONST, 0, NONE, 0, 0, NONE),
    STAT(82, 214, I32, m_nStat82, CONST, 0, NONE, 0, 0, NONE),
    STAT(83, 218, I32, m_nStat83, CONST, 0, NONE, 0, 0, ADD),
    STAT(84, 222, I32, m_nStat84, CONST, 0, SIGNED, -255, 255, ADD),
    STAT(85, 226, I32, m_nStat85, CONST, 0, SIGNED, -255, 255, ADD),
    STAT(86, 230, I32, m_nStat86, CONST, 0, NONE, 0, 0, ADD),
    STAT(87, 234, I32, m_nStat87, CONST, 0, NONE, 0, 0, ADD),
    STAT(88, 238, I32, m_nStat88, CONST, 0, NONE, 0, 0, ADD),
    STAT(89, 242, I32, m_anProficiencies[0], CONST, 0, NONE, 0, 0, ADD),
    STAT(90, 246, I32, m_anProficiencies[1], CONST, 0, NONE, 0, 0, ADD),
    STAT(91, 250, I32, m_anProficiencies[2], CONST, 0, NONE, 0, 0, ADD),
    STAT(92, 254, I32, m_anProficiencies[3], CONST, 0, NONE, 0, 0, ADD),
    STAT(93, 258, I32, m_anProficiencies[4], CONST, 0, NONE, 0, 0, ADD),
    STAT(94, 262, I32, m_anProficiencies[5], CONST, 0, NONE, 0, 0, ADD),
    STAT(95, 266, I32, m_anProficiencies[6], CONST, 0, NONE, 0, 0, ADD),
    STAT(96, 270, I32, m_anProficiencies[7], CONST, 0, NONE, 0, 0, ADD),
    STAT(97, 274, I32, m_anProficiencies[8], CONST, 0, NONE, 0, 0, ADD),
    STAT(98, 278, I32, m_anProficiencies[9], CONST, 0, NONE, 0, 0, ADD),
    STAT(99, 282, I32, m_anProficiencies[10], CONST, 0, NONE, 0, 0, ADD),
    STAT(100, 286, I32, m_anProficiencies[11], CONST, 0, NONE, 0, 0, ADD),
    STAT(101, 290, I32, m_anProficiencies[12], CONST, 0, NONE, 0, 0, ADD),
    STAT(102, 294, I32, m_anProficiencies[13], CONST, 0, NONE, 0, 0, ADD),
    STAT(103, 298, I32, m_anProficiencies[14], CONST, 0, NONE, 0, 0, ADD),
    STAT(104, 302, I32, m_anProficiencies[15], CONST, 0, NONE, 0, 0, ADD),
    STAT(105, 306, I32, m_anProficiencies[16], CONST, 0, NONE, 0, 0, ADD),
    STAT(106, 310, I32, m_anProficiencies[17], CONST, 0, NONE, 0, 0, ADD),
    STAT(107, 314, I32, m_anProficiencies[18], CONST, 0, NONE, 0, 0, ADD),
    STAT(108, 318, I32, m_anProficiencies[19], CONST, 0, NONE, 0, 0, ADD),
    STAT(109, 322, I32, m_anProficiencies[20], CONST, 0, NONE, 0, 0, ADD),
    STAT(110, 326, I32, m_anProficiencies[21], CONST, 0, NONE, 0, 0, ADD),
    STAT(111, 330, I32, m_anProficiencies[22], CONST, 0, NONE, 0, 0, ADD),
    STAT(112, 334, I32, m_anProficiencies[23], CONST, 0, NONE, 0, 0, ADD),
    STAT(113, 338, I32, m_anProficiencies[24], CONST, 0, NONE, 0, 0, ADD),
    STAT(114, 342, I32, m_anProficiencies[25], CONST, 0, NONE, 0, 0, ADD),
    STAT(115, 346, I32, m_anProficiencies[26], CONST, 0, NONE, 0, 0, ADD),
    STAT(116, 350, I32, m_anProficiencies[27], CONST, 0, NONE, 0, 0, ADD),
    STAT(117, 354, I32, m_anProficiencies[28], CONST, 0, NONE, 0, 0, ADD),
    STAT(118, 358, I32, m_anProficiencies[29], CONST, 0, NONE, 0, 0, ADD),
    STAT(119, 362, I32, m_anProficiencies[30], CONST, 0, NONE, 0, 0, ADD),
    STAT(120, 366, I32, m_anProficiencies[31], CONST, 0, NONE, 0, 0, ADD),
    STAT(121, 370, I32, m_anProficiencies[32], CONST, 0, NONE, 0, 0, ADD),
    STAT(122, 374, I32, m_anProficiencies[33], CONST, 0, NONE, 0, 0, ADD),
    STAT(123, 378, I32, m_anProficiencies[34], CONST, 0, NONE, 0, 0, ADD),
    STAT(124, 382, I32, m_anProficiencies[35], CONST, 0, NONE, 0, 0, ADD),
    STAT(125, 386, I32, m_anProficiencies[36], CONST, 0, NONE, 0, 0, ADD),
    STAT(126, 390, I32, m_anProficiencies[37], CONST, 0, NONE, 0, 0, ADD),
    STAT(127, 394, I32, m_anProficiencies[38], CONST, 0, NONE, 0, 0, ADD),
    STAT(128, 398, I32, m_anProficiencies[39], CONST, 0, NONE, 0, 0, ADD),
    STAT(129, 402, I32, m_anProficiencies[40], CONST, 0, NONE, 0, 0, ADD),
    STAT(130, 406, I32, m_anProficiencies[41], CONST, 0, NONE, 0, 0, ADD),
    STAT(131, 410, I32, m_anProficiencies[42], CONST, 0, NONE, 0, 0, ADD),
    STAT(132, 414, I32, m_anProficiencies[43], CONST, 0, NONE, 0, 0, ADD),
    STAT(133, 418, I32, m_anProficiencies[44], CONST, 0, NONE, 0, 0, ADD),
    STAT(134, 422, I32, m_anProficiencies[45], CONST, 0, NONE, 0, 0, ADD),
    STAT(135, 116, I32, m_nHideInShadows, BYTE, 0x45, SIGNED, 0, 255, ADD),
    STAT(136, 120, I32, m_nDetectIllusion, BYTE, 0x64, SIGNED, 0, 255, ADD),
    STAT(137, 124, I32, m_nSetTraps, BYTE, 0x65, SIGNED, 0, 255, ADD),
    STAT(138, 426, I32, m_nStat138, CONST, -1, NONE, 0, 0, NONE),
    STAT(139, 430, I32, m_nStat139, CONST, 0, NONE, 0, 0, NONE),
    STAT(140, 434, I32, m_nStat140, CONST, 0, NONE, 0, 0, NONE),
    STAT(141, 438, I32, m_nStat141, CONST, -1, NONE, 0, 0, NONE),
    STAT(142, 442, I32, m_nStat142, CONST, 0, NONE, 0, 0, NONE),
    STAT(143, 446, I32, m_nStat143, CONST, 0, NONE, 0, 0, NONE),
    STAT(144, 450, I32, m_nStat144, CONST, 0, NONE, 0, 0, NONE),
    STAT(145, 454, I32, m_nStat145, CONST, 0, SIGNED, -20, 20, ADD),
    STAT(146, 466, I32, m_nStat146, CONST, 0, NONE, 0, 0, ADD),
    STAT(147, 470, I32, m_nStat147, CONST, 14, SIGNED, 1, 24, ADD),
    STAT(148, 474, I32, m_nStat148, CONST, 0, NONE, 0, 0, NONE),
    STAT(149, 478, I32, m_nStat149, CONST, 0, NONE, 0, 0, NONE),
    STAT(150, 482, I32, m_nStat150, CONST, 0, NONE, 0, 0, NONE),
    STAT(151, 490, I16, m_nStat151, CONST, 0, SIGNED, -128, 127, ADD),
    STAT(152, 492, U32, m_nKit, KIT, 0, NONE, 0, 0, NONE),
    STAT(153, 496, I32, m_nStat153, CONST, 0, NONE, 0, 0, NONE),
    STAT(154, 500, I32, m_nStat154, CONST, 0, NONE, 0, 0, ADD),
    STAT(155, 504, I32, m_nStat155, CONST, 0, NONE, 0, 0, NONE),
    STAT(156, 508, I32, m_nStat156, CONST, 0, NONE, 0, 0, ADD),
    STAT(157, 512, I32, m_nStat157, CONST, 0, NONE, 0, 0, ADD),
    STAT(158, 516, I32, m_nStat158, CONST, 0, NONE, 0, 0, ADD),
    STAT(159, 520, I32, m_nStat159, CONST, 0, NONE, 0, 0, ADD),
    STAT(160, 524, I32, m_nStat160, CONST, 0, NONE, 0, 0, ADD),
    STAT(161, 528, I32, m_nStat161, CONST, 0, NONE, 0, 0, ADD),
    STAT(162, 532, I32, m_nStat162, CONST, 0, NONE, 0, 0, ADD),
    STAT(163, 536, I32, m_nStat163, CONST, 0, NONE, 0, 0, ADD),
    STAT(164, 540, I32, m_nStat164, CONST, 0, NONE, 0, 0, ADD),
    STAT(165, 544, I32, m_nStat165, CONST, 0, NONE, 0, 0, ADD),
    STAT(166, 548, I32, m_nStat166, CONST, 0, NONE, 0, 0, ADD),
    STAT(167, 552, I32, m_nStat167, CONST, 0, NONE, 0, 0, ADD),
    STAT(168, 556, I32, m_nStat168, CONST, 0, NONE, 0, 0, ADD),
    STAT(169, 560, U32, m_nStat169, CONST, 0, NONE, 0, 0, OR),
    STAT(170, 564, I32, m_nStat170, CONST, 0, NONE, 0, 0, ADD),
    STAT(171, 568, I32, m_nStat171, CONST, 0, NONE, 0, 0, ADD),
    STAT(172, 572, I32, m_nStat172, CONST, -1, NONE, 0, 0, NONE),
    STAT(173, 576, I32, m_nStat173, CONST, -1, NONE, 0, 0, NONE),
    STAT(174, 580, U32, m_nStat174, CONST, 0, NONE, 0, 0, OR),
    STAT(175, 584, U32, m_nStat175, CONST, 0, NONE, 0, 0, OR),
    STAT(176, 588, I32, m_nStat176, CONST, 0, NONE, 0, 0, ADD),
    STAT(177, 592, I32, m_nStat177, CONST, 0, NONE, 0, 0, ADD),
    STAT(178, 596, I32, m_nStat178, CONST, 0, NONE, 0, 0, ADD),
    STAT(179, 600, I32, m_nStat179, CONST, 0, NONE, 0, 0, ADD),
    STAT(180, 604, I32, m_nStat180, CONST, 0, NONE, 0, 0, ADD),
    STAT(181, 608, I32, m_nStat181, CONST, 0, NONE, 0, 0, ADD),
    STAT(182, 612, I32, m_nStat182, CONST, 0, NONE, 0, 0, ADD),
    STAT(183, 616, U32, m_nStat183, CONST, 0, NONE, 0, 0, OR),
    STAT(184, 620, I32, m_nStat184, CONST, 0, NONE, 0, 0, ADD),
    STAT(185, 624, U32, m_nStat185, CONST, 0, NONE, 0, 0, OR),
    STAT(186, 628, U32, m_nStat186, CONST, 0, NONE, 0, 0, OR),
    STAT(187, 632, U32, m_nStat187, CONST, 0, NONE, 0, 0, OR),
    STAT(188, 486, I32, m_nStat188, CONST, 0, NONE, 0, 0, NONE),
    STAT(189, 636, I32, m_nStat189, CONST, 0, NONE, 0, 0, ADD),
    STAT(190, 640, U32, m_nStat190, CONST, 0, NONE, 0, 0, OR),
    STAT(191, 644, U32, m_nStat191, CONST, 0, NONE, 0, 0, OR),
    STAT(192, 648, U32, m_nStat192, CONST, 0, NONE, 0, 0, OR),
    STAT(193, 652, U32, m_nStat193, CONST, 0, NONE, 0, 0, OR),
    STAT(194, 656, I32, m_nStat194, CONST, 0, NONE, 0, 0, ADD),
    STAT(195, 660, U32, m_nStat195, CONST, 0, NONE, 0, 0, OR),
    STAT(196, 664, U32, m_nStat196, CONST, 0, NONE, 0, 0, OR),
    STAT(197, 668, U32, m_nStat197, CONST, 0, NONE, 0, 0, OR),
    STAT(198, 672, U32, m_nStat198, CONST, 0, NONE, 0, 0, OR),
    STAT(199, 676, I32, m_nStat199, CONST, 0, NONE, 0, 0, ADD),
    STAT(200, 680, I32, m_nStat200, CONST, 0, NONE, 0, 0, ADD),
    STAT(201, 684, U32, m_nStat201, CONST, 0, NONE, 0, 0, OR),
};

#undef STAT

// IsTableConsistent demands the same width in memory, so this gives the size of the field as well
// as its bytes on the wire.
constexpr DWORD WireWidth(EKind eKind)
{
    return (eKind == KIND_I16 || eKind == KIND_U16) ? 2 : 4;
}

// The table describes the wire block exactly: ids 1-201 in order, each field's in-memory type
// matches its wire width and signedness, and the fields with the state flags (bytes 0-3) and the
// resource name (458-465) cover bytes 0-687 exactly once.
constexpr BOOL IsTableConsistent()
{
    // Counts how often each byte of the block is claimed. Exactly one claim per byte rules out
    // both overlaps and gaps: a row whose offset is off by two leaves a hole in one place and
    // doubles a neighbour in another.
    BYTE anCover[T::SIZE] = {};
    for (DWORD i = 0; i < 4; i++) {
        anCover[i]++;
    }
    for (DWORD i = 0; i < CResRef::SIZE; i++) {
        anCover[T::RESREF_OFFSET + i]++;
    }
    for (int n = 0; n < T::STAT_COUNT; n++) {
        const SStatField& f = STAT_FIELDS[n];
        // These tests must come before the counting below, which would index past anCover for a
        // row that ends beyond the block.
        if (f.nId != n + 1 || !f.bKindMatchesType || f.nMemSize != WireWidth(f.eKind)
            || f.nWireOffset + WireWidth(f.eKind) > T::SIZE) {
            return FALSE;
        }
        for (DWORD i = 0; i < WireWidth(f.eKind); i++) {
            anCover[f.nWireOffset + i]++;
        }
    }
    for (DWORD i = 0; i < T::SIZE; i++) {
        if (anCover[i] != 1) {
            return FALSE;
        }
    }
    return TRUE;
}

static_assert(IsTableConsistent(), "the statistics table must lay out the 688-byte block exactly");

// Statistics that CheckLimits clamps after all the others.
constexpr SHORT LATE_CLAMPS[] = { 145, 147, 151 };

// A CDerivedStats passed here converts to its T base first, and the offsets count from that base.
BYTE* FieldAddress(T& t, const SStatField& f)
{
    return reinterpret_cast<BYTE*>(&t) + f.nMemOffset;
}

const BYTE* FieldAddress(const T& t, const SStatField& f)
{
    return reinterpret_cast<const BYTE*>(&t) + f.nMemOffset;
}

// The value as a 32-bit number: i16 sign-extended, u16 zero-extended, 32-bit fields as stored.
LONG GetField(const T& t, const SStatField& f)
{
    const BYTE* p = FieldAddress(t, f);
    switch (f.eKind) {
    case KIND_I16:
        // A stored 0xFFEC comes out as -20; read as a WORD it would come out as 65516.
        return *reinterpret_cast<const SHORT*>(p);
    case KIND_U16:
        return *reinterpret_cast<const WORD*>(p);
    case KIND_I32:
        return *reinterpret_cast<const LONG*>(p);
    case KIND_U32:
        // Values from 0x80000000 up come back negative; a caller that needs the DWORD casts it
        // back, as Marshal does.
        return static_cast<LONG>(*reinterpret_cast<const DWORD*>(p));
    }
    return 0;
}

// Stores the low 16 or all 32 bits of nValue.
void SetField(T& t, const SStatField& f, DWORD nValue)
{
    // nValue may be zero- or sign-extended, since a 16-bit field drops the upper half: 0x0000FFEC
    // and 0xFFFFFFEC both store -20 in a SHORT.
    BYTE* p = FieldAddress(t, f);
    switch (f.eKind) {
    case KIND_I16:
        *reinterpret_cast<SHORT*>(p) = static_cast<SHORT>(static_cast<WORD>(nValue));
        break;
    case KIND_U16:
        *reinterpret_cast<WORD*>(p) = static_cast<WORD>(nValue);
        break;
    case KIND_I32:
        *reinterpret_cast<LONG*>(p) = static_cast<LONG>(nValue);
        break;
    case KIND_U32:
        *reinterpret_cast<DWORD*>(p) = nValue;
        break;
    }
}

// The bounded statistics' table indices in the order CheckLimits clamps them: the late ones last.
constexpr int CountClamped()
{
    // This is a pass of its own because the result is the length of the arrays below, which must
    // be known before they are filled.
    int n = 0;
    for (const SStatField& f : STAT_FIELDS) {
        n += f.eClamp != CLAMP_NONE ? 1 : 0;
    }
    return n;
}

constexpr std::array<SHORT, CountClamped()> ClampOrder()
{
    // Works in two passes: first the bounded rows that are not in LATE_CLAMPS, in id order, then
    // the late ones in their listed order. The entries are table indices, one less than the id, so
    // stat 145 is stored as 144.
    std::array<SHORT, CountClamped()> anOrder {};
    size_t nNext = 0;
    for (int n = 0; n < T::STAT_COUNT; n++) {
        const SStatField& f = STAT_FIELDS[n];
        BOOL bLate = FALSE;
        for (SHORT nLate : LATE_CLAMPS) {
            bLate = bLate || nLate == f.nId;
        }
        if (f.eClamp != CLAMP_NONE && !bLate) {
            anOrder[nNext++] = static_cast<SHORT>(n);
        }
    }
    for (SHORT nLate : LATE_CLAMPS) {
        // A late row without a bound must be left out here, because CountClamped did not count it
        // and the array has no room for it.
        if (STAT_FIELDS[nLate - 1].eClamp != CLAMP_NONE) {
            anOrder[nNext++] = static_cast<SHORT>(nLate - 1);
        }
    }
    return anOrder;
}

constexpr std::array<SHORT, CountClamped()> CLAMP_ORDER = ClampOrder();

// The bounded statistics in clamping order, each as little as CheckLimits needs of it.
struct SClampField {
    // Narrowed from size_t without loss, as AreFieldsApart refuses offsets above 0xFFFF.
    WORD nMemOffset;
    EKind eKind;
    EClamp eClamp;
    LONG nMin;
    LONG nMax;
};

constexpr std::array<SClampField, CountClamped()> ClampFields()
{
    std::array<SClampField, CountClamped()> aFields {};
    for (size_t n = 0; n < CLAMP_ORDER.size(); n++) {
        const SStatField& f = STAT_FIELDS[CLAMP_ORDER[n]];
        aFields[n] = SClampField { static_cast<WORD>(f.nMemOffset), f.eKind, f.eClamp, f.nMin, f.nMax };
    }
    return aFields;
}

constexpr std::array<SClampField, CountClamped()> CLAMP_FIELDS = ClampFields();

// The bounded statistics by width and rule, so that each group's loop knows both at compile time.
// Every statistic lies in a field of its own (AreFieldsApart below), so the clamps do not depend
// on one another and the groups give what one pass in clamping order gives.
struct SBound {
    WORD nMemOffset;
    LONG nMin;
    LONG nMax;
};

// Gives the length of the array that ClampGroup fills, so both must select rows by the same test.
constexpr size_t CountClampGroup(EKind eKind, EClamp eClamp)
{
    size_t n = 0;
    for (const SClampField& f : CLAMP_FIELDS) {
        n += f.eKind == eKind && f.eClamp == eClamp ? 1 : 0;
    }
    return n;
}

// Collects the bounds of one kind and one rule. Both are template arguments because the array
// length, and so the return type, depends on them. A pair that no row uses, such as KIND_U16 with
// CLAMP_MIN, gives an empty array whose loop does nothing.
template <EKind eKind, EClamp eClamp> constexpr auto ClampGroup()
{
    std::array<SBound, CountClampGroup(eKind, eClamp)> aBounds {};
    size_t nNext = 0;
    for (const SClampField& f : CLAMP_FIELDS) {
        if (f.eKind == eKind && f.eClamp == eClamp) {
            aBounds[nNext++] = SBound { f.nMemOffset, f.nMin, f.nMax };
        }
    }
    return aBounds;
}

// Counts the same pairs that CheckLimits runs through ClampKind. A new EClamp value used in the
// table but not listed here makes the sum fall short and stops the build, instead of leaving that
// statistic unclamped.
constexpr BOOL EveryClampGrouped()
{
    size_t n = 0;
    for (EKind eKind : { KIND_I16, KIND_U16, KIND_I32, KIND_U32 }) {
        for (EClamp eClamp : { CLAMP_MIN, CLAMP_SIGNED, CLAMP_UNSIGNED }) {
            n += CountClampGroup(eKind, eClamp);
        }
    }
    return n == CLAMP_FIELDS.size();
}

static_assert(EveryClampGrouped(), "every bounded statistic belongs to one clamp group");

// The value as a 32-bit number (as GetField reads it) and its store (as SetField stores it).
LONG LoadClamped(const BYTE* p, EKind eKind)
{
    // The value is copied out with memcpy because p is a plain byte pointer; this avoids a typed
    // access through it. The kind must match the field, since it decides both how many bytes are
    // read and whether the sign is extended.
    if (eKind == KIND_I16) {
        SHORT n;
        memcpy(&n, p, sizeof(n));
        return n;
    }
    if (eKind == KIND_U16) {
        WORD n;
        memcpy(&n, p, sizeof(n));
        return n;
    }
    // Covers KIND_I32 and KIND_U32 alike; the unsigned rule casts the LONG back to DWORD before it
    // compares.
    LONG n;
    memcpy(&n, p, sizeof(n));
    return n;
}

void StoreClamped(BYTE* p, EKind eKind, LONG nValue)
{
    if (eKind == KIND_I16 || eKind == KIND_U16) {
        // The low 16 bits are the same pattern for SHORT and WORD, so one store serves both: -20
        // becomes 0xFFEC.
        const WORD n = static_cast<WORD>(static_cast<DWORD>(nValue));
        memcpy(p, &n, sizeof(n));
    } else {
        memcpy(p, &nValue, sizeof(nValue));
    }
}

// operator+= by groups: the memory offsets of the statistics the bonus is added to or or-ed into,
// by width. Every statistic lies in a field of its own (checked below), so the groups may run in
// any order and give what one pass over the table in id order gives.
constexpr int CountCombined(ECombine eCombine, size_t nWidth)
{
    // nWidth is the size in memory, 2 or 4 bytes. Signedness plays no part, since adding and
    // or-ing give the same bits for SHORT and WORD.
    int n = 0;
    for (const SStatField& f : STAT_FIELDS) {
        n += f.eCombine == eCombine && f.nMemSize == nWidth ? 1 : 0;
    }
    return n;
}

// Turns the rows of one way of combining and one width into a bare array of offsets. COMBINE_NONE
// rows, such as stats 35 and 152, get into none of the arrays below, so operator+= leaves them as
// they are.
template <ECombine eCombine, size_t nWidth> constexpr auto CombinedOffsets()
{
    std::array<WORD, CountCombined(eCombine, nWidth)> anOffsets {};
    size_t nNext = 0;
    for (const SStatField& f : STAT_FIELDS) {
        if (f.eCombine == eCombine && f.nMemSize == nWidth) {
            anOffsets[nNext++] = static_cast<WORD>(f.nMemOffset);
        }
    }
    return anOffsets;
}

// Compares each pair of rows for overlapping memory and checks that the six pairs of combination
// and width account for all rows. The grouped loops rest on this: if two rows shared a member, the
// result would depend on the order of the groups.
constexpr BOOL AreFieldsApart()
{
    for (const SStatField& f : STAT_FIELDS) {
        if (f.eCombine != COMBINE_NONE && (f.nMemSize != 2 && f.nMemSize != 4)) {
            return FALSE;
        }
        // The group arrays store offsets as WORDs, so a larger one would be cut.
        if (f.nMemOffset > 0xFFFF) {
            return FALSE;
        }
        for (const SStatField& g : STAT_FIELDS) {
            // Two ranges overlap when each starts before the other ends: bytes 4-5 and 6-7 only
            // touch and pass, bytes 4-7 and 6-7 do not.
            if (&f != &g && f.nMemOffset < g.nMemOffset + g.nMemSize && g.nMemOffset < f.nMemOffset + f.nMemSize) {
                return FALSE;
            }
        }
    }
    return CountCombined(COMBINE_ADD, 2) + CountCombined(COMBINE_ADD, 4) + CountCombined(COMBINE_OR, 2)
        + CountCombined(COMBINE_OR, 4) + CountCombined(COMBINE_NONE, 2) + CountCombined(COMBINE_NONE, 4)
        == T::STAT_COUNT;
}

static_assert(AreFieldsApart(), "every statistic is a 16- or 32-bit field of its own");

constexpr auto ADD_OFFSETS_16 = CombinedOffsets<COMBINE_ADD, 2>();
constexpr auto ADD_OFFSETS_32 = CombinedOffsets<COMBINE_ADD, 4>();
// Empty with the present table, as each COMBINE_OR row is 32 bits wide; the loop over it then does
// nothing.
constexpr auto OR_OFFSETS_16 = CombinedOffsets<COMBINE_OR, 2>();
constexpr auto OR_OFFSETS_32 = CombinedOffsets<COMBINE_OR, 4>();

// Adds (wrapping in the field's width) or or-s the bonus's field into the field at each offset.
template <class V, BOOL bOr, size_t N>
void CombineFields(T& t, const T& bonus, const std::array<WORD, N>& anOffsets)
{
    // V is unsigned even for signed statistics, because the wrapped sum has the same bits: -5 plus
    // 3 is 0xFFFB + 3 = 0xFFFE, which reads back as -2.
    BYTE* pOwn = reinterpret_cast<BYTE*>(&t);
    const BYTE* pBonus = reinterpret_cast<const BYTE*>(&bonus);
    for (const WORD nOffset : anOffsets) {
        V nValue;
        V nOther;
        memcpy(&nValue, pOwn + nOffset, sizeof(V));
        memcpy(&nOther, pBonus + nOffset, sizeof(V));
        if constexpr (bOr) {
            nValue = static_cast<V>(nValue | nOther);
        } else {
            nValue = static_cast<V>(nValue + nOther);
        }
        memcpy(pOwn + nOffset, &nValue, sizeof(V));
    }
}

// Clamps the fields of one group: the value as GetField reads it, the bound as SetField stores it.
template <EKind eKind, EClamp eClamp> void ClampFieldGroup(BYTE* pBase)
{
    static constexpr auto BOUNDS = ClampGroup<eKind, eClamp>();
    for (const SBound& bound : BOUNDS) {
        BYTE* p = pBase + bound.nMemOffset;
        const LONG nValue = LoadClamped(p, eKind);
        LONG nBound = nValue;
        // The unsigned rule compares the sign-extended value as a DWORD, so a negative value
        // counts as huge and goes to the maximum: a reputation (stat 48, 10 to 200) of -1 becomes
        // 0xFFFFFFFF and ends at 200, where a signed comparison would give 10.
        if constexpr (eClamp == CLAMP_UNSIGNED) {
            if (static_cast<DWORD>(nValue) < static_cast<DWORD>(bound.nMin)) {
                nBound = bound.nMin;
            } else if (static_cast<DWORD>(nValue) > static_cast<DWORD>(bound.nMax)) {
                nBound = bound.nMax;
            }
        } else if (nValue < bound.nMin) {
            nBound = bound.nMin;
        } else if (eClamp == CLAMP_SIGNED && nValue > bound.nMax) {
            // Reached only under CLAMP_SIGNED; for CLAMP_MIN the maximum is not looked at.
            nBound = bound.nMax;
        }
        if (nBound != nValue) {
            StoreClamped(p, eKind, nBound);
        }
    }
}

// CLAMP_NONE has no call here, so unbounded statistics are not even read. The three calls may run
// in any order, as a statistic has just one rule.
template <EKind eKind> void ClampKind(BYTE* pBase)
{
    ClampFieldGroup<eKind, CLAMP_MIN>(pBase);
    ClampFieldGroup<eKind, CLAMP_SIGNED>(pBase);
    ClampFieldGroup<eKind, CLAMP_UNSIGNED>(pBase);
}

void LogBadSize(const char* szWhat, DWORD nSize, DWORD nExpected)
{
    // With logging off this does nothing; Reload and Unmarshal report the refusal by their FALSE
    // result either way.
    if (g_bLoggingOn) {
        g_logLine.Format("CDerivedStats: %s of %u bytes refused (%u needed)\n", szWhat, nSize, nExpected);
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
}

// Creature file header offsets are file offsets; the header given to Reload starts at file
// offset 8 (after the signature and the version).
constexpr DWORD CRE_FILE_BASE = 8;
// These fields are read outside the table: the state flags are not a numbered statistic, and the
// kit is put together from two words.
constexpr DWORD CRE_STATE_FLAGS = 0x20;
constexpr DWORD CRE_KIT_HIGH = 0x244;
constexpr DWORD CRE_KIT_LOW = 0x246;

// The bytes a header field of that kind takes.
constexpr DWORD HeaderFieldWidth(EReload eReload)
{
    // Width 0 marks a reading that uses no offset from the table (constant, kept or kit);
    // AreHeaderReadsInside and ReloadedFields then do not take nReload for an offset.
    switch (eReload) {
    case RELOAD_WORD:
        return 2;
    case RELOAD_BYTE:
    case RELOAD_SBYTE:
        return 1;
    case RELOAD_DWORD:
        return 4;
    default:
        return 0;
    }
}

// Every header field the table reads (and the state flags and the kit words) lies inside the
// CRE_HEADER_SIZE bytes that Reload checks it was given: the fields are then read without a check
// of their own.
constexpr BOOL IsHeaderField(DWORD nFileOffset, DWORD nWidth)
{
    // The lower bound is needed because the DWORD subtraction wraps below 8: offset 4 would give
    // 0xFFFFFFFC, and adding a width of 4 would wrap to 0 and pass the second test.
    return nFileOffset >= CRE_FILE_BASE
        && nFileOffset - CRE_FILE_BASE + nWidth <= CDerivedStats::CRE_HEADER_SIZE;
}

constexpr BOOL AreHeaderReadsInside()
{
    // Reload reads these three by hand and not through a row, so they are checked by hand; another
    // such read needs its own test here.
    if (!IsHeaderField(CRE_STATE_FLAGS, 4) || !IsHeaderField(CRE_KIT_HIGH, 2)
        || !IsHeaderField(CRE_KIT_LOW, 2)) {
        return FALSE;
    }
    for (const SStatField& f : STAT_FIELDS) {
        const DWORD nWidth = HeaderFieldWidth(f.eReload);
        // Rows of width 0 are passed over, since their nReload is no offset: stat 138 has the
        // constant -1 there. For the others the sign is tested before the cast hides it.
        if (nWidth != 0 && (f.nReload < 0 || !IsHeaderField(static_cast<DWORD>(f.nReload), nWidth))) {
            return FALSE;
        }
    }
    return TRUE;
}

static_assert(AreHeaderReadsInside(), "every header field Reload reads lies inside the header it checks");

// A header field by creature file offset (pHeader holds at least CRE_HEADER_SIZE bytes).
DWORD ReadHeaderField(const BYTE* pHeader, EReload eReload, DWORD nFileOffset)
{
    // Turns the file offset into an index in pHeader: 0x26 for stat 1 becomes byte 0x1E. Nothing
    // is checked here, as AreHeaderReadsInside and the size test in Reload cover the offsets in
    // use.
    const BYTE* p = pHeader + (nFileOffset - CRE_FILE_BASE);
    switch (eReload) {
    case RELOAD_WORD:
        return ReadUint16LE(p);
    case RELOAD_BYTE:
        return p[0];
    case RELOAD_SBYTE:
        // The cast to int8_t gives the byte its sign, and LONG carries that sign through all 32
        // bits: 0xF6 becomes 0xFFFFFFF6.
        return static_cast<DWORD>(static_cast<LONG>(static_cast<int8_t>(p[0])));
    case RELOAD_DWORD:
        return ReadUint32LE(p);
    default:
        return 0;
    }
}

// Reload by groups: for each way a value is found and each field width, the fields' memory
// offsets and where their values come from (a header offset, or the constant). The fields lie
// apart, so the groups give what one pass over the table gives.
struct SReloadField {
    WORD nMemOffset;
    WORD nFileOffset;
    // Filled with nReload whatever the reading, but used only for RELOAD_CONST; nFileOffset in
    // turn is 0 unless the value comes from the header.
    LONG nConst;
};

constexpr int CountReloaded(EReload eReload, size_t nWidth)
{
    int n = 0;
    for (const SStatField& f : STAT_FIELDS) {
        n += f.eReload == eReload && f.nMemSize == nWidth ? 1 : 0;
    }
    return n;
}

// Filters the table into one array for a reading and a width. The length comes from CountReloaded,
// so the two tests must stay alike, or nNext would not end at the array's end.
template <EReload eReload, size_t nWidth> constexpr auto ReloadedFields()
{
    std::array<SReloadField, CountReloaded(eReload, nWidth)> aFields {};
    size_t nNext = 0;
    for (const SStatField& f : STAT_FIELDS) {
        if (f.eReload == eReload && f.nMemSize == nWidth) {
            SReloadField& field = aFields[nNext++];
            field.nMemOffset = static_cast<WORD>(f.nMemOffset);
            field.nFileOffset = HeaderFieldWidth(eReload) != 0 ? static_cast<WORD>(f.nReload) : 0;
            field.nConst = f.nReload;
        }
    }
    return aFields;
}

// Adds up the group sizes over the listed readings and both widths. A row with a new EReload value
// that is missing from the list makes the sum fall short and stops the build; Reload needs its own
// call for the new group as well.
constexpr BOOL EveryFieldReloaded()
{
    int n = 0;
    for (EReload eReload :
        { RELOAD_WORD, RELOAD_BYTE, RELOAD_SBYTE, RELOAD_DWORD, RELOAD_CONST, RELOAD_KEEP, RELOAD_KIT }) {
        n += CountReloaded(eReload, 2) + CountReloaded(eReload, 4);
    }
    return n == T::STAT_COUNT;
}

static_assert(EveryFieldReloaded(), "every statistic belongs to one reload group");

// Stores the low bits of nValue that the field of type V holds.
template <class V> void StoreField(BYTE* p, DWORD nValue)
{
    // V is WORD or DWORD here. A constant of -1 arrives as 0xFFFFFFFF, and a 16-bit field keeps
    // 0xFFFF, which a SHORT reads as -1 again.
    const V nStored = static_cast<V>(nValue);
    memcpy(p, &nStored, sizeof(V));
}

// The fields of one group: each from the header (by its reading), a constant or kept from pOld.
template <EReload eReload, class V, size_t N>
void ReloadFields(BYTE* pNew, const BYTE* pOld, const BYTE* pHeader, const std::array<SReloadField, N>& aFields)
{
    for (const SReloadField& field : aFields) {
        DWORD nValue = 0;
        // The reading is fixed at compile time, so this branch does not touch pHeader; that is why
        // ReloadConstants may pass a null header.
        if constexpr (eReload == RELOAD_CONST) {
            nValue = static_cast<DWORD>(field.nConst);
        } else if constexpr (eReload == RELOAD_KEEP) {
            memcpy(pNew + field.nMemOffset, pOld + field.nMemOffset, sizeof(V));
            continue;
        } else {
            nValue = ReadHeaderField(pHeader, eReload, field.nFileOffset);
        }
        StoreField<V>(pNew + field.nMemOffset, nValue);
    }
}

// Runs one reading over its 16-bit and then its 32-bit fields. The callers pass the record itself
// as old, which is fine because only RELOAD_KEEP reads from it.
template <EReload eReload> void ReloadBothWidths(T& t, const T& old, const BYTE* pHeader)
{
    static constexpr auto FIELDS_16 = ReloadedFields<eReload, 2>();
    static constexpr auto FIELDS_32 = ReloadedFields<eReload, 4>();
    BYTE* pNew = reinterpret_cast<BYTE*>(&t);
    const BYTE* pOld = reinterpret_cast<const BYTE*>(&old);
    ReloadFields<eReload, WORD>(pNew, pOld, pHeader, FIELDS_16);
    ReloadFields<eReload, DWORD>(pNew, pOld, pHeader, FIELDS_32);
}

// The record's block is plain data (the resource name's own assignment copies its 8 bytes), so a
// byte copy is the same as the field-by-field assignment, without a call per field.
static_assert(std::is_standard_layout_v<T>, "the record block is plain data");
static_assert(sizeof(CResRef) == 8 && std::is_trivially_copy_constructible_v<CResRef>,
    "the resource name is 8 plain bytes");

void CopyRecord(T& dst, const T& src)
{
    // sizeof(T) covers the record alone: the lists and arrays of a CDerivedStats lie outside it
    // and are copied or cleared separately. The two records must be different objects, as memcpy
    // allows no overlap.
    memcpy(reinterpret_cast<BYTE*>(&dst), reinterpret_cast<const BYTE*>(&src), sizeof(T));
}

// What every Reload starts from: every statistic 0 except those Reload sets to a constant.
const T& ReloadConstants()
{
    // Built on the first call and kept, so a later Reload needs just one copy. Rows such as stat
    // 53 (100), stat 138 (-1) and stat 147 (14) get their starting value here.
    static const T image = [] {
        T t {};
        ReloadBothWidths<RELOAD_CONST>(t, t, nullptr);
        return t;
    }();
    return image;
}

// What Clear sets: every statistic 0 except the kit word and stats 172 and 173.
const T& ClearedRecord()
{
    // Not the same image as ReloadConstants: stats 53 and 54 are 0 here and not 100, and stat 147
    // is 0 and not 14. With operator+= a record of zeros is neutral, since adding 0 or or-ing 0
    // changes nothing.
    static const T image = [] {
        T t {};
        t.m_nKit = CDerivedStats::KIT_NONE;
        t.m_nStat172 = -1;
        t.m_nStat173 = -1;
        return t;
    }();
    return image;
}

// The values of the fields Reload keeps, taken before the record is rebuilt and put back after.
template <size_t N16, size_t N32> struct SKeptFields {
    // The values stand in the order of the matching ReloadedFields array, so TakeFields and
    // PutFields must be given the same one. Stats 56 and 57 are both 16 bits wide, which makes
    // an16 two long and an32 empty.
    std::array<WORD, N16> an16;
    std::array<DWORD, N32> an32;
};

// The loop runs to N, the number of fields, so the value array must be at least that long; Reload
// sizes it from the same field arrays.
template <class V, size_t N, size_t M>
void TakeFields(std::array<V, M>& anValues, const BYTE* p, const std::array<SReloadField, N>& aFields)
{
    for (size_t n = 0; n < N; n++) {
        memcpy(&anValues[n], p + aFields[n].nMemOffset, sizeof(V));
    }
}

template <class V, size_t N, size_t M>
void PutFields(BYTE* p, const std::array<V, M>& anValues, const std::array<SReloadField, N>& aFields)
{
    for (size_t n = 0; n < N; n++) {
        memcpy(p + aFields[n].nMemOffset, &anValues[n], sizeof(V));
    }
}

// Member lists are mostly empty on both sides of a copy or clear; the inline emptiness test spares
// the list's own (out-of-line) clear or copy, which would find nothing to do.
template <class L> void EmptyList(L& list)
{
    // Works for each list type that has IsEmpty and ClearAll. ClearAll must not be replaced by
    // RemoveAll: in an owning list such as CAITypeBonusList it is the call that deletes the
    // entries.
    if (!list.IsEmpty()) {
        list.ClearAll();
    }
}

template <class L> void CopyList(L& dst, const L& src)
{
    // An empty source must still empty the destination, or its earlier entries would outlive the
    // copy. In the other case the list's own assignment decides whether entries are duplicated or
    // just their values copied.
    if (src.IsEmpty()) {
        EmptyList(dst);
    } else {
        dst = src;
    }
}

// Names the ids that have exactly two base classes in LevelField's PARTS table. The two must stay
// in step, or GetAverageLevel and GetHighestLevel would count the wrong level fields for a class.
BOOL IsTwoClass(BYTE nClass)
{
    switch (nClass) {
    case 7:
    case 8:
    case 9:
    case 13:
    case 14:
    case 15:
    case 16:
    case 18:
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL IsThreeClass(BYTE nClass)
{
    // These two ids are the rows of PARTS with a third base class.
    return nClass == 10 || nClass == 17;
}

} // namespace

// The initialisers matter although Clear follows: Clear does not write the disabled-button and
// disabled-spell members, so they get their zeros here. Clear then sets what does not start at
// zero, such as the kit word and the level numbers of the memorization arrays.
CDerivedStats::CDerivedStats()
    : CDerivedStatsTemplate()
    , m_levelImmunities()
    , m_bSpellLevelImmunity()
    , m_spellLevelCountA()
    , m_spellLevelCountB()
    , m_nPersistentEffectsValue(0)
    , m_spellLevelCountC()
    , m_memorizationMage()
    , m_memorizationPriest()
    , m_disabledButtons()
    , m_bSpellTypeDisabled()
    , m_bMageSpellsDisabled(FALSE)
    , m_bPriestSpellsDisabled(FALSE)
{
    Clear();
}

// Starts from a cleared record, so a header that Reload refuses leaves the object cleared. The
// result of Reload is not reported; code that must know calls Reload itself.
CDerivedStats::CDerivedStats(const BYTE* pHeader, DWORD nHeaderSize,
    const CCreatureFileMemorizedSpellLevel* const* ppArcaneLevels,
    const CCreatureFileMemorizedSpellLevel* const* ppPriestLevels)
    : CDerivedStats()
{
    Reload(pHeader, nHeaderSize, ppArcaneLevels, ppPriestLevels);
}

CDerivedStats::~CDerivedStats() = default;

// Builds a cleared object first, because operator= clears or assigns lists that must already
// exist.
CDerivedStats::CDerivedStats(const CDerivedStats& other)
    : CDerivedStats()
{
    *this = other;
}

CDerivedStats& CDerivedStats::operator=(const CDerivedStats& other)
{
    // CopyRecord needs two distinct objects, so self-assignment has to end here.
    if (this == &other) {
        return *this;
    }
    // Takes the state flags, the statistics and the resource name in one block; the rest of the
    // method handles what lies outside the record. A member added to CDerivedStats needs its own
    // line here, while a new field of the record does not.
    CopyRecord(*this, other);

    CopyList(m_projectileImmunities, other.m_projectileImmunities);
    CopyList(m_effectImmunities, other.m_effectImmunities);
    CopyList(m_creatureTypeProtections, other.m_creatureTypeProtections);
    CopyList(m_weaponImmunities, other.m_weaponImmunities);
    CopyList(m_typeToHitBonuses, other.m_typeToHitBonuses);
    CopyList(m_typeDamageBonuses, other.m_typeDamageBonuses);
    CopyList(m_itemRestrictions, other.m_itemRestrictions);
    CopyList(m_itemTypeRestrictions, other.m_itemTypeRestrictions);
    CopyList(m_itemEffects, other.m_itemEffects);
    CopyList(m_itemTypeEffects, other.m_itemTypeEffects);
    CopyList(m_projectileBounces, other.m_projectileBounces);
    CopyList(m_effectBounces, other.m_effectBounces);
    CopyList(m_schoolImmunities, other.m_schoolImmunities);
    CopyList(m_secondaryTypeImmunities, other.m_secondaryTypeImmunities);
    CopyList(m_schoolBounces, other.m_schoolBounces);
    CopyList(m_secondaryTypeBounces, other.m_secondaryTypeBounces);
    CopyList(m_itemRestrictions2, other.m_itemRestrictions2);
    CopyList(m_itemTypeRestrictions2, other.m_itemTypeRestrictions2);
    CopyList(m_spellEntries, other.m_spellEntries);
    CopyList(m_spellBounces, other.m_spellBounces);
    CopyList(m_schoolImmunityCounts, other.m_schoolImmunityCounts);
    CopyList(m_secondaryTypeImmunityCounts, other.m_secondaryTypeImmunityCounts);
    CopyList(m_schoolBounceCounts, other.m_schoolBounceCounts);
    CopyList(m_secondaryTypeBounceCounts, other.m_secondaryTypeBounceCounts);
    CopyList(m_contingencies, other.m_contingencies);
    CopyList(m_persistentEffects, other.m_persistentEffects);
    m_nPersistentEffectsValue = other.m_nPersistentEffectsValue;
    CopyList(m_sequencers, other.m_sequencers);
    CopyList(m_colorRanges, other.m_colorRanges);
    CopyList(m_colorEffects, other.m_colorEffects);
    CopyList(m_resourceEffects1, other.m_resourceEffects1);
    CopyList(m_resourceEffects2, other.m_resourceEffects2);
    CopyList(m_typeProtections, other.m_typeProtections);

    for (int i = 0; i < SPELL_LEVELS; i++) {
        m_levelImmunities[i] = other.m_levelImmunities[i];
        m_bSpellLevelImmunity[i] = other.m_bSpellLevelImmunity[i];
        m_spellLevelCountA[i] = other.m_spellLevelCountA[i];
        m_spellLevelCountB[i] = other.m_spellLevelCountB[i];
        m_spellLevelCountC[i] = other.m_spellLevelCountC[i];
    }
    for (int i = 0; i < ARCANE_LEVELS; i++) {
        m_memorizationMage[i] = other.m_memorizationMage[i];
    }
    for (int i = 0; i < PRIEST_LEVELS; i++) {
        m_memorizationPriest[i] = other.m_memorizationPriest[i];
    }
    for (int i = 0; i < DISABLED_BUTTONS; i++) {
        m_disabledButtons[i] = other.m_disabledButtons[i];
    }
    for (int i = 0; i < DISABLED_SPELL_TYPES; i++) {
        m_bSpellTypeDisabled[i] = other.m_bSpellTypeDisabled[i];
    }
    m_bMageSpellsDisabled = other.m_bMageSpellsDisabled;
    m_bPriestSpellsDisabled = other.m_bPriestSpellsDisabled;
    return *this;
}

CDerivedStats& CDerivedStats::operator+=(const CDerivedStats& bonus)
{
    // Unsigned addition wraps; a 16-bit field keeps the low 16 bits of the sum.
    T& own = *this;
    // Only numbered statistics are merged. The state flags, the resource name, the lists and the
    // per-level arrays of the bonus record are ignored.
    CombineFields<WORD, FALSE>(own, bonus, ADD_OFFSETS_16);
    CombineFields<DWORD, FALSE>(own, bonus, ADD_OFFSETS_32);
    CombineFields<WORD, TRUE>(own, bonus, OR_OFFSETS_16);
    CombineFields<DWORD, TRUE>(own, bonus, OR_OFFSETS_32);
    // The limits apply to the finished sum: strength 18 plus 9 is 27 and ends at 25. A 16-bit sum
    // that wrapped is clamped as it then reads, so 32767 plus 1 in stat 55 reads as -32768 and
    // ends at 0.
    CheckLimits();
    return *this;
}

// Shared by Clear and Reload. Besides the lists it zeroes the per-level immunities and counts; the
// memorization arrays are left to the callers, because their entries carry level numbers and
// cannot simply be zeroed.
void CDerivedStats::ClearLists()
{
    EmptyList(m_projectileImmunities);
    EmptyList(m_effectImmunities);
    EmptyList(m_creatureTypeProtections);
    EmptyList(m_weaponImmunities);
    EmptyList(m_typeToHitBonuses);
    EmptyList(m_typeDamageBonuses);
    EmptyList(m_itemRestrictions);
    EmptyList(m_itemTypeRestrictions);
    EmptyList(m_itemEffects);
    EmptyList(m_itemTypeEffects);
    EmptyList(m_projectileBounces);
    EmptyList(m_effectBounces);
    EmptyList(m_schoolImmunities);
    EmptyList(m_secondaryTypeImmunities);
    EmptyList(m_schoolBounces);
    EmptyList(m_secondaryTypeBounces);
    EmptyList(m_itemRestrictions2);
    EmptyList(m_itemTypeRestrictions2);
    EmptyList(m_spellEntries);
    EmptyList(m_spellBounces);
    EmptyList(m_schoolImmunityCounts);
    EmptyList(m_secondaryTypeImmunityCounts);
    EmptyList(m_schoolBounceCounts);
    EmptyList(m_secondaryTypeBounceCounts);
    EmptyList(m_contingencies);
    EmptyList(m_persistentEffects);
    EmptyList(m_sequencers);
    EmptyList(m_colorRanges);
    EmptyList(m_colorEffects);
    EmptyList(m_resourceEffects1);
    EmptyList(m_resourceEffects2);
    EmptyList(m_typeProtections);

    for (int i = 0; i < SPELL_LEVELS; i++) {
        m_levelImmunities[i] = 0;
        m_bSpellLevelImmunity[i] = 0;
        m_spellLevelCountA[i] = SSpellLevelCount {};
        m_spellLevelCountB[i] = SSpellLevelCount {};
        m_spellLevelCountC[i] = SSpellLevelCount {};
    }
}

void CDerivedStats::ResetMemorization()
{
    // Index i stands for spell level i + 1, so a fresh entry is not all zero: the first one holds
    // level 1. Reload writes the same default for a level it gets no data for.
    for (int i = 0; i < ARCANE_LEVELS; i++) {
        m_memorizationMage[i] = CCreatureFileMemorizedSpellLevel {};
        m_memorizationMage[i].m_nSpellLevel = static_cast<WORD>(i + 1);
    }
    for (int i = 0; i < PRIEST_LEVELS; i++) {
        m_memorizationPriest[i] = CCreatureFileMemorizedSpellLevel {};
        m_memorizationPriest[i].m_nSpellLevel = static_cast<WORD>(i + 1);
    }
}

// Replaces the record with the cleared image and empties the lists and memorization around it. The
// disabled-button and disabled-spell flags keep their values here; Reload is what resets them.
void CDerivedStats::Clear()
{
    CopyRecord(*this, ClearedRecord());
    ClearLists();
    ResetMemorization();
}

// Called by operator+= after each merge. Reload, Unmarshal and SetClassLevel store values as
// given, so those stay unclamped until this runs.
void CDerivedStats::CheckLimits()
{
    // Once the dead bit is set, just the state bits in STATE_DEAD_KEEP survive; otherwise the
    // flags are left alone.
    if ((m_generalState & STATE_DEAD) != 0) {
        m_generalState &= STATE_DEAD_KEEP;
    }
    // The cast to T* comes first because the offsets count from the T base, which need not start
    // at the same address as the whole object.
    BYTE* pBase = reinterpret_cast<BYTE*>(static_cast<T*>(this));
    ClampKind<KIND_I16>(pBase);
    ClampKind<KIND_U16>(pBase);
    ClampKind<KIND_I32>(pBase);
    ClampKind<KIND_U32>(pBase);
}

// nStatId is the statistic's number and not a byte offset: id 36 reads row 35, the strength. Ids
// outside 1 to STAT_COUNT give 0, which looks the same as a statistic that is 0. Unsigned 32-bit
// statistics above 0x7FFFFFFF appear negative.
LONG CDerivedStats::GetAtOffset(SHORT nStatId) const
{
    if (nStatId < 1 || nStatId > STAT_COUNT) {
        return 0;
    }
    return GetField(*this, STAT_FIELDS[nStatId - 1]);
}

// Rebuilds the record, the lists and the arrays from a creature header. Either level array may be
// null, and so may single entries in it; an array that is given must have ARCANE_LEVELS or
// PRIEST_LEVELS pointers, as each one is read. Values are stored as found in the header, without
// CheckLimits.
BOOL CDerivedStats::Reload(const BYTE* pHeader, DWORD nHeaderSize,
    const CCreatureFileMemorizedSpellLevel* const* ppArcaneLevels,
    const CCreatureFileMemorizedSpellLevel* const* ppPriestLevels)
{
    // Refused before anything is written, so on FALSE the object still has its earlier contents. A
    // longer header is accepted and the surplus ignored.
    if (pHeader == nullptr || nHeaderSize < CRE_HEADER_SIZE) {
        LogBadSize("creature header", nHeaderSize, CRE_HEADER_SIZE);
        return FALSE;
    }
    // Every field read lies inside the CRE_HEADER_SIZE bytes checked above (AreHeaderReadsInside).
    // The record is rebuilt in place: the kept fields are taken first, the constants copied in
    // one block, the header fields read over them, the kept fields put back.
    static constexpr auto KEEP_FIELDS_16 = ReloadedFields<RELOAD_KEEP, 2>();
    static constexpr auto KEEP_FIELDS_32 = ReloadedFields<RELOAD_KEEP, 4>();
    SKeptFields<KEEP_FIELDS_16.size(), KEEP_FIELDS_32.size()> kept {};
    T& t = *this;
    // Must come before CopyRecord, which overwrites the whole record; taken later, stats 56 and 57
    // would be lost.
    TakeFields<WORD>(kept.an16, reinterpret_cast<const BYTE*>(&t), KEEP_FIELDS_16);
    TakeFields<DWORD>(kept.an32, reinterpret_cast<const BYTE*>(&t), KEEP_FIELDS_32);
    CopyRecord(t, ReloadConstants());
    // Must follow CopyRecord, which overwrites the state flags along with the statistics.
    t.m_generalState = ReadHeaderField(pHeader, RELOAD_DWORD, CRE_STATE_FLAGS);
    // The four header groups write different fields, so their order among themselves is free as
    // long as they follow the copy of the constants.
    ReloadBothWidths<RELOAD_WORD>(t, t, pHeader);
    ReloadBothWidths<RELOAD_BYTE>(t, t, pHeader);
    ReloadBothWidths<RELOAD_SBYTE>(t, t, pHeader);
    ReloadBothWidths<RELOAD_DWORD>(t, t, pHeader);
    PutFields<WORD>(reinterpret_cast<BYTE*>(&t), kept.an16, KEEP_FIELDS_16);
    PutFields<DWORD>(reinterpret_cast<BYTE*>(&t), kept.an32, KEEP_FIELDS_32);
    static constexpr auto KIT_FIELDS = ReloadedFields<RELOAD_KIT, 4>();
    static_assert(CountReloaded(RELOAD_KIT, 2) == 0, "the kit is a 32-bit field");
    if (!KIT_FIELDS.empty()) {
        // The upper half comes first in the file, so the two words cannot be read as one
        // little-endian DWORD: with 0x0002 at 0x244 and 0x0005 at 0x246 the kit is 0x00020005, not
        // 0x00050002.
        const DWORD nHigh = ReadHeaderField(pHeader, RELOAD_WORD, CRE_KIT_HIGH);
        const DWORD nLow = ReadHeaderField(pHeader, RELOAD_WORD, CRE_KIT_LOW);
        for (const SReloadField& field : KIT_FIELDS) {
            StoreField<DWORD>(reinterpret_cast<BYTE*>(&t) + field.nMemOffset, (nHigh << 16) | nLow);
        }
    }

    // The lists are only emptied; nothing from the header refills them.
    ClearLists();
    for (int i = 0; i < ARCANE_LEVELS; i++) {
        // The array is tested before its entry. A level without data gets an empty entry that
        // still carries its level number, as in ResetMemorization, so nothing from the earlier
        // creature data remains.
        if (ppArcaneLevels != nullptr && ppArcaneLevels[i] != nullptr) {
            m_memorizationMage[i] = *ppArcaneLevels[i];
        } else {
            m_memorizationMage[i] = CCreatureFileMemorizedSpellLevel {};
            m_memorizationMage[i].m_nSpellLevel = static_cast<WORD>(i + 1);
        }
    }
    for (int i = 0; i < PRIEST_LEVELS; i++) {
        if (ppPriestLevels != nullptr && ppPriestLevels[i] != nullptr) {
            m_memorizationPriest[i] = *ppPriestLevels[i];
        } else {
            m_memorizationPriest[i] = CCreatureFileMemorizedSpellLevel {};
            m_memorizationPriest[i].m_nSpellLevel = static_cast<WORD>(i + 1);
        }
    }
    for (int i = 0; i < DISABLED_BUTTONS; i++) {
        m_disabledButtons[i] = 0;
    }
    for (int i = 0; i < DISABLED_SPELL_TYPES; i++) {
        m_bSpellTypeDisabled[i] = 0;
    }
    m_bMageSpellsDisabled = FALSE;
    m_bPriestSpellsDisabled = FALSE;
    return TRUE;
}

// Hands the caller a new array of SIZE bytes, to be released with delete[]. It holds the state
// flags, the statistics and the resource name in little-endian form; the lists, memorization and
// disabled flags are not part of it.
void CDerivedStats::Marshal(BYTE** ppData, DWORD* pnSize) const
{
    BYTE* pData = new BYTE[SIZE]();
    WriteUint32LE(pData, m_generalState);
    for (const SStatField& f : STAT_FIELDS) {
        // Each value goes to its own wire offset, so the order of the rows does not matter: stat
        // 68 lands at byte 72, ahead of stat 35 at 76.
        DWORD nValue = static_cast<DWORD>(GetField(*this, f));
        if (WireWidth(f.eKind) == 2) {
            // GetField has extended the value to 32 bits and the cast takes that back, so -20 is
            // written as 0xFFEC.
            WriteUint16LE(pData + f.nWireOffset, static_cast<WORD>(nValue));
        } else {
            WriteUint32LE(pData + f.nWireOffset, nValue);
        }
    }
    m_effectResRef.CopyToBytes(pData + RESREF_OFFSET);
    *ppData = pData;
    *pnSize = SIZE;
}

// Reverses Marshal and touches the same members; the lists and arrays outside the record stay as
// they are. The size must match exactly, and a refused block changes nothing. The values are not
// clamped.
BOOL CDerivedStats::Unmarshal(const BYTE* pData, DWORD nSize)
{
    if (nSize != SIZE || pData == nullptr) {
        WarningFailed(__LINE__, __FILE__, "nStats == sizeof(CDerivedStatsTemplate)", nullptr);
        LogBadSize("statistics block", nSize, SIZE);
        return FALSE;
    }
    m_generalState = ReadUint32LE(pData);
    for (const SStatField& f : STAT_FIELDS) {
        if (WireWidth(f.eKind) == 2) {
            // The word arrives zero-extended and SetField restores the sign through the field's
            // type: 65516 becomes -20 in a SHORT.
            SetField(*this, f, ReadUint16LE(pData + f.nWireOffset));
        } else {
            SetField(*this, f, ReadUint32LE(pData + f.nWireOffset));
        }
    }
    m_effectResRef = CResRef(pData + RESREF_OFFSET);
    return TRUE;
}

// Which level field a class and base class use (see the class table in the header). A base
// class that a multi-class lacks stops the program.
static WORD& LevelField(CDerivedStats& stats, BYTE nClass, BYTE nBaseClass)
{
    // For each multi-class id: the base classes of its first, second and third level (0 = none;
    // a second alternative for the second level where two base classes share it).
    struct SParts {
        BYTE nClass;
        BYTE nFirst;
        BYTE nSecond;
        BYTE nSecondAlt;
        BYTE nThird;
    };
    static constexpr SParts PARTS[] = {
        { 7, 2, 1, 0, 0 },
        { 8, 2, 3, 0, 0 },
        { 9, 2, 4, 0, 0 },
        { 10, 2, 1, 0, 4 },
        { 13, 1, 4, 0, 0 },
        { 14, 3, 1, 0, 0 },
        { 15, 3, 4, 0, 0 },
        { 16, 2, 3, 11, 0 },
        { 17, 2, 1, 0, 3 },
        { 18, 3, 2, 12, 0 },
    };
    // Class 16, for example, has base class 2 in its first level and either 3 or 11 in its second;
    // class 10 has base class 4 in its third.
    for (const SParts& parts : PARTS) {
        if (parts.nClass != nClass) {
            continue;
        }
        if (nBaseClass == parts.nFirst) {
            return stats.m_nLevel1;
        }
        // A 0 in the table means there is no such base class; testing for it keeps an nBaseClass
        // of 0 from matching an unused column.
        if (nBaseClass == parts.nSecond || (parts.nSecondAlt != 0 && nBaseClass == parts.nSecondAlt)) {
            return stats.m_nLevel2;
        }
        if (parts.nThird != 0 && nBaseClass == parts.nThird) {
            return stats.m_nLevel3;
        }
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
    }
    // Single classes have no row, so they end up here and get the first level whatever nBaseClass
    // is.
    return stats.m_nLevel1;
}

// LevelField returns a reference, so this and SetClassLevel reach the same field. The cast keeps
// the low 8 bits, which changes nothing for levels within the 0 to 50 of CheckLimits.
BYTE CDerivedStats::GetClassLevel(BYTE nClass, BYTE nBaseClass)
{
    return static_cast<BYTE>(LevelField(*this, nClass, nBaseClass));
}

// Stores the level without clamping it. For class 7 and base class 1 this changes m_nLevel2 and
// leaves the other two levels alone.
void CDerivedStats::SetClassLevel(BYTE nClass, BYTE nBaseClass, BYTE nLevel)
{
    LevelField(*this, nClass, nBaseClass) = nLevel;
}

// For two-class ids there are three cases: nClass equal to nSecond halves the total, nFirst equal
// to nSecond gives it whole, and otherwise the rule table's value for nBaseClass at its present
// level replaces m_nXP. Divisions drop the remainder: 100001 gives 50000 for two classes and 33333
// for three.
DWORD CDerivedStats::GetClassXP(BYTE nClass, BYTE nFirst, BYTE nSecond, BYTE nBaseClass)
{
    if (IsTwoClass(nClass)) {
        // This test comes first, so when nClass, nFirst and nSecond are all equal the result is
        // the half.
        if (nClass == nSecond) {
            return m_nXP / 2;
        }
        if (nFirst == nSecond) {
            return m_nXP;
        }
        // In this case nBaseClass must be one of the class's own base classes, since LevelField
        // stops on others; the cases above do not look at it.
        BYTE nLevel = GetClassLevel(nClass, nBaseClass);
        COmnGame* pGame = ObjectGame();
        if (pGame == nullptr) {
            AssertionFailed(__LINE__, __FILE__, "pGame != NULL", nullptr);
        }
        return static_cast<DWORD>(pGame->m_ruleTables.GetXPForLevel(nBaseClass, nLevel));
    }
    if (IsThreeClass(nClass)) {
        // For three-class and single-class ids nFirst, nSecond and nBaseClass play no part.
        return m_nXP / 3;
    }
    return m_nXP;
}

// Averages are rounded up by adding the divisor less one: levels 7 and 8 give (7 + 8 + 1) / 2 = 8,
// and levels 5, 5 and 6 give (16 + 2) / 3 = 6.
BYTE CDerivedStats::GetAverageLevel(BYTE nClass)
{
    if (IsTwoClass(nClass)) {
        return static_cast<BYTE>((m_nLevel1 + m_nLevel2 + 1) / 2);
    }
    if (IsThreeClass(nClass)) {
        return static_cast<BYTE>((m_nLevel1 + m_nLevel2 + m_nLevel3 + 2) / 3);
    }
    if (nClass >= 1 && nClass <= 20) {
        return static_cast<BYTE>(m_nLevel1);
    }
    // Ids outside 1 to 20 use the first level, or the second when the first is 0.
    return static_cast<BYTE>(m_nLevel1 != 0 ? m_nLevel1 : m_nLevel2);
}

BYTE CDerivedStats::GetHighestLevel(BYTE nClass)
{
    // Looks only at the level fields the class uses: a single class returns m_nLevel1 even when
    // m_nLevel2 is larger.
    WORD nHighest = m_nLevel1;
    if (IsTwoClass(nClass) || IsThreeClass(nClass)) {
        if (m_nLevel2 > nHighest) {
            nHighest = m_nLevel2;
        }
    }
    if (IsThreeClass(nClass)) {
        if (m_nLevel3 > nHighest) {
            nHighest = m_nLevel3;
        }
    }
    return static_cast<BYTE>(nHighest);
}

// Names the base class that counts as the warrior part and lets LevelField find its field: class
// 16 asks for 2, its first level, and class 18 for 12, its second. For a multi-class id the base
// class asked for must be in its PARTS row, or LevelField stops the program. Ids without a case
// give 0.
BYTE CDerivedStats::GetWarriorLevel(BYTE nClass)
{
    switch (nClass) {
    case 2:
    case 6:
    case 12:
    case 20:
        return GetClassLevel(nClass, nClass);
    case 7:
    case 8:
    case 9:
    case 10:
    case 16:
    case 17:
        return GetClassLevel(nClass, 2);
    case 18:
        return GetClassLevel(nClass, 12);
    default:
        return 0;
    }
}

// PARTS places base class 4 in the second level of classes 9, 13 and 15 and in the third of class
// 10. Other ids give 0, even those above 20, for which GetMageLevel gives the first level.
BYTE CDerivedStats::GetRogueLevel(BYTE nClass)
{
    switch (nClass) {
    case 4:
    case 5:
    case 20:
        return GetClassLevel(nClass, nClass);
    case 9:
    case 10:
    case 13:
    case 15:
        return GetClassLevel(nClass, 4);
    default:
        return 0;
    }
}

// PARTS places base class 1 in the first level of class 13 and in the second of classes 7, 10, 14
// and 17; class 1 is a single class and reads its first level.
BYTE CDerivedStats::GetMageLevel(BYTE nClass)
{
    switch (nClass) {
    case 19:
        return GetClassLevel(nClass, nClass);
    case 1:
    case 7:
    case 10:
    case 13:
    case 14:
    case 17:
        return GetClassLevel(nClass, 1);
    default:
        // Two cases meet here: ids 1 to 20 are known classes without a mage level and give 0,
        // while ids outside that range give the first level.
        return (nClass >= 1 && nClass <= 20) ? 0 : static_cast<BYTE>(m_nLevel1);
    }
}

// Base class 3 is the first level of classes 14, 15 and 18, the second of class 8 and the third of
// class 17. Class 16 asks for 11 instead, which PARTS accepts as the alternative for its second
// level.
BYTE CDerivedStats::GetPriestLevel(BYTE nClass)
{
    switch (nClass) {
    case 3:
    case 11:
        return GetClassLevel(nClass, nClass);
    case 8:
    case 14:
    case 15:
    case 17:
    case 18:
        return GetClassLevel(nClass, 3);
    case 16:
        return GetClassLevel(nClass, 11);
    default:
        return (nClass >= 1 && nClass <= 20) ? 0 : static_cast<BYTE>(m_nLevel1);
    }
}

// Ids without a case get 1 and not 0, so the result cannot tell whether a class casts priest
// spells. Class 18 counts only its base class 3 level, through GetPriestLevel, without the ranger
// rule below.
BYTE CDerivedStats::GetPriestCastingLevel(BYTE nClass)
{
    switch (nClass) {
    case 6: {
        // Paladins cast priest spells from level 9 on.
        INT nLevel = GetClassLevel(nClass, nClass) - 8;
        // Level 12 gives 4, and levels up to 9 give 1. The floor also keeps a negative difference
        // out of the BYTE, where 3 - 8 = -5 would become 251.
        return static_cast<BYTE>(nLevel > 1 ? nLevel : 1);
    }
    case 12: {
        // Rangers cast priest spells from level 8 on.
        INT nLevel = GetClassLevel(nClass, nClass) - 7;
        // Level 10 gives 3, and levels up to 8 give 1.
        return static_cast<BYTE>(nLevel > 1 ? nLevel : 1);
    }
    case 3:
    case 8:
    case 11:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
        return GetPriestLevel(nClass);
    default:
        return 1;
    }
}

// Class 5 is read directly, because GetMageLevel gives 0 for it. As in GetPriestCastingLevel, ids
// without a case get 1.
BYTE CDerivedStats::GetMageCastingLevel(BYTE nClass)
{
    switch (nClass) {
    case 5:
        return GetClassLevel(nClass, nClass);
    case 1:
    case 7:
    case 10:
    case 13:
    case 14:
    case 17:
    case 19:
        return GetMageLevel(nClass);
    default:
        return 1;
    }
}

BYTE CDerivedStats::GetColorRangeValue(BYTE nRange) const
{
    return m_colorRanges.GetColor(nRange);
}
