// CTestAppArguments: the test application's arguments (see the header).
#include "CTestAppArguments.h"

#include <cstdlib>
#include <cstring>

namespace {

// nValue is written only on success, so a refused word leaves the caller's number as it was.
BOOL ReadNumber(const char* szText, int& nValue)
{
    if (szText == nullptr || *szText == '\0') {
        return FALSE;
    }
    char* pEnd = nullptr;
    long nRead = strtol(szText, &pEnd, 10);
    // The whole word must be digits that strtol accepts: "12x" stops at the x and is refused. The
    // upper limit also catches an overflowing number, which strtol clamps, before the cast to int.
    if (*pEnd != '\0' || nRead < 0 || nRead > 1000000) {
        return FALSE;
    }
    nValue = static_cast<int>(nRead);
    return TRUE;
}

} // namespace

BOOL CTestAppArguments::Parse(int& argc, char** argv)
{
    // Kept words move down over removed ones, with argv[0] left in place: {app, --fps, 30, foo}
    // becomes {app, foo} and argc 2.
    int nOut = 1;
    for (int i = 1; i < argc; i++) {
        const char* szArg = argv[i];
        if (strcmp(szArg, "--seconds") == 0) {
            if (i + 1 >= argc || !ReadNumber(argv[i + 1], m_nSeconds)) {
                return FALSE;
            }
            i++;
        } else if (strcmp(szArg, "--frames") == 0) {
            if (i + 1 >= argc || !ReadNumber(argv[i + 1], m_nFrames)) {
                return FALSE;
            }
            i++;
        } else if (strcmp(szArg, "--fps") == 0) {
            if (i + 1 >= argc || !ReadNumber(argv[i + 1], m_nFramesPerSecond)) {
                return FALSE;
            }
            i++;
        } else if (strcmp(szArg, "--windowed") == 0) {
            m_bWindowed = true;
        } else if (strcmp(szArg, "--assert") == 0) {
            m_bAssert = true;
        } else {
            argv[nOut++] = argv[i];
        }
    }
    argc = nOut;
    argv[argc] = nullptr;
    return TRUE;
}
