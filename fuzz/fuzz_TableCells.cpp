// Table cells parsed by the code that uses them: any bytes as the spark colour table (SPRKLCLR, a
// 2DA text of an in-memory data set), read by the rule tables and by every kind of spark shower
// (CParticleEffect, whose constructor reads its row's colour cells "RGB(r,g,b)").
//
// What must hold, for any text: nothing is read outside a cell (AddressSanitizer) and nothing
// overflows (UndefinedBehaviourSanitizer); a shower's colour is the one CParticleEffect::ParseColor
// gives for its cell, or 0 when the cell has another form; a colour has no bits above its 24; a
// cell ParseColor accepts begins "RGB(" and ends at its ')'.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds: the demo's form of
// the table, cells with spaces, signs, large numbers and missing brackets, short rows.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "C2DArray.h"
#include "COmnGame.h"
#include "CParticleEffect.h"
#include "CRuleTables.h"
#include "CTavrelTessel.h"
#include "FuzzCheck.h"
#include "FuzzRuleSet.h"
#include "FuzzSeeds.h"

namespace {

const char* const CELLS_TABLE = "SPRKLCLR";
CFuzzRuleSet* g_pCellsSet = nullptr;
COmnGame* g_pCellsGame = nullptr;

std::vector<BYTE> Text(const std::string& s)
{
    return std::vector<BYTE>(s.begin(), s.end());
}

void AddSeeds(const std::string& sCorpus)
{
    std::string sRows;
    for (int nRow = 0; nRow < 12; nRow++) {
        sRows += "ROW" + std::to_string(nRow);
        for (int n = 0; n < 7; n++) {
            sRows += " RGB(" + std::to_string(nRow * 20) + "," + std::to_string(n * 30) + ",255)";
        }
        sRows += "\r\n";
    }
    const std::string sHeader = "2DA V1.0\r\n*\r\nC0 C1 C2 C3 C4 C5 C6\r\n";
    WriteFuzzSeed(sCorpus, "seed-colours", Text(sHeader + sRows));
    WriteFuzzSeed(sCorpus, "seed-odd-cells",
        Text(sHeader + "A RGB(1,2,3) RGB(-1,2,3) RGB(4294967296,0,0) RGB(1,2,3 RGB(1,2) rgb(1,2,3) RGB(+7,08,9)x\r\n"
             + "B RGB(\r\nC\r\n"));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    g_pCellsSet = new CFuzzRuleSet({ CELLS_TABLE }, {});
    g_pCellsGame = new COmnGame();
    g_pTavrelTessel->m_pObjectGame = g_pCellsGame;
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > 0x10000) {
        return 0;
    }
    g_pCellsSet->WriteTable(CELLS_TABLE, pData, nSize);
    C2DArray& table = g_pCellsGame->GetRuleTables().m_tSPRKLCLR;
    table.Load(CResRef(CELLS_TABLE));

    for (SHORT nKind = 1; nKind <= 12; nKind++) {
        const INT nRow = CParticleEffect::RowOfKind(nKind);
        CParticleEffect effect(nKind, 0, 1);
        for (INT n = 0; n < CParticleEffect::NUM_COLORS; n++) {
            const CString sCell = table.GetAtPoint(CPoint(n, nRow));
            COLORREF rgb = 0xFFFFFFFF;
            const BOOL bColour = CParticleEffect::ParseColor(sCell, rgb);
            Check(effect.m_rgbColors[n] == (bColour ? rgb : 0));
            Check((effect.m_rgbColors[n] & 0xFF000000u) == 0);
            if (bColour) {
                const char* sz = sCell;
                Check(strncmp(sz, "RGB(", 4) == 0 && strchr(sz, ')') != nullptr);
            } else {
                Check(rgb == 0xFFFFFFFF);
            }
        }
    }
    return 0;
}
