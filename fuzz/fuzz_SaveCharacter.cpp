// Fuzzes the party-member save record: the input's first 352 bytes are one record (a shorter input
// is padded with zeros), the rest the creature data behind it. The data builds a creature as the
// game record's reader builds one; the record is applied to it not placed and placed (a data set
// without areas: an area that cannot be loaded ends the record, flag bit 15 joins the party in no
// area). After the first, the creature's own record is written, applied to a creature built from
// its creature data and written again: the two records must be equal (their data size and offset
// aside) and the written data must build a creature.
//
// Checked on every input: nothing crashes, hangs, reads or writes out of bounds or overflows
// (AddressSanitizer, UndefinedBehaviorSanitizer), and the round trip holds. The objects an input
// builds are deleted before the next input.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds: records of an
// equipped creature with its quick slots, a record in no area, and a damaged one (a quick slot of
// 1000, names without a zero).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CCreWriter.h"
#include "CGameSaveCharacter.h"
#include "CGameSprite.h"
#include "CMessage.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "FuzzCreatureItems.h"
#include "FuzzRuleSet.h"
#include "FuzzSeeds.h"

namespace {

void Set()
{
    static CFuzzRuleSet* s_pSet = nullptr;
    if (s_pSet == nullptr) {
        s_pSet = new CFuzzRuleSet({ "RandColr" }, {},
            { { "FIST.ITM", FuzzItemFile(0, 1) }, { "DMSWORD.ITM", FuzzItemFile(20, 2) },
                { "DMPOTN.ITM", FuzzItemFile(9, 1) } });
        s_pSet->WriteTable(
            "RandColr", reinterpret_cast<const BYTE*>(FUZZ_RANDCOLR), sizeof(FUZZ_RANDCOLR) - 1);
        g_pTavrelTessel->m_pObjectGame = new COmnGame();
    }
}

// A creature built from record data as the game's reader builds one (NULL when refused).
CGameSprite* Build(const CGameSaveCharacter& r, const BYTE* pData, size_t nData)
{
    CGameSprite* p = new CGameSprite(pData, static_cast<LONG>(nData));
    if (!p->IsValid()) {
        delete p;
        return nullptr;
    }
    BYTE raw[8];
    memcpy(raw, r.m_creatureResRef, 8);
    if (raw[0] == '*' && r.m_nResRefFirstChar != 0) {
        raw[0] = r.m_nResRefFirstChar;
    }
    p->SetResRef(CResRef(raw));
    p->m_cFirstResRefChar = r.m_nResRefFirstChar;
    return p;
}

std::vector<BYTE> RecordBytes(CGameSaveCharacter r)
{
    r.m_nCreatureOffset = 0;
    r.m_nCreatureSize = 0;
    std::vector<BYTE> a(CGameSaveCharacter::RECORD_SIZE);
    r.Write(a.data());
    return a;
}

void EmptyGame()
{
    COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
    for (INT n = 0; n < COMNGAME_MAXCHARACTERS; n++) {
        pGame->m_characters[n] = -1;
        pGame->m_characterPortraits[n] = -1;
    }
    pGame->m_nCharacters = 0;
    pGame->m_group.RemoveAll();
    pGame->m_cObjectArray.Clean();
    g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
}

void AddSeeds(const std::string& sCorpus)
{
    if (sCorpus.empty()) {
        return;
    }
    CCreWriter::SCreature cre;
    cre.nAnimationId = 0x6000;
    cre.nHitPoints = 10;
    cre.nName = 0xFFFFFFFFu;
    cre.sLargePortrait = "ZZPORTL";
    cre.aItems = { { "DMSWORD", 0, { 1, 0, 0 }, 0 }, { "DMPOTN", 0, { 3, 0, 0 }, 0 } };
    cre.aSlots[9] = 0; // the file word of weapon slot 35
    cre.aSlots[18] = 1; // of slot 15
    cre.aSlots[38] = 0; // slot 35 wielded
    cre.aKnownSpells = { CCreWriter::KnownSpell("SPWI101", 0, 1) };
    cre.aMemorizationLevels = { CCreWriter::Memorization(0, 2, 2, 1, 0, 1) };
    cre.aMemorizedSpells = { CCreWriter::MemorizedSpell("SPWI101", 1) };
    std::vector<BYTE> aData;
    std::string sError;
    if (!CCreWriter::WriteToBuffer(cre, aData, sError)) {
        return;
    }
    CGameSaveCharacter r;
    r.Clear();
    memcpy(r.m_creatureResRef, "*ZWREN\0\0", 8);
    r.m_nResRefFirstChar = 'Z';
    memcpy(r.m_areaName, "ZZAREA\0\0", 8);
    r.m_posX = 300;
    r.m_posY = 200;
    r.m_nFacing = 6;
    r.m_quickWeaponSlots[0] = 35;
    r.m_quickWeaponAbilities[0] = 0;
    for (INT i = 1; i < CGameSaveCharacter::NUM_QUICK_WEAPONS; i++) {
        r.m_quickWeaponSlots[i] = 0xFFFF;
        r.m_quickWeaponAbilities[i] = 0xFFFF;
    }
    memcpy(r.m_quickSpells[0], "SPWI101\0", 8);
    r.m_quickItemSlots[0] = 15;
    memcpy(r.m_name, "Wren", 4);
    memcpy(r.m_resRef158, "ZZVOICE\0", 8);
    auto seed = [&](const std::string& sName, const CGameSaveCharacter& rec) {
        std::vector<BYTE> a(CGameSaveCharacter::RECORD_SIZE);
        rec.Write(a.data());
        a.insert(a.end(), aData.begin(), aData.end());
        WriteFuzzSeed(sCorpus, sName, a);
    };
    seed("equipped", r);
    CGameSaveCharacter none = r;
    none.m_wFlags = 0x8001;
    memcpy(none.m_areaName, "NO_AREA\0", 8);
    none.m_posX = 0xFFFF;
    none.m_posY = 0xFFFF;
    seed("no-area", none);
    CGameSaveCharacter bad = r;
    bad.m_quickWeaponSlots[1] = 1000;
    bad.m_quickItemAbilities[2] = 40;
    memset(bad.m_name, 'w', sizeof(bad.m_name));
    memset(bad.m_resRef158, 'v', sizeof(bad.m_resRef158));
    bad.m_nFacing = 0xFFFFFFFFu;
    seed("damaged", bad);
}

} // namespace

FUZZ_SEEDS_FROM(AddSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > FUZZ_MAX_INPUT) {
        return 0;
    }
    Set();
    std::vector<BYTE> aRecord(CGameSaveCharacter::RECORD_SIZE, 0);
    memcpy(aRecord.data(), pData, std::min<size_t>(nSize, aRecord.size()));
    const BYTE* pCreature = nSize > aRecord.size() ? pData + aRecord.size() : nullptr;
    const size_t nCreature = nSize > aRecord.size() ? nSize - aRecord.size() : 0;
    if (pCreature == nullptr) {
        return 0;
    }
    CGameSaveCharacter r;
    r.Read(aRecord.data());
    // Also after an input whose creature was refused: the table's ids never wrap.
    EmptyGame();
    for (BOOL bPlace : { FALSE, TRUE }) {
        CGameSprite* p = Build(r, pCreature, nCreature);
        if (p == nullptr) {
            break;
        }
        p->UnmarshalSaveCharacter(&r, bPlace, FALSE);
        if (!bPlace) {
            // The round trip of the creature's own record.
            CGameSaveCharacter a;
            p->MarshalSaveCharacter(&a, FALSE);
            CGameSprite* q = Build(a, a.m_aCreatureData.data(), a.m_aCreatureData.size());
            FuzzCheck(q != nullptr);
            q->UnmarshalSaveCharacter(&a, FALSE, FALSE);
            CGameSaveCharacter b;
            q->MarshalSaveCharacter(&b, FALSE);
            FuzzCheck(RecordBytes(a) == RecordBytes(b));
        }
        EmptyGame();
    }
    return 0;
}
