// Fuzzes the effect lists: any bytes as a list of effect records, read into a list of a fixture
// creature, run, written and read again.
//
// The first input byte picks how the rest is read:
//   bit 0  264-byte saved blocks ("EFF V2.0") when set, else 48-byte item-effect records;
//   bit 1  the creature is given to Unmarshal (the 48-byte records then get OnLoad);
//   bit 2  the creature's equipped list takes the records, else its timed list;
//   bit 3  Marshal writes only the effects of timing 9;
//   bit 4  Marshal leaves out the effects of timing 2 (without bit 3).
// Each input gets a fresh creature in the fixture area (the test bed's game, area and rule
// tables) at a fixed game time. The records are read into the chosen list of the creature, the
// list runs three passes over the creature, then it is written (Marshal), read into a second list
// (Unmarshal, no creature) and written again. Afterwards the queued messages (which may hold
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
// ids above 317, a saved block of id 312, a damage effect of 300 dice and a delayed effect.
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
#include "CStandInLog.h"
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
constexpr DWORD GAME_TIME = 1000;
constexpr WORD ANIMATION = 0x7F01;
// Unmarshal reads at most this many records in one call.
constexpr DWORD MAX_RECORDS = 32767;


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
        s_pFixture->pBed->Build();
        g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
        s_pFixture->baseline = ReadObjects(s_pFixture->pBed->Game());
    }
    return *s_pFixture;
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
    CEffWriter::SEffectBlock dice300Block = damageBlock;
    dice300Block.diceCount = 300;
    WriteFuzzSeed(sCorpus, "seed-list264-dice300", Blocks264(0, { dice300Block }));
    // Damage from a source point far outside any area: the hurt creature turns toward it (a
    // finding: the facing's four-thirds scale overflowed).
    CEffWriter::SEffectBlock farSource = damageBlock;
    farSource.sourceX = 200;
    farSource.sourceY = 1381433343;
    WriteFuzzSeed(sCorpus, "seed-list264-far-source", Blocks264(0, { farSource }));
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

// How many effects of the list Marshal writes with these flags.
INT_PTR MarshalledEffects(CGameEffectList& list, BOOL bOnlyTiming9, BOOL bSkipTiming2)
{
    INT_PTR n = 0;
    POSITION pos = list.GetHeadPosition();
    while (pos != nullptr) {
        const DWORD nTiming = static_cast<const CGameEffect*>(list.GetNext(pos))->m_timing;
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
    const BOOL bBlocks = (nFlags & FLAG_BLOCKS) != 0;
    const BYTE* pData = pInput + 1;
    const DWORD nSize = static_cast<DWORD>(nInput - 1);
    const LONG nEffectsBefore = CGameEffect::GetInstanceCount();

    game.m_worldTime.m_gameTime = GAME_TIME;
    messages.clear();
    CGameSprite* pSprite = bed.AddCreature(CreatureTestBed::Creature(ANIMATION), CPoint(200, 200));
    Check(pSprite != nullptr);
    CGameEffectList& list
        = (nFlags & FLAG_EQUIPPED_LIST) != 0 ? pSprite->m_equipedEffects : pSprite->m_timedEffects;
    const INT_PTR nBefore = list.GetCount();

    // Whole records only, one effect for each record of an id with a class.
    list.Unmarshal(pData, nSize, (nFlags & FLAG_WITH_CREATURE) != 0 ? pSprite : nullptr, bBlocks);
    const DWORD nRead = static_cast<DWORD>(list.GetCount() - nBefore);
    Check(nRead <= nSize / (bBlocks ? CGameEffectBase::SIZE : ITEM_EFFECT::SIZE));
    Check(nRead == ExpectedEffects(pData, nSize, bBlocks));

    for (int nPass = 0; nPass < 3; nPass++) {
        list.Process(pSprite);
    }

    // Written, read back and written again: the same bytes.
    const BOOL bOnlyTiming9 = (nFlags & FLAG_ONLY_TIMING9) != 0;
    const BOOL bSkipTiming2 = (nFlags & FLAG_SKIP_TIMING2) != 0;
    BYTE* pWritten = nullptr;
    const LONG nWritten = list.Marshal(&pWritten, bOnlyTiming9, bSkipTiming2);
    Check(nWritten >= 0 && static_cast<DWORD>(nWritten) % CGameEffectBase::SIZE == 0);
    Check(static_cast<INT_PTR>(nWritten / CGameEffectBase::SIZE)
        == MarshalledEffects(list, bOnlyTiming9, bSkipTiming2));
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
    // What the effects' stand-ins recorded goes with the input.
    CStandInLog::Clear();
    Check(CGameEffect::GetInstanceCount() == nEffectsBefore);
    return 0;
}
