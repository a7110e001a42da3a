/*
 * Works out an ANSI code page and language id from the locale environment variables and answers
 * code page, language and lead byte queries from them. The locale is parsed once, on first need,
 * and the result is kept for the life of the process. Two atomic hook values take precedence over
 * it, so they can be set or reset at any time without touching the cached result.
 */
#include "win32/Nls.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "win32/TestHooks.h"

namespace {

// 0 while not hooked.
std::atomic<UINT> g_nHookedCodePage { 0 };
std::atomic<UINT> g_nHookedLangId { 0 };

struct PlLocaleValues {
    UINT m_nCodePage;
    LANGID m_nLangId;
};

// The process locale's values, derived once.
const PlLocaleValues& LocaleValues()
{
    static const PlLocaleValues values = [] {
        const char* pszLocale = nullptr;
        // The first variable that is set and not empty wins, so LC_ALL=ja_JP beats LANG=ko_KR.
        // With none set the pointer stays null and the parser gives its defaults.
        for (const char* pszName : { "LC_ALL", "LC_CTYPE", "LANG" }) {
            const char* pszValue = std::getenv(pszName);
            if (pszValue != nullptr && pszValue[0] != '\0') {
                pszLocale = pszValue;
                break;
            }
        }
        PlLocaleValues result;
        PlCodePageOfLocale(pszLocale, &result.m_nCodePage, &result.m_nLangId);
        return result;
    }();
    return values;
}

bool StartsWith(const char* pszText, const char* pszPrefix)
{
    return std::strncmp(pszText, pszPrefix, std::strlen(pszPrefix)) == 0;
}

} // namespace

void PlCodePageOfLocale(const char* pszLocale, UINT* pnCodePage, LANGID* pnLangId)
{
    UINT nCodePage = 1252;
    LANGID nLangId = 0x409;
    if (pszLocale != nullptr) {
        // language[_territory][.codeset][@modifier]
        char szLanguage[4] = { 0 };
        size_t n = 0;
        // Reads up to three letters although only two-letter codes are matched: the third tells
        // "jam" from "ja". The fourth array element keeps the string terminated.
        while (n < 3 && pszLocale[n] >= 'a' && pszLocale[n] <= 'z') {
            szLanguage[n] = pszLocale[n];
            ++n;
        }
        const char cNext = pszLocale[n];
        // "ja_JP.UTF-8" gives n = 2 and '_', hence 932 and 0x411. The codeset part is not looked
        // at.
        const bool bWholeLanguage = n == 2 && (cNext == '\0' || cNext == '_' || cNext == '.' || cNext == '@');
        if (bWholeLanguage && std::strcmp(szLanguage, "ja") == 0) {
            nCodePage = 932;
            nLangId = 0x411;
        } else if (bWholeLanguage && std::strcmp(szLanguage, "ko") == 0) {
            nCodePage = 949;
            nLangId = 0x412;
        } else if (bWholeLanguage && std::strcmp(szLanguage, "zh") == 0) {
            const char* pszRest = pszLocale + 2;
            const bool bTraditional = StartsWith(pszRest, "_TW") || StartsWith(pszRest, "_HK")
                || StartsWith(pszRest, "_MO") || std::strstr(pszRest, "Hant") != nullptr;
            // "zh_TW.UTF-8" gives 950 and 0x404, while plain "zh" or "zh_CN" gives 936 and 0x804.
            nCodePage = bTraditional ? 950 : 936;
            nLangId = bTraditional ? 0x404 : 0x804;
        }
    }
    if (pnCodePage != nullptr) {
        *pnCodePage = nCodePage;
    }
    if (pnLangId != nullptr) {
        *pnLangId = nLangId;
    }
}

UINT GetACP()
{
    const UINT nHooked = g_nHookedCodePage.load();
    return nHooked != 0 ? nHooked : LocaleValues().m_nCodePage;
}

LANGID GetSystemDefaultLangID()
{
    // Independent of the code page hook: hooking one value leaves the other on the locale.
    const UINT nHooked = g_nHookedLangId.load();
    return nHooked != 0 ? static_cast<LANGID>(nHooked) : LocaleValues().m_nLangId;
}

BOOL IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar)
{
    switch (CodePage) {
    case 932:
        return (TestChar >= 0x81 && TestChar <= 0x9F) || (TestChar >= 0xE0 && TestChar <= 0xFC);
    case 936:
    case 949:
    case 950:
        return TestChar >= 0x81 && TestChar <= 0xFE;
    default:
        return FALSE;
    }
}

BOOL IsDBCSLeadByte(BYTE TestChar)
{
    return IsDBCSLeadByteEx(GetACP(), TestChar);
}

void PlHookCodePage(UINT nCodePage)
{
    g_nHookedCodePage.store(nCodePage);
}

void PlHookLanguageId(WORD nLangId)
{
    g_nHookedLangId.store(nLangId);
}

void PlResetCodePageHook()
{
    g_nHookedCodePage.store(0);
    g_nHookedLangId.store(0);
}
