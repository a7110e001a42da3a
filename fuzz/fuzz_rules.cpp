// Fuzzes the rule queries: the bytes become the tables the queries read, a rule set is built over
// them (an in-memory data set, CFuzzRuleSet) and every query runs over arguments taken from the
// bytes (RuleQuerySweep). The bytes are
//   [0..31]  the arguments: 2 class ids (bytes 2 and 3 unused), 2 kit words (4 bytes each,
//            little-endian), 2 levels (byte 12, and byte 12 + byte 13 modulo 17 up to 255; byte
//            14 unused), 2 abilities, 2 reputations (2 bytes each), 2 spell levels (modulo 11),
//            2 indices (4 bytes each), 2 races, 1 gender, 1 bit set (bit 0 the expansion flag)
//   [32..]   the table texts, separated by '|', in the order of TABLES (missing ones stay empty).
//
// Checked on every input: nothing crashes, hangs (libFuzzer's time-out), reads out of bounds or
// overflows (AddressSanitizer, UndefinedBehaviorSanitizer), and the results the sweep checks keep
// their promises (a saving throw within 0-20, at most 24 level-up abilities, class ability tables
// that are tables of the set). Argument values the rules treat as broken invariants are left out
// by the sweep.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds: small uniform tables
// like those of the rule tests (every number 0, -1, 2147483647, "*" or 3) in every slot, and a set
// in the layout the tables have in the game (KitList rows, level columns, class rows).
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "COmnGame.h"
#include "CRuleTables.h"
#include "FuzzRuleSet.h"
#include "RuleQuerySweep.h"
#include "CTavrelTessel.h"

namespace {

// The tables the input fills, in input order.
const char* const TABLES[] = { "KitList", "XPLevel", "Profs", "LUNumAb", "HPWar", "HPWiz", "HPPrs", "HPRog",
    "HPMONK", "HPCONBon", "StrtGold", "SaveWar", "SaveWiz", "SavePrs", "SaveRog", "SaveMONK", "SaveCnDH", "SaveCnG",
    "MxSplPrs", "MxSplWiz", "MxSplWIS", "MxSplSRC", "MxSplBrd", "MxSplPal", "MxSplRan", "MxSplDru", "WeapProf",
    "SWITCH", "LUAbbr", "LUFI", "THAC0", "Lore", "SPELLS", "SplAutoP",
    // The random-treasure tables of items.
    "RNDEQUIP", "RNDTREAS", "RNDMAGIC", "RNDWEP", "RNDSCROL",
    // Companion files, sound environments and the expansion start equipment.
    "PDIALOG", "INTERDIA", "SndResRf", "SndEnvrn", "25StWeap" };
constexpr size_t TABLE_COUNT = sizeof(TABLES) / sizeof(TABLES[0]);
constexpr size_t ARGUMENT_BYTES = 32;

CFuzzRuleSet* s_pSet = nullptr;

DWORD Dword(const uint8_t* p)
{
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16)
        | (static_cast<DWORD>(p[3]) << 24);
}

SRuleSweepArgs Arguments(const uint8_t* p)
{
    SRuleSweepArgs args;
    // Two of each kind: the sweep's work grows with the product of the lists (the creature
    // queries, some of which walk up to 255 levels each, run for every class, kit and level
    // pair), and few arguments per input let the fuzzer run many inputs.
    args.aClasses = { p[0], p[1] };
    args.aKits = { Dword(p + 4), Dword(p + 8) };
    // A level as given and one up to 16 above it (at most 255): the level spans the queries walk
    // (both ways, and the empty one) start and end anywhere, 0 and 255 included, but stay short.
    args.aLevels = { p[12], static_cast<BYTE>(std::min(255, p[12] + p[13] % 17)) };
    args.aAbilities = { p[15], p[16] };
    args.aReputations = { static_cast<SHORT>(p[17] | (p[18] << 8)), static_cast<SHORT>(p[19] | (p[20] << 8)) };
    args.aSpellLevels = { p[21] % 11, p[22] % 11 };
    args.aIndices = { static_cast<INT>(Dword(p + 23)), static_cast<INT>(Dword(p + 27) & 0x800000FFu) };
    args.aRaces = { static_cast<BYTE>(p[23] ^ p[24]), static_cast<BYTE>(p[25] ^ p[26]) };
    args.aGenders = { p[30] };
    args.aSwitchTables = { "SWITCH" };
    args.nFullPairKits = 0;
    return args;
}

void AddSeed(const std::string& sFolder, const std::string& sName, const std::string& sBytes)
{
    FILE* f = fopen((sFolder + "/seed-rules-" + sName).c_str(), "wb");
    if (f == nullptr) {
        return;
    }
    fwrite(sBytes.data(), 1, sBytes.size(), f);
    fclose(f);
}

// The arguments of the seeds: classes 2 and 7 at levels 245 and 255 (nVariant 0) or classes 12
// and 21 at levels 0 and 16 (1); kits 0x4001, 0x40; abilities 18, 3; reputations 10 and -1; spell
// levels 1 and 9; indices 0 and 5; races 1 and 6; gender 2; no flags.
std::string SeedArguments(int nVariant = 0)
{
    uint8_t a[ARGUMENT_BYTES] = { 2, 7, 0, 0, 0x01, 0x40, 0, 0, 0x40, 0, 0, 0, 245, 13, 0, 18, 3, 10, 0, 0xFF, 0xFF,
        1, 9, 0, 0, 0, 0, 5, 0, 0, 2, 0 };
    if (nVariant == 1) {
        a[0] = 12;
        a[1] = 21;
        a[12] = 0;
        a[13] = 16;
    }
    return std::string(reinterpret_cast<const char*>(a), sizeof(a));
}

void AddSeeds(const std::string& sFolder)
{
    int nVariant = 0;
    for (const std::string sValue : { "0", "-1", "2147483647", "*", "3" }) {
        std::string sBytes = SeedArguments(nVariant++ % 2);
        // A small uniform table: every cell and the default the value.
        const std::string& v = sValue;
        const std::string sTable = "2DA V1.0\n" + v + "\n1 2 3 VALUE\nFIGHTER " + v + " " + v + " " + v + " " + v
            + "\nMAGE " + v + " " + v + " " + v + " " + v + "\n1 " + v + " " + v + " " + v + " " + v + "\n";
        for (size_t i = 0; i < TABLE_COUNT; i++) {
            sBytes += (i == 0 ? "" : "|") + sTable;
        }
        AddSeed(sFolder, "uniform-" + (v == "*" ? std::string("star") : v), sBytes);
    }
    // The layouts of the game's tables, small.
    std::string sBytes = SeedArguments();
    sBytes += "2DA V1.0\n*\nROWNAME LOWER MIXED HELP FILE UNUSABLE ID CLASS\nK0 * 0 0 0 * 0 0 0\n"
              "K1 KIT_ONE 100 101 102 LUFI 7 0x40 1\nK2 KIT_TWO 200 201 202 NONE 8 0x1 2\n|";
    sBytes += "2DA V1.0\n-1\n1 2 3 4\nFIGHTER 0 2000 4000 8000\nMAGE 0 2500 5000 10000\n|";
    sBytes += "2DA V1.0\n0\nFIRST_LEVEL RATE\nFIGHTER 4 3\nMAGE 1 0\n|";
    sBytes += "2DA V1.0\n0\nFIRST_LEVEL RATE CHANGE_LEVEL NEW_RATE\nFIGHTER 1 1 10 0.5\nMULTI2MAGE 1e30 nan 0 0\n|";
    sBytes += "2DA V1.0\n0\nSIDES ROLLS MODIFIER\n1 10 1 0\n2 10 300 0\n3 0 1 3\n|";
    for (int i = 0; i < 5; i++) {
        sBytes += "|";
    }
    sBytes += "2DA V1.0\n0\nSIDES ROLLS MODIFIER MULTIPLIER\nFIGHTER 5 3 0 10\n|";
    sBytes += "2DA V1.0\n20\n1 2 3\nDEATH 16 15 14\nSPELL 17 16 15\n|";
    sBytes += "||||||||||||||";
    sBytes += "2DA V1.0\n0\nID NAME DESC A B C\nLONGSWORD 89 8660 9390 1 2 3\n|";
    sBytes += "2DA V1.0\n*\n0 1 2\nSWITCH RACE CLASS NONE\nELF 11 * *\nFIGHTER * 21 *\nDEFAULT DEFAULT DEFAULT *\n|";
    sBytes += "2DA V1.0\n*\nABBREV\nFIGHTER FI\nMAGE *\n|";
    sBytes += "2DA V1.0\n0\n0 1 2 3 4 5 6 7 8\nHLA1 spcl900 2 1 0 0 x y z\n* * 0 0 0 0 * * *\n";
    AddSeed(sFolder, "layouts", sBytes);
    AddSeed(sFolder, "layouts-b", SeedArguments(1) + sBytes.substr(ARGUMENT_BYTES));
    // The companion, sound-environment and start-equipment tables after five empty RND tables.
    sBytes += "|||||";
    sBytes += "|2DA V1.0\n*\nPOST_DIALOG_FILE 25JOIN_DIALOG_FILE\nDMNPC DMNPCP DMNPC25J\n";
    sBytes += "|2DA V1.0\n*\nFILE 25FILE\nDMNPC DMNPCI\n";
    sBytes += "|2DA V1.0\nNONE\nENVIRONMENT\nDMNPC DMHALL\n0 NONE\n* x\n";
    sBytes += "|2DA V1.0\n*\nENVIRONMENT DAMPING DECAY VOLUME REVERB_LEVEL\nDMHALL 30 1.5 0 -2 nan\nx -1 inf "
              "-inf 1e40 0.5\n";
    sBytes += "|2DA V1.0\n*\n0 1 2 3 4\nR0 DMSWORD,2 * MISC07, ,3 DMRING\nR1 * * * * *\n";
    AddSeed(sFolder, "companions", sBytes);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    std::vector<std::string> aNames(TABLES, TABLES + TABLE_COUNT);
    s_pSet = new CFuzzRuleSet(aNames, {});
    for (int i = 1; i < *pArgc; i++) {
        const char* szArg = (*pArgv)[i];
        if (szArg[0] == '-') {
            continue;
        }
        struct stat st;
        if (stat(szArg, &st) == 0 && S_ISDIR(st.st_mode)) {
            AddSeeds(szArg);
        }
        break;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < ARGUMENT_BYTES || nSize > 0x40000) {
        return 0;
    }
    const SRuleSweepArgs args = Arguments(pData);
    // The tables, split at '|'.
    const uint8_t* p = pData + ARGUMENT_BYTES;
    const uint8_t* pEnd = pData + nSize;
    for (size_t i = 0; i < TABLE_COUNT; i++) {
        const uint8_t* pBar = p;
        while (pBar < pEnd && *pBar != '|') {
            pBar++;
        }
        s_pSet->WriteTable(TABLES[i], p, static_cast<size_t>(pBar - p));
        p = pBar < pEnd ? pBar + 1 : pEnd;
    }

    COmnGame* pGame = new COmnGame();
    g_pTavrelTessel->m_pObjectGame = pGame;
    pGame->m_bExpansion = static_cast<BYTE>(pData[31] & 1);
    const std::vector<std::string> aBroken = RunRuleQuerySweep(pGame->m_ruleTables, args);
    for (const std::string& s : aBroken) {
        fprintf(stderr, "fuzz_rules: %s\n", s.c_str());
    }
    FuzzCheck(aBroken.empty());
    g_pTavrelTessel->m_pObjectGame = nullptr;
    delete pGame;
    return 0;
}
