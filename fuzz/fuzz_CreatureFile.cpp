// Fuzzes the creature file: the input's bytes build a creature through its constructor, on a data
// set with a "RandColr" table (also hostile: its text is the input's tail when the first byte is
// odd) and a few items. When the creature is made, it is written both ways (save game and export),
// each written file builds a second creature (it must be made, with the same kept header), and a
// temporary creature reads the input through Reinitialize.
//
// Checked on every input: nothing crashes, hangs, reads or writes out of bounds or overflows
// (AddressSanitizer, UndefinedBehaviorSanitizer), and the read-back holds.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds written by the
// creature file writer: an empty creature, one with every section, its sections moved, and a few
// damaged layouts.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CCreWriter.h"
#include "CEffWriter.h"
#include "CGameSprite.h"
#include "CItmWriter.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "FuzzRuleSet.h"
#include "FuzzSeeds.h"
#include "stream/CWriteStream.h"

namespace {

std::vector<BYTE> Item(WORD nType, int nAbilities)
{
    SItmFile item;
    item.nItemType = nType;
    item.sAnimation = "SW";
    for (int i = 0; i < nAbilities; i++) {
        item.aAbilities.push_back(SItmAbility());
    }
    CWriteStream out;
    std::string sError;
    FuzzCheck(CItmWriter::Write(item, out, sError));
    return std::vector<BYTE>(out.Data(), out.Data() + out.Size());
}

const char RANDCOLR[] = "2DA V1.0\n77\nA B\n0 200 201\n1 5 31\n2 6 32\n";

CFuzzRuleSet& Set()
{
    static CFuzzRuleSet* s_pSet = nullptr;
    if (s_pSet == nullptr) {
        s_pSet = new CFuzzRuleSet({ "RandColr" }, {},
            { { "FIST.ITM", Item(0, 1) }, { "DMSWORD.ITM", Item(20, 2) }, { "DMBAG.ITM", Item(36, 0) },
                { "FIREELEM.ITM", Item(10, 0) } });
        g_pTavrelTessel->m_pObjectGame = new COmnGame();
    }
    return *s_pSet;
}

std::vector<BYTE> Write(CGameSprite& sprite, BOOL bSaveGame)
{
    BYTE* p = nullptr;
    DWORD n = 0;
    WORD nFacing = 0;
    sprite.Marshal(&p, &n, &nFacing, bSaveGame);
    std::vector<BYTE> a(p, p + n);
    delete[] p;
    return a;
}

void AddSeeds(const std::string& sCorpus)
{
    if (sCorpus.empty()) {
        return;
    }
    std::string sError;
    std::vector<BYTE> a;
    CCreWriter::SCreature empty;
    empty.nAnimationId = 0x6000;
    empty.nHitPoints = 10;
    if (CCreWriter::WriteToBuffer(empty, a, sError)) {
        WriteFuzzSeed(sCorpus, "empty", a);
    }
    CCreWriter::SCreature full = empty;
    full.aColors[0] = 200;
    full.aColors[1] = 201;
    full.aColors[2] = 255;
    full.nEffectVersion = 1;
    full.aKnownSpells = { CCreWriter::KnownSpell("SPWI101", 0, 1), CCreWriter::KnownSpell("SPPR101", 0, 0) };
    full.aMemorizationLevels = { CCreWriter::Memorization(0, 2, 2, 1, 0, 2) };
    full.aMemorizedSpells = { CCreWriter::MemorizedSpell("SPWI101", 1), CCreWriter::MemorizedSpell("SPWI101", 0) };
    full.aItems = { { "DMSWORD", 0, { 1, 0, 0 }, 1 }, { "DMBAG", 0, { 0, 0, 0 }, 0 }, { "FIREELEM", 0, { 0, 0, 0 }, 0 } };
    full.aSlots[10] = 0;
    full.aSlots[18] = 1;
    full.aSlots[19] = 2;
    full.aSlots[38] = 1;
    full.aSlots[39] = 1;
    CEffWriter::SEffectBlock block;
    block.effectId = 1;
    CWriteStream out;
    if (CEffWriter::WriteBlock(block, out, sError)) {
        full.aEffects = { std::vector<BYTE>(out.Data(), out.Data() + out.Size()) };
    }
    if (CCreWriter::WriteToBuffer(full, a, sError)) {
        WriteFuzzSeed(sCorpus, "full", a);
    }
    CCreWriter::SCreature moved = full;
    moved.aPlacement[CCreWriter::SECTION_SLOT_TABLE].nOffset = 724;
    moved.aPlacement[CCreWriter::SECTION_ITEMS].nOffset = 2000;
    if (CCreWriter::WriteToBuffer(moved, a, sError)) {
        WriteFuzzSeed(sCorpus, "moved", a);
    }
    CCreWriter::SCreature bad = full;
    bad.aPlacement[CCreWriter::SECTION_MEMORIZED_SPELLS].nCountField = 0xFFFFFFFF;
    if (CCreWriter::WriteToBuffer(bad, a, sError)) {
        WriteFuzzSeed(sCorpus, "bad-count", a);
    }
    bad = full;
    bad.aPlacement[CCreWriter::SECTION_EFFECTS].nOffsetField = 0xFFFFFF00u;
    if (CCreWriter::WriteToBuffer(bad, a, sError)) {
        WriteFuzzSeed(sCorpus, "bad-offset", a);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > 1 << 20) {
        return 0;
    }
    const CFuzzRuleSet& set = Set();
    // A hostile colour table from the bytes past a creature file's header when the first byte is
    // odd; the plain one otherwise.
    if (nSize > 724 && (pData[0] & 1) != 0) {
        set.WriteTable("RandColr", pData + 724, nSize - 724);
    } else {
        set.WriteTable("RandColr", reinterpret_cast<const BYTE*>(RANDCOLR), sizeof(RANDCOLR) - 1);
    }
    g_pTavrelTessel->m_pObjectGame->m_ruleTables.m_tRandColr.Load(CResRef("RandColr"));

    CGameSprite* pSprite = new CGameSprite(pData, static_cast<LONG>(nSize));
    if (pSprite->IsValid()) {
        for (BOOL bSaveGame : { TRUE, FALSE }) {
            const std::vector<BYTE> a = Write(*pSprite, bSaveGame);
            CGameSprite* pBack = new CGameSprite(a.data(), static_cast<LONG>(a.size()));
            FuzzCheck(pBack->IsValid() != FALSE);
            // The same kept header, but for colours the reader resolves again (200 and above).
            std::vector<BYTE> aBack(pBack->m_baseStats.GetBytes(), pBack->m_baseStats.GetBytes() + CCreatureFileHeader::SIZE);
            std::vector<BYTE> aWritten(a.begin() + 8, a.begin() + 8 + CCreatureFileHeader::SIZE);
            for (size_t c = 0x2C - 8; c < 0x33 - 8; c++) {
                if (aWritten[c] >= 200) {
                    aBack[c] = aWritten[c];
                }
            }
            FuzzCheck(aBack == aWritten);
            delete pBack;
        }
    }
    delete pSprite;

    CGameSprite* pTemporary = new CGameSprite();
    pTemporary->Reinitialize(pData, static_cast<LONG>(nSize));
    delete pTemporary;
    return 0;
}
