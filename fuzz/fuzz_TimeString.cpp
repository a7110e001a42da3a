// Fuzzes the world clock's calendar text: a game time, a format and the two calendar tables from
// the input. The bytes are
//   [0..3]  the game time (little-endian)
//   [4..7]  the strref of the format (little-endian)
//   [8..]   the MONTHS text, up to the first zero byte, then the YEARS text.
// A calendar without a month of at least one day is a broken invariant of the game data (the time
// text stops on its assertion): such inputs are not run.
//
// Checked on every input that is run: the day, month, hour and minute tokens lie in their ranges
// (the month among the calendar's months), "GAMEDAY" is "GAMEDAYS" + 1 and both count from the
// time alone, and nothing reads outside the tables or loops without end (a default value that is
// a day count included).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "C2DArray.h"
#include "CTavrelTessel.h"
#include "CTimerWorld.h"
#include "CTlkTable.h"
#include "FuzzRuleSet.h"
#include "FuzzSeeds.h"

namespace {

CFuzzRuleSet* s_pSet = nullptr;

DWORD ReadDword(const uint8_t* p) { return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24; }

long long Token(const char* szName)
{
    CString sValue;
    FuzzCheck(g_pTavrelTessel->GetTlkTable()->LookupToken(CString(szName), sValue));
    return strtoll(static_cast<const char*>(sValue), nullptr, 10);
}

std::vector<BYTE> Seed(DWORD nTime, DWORD nFormat, const std::string& sMonths, const std::string& sYears)
{
    std::vector<BYTE> a;
    for (DWORD v : { nTime, nFormat }) {
        for (int i = 0; i < 4; i++) {
            a.push_back(static_cast<BYTE>(v >> (8 * i)));
        }
    }
    a.insert(a.end(), sMonths.begin(), sMonths.end());
    a.push_back(0);
    a.insert(a.end(), sYears.begin(), sYears.end());
    return a;
}

void AddSeeds(const std::string& sCorpus)
{
    const std::string sMonths = "2DA V1.0\n0\nDAYS NAME\n0 30 100\n1 1 101\n2 30 102\n3 0 103\n";
    const std::string sYears
        = "2DA V1.0\n0\nVALUE\nSTARTYEAR 1300\nSTARTTIME 0\nNORMALDAYMONTHFORMAT 200\nSPECIALDAYMONTHFORMAT 201\n";
    WriteFuzzSeed(sCorpus, "calendar", Seed(0, 16410, sMonths, sYears));
    WriteFuzzSeed(sCorpus, "one-day-one-hour", Seed(108000 + 4500, 10689, sMonths, sYears));
    WriteFuzzSeed(sCorpus, "start-time",
        Seed(0xFFFFFFFFu, 15980, sMonths,
            "2DA V1.0\n0\nVALUE\nSTARTYEAR -2147483648\nSTARTTIME 2147483647\nNORMALDAYMONTHFORMAT 1\n"));
    WriteFuzzSeed(sCorpus, "default-days",
        Seed(61 * 108000, 20670, "2DA V1.0\n7\nDAYS NAME\n0 30 100\n1 1 101\n2 30 102\n", sYears));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    s_pSet = new CFuzzRuleSet({}, {});
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 8 || nSize > 0x10000) {
        return 0;
    }
    const DWORD nTime = ReadDword(pData);
    const STRREF strFormat = ReadDword(pData + 4);
    const std::string sRest(reinterpret_cast<const char*>(pData + 8), nSize - 8);
    const size_t nZero = sRest.find('\0');
    const std::string sMonths = sRest.substr(0, nZero);
    const std::string sYears = nZero == std::string::npos ? std::string() : sRest.substr(nZero + 1);

    C2DArray tMonths;
    C2DArray tYears;
    tMonths.Parse(sMonths.data(), static_cast<int>(sMonths.size()), FALSE);
    tYears.Parse(sYears.data(), static_cast<int>(sYears.size()), FALSE);
    ULONGLONG nDaysPerYear = 0;
    const DWORD nMonths = CTimerWorld::CountMonths(tMonths, &nDaysPerYear);
    if (nMonths == 0 || nDaysPerYear == 0) {
        return 0;
    }

    CString sResult;
    CTimerWorld::GetCurrentTimeString(nTime, strFormat, sResult, tMonths, tYears);
    FuzzCheck(Token("MINUTE") >= 0 && Token("MINUTE") <= 4);
    FuzzCheck(Token("HOUR") >= 0 && Token("HOUR") <= 23);
    FuzzCheck(Token("MONTH") >= 1 && Token("MONTH") <= static_cast<long long>(nMonths));
    FuzzCheck(Token("DAY") >= 1);
    FuzzCheck(Token("GAMEDAYS") == static_cast<long long>(nTime / CTimerWorld::TIMESCALE_DAY_SIZE));
    FuzzCheck(Token("GAMEDAY") == Token("GAMEDAYS") + 1);
    return 0;
}
