// Fuzzes the rule tables the creature reads as text: "CSOUND" (the custom sound set of a player
// character) and "TOOLTIP" (the tooltips of item abilities).
//
// The input is split at its first zero byte: the part before it is the "CSOUND" text, the part
// after it the "TOOLTIP" text (an input without a zero gives both the same text). Each table is
// loaded from its text; then a creature with a custom sound prefix and a full sound set counts the
// entries of every run, fetches every line, chooses and speaks every sound type (forced) and one
// line by index, and the tooltips of three items' first abilities are read.
//
// Checked on every input: nothing crashes, hangs, reads or writes out of bounds or overflows
// (AddressSanitizer, UndefinedBehaviorSanitizer); a run never counts more entries than it has.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds a few seeds: tables with
// optional and "*" cells, an empty table, and a table of one huge row.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CCreWriter.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "FuzzRuleSet.h"
#include "FuzzSeeds.h"

namespace {

CFuzzRuleSet& Set()
{
    static CFuzzRuleSet* s_pSet = nullptr;
    if (s_pSet == nullptr) {
        s_pSet = new CFuzzRuleSet({ "CSOUND", "TOOLTIP" }, {}, { { "ZZPA.WAV", std::vector<BYTE>() } });
        g_pTavrelTessel->m_pObjectGame = new COmnGame();
    }
    return *s_pSet;
}

CGameSprite& Speaker()
{
    static CGameSprite* s_pSpeaker = nullptr;
    if (s_pSpeaker == nullptr) {
        CCreWriter::SCreature cre;
        cre.nAnimationId = 0x7F01;
        cre.nHitPoints = 10;
        cre.nMaxHitPoints = 10;
        cre.nEnemyAlly = 2;
        std::vector<BYTE> a;
        std::string sError;
        FuzzCheck(CCreWriter::WriteToBuffer(cre, a, sError));
        s_pSpeaker = new CGameSprite(a.data(), static_cast<LONG>(a.size()));
        FuzzCheck(s_pSpeaker->IsValid() != FALSE);
        for (INT n = 0; n < CGameSprite::NUM_SOUND_SET; n++) {
            s_pSpeaker->m_baseStats.m_soundSet[n] = static_cast<STRREF>(n + 1);
        }
        s_pSpeaker->m_resRefSoundPrefix = CResRef("ZZP");
    }
    return *s_pSpeaker;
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
    const uint8_t* pZero = static_cast<const uint8_t*>(std::memchr(pData, 0, nSize));
    const size_t nFirst = pZero != nullptr ? static_cast<size_t>(pZero - pData) : nSize;
    const uint8_t* pSecond = pZero != nullptr ? pZero + 1 : pData;
    const size_t nSecond = pZero != nullptr ? nSize - nFirst - 1 : nSize;
    set.WriteTable("CSOUND", pData, nFirst);
    set.WriteTable("TOOLTIP", pSecond, nSecond);
    CRuleTables& rules = g_pTavrelTessel->m_pObjectGame->m_ruleTables;
    rules.m_tCSOUND.Load(CResRef("CSOUND"));
    rules.m_tTOOLTIP.Load(CResRef("TOOLTIP"));

    CGameSprite& speaker = Speaker();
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
    return 0;
}
