// What the fuzz targets that make their own seeds share: the corpus folder named on the command line
// and the writing of one seed into it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "PlTypes.h"

// The first argument that is not an option, when it is a folder (libFuzzer's corpus); else empty.
inline std::string FuzzCorpusFolder(int nArgs, char** ppArgs)
{
    for (int i = 1; i < nArgs; i++) {
        const char* szArg = ppArgs[i];
        if (szArg[0] == '-') {
            continue;
        }
        struct stat st;
        if (stat(szArg, &st) == 0 && S_ISDIR(st.st_mode)) {
            return szArg;
        }
        break;
    }
    return std::string();
}

// Writes one seed into the corpus folder unless a file of that name is there already.
inline void WriteFuzzSeed(const std::string& sCorpus, const std::string& sName, const std::vector<BYTE>& aBytes)
{
    if (sCorpus.empty()) {
        return;
    }
    const std::string sPath = sCorpus + "/" + sName;
    struct stat st;
    if (stat(sPath.c_str(), &st) == 0) {
        return;
    }
    FILE* pFile = fopen(sPath.c_str(), "wb");
    if (pFile != nullptr) {
        if (!aBytes.empty()) {
            fwrite(aBytes.data(), 1, aBytes.size(), pFile);
        }
        fclose(pFile);
    }
}

// The largest input the record targets take; a longer one is skipped at once (it only slows the run).
constexpr size_t FUZZ_MAX_INPUT = 1 << 20;

// libFuzzer's LLVMFuzzerInitialize for a target whose only start-up work is its seeds:
// fnAddSeeds(sFolder) writes them into the corpus folder named on the command line (it is given
// an empty folder name when there is none).
#define FUZZ_SEEDS_FROM(fnAddSeeds)                                                                \
    extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)                                 \
    {                                                                                              \
        fnAddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));                                              \
        return 0;                                                                                  \
    }
