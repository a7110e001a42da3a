// Fuzzes the character viewer's character file: the bytes as a whole file, read into TDataFile
// (the file parse alone, without the window).
//
// Checked on every input: a file shorter than a character file's header is refused; a read file
// has its known-spell, item and effect counts equal to its lists; nothing reads outside the file.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds built by the
// creature writer: an empty character and one with every table.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CCreWriter.h"
#include "CResRetrieve.h"
#include "FuzzSeeds.h"
#include "TDataFile.h"

namespace {

void AddSeed(const std::string& sCorpus, const char* szName, const CCreWriter::SCreature& cre)
{
    std::vector<BYTE> aFile(100, 0);
    memcpy(aFile.data(), "CHR V2.0", 8);
    memcpy(aFile.data() + 8, "Fuzz", 4);
    std::vector<BYTE> aImage;
    std::string sError;
    if (CCreWriter::WriteToBuffer(cre, aImage, sError)) {
        aFile.insert(aFile.end(), aImage.begin(), aImage.end());
        WriteFuzzSeed(sCorpus, szName, aFile);
    }
}

void AddSeeds(const std::string& sCorpus)
{
    AddSeed(sCorpus, "empty", CCreWriter::SCreature());
    CCreWriter::SCreature cre;
    cre.nEffectVersion = 1;
    cre.aKnownSpells = { CCreWriter::KnownSpell("SPWI101", 0, 1), CCreWriter::KnownSpell("SPPR101", 1, 0) };
    cre.aMemorizationLevels
        = { CCreWriter::Memorization(0, 2, 2, 1, 0, 2), CCreWriter::Memorization(0, 1, 1, 0, 2, 1) };
    cre.aMemorizedSpells = { CCreWriter::MemorizedSpell("SPWI101", 1),
        CCreWriter::MemorizedSpell("SPWI101", 0), CCreWriter::MemorizedSpell("SPPR101", 1) };
    cre.aItems.resize(2);
    cre.aItems[0].sName = "SWORD1";
    cre.aItems[1].sName = "POTN01";
    cre.aEffects = { std::vector<BYTE>(264, 1) };
    AddSeed(sCorpus, "full", cre);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    SetFigviewLogQuiet(true);
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pInput, size_t nInput)
{
    // An exact copy, so that the sanitizer sees any read past the file's end.
    std::vector<BYTE> aFile(pInput, pInput + nInput);
    TDataFile data;
    data.SetSignature(AnsiString(
        reinterpret_cast<const char*>(aFile.data()), static_cast<int>(std::min<size_t>(8, nInput))));
    (void)data.GetSignature();
    const bool bRead
        = data.LoadFromImage(aFile.empty() ? nullptr : aFile.data(), static_cast<DWORD>(nInput), "FUZZ.CHR");
    if (!bRead) {
        return 0;
    }
    if (nInput < TDataFile::MIN_FILE_SIZE) {
        abort();
    }
    const TCreature& cre = data.GetCreature();
    const int nKnown = cre.GetKnownSpellCount(0) + cre.GetKnownSpellCount(1) + cre.GetKnownSpellCount(2);
    if (cre.GetDword(TCreature::OFFSET_KNOWN_SPELL_COUNT) != static_cast<DWORD>(nKnown)
        || cre.GetDword(TCreature::OFFSET_ITEM_COUNT) != static_cast<DWORD>(cre.GetItemCount())
        || cre.GetDword(TCreature::OFFSET_EFFECT_COUNT) != static_cast<DWORD>(cre.GetEffectCount())) {
        abort();
    }
    (void)data.GetHeader().GetName();
    for (int i = 0; i < cre.GetItemCount(); i++) {
        (void)cre.GetItem(i)->GetName();
    }
    for (int t = 0; t < TCreature::SPELL_TYPES; t++) {
        for (int l = 0; l < TCreature::SPELL_LEVELS; l++) {
            for (const auto& pSpell : cre.GetSlot(t, l)->aSpells) {
                (void)pSpell->GetName();
            }
        }
    }
    return 0;
}
