// CTestAppArguments: the test application's arguments (see the header).
#include "CTestAppArguments.h"

#include <cstdio>

#include <cstdlib>
#include <cstring>

namespace {

BOOL ReadNumber(const char* szText, int& nValue)
{
    if (szText == nullptr || *szText == '\0') {
        return FALSE;
    }
    char* pEnd = nullptr;
    long nRead = strtol(szText, &pEnd, 10);
    if (*pEnd != '\0' || nRead < 0 || nRead > 1000000) {
        return FALSE;
    }
    nValue = static_cast<int>(nRead);
    return TRUE;
}

} // namespace

BOOL CTestAppArguments::Parse(int& argc, char** argv)
{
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
        } else if (strcmp(szArg, "--scene") == 0) {
            m_bScene = true;
        } else if (strcmp(szArg, "--no-movie") == 0) {
            m_bNoMovie = true;
        } else if (strcmp(szArg, "--click") == 0) {
            int nX = 0;
            int nY = 0;
            char cEnd = 0;
            if (i + 1 >= argc || sscanf(argv[i + 1], "%d,%d%c", &nX, &nY, &cEnd) != 2) {
                return FALSE;
            }
            m_aClicks.emplace_back(nX, nY);
            i++;
        } else if (strcmp(szArg, "--compose") == 0) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0' || strlen(argv[i + 1]) > MAX_COMPOSE_BYTES) {
                return FALSE;
            }
            m_sCompose = argv[i + 1];
            i++;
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
