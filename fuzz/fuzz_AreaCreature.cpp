// Fuzzes the area creature record: the input's first 272 bytes are one area creature record (a
// shorter input is padded with zeros), the rest the creature data behind it. The area writer builds
// a record of the fixed fuzz area (ZZFUZZ) with one actor carrying the data; the input's record then
// replaces the actor's bytes, the data's offset and size excepted. The area reads it the way every
// area is read (CGameArea::Unmarshal: the creature is built from its data with the record's entry
// values and the record's overrides are applied); when it accepts it, the area is written, the
// written record read into a second area and written again: both writings must be the same bytes
// (the creatures' instance numbers, their ids, aside).
//
// Checked on every input: nothing crashes, hangs, reads or writes out of bounds or overflows
// (AddressSanitizer, UndefinedBehaviorSanitizer), and the round trip holds. The objects an input
// builds are deleted before the next input, and the game's lists of allies, familiars and global
// creatures are emptied with the object table, as the game empties them when it ends a game: the
// table gives the same ids again after its Clean, and a creature of a later input that found its id
// on a list would be taken for an earlier one (a dying ally leaves the list and its allegiance
// becomes 128). Each input runs twice from the same random seed and must give the same writing
// both times, so that state an input leaves behind shows.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds: a creature with
// overrides and a name taken, one clamped at the area's edge, and a damaged one (a name of 32
// characters without a zero, an expiry past the clock's range). fuzz/seeds/fuzz_AreaCreature keeps
// two found inputs: a creature with an allegiance of 0 that dies at its first statistics pass
// (read twice, it showed the ids the lists kept), and one whose hit points stay below -200 after
// the first read.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CCreWriter.h"
#include "CMessageHandler.h"
#include "FuzzAreaSet.h"
#include "FuzzSeeds.h"
#include "stream/ByteOrder.h"
#include "win32/Random.h"

namespace {

constexpr size_t RECORD_SIZE = 272;

std::vector<BYTE> CreatureData()
{
    CCreWriter::SCreature cre;
    cre.nAnimationId = 0x6000;
    cre.nHitPoints = 10;
    cre.sScriptName = "ZZWREN";
    cre.aScripts[0] = "ZZS0";
    std::vector<BYTE> a;
    std::string sError;
    FuzzCheck(CCreWriter::WriteToBuffer(cre, a, sError));
    return a;
}

// The area record with one actor carrying the data, and where the actor's record lies.
std::vector<BYTE> AreaWith(const BYTE* pData, size_t nData, size_t& nActorAt)
{
    ARE_DESC desc;
    desc.header.sWED = FuzzAreaName();
    ARE_ACTOR actor;
    actor.sCreature = "*ZWREN";
    actor.aCreature.assign(pData, pData + nData);
    desc.aActors.push_back(actor);
    std::vector<BYTE> a = FuzzAreaRecord(desc);
    nActorAt = a.size() >= 0x5C ? ReadUint32LE(a.data() + 0x54) : 0;
    return a;
}

std::vector<BYTE> WriteArea(CGameArea& area, BOOL& bWritten)
{
    BYTE* p = nullptr;
    DWORD n = 0;
    bWritten = area.Marshal(&p, &n, FALSE);
    std::vector<BYTE> a(p, p + (p != nullptr ? n : 0));
    delete[] p;
    return a;
}

// Offsets in a creature's data: its current hit points and its instance number.
constexpr size_t CRE_HIT_POINTS = 0x24;
constexpr size_t CRE_INSTANCE = 0x27C;

// The written area with each creature's instance number taken out (every creature writes its own
// id, and the second area's creatures have new ones), and the current hit points of a creature
// that the first writing gives below -200: a living creature's hit points below -200 wrap back
// each time its statistics are finished, so at every read, and such a value does not come back.
std::vector<BYTE> WithoutInstances(std::vector<BYTE> a, const std::vector<BYTE>& first)
{
    if (a.size() < 0x5C) {
        return a;
    }
    const DWORD nActors = ReadUint32LE(a.data() + 0x54);
    for (WORD i = 0; i < ReadUint16LE(a.data() + 0x58); i++) {
        const size_t at = static_cast<size_t>(nActors) + RECORD_SIZE * i;
        if (at + RECORD_SIZE > a.size()) {
            break;
        }
        const size_t nData = ReadUint32LE(a.data() + at + 0x88);
        if (nData + CRE_INSTANCE + 4 <= a.size()) {
            memset(a.data() + nData + CRE_INSTANCE, 0, 4);
        }
        if (nData + CRE_HIT_POINTS + 2 <= first.size()
            && static_cast<SHORT>(ReadUint16LE(first.data() + nData + CRE_HIT_POINTS)) < -200) {
            memset(a.data() + nData + CRE_HIT_POINTS, 0, 2);
        }
    }
    return a;
}

std::vector<BYTE> Input(const BYTE* pRecord, const std::vector<BYTE>& aData)
{
    std::vector<BYTE> a(pRecord, pRecord + RECORD_SIZE);
    a.insert(a.end(), aData.begin(), aData.end());
    return a;
}

void AddSeeds(const std::string& sCorpus)
{
    if (sCorpus.empty()) {
        return;
    }
    const std::vector<BYTE> aData = CreatureData();
    BYTE r[RECORD_SIZE] = {};
    memcpy(r, "Wren by the well", 16);
    WriteUint16LE(r + 0x20, 300);
    WriteUint16LE(r + 0x22, 200);
    WriteUint16LE(r + 0x24, 310);
    WriteUint16LE(r + 0x26, 190);
    WriteUint32LE(r + 0x28, 0x8);
    r[0x2E] = 'Z';
    WriteUint16LE(r + 0x34, 4);
    WriteUint32LE(r + 0x38, 90000);
    WriteUint32LE(r + 0x40, 0x00F0F0);
    WriteUint32LE(r + 0x44, 6);
    memcpy(r + 0x48, "ZZTALK", 6);
    memcpy(r + 0x58, "ZZO6", 4);
    memcpy(r + 0x78, "ZZO2", 4);
    memcpy(r + 0x80, "*ZWREN", 6);
    WriteFuzzSeed(sCorpus, "overrides", Input(r, aData));
    BYTE edge[RECORD_SIZE];
    memcpy(edge, r, RECORD_SIZE);
    WriteUint16LE(edge + 0x20, 0xFF6A); // x -150
    WriteUint16LE(edge + 0x22, 2000);
    WriteUint32LE(edge + 0x38, 0xFFFFFFFFu);
    WriteFuzzSeed(sCorpus, "edge", Input(edge, aData));
    BYTE bad[RECORD_SIZE];
    memcpy(bad, r, RECORD_SIZE);
    memset(bad, 'n', 32);
    WriteUint32LE(bad + 0x38, 0xFFFFFFF0u);
    WriteUint16LE(bad + 0x34, 0xFFFF);
    WriteFuzzSeed(sCorpus, "damaged", Input(bad, aData));
}

// Deletes every object an input made and the area, and empties the table and the game's lists of
// object ids.
void ForgetInput()
{
    FuzzUnloadArea(0);
    g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
}

// One run of an input: the area read, written, read again and written again. The first writing
// (empty when the area was refused or not written).
std::vector<BYTE> RunInput(const BYTE* record, const BYTE* pCreature, size_t nCreature)
{
    srand(1);
    size_t nActorAt = 0;
    std::vector<BYTE> aArea = AreaWith(pCreature, nCreature, nActorAt);
    if (aArea.empty() || nActorAt + RECORD_SIZE > aArea.size()) {
        return {};
    }
    // The input's record in place of the actor's, the data's place kept.
    BYTE* pActor = aArea.data() + nActorAt;
    const DWORD nOffset = ReadUint32LE(pActor + 0x88);
    const DWORD nLength = ReadUint32LE(pActor + 0x8C);
    memcpy(pActor, record, RECORD_SIZE);
    WriteUint32LE(pActor + 0x88, nOffset);
    WriteUint32LE(pActor + 0x8C, nLength);

    std::vector<BYTE> first;
    CGameArea* pArea = FuzzLoadArea(0, aArea);
    if (pArea != nullptr) {
        BOOL bWritten = FALSE;
        first = WriteArea(*pArea, bWritten);
        if (bWritten) {
            CGameArea* pSecond = new CGameArea(1);
            pSecond->m_resRef = CResRef(FuzzAreaName());
            FuzzCheck(pSecond->Unmarshal(first.data(), static_cast<LONG>(first.size()), FALSE) != FALSE);
            BOOL bAgain = FALSE;
            const std::vector<BYTE> second = WriteArea(*pSecond, bAgain);
            FuzzCheck(bAgain != FALSE && WithoutInstances(second, first) == WithoutInstances(first, first));
            FuzzDeleteObjects(g_pTavrelTessel->GetObjectGame()->m_cObjectArray);
            delete pSecond;
        } else {
            first.clear();
        }
    }
    ForgetInput();
    return first;
}

} // namespace

FUZZ_SEEDS_FROM(AddSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > FUZZ_MAX_INPUT) {
        return 0;
    }
    FuzzAreaSet();
    BYTE record[RECORD_SIZE] = {};
    memcpy(record, pData, std::min<size_t>(nSize, RECORD_SIZE));
    const BYTE* pCreature = nSize > RECORD_SIZE ? pData + RECORD_SIZE : nullptr;
    const size_t nCreature = nSize > RECORD_SIZE ? nSize - RECORD_SIZE : 0;
    const std::vector<BYTE> once = RunInput(record, pCreature, nCreature);
    const std::vector<BYTE> twice = RunInput(record, pCreature, nCreature);
    FuzzCheck(once == twice);
    return 0;
}
