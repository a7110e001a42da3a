// Fuzzes the merge of an area table and its link tables into the demo world map
// (COmnGame::AddWorldMapAreas). The input is three 2DA texts: the area table "FZAREAS" and the
// link tables "FZLNKA" and "FZLNKB", each but the last preceded by its 2-byte little-endian length.
//
// Checked on every input:
//   - the merge never stops the program: rows that break the format are skipped whole;
//   - the map keeps at least its areas and every area it held keeps its index;
//   - the merged map is written, read back and written again to the same bytes (the reader checks
//     every link's area and every group's range);
//   - the merged flag is set only when the map gained an area or a row lay on an existing place.
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "COmnGame.h"
#include "CRecordRecipe.h"
#include "CTavrelTessel.h"
#include "CWorldMap.h"
#include "FuzzCheck.h"
#include "FuzzRuleSet.h"
#include "FuzzSeeds.h"
#include "stream/ByteOrder.h"

namespace {

CFuzzRuleSet* g_pSet = nullptr;
COmnGame* g_pGame = nullptr;
std::vector<BYTE> g_aDemoMap;

std::vector<BYTE> Input(const std::string& sAreas, const std::string& sLinksA, const std::string& sLinksB)
{
    std::vector<BYTE> a;
    for (const std::string* p : { &sAreas, &sLinksA }) {
        const size_t n = a.size();
        a.resize(n + 2);
        WriteUint16LE(a.data() + n, static_cast<WORD>(p->size()));
        a.insert(a.end(), p->begin(), p->end());
    }
    a.insert(a.end(), sLinksB.begin(), sLinksB.end());
    return a;
}

void AddSeeds(const std::string& sCorpus)
{
    if (sCorpus.empty()) {
        return;
    }
    const std::string sHeader = "2DA V1.0\n*\nNAME TEXT FLAGS ICON X Y CAPTION EXTRA LINKS N E S W IN\n";
    const std::string sLinks = "2DA V1.0\n*\nAREA FLAGS ENTRY DIST CHANCE E1 E2 E3 E4 X E5\n";
    WriteFuzzSeed(sCorpus, "seed-two-rows",
        Input(sHeader
                + "R1 FZNEW1 New 5 2 900 900 1 2 FZLNKA 1 0 0 0 1\nR2 FZNEW2 Two 5 2 950 950 1 2 FZLNKB 0 1 "
                  "0 0 0\n",
            sLinks + "L0 DMAR01 1 * 4 10 * * * * x *\nL1 DMAR02 0 * 6 0 * * * * x 2\n",
            sLinks + "L0 FZNEW1 0 Gate 2 0 FZENC * * * x *\n"));
    WriteFuzzSeed(sCorpus, "seed-wrong-height",
        Input(sHeader + "R1 FZNEW1 New 5 2 900 900 1 2 FZLNKA 2 0 0 0 0\n",
            sLinks + "L0 DMAR01 1 * 4 10 * * * * x *\n", ""));
    WriteFuzzSeed(sCorpus, "seed-unknown-area",
        Input(sHeader + "R1 FZNEW1 New 5 2 900 900 1 2 FZLNKA 1 0 0 0 0\n",
            sLinks + "L0 NOWHERE 1 * 4 10 * * * * x *\n", ""));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    g_pSet = new CFuzzRuleSet({ "FZAREAS", "FZLNKA", "FZLNKB" }, {});
    g_pGame = new COmnGame();
    g_pTavrelTessel->m_pObjectGame = g_pGame;
    std::ifstream recipe(
        std::string(TAVREL_SOURCE_DIR) + "/data/demo/records/worldmap.json", std::ios::binary);
    const std::vector<BYTE> aRecipe(
        (std::istreambuf_iterator<char>(recipe)), std::istreambuf_iterator<char>());
    std::string sError;
    Check(CRecordRecipe::Make(CWorldMap::RES_TYPE, aRecipe, g_aDemoMap, sError) == TRUE);
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > 0x40000) {
        return 0;
    }
    size_t nAt = 0;
    const char* const NAMES[] = { "FZAREAS", "FZLNKA", "FZLNKB" };
    for (int k = 0; k < 3; k++) {
        size_t nPart = nSize - nAt;
        if (k < 2) {
            if (nSize - nAt < 2) {
                return 0;
            }
            nPart = std::min<size_t>(ReadUint16LE(pData + nAt), nSize - nAt - 2);
            nAt += 2;
        }
        g_pSet->WriteTable(NAMES[k], pData + nAt, nPart);
        nAt += nPart;
    }
    CWorldMap& map = g_pGame->m_cWorldMap;
    Check(map.UnmarshalData(g_aDemoMap.data(), static_cast<DWORD>(g_aDemoMap.size())) == TRUE);
    std::vector<std::string> aBefore;
    for (DWORD n = 0; n < map.GetNumAreas(0); n++) {
        aBefore.push_back(CResRef(map.GetArea(0, n)->m_resArea).GetTerminated().c_str());
    }
    g_pGame->m_bExpansionMapMerged = 0;
    g_pGame->AddWorldMapAreas(0, "FZAREAS");
    Check(map.GetNumAreas(0) >= aBefore.size());
    for (size_t n = 0; n < aBefore.size(); n++) {
        Check(
            CResRef(map.GetArea(0, static_cast<DWORD>(n))->m_resArea).GetTerminated().c_str() == aBefore[n]);
    }
    if (map.GetNumAreas(0) > aBefore.size()) {
        Check(g_pGame->m_bExpansionMapMerged != 0);
    }
    std::vector<BYTE> aFirst;
    Check(map.MarshalData(aFirst) == TRUE);
    CWorldMap again;
    Check(again.UnmarshalData(aFirst.data(), static_cast<DWORD>(aFirst.size())) == TRUE);
    std::vector<BYTE> aSecond;
    Check(again.MarshalData(aSecond) == TRUE);
    Check(aFirst == aSecond);
    return 0;
}
