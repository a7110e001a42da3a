// Fuzzes the floating text: the input gives the ticks per line (byte 0), the fade ticks (byte 1),
// the number of ticks to run (bytes 2 and 3, at most 1,000) and two texts (the rest, split at the
// first zero byte). The first text is made in the loaded fixture area ZZFUZZ with a font of our
// own, laid out into balanced lines and aged tick by tick; half way through the second text
// replaces it (SetText); a text whose time is up leaves its area and the object table.
//
// Checked on every input: nothing crashes, hangs, reads or writes out of bounds or overflows
// (AddressSanitizer, UndefinedBehaviorSanitizer); a live text's lines fit its line table and its
// time left never grows but through SetText. The objects and the area are deleted before the next
// input.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds: a sign's line, a
// long paragraph, an empty text and texts of one very long word.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CGameText.h"
#include "CMessageHandler.h"
#include "FontBamBuilder.h"
#include "FuzzAreaSet.h"
#include "FuzzSeeds.h"

namespace {

std::vector<BYTE> Seed(
    BYTE nPerLine, BYTE nFade, WORD nTicks, const std::string& sFirst, const std::string& sSecond)
{
    std::vector<BYTE> a = { nPerLine, nFade, static_cast<BYTE>(nTicks), static_cast<BYTE>(nTicks >> 8) };
    a.insert(a.end(), sFirst.begin(), sFirst.end());
    a.push_back(0);
    a.insert(a.end(), sSecond.begin(), sSecond.end());
    return a;
}

void AddSeeds(const std::string& sCorpus)
{
    if (sCorpus.empty()) {
        return;
    }
    WriteFuzzSeed(sCorpus, "sign", Seed(30, 15, 200, "Quarry road: mind the loose stones", "Again"));
    std::string sLong;
    for (int n = 0; n < 60; n++) {
        sLong += "abcdefghi ";
    }
    WriteFuzzSeed(sCorpus, "paragraph", Seed(30, 15, 1000, sLong, ""));
    WriteFuzzSeed(sCorpus, "empty", Seed(0, 0, 10, "", ""));
    WriteFuzzSeed(sCorpus, "one-word", Seed(255, 255, 1000, std::string(700, 'w'), std::string(3, '\xA1')));
}

CGameText* Live(COmnGame& game, LONG id)
{
    CGameObject* p = nullptr;
    if (game.m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &p, -1)
        != CGameObjectArray::SUCCESS) {
        return nullptr;
    }
    game.m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
    return dynamic_cast<CGameText*>(p);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 4 || nSize > 1 << 14) {
        return 0;
    }
    FuzzAreaSet({ { "ZZFLOAT.BAM", FontBamBuilder::Fixed().Bam() } });
    g_pTessel->m_sFontNames[5] = "ZZFLOAT";
    COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
    ARE_DESC desc;
    desc.header.sWED = FuzzAreaName();
    CGameArea* pArea = FuzzLoadArea(0, FuzzAreaRecord(desc));
    FuzzCheck(pArea != nullptr);

    const BYTE nPerLine = pData[0];
    const BYTE nFade = pData[1];
    const int nTicks = std::min(1000, pData[2] | (pData[3] << 8));
    const char* pText = reinterpret_cast<const char*>(pData + 4);
    const size_t nText = nSize - 4;
    const size_t nFirst = strnlen(pText, nText);
    const std::string sFirst(pText, nFirst);
    const std::string sSecond = nFirst < nText
        ? std::string(pText + nFirst + 1, strnlen(pText + nFirst + 1, nText - nFirst - 1))
        : std::string();

    CGameText* pFirst = CGameText::CreateText(pArea, CPoint(300, 200), 0, nPerLine, nFade, sFirst.c_str());
    if (pFirst != nullptr) {
        const LONG id = pFirst->m_id;
        WORD nLast = pFirst->m_nTimeLeft;
        for (int n = 0; n < nTicks; n++) {
            CGameText* p = Live(*pGame, id);
            if (p == nullptr) {
                break;
            }
            FuzzCheck(p->m_nLines <= p->m_nMaxLines && p->m_szLine.size() >= p->m_nMaxLines);
            if (n == nTicks / 2) {
                p->SetText(CPoint(400, 250), 10, nPerLine, nFade, sSecond.c_str());
            } else {
                FuzzCheck(p->m_nTimeLeft <= nLast);
            }
            nLast = p->m_nTimeLeft;
            p->AIUpdate();
        }
    }
    g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
    FuzzUnloadArea(0);
    return 0;
}
