#include "win32/Nls.h"

#include <atomic>

#include "win32/TestHooks.h"

namespace {

const UINT DEFAULT_CODE_PAGE = 1252;
std::atomic<UINT> g_nCodePage { DEFAULT_CODE_PAGE };

} // namespace

UINT GetACP()
{
    return g_nCodePage.load();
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
    g_nCodePage.store(nCodePage);
}

void PlResetCodePageHook()
{
    g_nCodePage.store(DEFAULT_CODE_PAGE);
}
