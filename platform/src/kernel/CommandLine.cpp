#include "CommandLine.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

std::vector<std::string> PlSplitCommandLine(const char* pszCommandLine)
{
    std::vector<std::string> args;
    if (pszCommandLine == nullptr) {
        return args;
    }
    const char* p = pszCommandLine;
    while (IsBlank(*p)) {
        ++p;
    }
    if (*p == '\0') {
        return args;
    }

    // The program: quotes group, no backslash escapes (a folder name may end in a backslash).
    std::string sProgram;
    bool bQuoted = false;
    while (*p != '\0' && (bQuoted || !IsBlank(*p))) {
        if (*p == '"') {
            bQuoted = !bQuoted;
        } else {
            sProgram += *p;
        }
        ++p;
    }
    args.push_back(sProgram);

    for (;;) {
        while (IsBlank(*p)) {
            ++p;
        }
        if (*p == '\0') {
            break;
        }
        std::string sArg;
        bQuoted = false;
        while (*p != '\0' && (bQuoted || !IsBlank(*p))) {
            if (*p == '\\') {
                size_t nBackslashes = 0;
                while (*p == '\\') {
                    ++nBackslashes;
                    ++p;
                }
                if (*p == '"') {
                    // 2n backslashes: n of them and the quote groups (next round);
                    // 2n+1: n of them and a literal quote.
                    sArg.append(nBackslashes / 2, '\\');
                    if (nBackslashes % 2 == 1) {
                        sArg += '"';
                        ++p;
                    }
                } else {
                    sArg.append(nBackslashes, '\\');
                }
            } else if (*p == '"') {
                if (bQuoted && p[1] == '"') {
                    sArg += '"'; // "" inside quotes
                    p += 2;
                } else {
                    bQuoted = !bQuoted;
                    ++p;
                }
            } else {
                sArg += *p++;
            }
        }
        args.push_back(sArg);
    }
    return args;
}
