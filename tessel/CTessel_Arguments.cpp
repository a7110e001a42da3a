// CTessel: what a program entry does with its arguments before the application object exists:
// the command line built from them, and the password blanked in argv.
#include "CTessel.h"

#include <cstring>

std::string CTessel::BuildCommandLine(int argc, char** argv)
{
    std::string sLine;
    for (int i = 1; i < argc; i++) {
        if (i > 1) {
            sLine += ' ';
        }
        const char* szArg = argv[i];
        if (strchr(szArg, ' ') != nullptr) {
            sLine += '"';
            sLine += szArg;
            sLine += '"';
        } else {
            sLine += szArg;
        }
    }
    return sLine;
}

void CTessel::BlankPassword(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; i++) {
        if (strcmp(argv[i], "+password") == 0) {
            memset(argv[i + 1], 0, strlen(argv[i + 1]));
        }
    }
}
