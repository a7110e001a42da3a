// Tests of the code page and the system language that the process locale gives.
#include <gtest/gtest.h>

#include "win32/Nls.h"
#include "win32/TestHooks.h"

// Runs a table of locale names through PlCodePageOfLocale, which writes a code page and a language
// id through two out pointers, then checks that GetACP and GetSystemDefaultLangID follow the test
// hooks. Hook values last until they are reset, so the test resets them before it reads the
// defaults and again at the end.
TEST(PlLocale, TheLocaleGivesTheCodePageAndLanguageAndTheHooksOverride)
{
    struct Case {
        const char* pszLocale;
        UINT nCodePage;
        LANGID nLangId;
    };
    // The language part has to match as a whole: "jam_JM" begins with "ja" yet expects 1252, not
    // 932.
    const Case cases[] = {
        { "ja_JP.UTF-8", 932, 0x411 },
        { "zh_CN.UTF-8", 936, 0x804 },
        { "ko_KR.UTF-8", 949, 0x412 },
        { "zh_TW.UTF-8", 950, 0x404 },
        { "zh_HK.UTF-8", 950, 0x404 },
        { "ja", 932, 0x411 },
        { "C", 1252, 0x409 },
        { "POSIX", 1252, 0x409 },
        { "de_DE.UTF-8", 1252, 0x409 },
        { "jam_JM", 1252, 0x409 },
        { nullptr, 1252, 0x409 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszLocale != nullptr ? c.pszLocale : "(none)");
        // Cleared for each row, so that a value left from the row before cannot pass.
        UINT nCodePage = 0;
        LANGID nLangId = 0;
        PlCodePageOfLocale(c.pszLocale, &nCodePage, &nLangId);
        EXPECT_EQ(nCodePage, c.nCodePage);
        EXPECT_EQ(nLangId, c.nLangId);
    }
    // The test program runs under the "C" locale; the hooks override it.
    PlResetTestHooks();
    EXPECT_EQ(GetACP(), 1252u);
    EXPECT_EQ(GetSystemDefaultLangID(), 0x409);
    PlHookCodePage(932);
    PlHookLanguageId(0x411);
    EXPECT_EQ(GetACP(), 932u);
    EXPECT_EQ(GetSystemDefaultLangID(), 0x411);
    PlResetTestHooks();
    EXPECT_EQ(GetACP(), 1252u);
    EXPECT_EQ(GetSystemDefaultLangID(), 0x409);
}
