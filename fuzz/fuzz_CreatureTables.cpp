// Fuzzes the rule tables the creature reads as text: "CSOUND" (the custom sound set of a player
// character), "TOOLTIP" (the tooltips of item abilities), an item table of the miscellaneous slots
// ("T2" names) and the fighter's class-ability table ("CLABFI01").
//
// The input is split at its zero bytes into up to four texts, in that order; a text the input
// does not reach is the first one again (so an input without a zero gives all four the same
// text). Each table is loaded from its text; then a creature with a custom sound prefix and a full
// sound set counts the entries of every run, fetches every line, chooses and speaks every sound
// type (forced) and one line by index, and the tooltips of three items' first abilities are read.
// A fighter of level 5 is built from a creature file whose first miscellaneous slot holds the
// item table (its rows fill the free miscellaneous slots), then gains its class abilities of every
// level, of the top three levels and of a negative difference, and loses them again.
//
// Checked on every input: nothing crashes, hangs, reads or writes out of bounds or overflows
// (AddressSanitizer, UndefinedBehaviorSanitizer); a run never counts more entries than it has.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds a few seeds: tables with
// optional and "*" cells, an empty table, a table of one huge row, and an item table and a
// class-ability table of abilities and spells that exist and do not.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CCreWriter.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "FuzzCreatureItems.h"
#include "FuzzRuleSet.h"
#include "FuzzSeeds.h"

namespace {

CFuzzRuleSet& Set()
{
    static CFuzzRuleSet* s_pSet = nullptr;
    if (s_pSet == nullptr) {
        s_pSet = new CFuzzRuleSet({ "CSOUND", "TOOLTIP", "T2ZZ", "CLABFI01" }, {},
            { { "ZZPA.WAV", std::vector<BYTE>() }, { "ZZPOTN.ITM", FuzzItemFile(9, 1) },
                { "ZZSWORD.ITM", FuzzItemFile(20, 2) } });
        g_pTavrelTessel->m_pObjectGame = new COmnGame();
    }
    return *s_pSet;
}

// The speaker: a creature with a custom sound prefix and a full sound set, made for each input
// (the object table is emptied before each input: its ids never wrap).
CGameSprite* NewSpeaker()
{
    CCreWriter::SCreature cre;
    cre.nAnimationId = 0x7F01;
    cre.nHitPoints = 10;
    cre.nMaxHitPoints = 10;
    cre.nEnemyAlly = 2;
    std::vector<BYTE> a;
    std::string sError;
    FuzzCheck(CCreWriter::WriteToBuffer(cre, a, sError));
    CGameSprite* pSpeaker = new CGameSprite(a.data(), static_cast<LONG>(a.size()));
    FuzzCheck(pSpeaker->IsValid() != FALSE);
    for (INT n = 0; n < CGameSprite::NUM_SOUND_SET; n++) {
        pSpeaker->m_baseStats.m_soundSet[n] = static_cast<STRREF>(n + 1);
    }
    pSpeaker->m_resRefSoundPrefix = CResRef("ZZP");
    return pSpeaker;
}

// The fighter's creature file: level 5, its first miscellaneous slot holding the item table
// "T2ZZ" and its second a potion (the table's rows go into the free slots after it).
const std::vector<BYTE>& FighterFile()
{
    static std::vector<BYTE> s_aFile;
    if (s_aFile.empty()) {
        CCreWriter::SCreature cre;
        cre.nAnimationId = 0x6000;
        cre.nHitPoints = 20;
        cre.nMaxHitPoints = 20;
        cre.nClass = 2;
        cre.aLevels[0] = 5;
        // Ability scores of 0 would kill it at its first statistics refresh.
        const BYTE aAbilities[7] = { 16, 0, 10, 10, 12, 14, 10 };
        std::copy(aAbilities, aAbilities + 7, cre.aAbilities);
        cre.aItems = { { "T2ZZ", 0, { 0, 0, 0 }, 0 }, { "ZZPOTN", 0, { 1, 0, 0 }, 0 } };
        cre.aSlots[18] = 0; // the file words of the first two miscellaneous slots
        cre.aSlots[19] = 1;
        std::string sError;
        FuzzCheck(CCreWriter::WriteToBuffer(cre, s_aFile, sError));
    }
    return s_aFile;
}

std::vector<BYTE> Bytes(const std::string& s) { return std::vector<BYTE>(s.begin(), s.end()); }

void AddSeeds(const std::string& sFolder)
{
    std::string sRows;
    for (int n = 0; n < 100; n++) {
        sRows += std::to_string(n) + (n % 3 == 0 ? " !A" : n % 3 == 1 ? " *" : " B") + "\n";
    }
    const std::string sCsound = "2DA V1.0\n*\nRESREF\n" + sRows;
    const std::string sTooltip = "2DA V1.0\n-1\n1 2 3\nZZSWORD 100 101 102\nZZBOW 200 * 202\n";
    WriteFuzzSeed(sFolder, "tables", Bytes(sCsound + std::string(1, '\0') + sTooltip));
    WriteFuzzSeed(sFolder, "empty", std::vector<BYTE>());
    WriteFuzzSeed(sFolder, "long-row", Bytes("2DA V1.0\n*\nRESREF\n0 " + std::string(5000, 'A') + "\n"));
    const std::string sItems = "2DA V1.0\n*\nWEAR C1 C2 C3 FLAGS\nZZPOTN 0 3 0 0 1\nZZSWORD * 1 2 3 4\n"
                               "NOSUCH 0 0 0 0 0\nT2ZZ 0 0 0 0 0\n-1 -1 -1 -1 -1 -1\n";
    const std::string sAbilities = "2DA V1.0\n****\n1 2 3 4 5 6\nABILITY1 AP_ZZSPL **** GA_NOSUCH GA_ **** AP_\n"
                                   "ABILITY2 **** GA_ZZSPL2 **** AP_NOSUCH XY_ZZ GA_ZZSPL2\n";
    WriteFuzzSeed(sFolder, "item-and-ability-tables",
        Bytes(sCsound + std::string(1, '\0') + sTooltip + std::string(1, '\0') + sItems + std::string(1, '\0')
            + sAbilities));
}

} // namespace

FUZZ_SEEDS_FROM(AddSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > FUZZ_MAX_INPUT) {
        return 0;
    }
    const CFuzzRuleSet& set = Set();
    // The four texts: up to the first three zero bytes, the rest after the last of them.
    static const char* const TABLES[] = { "CSOUND", "TOOLTIP", "T2ZZ", "CLABFI01" };
    const uint8_t* apText[4] = { pData, nullptr, nullptr, nullptr };
    size_t anText[4] = { nSize, 0, 0, 0 };
    INT nTexts = 1;
    while (nTexts < 4) {
        const uint8_t* pLast = apText[nTexts - 1];
        const uint8_t* pZero = static_cast<const uint8_t*>(std::memchr(pLast, 0, anText[nTexts - 1]));
        if (pZero == nullptr) {
            break;
        }
        anText[nTexts - 1] = static_cast<size_t>(pZero - pLast);
        apText[nTexts] = pZero + 1;
        anText[nTexts] = nSize - static_cast<size_t>(apText[nTexts] - pData);
        nTexts++;
    }
    for (INT n = 0; n < 4; n++) {
        const INT k = n < nTexts ? n : 0;
        set.WriteTable(TABLES[n], apText[k], anText[k]);
    }
    CRuleTables& rules = g_pTavrelTessel->m_pObjectGame->m_ruleTables;
    rules.m_tCSOUND.Load(CResRef("CSOUND"));
    rules.m_tTOOLTIP.Load(CResRef("TOOLTIP"));
    rules.m_tCLABFI01.Load(CResRef("CLABFI01"));

    g_pTavrelTessel->m_pObjectGame->m_cObjectArray.Clean();
    CGameSprite& speaker = *NewSpeaker();
    for (INT nFirstEntry = 0; nFirstEntry < CGameSprite::NUM_SOUND_SET; nFirstEntry += 7) {
        FuzzCheck(speaker.CountSoundSetEntries(nFirstEntry, 20) <= 20);
    }
    for (INT n = -1; n <= CGameSprite::NUM_SOUND_SET; n++) {
        STR_RES line;
        speaker.FetchSoundSetLine(n, line, TRUE);
        (void)speaker.GetSoundSetLength(n);
    }
    for (INT nType = 0; nType <= 46; nType++) {
        (void)speaker.ChooseSoundSetIndex(static_cast<BYTE>(nType));
        speaker.PlaySoundSet(static_cast<BYTE>(nType), TRUE, TRUE, TRUE);
    }
    speaker.PlaySoundSetLine(27, FALSE);
    for (const char* szItem : { "ZZSWORD", "ZZBOW", "" }) {
        for (INT nAbility = -1; nAbility < 4; nAbility++) {
            (void)rules.GetItemAbilityTooltip(CResRef(szItem), nAbility);
        }
    }

    const std::vector<BYTE>& aFighter = FighterFile();
    CGameSprite* pFighter = new CGameSprite(aFighter.data(), static_cast<LONG>(aFighter.size()));
    FuzzCheck(pFighter->IsValid() != FALSE);
    for (SHORT nDiff : { -1, 3, -2 }) {
        pFighter->GainClassAbilities(2, nDiff, nDiff == 3);
    }
    pFighter->LoseClassAbilities(2, -1);
    pFighter->LoseClassAbilities(2, 3);
    delete pFighter;
    delete &speaker;
    // The tables are emptied again: an input that leaves allocations behind makes the fuzzer scan
    // the whole heap for leaks after it, which took most of the run's time.
    rules.m_tCSOUND.Load(CResRef("NOSUCH"));
    rules.m_tTOOLTIP.Load(CResRef("NOSUCH"));
    rules.m_tCLABFI01.Load(CResRef("NOSUCH"));
    return 0;
}
