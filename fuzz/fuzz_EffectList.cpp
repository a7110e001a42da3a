// Fuzzes the effect lists: any bytes as a list of effect records, read into a list of a fixture
// creature, run, written and read again.
//
// The first input byte picks how the rest is read:
//   bit 0  264-byte saved blocks ("EFF V2.0") when set, else 48-byte item-effect records;
//   bit 1  the creature is given to Unmarshal (the 48-byte records then get OnLoad);
//   bit 2  the creature's equipped list takes the records, else its timed list;
//   bit 3  Marshal writes only the effects of timing 9;
//   bit 4  Marshal leaves out the effects of timing 2 (without bit 3);
//   bit 5  the rest is compact 16-byte records, each made into a saved block (bit 0 is then
//          ignored) so that every id and the parameters at their bounds are a few bytes away:
//            0-1   effect id, modulo 318 (every id 0..317 is reachable);
//            2     timing: below 0xF0 modulo 11, else 0x1000 (an absolute end, as saved);
//            3     bits 0-2 pick param1, bits 3-5 param2, bits 6-7 the resource;
//            4-7   param1's raw value, 8-11 param2's;
//            12    dice count, 13 dice sides, 14 duration, 15 special: bits 5-7 pick the
//                  value, bits 0-4 are its raw value.
//          A pick is the raw value, 0, 1, 0xFFFFFFFF, 0x7FFFFFFF, 0x80000000, the raw value's
//          low byte or 0xFFFF / 0x10000 (by the raw value's bit 0);
//   bit 6  the game time moves on 7 seconds before the second and the third pass (timed effects
//          end, periodic ones tick), else it stands still;
//   bit 7  the creature carries a resource name, as one made from a resource does (the level
//          drain waits on a creature without one).
// Each input gets a fresh creature in the fixture area (the test bed's game, area and rule
// tables, and a creature file and a summon table named "DMFX") at a fixed game time, from which
// it starts. The records are read into the chosen list
// of the creature, the list runs three passes over the creature, then it is written (Marshal),
// read into a second list (Unmarshal, no creature) and written again. Afterwards the queued messages (which may hold
// effects) are dropped and every object the input made, the creature among them, is taken out of
// the area and the object table and deleted.
//
// Checked on every input: no crash, no sanitizer report, no leak; Unmarshal makes exactly one
// effect per whole record of an id with a class, never more than size / record; the written list
// is whole 264-byte blocks, reads back to as many effects and is written again byte for byte;
// once the lists, messages and objects are gone the effect count is back where it was.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds written by the
// data-set writers: damage, healing and timed effects in both forms, a list with a remainder,
// ids above 317, a saved block of id 312, a damage effect of 300 dice and a delayed effect; and
// compact records: every id with its parameters at the 32-bit bounds (one seed per set of bounds)
// and a few hostile cases of single opcodes, among them the summoning ones, the changes of form
// and the removals from play (the fixture holds a creature file and a summon table under the
// name of resource pick 1); and saved blocks of the level drain, the stored spells and the
// effect-file opcodes with hostile parameters. The fixture's data set holds two EFF resources that
// wrap themselves ("ZZFSELF" by 177, "ZZFSLF2" by 283).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "CEffWriter.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameEffectList.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CItemEffectWriter.h"
#include "CMessage.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "FuzzCheck.h"
#include "FuzzBedObjects.h"
#include "FuzzSeeds.h"
#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

namespace {

constexpr BYTE FLAG_BLOCKS = 0x1;
constexpr BYTE FLAG_WITH_CREATURE = 0x2;
constexpr BYTE FLAG_EQUIPPED_LIST = 0x4;
constexpr BYTE FLAG_ONLY_TIMING9 = 0x8;
constexpr BYTE FLAG_SKIP_TIMING2 = 0x10;
constexpr BYTE FLAG_COMPACT = 0x20;
constexpr BYTE FLAG_TIME_MOVES = 0x40;
constexpr BYTE FLAG_NAMED = 0x80;
// How far the game time moves between two passes with FLAG_TIME_MOVES: 7 seconds of 15 ticks.
constexpr DWORD PASS_TICKS = 7 * 15;
constexpr DWORD COMPACT_RECORD = 16;
constexpr DWORD COMPACT_IDS = 318;
constexpr DWORD COMPACT_TIMINGS = 11;
constexpr BYTE COMPACT_ABSOLUTE = 0xF0;
constexpr DWORD GAME_TIME = 1000;
constexpr WORD ANIMATION = 0x7F01;
// Unmarshal reads at most this many records in one call.
constexpr DWORD MAX_RECORDS = 32767;


// Effect files that wrap themselves: a 177 and a 283 whose resource is their own name, matching
// every alignment.
const char* const SELF_WRAPPER_177 = "ZZFSELF";
const char* const SELF_WRAPPER_283 = "ZZFSLF2";

void AddSelfWrappers(CreatureTestBed& bed)
{
    for (const auto& wrapper : { std::make_pair(177U, SELF_WRAPPER_177), std::make_pair(283U, SELF_WRAPPER_283) }) {
        CEffWriter::SEffectBlock b;
        b.effectId = wrapper.first;
        b.targetType = 1;
        b.param2 = 8;
        b.resource = wrapper.second;
        CWriteStream out;
        std::string sError;
        Check(CEffWriter::WriteFile(b, out, sError));
        bed.Set().Record(wrapper.second, "EFF", std::vector<BYTE>(out.Buffer().begin(), out.Buffer().end()));
    }
}

struct SFixture {
    CreatureTestBed* pBed = nullptr;
    FuzzObjectList baseline;
};

SFixture& Fixture()
{
    static SFixture* s_pFixture = nullptr;
    if (s_pFixture != nullptr
        && FuzzBedIdsRunOut(*s_pFixture->pBed)) {
        delete s_pFixture->pBed;
        delete s_pFixture;
        s_pFixture = nullptr;
    }
    if (s_pFixture == nullptr) {
        s_pFixture = new SFixture();
        s_pFixture->pBed = new CreatureTestBed();
        AddSelfWrappers(*s_pFixture->pBed);
        // A creature file and a summon table under the name of resource pick 1, for the changes
        // of form, the replacement and the summons (of power 0: a table summon runs to its bound).
        s_pFixture->pBed->Set().Record(
            "DMFX", "CRE", CreatureTestBed::CreatureFile(CreatureTestBed::Creature(ANIMATION)));
        const std::string sSummonTable = "2DA V1.0\nDMFX\nRESREF\n0 DMFX\n";
        s_pFixture->pBed->Set().Record("DMFX", "2DA", std::vector<BYTE>(sSummonTable.begin(), sSummonTable.end()));
        s_pFixture->pBed->Build();
        g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
        s_pFixture->baseline = ReadObjects(s_pFixture->pBed->Game());
    }
    return *s_pFixture;
}

// ---- compact records ----

// One of the hostile values (see the head of the file): nPick 0..7.
DWORD Pick(DWORD nPick, DWORD nRaw)
{
    switch (nPick & 7) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 3:
        return 0xFFFFFFFF;
    case 4:
        return 0x7FFFFFFF;
    case 5:
        return 0x80000000;
    case 6:
        return nRaw & 0xFF;
    case 7:
        return (nRaw & 1) != 0 ? 0x10000 : 0xFFFF;
    default:
        return nRaw;
    }
}

DWORD PickByte(BYTE n)
{
    return Pick(n >> 5, n & 0x1F);
}

// The compact records as saved blocks (a remainder of less than a record is dropped).
std::vector<BYTE> CompactToBlocks(const BYTE* pData, DWORD nSize)
{
    static const char* const s_aResources[] = { "", "dmfx", "nosuchrs", "DMPOTN" };
    CWriteStream out;
    std::string sError;
    for (DWORD nAt = 0; nAt + COMPACT_RECORD <= nSize; nAt += COMPACT_RECORD) {
        const BYTE* p = pData + nAt;
        CEffWriter::SEffectBlock b;
        b.effectId = ReadUint16LE(p) % COMPACT_IDS;
        b.targetType = 1;
        b.timing = p[2] >= COMPACT_ABSOLUTE ? CGameEffect::TIMING_ABSOLUTE : p[2] % COMPACT_TIMINGS;
        b.param1 = Pick(p[3], ReadUint32LE(p + 4));
        b.param2 = Pick(p[3] >> 3, ReadUint32LE(p + 8));
        b.resource = s_aResources[p[3] >> 6];
        b.diceCount = PickByte(p[12]);
        b.diceSides = PickByte(p[13]);
        b.duration = PickByte(p[14]);
        b.special = PickByte(p[15]);
        Check(CEffWriter::WriteBlock(b, out, sError));
    }
    return std::vector<BYTE>(out.Buffer().begin(), out.Buffer().end());
}

struct SCompact {
    WORD nId = 0;
    BYTE nTiming = 1;
    BYTE nPicks = 0; // param1 | param2 << 3 | resource << 6
    DWORD nParam1 = 0;
    DWORD nParam2 = 0;
    BYTE nDiceCount = 0;
    BYTE nDiceSides = 0;
    BYTE nDuration = 0;
    BYTE nSpecial = 0;
};

std::vector<BYTE> Compact(BYTE nFlags, const std::vector<SCompact>& aRecords)
{
    std::vector<BYTE> a(1, static_cast<BYTE>(nFlags | FLAG_COMPACT));
    for (const SCompact& r : aRecords) {
        BYTE aRecord[COMPACT_RECORD] = {};
        WriteUint16LE(aRecord, r.nId);
        aRecord[2] = r.nTiming;
        aRecord[3] = r.nPicks;
        WriteUint32LE(aRecord + 4, r.nParam1);
        WriteUint32LE(aRecord + 8, r.nParam2);
        aRecord[12] = r.nDiceCount;
        aRecord[13] = r.nDiceSides;
        aRecord[14] = r.nDuration;
        aRecord[15] = r.nSpecial;
        a.insert(a.end(), aRecord, aRecord + sizeof(aRecord));
    }
    return a;
}

// Seeds of every id 0..317 with the same timing, picks and dice, duration and special: one with
// all of them in a list (the later ones meet a creature that the earlier ones have killed or
// changed) and one for each id alone (so that a killing id does not stop those after it).
void WriteAllIds(const std::string& sCorpus, const std::string& sName, BYTE nFlags, const SCompact& model)
{
    std::vector<SCompact> a;
    for (DWORD nId = 0; nId < COMPACT_IDS; nId++) {
        SCompact r = model;
        r.nId = static_cast<WORD>(nId);
        a.push_back(r);
        WriteFuzzSeed(sCorpus, sName + "-id" + std::to_string(nId), Compact(nFlags, { r }));
    }
    WriteFuzzSeed(sCorpus, sName, Compact(nFlags, a));
}

// A pick byte of the dice, duration and special fields: the value of nPick, raw value nRaw.
constexpr BYTE PickOf(BYTE nPick, BYTE nRaw)
{
    return static_cast<BYTE>(nPick << 5 | (nRaw & 0x1F));
}

constexpr BYTE PICK_RAW = 0;
constexpr BYTE PICK_ZERO = 1;
constexpr BYTE PICK_ALL_ONES = 3;
constexpr BYTE PICK_MAX = 4;
constexpr BYTE PICK_MIN = 5;
constexpr BYTE PICK_65536 = 7;

constexpr BYTE Picks(BYTE nParam1, BYTE nParam2, BYTE nResource = 0)
{
    return static_cast<BYTE>(nParam1 | nParam2 << 3 | nResource << 6);
}

SCompact Hostile(WORD nId, BYTE nTiming, DWORD nParam1, DWORD nParam2)
{
    SCompact r;
    r.nId = nId;
    r.nTiming = nTiming;
    r.nParam1 = nParam1;
    r.nParam2 = nParam2;
    r.nDuration = PickOf(PICK_RAW, 4);
    return r;
}

void AddCompactSeeds(const std::string& sCorpus)
{
    // Every id at the bounds: the largest signed values, the smallest, all ones, 0x10000 and 0;
    // timed, permanent, equipped and saved-permanent; a few with the creature's list in Unmarshal.
    SCompact maxed;
    maxed.nTiming = CGameEffect::TIMING_PERMANENT;
    maxed.nPicks = Picks(PICK_MAX, PICK_MAX, 1);
    maxed.nDiceCount = PickOf(PICK_MAX, 0);
    maxed.nDiceSides = PickOf(PICK_MAX, 0);
    maxed.nDuration = PickOf(PICK_MAX, 0);
    maxed.nSpecial = PickOf(PICK_MAX, 0);
    WriteAllIds(sCorpus, "seed-compact-all-max", FLAG_WITH_CREATURE, maxed);
    SCompact minned = maxed;
    minned.nTiming = CGameEffect::TIMING_DURATION;
    minned.nPicks = Picks(PICK_MIN, PICK_MIN, 2);
    minned.nDiceCount = PickOf(PICK_MIN, 0);
    minned.nDiceSides = PickOf(PICK_ALL_ONES, 0);
    minned.nDuration = PickOf(PICK_ALL_ONES, 0);
    minned.nSpecial = PickOf(PICK_MIN, 0);
    WriteAllIds(sCorpus, "seed-compact-all-min", 0, minned);
    SCompact ones = maxed;
    ones.nTiming = CGameEffect::TIMING_PERMANENT_SAVED;
    ones.nPicks = Picks(PICK_ALL_ONES, PICK_ALL_ONES, 3);
    ones.nDiceCount = PickOf(PICK_ALL_ONES, 0);
    ones.nDiceSides = PickOf(PICK_ZERO, 0);
    ones.nDuration = PickOf(PICK_ZERO, 0);
    ones.nSpecial = PickOf(PICK_ALL_ONES, 0);
    WriteAllIds(sCorpus, "seed-compact-all-ones", FLAG_ONLY_TIMING9, ones);
    SCompact wide = maxed;
    wide.nTiming = CGameEffect::TIMING_EQUIPPED;
    wide.nPicks = Picks(PICK_65536, PICK_65536);
    wide.nParam1 = 1;
    wide.nDiceCount = PickOf(PICK_65536, 0);
    wide.nDiceSides = PickOf(PICK_65536, 1);
    wide.nSpecial = PickOf(PICK_65536, 1);
    WriteAllIds(sCorpus, "seed-compact-all-65536", FLAG_EQUIPPED_LIST, wide);
    SCompact zero;
    zero.nTiming = CGameEffect::TIMING_DURATION_TICKS;
    zero.nPicks = Picks(PICK_ZERO, PICK_ZERO);
    zero.nDuration = PickOf(PICK_ZERO, 0);
    WriteAllIds(sCorpus, "seed-compact-all-zero", FLAG_WITH_CREATURE, zero);
    // An absolute end that never comes, as a saved game holds it.
    SCompact absolute = minned;
    absolute.nTiming = COMPACT_ABSOLUTE;
    WriteAllIds(sCorpus, "seed-compact-all-absolute", FLAG_WITH_CREATURE, absolute);
    // Modes just past each class's range, every id: param2 of 3, 10, 0x31 and 0x47, for 2
    // seconds, with the time moving (the effects end at the second pass).
    for (const DWORD nMode : { 3U, 10U, 0x31U, 0x47U }) {
        SCompact mode;
        mode.nTiming = CGameEffect::TIMING_DURATION;
        mode.nPicks = Picks(PICK_RAW, PICK_RAW);
        mode.nParam1 = 5;
        mode.nParam2 = nMode;
        mode.nDuration = PickOf(PICK_RAW, 2);
        WriteAllIds(sCorpus, "seed-compact-all-mode" + std::to_string(nMode), FLAG_TIME_MOVES, mode);
    }
    // Single hostile cases: heal mode 2 past 32767 (17), effect 18 with mode 9, a colour address
    // above 0x30 (7), aid with 2^31 dice (129), opcode 282 with 1000, experience past 2^32 (104),
    // a sleep (39) on its last tick, a permanent saving-throw change of -5 (33), a movement rate of
    // -5 (176), bless (130) of 0x7FFFFFFF, a dispel (58) of 0x7FFFFFFF, a sparkle (41) of 2^31
    // bursts; once at a standing time and once with the time moving.
    SCompact aid = Hostile(129, 0, 0x7FFFFFFF, 0);
    aid.nDiceCount = PickOf(PICK_MIN, 0);
    aid.nDiceSides = PickOf(PICK_RAW, 8);
    SCompact lastTick = Hostile(39, 0, 0, 0);
    lastTick.nDuration = PickOf(PICK_ZERO, 0);
    const std::vector<SCompact> aHostile
        = { Hostile(17, 1, 0x7FFFFFFF, 2), Hostile(18, 0, 100000, 9), Hostile(7, 0, 0xFF, 0x47), aid,
              Hostile(282, 0, 1000, 1000), Hostile(104, 1, 0xFFFFFFFF, 0), Hostile(104, 1, 0xFFFFFFFF, 2),
              lastTick, Hostile(33, 1, 0xFFFFFFFB, 0), Hostile(176, 0, 0xFFFFFFFB, 0),
              Hostile(130, 0, 0x7FFFFFFF, 0), Hostile(58, 1, 0x7FFFFFFF, 1), Hostile(41, 0, 0x80000000, 3) };
    WriteFuzzSeed(sCorpus, "seed-compact-hostile", Compact(FLAG_WITH_CREATURE, aHostile));
    WriteFuzzSeed(
        sCorpus, "seed-compact-hostile-later", Compact(FLAG_WITH_CREATURE | FLAG_TIME_MOVES, aHostile));

    // Changes of form and removal from play: polymorph (135) into the fixture's creature file,
    // full and looks only, into a missing file, and the ending form of an unknown kind; sex change
    // (71) of a mode outside 0-1 and a set of GENDER 0xFFFFFFFF for good; replace self (151) into
    // the file by an unknown way, by the death way and into a missing file; destroy self (168);
    // imprisonment (211), the hold (213) of an end past 2^31 and with INTMOD dice, and releases
    // (212) of kind 0xFFFFFFFF; once standing, once with the time moving.
    auto form = [](WORD nId, BYTE nTiming, DWORD nParam2, BYTE nResource, DWORD nParam1 = 0) {
        SCompact r = Hostile(nId, nTiming, nParam1, nParam2);
        r.nPicks = Picks(PICK_RAW, PICK_RAW, nResource);
        return r;
    };
    SCompact lateHold = form(213, 0, 1, 0);
    lateHold.nTiming = COMPACT_ABSOLUTE;
    lateHold.nDuration = PickOf(PICK_MIN, 0);
    const std::vector<SCompact> aForms = { form(135, 0, 0, 1), form(135, 0, 0xFFFFFFFF, 1), form(135, 0, 0, 2),
        form(135, 1, 0x80000000, 0), form(71, 0, 5, 0), form(71, 1, 1, 0, 0xFFFFFFFF), form(71, 0, 0, 0),
        form(151, 1, 0x7FFFFFFF, 1), form(151, 1, 2, 1), form(151, 1, 0, 2), form(211, 0, 0, 0), lateHold,
        form(213, 0, 0, 0), form(212, 1, 0xFFFFFFFF, 0), form(168, 1, 0, 0) };
    WriteFuzzSeed(sCorpus, "seed-compact-forms", Compact(FLAG_WITH_CREATURE, aForms));
    WriteFuzzSeed(sCorpus, "seed-compact-forms-later", Compact(FLAG_WITH_CREATURE | FLAG_TIME_MOVES, aForms));
    // Summons: 67 of every mode bound, timed and permanent, of a creature that exists and of one
    // that does not; 127 with the largest and smallest budgets and modes, from its own table and
    // from a missing one; 68 with a missing flash. Later passes find the summoned creatures'
    // end timers running.
    std::vector<SCompact> aSummons;
    for (const BYTE nResource : { 1, 2 }) {
        for (const BYTE nTiming : { 0, 1 }) {
            SCompact summon = Hostile(67, nTiming, 0, 0xFFFFFFFF);
            summon.nPicks = Picks(PICK_RAW, PICK_RAW, nResource);
            aSummons.push_back(summon);
            summon.nParam2 = 5;
            aSummons.push_back(summon);
            SCompact random = Hostile(127, nTiming, 0x7FFFFFFF, 7);
            random.nPicks = Picks(PICK_RAW, PICK_RAW, nResource);
            aSummons.push_back(random);
            random.nPicks = Picks(PICK_MIN, PICK_ALL_ONES, nResource);
            aSummons.push_back(random);
        }
    }
    SCompact unsummon = Hostile(68, 0, 1, 0);
    unsummon.nPicks = Picks(PICK_RAW, PICK_RAW, 2);
    aSummons.push_back(unsummon);
    WriteFuzzSeed(sCorpus, "seed-compact-summons", Compact(FLAG_WITH_CREATURE, aSummons));
    WriteFuzzSeed(sCorpus, "seed-compact-summons-later", Compact(FLAG_WITH_CREATURE | FLAG_TIME_MOVES, aSummons));
    // Hostile cases of the type, movement, picture and screen opcodes: an object-type byte of
    // 2^31 (72), a script level of -1 (82), a random jump of range 2^31 - 1 (222), a move to an
    // area that is never loaded (186), spell hits of kinds 3, 31, 40, -1 and 2^31 (141), glows of
    // schools 8 and 2^31 (140), a visual of kind -1 (215), a splash of 2^31 (170), portraits and
    // buttons of 2 and 14, -1 and 2^31 (107, 144), a stone skin of 2^31 (314), texts of -1 and
    // 2^31 (139), a shake with no time left (269) and one of -128, spell-book selections of all
    // ones (234, 257) and the area map with all ones (239).
    SCompact nowhere = Hostile(186, 0, 0xFFFFFFFF, 0xFFFFFFFF);
    nowhere.nPicks = Picks(PICK_RAW, PICK_RAW, 2);
    const std::vector<SCompact> aScreens = { Hostile(72, 0, 0xFF, 0x80000000), Hostile(82, 1, 0, 0xFFFFFFFF),
        Hostile(222, 1, 0x7FFFFFFF, 0), Hostile(222, 1, 0x80000000, 0), nowhere, Hostile(141, 1, 1, 3),
        Hostile(141, 1, 0, 31), Hostile(141, 1, 1, 40), Hostile(141, 1, 0, 0xFFFFFFFF), Hostile(141, 1, 0, 0x80000000),
        Hostile(140, 0, 0, 8), Hostile(140, 0, 0, 0x80000000), Hostile(215, 0, 0, 0xFFFFFFFF),
        Hostile(170, 0, 0, 0x80000000), Hostile(107, 1, 0, 2), Hostile(144, 0, 0, 14), Hostile(144, 0, 0, 0xFFFFFFFF),
        Hostile(144, 0, 0, 0x80000000), Hostile(314, 0, 0x80000000, 0), Hostile(139, 1, 0xFFFFFFFF, 0),
        Hostile(139, 1, 0x80000000, 0), Hostile(269, 1, 5, 1), Hostile(269, 0, 0x80, 1),
        Hostile(234, 1, 0xFFFFFFFF, 0xFFFFFFFF), Hostile(257, 1, 0xFFFFFFFF, 0xFFFFFFFF),
        Hostile(239, 0, 0xFFFFFFFF, 0xFFFFFFFF) };
    WriteFuzzSeed(sCorpus, "seed-compact-hostile-screens", Compact(FLAG_WITH_CREATURE, aScreens));
    WriteFuzzSeed(sCorpus, "seed-compact-hostile-screens-later",
        Compact(FLAG_WITH_CREATURE | FLAG_TIME_MOVES, aScreens));
}

// ---- seeds ----

std::vector<BYTE> Records48(BYTE nFlags, const std::vector<CItemEffectWriter::SItemEffect>& aEffects)
{
    std::vector<BYTE> a(1, nFlags);
    for (const auto& effect : aEffects) {
        BYTE aRecord[CItemEffectWriter::RECORD_SIZE];
        CItemEffectWriter::WriteTo(effect, aRecord);
        a.insert(a.end(), aRecord, aRecord + sizeof(aRecord));
    }
    return a;
}

std::vector<BYTE> Blocks264(BYTE nFlags, const std::vector<CEffWriter::SEffectBlock>& aBlocks)
{
    CWriteStream out;
    std::string sError;
    for (const auto& block : aBlocks) {
        Check(CEffWriter::WriteBlock(block, out, sError));
    }
    std::vector<BYTE> a(1, static_cast<BYTE>(nFlags | FLAG_BLOCKS));
    a.insert(a.end(), out.Buffer().begin(), out.Buffer().end());
    return a;
}

CItemEffectWriter::SItemEffect Item(WORD nId, WORD nTiming, DWORD nDuration)
{
    CItemEffectWriter::SItemEffect e;
    e.effectId = nId;
    e.target = 1;
    e.timing = nTiming;
    e.duration = nDuration;
    return e;
}

CEffWriter::SEffectBlock Block(DWORD nId, DWORD nTiming, DWORD nDuration)
{
    CEffWriter::SEffectBlock b;
    b.effectId = nId;
    b.targetType = 1;
    b.timing = nTiming;
    b.duration = nDuration;
    return b;
}

// The level drain (216, 224), the stored spells (232, 256, 258) and the effect-file opcodes (177,
// 283, 235, 272) with hostile parameters: drains of -3, 0, 2^31 - 1, -2^31 and 250 levels; a
// contingency's condition, target and one-shot word at the bounds; wrappers of themselves, of a
// missing resource and with their type test at the bounds; a movement of -2^31 pixels of type
// 2^31 - 1; repeated effect files of schedules 1, 5 and 0xFFFF0004 with counts at the bounds,
// one of a self-wrapping file. Named and not, at a standing time and with the time moving.
void AddStoredSeeds(const std::string& sCorpus)
{
    auto block = [](DWORD nId, DWORD nParam1, DWORD nParam2, DWORD nParam3 = 0, const char* szResource = "") {
        CEffWriter::SEffectBlock b = Block(nId, 0, 30);
        b.param1 = nParam1;
        b.param2 = nParam2;
        b.param3 = nParam3;
        b.resource = szResource;
        return b;
    };
    const std::vector<CEffWriter::SEffectBlock> aBlocks = {
        block(216, 0xFFFFFFFD, 0),
        block(216, 0, 0),
        block(216, 0x7FFFFFFF, 0),
        block(216, 0x80000000, 0),
        block(216, 250, 0),
        block(224, 0, 0),
        block(232, 0x7FFFFFFF, 0xFFFFFFFF, 0x80000000, "nosuchrs"),
        block(232, 0xFFFFFFFF, 0x10003, 1),
        block(256, 0, 0, 0xFFFFFFFF, "nosuchrs"),
        block(258, 0, 0, 0, "nosuchrs"),
        block(177, 0, 8, 0, SELF_WRAPPER_177),
        block(283, 0, 8, 0, SELF_WRAPPER_283),
        block(177, 0xFFFFFFFF, 5, 0, "nosuchrs"),
        block(283, 0x80000000, 2, 0, SELF_WRAPPER_177),
        block(235, 0x80000000, 0x7FFFFFFF),
        block(235, 0x7FFFFFFF, 4),
        block(272, 0x7FFFFFFF, 1, 0, SELF_WRAPPER_177),
        block(272, 0, 5),
        block(272, 0x7FFFFFFF, 0xFFFF0004, 0xFFFFFFFF, SELF_WRAPPER_283),
        block(272, 1, 2, 0, SELF_WRAPPER_177),
    };
    WriteFuzzSeed(sCorpus, "seed-list264-stored", Blocks264(FLAG_WITH_CREATURE, aBlocks));
    WriteFuzzSeed(sCorpus, "seed-list264-stored-named",
        Blocks264(FLAG_WITH_CREATURE | FLAG_NAMED | FLAG_TIME_MOVES, aBlocks));
    for (size_t n = 0; n < aBlocks.size(); n++) {
        WriteFuzzSeed(sCorpus, "seed-list264-stored-" + std::to_string(n),
            Blocks264(FLAG_NAMED | FLAG_TIME_MOVES, { aBlocks[n] }));
    }
}

void AddSeeds(const std::string& sCorpus)
{
    if (sCorpus.empty()) {
        return;
    }
    // Damage of 2d6 (id 12), a timed bonus (id 0) for 6 seconds and healing (id 17).
    CItemEffectWriter::SItemEffect damage = Item(12, 1, 0);
    damage.diceCountMaxLevel = 2;
    damage.diceSidesMinLevel = 6;
    CItemEffectWriter::SItemEffect heal = Item(17, 1, 0);
    heal.param1 = 3;
    const CItemEffectWriter::SItemEffect timed = Item(0, 0, 6);
    WriteFuzzSeed(sCorpus, "seed-list48", Records48(FLAG_WITH_CREATURE, { timed, damage, heal }));
    WriteFuzzSeed(sCorpus, "seed-list48-equipped", Records48(FLAG_EQUIPPED_LIST, { Item(0, 2, 0), heal }));
    // A remainder of 20 bytes after two whole records.
    std::vector<BYTE> aRemainder = Records48(0, { timed, heal });
    aRemainder.insert(aRemainder.end(), 20, 0x41);
    WriteFuzzSeed(sCorpus, "seed-list48-remainder", aRemainder);
    // Ids above 317 and those without a class, among good ones.
    WriteFuzzSeed(sCorpus, "seed-list48-refused",
        Records48(FLAG_WITH_CREATURE,
            { Item(318, 1, 0), timed, Item(0xFFFF, 1, 0), Item(61, 1, 0), Item(260, 1, 0) }));
    // 300 dice of damage: 255 are rolled.
    CItemEffectWriter::SItemEffect dice300 = damage;
    dice300.diceCountMaxLevel = 300;
    WriteFuzzSeed(sCorpus, "seed-list48-dice300", Records48(0, { dice300 }));

    CEffWriter::SEffectBlock damageBlock = Block(12, 1, 0);
    damageBlock.diceCount = 1;
    damageBlock.diceSides = 4;
    damageBlock.resource = "dmfx";
    CEffWriter::SEffectBlock delayed = Block(0, 3, 2);
    delayed.aPatches.emplace_back(72, std::vector<BYTE> { 5, 0, 0, 0 });
    WriteFuzzSeed(
        sCorpus, "seed-list264", Blocks264(0, { Block(0, 0, 6), damageBlock, delayed, Block(17, 1, 0) }));
    WriteFuzzSeed(
        sCorpus, "seed-list264-equipped", Blocks264(FLAG_EQUIPPED_LIST, { Block(0, 2, 0), Block(0, 9, 0) }));
    WriteFuzzSeed(sCorpus, "seed-list264-timing9",
        Blocks264(FLAG_ONLY_TIMING9, { Block(0, 2, 0), Block(0, 9, 0), Block(0, 1, 0) }));
    WriteFuzzSeed(sCorpus, "seed-list264-skip2",
        Blocks264(FLAG_SKIP_TIMING2, { Block(0, 2, 0), Block(0, 9, 0), Block(0, 0, 6) }));
    // A saved block of id 312 loads; 318, 0x10000 | 318 and 0xFFFF do not.
    WriteFuzzSeed(sCorpus, "seed-list264-312",
        Blocks264(0, { Block(312, 0, 6), Block(318, 1, 0), Block(0x1013E, 1, 0), Block(0xFFFF, 1, 0) }));
    std::vector<BYTE> aRemainder264 = Blocks264(0, { Block(0, 0, 6) });
    aRemainder264.insert(aRemainder264.end(), 100, 0);
    WriteFuzzSeed(sCorpus, "seed-list264-remainder", aRemainder264);
    AddStoredSeeds(sCorpus);
    CEffWriter::SEffectBlock dice300Block = damageBlock;
    dice300Block.diceCount = 300;
    WriteFuzzSeed(sCorpus, "seed-list264-dice300", Blocks264(0, { dice300Block }));
    // Damage from a source point far outside any area: the hurt creature turns toward it (a
    // finding: the facing's four-thirds scale overflowed).
    CEffWriter::SEffectBlock farSource = damageBlock;
    farSource.sourceX = 200;
    farSource.sourceY = 1381433343;
    WriteFuzzSeed(sCorpus, "seed-list264-far-source", Blocks264(0, { farSource }));
    AddCompactSeeds(sCorpus);
}

// How many effects Unmarshal makes from the records.
DWORD ExpectedEffects(const BYTE* pData, DWORD nSize, BOOL bBlocks)
{
    const DWORD nRecord = bBlocks ? CGameEffectBase::SIZE : ITEM_EFFECT::SIZE;
    DWORD nRecords = nSize / nRecord;
    if (nRecords > MAX_RECORDS) {
        nRecords = MAX_RECORDS;
    }
    DWORD nEffects = 0;
    for (DWORD n = 0; n < nRecords; n++) {
        const BYTE* p = pData + n * nRecord;
        const WORD nId = ReadUint16LE(p + (bBlocks ? 8 : 0));
        if (CGameEffect::HasClass(nId) || (bBlocks && nId == 312)) {
            nEffects++;
        }
    }
    return nEffects;
}

// How many effects of the list Marshal writes with these flags: never one that has ended (done,
// or of an absolute end at or before game time nNow, which the passes leave in the list until
// their next removal).
INT_PTR MarshalledEffects(CGameEffectList& list, BOOL bOnlyTiming9, BOOL bSkipTiming2, DWORD nNow)
{
    INT_PTR n = 0;
    POSITION pos = list.GetHeadPosition();
    while (pos != nullptr) {
        const CGameEffect* pEffect = static_cast<const CGameEffect*>(list.GetNext(pos));
        const DWORD nTiming = pEffect->m_timing;
        if (pEffect->m_done || (nTiming == CGameEffect::TIMING_ABSOLUTE && nNow >= pEffect->m_duration)) {
            continue;
        }
        if (bOnlyTiming9 ? nTiming == CGameEffect::TIMING_PERMANENT_SAVED
                         : !(bSkipTiming2 && nTiming == CGameEffect::TIMING_EQUIPPED)) {
            n++;
        }
    }
    return n;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    // The seeds first: the test bed makes its game folder the working directory.
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    ::testing::UnitTest::GetInstance()->listeners().Append(new CFuzzAbortOnFailure);
    Fixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pInput, size_t nInput)
{
    if (nInput < 1 || nInput > 0x10000) {
        return 0;
    }
    SFixture& f = Fixture();
    CreatureTestBed& bed = *f.pBed;
    COmnGame& game = bed.Game();
    auto& messages = g_pTavrelTessel->m_cMessageHandler.m_lMessages;
    const BYTE nFlags = pInput[0];
    const BOOL bCompact = (nFlags & FLAG_COMPACT) != 0;
    const BOOL bBlocks = bCompact || (nFlags & FLAG_BLOCKS) != 0;
    const std::vector<BYTE> aCompactBlocks
        = bCompact ? CompactToBlocks(pInput + 1, static_cast<DWORD>(nInput - 1)) : std::vector<BYTE>();
    const BYTE* pData = bCompact ? aCompactBlocks.data() : pInput + 1;
    const DWORD nSize = bCompact ? static_cast<DWORD>(aCompactBlocks.size()) : static_cast<DWORD>(nInput - 1);
    const LONG nEffectsBefore = CGameEffect::GetInstanceCount();

    game.m_worldTime.m_gameTime = GAME_TIME;
    messages.clear();
    CGameSprite* pSprite = bed.AddCreature(CreatureTestBed::Creature(ANIMATION), CPoint(200, 200));
    Check(pSprite != nullptr);
    if ((nFlags & FLAG_NAMED) != 0) {
        pSprite->SetResRef(CResRef("ZZFCRE"));
    }
    CGameEffectList& list
        = (nFlags & FLAG_EQUIPPED_LIST) != 0 ? pSprite->m_equipedEffects : pSprite->m_timedEffects;
    const INT_PTR nBefore = list.GetCount();

    // Whole records only, one effect for each record of an id with a class.
    list.Unmarshal(pData, nSize, (nFlags & FLAG_WITH_CREATURE) != 0 ? pSprite : nullptr, bBlocks);
    const DWORD nRead = static_cast<DWORD>(list.GetCount() - nBefore);
    Check(nRead <= nSize / (bBlocks ? CGameEffectBase::SIZE : ITEM_EFFECT::SIZE));
    Check(nRead == ExpectedEffects(pData, nSize, bBlocks));

    for (int nPass = 0; nPass < 3; nPass++) {
        if (nPass > 0 && (nFlags & FLAG_TIME_MOVES) != 0) {
            game.m_worldTime.m_gameTime += PASS_TICKS;
        }
        list.Process(pSprite);
    }

    // Written, read back and written again: the same bytes.
    const BOOL bOnlyTiming9 = (nFlags & FLAG_ONLY_TIMING9) != 0;
    const BOOL bSkipTiming2 = (nFlags & FLAG_SKIP_TIMING2) != 0;
    BYTE* pWritten = nullptr;
    const LONG nWritten = list.Marshal(&pWritten, bOnlyTiming9, bSkipTiming2);
    Check(nWritten >= 0 && static_cast<DWORD>(nWritten) % CGameEffectBase::SIZE == 0);
    Check(static_cast<INT_PTR>(nWritten / CGameEffectBase::SIZE)
        == MarshalledEffects(list, bOnlyTiming9, bSkipTiming2, game.GetWorldTimer().m_gameTime.load()));
    Check((pWritten == nullptr) == (nWritten == 0));
    {
        CGameEffectList back;
        back.Unmarshal(pWritten, static_cast<DWORD>(nWritten), nullptr, TRUE);
        Check(static_cast<LONG>(back.GetCount()) == nWritten / static_cast<LONG>(CGameEffectBase::SIZE));
        BYTE* pAgain = nullptr;
        const LONG nAgain = back.Marshal(&pAgain, FALSE, FALSE);
        Check(nAgain == nWritten);
        Check(nWritten == 0 || memcmp(pWritten, pAgain, static_cast<size_t>(nWritten)) == 0);
        delete[] pAgain;
        back.ClearAll();
    }
    delete[] pWritten;

    // Everything the input made goes: queued messages (with the effects they carry), the
    // creature with its lists, and whatever the effects placed in the area.
    messages.clear();
    RemoveNewObjects(game, f.baseline);
    messages.clear();
    Check(CGameEffect::GetInstanceCount() == nEffectsBefore);
    return 0;
}
